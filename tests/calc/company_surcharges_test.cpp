// The customer's surcharges per company unit: bases by kind of line, percentages, the
// fixed amount per hour, and the company unit's tail items.

#include "calc_fixture.h"

#include <fstream>
#include <iterator>

namespace calc_test {
namespace {

class company_surcharges : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        settings_.issap = true;
        make_engine();
        doc().add_field({"sapbo", xbase::field_type::character, 2, 0});
        doc().add_field({"sapdisp", xbase::field_type::character, 30, 0});
        locals().opslagen.push_back({"01", "Noord", " 10.00", "  0.00", "  0.00", "", "", "", "",
                                     "", "", "  5.00", "", ""});
        add_item("101010", 1, {{"sapbo", "01"}});
        hours = add_line("101010", "X1", 10, {{"prijs", 40.0}, {"sapdisp", "Uren en materiaal"}});
        add_line("101010", "X2", 3, {{"prijs", 10.0}, {"sapdisp", "overig"}});
        add_item("101020", 1);
        add_line("101020", "X3", 10, {{"prijs", 40.0}, {"sapdisp", "UREN"}});
        fixed = add_item("900000", 0, {{"sapbo", "01"}, {"eenheid", "EUR"}});
        surcharge = add_item("900010", 0, {{"sapbo", "01"}, {"eenheid", "EUR"}});
    }
    long hours = 0, fixed = 0, surcharge = 0;
};

TEST_F(company_surcharges, hours_give_their_surcharge_and_fixed_amount)
{
    calc().recalcall();
    const auto& row = locals().opslagen[0];
    EXPECT_DOUBLE_EQ(text::val(row[5]), 45.00);
    EXPECT_DOUBLE_EQ(text::val(row[6]), 0);
    EXPECT_DOUBLE_EQ(text::val(row[12]), 50.00);
    EXPECT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 45.00);
    EXPECT_DOUBLE_EQ(number(fixed, "calcbedrag"), 50.00);
    EXPECT_DOUBLE_EQ(locals().s_subtot, 95.00);
    calc().berekenkramelopslagen(true, {}, true);
    EXPECT_DOUBLE_EQ(text::val(locals().opslagen[0][8]), 450.00);
    EXPECT_DOUBLE_EQ(text::val(locals().opslagen[0][13]), 50.00);
    EXPECT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 45.00);
}

TEST_F(company_surcharges, with_the_switch_off_nothing_changes)
{
    settings_.issap = false;
    make_engine();
    const auto before = locals().opslagen;
    EXPECT_DOUBLE_EQ(calc().berekenkramelopslagen(), 0);
    calc().recalcall();
    EXPECT_EQ(locals().opslagen, before);
    EXPECT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 0);
}

TEST_F(company_surcharges, a_result_above_ten_million_reads_back_whole)
{
    locals().opslagen[0][2] = "100.00";
    doc().go(hours);
    doc().set("hoeveelhd", 300000.0);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 13500000.00);
}

// The print's runs, per item and per heading as the estimate per business unit makes them,
// fill the print columns only: the document table keeps every byte, even where a heading's
// run meets the "900" items with none of its units' lines.
TEST_F(company_surcharges, the_print_runs_leave_the_document_table_as_stored)
{
    calc().recalcall();
    ASSERT_DOUBLE_EQ(number(fixed, "calcbedrag"), 50.00);
    const auto stored = [&] {
        doc().flush();
        std::ifstream in(data_ / "_testdoc1.bst", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = stored();
    for (const std::string prefix : {"101010", "900000", "900010", "90", ""}) {
        SCOPED_TRACE("prefix " + prefix);
        calc().berekenkramelopslagen(true, prefix, false);
        EXPECT_TRUE(stored() == before) << "the document table changed";
        EXPECT_DOUBLE_EQ(number(fixed, "calcbedrag"), 50.00);
        EXPECT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 45.00);
    }
    EXPECT_DOUBLE_EQ(text::val(locals().opslagen[0][8]), 45.00) << "the full run's print sum";
    EXPECT_DOUBLE_EQ(text::val(locals().opslagen[0][13]), 50.00);
}

} // namespace
} // namespace calc_test
