// The contract sum of the final account on the sample priced and administered by the
// program: an open item leaves it by the amount the calculation stored for it.

#include "statement_fixture.h"

#include "admin/statement.h"
#include "app/datafolder/temp_tables.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// The sample with item 010040 added before it was administered: "20*" typed in its
// quantity column (an open item) and 5,00 as its price.
struct open_item_sample : statement_fixture
{
    open_item_sample() : statement_fixture(prices(), {{"010040", "m2", 20, "20*"}}) {}

    static std::vector<unit_price> prices()
    {
        std::vector<unit_price> p = sample_prices();
        p.push_back({"010040", 5});
        return p;
    }
};

TEST_F(open_item_sample, an_open_item_leaves_the_contract_sum_by_its_administered_amount)
{
    // The document takes open items, as its kind sets in the window's settings.
    made->settings().s_open = true;
    admi_object& a = made->administration();
    a.startdatum = text::date::from_ymd(2012, 10, 3);
    a.enddatum = text::date::from_ymd(2013, 2, 5);
    delrawtemp(&s);
    final_account_figures f;
    a.initreportafrekenstaat(0, f, {});
    EXPECT_DOUBLE_EQ(made->settings().s_totaaladmi, 14370);
    EXPECT_DOUBLE_EQ(f.naanneemsom, 14270) << "without the 100,00 of the open item";
}

} // namespace
} // namespace tarnok
