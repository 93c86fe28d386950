// The new-item command: proposals, the number dialog's headings, budget items,
// variations and catalogue items, the renumber question, and the direct path.
#include "app/procedures/questions.h"
#include "document/cost_split_row.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

TEST(new_item_number, proposals_after_the_reference_row)
{
    // Keys are six characters wide, padded with blanks, and the padding decides the case: "22    "
    // counts as a heading, while the full "100010" counts as an item. "099990" plus ten carries
    // into the leading zero and still gives six digits, "100000".
    const std::pair<const char*, const char*> cases[] = {
        {"100010", "100020"},                       // an item: plus ten
        {"100011", "100012"},                       // a follow-up item: plus one
        {"22    ", "220010"},                       // a heading: its digits over 000010
        {"2210  ", "221010"}, {"      ", "1     "}, // no key
        {"099990", "100000"},
    };
    for (const auto& [key, proposal] : cases)
        EXPECT_EQ(tarnok::proposed_item_number(key), proposal) << key;
}

class new_items : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.item("220010", "711010", "1002");
        f.bestek->legeregelsinvoegen();
        f.window_face.chosen = "";
    }
    rows keys_and_texts()
    {
        rows out;
        for (const std::string& r : f.part23())
            out.push_back(r);
        return out;
    }
    content_fixture f{received_2010_bestek};
    ui::scripted_prompter prompts;
    // Declared after prompts because it holds a reference to it; members are destroyed in reverse
    // order, so the prompter is uninstalled before it goes away.
    ui::scoped_prompter installed{prompts};
};

TEST_F(new_items, headings_by_number_once)
{
    EXPECT_TRUE(f.bestek->addtussenhoofd("95"));
    const auto once = document_snapshot(*f.doc);
    // A second call for the same heading reports false and must leave every row as it was.
    EXPECT_FALSE(f.bestek->addtussenhoofd("95"));
    EXPECT_EQ(document_snapshot(*f.doc), once);
    f.go("2395");
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(), "STELPOSTEN");
    EXPECT_EQ(f.doc->get("aard_regel").as_string(), "0");
    EXPECT_EQ(f.doc->get("hoofdcode").as_string().substr(0, 6), "000000");
    EXPECT_NE(std::find(f.part23().begin(), f.part23().end(), "95    ZZ 99  0 "),
              f.part23().end());
}

// The code goes to the item's first two rows only; the third keeps its blank.
TEST_F(new_items, the_settlement_code_of_an_items_first_rows)
{
    EXPECT_TRUE(f.bestek->setcodehvh("220010", "I"));
    f.go("2322001000");
    EXPECT_EQ(f.doc->get("code_hvh").as_string(), "I");
    f.doc->skip();
    EXPECT_EQ(f.doc->get("code_hvh").as_string(), "I");
    f.doc->skip();
    EXPECT_EQ(f.doc->get("code_hvh").as_string(), " ");
    const auto before = document_snapshot(*f.doc);
    // SetUp made no item 330010, so nothing can change, yet the call still returns true.
    EXPECT_TRUE(f.bestek->setcodehvh("330010", "V"));
    EXPECT_EQ(document_snapshot(*f.doc), before);
}

TEST_F(new_items, the_dialog_makes_headings_and_budget_items_once)
{
    struct dialog_case
    {
        const char* number;
        const char* step;
        const char* row;
        const char* refusal;
    };
    // The number alone picks the branch: two digits make a heading, 990010 a budget item. Neither
    // needs a catalogue pick.
    const dialog_case cases[] = {
        {"95", "Tussenpost 95 toevoegen: NIEUWPOST", "95    00 1  0 Stelposten",
         "Deze tussenpost bestaat al."},
        {"990010", "Budgetpost 990010 toevoegen: NIEUWPOST", "99001000 1  0 ",
         "Deze budgetpost bestaat al."},
    };
    f.window_face.ask_number = true;
    for (const auto& c : cases) {
        // Clears the steps of the previous case, so that steps() holds just this call's.
        f.journal->reset();
        f.window_face.number = c.number;
        f.go("2322001000");
        f.bestek->addbestekspost();
        EXPECT_EQ(f.steps(), (rows{c.step}));
        const rows made = f.part23();
        EXPECT_NE(std::find(made.begin(), made.end(), c.row), made.end()) << c.number;
        // Again: refused with its message, nothing added.
        f.journal->reset();
        // The refusal is a message box, so its answer has to be queued before the call that shows
        // it.
        prompts.answer(ui::button::ok);
        f.bestek->addbestekspost();
        EXPECT_EQ(f.part23(), made);
        EXPECT_TRUE(f.steps().empty());
        ASSERT_FALSE(prompts.questions.empty());
        EXPECT_EQ(prompts.questions.back().text, c.refusal);
        EXPECT_EQ(prompts.questions.back().title, "Toevoegen");
    }
    // The proposal follows the row two above the reference row.
    EXPECT_EQ(f.window_face.proposals.front(), "1     ");
}

TEST_F(new_items, a_catalogue_item_in_the_tail_gets_its_heading)
{
    f.window_face.ask_number = true;
    f.window_face.number = "950010";
    // The pick is a catalogue code, two blanks and a text; the text ends up on the new item's row.
    f.window_face.picked = "711010  Ontgraven van proefgrond";
    f.bestek->addbestekspost();
    // Both the missing heading 95 and the item are made within one step, hence NIEUWPOST twice,
    // and one undo covers them together.
    EXPECT_EQ(f.steps(), (rows{"Bestekspost 950010 toevoegen: NIEUWPOST NIEUWPOST"}));
    const rows made = f.part23();
    EXPECT_NE(std::find(made.begin(), made.end(), "95    00 1  0 STELPOSTEN"), made.end());
    EXPECT_NE(std::find(made.begin(), made.end(), "95001000 0 00 0 Ontgraven van proefgrond"),
              made.end());
    EXPECT_EQ(f.doc->get("indicatief").as_string(), "95001000");
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 1);
}

TEST_F(new_items, a_number_in_use_is_overwritten_inserted_or_left)
{
    f.window_face.ask_number = true;
    f.window_face.number = "220010";
    f.window_face.picked = "721010  Aanbrengen van proefbestrating";
    const auto before = document_snapshot(*f.doc);
    // The scripted reply to the question about a number in use: 3 leaves the document alone, 2
    // overwrites the item, 1 inserts.
    f.window_face.renumber = 3;
    f.bestek->addbestekspost();
    EXPECT_EQ(document_snapshot(*f.doc), before);
    EXPECT_TRUE(f.steps().empty());
    EXPECT_EQ(f.window_face.questions, (rows{"Bestekspostnummer 220010 bestaat al."}));

    f.window_face.renumber = 2;
    f.bestek->addbestekspost();
    EXPECT_EQ(f.steps(), (rows{"Bestekspost 220010 toevoegen: WISPOST NIEUWPOST"}));
    rows made;
    for (const std::string& r : f.part23())
        if (r.starts_with("220010")) made.push_back(r.substr(0, 13));
    EXPECT_EQ(made, (rows{"22001000 0 00", "22001000 1 00", "220010ZZ 99  "}));
    // WISPOST and NIEUWPOST share a step, so a single undo brings the old item back.
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);

    f.journal->reset();
    f.window_face.renumber = 1;
    f.window_face.number = "220011";
    f.window_face.picked = "711010  Ontgraven";
    f.go("2322001000");
    f.bestek->addbestekspost(); // 220011 is free: no question
    f.window_face.number = "220010";
    f.bestek->addbestekspost();
    // The insert is handed to the window, which records it. A single entry also shows that the
    // free number 220011 did not take this route.
    EXPECT_EQ(f.window_face.inserts, (rows{"220010/10"}));
}

TEST_F(new_items, a_provisional_sum_outside_95_and_a_cancelled_picker_change_nothing)
{
    f.window_face.ask_number = true;
    f.window_face.number = "220020";
    const auto before = document_snapshot(*f.doc);
    // No pick is set, which counts as cancelling: the command ends without a message, so the one
    // answer queued below is for the second call.
    f.bestek->addbestekspost(); // the picker cancelled
    f.window_face.picked = "610501  Stelpost";
    prompts.answer(ui::button::ok);
    f.bestek->addbestekspost();
    EXPECT_EQ(document_snapshot(*f.doc), before);
    EXPECT_TRUE(f.steps().empty());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.");
}

TEST_F(new_items, a_variation_is_refused_beside_a_cost_split)
{
    f.window_face.ask_number = true;
    // With this flag the same command adds a variation instead of a catalogue item.
    f.window_face.administration.bestekswijziging = true;
    f.window_face.number = "220010";
    // Cost centre 100 dropped on the item in the cost-split view.
    f.go("2322001000");
    ASSERT_TRUE(tarnok::document::add_cost_split_row(*f.doc, "100", "Uitvoering"));
    const auto before = document_snapshot(*f.doc);
    prompts.answer(ui::button::ok);
    f.bestek->addbestekspost();
    EXPECT_EQ(document_snapshot(*f.doc), before);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Bestekspost 220010 heeft een kostenverdeling.\r"
                                         "Daardoor is het niet mogelijk een bestekswijziging "
                                         "toe te voegen.");
    // 220030 has no cost split, so the variation goes through, without a catalogue pick being set.
    f.window_face.number = "220030";
    f.bestek->addbestekspost();
    f.go("2322003000");
    EXPECT_EQ(f.doc->get("versie_rb").as_string(), "*");
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(), "BESTEKSWIJZIGING");
}

// ask_number stays off here, so no dialog opens and no proposal is recorded for one.
TEST_F(new_items, the_direct_path_hands_the_proposal_to_the_item_number_cell)
{
    f.item("220020", "711010");
    f.bestek->legeregelsinvoegen();
    f.go("2322002000");
    f.bestek->addbestekspost();
    // The row above the start row is item 220010's filler row.
    EXPECT_EQ(f.window_face.new_rows, (rows{"220020"}));
    EXPECT_TRUE(f.window_face.proposals.empty());
}

} // namespace
