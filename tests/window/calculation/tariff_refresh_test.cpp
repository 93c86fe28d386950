// Re-pricing the items that use a tariff in a real window, as the command and the tariff
// list's master-price switch run it: one undo step whose before-image holds the items'
// head rows, so that undoing it brings every amount and unit price back.

#include "calculation_window.h"

#include "program/parts/window.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class tariff_refresh : public calculation_window
{
protected:
    struct item_row
    {
        const char* item;
        long rec = 0;
        double amount = 0, price = 0;
    };
    // A main item and its sub-item that use T100 (the sub-item only through T1001, a
    // tariff the master data lacks, typed with Ctrl+T), and an item of another tariff:
    // items from the new-item command, the sample's T100 and T200 dragged from the
    // explorer, T100 given the document's own price of 3 in the tariff list. Each line is
    // then priced at 3 and each main item given an amount of 40 that its build-up does not
    // give, typed in their cells; the sub-item is not priced on its own here. The master's
    // prices may be typed over: the user switched the tariff locks off.
    tarnok::frmbestek& open_typed()
    {
        tariff_locks_off();
        tarnok::frmbestek& w = open_calc("postnr;posttekst;posthoeveelheid;postbedrag;postprijs;");
        const long main = new_item(w, "010010", "2");
        type_at(w, drop_tariff(w, main, "T100"), "posthoeveelheid", "1");
        stand_on(w, new_item(w, "010011", "1"));
        press(w, Qt::Key_T, Qt::ControlModifier);
        type(w, "T1001");
        press(w, Qt::Key_Return);
        type_at(w, row_of(w, "010011CC", 1, "T1001"), "posthoeveelheid", "1");
        type_at(w, drop_tariff(w, new_item(w, "010020", "1"), "T200"), "posthoeveelheid", "1");
        tarnok::locals& l = w.window_locals();
        const std::string shown = l.kolommen80;
        choose_columns_on(w, "tariefnr;posttekst;tariefprijs;", "80");
        type_at(w, list_row_of(w, "T100"), "tariefprijs", "3");
        choose_columns_on(w, shown, "80");
        for (const char* item : {"010010", "010011", "010020"}) {
            stand_on(w, row_of(w, std::string(item) + "CC", 1));
            enter(w, "postprijs", "3");
        }
        for (const char* item : {"010010", "010020"}) {
            stand_on(w, row_of(w, std::string(item) + "00", 1));
            enter(w, "postbedrag", "40");
        }
        return w;
    }
    std::vector<item_row> heads(tarnok::frmbestek& w)
    {
        std::vector<item_row> out;
        for (const char* item : {"010010", "010011", "010020"}) {
            item_row r{item, row_of(w, std::string(item) + "00", 0)};
            r.amount = number_of(w, r.rec, "calcbedrag");
            r.price = number_of(w, r.rec, "prijs");
            out.push_back(r);
        }
        return out;
    }
    // The command re-prices the items of T100 in one undo step.
    void refresh_t100(tarnok::frmbestek& w)
    {
        const int steps = w.journal()->undonummer;
        run("gcStatehandler.execute2('calc.inschrijfprijzenrefresh(\"000000\",\"999999\",.f.,"
            "\"T100\")')");
        ASSERT_EQ(w.journal()->undonummer, steps + 1);
    }
    void expect_amounts(tarnok::frmbestek& w, const std::vector<item_row>& before)
    {
        for (const item_row& r : before) {
            EXPECT_DOUBLE_EQ(number_of(w, r.rec, "calcbedrag"), r.amount) << r.item;
            EXPECT_DOUBLE_EQ(number_of(w, r.rec, "prijs"), r.price) << r.item;
        }
    }
    void expect_undone(tarnok::frmbestek& w, const std::vector<item_row>& before)
    {
        run("gcStatehandler.execute2('undo.maakongedaan')");
        expect_amounts(w, before);
    }
};

TEST_F(tariff_refresh, the_command_for_a_tariff_is_undone_with_every_amount_and_price)
{
    tarnok::frmbestek& w = open_typed();
    const std::vector<item_row> before = heads(w);
    // A typed amount over the item's quantity is its unit price.
    const double typed[][2] = {{40.0, 20.0}, {0.0, 0.0}, {40.0, 40.0}};
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_DOUBLE_EQ(before[i].amount, typed[i][0]) << before[i].item;
        ASSERT_DOUBLE_EQ(before[i].price, typed[i][1]) << before[i].item;
    }
    const int steps = w.journal()->undonummer;
    refresh_t100(w);
    EXPECT_EQ(last_step(w), "Inschrijfprijzen aanpassen");
    // The main item takes its own line and its sub-item's; the sub-item its own line.
    EXPECT_DOUBLE_EQ(number_of(w, before[0].rec, "calcbedrag"), 6.0);
    EXPECT_DOUBLE_EQ(number_of(w, before[0].rec, "prijs"), 3.0);
    EXPECT_DOUBLE_EQ(number_of(w, before[1].rec, "calcbedrag"), 3.0);
    EXPECT_DOUBLE_EQ(number_of(w, before[2].rec, "calcbedrag"), 40.0) << "another tariff";

    expect_undone(w, before);
    EXPECT_EQ(w.journal()->undonummer, steps);
}

// The switch re-prices the tariff's items when amounts follow the build-up; its re-pricing
// is a step of its own after the switch's, and undoing it puts the amounts back.
TEST_F(tariff_refresh, the_master_price_switch_re_prices_in_a_step_that_undo_reverses)
{
    tarnok::frmbestek& w = open_typed();
    choose_columns_on(w, "tariefnr;posttekst;", "80");
    // Chosen in the properties: tender prices adjusted, and project tariffs, under which the
    // switch only drops the list's own-price mark.
    ASSERT_TRUE(window_test::follow_the_build_up(w));
    link_tariffs(w, "P1");
    const std::vector<item_row> before = heads(w);
    const long list = list_row_of(w, "T100");
    stand_on(w, list);
    tarnok::sheet& g = *w.grid_sheet();
    tarnok::kolom* k = nullptr;
    for (auto& c : g.basiskolommen.at(std::size_t(g.indeling_index("tarief"))))
        if (c && c->id == "tariefstam") k = c.get();
    ASSERT_NE(k, nullptr);
    table(w).go(list);
    k->opslaan();
    EXPECT_EQ(last_step(w), "Inschrijfprijzen aanpassen");
    EXPECT_DOUBLE_EQ(number_of(w, before[0].rec, "calcbedrag"), 6.0);
    EXPECT_DOUBLE_EQ(number_of(w, before[1].rec, "calcbedrag"), 3.0);

    expect_undone(w, before);
    EXPECT_EQ(last_step(w), "Intypen");
}

// The user's way back: Ctrl+Z typed in the window reaches the main window's shortcut, which
// runs the Edit menu's undo, as in the program.
TEST_F(tariff_refresh, ctrl_z_typed_in_the_window_brings_the_old_amounts_back)
{
    tarnok::kelm_env env;
    env.run = [this](const std::string& c) { app_->commands().run(c); };
    menus_ = std::make_unique<tarnok::kelm>(*window_, env);
    tarnok::goKelm = menus_.get();
    tarnok::add_document_menus(*app_, *menus_);
    menus_->initmenu();
    tarnok::frmbestek& w = open_typed();
    const std::vector<item_row> before = heads(w);
    const int steps = w.journal()->undonummer;
    refresh_t100(w);
    ASSERT_DOUBLE_EQ(number_of(w, before[0].rec, "calcbedrag"), 6.0);

    w.window()->activateWindow();
    QApplication::setActiveWindow(w.window());
    QTest::keyClick(w.view_widget(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    expect_amounts(w, before);
    EXPECT_EQ(w.journal()->undonummer, steps);
}

} // namespace
