// The budgets through the frame, from the print lines the dialog prepares: the unit price
// from budget and quantity (1 without a quantity), the quantity columns of a period, a
// week or the whole project, the amount used on the quantity up to the end of the range,
// and the totals.

#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

print_row budget(const std::string& key, double regelnr, const std::string& text, double amount,
                 double quantity, double in_range, double up_to)
{
    print_row r = print_line("23", key, regelnr, rtf(text));
    r.admibedrag = amount;
    r.hoeveelhd = quantity;
    r.admihvh = in_range;
    r.admitot = up_to;
    return r;
}

struct budgets : report_fixture
{
    explicit budgets(int range)
    {
        options.afdruk = "admibudget";
        options.nc_termijn = range;
        rows.open = true;
        rows.rows = {
            budget("99    00", 0, "Budgetten", 0, 0, 0, 0),
            budget("99    00", 1, "Budgetten", 0, 0, 0, 0),
            budget("99001000", 0, "Stelpost kabels", 10000, 400, 60, 150),
            budget("99001000", 1, "Stelpost kabels", 0, 400, 0, 0),
            budget("99002000", 0, "Regie", 0, 0, 0, 7),
            budget("99002000", 1, "Regie", 0, 0, 0, 0),
            budget("99003000", 0, "Stelpost bomen", 2000, 100, 0, 0),
            budget("99003000", 1, "Stelpost bomen", 0, 100, 0, 0),
        };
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
        budgets f(c.range);
        f.run();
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
    budgets f(1);
    f.rows.rows.clear();
    f.run();
    EXPECT_TRUE(f.has_line_with("Totaal 0,00 0,00", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("BUDGET-", 1));
}

} // namespace
} // namespace tarnok
