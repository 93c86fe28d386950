// The column chooser: what it lists, what OK and "Standaard" store, and the grid after.
#include "../received_d83.h"
#include "chosen_settings.h"
#include "document/locals.h"
#include "dragged_border.h"
#include "grid/forms/frmkolommen.h"
#include "screen_fixture.h"
#include "window/views/view_switch.h"
#include "written_part_rows.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

using tarnok::frmkolommen;

// A new bestek, its rows written by the program.
class chooser : public screen_fixture
{
protected:
    // The base gets the default template of `new_document_of`, so each test starts from a fresh
    // "2015 bestek.zps" document.
    chooser() : screen_fixture(new_document_of{}) {}
    // On a typed item's text row (part 23) or a tariff taken into the tariff list (80), in
    // the module and the View menu's `view` the user switched to.
    void open_on(const std::string& part, const std::string& mode, const char* view = nullptr)
    {
        // Module and view are set before the row is written and the page started, and the dialog
        // is built last, on the state those steps leave. A test that changes module, view or
        // settings afterwards makes a new dialog.
        tarnok::views::switch_module(l, mode);
        if (view) tarnok::views::set_view_flags(l, view);
        if (part == "80")
            write_tariff_row(window);
        else
            write_item_row(window);
        scm->startpagina();
        form = std::make_unique<frmkolommen>(*sh, *scm);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->lvKolommen()->topLevelItemCount(); ++i)
            out.push_back(form->lvKolommen()->topLevelItem(i)->text(1).toStdString());
        return out;
    }
    // Finds an item by the column id kept under `Qt::UserRole` in column 0, whereas `texts()`
    // reads the caption in column 1. Answers null when the id is not listed, which the tests use
    // as "not offered".
    QTreeWidgetItem* item(const std::string& id) const
    {
        for (int i = 0; i < form->lvKolommen()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = form->lvKolommen()->topLevelItem(i);
            if (it->data(0, Qt::UserRole).toString().toStdString() == id) return it;
        }
        return nullptr;
    }
    // `switch_item` toggles, so only checked items are passed; an unchecked one would be turned
    // on. Grey items ignore the switch and stay checked, which is why "postnr;posttekst;" is left
    // in the calculation module.
    void uncheck_all()
    {
        for (int i = 0; i < form->lvKolommen()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = form->lvKolommen()->topLevelItem(i);
            if (form->is_checked(it)) form->switch_item(it);
        }
    }
    // The installation's INI file with these keys of its [calc] section, as the window
    // takes it.
    void installed(const std::string& calc_keys)
    {
        // The text holds just the keys of this call, so a key given earlier has to be repeated to
        // stay in it. Each key needs its own line end.
        take_chosen_settings(window.global, {.ini = "[calc]\n" + calc_keys});
    }
    // Joins the ids of the sheet's columns in the format of the stored lists, a ";" after each id,
    // so both can be compared with the same string. Columns count from 1 up to and including
    // `kolomaantal`.
    std::string shown() const
    {
        std::string out;
        for (int i = 1; i <= sh->kolomaantal; ++i)
            out += sh->kolom[std::size_t(i)]->id + ";";
        return out;
    }
    tarnok::locals& l = window.getlocals();
    // Empty until `open_on`. As a member of the derived class it is destroyed before the base's
    // members, so the dialog goes before the sheet and screen manager it was given.
    std::unique_ptr<frmkolommen> form;
};

TEST_F(chooser, the_list_of_the_calculation_module)
{
    open_on("23", "CALC");
    const auto t = texts();
    // Stops the test on a short list, as `t[0]` below needs an element.
    ASSERT_GE(t.size(), 10u);
    EXPECT_EQ(t[0], "Bestekspostnr.");
    EXPECT_NE(std::find(t.begin(), t.end(), "Calculatieset"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "Deficode"), t.end());
    EXPECT_EQ(item("postinkoopprijs"), nullptr); // not shown, not allowed
    EXPECT_EQ(item("postperc1"), nullptr);
    EXPECT_TRUE(form->is_checked(item("posteenheid")));
    EXPECT_FALSE(form->is_checked(item("postext")));
    EXPECT_EQ(item("postnr")->foreground(1).color(), QColor(128, 128, 128));
    // Grey items are not switched.
    form->switch_item(item("posttekst"));
    EXPECT_TRUE(form->is_checked(item("posttekst")));
}

TEST_F(chooser, unchecking_everything_leaves_the_number_and_text_columns)
{
    open_on("23", "CALC");
    // Drops the calls recorded while opening, so the "mypaint" found below comes from unchecking
    // or OK.
    window.calls.clear();
    uncheck_all();
    form->ok_button()->click();
    EXPECT_EQ(l.kolommencalc, "postnr;posttekst;");
    EXPECT_EQ(shown(), "postnr;posttekst;");
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "mypaint"), window.calls.end());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(chooser, in_the_tariff_part_only_the_description_remains)
{
    open_on("80", "CALC");
    uncheck_all();
    form->ok();
    // Part 80 has a list of its own, although the module is still CALC, and the number column can
    // be unchecked here.
    EXPECT_EQ(l.kolommen80, "posttekst;");
    EXPECT_EQ(shown(), "posttekst;");
}

TEST_F(chooser, purchase_columns_are_offered_when_allowed_or_shown)
{
    // Set before `open_on`, because the dialog is built there.
    installed("kolominkooppercentage=1\n");
    open_on("23", "CALC");
    ASSERT_NE(item("postperc1"), nullptr);
    EXPECT_FALSE(form->is_checked(item("postperc1")));
    EXPECT_EQ(item("postinkoopprijs"), nullptr);
    // Chosen while the installation allowed the purchase price too, then no longer allowed.
    installed("kolominkooppercentage=1\nkolominkoopprijs=1\n");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    ASSERT_NE(item("postinkoopprijs"), nullptr);
    form->switch_item(item("postinkoopprijs"));
    form->ok();
    // Leaves out `kolominkoopprijs`, which withdraws the permission while the column is still
    // chosen. The new dialog must list it, checked, or the user could not switch it off.
    installed("kolominkooppercentage=1\n");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    ASSERT_NE(item("postinkoopprijs"), nullptr);
    EXPECT_TRUE(form->is_checked(item("postinkoopprijs")));
}

TEST_F(chooser, an_administration_view_without_a_choice_stores_nothing)
{
    open_on("23", "ADMI", "risicoregeling");
    const std::string before = shown();
    // The three lists joined, so that one comparison notices a change in whichever of them.
    const std::string saved = l.kolommenadmi2 + l.kolommenadmi3 + l.kolommenadmi4;
    uncheck_all();
    form->ok();
    EXPECT_EQ(l.kolommenadmi2 + l.kolommenadmi3 + l.kolommenadmi4, saved);
    EXPECT_EQ(shown(), before);

    // The week report's view stores its own list.
    tarnok::views::set_view_flags(l, "weekrapport");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    form->switch_item(item("posteenheid"));
    form->ok();
    EXPECT_EQ(l.kolommenadmi3.find("posteenheid"), std::string::npos);
    EXPECT_EQ(shown().find("posteenheid"), std::string::npos);
}

TEST_F(chooser, standaard_resets_the_inspection_plans_widths_only)
{
    open_on("23", "KEUR");
    form->switch_item(item("kpactie"));
    form->ok();
    const std::string chosen = l.kolommenkeur;
    ASSERT_EQ(chosen.find("kpactie"), std::string::npos);
    ASSERT_TRUE(drag_border(*sh, "kpopmerking", 300));
    // A dragged width is stored as "|id=width", apart from the list of chosen columns; this lets
    // the reset clear one and keep the other.
    ASSERT_EQ(l.kolommenkeurbreedte, "|kpopmerking=300");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    form->standaard_button()->click();
    EXPECT_EQ(l.kolommenkeurbreedte, "");
    EXPECT_EQ(l.kolommenkeur, chosen);

    // In the calculation module it resets the choice too; cancelling changes nothing.
    tarnok::views::switch_module(l, "CALC");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    uncheck_all();
    form->ok();
    ASSERT_EQ(l.kolommencalc, "postnr;posttekst;");
    ASSERT_TRUE(drag_border(*sh, "posttekst", 400));
    ASSERT_EQ(l.kolommencalcbreedte, "|posttekst=400");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    form->annuleren_button()->click();
    EXPECT_EQ(l.kolommencalc, "postnr;posttekst;");
    form = std::make_unique<frmkolommen>(*sh, *scm);
    form->standaard();
    EXPECT_EQ(l.kolommencalcbreedte, "");
    EXPECT_NE(l.kolommencalc, "postnr;posttekst;"); // the default set again
}

TEST(chooser_document, a_calculation_only_document_never_offers_the_deficode)
{
    // A bill read in.
    QTemporaryDir folder;
    // Built by hand, since the fixture can only start from a new document. Sheet, formatter and
    // screen manager follow in the order in which each needs the one before.
    recording_window window{
        d83_test::received_d83(folder.path().toStdString(), SAMPLE_DATA_DIR, "rekening", ".bst")};
    tarnok::views::switch_module(window.getlocals(), "CALC");
    tarnok::sheet sh(window);
    tarnok::rtfedit fe(sh);
    window.rtf = &fe;
    tarnok::schermmanager scm(window, sh, fe);
    write_item_row(window);
    scm.startpagina();
    frmkolommen form(sh, scm);
    bool deficode = false;
    for (int i = 0; i < form.lvKolommen()->topLevelItemCount(); ++i)
        deficode =
            deficode ||
            form.lvKolommen()->topLevelItem(i)->data(0, Qt::UserRole).toString() == "postdeficode";
    EXPECT_FALSE(deficode);
    // Guards the check above: an empty list would lack the deficode too.
    EXPECT_GT(form.lvKolommen()->topLevelItemCount(), 5);
    // `fe` is declared after `window` and so destroyed first; without this the window would keep a
    // pointer to a formatter that no longer exists.
    window.rtf = nullptr;
}

} // namespace
