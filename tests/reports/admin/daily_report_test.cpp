// The daily report and the fill-in list through the frame: bold captions over plain day
// lines, the remark only of an item's own record, every page numbered; the tail items on a
// page of their own once, the front sheet's six sections of five grey dotted writing lines
// two lines apart, a section near the foot moved to a new page under the heading.

#include "tests/reports/admin/dialog_prepared.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

#include <QColor>

namespace tarnok {
namespace {

// The site of the day reports: work begun on Monday 8 January 2024 in periods of four
// weeks, under the heading 11 the item 110010 (100 m3 at 50), the tail items 910010 and
// 910020, the prices taken over; the day report of Tuesday 16 January stored as its
// window stores it, `processed` of 110010 typed in its day column that day.
struct site_report : dialog_prepared
{
    std::string code;
    text::date on = text::date::from_ymd(2024, 1, 16);
    explicit site_report(std::string kind) : code(std::move(kind)) {}
    void build(const dagrapport& report = {}, double processed_on_day = 0)
    {
        administered({{"110010", 100, 50, "Ontgraven"},
                      {"910010", 0, 0, "Bouwplaats"},
                      {"910020", 0, 0, "Verzekering"}},
                     text::date::from_ymd(2024, 1, 8), {"11", "Grondwerk"});
        header("Kop");
        day(on, report);
        if (processed_on_day != 0) processed("110010", on, processed_on_day);
    }
    printsurface::font_style font_of(int page, const std::string& t)
    {
        for (const auto& run : texts(page))
            if (run.text.find(t) != std::string::npos) return run.font;
        ADD_FAILURE() << t;
        return printsurface::font_style{};
    }
    // "Afdrukken" on the day's page with `tick` done to its boxes first.
    void printed(const std::function<void(settings&)>& tick = {})
    {
        print(code, [&](site_report_print& d) {
            d.choose_day(on);
            if (tick) tick(options);
        });
    }
};

TEST(admi_daily_report, bold_captions_over_plain_lines_and_every_page_numbered)
{
    site_report f("dagrapport");
    dagrapport weather;
    weather.weer = "Zonnig en droog";
    f.build(weather, 5);
    f.printed([](settings& o) { o.a_dagvoorblad = 1; });
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(f.pages(), 2) << f.all_lines(0);
    EXPECT_TRUE(f.has_line_with("06 WEERSGESTELDHEID", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Dagrapport 16-01-2024", 2)) << f.all_lines(2);
    auto font_of = [&](int page, const std::string& t) { return f.font_of(page, t); };
    EXPECT_TRUE(font_of(1, "WEERSGESTELDHEID").bold);
    EXPECT_FALSE(font_of(1, "Zonnig").bold);
    EXPECT_FALSE(font_of(2, "Ontgraven").bold);
    EXPECT_EQ(f.lntotalpages, -1);
    EXPECT_TRUE(f.has_line_with("Bladnr. 1 van 2", 1));
    EXPECT_TRUE(f.has_line_with("Bladnr. 2 van 2", 2));
}

TEST(admi_daily_report, only_the_items_own_remark_opens_the_block)
{
    // Typed in the item's remark window on the day report of Monday 15 January, the first
    // day of week 2: its own remark or none, and the week's remark, which marks the item
    // remarked either way.
    const struct
    {
        const char* code;
        const char* own;
        bool own_printed, day_printed;
    } cases[] = {
        {"dagrapport", "", false, false},
        {"dagrapport", "Let op kabels", true, true},
        {"invullijst", "", false, false},
        {"invullijst", "Let op kabels", true, false}, // its own remark alone
    };
    const text::date monday = text::date::from_ymd(2024, 1, 15);
    for (const auto& c : cases) {
        site_report f(c.code);
        f.on = monday;
        f.build();
        f.week_remark("110010", monday, "Regen");
        f.item_remark("110010", c.own);
        f.session.select(f.window.alias);
        f.printed([](settings& o) {
            o.a_opmerkingen = 1;
            o.a_invulvoorblad = 0;
        });
        if (::testing::Test::HasFatalFailure()) return;
        SCOPED_TRACE(std::string(c.code) + " '" + c.own + "': " + f.all_lines(0));
        EXPECT_EQ(f.has_line_with("Let op kabels"), c.own_printed);
        EXPECT_EQ(f.has_line_with("Regen"), c.day_printed);
    }
}

TEST(admi_fill_in_list, the_tail_items_begin_one_new_page)
{
    for (const int apart : {1, 0}) {
        site_report f("invullijst");
        f.build();
        f.printed([apart](settings& o) {
            o.a_invulvoorblad = 0;
            o.a_invulapartstaart = apart;
        });
        if (::testing::Test::HasFatalFailure()) return;
        SCOPED_TRACE(f.all_lines(0));
        const int items = f.page_of("Ontgraven");
        ASSERT_GT(items, 0);
        EXPECT_EQ(f.page_of("Bouwplaats"), items + apart);
        EXPECT_EQ(f.page_of("Verzekering"), f.page_of("Bouwplaats"));
        EXPECT_EQ(f.pages(), 1 + apart);
        EXPECT_TRUE(f.font_of(items, "GRONDWERK").bold) << "a heading in bold";
        EXPECT_FALSE(f.font_of(items, "Ontgraven").bold);
    }
}

TEST(admi_fill_in_list, sections_of_five_grey_dotted_writing_lines)
{
    site_report f("invullijst");
    f.build();
    f.printed([](settings& o) { o.a_invulvoorblad = 1; });
    if (::testing::Test::HasFatalFailure()) return;
    const double th = f.s.textheight();
    int pages_with_sections = 0, all = 0;
    for (int p = 1; p <= f.pages(); ++p) {
        std::vector<double> ys;
        for (const auto& l : f.lines(p))
            if (l.style == 2 && l.colour == 0xC0C0C0 && l.x2 - l.x1 > 5000) ys.push_back(l.y1);
        if (ys.empty()) continue;
        ++pages_with_sections;
        // whole sections only: a section near the foot went to the next page
        ASSERT_EQ(ys.size() % 5, 0u) << "page " << p;
        for (std::size_t i = 0; i < ys.size(); ++i)
            if (i % 5) {
                EXPECT_NEAR(ys[i] - ys[i - 1], 2 * th, 1) << "page " << p;
            }
        EXPECT_TRUE(f.has_line_with("Invullijst", p)) << "heading on page " << p;
        all += int(ys.size());
    }
    EXPECT_EQ(all, 30);
    EXPECT_GE(pages_with_sections, 2) << "six sections do not fit one page";
    EXPECT_EQ(f.page_of("06 WEERSGESTELDHEID"), 2) << f.all_lines(0);
    // the grey of the writing lines as the page renders
    const QImage page = f.rendered(1, 96);
    ASSERT_FALSE(page.isNull());
    int grey = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            grey += QColor(page.pixel(x, y)) == QColor(192, 192, 192);
    EXPECT_GT(grey, 100);
}

TEST(admi_daily_report, the_texts_are_the_same_on_every_run_and_in_every_locale)
{
    for (const char* code : {"dagrapport", "invullijst"}) {
        const auto texts = texts_in_locales([code] {
            site_report f(code);
            f.build({}, 1234.5);
            f.printed();
            return f.all_lines(0);
        });
        for (const std::string& t : texts)
            EXPECT_EQ(t, texts[0]) << code;
        // A fill-in list is filled in by hand: it prints no quantities.
        EXPECT_EQ(texts[0].find("1.234,50") != std::string::npos, std::string(code) == "dagrapport")
            << texts[0];
    }
}

// The day report of Monday 22 January 2024 and the empty fill-in list of the site
// records, each prepared by the dialog over the real administration: the day's sections
// with the unworkable morning and the extra tab, the items processed that day with their
// totals up to it, and a remark only where the item's own record holds one (its flag does
// not count, unlike on the weekly report).
TEST(admi_daily_report, the_dialogs_day_and_fill_in_list_through_the_frame)
{
    const struct
    {
        const char* kind;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"dagrapport",
         {"Dagrapport 22-01-2024", "01 AFSPRAKEN, OPNEMING, GOEDKEURING EN OPLEVERING",
          "Bespreking met de directie", "06 WEERSGESTELDHEID", "*** Onwerkbare morgen ***",
          "Regen", "VEILIGHEID EN GEZONDHEID", "Toolbox gehouden", "Post 110010", "V 10,00 15,00",
          "Let op kabels", "Dagopmerking 110010", "Post 110020", "V 2,00 2,00", "Bladnr. 1 van"},
         {"Vorige week bespreking", "Dagopmerking 110020", "Post 110030", "Post 110040",
          "24-01-2024", "*** Onwerkbare middag ***", "Extra grondwerk"}},
        {"invullijst",
         {"Post 110010", "Post 110020", "Post 110030", "Post 110040", "Let op kabels",
          "Bladnr. 1 van"},
         {"Bespreking met de directie", "Dagopmerking"}},
    };
    for (const auto& c : cases) {
        dialog_prepared f;
        f.site_records();
        f.store.set("a_dagvoorblad", "algemeen", "1");
        f.store.set("a_invulvoorblad", "algemeen", "0");
        f.print(c.kind,
                [](site_report_print& d) { d.choose_day(text::date::from_ymd(2024, 1, 22)); });
        if (::testing::Test::HasFatalFailure()) return;
        SCOPED_TRACE(std::string(c.kind) + ": " + f.all_lines(0));
        for (const std::string& t : c.present)
            EXPECT_GT(f.page_of(t), 0) << t;
        for (const std::string& t : c.absent)
            EXPECT_EQ(f.page_of(t), 0) << t;
        EXPECT_EQ(f.page_of("Let op kabels"), f.page_of("Post 110010"));
    }
}

} // namespace
} // namespace tarnok
