// The extra claims report through the frame: other parts removed, a claim of three lines
// with its figures and its amount once, the heading of a period or of everything, the
// currency units kept by the summary option, and a range without claims.

#include "reports/admin/admi_builders.h"
#include "tests/reports/admin/dialog_prepared.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

struct claims : report_fixture
{
    claims()
    {
        options.afdruk = "extradeclaraties";
        options.nc_termijn = 1;
        job.context.ntermijn = 2;
        job.context.startdatum = text::date::from_ymd(2024, 1, 29);
        job.context.enddatum = text::date::from_ymd(2024, 2, 25);
        host.v.valuta_short = "Euro";
        document({});
        header("Kop");
        rows.open = true;
        print_row second = statement_claim(0, "Stelposten");
        second.indicatief = "24021000";
        second.bedrag = 120;
        second.eenheid = "EUR";
        rows.rows = {statement_item("11001000", 0, "Ontgraven", 1000),
                     statement_claim(0, "Extra grondwerk"), statement_claim(1, "tweede regel"),
                     statement_claim(2, "derde regel"), second};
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
        f.options.nc_termijn = c.range;
        f.options.a_samenvatting = c.samenvatting;
        // the units the builder leaves in the print lines
        std::vector<std::string> units;
        const admi_dispatch_row table[] = {{"extradeclaraties", [&](admi_report_run& run) {
                                                admi_declaraties(run);
                                                for (const print_row& r : run.job.rawtemp.rows)
                                                    units.push_back(r.eenheid);
                                            }}};
        f.run(table);
        EXPECT_EQ(units,
                  (std::vector<std::string>{"st", "st", "st", c.samenvatting ? "EUR" : "Euro"}));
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
    claims f;
    f.rows.rows.resize(1);
    f.run();
    const auto totals = f.lines_with("Extra declaraties", 1);
    ASSERT_EQ(totals.size(), 2u) << f.all_lines(1);
    EXPECT_EQ(totals[1], "Extra declaraties");
}

TEST(admi_extra_claims, the_text_is_the_same_on_every_run_and_in_every_locale)
{
    const auto texts = texts_in_locales([] {
        claims f;
        f.rows.rows[1].bedrag = 1234.5;
        f.run();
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
