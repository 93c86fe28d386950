// The budgets through the frame, from the print lines the dialog's budget page prepares
// over the real administration: the unit price from budget and quantity (1 without a
// quantity), the quantity columns of a period, a week or the whole project, the amount
// used on the quantity up to the end of the range, and the totals.

#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Work begun on Monday 8 January 2024 in periods of four weeks, the budgets typed under
// their heading and taken over by the properties; 90 of the cables used in week 1 and 60
// on Tuesday 6 February (week 5, period 2), the direction's 7 hours in week 1 (and 3 of an
// ordinary item there: the print asks for a day's records).
struct budgets : dialog_prepared
{
    void build(const std::vector<priced_item>& items)
    {
        using text::date;
        administered(items, date::from_ymd(2024, 1, 8), {"99", "Budgetten"});
        // The day column's quantities of the items there are.
        const struct
        {
            const char* item;
            date day;
            double q;
        } bookings[] = {{"990010", date::from_ymd(2024, 1, 10), 90},
                        {"990010", date::from_ymd(2024, 2, 6), 60},
                        {"990020", date::from_ymd(2024, 1, 10), 7},
                        {"110010", date::from_ymd(2024, 1, 10), 3}};
        for (const auto& b : bookings)
            for (const priced_item& i : items)
                if (i.item == b.item) processed(b.item, b.day, b.q);
    }
    // The budgets' quantities and amounts typed in the calculation; a budget is in money,
    // so its amount is typed, not a price.
    static std::vector<priced_item> three()
    {
        return {{"990010", 400, 0, "Stelpost kabels", "V", false, 10000},
                {"990020", 0, 0, "Regie"},
                {"990030", 100, 0, "Stelpost bomen", "V", false, 2000}};
    }
    // "Afdrukken" on the budget page with the range `range`: period 2, week 5 or all.
    void printed(int range)
    {
        print<admin_kinds_print>("admibudget", [&](admin_kinds_print& d) {
            if (range == 1) d.choose_period(2);
            if (range == 2) d.choose_week(5);
            options.nc_termijn = range;
        });
    }
};

TEST(admi_budgets, the_columns_of_each_range)
{
    const struct
    {
        int range;
        const char* kabels;
        const char* regie;
        int amount_stop;
    } cases[] = {
        {1, "Stelpost kabels 10.000,00 60,00 150,00 25,00 3.750,00", "Regie 0,00 7,00 1,00 7,00", 7},
        // a week: its own quantity, the amount on the quantity up to its end
        {2, "Stelpost kabels 10.000,00 60,00 25,00 3.750,00", "Regie 0,00 1,00 7,00", 6},
        {3, "Stelpost kabels 10.000,00 150,00 25,00 3.750,00", "Regie 0,00 7,00 1,00 7,00", 6},
    };
    for (const auto& c : cases) {
        budgets f;
        f.build(budgets::three());
        f.printed(c.range);
        if (::testing::Test::HasFatalFailure()) return;
        const std::string all = f.all_lines(1);
        EXPECT_TRUE(f.has_line_with(c.kabels, 1)) << c.range << "\n" << all;
        EXPECT_TRUE(f.has_line_with(c.regie, 1)) << c.range << "\n" << all;
        EXPECT_TRUE(f.has_line_with("Stelpost bomen 2.000,00 20,00 0,00", 1))
            << "no bookings: " << all;
        EXPECT_TRUE(f.has_line_with("Totaal 12.000,00 3.757,00", 1)) << all;
        EXPECT_FALSE(f.has_line_with("Budgetten 0,00", 1)) << "a heading prints nothing";
        const auto& words = f.words();
        const auto w = std::find_if(words.begin(), words.end(),
                                    [](const auto& b) { return b.text == "3.750,00"; });
        ASSERT_NE(w, words.end());
        EXPECT_NEAR(w->x_max, f.before_stop(c.amount_stop), 1.0) << c.range;
        EXPECT_EQ(f.r.iclose, c.range == 1 ? 7 : 6);
    }
}

TEST(admi_budgets, without_budget_items_the_heads_and_a_total_of_zeros)
{
    budgets f;
    f.build({{"110010", 10, 5, "Ontgraven"}});
    f.printed(1);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_FALSE(f.has_line_with("Ontgraven", 1)) << "no budget";
    EXPECT_TRUE(f.has_line_with("Totaal 0,00 0,00", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("BUDGET-", 1));
}

} // namespace
} // namespace tarnok
