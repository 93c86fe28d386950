// The notes of the three modules: added once per owner and module, deleted after a
// question. The modules are entered through the window's module switch.
#include "plan_fixture.h"

#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

// Adds and deletes notes through the plan commands and compares the note rows left in the
// document. The module chosen by switch_module decides the code behind the owner's key: OA for
// ADMI, OB for BSTK and OC for CALC, while KEUR has none. Both commands work from the current row,
// so the tests return to the owner's row before a command, because adding a note moves away from
// it.
class notes : public ::testing::Test
{
protected:
    // Provision `number` as "Bepaling toevoegen" adds it; current afterwards its text row
    // (a clause's first line).
    void add_provision(const std::string& number)
    {
        // The face supplies this number when the command asks for it, so it is set first. The
        // assertion below ends only this helper, not the calling test.
        f.plan_face.provision_number = number;
        f.plan->addbepaling();
        ASSERT_EQ(text::rtrim(f.doc->get("bestekdeel").as_string()), "30") << number;
    }
    // The note rows in main order as "part:key line text".
    std::vector<std::string> note_rows()
    {
        std::vector<std::string> out;
        // The walk clears the filter as well as moving the row. The first test still expects its
        // filter after calling this, so both must be back once the guard goes out of scope.
        xbase::position_guard keep(*f.doc);
        f.doc->clear_filter();
        f.doc->set_order("zp1");
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip()) {
            const std::string key = text::rtrim(f.doc->get("indicatief").as_string());
            const std::string code = tarnok::document::position_code(key);
            // The code is the tail of the key: "100010OB" is the OB note of item 100010. Rows with
            // other codes are skipped.
            if (code == "OA" || code == "OB" || code == "OC")
                out.push_back(text::rtrim(f.doc->get("bestekdeel").as_string()) + ":" + key + " " +
                              content_fixture::number(f.doc->get("regelnr").as_number()) + " " +
                              f.doc->get("tekstrtf").as_string());
        }
        return out;
    }
    std::string current_key() const
    {
        return text::rtrim(f.doc->get("bestekdeel").as_string()) + ":" +
               text::rtrim(f.doc->get("indicatief").as_string());
    }
    plan_fixture f;
    ui::scripted_prompter prompts;
    // Declared after the prompter it refers to, so it is destroyed before it.
    ui::scoped_prompter installed{prompts};
};

TEST_F(notes, one_note_per_module_and_a_second_add_goes_to_it)
{
    f.item("100010", "711010");
    const long text_row = f.doc->recno();
    // A view that hides part 30 stays in force.
    f.doc->set_filter([&] { return f.doc->get("bestekdeel").as_string() != "30"; });
    for (const char* module : {"BSTK", "CALC", "ADMI"}) {
        tarnok::views::switch_module(*f.loc, module);
        // The previous round left the new note current, so each round starts again from the item's
        // text row.
        f.doc->go(text_row);
        f.plan->aantekeninginvoegen();
    }
    EXPECT_EQ(note_rows(),
              (std::vector<std::string>{"23:100010OA 10 Notitie:", "23:100010OB 10 Notitie:",
                                        "23:100010OC 10 Notitie:"}));
    // "Notitie:" has 8 characters, so caret 9 stands right behind it, ready for typing. Going to
    // an existing note puts the caret at 1 instead, as checked below.
    EXPECT_EQ(f.plan_face.carets, (std::vector<int>{9, 9, 9}));
    EXPECT_TRUE(f.doc->has_filter());
    EXPECT_TRUE(f.host.changed);

    tarnok::views::switch_module(*f.loc, "BSTK");
    // Reset, so that the check below shows whether the second add alone marks the document as
    // changed.
    f.host.changed = false;
    f.doc->go(text_row);
    f.plan->aantekeninginvoegen();
    EXPECT_EQ(note_rows().size(), 3u);
    EXPECT_EQ(current_key(), "23:100010OB");
    EXPECT_EQ(f.plan_face.carets.back(), 1);
    EXPECT_FALSE(f.host.changed);

    // Deleting in the calculation module takes only its own note.
    tarnok::views::switch_module(*f.loc, "CALC");
    f.doc->go(text_row);
    prompts.answer(ui::button::yes);
    f.plan->aantekeningwissen();
    EXPECT_EQ(note_rows(),
              (std::vector<std::string>{"23:100010OA 10 Notitie:", "23:100010OB 10 Notitie:"}));
    EXPECT_EQ(prompts.questions.back().title, "Verwijderen");
    EXPECT_EQ(prompts.questions.back().code, 36);
    // The row after the item's first row becomes current.
    EXPECT_EQ(f.doc->recno(), text_row);
}

TEST_F(notes, a_clause_note_belongs_to_its_article)
{
    tarnok::views::switch_module(*f.loc, "BSTK");
    add_provision("02140103");
    ASSERT_EQ(f.doc->get("regelnr").as_number(), 1);
    // The provision 02140103 is a clause of article 021401, so the note's key drops the last two
    // digits and becomes 021401OB.
    f.plan->aantekeninginvoegen();
    EXPECT_EQ(note_rows(), std::vector<std::string>{"30:021401OB 10 Notitie:"});
}

TEST_F(notes, the_question_names_the_owner_and_no_keeps_the_note)
{
    tarnok::views::switch_module(*f.loc, "BSTK");
    // Each owner made as its command makes it; current afterwards a row of it.
    struct owner
    {
        std::string made, name;
        std::function<void()> make;
    };
    // All cases run in one document and their notes stay, since each question is answered with no.
    // The count is therefore taken anew in each round, after the note is added.
    const std::vector<owner> cases = {
        {"chapter 02", "bepaling 02", [&] { add_provision("02"); }},
        {"paragraph 0214", "bepaling 02.14", [&] { add_provision("0214"); }},
        {"clause 02140103", "bepaling 02.14.01", [&] { add_provision("02140103"); }},
        {"part 10's first paragraph", "paragraaf 01", [&] { f.plan->insertparagraaf("10"); }},
        {"the template's cover of the bid schedule", "paragraaf 01", [&] { f.go("3901"); }},
        {"item 100010", "bestekspost 100010", [&] { f.item("100010", "711010"); }},
        {"heading 1000", "bestekspost 1000", [&] { ASSERT_TRUE(f.plan->addtussenhoofd("1000")); }},
    };
    for (const owner& c : cases) {
        SCOPED_TRACE(c.made);
        c.make();
        f.plan->aantekeninginvoegen();
        const std::size_t count = note_rows().size();
        prompts.answer(ui::button::no);
        f.plan->aantekeningwissen();
        EXPECT_EQ(prompts.questions.back().text, "Notitie bij " + c.name + " verwijderen?");
        EXPECT_EQ(note_rows().size(), count);
    }
}

TEST_F(notes, where_a_module_keeps_no_notes_only_a_note_row_is_deleted)
{
    f.item("100010", "711010");
    const long text_row = f.doc->recno();
    tarnok::views::switch_module(*f.loc, "CALC");
    f.plan->aantekeninginvoegen();
    // Adding leaves the new note current, so this is the note's own record, needed once the module
    // has changed.
    const long note = f.doc->recno();
    tarnok::views::switch_module(*f.loc, "KEUR");
    f.doc->go(text_row);
    f.plan->aantekeninginvoegen();
    // No answer is queued here: in KEUR, from the item's text row, neither command may ask or
    // change anything, and the calculation note stays.
    f.plan->aantekeningwissen();
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(note_rows(), std::vector<std::string>{"23:100010OC 10 Notitie:"});

    f.doc->go(note);
    prompts.answer(ui::button::yes);
    // KEUR is still active, but the current row is itself a note, so it can be deleted. The
    // question names the item that owns it.
    f.plan->aantekeningwissen();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Notitie bij bestekspost 100010 verwijderen?");
    EXPECT_TRUE(note_rows().empty());
}

} // namespace
