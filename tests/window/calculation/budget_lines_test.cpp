// Budget lines follow the estimate: a figure typed into a build-up line reprices its item
// through the engine, and the engine's hook shares the new amount out over the item's
// budget lines by their percentages, to the cent.

#include "../cost_centre_drop.h"
#include "calculation_window.h"

#include "platform/xbase/guard.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class budget_lines : public calculation_window
{
protected:
    // The item's budget lines in table order: the amount each holds.
    std::vector<double> shares(tarnok::frmbestek& w, const std::string& item)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<double> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "FF")
                out.push_back(t.get("hoeveelhd").as_number());
        return out;
    }
};

TEST_F(budget_lines, a_typed_production_reprices_the_item_and_shares_it_out)
{
    // Item 010030 of 100 from the new-item command, the sample's T100 (45,00 an hour)
    // dragged onto it from the explorer.
    const char* const columns = "postnr;posttekst;posthoeveelheid;postproductie;";
    tarnok::frmbestek& w = open_calc(columns);
    const long line = drop_tariff(w, new_item(w, "010030", "100"), "T100");
    // Three cost centres at a third each, typed in the cost-split view: the last one takes
    // the cent left over.
    tarnok::locals& l = w.window_locals();
    for (const char* centre : {"000010 Uitvoering", "000020 Onderhoud", "000030 Beheer"}) {
        stand_on(w, row_of(w, "01003000", 1));
        const long split = window_test::drop_cost_centre(w, centre);
        ASSERT_GT(split, 0) << centre;
        into_administration(w);
        w.mychangeview("budgetten administratie");
        stand_on(w, split);
        enter(w, "postadmiprijs", "33,333");
        ASSERT_EQ(number_of(w, split, "prijs"), 33.333) << centre;
        into_estimate(w, columns);
    }
    // The administration stays provisional: the estimate's lines are still the user's.
    ASSERT_FALSE(l.s_admin);
    // Items follow their lines as they are typed, as chosen in the properties.
    ASSERT_TRUE(window_test::follow_the_build_up(w));
    ASSERT_EQ(l.fold_mode, "CALC");

    const long head = row_of(w, "01003000", 0);
    const struct
    {
        const char* production;
        double line_quantity;
    } steps[] = {{"30", 3.33}, {"20", 5}, {"7", 14.29}};
    std::vector<double> before = shares(w, "010030");
    for (const auto& s : steps) {
        stand_on(w, line);
        enter(w, "postproductie", s.production);
        EXPECT_DOUBLE_EQ(number_of(w, line, "hoeveelhd"), s.line_quantity) << s.production;
        const double amount = text::round(number_of(w, head, "calcbedrag"), 2);
        EXPECT_GT(amount, 0) << s.production;
        const std::vector<double> now = shares(w, "010030");
        ASSERT_EQ(now.size(), 3u);
        EXPECT_NE(now, before) << "the budget lines did not follow " << s.production;
        const double third = text::round(amount / 100 * 33.333, 2);
        EXPECT_EQ(now[0], third) << s.production;
        EXPECT_EQ(now[1], third) << s.production;
        EXPECT_EQ(text::round(now[0] + now[1] + now[2], 2), amount) << s.production;
        before = now;
    }
}

} // namespace
