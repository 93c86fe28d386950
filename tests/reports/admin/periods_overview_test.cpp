// The overview of periods and payments as a report of its own: its rows from the
// billing-period records in both layouts, the running dates of a record without an end,
// the years, the withholding, the settlement lines and the message without a start of
// work.

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

#include <array>

namespace tarnok {
namespace {

using text::date;

row_t period(int n, const std::string& dates, const std::string& opmerking)
{
    return {{"post", xbase::value(text::padl(std::to_string(n), 4, U'0'))},
            {"afspraken", xbase::value(dates)},
            {"opmerking", xbase::value(opmerking)}};
}

std::string memo(const std::array<double, 9>& amounts)
{
    std::string out;
    for (double v : amounts)
        out += text::str(v, 15, 2);
    return out;
}

struct overview : dialog_prepared
{
    ui::scripted_prompter prompts;
    ui::scoped_prompter scoped{prompts};

    overview()
    {
        options.afdruk = "overzichttermijnen";
        options.a_kop = "Overzicht betalingen";
    }
    // The contract begun on `aanvang` (dd-mm-yyyy; none when empty) in periods of `weeks`
    // weeks (none when 0).
    void contract(const std::string& aanvang, int weeks)
    {
        document();
        written_item("110010", "");
        work_from(text::date::from_dmy(aanvang), weeks);
    }
    // Period `n` printed on `printed` with the end `end` typed in the dialog, and answered
    // "Definitief".
    void printed(int n, text::date printed, text::date end)
    {
        view.clock = printed;
        prepare_statement(
            "termijnstaat",
            [&](statement_print& p) {
                p.choose_period(n);
                p.page.einddatum = end;
            },
            print_view::print);
    }
};

// Work begun on Wednesday 5 January 2011: 110010 (20000 m3 at 1), the tail item 930010
// (1000 of 1000,00) and the variation 120010 (1 at 500); periods 1 to 4 printed "Definitief"
// with their ends typed, the fourth in 2012. Period 1 holds 10000 of 110010, all of 930010
// and of the variation, a claim of 250 and a discount of 100; periods 2 to 4 2000, 3000 and
// 4000 of 110010.
TEST(admi_periods_overview, periods_of_two_years_in_both_record_layouts)
{
    overview f;
    // 930010 a surcharge of 5 % on the 20000 of items.
    f.administered({{"110010", 20000, 1, "Ontgraven"},
                    {"930010", 1000, 5, "Bouwplaats"},
                    {"120010", 1, 500, "Extra laag", "V", true}},
                   date::from_ymd(2011, 1, 5));
    f.processed("110010", date::from_ymd(2011, 1, 10), 10000);
    f.processed("930010", date::from_ymd(2011, 1, 10), 1000);
    {
        // The variation's quantity typed in the day column of its item row.
        xbase::table& t = f.session.select(f.window.alias);
        const long head = document::first_item_head(t, "120010", true);
        ASSERT_NE(head, 0);
        t.go(head);
        t.skip();
        document::store_day_quantity(f.admi_table(), document::admi_item_of(t),
                                     date::from_ymd(2011, 1, 12), 1);
        f.session.select(f.window.alias);
    }
    f.entry(true, date::from_ymd(2011, 1, 12), 1, 250, "Extra grondwerk");
    f.entry(false, date::from_ymd(2011, 1, 13), -100, 0, "Korting herstraten");
    f.processed("110010", date::from_ymd(2011, 2, 5), 2000);
    f.processed("110010", date::from_ymd(2011, 3, 1), 3000);
    f.processed("110010", date::from_ymd(2012, 1, 10), 4000);
    f.printed(1, date::from_ymd(2011, 2, 1), date::from_ymd(2011, 1, 30));
    f.printed(2, date::from_ymd(2011, 3, 1), date::from_ymd(2011, 2, 14));
    f.printed(3, date::from_ymd(2011, 4, 1), date::from_ymd(2012, 1, 1));
    f.printed(4, date::from_ymd(2012, 2, 1), date::from_ymd(2012, 1, 29));
    // The layout of older versions: the amounts in `totaal`, `hoeveelhd` and `opmerking`.
    // The program writes it no more; documents fixed by those versions still hold it.
    row_t older = period(5,
                         "20120301"
                         "20120130"
                         "20120226",
                         "25.00");
    older["totaal"] = xbase::value(1000.0);
    older["hoeveelhd"] = xbase::value(50.0);
    f.admi_record(older);
    // "Eigenschappen van de administratie": a withholding of 5.000,00.
    f.properties_ok([](admin_info& i) {
        i.inhouding = true;
        i.zekerbedrag = 5000;
    });
    f.print_statement("overzichttermijnen", [](statement_print&) {});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    const std::string all = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Overzicht betalingen", 1));
    const std::vector<std::string> expected = {
        "2011 1 03-01-2011 30-01-2011 10.000,00 1.000,00 500,00 250,00 -100,00 11.650,00",
        "2 31-01-2011 14-02-2011 2.000,00 2.000,00",
        "3 15-02-2011 01-01-2012 3.000,00 3.000,00",
        "2012 4 02-01-2012 29-01-2012 4.000,00 4.000,00",
        "5 30-01-2012 26-02-2012 1.000,00 50,00 25,00 1.075,00",
    };
    for (const std::string& l : expected)
        EXPECT_TRUE(f.has_line_with(l, 1)) << l << " in " << all;
    EXPECT_TRUE(f.has_line_with(
        "Totaal termijnen 20.000,00 1.050,00 25,00 500,00 250,00 -100,00 21.725,00", 1))
        << all;
    EXPECT_TRUE(f.has_line_with("Bedrag van de inhouding -5.000,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Totaal betaald in termijnen 16.725,00", 1)) << all;
    EXPECT_FALSE(f.has_line_with("Afrekenstaat", 1)) << "settlement lines only when asked";

    // The new year stands half a line further down.
    const auto* p3 = f.word("01-01-2012");
    const auto* p4 = f.word("29-01-2012");
    const auto* p2 = f.word("14-02-2011");
    ASSERT_TRUE(p2 && p3 && p4);
    EXPECT_GT(p4->y_min - p3->y_min, (p3->y_min - p2->y_min) * 1.4);
}

// Work begun on Monday 8 January 2024: 110010, 1000 m3 at 20 by contract, 500 processed and
// a claim of 250 in period 1, printed "Definitief"; the overview from the dialog with the
// settlement lines and 500 of other payments typed.
TEST(admi_periods_overview, the_settlement_lines_with_the_ten_percent_rule)
{
    dialog_prepared f;
    f.administered({{"110010", 1000, 20, "Ontgraven"}}, date::from_ymd(2024, 1, 8));
    f.processed("110010", date::from_ymd(2024, 1, 10), 500);
    f.entry(true, date::from_ymd(2024, 1, 11), 1, 250, "Extra grondwerk");
    f.prepare_statement(
        "termijnstaat", [](statement_print& p) { p.choose_period(1); }, print_view::print);
    f.print_statement("overzichttermijnen", [&](statement_print& p) {
        f.options.a_overzichtafreken = 1;
        p.page.overig = "500.00";
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string all = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("1 08-01-2024 04-02-2024 10.000,00 250,00 10.250,00", 1))
        << "4 weeks: " << all;
    EXPECT_TRUE(f.has_line_with("Aannemingssom 20.000,00", 1)) << all;
    // Less work -10.000,00 less the claim, raised by its 10 % and the other payments.
    EXPECT_TRUE(f.has_line_with("Minderwerk -8.275,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Totaal betaald 11.725,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Afrekenstaat 1.475,00", 1)) << all;
}

// Period 1 printed "Definitief", then the start of work cleared in the administration's
// properties.
TEST(admi_periods_overview, without_a_start_of_work_it_says_so_and_draws_nothing)
{
    overview f;
    f.administered({{"110010", 100, 1, "Ontgraven"}}, date::from_ymd(2011, 1, 5));
    f.processed("110010", date::from_ymd(2011, 1, 10), 100);
    f.printed(1, date::from_ymd(2011, 2, 1), date::from_ymd(2011, 1, 30));
    ASSERT_EQ(f.object->getlaatstetermijn(f.window.alias + "admi"), 1);
    f.properties_ok([](admin_info& i) { i.aanvang = {}; });
    f.object.reset();
    for (const char* copy : {"zp", "admi"})
        if (f.session.used(copy)) f.session.close(copy);
    f.print_copies();
    f.options.afdruk = "overzichttermijnen";
    f.prompts.answer(ui::button::ok);
    f.run();
    ASSERT_EQ(f.prompts.questions.size(), 1u);
    EXPECT_EQ(f.prompts.questions[0].text, "Er is geen aanvangsdatum ingevoerd.");
    EXPECT_EQ(f.line_texts(1), std::vector<std::string>{"Bladnr. 1 van 1"});
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_periods_overview, a_short_or_damaged_record_reads_as_zero_and_running_dates)
{
    overview f;
    f.contract("03-01-2011", 0);
    // Records cut short or damaged outside the program: its fixing always writes all three
    // dates and nine amounts of fifteen characters.
    f.admi_record(period(1, "2011020120110", "12.5x"));
    f.admi_record(period(2,
                         "20110301"
                         "2011xx31"
                         "20110227",
                         memo({300, 0, 0, 0, 0, 0, 0, 0, 0})));
    f.print_copies();
    f.run();
    const std::string all = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("2011 1 03-01-2011 31-01-2011 12,50 12,50", 1))
        << "no weeks digit: four weeks; the amount read as far as it is a number: " << all;
    EXPECT_TRUE(f.has_line_with("2 01-02-2011 27-02-2011 300,00 300,00", 1))
        << "a damaged start date gives the running date: " << all;
}

} // namespace
} // namespace tarnok
