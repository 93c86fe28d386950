// The weekly report through the frame on the print lines and week figures the dialog
// prepares over the site records written by the program: the front sheet, the items part by part
// (claims counted once, overruns added), the back sheet and the signature page, in the modes of
// the dialog; the site hut first with the work administration on; an item's remark with the day
// remarks of the week.

#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

using text::date;

// The site records with 110040 processed 3 on Monday 22 January, 2 over its contract
// quantity of 1; then the `more` items. The weekly report of a week printed through the
// dialog, its "Weergeven" choice `tonen`, `choose` run on its page.
struct weekly : dialog_prepared
{
    explicit weekly(const std::vector<priced_item>& more = {}, bool sub_order = false)
    {
        this->sub_order = sub_order;
        site_records(more);
        signed_by(0, 1);
        processed("110040", date::from_ymd(2024, 1, 22), 3);
    }
    void printed(int week = 3, int tonen = 1,
                 const std::function<void(site_report_print&)>& choose = {})
    {
        store.set("a_lntonen", "algemeen", std::to_string(tonen));
        print("weekrapport", [&](site_report_print& d) {
            d.choose_week(week);
            if (choose) choose(d);
        });
    }
};

// Week 3: 546 processed of the items (250 before), 2 over the contract quantity, the claim
// of 300 (100 before) and the discount of 20; week 2 has no entries of its own.
TEST(admi_weekly_report, the_sheets_in_each_mode)
{
    const struct
    {
        const char* why;
        int week, tonen;
        bool front_only, sub_order;
        int pages;
        std::vector<std::pair<std::string, int>> at; // text, page
        std::vector<std::string> absent;
    } cases[] = {
        {"everything",
         3,
         1,
         false,
         false,
         6,
         {{"Week 3 (2024-4)", 1},
          {"01 AFSPRAKEN, OPNEMING, GOEDKEURING EN OPLEVERING", 1},
          {"Bespreking met de directie", 1},
          {"*** Overschrijding *** m3 1,00 V 2,00 1,00 2,00", 2},
          {"Verwerkt van de besteksposten 798,00", 2},
          {"Extra grondwerk", 3},
          {"Extra declaraties 300,00", 3},
          {"Korting herstraten -20,00", 4},
          {"Weekbedrag", 5},
          {"Verwerkt van het subtotaal 250,00 546,00 796,00", 5},
          {"Overschrijdingen 0,00 2,00 2,00", 5},
          {"Extra declaraties 100,00 300,00 400,00", 5},
          {"Kortingen 0,00 -20,00 -20,00", 5},
          {"Totaal 350,00 828,00 1.178,00", 5},
          {"VOOR AKKOORD NAMENS DE DIRECTIE:", 6}},
         {"Vorige week bespreking"}},
        {"front sheet only",
         3,
         1,
         true,
         false,
         2,
         {{"01 AFSPRAKEN, OPNEMING, GOEDKEURING EN OPLEVERING", 1},
          {"VOOR AKKOORD NAMENS DE DIRECTIE:", 2}},
         {"Verwerkt", "Weekbedrag"}},
        {"back sheet only",
         3,
         4,
         false,
         false,
         3,
         {{"Weekbedrag", 2}, {"Totaal 350,00 828,00 1.178,00", 2}},
         {"Post 110010", "Extra grondwerk"}},
        {"a sub-order: no overrun line, the total the same",
         3,
         1,
         false,
         true,
         6,
         {{"Totaal 350,00 828,00 1.178,00", 5}},
         {"Overschrijdingen"}},
        {"a week without a discount",
         2,
         1,
         false,
         false,
         4,
         {{"Week 2 (2024-3)", 1},
          {"Vorige week bespreking", 1},
          {"Verwerkt van het subtotaal 250,00 0,00 250,00", 3},
          {"Totaal 350,00 0,00 350,00", 3}},
         {"Kortingen", "Bespreking met de directie", "Extra grondwerk"}},
    };
    for (const auto& c : cases) {
        weekly f({}, c.sub_order);
        const bool front_only = c.front_only;
        f.printed(c.week, c.tonen, [&](site_report_print&) {
            // "Alleen het voorblad afdrukken" ticked on the page
            if (front_only) f.options.a_weekvoorbladalleen = 1;
        });
        if (::testing::Test::HasFatalFailure()) return;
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
    f.printed();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    int bold = 0, plain = 0;
    for (const auto& t : f.texts(1)) {
        if (t.text == "01" || t.text.starts_with("AFSPRAKEN")) {
            EXPECT_TRUE(t.font.bold) << t.text;
            ++bold;
        }
        if (t.text.find("Bespreking met de directie") != std::string::npos ||
            t.text.find("Kraan afgevoerd") != std::string::npos) {
            EXPECT_FALSE(t.font.bold) << t.text;
            ++plain;
        }
    }
    EXPECT_EQ(bold, 2);
    EXPECT_EQ(plain, 2);
    // caption and lines in the text column, after the number
    const auto *number = f.word("01"), *caption = f.word("AFSPRAKEN,"),
               *line = f.word("Bespreking");
    ASSERT_TRUE(number && caption && line);
    EXPECT_NEAR(caption->x_min, line->x_min, 0.6);
    EXPECT_GT(caption->x_min - number->x_min, 20);
}

// "Staartkosten apart": the tail item 930010, an amount in euros of which 1 is processed on
// 23 January, on a page of its own after the items' subtotal, the claims after it.
TEST(admi_weekly_report, tail_items_apart_close_the_items_with_the_subtotal)
{
    for (const int apart : {1, 0}) {
        weekly f({{"930010", 10, 20, "Bouwplaats"}});
        f.processed("930010", date::from_ymd(2024, 1, 23), 1);
        f.store.set("a_weekapartstaart", "algemeen", std::to_string(apart));
        f.printed();
        if (::testing::Test::HasFatalFailure()) return;
        const std::string all = f.all_lines(0);
        SCOPED_TRACE(std::to_string(apart) + ": " + all);
        const int tail = f.page_of("Bouwplaats");
        EXPECT_GT(tail, 0);
        EXPECT_TRUE(f.has_line_with("Verwerkt van de staartkosten 0,00 1,00 1,00"));
        if (apart) {
            EXPECT_EQ(f.page_of("Verwerkt van het subtotaal 798,00"), tail - 1);
            EXPECT_EQ(f.page_of("Verwerkt van de staartkosten 1,00"), tail);
            EXPECT_EQ(f.page_of("Extra declaraties 300,00"), tail + 1);
        } else {
            EXPECT_EQ(f.page_of("Post 110010"), tail) << "one part of items";
            EXPECT_EQ(f.page_of("Verwerkt van de besteksposten 799,00"), tail);
        }
    }
}

TEST(admi_weekly_report, with_the_work_administration_the_site_hut_comes_first)
{
    weekly f;
    f.work_administration_on();
    f.work_report({{date::from_ymd(2024, 1, 23), "PE", "Jan", "", 7.5, 40}});
    f.printed();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto lines = f.line_texts(1);
    auto at = [&](const std::string& t) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(t) != std::string::npos) return int(i);
        return -1;
    };
    EXPECT_GE(at("Totaal vorige week"), 0) << f.all_lines(1);
    EXPECT_GE(at("VEILIGHEID EN GEZONDHEID"), 0) << f.all_lines(1);
    EXPECT_LT(at("Totaal t/m deze week"), at("VEILIGHEID EN GEZONDHEID")) << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("07 VEILIGHEID", 1)) << "no section number";
    // caption and lines in column 1, where the site hut's tables begin
    const auto *caption = f.word("VEILIGHEID"), *line = f.word("Toolbox"), *hut = f.word("Totaal");
    ASSERT_TRUE(caption && line && hut);
    EXPECT_NEAR(caption->x_min, hut->x_min, 0.6);
    EXPECT_NEAR(line->x_min, hut->x_min, 0.6);
    EXPECT_TRUE(f.has_line_with("Verwerkt van de besteksposten 798,00", 2)) << f.all_lines(2);
}

// The items' remarks with "Opmerkingen" ticked: 110010's own remark and the remark of its
// week, 110020's week remark under the flag the remark window wrote, not the remark of the
// week before; none without the tick.
TEST(admi_weekly_report, a_remark_with_the_day_remarks_of_the_week)
{
    for (const bool remarks : {true, false}) {
        weekly f;
        f.week_remark("110010", date::from_ymd(2024, 1, 15), "Vorige week");
        // Older versions left a week's remark without marking the item: without a remark
        // of its own the block stays shut.
        f.remark_record("110030", date::from_ymd(2024, 1, 22), "Oude dagopmerking", false);
        f.store.set("a_opmerkingen", "algemeen", remarks ? "1" : "0");
        f.printed();
        if (::testing::Test::HasFatalFailure()) return;
        SCOPED_TRACE(std::to_string(remarks) + ": " + f.all_lines(2));
        const int items = f.page_of("Post 110010");
        ASSERT_GT(items, 0);
        for (const char* t : {"Let op kabels", "Dagopmerking 110010", "Dagopmerking 110020"})
            EXPECT_EQ(f.page_of(t), remarks ? items : 0) << t;
        EXPECT_FALSE(f.has_line_with("Vorige week")) << "a remark of week 2";
        EXPECT_FALSE(f.has_line_with("Oude dagopmerking"));
    }
}

TEST(admi_weekly_report, the_text_is_the_same_on_every_run_and_in_every_locale)
{
    const auto texts = texts_in_locales([] {
        weekly f;
        f.work_administration_on();
        f.work_report({{date::from_ymd(2024, 1, 10), "PE", "Jan", "", 8, 1234.5},
                       {date::from_ymd(2024, 1, 23), "PE", "Jan", "", 7.5, 1234.5}});
        f.printed();
        return f.all_lines(0);
    });
    for (const std::string& t : texts)
        EXPECT_EQ(t, texts[0]);
    EXPECT_NE(texts[0].find("Jan 8,00 7,50 7,50 15,50 1234,500 9258,75 19134,75"),
              std::string::npos)
        << texts[0];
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
        f.site_records();
        f.signed_by(0, 1);
        if (c.work) {
            f.work_administration_on();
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
