// The contract sum of the final account on an agreement with open items priced and
// administered by the program: an open item leaves it by the amount the calculation stored
// for it.

#include "statement_fixture.h"

#include "tests/grid/exchange_document.h"

#include "admin/statement.h"
#include "app/datafolder/temp_tables.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// An agreement with open items of the 2010 catalogue, read from the client's exchange file,
// the sample's items and item 010040 typed into it before it was administered: "O" (an
// open item) chosen as 010040's settlement code, 20 typed as its quantity and 5,00 as its
// price.
struct open_item_sample : statement_fixture
{
    open_item_sample()
        : statement_fixture(prices(), items(),
                            document_source([](const std::filesystem::path& bst) {
                                read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
                            }))
    {
    }

    static std::vector<unit_price> prices()
    {
        std::vector<unit_price> p = sample_prices();
        p.push_back({"010040", 5});
        return p;
    }
    static std::vector<typed_new_item> items()
    {
        std::vector<typed_new_item> i = sample_items();
        i.push_back({"010040", "m2", 20, "O"});
        return i;
    }
};

TEST_F(open_item_sample, an_open_item_leaves_the_contract_sum_by_its_administered_amount)
{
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
