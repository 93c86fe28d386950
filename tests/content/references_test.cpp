// References to renumbered and deleted items, on a real document table with its journal.
#include "../plans/retyped_row.h"
#include "app/procedures/questions.h"
#include "content/references.h"
#include "document/row_editor_text.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"
#include "sample_engine.h"

#include <gtest/gtest.h>

namespace {

class references_test : public ::testing::Test
{
protected:
    // Items 030010 to 030030 from the catalogue, clause 01010101 of the provisions, a
    // paragraph of part 10 and a tariff line on item 030010, as the user adds them, with
    // the items' filler rows.
    void SetUp() override
    {
        for (const char* item : {"030010", "030020", "030030"})
            f.item(item, "711010");
        ASSERT_TRUE(f.bestek->insertbepaling("01", "Algemeen"));
        for (int level : {2, 3, 4})
            ASSERT_TRUE(f.bestek->insertbepaling(level)) << level;
        f.bestek->insertparagraaf("10");
        f.bestek->legeregelsinvoegen();
        tariff_line("030010", "T100");
        f.journal->reset();
    }
    // A tariff of the sample's set 0 put on the item by the calculation engine, as a drop
    // from the tariff list puts it.
    void tariff_line(const std::string& item, const std::string& tariff)
    {
        sample_engine calc(f);
        const long before = f.doc->reccount();
        calc.engine().addfromelement(0, "00", tariff, item, 1, {});
        f.session.select(f.host.alias);
        ASSERT_GT(f.doc->reccount(), before) << tariff << " on " << item;
    }
    // The row of `part_and_key` from line `line` typed over with `text` in the editor.
    long typed(const std::string& part_and_key, double line, const std::string& text)
    {
        EXPECT_TRUE(retype_row(*f.doc, part_and_key, text, line)) << part_and_key;
        return f.doc->recno();
    }
    std::string text_of(long recno)
    {
        f.doc->go(recno);
        return f.bestek->rtf2tekst(f.doc->get("tekstrtf").as_string());
    }
    // A client's 2010 bestek read in, whose opening writes the part's own rows.
    content_fixture f{received_2010_bestek};
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_F(references_test, a_renumbered_item_is_rewritten_where_it_stands_alone)
{
    struct text_case
    {
        const char* reason;
        const char* row;
        double line;
        std::string before, after;
    };
    const std::vector<text_case> cases{
        {"followed by a full stop", "2303001000", 1, "zie post 220010.", "zie post 220020."},
        {"followed by a blank, twice", "3001010101", 1, "220010 en 220010 ", "220020 en 220020 "},
        {"longer digit runs stay", "2303002000", 1, "2200101 en 3220010", "2200101 en 3220010"},
        {"one run skipped, the next rewritten", "2303003000", 1, "3220010 of 220010",
         "3220010 of 220020"},
        {"calculation rows keep their text", "23030010CC", 1, "220010", "220010"},
        {"other parts are not searched", "1001000000", 1, "220010", "220010"},
    };
    std::vector<long> rows;
    for (const auto& c : cases)
        rows.push_back(typed(c.row, c.line, c.before));
    // No writer puts a text in a filler row: this one is given one by hand, which the
    // search must pass by all the same.
    f.go("23030010ZZ");
    const long filler = f.doc->recno();
    tarnok::document::store_row_text(*f.doc, filler, "220010");
    f.go("2303001000");
    const long stand = f.doc->recno();
    f.journal->nieuw("Bestekspost 220010 omnummeren");
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "220010", "220020");
    EXPECT_EQ(f.doc->recno(), stand);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(text_of(rows[i]), cases[i].after) << cases[i].reason;
    EXPECT_EQ(text_of(filler), "220010") << "filler rows keep their text";
    // One before-image per rewritten row, of its item or article.
    EXPECT_EQ(f.steps(),
              (std::vector<std::string>{"Bestekspost 220010 omnummeren: VERVANGTEKST VERVANGTEKST "
                                        "VERVANGTEKST"}));
    EXPECT_NE(f.inhoud(1, 1).find("zie post 220010."), std::string::npos);
}

TEST_F(references_test, headings_and_empty_numbers_are_never_rewritten)
{
    const long r = typed("2303001000", 1, "zie 2200 en 220010");
    int mode = tarnok::verwijzing_vervangen;
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "2200", "2300", mode);
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "220010", "", mode);
    tarnok::verwijzingenomnummeren(*f.doc, *f.journal, "", "220020", mode);
    EXPECT_EQ(text_of(r), "zie 2200 en 220010");
}

TEST_F(references_test, deleted_items_are_starred_after_one_question)
{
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
        const long a = typed("2303001000", 1, "zie 220010, 220020 en 220030");
        const long b = typed("3001010101", 1, "volgens 220030");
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
        EXPECT_EQ(text_of(a), c.a_after) << c.reason;
        EXPECT_EQ(text_of(b), c.b_after) << c.reason;
    }
}

} // namespace
