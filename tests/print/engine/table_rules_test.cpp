/*
 * Draws table headings and rules on a started page and compares them with places worked out from
 * the stops in tabs23. Stops are centimetres from the left margin and drawn places are twips on
 * the paper, so expectations multiply by twipspercm and allow for marginleft. Headings are read
 * back as texts, rules as line operations.
 */
#include "platform/printsurface/measure.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

struct rules_fixture : job_fixture
{
    rawprint& r = job.raw;
    rules_fixture()
    {
        s.marginleft(1000);
        s.margintop(700);
        // Columns count from 1, so column 2 begins at 2 cm. iclose 5 is the number of the last
        // stop, 14.5, where the table closes.
        r.tabs23 = stops{0.5, 2, 10, 12, 14.5};
        r.iclose = 5;
        s.startdoc();
    }
    std::vector<printsurface::line> lines() const
    {
        std::vector<printsurface::line> out;
        for (const auto& op : s.vsprint.pages().pages().at(0).operations)
            if (auto* l = std::get_if<printsurface::line>(&op)) out.push_back(*l);
        return out;
    }
};

TEST(table_rules, heading_cells_stand_at_their_stop_centred_or_before_the_next_stop)
{
    struct row
    {
        const char* why;
        int column, alignment, span;
        double x_cm_or_twips; // expected x from the left margin, in twips
    };
    rules_fixture f;
    const double cm = f.r.twipspercm;
    // Measured in the size set by fontsize(6) below; the two must stay equal. Centred over two
    // columns means between 2 and 12 cm, a width of 10 cm.
    const double w = printsurface::text_width({"Arial", 6}, "EEN-");
    const row rows[] = {
        {"at the stop", 2, 1, 1, 2 * cm},
        {"centred in its column", 2, 2, 1, 2 * cm + (8 * cm - w) / 2},
        {"centred over two columns", 2, 2, 2, 2 * cm + (10 * cm - w) / 2},
        {"0.15 cm before the next stop", 2, 3, 1, (10 - 0.15) * cm - w},
        {"an unknown code at the stop", 4, 7, 1, 12 * cm},
    };
    f.s.fontsize(6);
    f.s.currenty(2000);
    for (const row& c : rows) {
        f.r.lijnencel("EEN-", c.column, c.alignment, c.span);
        const auto runs = f.texts(1);
        ASSERT_FALSE(runs.empty());
        EXPECT_NEAR(runs.back().x - f.s.marginleft(), c.x_cm_or_twips, 1e-6) << c.why;
        EXPECT_NEAR(runs.back().y, 2000, 1e-6) << c.why;
    }
    EXPECT_EQ(f.s.currenty(), 2000);
}

TEST(table_rules, closing_rules_run_from_the_top_to_y_at_every_stop_and_close_the_bottom)
{
    for (bool sheet : {false, true}) {
        rules_fixture f;
        f.s.currenty(5000);
        sheet ? f.r.sheetlijnen(1500) : f.r.lijnensluiten(1500);
        const auto ls = f.lines();
        ASSERT_EQ(ls.size(), 6u) << sheet;
        // sheetlijnen draws the bottom rule first, lijnensluiten last, hence the shifted index
        // below.
        const printsurface::line bottom = sheet ? ls.front() : ls.back();
        const double left = f.s.marginleft(), cm = f.r.twipspercm;
        EXPECT_NEAR(bottom.x1, left + 0.5 * cm - 30, 1e-6);
        EXPECT_NEAR(bottom.x2, left + 14.5 * cm, 1e-6);
        EXPECT_EQ(bottom.y1, 5000);
        EXPECT_EQ(bottom.y2, 5000);
        const double stops[] = {0.5, 2, 10, 12, 14.5};
        for (int n = 0; n < 5; ++n) {
            const printsurface::line& v = ls[std::size_t(sheet ? n + 1 : n)];
            // Rules stand 30 twips left of their stop, except the last, which stands on it.
            EXPECT_NEAR(v.x1, left + stops[n] * cm - (n == 4 ? 0 : 30), 1e-6) << n;
            EXPECT_EQ(v.x1, v.x2);
            EXPECT_EQ(v.y1, 1500);
            EXPECT_EQ(v.y2, 5000);
        }
    }
}

} // namespace
} // namespace tarnok
