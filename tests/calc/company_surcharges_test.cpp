// The customer's surcharges per company unit: bases by kind of line, percentages, the
// fixed amount per hour, and the company unit's tail items.

#include "calc_fixture.h"
#include "erp_articles.h"
#include "tests/document/window_double.h"
#include "tests/received_d83.h"

#include "document/normalise.h"
#include "document/properties_calculation.h"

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
        opened.issap = true;
        opened.data_folder = data_;
        // A calculation document, its deficodes three wide: an estimate read in from
        // another party's bill, started with the ERP switch on as the window starts one
        // (which gives it the ERP link's fields), its settings read with the company units
        // of the data folder's table.
        s_.close(host_.alias);
        const fs::path file = data_ / "_testdoc1.bst";
        d83_test::received_d83(data_, data_, "_testdoc1", ".bst");
        {
            doc_test::window_double w(data_, data_, data_, "pc#gebruiker");
            w.settings = opened;
            w.working = (data_ / "_testdoc1").string();
            w.original = "NIEUW: _testdoc1"; // as the open of "_testdoc1.d83" names it
            started_document::start(w, false);
        }
        open_as_own(file);
        locals_ = std::make_unique<tarnok::locals>(s_, host_, opened);
        locals_->Init();
        make_engine();
        // The ERP link's article import gives the element table the lines' kinds; the
        // elements of set 0, which it keeps, typed in the element window.
        fs::create_directories(data_.parent_path() / "temp");
        import_articles(s_, *data_lookup_, data_, data_.parent_path() / "temp",
                        {"W;5001;Werkuren;R1;Regio een;CS1;9002;Werk;Uren;;;;45;uur;;"});
        for (const auto& [number, kind] :
             {std::pair{"X1", "Uren en materiaal"}, {"X2", "overig"}, {"X3", "UREN"}}) {
            add_element(number, 0, 0);
            ASSERT_TRUE(details_entry::type_detail(s_, "sapdisp", kind)) << number;
        }
        s_.select(host_.alias);
        ASSERT_FALSE(locals().opslagen.empty());
        ASSERT_EQ(locals().opslagen[0][0], "01");
        // The first item's company unit chosen in its column.
        const long first = add_item("101010", 1);
        tarnok::document::store_company_unit(at(head_text(first)), calc(), "01");
        // The lines take their kinds from their elements.
        hours = add_line("101010", "X1", 10, {{"prijs", 40.0}});
        add_line("101010", "X2", 3, {{"prijs", 10.0}});
        add_item("101020", 1);
        add_line("101020", "X3", 10, {{"prijs", 40.0}});
        type_surcharges(10, 5);
    }
    // The first unit's surcharge on hours and fixed amount per hour as the calculation
    // properties' page stores them, the document normalised after it as the window normalises
    // it: the unit's tail items.
    void type_surcharges(double on_hours, double per_hour)
    {
        auto rows = tarnok::read_surcharges(locals());
        rows[0].opslag1 = on_hours;
        rows[0].opslag2 = rows[0].opslag3 = 0;
        rows[0].vast1 = per_hour;
        tarnok::write_surcharges(
            doc(), locals(), rows,
            [&] { tarnok::normalise_open_document(s_, host_, locals(), opened, calc(), nullptr); },
            calc());
        // The normalisation writes the unit's items anew.
        fixed = head_of("900000");
        surcharge = head_of("900010");
    }
    long head_of(const std::string& item)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        if (!tarnok::document::seek_row(t, "23" + item + "00")) {
            ADD_FAILURE() << "no item " << item;
            return 0;
        }
        return t.recno();
    }
    tarnok::document_settings opened;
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
    ASSERT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 45.00);
    settings_.issap = false;
    make_engine();
    const auto before = locals().opslagen;
    EXPECT_DOUBLE_EQ(calc().berekenkramelopslagen(), 0);
    // Twice the hours: with the switch on the surcharge would follow.
    at(hours);
    calc().sethoeveelheid(doc(), 10, 20, {});
    calc().recalcall();
    EXPECT_EQ(locals().opslagen, before);
    EXPECT_DOUBLE_EQ(number(surcharge, "calcbedrag"), 45.00);
}

TEST_F(company_surcharges, a_result_above_ten_million_reads_back_whole)
{
    type_surcharges(100, 5);
    at(hours);
    calc().sethoeveelheid(doc(), 10, 300000, {});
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
