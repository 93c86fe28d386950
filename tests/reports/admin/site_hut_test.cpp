// The site hut's week through the frame on a work-report table of several weeks: the
// workable days against every earlier week, persons and machines by name with their
// totals before and in the week and their costs at the latest price, the cost lines of
// the week or only earlier, the summary and the day texts; without costs no prices, no
// cost sections; a week without rows its day table and a summary of zeros.

#include "admin/work_report.h"
#include "reports/admin/admi_builders.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

text::date day(int m, int d)
{
    return text::date::from_ymd(2024, m, d);
}

// Work begun on Monday 1 January 2024 with the work administration ticked in the
// properties and a day report on 11 March (the dialog opens on one); week 11 (11 to 17
// March) of the weekly report chosen in the dialog, its site hut drawn, with the costs when
// `costs` ("Keetkosten").
struct site_hut_report : dialog_prepared
{
    site_hut_report()
    {
        administered({{"110010", 10, 50, "Ontgraven"}}, text::date::from_ymd(2024, 1, 1));
        header("Kop");
        work_administration_on();
        dagrapport d;
        d.weer = "Droog";
        day(text::date::from_ymd(2024, 3, 11), d);
    }
    void run_site_hut(int costs = 1)
    {
        store.set("a_keetkosten", "algemeen", std::to_string(costs));
        const admi_dispatch_row table[] = {{"week", admi_weekrapportkeet}};
        print("weekrapport", [](site_report_print& d) { d.choose_week(11); }, table);
    }
};

const std::vector<wrap_entry> weeks = {
    // workable days: two earlier weeks, then the week itself
    {day(2, 26), "WD", "", "", 0.5, 0.5},
    {day(3, 4), "WD", "", "", 1, 0},
    {day(3, 11), "WD", "", "Goed weer", 1, 0},
    {day(3, 12), "WD", "", "Regen verwacht", 0, 0},
    {day(3, 13), "WD", "", "", 0.5, 0.5},
    // persons: "Jan" and "Jansen" apart; "Piet" only in earlier weeks
    {day(3, 4), "PE", "Jan", "", 4, 40},
    {day(3, 11), "PE", "Jan", "", 8, 12.5},
    {day(3, 12), "PE", "Jansen", "", 12.5, 50},
    {day(2, 27), "PE", "Piet", "", 2, 25},
    {day(3, 5), "PE", "Piet", "", 10, 30},
    {day(3, 13), "MA", "Kraan", "", 2, 617.28},
    // a later week is not counted
    {day(3, 18), "PE", "Jan", "", 99, 12.5},
    // dumping: one line only earlier, one earlier and this week
    {day(3, 4), "ST", "Stort A", "Grond", 0, 100},
    {day(3, 4), "ST", "Stort B", "Puin", 0, 25},
    {day(3, 11), "ST", "Stort B", "Puin", 0, 50},
    {day(3, 11), "LE", "Zand", "Levering zand", 0, 80},
    {day(3, 4), "DI", "Keet", "Huur keet", 0, 40},
    {day(3, 11), "DI", "Keet", "Huur keet", 0, 40},
    {day(3, 13), "AA", "", "Opmerking aannemer", 0, 0},
    {day(3, 14), "ME", "", "Mededeling werk", 0, 0},
    {day(3, 15), "OP", "", "Opmerking directie", 0, 0},
    {day(3, 16), "VG", "", "Veiligheid", 0, 0},
    {day(3, 6), "AF", "", "Afspraak vorige week", 0, 0},
};

TEST(admi_site_hut, a_week_of_every_section)
{
    const struct
    {
        int costs;
        std::vector<std::string> lines, absent;
    } cases[] = {
        {1,
         {"Totaal vorige week 1,5 0,5",
          "Maandag 1,0 Goed weer",
          "Dinsdag Regen verwacht",
          "Woensdag 0,5 0,5",
          "Totaal t/m deze week 3,0 1,0",
          "Jan 4,00 8,00 8,00 12,00 12,500 100,00 150,00",
          "Jansen 0,00 12,50 12,50 12,50 50,000 625,00 625,00",
          "Piet 12,00 0,00 12,00 30,000 0,00 360,00",
          "Totaal 725,00 1135,00",
          "Kraan 0,00 2,00 2,00 2,00 617,280 1234,56 1234,56",
          "Stort A Grond 100,00",
          "Stort B Puin 50,00 75,00",
          "Totaal 50,00 175,00",
          "Kosten personeel 725,00 1.135,00",
          "Kosten materieel 1.234,56 1.234,56",
          "Stortkosten 50,00 175,00",
          "Zand Levering zand 80,00 80,00",
          "Totaal 80,00 80,00",
          "Keet Huur keet 40,00 80,00",
          "Totaal 40,00 80,00",
          "Kosten leveranties 80,00 80,00",
          "Kosten diversen 40,00 80,00",
          "Totaal 2.129,56 2.704,56",
          "Woensdag Opmerking aannemer",
          "Donderdag Mededeling werk",
          "Vrijdag Opmerking directie",
          "Zaterdag Veiligheid"},
         {"99,00", "Afspraak vorige week"}},
        {0,
         {"Jan 4,00 8,00 8,00 12,00", "Jansen 0,00 12,50 12,50 12,50", "Piet 12,00 0,00 12,00",
          "Woensdag Opmerking aannemer"},
         {"12,500", "PRIJS", "STORTKOSTEN", "Stort A", "Zand", "Keet", "Kosten personeel",
          "Totaal 725,00"}},
    };
    for (const auto& c : cases) {
        site_hut_report f;
        f.work_report(weeks);
        f.run_site_hut(c.costs);
        if (::testing::Test::HasFatalFailure()) return;
        const std::string all = f.all_lines(0);
        SCOPED_TRACE("costs " + std::to_string(c.costs) + ": " + all);
        for (const std::string& l : c.lines)
            EXPECT_EQ(f.lines_with(l).size(), 1u) << l;
        for (const std::string& l : c.absent)
            EXPECT_FALSE(f.has_line_with(l)) << l;
        EXPECT_TRUE(f.has_line_with("Week 11 (2024-11)"));
        EXPECT_TRUE(f.has_line_with("Weekrapport"));
        EXPECT_EQ(f.options.afdruk, "week");
    }
}

TEST(admi_site_hut, the_seven_days_in_order_and_the_persons_by_name)
{
    site_hut_report f;
    f.work_report(weeks);
    f.run_site_hut();
    const auto lines = f.line_texts(0);
    auto at = [&](const std::string& begin) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(begin, 0) == 0) return int(i);
        return -1;
    };
    const char* days[] = {"Maandag", "Dinsdag",  "Woensdag", "Donderdag",
                          "Vrijdag", "Zaterdag", "Zondag"};
    for (int i = 1; i < 7; ++i)
        EXPECT_LT(at(days[i - 1]), at(days[i])) << days[i];
    EXPECT_LT(at("Jan "), at("Jansen"));
    EXPECT_LT(at("Jansen"), at("Piet"));
    EXPECT_LT(at("Piet"), at("Kraan"));
    // the text sections in their order
    EXPECT_LT(at("Woensdag Opmerking aannemer"), at("Donderdag Mededeling werk"));
    EXPECT_LT(at("Donderdag Mededeling werk"), at("Vrijdag Opmerking directie"));
    EXPECT_LT(at("Vrijdag Opmerking directie"), at("Zaterdag Veiligheid"));
}

TEST(admi_site_hut, a_week_without_rows_prints_its_days_and_a_summary_of_zeros)
{
    for (const bool table : {true, false}) {
        site_hut_report f;
        // without the work administration's table the week is one without rows
        if (table) f.work_report({});
        f.run_site_hut();
        const std::string all = f.all_lines(0);
        SCOPED_TRACE(all);
        EXPECT_TRUE(f.has_line_with("Totaal vorige week 0,0 0,0"));
        EXPECT_TRUE(f.has_line_with("Totaal t/m deze week 0,0 0,0"));
        for (const char* d :
             {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"})
            EXPECT_EQ(f.lines_with(d).size(), 1u) << d;
        EXPECT_TRUE(f.has_line_with("Kosten personeel 0,00 0,00"));
        EXPECT_TRUE(f.has_line_with("Totaal 0,00 0,00"));
        EXPECT_FALSE(f.has_line_with("PERSONEEL"));
        EXPECT_FALSE(f.has_line_with("STORTKOSTEN"));
    }
}

TEST(admi_site_hut, a_name_wider_than_its_column_without_a_blank_ends_in_pieces)
{
    const std::string name = "Qxgrondverzetmachinecombinatieqx";
    site_hut_report f;
    f.work_report({{day(3, 12), "MA", name, "", 3, 10}});
    f.run_site_hut();
    std::string joined;
    int pieces = 0;
    for (const auto& w : f.words())
        if (w.text.size() > 2 && name.find(w.text) != std::string::npos) {
            joined += w.text;
            ++pieces;
        }
    EXPECT_EQ(joined, name) << f.all_lines(0);
    EXPECT_GT(pieces, 1);
    EXPECT_TRUE(f.has_line_with("0,00 3,00 3,00 3,00 10,000 30,00 30,00")) << f.all_lines(0);
}

} // namespace
} // namespace tarnok
