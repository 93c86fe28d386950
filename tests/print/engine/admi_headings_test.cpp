/*
 * Each test fills in options, job context and host values on its own fixture, calls draw, and then
 * compares the text runs recorded on page 1 with the texts, lines and columns it expects. The
 * settings must be in place before draw, because that one call starts the document and prints the
 * heading. Expected positions are worked out from the measured text height and the engine's own
 * tab stops, so they follow a change in either. Some cases also check where the next line will
 * start and which font size is left behind.
 */
#include "platform/printsurface/measure.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnok {
namespace {

// A cell as a test expects it: heading line, the column it stands in, its text.
struct cell
{
    // Both count from 1. The column is a tab stop number as passed to tabs23, not a rank among the
    // texts that happen to be printed.
    int line, column;
    std::string text;
};

struct admi_fixture : job_fixture
{
    // Binds to the job of this very fixture. The base is constructed before this member, so the
    // job already exists here.
    rawprint& r = job.raw;

    void draw(const std::string& kind, const std::string& part)
    {
        options.afdruk = kind;
        r.fold_all = 3;
        r.settabs();
        s.startdoc();
        // Expected heights in the tests are counted from this 2000, here and as a literal further
        // down, so they have to change together.
        s.currenty(2000);
        r.lijnen(part);
    }
    // Line height in twips. Headings step by the 6-point height; the amounts block passes 9.
    double th(double points = 6) const { return printsurface::text_height({"Arial", points}); }
    // Distance of a stop from the left margin, not from the page edge.
    double x(int stop) const { return r.calcx(r.tabs23(stop)); }
    // The y of heading line n of a framed heading from y 2000.
    double line_y(int n) const { return 2000 + th() / 2 + (n - 1) * th(); }
    bool has(const cell& c, double first) const
    {
        for (const auto& t : texts(1)) {
            // A run's x includes the left margin while the stops do not, so the margin comes off
            // before comparing.
            const double at = t.x - s.marginleft();
            if (t.text == c.text && std::abs(t.y - (first + (c.line - 1) * th())) < 1e-6 &&
                at >= x(c.column) - 1e-6 && at < x(c.column + 1))
                return true;
        }
        return false;
    }
};

TEST(admi_headings, statement_cells_follow_part_options_and_period)
{
    struct row
    {
        const char* why;
        const char* kind;
        const char* part;
        std::function<void(admi_fixture&)> setup;
        // An absent cell is ruled out only at its own line and column. The weekly budget row
        // expects VERWERKTE in column 3 and forbids it in column 4.
        std::vector<cell> present, absent;
    };
    // A setup that does nothing. An empty std::function would throw when the loop calls it.
    const auto none = [](admi_fixture&) {};
    const row rows[] = {
        {"overruns whatever the apart switch",
         "termijn",
         "25",
         [](admi_fixture& f) { f.options.a_termijnapartover = 1; },
         {{1, 7, "OVER-"},
          {2, 7, "SCHRIJDING"},
          {1, 8, "OVER-"},
          {2, 8, "SCHRIJDING"},
          {1, 9, "VERREKEN-"},
          {2, 9, "PRIJS"}},
         {{1, 7, "VERWERKTE"}}},
        {"items with overruns apart",
         "termijn",
         "23",
         [](admi_fixture& f) { f.options.a_termijnapartover = 1; },
         {{1, 9, "PRIJS PER"},
          {2, 9, "EENHEID"},
          {3, 9, "IN EURO"},
          {3, 7, "TERMIJN 4"},
          {2, 10, "T/M TERMIJN"}},
         {}},
        {"items with overruns in",
         "termijn",
         "23",
         [](admi_fixture& f) { f.options.a_termijnapartover = 0; },
         {{1, 9, "PRIJS PER"}, {2, 9, "PRIJS"}, {3, 9, "IN EURO"}},
         {{2, 9, "EENHEID"}}},
        {"a weekly report of one day",
         "week",
         "23",
         [](admi_fixture& f) { f.options.a_weekrapportdag = true; },
         {{2, 10, "T/M 07-03-2011"}, {3, 7, "07-03-2011"}, {3, 8, "T/M 07-03-2011"}},
         {}},
        {"processed in the period only",
         "termijn",
         "23",
         [](admi_fixture& f) { f.options.a_tonen = 3; },
         {{2, 10, "IN TERMIJN"}},
         {}},
        {"a final account's variations",
         "afreken",
         "26",
         none,
         {{1, 8, "PRIJS PER"}, {2, 8, "EENHEID"}},
         {{2, 7, "MEER /"}, {3, 7, "MINDER"}}},
        {"a final account's items",
         "afreken",
         "23",
         none,
         {{1, 8, "VERREKEN-"}, {2, 7, "MEER /"}, {3, 7, "MINDER"}, {2, 8, "PRIJS"}},
         {}},
        {"a fill-in list without quantities so far",
         "invullijst",
         "23",
         [](admi_fixture& f) { f.options.a_tonen = 1; },
         {{3, 6, "T/M WEEK "}},
         {}},
        {"a fill-in list with quantities so far",
         "invullijst",
         "23",
         [](admi_fixture& f) { f.options.a_tonen = 2; },
         {{3, 6, "T/M WEEK 4"}},
         {}},
        {"weekly budgets use the short layout",
         "admibudget",
         "23",
         [](admi_fixture& f) { f.options.nc_termijn = 2; },
         {{1, 3, "VERWERKTE"}, {1, 4, "PRIJS PER"}, {3, 4, "IN EURO"}},
         {{1, 4, "VERWERKTE"}}},
        {"guilders keep the fixed euro cells of the budgets",
         "admibudget",
         "23",
         [](admi_fixture& f) { f.host.v.valuta_short = "NLG"; },
         {{3, 5, "IN EURO"}, {3, 6, "IN EURO"}},
         {}},
        {"guilders in a statement",
         "termijn",
         "23",
         [](admi_fixture& f) { f.host.v.valuta_short = "NLG"; },
         {{3, 9, "IN GULDEN"}, {3, 10, "IN GULDEN"}},
         {{3, 9, "IN EURO"}}},
        {"completion and VAT columns",
         "termijn",
         "23",
         [](admi_fixture& f) {
             // With VAT on, B, T and W stand below each other in column 11, one letter per heading
             // line.
             f.job.gereedmelden = true;
             f.options.a_btw = 1;
         },
         {{2, 6, "G"}, {1, 11, "B"}, {2, 11, "T"}, {3, 11, "W"}},
         {}},
        {"no completion reporting, no VAT",
         "termijn",
         "23",
         [](admi_fixture& f) {
             f.job.gereedmelden = false;
             f.options.a_btw = 0;
         },
         {},
         {{2, 6, "G"}, {1, 11, "B"}}},
    };
    for (const row& c : rows) {
        // A new fixture for each row keeps the options of one row out of the next.
        admi_fixture f;
        // These values come back in the expected texts: 4 in "TERMIJN 4" and "T/M WEEK 4", the
        // date as 07-03-2011.
        f.job.context.ntermijn = 4;
        f.job.context.startdatum = text::date::from_ymd(2011, 3, 7);
        // Runs after the shared defaults, so a row can override them, and before draw, which uses
        // them.
        c.setup(f);
        f.draw(c.kind, c.part);
        const double first = f.line_y(1);
        for (const cell& p : c.present)
            EXPECT_TRUE(f.has(p, first)) << c.why << ": " << p.text << " at " << p.column;
        for (const cell& a : c.absent)
            EXPECT_FALSE(f.has(a, first)) << c.why << ": " << a.text << " at " << a.column;
        // The heading lines are spaced for 6 points, but 9 must be the current size once the
        // heading is done.
        EXPECT_EQ(f.s.fontsize(), 9) << c.why;
    }
}

TEST(admi_headings, allocation_breakdowns_show_item_shares_only_in_breakdown_1)
{
    for (int breakdown : {1, 2}) {
        admi_fixture f;
        f.options.a_budgetuitdraai = breakdown;
        // Switched on in both rounds, so that only the breakdown number can make the difference.
        f.options.a_budgetbesteksposten = 1;
        f.draw("kostenverdeling", "23");
        // The first line stands a full text height below the start, where line_y takes half a
        // height.
        const double th = f.th(), y = 2000 + th;
        EXPECT_EQ(f.has({1, 4, "PERCENTAGE"}, y), breakdown == 1);
        EXPECT_EQ(f.has({1, 5, "PERC. OVERSCHR."}, y), breakdown == 1);
        EXPECT_TRUE(f.has({1, 3, "TOTAAL BEDRAG"}, y));
        EXPECT_NEAR(f.s.currenty(), 2000 + 3 * th + th / 2, 1e-6);
    }
}

TEST(admi_headings, a_site_hut_staff_page_has_its_cost_columns_only_with_costs)
{
    for (int costs : {0, 1}) {
        admi_fixture f;
        f.options.a_keetkosten = costs;
        f.draw("keetpe", "23");
        const double first = 2000; // boxed: the first line on the top rule
        int columns = 0;
        // Counts the runs on the first line, each match adding 1: 11 columns without costs and
        // three more with them.
        for (const auto& t : f.texts(1))
            columns += std::abs(t.y - first) < 1e-6;
        EXPECT_EQ(columns, costs ? 14 : 11);
        EXPECT_TRUE(f.has({1, 1, "PERSONEEL"}, first));
        // TOTAAL keeps column 11 in both rounds, so the cost columns do not push it aside.
        EXPECT_TRUE(f.has({1, 11, "TOTAAL"}, first));
        // One more than the number of columns: 15 for 14, 12 for 11.
        EXPECT_EQ(f.r.iclose, costs ? 15 : 12);
        // Boxed: the verticals end on the lower rule and the next line starts there.
        const double lower = first + 2 * f.th() + f.th();
        EXPECT_NEAR(f.s.currenty(), lower, 1e-6);
        for (const auto& op : f.s.vsprint.pages().pages().at(0).operations)
            if (auto* l = std::get_if<printsurface::line>(&op)) {
                EXPECT_LE(l->y2, lower + 1e-6);
            }
    }
}

TEST(admi_headings, the_amounts_block_stands_in_9_points_below_three_and_a_half_lines)
{
    admi_fixture f;
    f.job.context.ntermijn = 3;
    f.draw("termijnbedrag", "00");
    const double th = f.th(9), y = 2000 + 3.5 * th;
    const char* labels[] = {"Tot termijn 3", "In termijn 3", "T/m termijn 3"};
    for (int k = 0; k < 3; ++k) {
        const printsurface::text_run* found = nullptr;
        for (const auto& op : f.s.vsprint.pages().pages().at(0).operations)
            if (auto* t = std::get_if<printsurface::text_run>(&op); t && t->text == labels[k])
                found = t;
        // Stops the test here when a label is missing, since the checks below dereference the
        // pointer.
        ASSERT_NE(found, nullptr) << labels[k];
        EXPECT_EQ(found->font.points, 9);
        EXPECT_NEAR(found->y, y, 1e-6);
        // Labels are right-aligned: each ends 0.15 cm before its stop, the first at stop 3 and the
        // last at stop 5. Adding the text width to the start of the run gives that end.
        const double end = (f.r.tabs23(k + 3) - 0.15) * f.r.twipspercm;
        EXPECT_NEAR(found->x - f.s.marginleft() +
                        printsurface::text_width({"Arial", 9}, labels[k]),
                    end, 1e-6)
            << labels[k];
    }
    // Together with the 3.5 heights above the labels, the next line starts five 9-point heights
    // below 2000.
    EXPECT_NEAR(f.s.currenty(), y + 1.5 * th, 1e-6);
    EXPECT_EQ(f.s.fontsize(), 9);
}

TEST(admi_headings, a_post_calculation_without_a_named_supplier_takes_the_chosen_layout)
{
    for (const char* supplier : {"", "Jansen BV"}) {
        admi_fixture f;
        // The supplier selection is on in both rounds; only the name differs.
        f.options.nc_leverancierselectie = 1;
        f.options.nc_leverancier = supplier;
        f.options.nc_afdruk = 2;
        f.draw("nacalculatie", "23");
        bool besteks = false, kostencode = false;
        for (const auto& t : f.texts(1)) {
            besteks = besteks || t.text == "BESTEKS";
            kostencode = kostencode || t.text == "Kostencode";
        }
        EXPECT_EQ(besteks, !*supplier) << supplier;
        EXPECT_EQ(kostencode, !!*supplier) << supplier;
    }
}

} // namespace
} // namespace tarnok
