// A priced item deleted with Ctrl+Del in a real window: the estimate's total loses its
// amount, its sub-item goes with it, and a reference to it in another item's text becomes
// stars.

#include "calculation_window.h"

#include "grid/rtfedit.h"
#include "platform/ui/scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class item_delete : public calculation_window
{
};

// Items of the new-item command whose amounts are typed in the estimate, without a build-up,
// so that only the engine's change of the totals follows the delete (a sub-item takes no
// amount of its own unless a setting allows it).
TEST_F(item_delete, a_priced_item_leaves_the_totals_and_references_to_it_become_stars)
{
    tarnok::frmbestek& w = open_calc("postnr;posttekst;posthoeveelheid;postbedrag;");
    const long main = new_item(w, "010010", "10");
    ASSERT_GT(new_item(w, "010011", "5"), 0) << "the sub-item";
    const long other = new_item(w, "010020", "1");
    type_at(w, main, "postbedrag", "250");
    type_at(w, other, "postbedrag", "40");
    // The reference typed into the open field "{.....}" of item 010020's catalogue text, in
    // the bestek.
    w.mychangefoldmode("BSTK");
    const long reference = row_of(w, "01002000", 1);
    const std::string text = text_of(w, reference, "tekstrtf");
    ASSERT_NE(text.find('{'), std::string::npos) << text;
    go_row(w, "23", "01002000", 1);
    open_cell(w, w.grid_sheet()->tekstkolom);
    w.grid().cursor.xpos = int(text.find('{')) + 2;
    type(w, "zie post 010010");
    w.grid_rtfedit()->flush();
    ASSERT_NE(text_of(w, reference, "tekstrtf").find("010010"), std::string::npos)
        << text_of(w, reference, "tekstrtf");
    into_estimate(w, "postnr;posttekst;posthoeveelheid;postbedrag;");
    tarnok::locals& l = w.window_locals();
    ASSERT_EQ(l.s_totaal, 290) << "the typed amounts";

    ui::scripted_prompter script;
    script.answer(ui::button::yes); // the item with its sub-item
    script.answer(ui::button::yes); // references become stars
    const ui::scoped_prompter installed(script);
    stand_on(w, main);
    press(w, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(script.questions.size(), 2u);
    EXPECT_EQ(script.questions[0].text,
              "Bestekspost 010010 en onderliggende subposten verwijderen?");
    EXPECT_EQ(row_of(w, "01001100", 0), -1) << "the sub-item went too";
    EXPECT_EQ(l.s_totaal, 40) << "the total lost the item's amount";
    EXPECT_NE(text_of(w, reference, "tekstrtf").find("******"), std::string::npos);
}

} // namespace
