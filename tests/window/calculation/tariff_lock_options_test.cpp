// Calculation options changed while calculations are open: after OK every open window
// refuses or takes a price typed over a master element, and its engine drops a tariff as
// the options now say, without reopening.

#include "../options_dialog.h"
#include "calculation_window.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class tariff_lock_options : public calculation_window
{
protected:
    // T100 of the master data dragged onto item 010001 of a calculation of its own; the
    // record of its line.
    long master_line(tarnok::frmbestek& w)
    {
        return drop_tariff(w, row_of(w, "01000100", 1), "T100");
    }
    // The line's price cell opens for typing, as a click asks the sheet.
    bool price_opens(tarnok::frmbestek& w, long line)
    {
        stand_on(w, line);
        return w.grid_sheet()->wijzigbaar(column(w, "postprijs"));
    }
    // The price typed over the line's, in its window made active as a user clicks it.
    double typed_price(tarnok::frmbestek& w, long line, const std::string& price)
    {
        w.window()->activateWindow();
        EXPECT_TRUE(w.Activate());
        w.set_grid_input(nullptr);
        type_at(w, line, "postprijs", price);
        return number_of(w, line, "prijs");
    }
};

TEST_F(tariff_lock_options, the_price_lock_switched_off_reaches_every_open_calculation)
{
    const char* const columns = "postnr;posttekst;postprijs;";
    tarnok::frmbestek& first = open_calc(columns);
    const long first_line = master_line(first);
    tarnok::frmbestek& second = open_calc(columns);
    const long second_line = master_line(second);
    ASSERT_FALSE(price_opens(first, first_line)) << "the lock is on by default";
    ASSERT_FALSE(price_opens(second, second_line)) << "the lock is on by default";

    window_test::options_dialog options(*app_);
    options.on_page<tarnok::chkdefault>("calculatie", "chkIsTariefBedragNietAanpassen")
        .setChecked(false);
    ASSERT_TRUE(options.ok());

    EXPECT_EQ(typed_price(first, first_line, "7"), 7) << "first window";
    EXPECT_EQ(typed_price(second, second_line, "8"), 8) << "second window";
}

TEST_F(tariff_lock_options, a_tariff_dropped_on_a_head_row_becomes_an_item_once_the_options_say_so)
{
    tarnok::frmbestek& w = open_calc("postnr;posttekst;postprijs;");
    const auto items = [&] {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        int n = 0;
        for (t.go_top(); !t.eof(); t.skip())
            n += text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                 text::rtrim(t.get("indicatief").as_string()).ends_with("00") &&
                 t.get("regelnr").as_number() == 0;
        return n;
    };
    const int before = items();

    window_test::options_dialog options(*app_);
    options.on_page<tarnok::chkdefault>("calculatie", "chkisCopyTariefAsPost").setChecked(true);
    ASSERT_TRUE(options.ok());

    const long head = row_of(w, "01000100", 0);
    window_test::drop_tree_entry(w, app_->global.get(), "T100", "00", y_of(w, head));
    EXPECT_EQ(items(), before + 1) << "T100 became an item of its own";
    EXPECT_TRUE(lines_of(w, "010001", "T100").empty()) << "not a line of the item it fell on";
}

} // namespace
