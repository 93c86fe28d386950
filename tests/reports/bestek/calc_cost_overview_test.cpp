// The cost overview per business unit through the real driver: the paragraphs a unit
// owns with their split amounts, the unit subtotals and the grand total.

#include "platform/text/strings.h"
#include "tests/masterdata/company_unit_entry.h"
#include "tests/reports/bestek/calc_fixture.h"

#include <regex>

namespace tarnok {
namespace {

class calc_cost_overview : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        host.v.issap = true;
    }
    // Units with their percentages on hours, materials and services and the fixed
    // surcharge per hour, as typed in the units' window.
    void units()
    {
        company_unit_entry::enter_units(
            data_, {{"U1", "Noord", surcharges("10", "5", "20", "1")},
                    {"U2", "Zuid", surcharges("0", "10", "0", "0")},
                    {"U3", "Leeg", surcharges("0", "0", "0", "0")}});
    }
    static std::vector<std::pair<std::string, std::string>>
    surcharges(const std::string& h, const std::string& m, const std::string& d,
               const std::string& fixed)
    {
        return {{"opslag1", h}, {"opslag2", m}, {"opslag3", d}, {"vast1", fixed}};
    }
    // The ERP document opened over the units, its items; `chosen`: each item's unit chosen
    // in its cell.
    void document(bool chosen = true)
    {
        make_opened_from_template("2015 bestek.zps", true);
        fixed_estimate();
        heading("2", "grondwerk");
        // Per paragraph of U1: hours 100 (10 hours, fixed 10), materials 200, services 50.
        unit_item("210010", "Ontgraven", chosen ? "U1" : "");
        disciplines("210010");
        // A paragraph under two units: U2's materials 100.
        unit_item("210020", "Afvoeren", chosen ? "U2" : "");
        buildup("210020", "M2", 1, 100, {{"sapdisp", "Materiaal"}});
        unit_item("220010", "Aanvullen", chosen ? "U1" : "");
        disciplines("220010");
        unit_item("910010", "Eenmalig", chosen ? "U1" : "");
        disciplines("910010");
    }
    void unit_item(const std::string& number, const std::string& text, const std::string& unit)
    {
        item(number, text, 1, 100);
        if (!unit.empty()) choose_unit(number, unit);
    }
    // Build-up lines of the three disciplines the engine splits by.
    void disciplines(const std::string& item)
    {
        buildup(item, "U1", 10, 10, {{"sapdisp", "UREN"}});
        buildup(item, "M1", 1, 200, {{"sapdisp", "materiaal"}});
        buildup(item, "D1", 1, 50, {{"sapdisp", "Diensten"}});
    }
};

TEST_F(calc_cost_overview, paragraphs_per_unit_with_subtotals_and_total)
{
    units();
    document();
    run("kostenoverzichtvorad");
    EXPECT_TRUE(has("Kostenoverzicht")) << text();
    EXPECT_FALSE(has("9100")) << "items from 9 on are left out";
    // The PDF's text shows runs of blanks as one.
    EXPECT_EQ(lines_with("2 GRONDWERK").size(), 2u) << "one chapter heading per unit\n" << text();
    EXPECT_EQ(lines_with("2100 Ontgraven").size(), 2u) << text();
    EXPECT_TRUE(has("2100 Ontgraven 350,00 41,00 391,00")) << text();
    EXPECT_TRUE(has("Uren 100,00")) << text();
    EXPECT_TRUE(has("% toeslag uren 10,00"));
    EXPECT_TRUE(has("vaste toeslag uren 10,00"));
    EXPECT_TRUE(has("% over vaste toeslag uren 1,00"));
    EXPECT_TRUE(has("inclusief toeslagen 121,00"));
    EXPECT_TRUE(has("Materialen 200,00 10,00 210,00"));
    EXPECT_TRUE(has("Diensten 50,00 10,00 60,00"));
    EXPECT_TRUE(has("Subtotaal 700,00 82,00 782,00")) << text();
    // The paragraph of two units under the second with its own amounts, named by its
    // first line.
    EXPECT_TRUE(has("2100 Ontgraven 100,00 10,00 110,00")) << text();
    EXPECT_TRUE(has("Subtotaal 100,00 10,00 110,00"));
    // A unit that owns no item.
    EXPECT_TRUE(has("Leeg")) << text();
    EXPECT_TRUE(has("Subtotaal 0,00 0,00 0,00")) << text();
    EXPECT_TRUE(has("Totaal 800,00 92,00 892,00")) << text();
}

TEST_F(calc_cost_overview, no_units_print_chapters_and_zero_totals)
{
    // The data folder's units deleted; one left whose number was cleared.
    company_unit_entry::delete_units(data_);
    company_unit_entry::enter_units(data_, {{"", "geen"}});
    document(false);
    run("kostenoverzichtvorad");
    EXPECT_TRUE(has("2 GRONDWERK")) << text();
    EXPECT_FALSE(has("Uren")) << "no paragraph block for an empty code";
    EXPECT_TRUE(has("Subtotaal 0,00 0,00 0,00")) << text();
    EXPECT_TRUE(has("Totaal 0,00 0,00 0,00"));
}

TEST_F(calc_cost_overview, the_block_stays_whole_at_the_page_foot)
{
    units();
    document();
    for (int i = 0; i < 40; ++i)
        unit_item("2" + std::to_string(100 + i) + "10", "Post", "U1");
    run("kostenoverzichtvorad");
    ASSERT_GT(pages(), 1);
    // Every paragraph's first and last block lines stand on one page.
    for (int p = 1; p <= pages(); ++p) {
        int starts = 0, ends = 0;
        for (const std::string& l : lines(p)) {
            if (std::regex_search(l, std::regex("^[0-9]{4} "))) ++starts;
            if (l.rfind("Diensten", 0) == 0) ++ends;
        }
        EXPECT_EQ(starts, ends) << "page " << p << "\n" << text(p);
    }
}

} // namespace
} // namespace tarnok
