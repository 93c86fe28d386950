// References to renumbered and deleted items, on a real document table with its journal.
#include "../window/journal/journal_fixture.h"
#include "app/procedures/questions.h"
#include "content/references.h"
#include "document/row_editor_text.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

class references_test : public ::testing::Test
{
protected:
    long text_row(const char* part, const char* ind, const std::string& rtf)
    {
        return f.add(
            {{"bestekdeel", part}, {"indicatief", ind}, {"regelnr", 1}, {"tekstrtf", rtf}});
    }
    std::string rtf_of(long recno)
    {
        f.doc->go(recno);
        return f.doc->get("tekstrtf").as_string();
    }
    journal_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_F(references_test, a_renumbered_item_is_rewritten_where_it_stands_alone)
{
    struct text_case
    {
        const char* reason;
        const char* part;
        const char* ind;
        std::string before, after;
    };
    const std::vector<text_case> cases{
        {"followed by a full stop", "23", "03001000", "zie post 220010.", "zie post 220020."},
        {"followed by a blank, twice", "30", "01020300", "{\\rtf 220010 en 220010 }",
         "{\\rtf 220020 en 220020 }"},
        {"longer digit runs stay", "23", "03002000", "2200101 en 3220010", "2200101 en 3220010"},
        {"one run skipped, the next rewritten", "23", "03003000", "3220010 of 220010",
         "3220010 of 220020"},
        {"calculation rows keep their text", "23", "030010CC", "220010", "220010"},
        {"filler rows keep their text", "23", "030010ZZ", "220010", "220010"},
        {"other parts are not searched", "10", "0101", "220010", "220010"},
    };
    std::vector<long> rows;
    for (const auto& c : cases)
        rows.push_back(text_row(c.part, c.ind, c.before));
    f.go("2303001000");
    const long stand = f.doc->recno();
    f.journal->nieuw("Bestekspost 220010 omnummeren");
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "220010", "220020");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rtf_of(rows[i]), cases[i].after) << cases[i].reason;
    // One before-image per rewritten row, of its item or article.
    EXPECT_EQ(f.steps(),
              (std::vector<std::string>{"Bestekspost 220010 omnummeren: VERVANGTEKST VERVANGTEKST "
                                        "VERVANGTEKST"}));
    EXPECT_NE(f.inhoud(1, 1).find("zie post 220010."), std::string::npos);
    f.doc->go(stand);
    EXPECT_EQ(f.doc->recno(), stand);
}

TEST_F(references_test, headings_and_empty_numbers_are_never_rewritten)
{
    const long r = text_row("23", "03001000", "zie 2200 en 220010");
    int mode = tarnok::verwijzing_vervangen;
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "2200", "2300", mode);
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "220010", "", mode);
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "", "220020", mode);
    EXPECT_EQ(rtf_of(r), "zie 2200 en 220010");
}

TEST_F(references_test, deleted_items_are_starred_after_one_question)
{
    const long a = text_row("23", "03001000", "zie 220010, 220020 en 220030");
    const long b = text_row("30", "01020300", "volgens 220030");
    struct ask_case
    {
        const char* reason;
        ui::button answer;
        std::string a_after, b_after;
    };
    const std::vector<ask_case> cases{
        {"yes stars all three", ui::button::yes, "zie ******, ****** en ******", "volgens ******"},
        {"no rewrites none", ui::button::no, "zie 220010, 220020 en 220030", "volgens 220030"},
    };
    for (const auto& c : cases) {
        tarnok::document::store_row_text(*f.doc, a, "zie 220010, 220020 en 220030");
        tarnok::document::store_row_text(*f.doc, b, "volgens 220030");
        prompts.answer(c.answer);
        const std::size_t asked = prompts.questions.size();
        int mode = tarnok::verwijzing_vragen;
        for (const char* item : {"220010", "220020", "220030"})
            tarnok::verwijzingenomnummeren(*f.doc, *f.journal, item, "******", mode);
        ASSERT_EQ(prompts.questions.size(), asked + 1) << c.reason;
        EXPECT_EQ(prompts.questions.back().title, "Verwijzingen");
        EXPECT_EQ(prompts.questions.back().text,
                  "Moeten verwijzingen naar de verwijderde post(en) vervangen worden door "
                  "sterretjes (******)?");
        EXPECT_EQ(prompts.questions.back().code, 52);
        EXPECT_EQ(rtf_of(a), c.a_after) << c.reason;
        EXPECT_EQ(rtf_of(b), c.b_after) << c.reason;
    }
}

} // namespace
