// The cost overview per business unit through the real driver: the paragraphs a unit
// owns with their split amounts, the unit subtotals and the grand total.

#include "platform/text/strings.h"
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
        make_opened_from_template("dbstk", true);
        fixed_estimate();
        host.v.issap = true;
        // Percentages on hours, materials and services; the fixed surcharge per hour.
        unit_row("U1", "Noord", "10.00", " 5.00", "20.00", "1.00");
        unit_row("U2", "Zuid", " 0.00", "10.00", " 0.00", "0.00");
        unit_row("U3", "Leeg", " 0.00", " 0.00", " 0.00", "0.00");
        heading("2", "grondwerk");
        // Per paragraph of U1: hours 100 (10 hours, fixed 10), materials 200, services 50.
        item("210010", "Ontgraven", 1, 100, {{"sapbo", "U1"}});
        disciplines("210010");
        // A paragraph under two units: U2's materials 100.
        item("210020", "Afvoeren", 1, 100, {{"sapbo", "U2"}});
        buildup("210020", "M2", 1, 100, {{"sapdisp", "Materiaal"}});
        item("220010", "Aanvullen", 1, 100, {{"sapbo", "U1"}});
        disciplines("220010");
        item("910010", "Eenmalig", 1, 100, {{"sapbo", "U1"}});
        disciplines("910010");
    }
    void unit_row(const std::string& code, const std::string& name, const std::string& h,
                  const std::string& m, const std::string& d, const std::string& fixed)
    {
        std::array<std::string, 14> r{};
        r[0] = code;
        r[1] = name;
        r[2] = h;
        r[3] = m;
        r[4] = d;
        r[11] = fixed;
        locals_->opslagen.push_back(r);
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
    locals_->opslagen.assign(1, std::array<std::string, 14>{});
    run("kostenoverzichtvorad");
    EXPECT_TRUE(has("2 GRONDWERK")) << text();
    EXPECT_FALSE(has("Uren")) << "no paragraph block for an empty code";
    EXPECT_TRUE(has("Subtotaal 0,00 0,00 0,00")) << text();
    EXPECT_TRUE(has("Totaal 0,00 0,00 0,00"));
}

TEST_F(calc_cost_overview, the_block_stays_whole_at_the_page_foot)
{
    for (int i = 0; i < 40; ++i)
        item("2" + std::to_string(100 + i) + "10", "Post", 1, 100, {{"sapbo", "U1"}});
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
