// The progress statement through the frame: the item pages by part with their subtotals,
// claims counted once, remarks with their week remarks, the summary groups, the amount
// page with withholding and VAT, the mode of the amount page alone and the signature page.

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tarnok {
namespace {

print_row item(const std::string& key, double regelnr, const std::string& text, double bedrag)
{
    return statement_item(key, regelnr, text, bedrag);
}

print_row claim_line(double regelnr, const std::string& text)
{
    return statement_claim(regelnr, text);
}

struct progress : report_fixture
{
    progress()
    {
        options.afdruk = "termijn";
        options.a_kop2 = "Termijn";
        report_context& c = job.context;
        c.ntermijn = 2;
        c.startdatum = text::date::from_ymd(2024, 1, 29);
        c.enddatum = text::date::from_ymd(2024, 2, 25);
        c.daanvangwerk = text::date::from_ymd(2024, 1, 1);
        c.totsub = 1000;
        c.tmsub = 2050;
        c.totstaart = 100;
        c.tmstaart = 150;
        c.tmextradeclaraties = 300;
        c.pntotaal = 1400;
        c.tmbtwhoog = 2500;
        c.totbtwhoog = 1100;
        host.v.admi_ondertekeningtermijnstaat = 1;
        document({doc_row("23", "1     00", 0, rtf("Algemeen")),
                  doc_row("23", "11    00", 0, rtf("Grondwerk")), doc_row("23", "11001000", 0),
                  doc_row("23", "11001000", 1, rtf("Ontgraven")),
                  doc_row("23", "12    00", 0, rtf("Verhardingen"))});
        rows.open = true;
        print_row overrun = item("11001000", 2, "", 50);
        overrun.tekstrtf = "*** Overschrijding ***";
        overrun.tekst = "*** Overschrijding ***";
        rows.rows = {item("11    00", 0, "Grondwerk", 0), item("11001000", 0, "Ontgraven", 1000),
                     item("11001000", 1, "Ontgraven", 0), overrun,
                     claim_line(0, "Extra grondwerk"),    claim_line(1, "tweede regel"),
                     claim_line(2, "derde regel")};
    }
    int page_of(const std::string& t)
    {
        for (int p = 1; p <= pages(); ++p)
            if (has_line_with(t, p)) return p;
        return 0;
    }
};

TEST(admi_progress_statement, items_claims_amounts_and_signature)
{
    progress f;
    f.run();
    ASSERT_EQ(f.pages(), 4) << "items, claims, amount page, signature";
    EXPECT_TRUE(f.has_line_with("Termijn 2", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("GRONDWERK", 1));
    EXPECT_TRUE(f.has_line_with("Ontgraven", 1));
    EXPECT_TRUE(f.has_line_with("*** Overschrijding ***", 1));
    EXPECT_TRUE(f.has_line_with("Verwerkt van het subtotaal 1.050,00", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Extra grondwerk", 2));
    EXPECT_TRUE(f.has_line_with("Extra declaraties 300,00", 2))
        << "a claim of three lines counts once: " << f.all_lines(2);

    EXPECT_EQ(f.page_of("Termijnbedrag"), 3);
    const std::vector<std::string> amounts = {
        "Verwerkt van het subtotaal 1.000,00 1.050,00 2.050,00",
        "Verwerkt van de staartkosten 100,00 50,00 150,00",
        "Overschrijdingen 0,00 0,00 0,00",
        "Extra declaraties 0,00 300,00 300,00",
        "Totaal 1.100,00 1.400,00 2.500,00",
        "Omzetbelasting 21,0% over 1.400,00 294,00",
        "Totaal te declareren bedrag 1.694,00",
    };
    for (const std::string& l : amounts)
        EXPECT_TRUE(f.has_line_with(l, 3)) << l << " in " << f.all_lines(3);
    EXPECT_FALSE(f.has_line_with("Kortingen", 3)) << "no discounts";
    EXPECT_FALSE(f.has_line_with("inhouding", 3)) << "withholding in period 1 only";
    EXPECT_TRUE(f.has_line_with("VOOR AKKOORD NAMENS DE DIRECTIE:", 4));
    EXPECT_TRUE(f.has_line_with("Bladnr. 4 van 4", 4));
}

TEST(admi_progress_statement, the_amount_page_by_period_and_document)
{
    struct amount_case
    {
        const char* why;
        int termijn, tonen, apartstaart;
        text::date eind;
        bool deelopdracht;
        std::vector<std::string> present, absent;
        int pages;
    };
    const amount_case cases[] = {
        {"period 1 with its withholding",
         1,
         1,
         1,
         text::date::from_ymd(2024, 2, 25),
         false,
         {"Bedrag van de inhouding -500,00", "Omzetbelasting 21,0% over 900,00 189,00",
          "Totaal te declareren bedrag 1.089,00"},
         {},
         4},
        {"ending 30 September 2012",
         2,
         1,
         1,
         text::date::from_ymd(2012, 9, 30),
         false,
         {"Omzetbelasting 19,0% over 1.400,00 266,00"},
         {},
         4},
        {"ending 1 October 2012",
         2,
         1,
         1,
         text::date::from_ymd(2012, 10, 1),
         false,
         {"Omzetbelasting 21,0% over 1.400,00 294,00"},
         {},
         4},
        {"a sub-order",
         2,
         1,
         1,
         text::date::from_ymd(2024, 2, 25),
         true,
         {},
         {"Overschrijdingen 0,00"},
         4},
        {"the amount page alone",
         2,
         4,
         1,
         text::date::from_ymd(2024, 2, 25),
         false,
         {"Termijnbedrag"},
         {"Ontgraven"},
         2},
        {"tail items not apart",
         2,
         1,
         0,
         text::date::from_ymd(2024, 2, 25),
         false,
         {"Verwerkt van de besteksposten 1.050,00"},
         {},
         4},
    };
    for (const amount_case& c : cases) {
        progress f;
        f.job.context.ntermijn = c.termijn;
        f.job.context.enddatum = c.eind;
        f.job.context.pninhoudingbedrag = 500;
        f.options.a_tonen = c.tonen;
        f.options.a_termijnapartstaart = c.apartstaart;
        f.host.v.s_deelopdracht = c.deelopdracht;
        f.run();
        EXPECT_EQ(f.pages(), c.pages) << c.why;
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t)) << c.why << ": " << t << " in " << f.all_lines();
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t)) << c.why << ": " << t;
    }
}

TEST(admi_progress_statement, a_remark_gathers_its_week_remarks)
{
    progress f;
    f.options.a_opmerkingen = 1;
    // Work begun on Monday 1 January 2024: its weeks are the calendar's.
    f.work_from(text::date::from_ymd(2024, 1, 1), 4);
    f.item_remark("110010", "Let op kabels");
    f.week_remark("110010", text::date::from_ymd(2024, 2, 5), "Regen");
    f.week_remark("110010", text::date::from_ymd(2024, 1, 8), "Buiten de termijn");
    f.session.select(f.window.alias);
    f.run();
    EXPECT_TRUE(f.has_line_with("Let op kabels", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Week 6: Regen", 1)) << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("Buiten de termijn"));
}

TEST(admi_progress_statement, the_summary_groups_by_the_first_digits)
{
    progress f;
    f.options.a_samenvatting = 1;
    f.options.a_samenvattingcijfers = 2;
    f.rows.rows = {item("1     00", 0, "Algemeen", 0), item("11001000", 0, "Ontgraven", 1000),
                   item("11002000", 0, "Aanvullen", 200), item("12001000", 0, "Bestraten", 70),
                   item("12001000", 1, "Bestraten", 0)};
    f.run();
    const std::string all = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("ALGEMEEN", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Grondwerk 1.200,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Verhardingen 70,00", 1)) << all;
    EXPECT_FALSE(f.has_line_with("Ontgraven", 1));
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_progress_statement, its_overview_takes_this_period_from_the_statement)
{
    progress f;
    f.options.a_overzichtbetalingen = 1;
    f.options.a_tonen = 4;
    report_context& c = f.job.context;
    c.ntermijn = 4;
    c.startdatum = text::date::from_ymd(2024, 3, 25);
    c.enddatum = text::date::from_ymd(2024, 4, 21);
    c.totsub = 6000;
    c.tmsub = 6777;
    f.work_from(text::date::from_ymd(2024, 1, 1), 0);
    for (int p = 1; p <= 4; ++p)
        f.fixed_period(p, text::date::from_ymd(2024, 1, 1), {}, {},
                       {p == 4 ? 9999.0 : 2000.0, 0, 0, 0, 0, 0, 0, 0, 0});
    f.print_copies();
    f.run();
    const int page = f.page_of("Overzicht betalingen");
    ASSERT_GT(page, 0);
    const std::string all = f.all_lines(page);
    EXPECT_TRUE(f.has_line_with("1 01-01-2024 29-01-2024 2.000,00", page)) << all;
    EXPECT_TRUE(f.has_line_with("4 25-03-2024 21-04-2024 777,00", page)) << all;
    EXPECT_FALSE(f.has_line_with("9.999,00", page)) << "not the saved record of period 4";
    EXPECT_TRUE(f.has_line_with("Totaal termijnen 6.777,00", page)) << all;
}

TEST(admi_progress_statement, a_thousand_lines_of_ten_cents_add_up_to_the_cent)
{
    progress f;
    f.rows.rows.clear();
    for (int n = 1; n <= 1000; ++n) {
        const std::string key = "11" + text::padl(std::to_string(n), 4, U'0') + "00";
        f.rows.rows.push_back(item(key, 0, "Post", 0.10));
        f.rows.rows.push_back(item(key, 1, "Post", 0));
    }
    f.run();
    bool found = false;
    for (int p = 1; p <= f.pages(); ++p)
        found = found || f.has_line_with("Verwerkt van het subtotaal 100,00", p);
    EXPECT_TRUE(found);
}

TEST(admi_progress_statement, the_same_text_on_every_run_and_in_every_locale)
{
    auto text_of = [](const char* locale) {
        if (locale) std::setlocale(LC_ALL, locale);
        progress f;
        f.run();
        std::string out = f.all_lines();
        std::setlocale(LC_ALL, "C");
        return out;
    };
    const std::string first = text_of(nullptr);
    EXPECT_EQ(text_of(nullptr), first);
    EXPECT_EQ(text_of("C"), first);
    EXPECT_EQ(text_of("nl_NL.UTF-8"), first) << "where the locale is installed";
    EXPECT_NE(first.find("1.694,00"), std::string::npos);
}

} // namespace
} // namespace tarnok
