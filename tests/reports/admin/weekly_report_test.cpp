// The weekly report through the frame on the print lines and week figures the dialog
// leaves: the front sheet, the items part by part (claims counted once, overruns added),
// the back sheet and the signature page, in the modes of the dialog; the site hut first
// with the work administration on; an item's remark with the day remarks of the week.

#include "admin/work_report.h"
#include "tests/reports/admin/dialog_prepared.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

print_row item(const std::string& part, const std::string& key, double regelnr,
               const std::string& text, double bedrag)
{
    return statement_item(key, regelnr, text, bedrag, part);
}

print_row front(const std::string& key, double regelnr, const std::string& text)
{
    print_row r = print_line("21", key, regelnr, rtf(text));
    r.tekst = text;
    return r;
}

print_row claim_line(double regelnr, const std::string& text)
{
    return statement_claim(regelnr, text);
}

struct weekly : report_fixture
{
    weekly()
    {
        options.afdruk = "week";
        report_context& c = job.context;
        c.ntermijn = 3;
        c.startdatum = text::date::from_ymd(2024, 1, 15);
        c.enddatum = text::date::from_ymd(2024, 1, 21);
        c.totsub = 1000;
        c.tmsub = 2050;
        c.totstaart = 100;
        c.tmstaart = 150;
        c.totmeerwerk = 10;
        c.tmmeerwerk = 60;
        c.tmextradeclaraties = 300;
        c.pntotaal = 1450;
        host.v.admi_ondertekeningweekrapport = 1;
        document({});
        header("Kop");
        written_item("110010", "");
        rows.open = true;
        print_row overrun = item("23", "11001000", 2, "", 50);
        overrun.tekstrtf = "*** Overschrijding ***";
        rows.rows = {front("01000000", 0, "Afspraken"),
                     front("01000000", 1, "Maandag 15-01-2024"),
                     front("01000000", 2, "Bespreking\r\nop het werk"),
                     item("23", "11    00", 0, "Grondwerk", 0),
                     item("23", "11001000", 0, "Ontgraven", 1000),
                     item("23", "11001000", 1, "Ontgraven", 0),
                     overrun,
                     claim_line(0, "Extra grondwerk"),
                     claim_line(1, "tweede regel"),
                     claim_line(2, "derde regel")};
    }
    int page_of(const std::string& t)
    {
        for (int p = 1; p <= pages(); ++p)
            if (has_line_with(t, p)) return p;
        return 0;
    }
};

TEST(admi_weekly_report, the_sheets_in_each_mode)
{
    const struct
    {
        const char* why;
        int alleen, tonen;
        bool deelopdracht;
        double korting;
        int pages;
        std::vector<std::pair<std::string, int>> at; // text, page
        std::vector<std::string> absent;
    } cases[] = {
        {"everything",
         0,
         1,
         false,
         0,
         5,
         {{"01 AFSPRAKEN", 1},
          {"Bespreking op het werk", 1},
          {"Verwerkt van de besteksposten 1.050,00", 2},
          {"Extra grondwerk", 3},
          {"Extra declaraties 300,00", 3},
          {"Weekbedrag", 4},
          {"Verwerkt van het subtotaal 1.000,00 1.050,00 2.050,00", 4},
          {"Overschrijdingen 10,00 50,00 60,00", 4},
          {"Totaal 1.110,00 1.450,00 2.560,00", 4},
          {"VOOR AKKOORD NAMENS DE DIRECTIE:", 5},
          {"Week 3 (2024-3)", 1}},
         {"Kortingen", "tweede regel 300,00"}},
        {"front sheet only",
         1,
         1,
         false,
         0,
         2,
         {{"01 AFSPRAKEN", 1}, {"VOOR AKKOORD NAMENS DE DIRECTIE:", 2}},
         {"Verwerkt", "Weekbedrag"}},
        {"back sheet only",
         0,
         4,
         false,
         0,
         3,
         {{"Weekbedrag", 2}, {"Totaal 1.110,00 1.450,00 2.560,00", 2}},
         {"Ontgraven", "Extra grondwerk"}},
        {"a sub-order",
         0,
         1,
         true,
         0,
         5,
         {{"Totaal 1.110,00 1.450,00 2.560,00", 4}},
         {"Overschrijdingen"}},
        {"discounts", 0, 1, false, -20, 5, {{"Kortingen 0,00 -20,00 -20,00", 4}}, {}},
    };
    for (const auto& c : cases) {
        weekly f;
        f.options.a_weekvoorbladalleen = c.alleen;
        f.options.a_tonen = c.tonen;
        f.host.v.s_deelopdracht = c.deelopdracht;
        f.job.context.tmkortingen = c.korting;
        if (c.korting != 0) f.job.context.pntotaal += c.korting;
        f.run();
        SCOPED_TRACE(std::string(c.why) + ": " + f.all_lines(0));
        EXPECT_EQ(f.pages(), c.pages);
        for (const auto& [t, page] : c.at)
            EXPECT_EQ(f.page_of(t), page) << t;
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t)) << t;
        EXPECT_EQ(f.options.afdruk, "weekondertekening");
    }
}

TEST(admi_weekly_report, the_front_sheet_number_and_caption_are_bold_the_lines_plain)
{
    weekly f;
    f.run();
    int bold = 0, plain = 0;
    for (const auto& t : f.texts(1)) {
        if (t.text == "01" || t.text == "AFSPRAKEN") {
            EXPECT_TRUE(t.font.bold) << t.text;
            ++bold;
        }
        if (t.text.find("Maandag 15-01-2024") != std::string::npos) {
            EXPECT_FALSE(t.font.bold);
            ++plain;
        }
    }
    EXPECT_EQ(bold, 2);
    EXPECT_EQ(plain, 1);
    // caption and lines in the text column, after the number
    const auto *number = f.word("01"), *caption = f.word("AFSPRAKEN"), *line = f.word("Maandag");
    ASSERT_TRUE(number && caption && line);
    EXPECT_NEAR(caption->x_min, line->x_min, 0.6);
    EXPECT_GT(caption->x_min - number->x_min, 20);
}

TEST(admi_weekly_report, tail_items_apart_close_the_items_with_the_subtotal)
{
    weekly f;
    f.options.a_weekapartstaart = 1;
    f.rows.rows.insert(f.rows.rows.begin() + 7, item("24", "91001000", 0, "Bouwplaats", 200));
    f.run();
    const std::string all = f.all_lines(0);
    const int items = f.page_of("Verwerkt van het subtotaal 1.050,00");
    EXPECT_GT(items, 0) << all;
    EXPECT_EQ(f.page_of("Verwerkt van de staartkosten 200,00"), items + 1) << all;
    EXPECT_EQ(f.page_of("Extra declaraties 300,00"), items + 2) << all;
}

TEST(admi_weekly_report, with_the_work_administration_the_site_hut_comes_first)
{
    weekly f;
    f.prepare = [](admi_report_run& run) { run.admi_nacalc3 = true; };
    ASSERT_TRUE(createwraptable(f.session, f.window.alias, f.window.temporary, true, f.data));
    f.session.select(f.window.alias);
    f.run();
    const auto lines = f.line_texts(1);
    auto at = [&](const std::string& t) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(t) != std::string::npos) return int(i);
        return -1;
    };
    EXPECT_GE(at("Totaal vorige week"), 0) << f.all_lines(1);
    EXPECT_LT(at("Totaal t/m deze week"), at("AFSPRAKEN")) << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("01 AFSPRAKEN", 1)) << "no section number";
    // caption and lines in column 1, where the site hut's tables begin
    const auto *caption = f.word("AFSPRAKEN"), *line = f.word("Maandag", 2),
               *hut = f.word("Totaal");
    ASSERT_TRUE(caption && line && hut);
    EXPECT_NEAR(caption->x_min, hut->x_min, 0.6);
    EXPECT_NEAR(line->x_min, hut->x_min, 0.6);
    EXPECT_TRUE(f.has_line_with("Verwerkt van de besteksposten 1.050,00", 2)) << f.all_lines(2);
}

TEST(admi_weekly_report, a_remark_with_the_day_remarks_of_the_week)
{
    using text::date;
    // Typed in the item's remark window: its own remark or none, the remark of the week
    // (on its Monday) and of the week before; the window marks the item remarked.
    for (const char* own : {"Let op kabels", ""}) {
        weekly f;
        f.options.a_opmerkingen = 1;
        f.work_from(date::from_ymd(2024, 1, 8), 4);
        f.week_remark("110010", date::from_ymd(2024, 1, 15), "Regen");
        f.week_remark("110010", date::from_ymd(2024, 1, 8), "Vorige week");
        f.item_remark("110010", own);
        f.session.select(f.window.alias);
        f.run();
        SCOPED_TRACE(std::string(own) + ": " + f.all_lines(2));
        EXPECT_TRUE(f.has_line_with("Regen", 2)) << "the mark opens the block";
        if (*own) {
            EXPECT_TRUE(f.has_line_with(own, 2));
        }
        EXPECT_FALSE(f.has_line_with("Vorige week"));
    }
    // Older versions left a week's remark without marking the item: without a remark of
    // its own the block stays shut.
    weekly f;
    f.options.a_opmerkingen = 1;
    f.remark_record("110010", {}, "", false);
    f.remark_record("110010", date::from_ymd(2024, 1, 15), "Regen", false);
    f.session.select(f.window.alias);
    f.run();
    EXPECT_FALSE(f.has_line_with("Regen", 2)) << f.all_lines(2);
}

TEST(admi_weekly_report, the_text_is_the_same_on_every_run_and_in_every_locale)
{
    const auto texts = texts_in_locales([] {
        weekly f;
        f.prepare = [](admi_report_run& run) { run.admi_nacalc3 = true; };
        f.work_report({{text::date::from_ymd(2024, 1, 16), "PE", "Jan", "", 7.5, 1234.5}});
        f.run();
        return f.all_lines(0);
    });
    for (const std::string& t : texts)
        EXPECT_EQ(t, texts[0]);
    EXPECT_NE(texts[0].find("Jan 0,00 7,50 7,50 7,50 1234,500"), std::string::npos) << texts[0];
}

// Week 3 of the site records, prepared by the dialog over the real administration: the
// day records' six sections, the unworkable half days and the extra tab on the front sheet,
// the items priced with what was processed before and in the week, the remarks (a flag
// opens the block of an item without a remark of its own), the week's claim and discount
// on pages of their own, then the back sheet with the earlier claim in its totals, and the
// signature page.
TEST(admi_weekly_report, the_dialogs_week_through_the_frame)
{
    const struct
    {
        const char* why;
        int tonen;
        bool work;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"all items",
         1,
         false,
         {"Week 3 (2024-4)",
          "AFSPRAKEN, OPNEMING, GOEDKEURING EN OPLEVERING",
          "Bespreking met de directie",
          "22-01-2024",
          "Kraan afgevoerd",
          "Zand geleverd",
          "Tekening 12 ontvangen",
          "Stelpost verrekend",
          "*** Onwerkbare morgen ***",
          "*** Onwerkbare middag ***",
          "Regen",
          "VEILIGHEID EN GEZONDHEID",
          "Toolbox gehouden",
          "Post 110010",
          "V 10,00 15,00 50,00 750,00",
          "Let op kabels",
          "Dagopmerking 110010",
          "V 2,00 2,00 20,00 40,00",
          "Dagopmerking 110020",
          "V 1,00 1,00 5,00 5,00",
          "Post 110040",
          "Weekbedrag",
          "Verwerkt van het subtotaal 250,00 545,00 795,00",
          "22-01-2024 Extra grondwerk st 2,00 150,00 300,00",
          "Extra declaraties 100,00 300,00 400,00",
          "24-01-2024 Korting herstraten -20,00",
          "Kortingen 0,00 -20,00 -20,00",
          "Totaal 350,00 825,00 1.175,00",
          "VOOR AKKOORD NAMENS DE DIRECTIE:"},
         {"Vorige week bespreking", "Week 2 (2024-3)", "Eerdere declaratie"}},
        {"only items processed in the week",
         3,
         false,
         {"Week 3 (2024-4)", "V 10,00 15,00 50,00 500,00", "Post 110020", "Post 110030",
          "Extra grondwerk", "Korting herstraten", "Weekbedrag",
          "Verwerkt van het subtotaal 250,00 545,00 795,00", "Totaal 350,00 825,00 1.175,00"},
         {"Post 110040"}},
        {"with the work administration",
         1,
         true,
         {"Week 3 (2024-4)", "Totaal vorige week", "Jan 8,00 7,50 7,50 15,50 40,000 300,00 620,00",
          "Kosten personeel 300,00 620,00", "VEILIGHEID EN GEZONDHEID", "Toolbox gehouden",
          "V 10,00 15,00 50,00 750,00", "Weekbedrag"},
         {"AFSPRAKEN", "Bespreking met de directie"}},
    };
    for (const auto& c : cases) {
        dialog_prepared f;
        f.host.v.admi_ondertekeningweekrapport = 1;
        f.site_records();
        if (c.work) {
            f.work_administration = true;
            f.prepare = [](admi_report_run& run) { run.admi_nacalc3 = true; };
            f.work_report({{text::date::from_ymd(2024, 1, 10), "PE", "Jan", "", 8, 40},
                           {text::date::from_ymd(2024, 1, 23), "PE", "Jan", "", 7.5, 40}});
        }
        f.store.set("a_lntonen", "algemeen", std::to_string(c.tonen));
        f.print("weekrapport", [](site_report_print& d) { d.choose_week(3); });
        if (::testing::Test::HasFatalFailure()) return;
        SCOPED_TRACE(std::string(c.why) + ": " + f.all_lines(0));
        EXPECT_EQ(f.job.context.ntermijn, 3);
        for (const std::string& t : c.present)
            EXPECT_GT(f.page_of(t), 0) << t;
        for (const std::string& t : c.absent)
            EXPECT_EQ(f.page_of(t), 0) << t;
        if (!c.work) {
            EXPECT_EQ(f.page_of("Bespreking met de directie"), 1);
        }
        EXPECT_EQ(f.page_of("Let op kabels"), f.page_of("Post 110010"));
        EXPECT_EQ(f.page_of("Weekbedrag"), f.pages() - 1) << "the signature page after it";
    }
}

} // namespace
} // namespace tarnok
