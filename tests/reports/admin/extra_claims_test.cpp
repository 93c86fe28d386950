// The extra claims report through the frame: other parts removed, a claim of three lines
// with its figures and its amount once, the heading of a period or of everything, the
// currency units kept by the summary option, and a range without claims.

#include "document/row_editor_text.h"
#include "reports/admin/admi_builders.h"
#include "tests/reports/admin/dialog_prepared.h"
#include "tests/reports/admin/report_fixture.h"
#include "window/editor/line_rows.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Work begun on Monday 1 January 2024 in periods of four weeks (period 2 from 29 January
// to 25 February), the item 110010 processed in week 1; on 15 February a claim of one
// piece at `price` whose text runs over three lines, and one of 120 euro for the
// provisional sums, each added by its command and typed in its cells.
struct claims : dialog_prepared
{
    explicit claims(bool with_claims = true, double price = 300)
    {
        const text::date start = text::date::from_ymd(2024, 1, 1);
        administered({{"110010", 100, 10, "Ontgraven"}}, start);
        currency("", "Euro");
        header("Kop");
        processed("110010", start + 2, 5);
        if (!with_claims) return;
        const text::date day = text::date::from_ymd(2024, 2, 15);
        entry(true, day, 1, price, "Extra grondwerk");
        for (const char* more : {"tweede regel", "derde regel"})
            next_line(more);
        entry(true, day, 120, 1, "Stelposten", "EUR");
    }
    // A text line added under the current row of the claim (the editor's "Regel
    // invoegen") and `plain` typed in it; the new line is current.
    void next_line(const std::string& plain)
    {
        xbase::table& t = doc();
        const std::string key = t.get("indicatief").as_string();
        const double n = t.get("regelnr").as_number();
        line_rows::regelinvoegen(t, n, false);
        ASSERT_TRUE(document::seek_row(t, "27" + key));
        while (!t.eof() && t.get("indicatief").as_string() == key &&
               t.get("regelnr").as_number() != n + 1)
            t.skip();
        ASSERT_EQ(t.get("regelnr").as_number(), n + 1) << plain;
        document::store_row_text(t, t.recno(), rtf(plain));
        session.select(window.alias);
    }
    // "Afdrukken" on the claims page for period 2 (1), week `week` (2) or everything (3).
    void printed(int range, std::span<const admi_dispatch_row> table = admi_dispatch(),
                 int samenvatting = 0, int week = 5)
    {
        print<admin_kinds_print>(
            "extradeclaraties",
            [&](admin_kinds_print& d) {
                if (range == 1) d.choose_period(2);
                if (range == 2) d.choose_week(week);
                options.nc_termijn = range;
                options.a_samenvatting = samenvatting;
            },
            table);
    }
};

TEST(admi_extra_claims, the_claims_of_the_range_and_their_total)
{
    const struct
    {
        int range, samenvatting;
        std::vector<std::string> present, absent;
    } cases[] = {
        {1,
         0,
         {"Extra declaraties termijn 2", "Van 29-01-2024", "15-02-2024 Extra grondwerk st",
          "Stelposten Euro", "Extra declaraties 420,00"},
         {"Ontgraven", "tweede regel 300,00", "Stelposten EUR"}},
        // everything: no period line; the summary layout
        {3,
         1,
         {"Extra declaraties", "Stelposten 120,00", "Extra declaraties 420,00"},
         {"Van 29-01-2024", "termijn", "Euro"}},
    };
    for (const auto& c : cases) {
        claims f;
        // the units the builder leaves in the print lines
        std::vector<std::string> units;
        const admi_dispatch_row table[] = {{"extradeclaraties", [&](admi_report_run& run) {
                                                admi_declaraties(run);
                                                for (const print_row& r : run.job.rawtemp.rows)
                                                    units.push_back(text::rtrim(r.eenheid));
                                            }}};
        f.printed(c.range, table, c.samenvatting);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(units, (std::vector<std::string>{"st", "", "", c.samenvatting ? "EUR" : "Euro"}))
            << "the unit of a claim's first line; its further lines have none";
        SCOPED_TRACE(f.all_lines(0));
        EXPECT_EQ(f.pages(), 1);
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t)) << t;
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t)) << t;
        EXPECT_TRUE(f.has_line_with("tweede regel"));
        EXPECT_TRUE(f.has_line_with("derde regel"));
    }
}

TEST(admi_extra_claims, a_range_without_claims_prints_the_caption_without_an_amount)
{
    claims f(false);
    f.printed(1);
    if (::testing::Test::HasFatalFailure()) return;
    const auto totals = f.lines_with("Extra declaraties", 1);
    ASSERT_EQ(totals.size(), 2u) << f.all_lines(1);
    EXPECT_EQ(totals[1], "Extra declaraties");
}

TEST(admi_extra_claims, the_text_is_the_same_on_every_run_and_in_every_locale)
{
    const auto texts = texts_in_locales([] {
        claims f(true, 1234.5);
        f.printed(1);
        return f.all_lines(0);
    });
    for (const std::string& t : texts)
        EXPECT_EQ(t, texts[0]);
    EXPECT_NE(texts[0].find("1.354,50"), std::string::npos) << texts[0];
}

// The claims of the site records, prepared by the dialog's claims page over the real
// administration: week 3 holds the claim of 22 January alone, "Alles" every claim up to
// 31-12-2099 without a period line; never the items nor the discount.
TEST(admi_extra_claims, the_dialogs_claims_through_the_frame)
{
    const struct
    {
        const char* why;
        int nc_termijn;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"week 3",
         2,
         {"Extra declaraties week 3",
          "Van 22-01-2024 (Week 3 2024-4) t/m 28-01-2024 (Week 3 2024-4)",
          "22-01-2024 Extra grondwerk st 2,00 150,00 300,00", "Extra declaraties 300,00"},
         {"Eerdere declaratie"}},
        {"everything",
         3,
         {"10-01-2024 Eerdere declaratie st 1,00 100,00 100,00",
          "22-01-2024 Extra grondwerk st 2,00 150,00 300,00", "Extra declaraties 400,00"},
         {"Van ", "2099"}},
    };
    for (const auto& c : cases) {
        dialog_prepared f;
        f.site_records();
        f.print<admin_kinds_print>("extradeclaraties", [&](admin_kinds_print& d) {
            d.choose_week(3);
            f.options.nc_termijn = c.nc_termijn;
        });
        if (::testing::Test::HasFatalFailure()) return;
        SCOPED_TRACE(std::string(c.why) + ": " + f.all_lines(0));
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t)) << t;
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t)) << t;
        for (const char* t : {"Post 110010", "Korting herstraten", "Let op kabels"})
            EXPECT_FALSE(f.has_line_with(t)) << t;
    }
}

} // namespace
} // namespace tarnok
