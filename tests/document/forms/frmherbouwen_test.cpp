/*
 * Checks the repair dialog by clicking its check boxes and reading the string of option words it
 * returns. The constructor's two flags decide whether the Kramel box is shown and whether the
 * quantities box can be ticked. After OK the ticked words come joined without separators, and
 * after any other way out the string is empty.
 */
#include "document/forms/frmherbouwen.h"
#include "forms_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

using tarnok::frmherbouwen;

// The user's clicks on the boxes, then OK.
std::string ok_after_clicking(frmherbouwen& d, const std::vector<const char*>& clicks)
{
    // A click toggles the box, so naming one twice restores it and naming chkAlgemeen clears it.
    for (const char* name : clicks)
        d.box(name)->click();
    d.ok_button()->click();
    return d.retval();
}

// The order of the clicks must not show in the result. "logfile" has no box in these rows and is
// present even when every box is clear.
TEST(frmherbouwen, ok_joins_the_ticked_words_in_their_fixed_order_with_logfile)
{
    app();
    struct row
    {
        const char* why;
        std::vector<const char*> clicks; // chkAlgemeen starts ticked
        std::string expected;
    };
    const std::vector<row> rows = {
        {"defaults", {}, "algemeenlogfile"},
        {"every box clear", {"chkAlgemeen"}, "logfile"},
        {"ticked backwards still in the fixed order",
         {"chkFormules", "chkAanwijzingsteksten", "chkInschrijvingsbiljet", "chkStaart"},
         "algemeenstaartinschrijvingsbiljetlogfileaanwijzingstekstenformules"},
        {"all of them",
         {"chkStaart", "chkRegelnr", "ChkCatalogus1", "chkRomptekst", "chkTarievenlijst",
          "chkTarieven", "chkInschrijvingsbiljet", "chkTariefHoeveelheden",
          "chkAanwijzingsteksten", "chkKramel", "chkFormules"},
         "algemeenstaartcatdubbeloudehoofdcodesRomptekstGelijkAanEersteRegelBestekspost"
         "Tarieflijsttarieveninschrijvingsbiljetlogfiletariefhoeveelheden"
         "aanwijzingstekstenkramelformules"},
        {"ticked and cleared again", {"chkTarieven", "chkTarieven"}, "algemeenlogfile"},
    };
    for (const row& r : rows) {
        // Both flags are true so that no box is held back, and a new form per row keeps ticks from
        // carrying over.
        frmherbouwen d(true, true);
        EXPECT_EQ(ok_after_clicking(d, r.clicks), r.expected) << r.why;
        EXPECT_EQ(d.result(), QDialog::Accepted) << r.why;
    }
}

TEST(frmherbouwen, the_mode_and_the_layers_decide_two_boxes)
{
    app();
    struct row
    {
        const char* why;
        bool kramel, multi_layer;
        bool kramel_shown, quantities_enabled;
        std::string expected;
    };
    // The same two boxes are clicked in every row, so the differences in the result come from the
    // flags alone. With Kramel on and a single layer, the quantities click has no effect and
    // "algemeenlogfilekramel" remains.
    const row rows[] = {
        {"Kramel mode, layered", true, true, true, true,
         "algemeenlogfiletariefhoeveelhedenkramel"},
        {"outside the Kramel mode no tariff structure", false, true, false, true,
         "algemeenlogfiletariefhoeveelheden"},
        {"single layer: the quantities box does not tick", true, false, true, false,
         "algemeenlogfilekramel"},
        {"neither", false, false, false, false, "algemeenlogfile"},
    };
    for (const row& r : rows) {
        frmherbouwen d(r.kramel, r.multi_layer);
        // isVisible() is false for a child of a window that is not shown, so the form must be
        // shown before the boxes are checked.
        d.show();
        EXPECT_EQ(d.box("chkKramel")->isVisible(), r.kramel_shown) << r.why;
        EXPECT_TRUE(d.box("chkTariefHoeveelheden")->isVisible()) << r.why;
        EXPECT_EQ(d.box("chkTariefHoeveelheden")->isEnabled(), r.quantities_enabled) << r.why;
        EXPECT_EQ(ok_after_clicking(d, {"chkTariefHoeveelheden", "chkKramel"}), r.expected)
            << r.why;
    }
}

// An empty string means cancelled. It differs from OK with every box clear, which still gives
// "logfile".
TEST(frmherbouwen, annuleren_and_the_close_box_give_no_options)
{
    app();
    {
        frmherbouwen d(false, false);
        d.show();
        // Something is ticked first, so that the empty result shows the choice was dropped and not
        // merely absent.
        d.box("chkStaart")->click();
        d.annuleren_button()->click();
        EXPECT_EQ(d.retval(), "");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    {
        frmherbouwen d(false, false);
        d.show();
        d.close();
        EXPECT_EQ(d.retval(), "");
    }
    frmherbouwen d(false, false);
    EXPECT_EQ(d.windowTitle(), "Bestek repareren");
    EXPECT_EQ(d.annuleren_button()->text(), "Annuleren");
    EXPECT_EQ(d.ok_button()->text(), "OK");
}

} // namespace
