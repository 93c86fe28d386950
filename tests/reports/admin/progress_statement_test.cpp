// The progress statement as the print dialog prepares it on an administered document and
// the frame draws it: the item pages by part with their subtotals, overruns and claims, remarks
// with their week remarks, the summary groups, the amount page with withholding and VAT, the
// mode of the amount page alone and the signature page.

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tarnok {
namespace {

using text::date;

// Work begun on `begun` in periods of four weeks: 110010 "Ontgraven" under heading 11, 20 m3
// at 50 by contract, processed 20 in period 1 and 21 more in period 2; the tail item 930010
// "Bouwplaats" of 10 euro, 6 processed in period 1 and 3 in period 2; a claim of 300 in
// period 2; then the `more` items.
struct progress : dialog_prepared
{
    explicit progress(date begun = date::from_ymd(2024, 1, 8),
                      const std::vector<priced_item>& more = {}, bool sub_order = false)
    {
        this->sub_order = sub_order;
        env.xakkoord = [this](const std::string& t, const std::string&, int) {
            said.push_back(t);
            return std::string();
        };
        std::vector<priced_item> items = {{"110010", 20, 50, "Ontgraven"},
                                          {"930010", 10, 1, "Bouwplaats"}};
        items.insert(items.end(), more.begin(), more.end());
        administered(items, begun, {"11", "Grondwerk"});
        signed_by(1, 1);
        processed("110010", begun + 2, 20);
        processed("930010", begun + 2, 6);
        processed("110010", begun + 29, 21);
        processed("930010", begun + 29, 3);
        entry(true, begun + 30, 1, 300,
              "Extra grondwerk\\par\r\ntweede regel\\par\r\nderde regel");
    }
    std::vector<std::string> said;
    // Period `n` chosen in the preview, `choose` typed into the page.
    template <class Choose> void statement(int n, Choose choose)
    {
        print_statement("termijnstaat", [&](statement_print& p) {
            p.choose_period(n);
            choose(p);
        });
    }
    void statement(int n)
    {
        statement(n, [](statement_print&) {});
    }
    // Period `n` printed and fixed "Definitief".
    void printed(int n)
    {
        prepare_statement(
            "termijnstaat", [&](statement_print& p) { p.choose_period(n); }, print_view::print);
    }
};

TEST(admi_progress_statement, items_overruns_claims_amounts_and_signature)
{
    progress f;
    f.printed(1);
    f.statement(2);
    ASSERT_EQ(f.pages(), 6) << "items, tail, overruns, claims, amount page, signature: "
                            << f.all_lines();
    EXPECT_TRUE(f.has_line_with("Termijn 2", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("GRONDWERK", 1));
    EXPECT_TRUE(f.has_line_with("Ontgraven", 1));
    EXPECT_TRUE(f.has_line_with("Verwerkt van het subtotaal 1.000,00", 1))
        << "no more than the contract: " << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Verwerkt van de staartkosten 9,00", 2)) << f.all_lines(2);
    EXPECT_TRUE(f.has_line_with("Overschrijdingen verrekenbare hoeveelheden 1.050,00", 3))
        << "21 beyond the contract at 50: " << f.all_lines(3);
    EXPECT_TRUE(f.has_line_with("Extra grondwerk", 4));
    EXPECT_TRUE(f.has_line_with("Extra declaraties 300,00", 4))
        << "a claim of three lines counts once: " << f.all_lines(4);

    EXPECT_EQ(f.page_of("Termijnbedrag"), 5);
    const std::vector<std::string> amounts = {
        "Verwerkt van het subtotaal 1.000,00 0,00 1.000,00",
        "Verwerkt van de staartkosten 6,00 3,00 9,00",
        "Overschrijdingen 0,00 1.050,00 1.050,00",
        "Extra declaraties 0,00 300,00 300,00",
        "Totaal 1.006,00 1.353,00 2.359,00",
        "Omzetbelasting 21,0% over 1.353,00 284,13",
        "Totaal te declareren bedrag 1.637,13",
    };
    for (const std::string& l : amounts)
        EXPECT_TRUE(f.has_line_with(l, 5)) << l << " in " << f.all_lines(5);
    EXPECT_FALSE(f.has_line_with("Kortingen", 5)) << "no discounts";
    EXPECT_FALSE(f.has_line_with("inhouding", 5)) << "withholding in period 1 only";
    EXPECT_TRUE(f.has_line_with("VOOR AKKOORD NAMENS DE DIRECTIE:", 6));
    EXPECT_TRUE(f.has_line_with("Bladnr. 6 van 6", 6));
}

TEST(admi_progress_statement, the_amount_page_by_period_and_document)
{
    struct amount_case
    {
        const char* why;
        int termijn, tonen, apartstaart;
        date begun;
        bool deelopdracht;
        std::vector<std::string> present, absent;
        int pages;
    };
    const date january = date::from_ymd(2024, 1, 8);
    const amount_case cases[] = {
        {"period 1 with its withholding",
         1,
         1,
         1,
         january,
         false,
         {"Bedrag van de inhouding -500,00", "Omzetbelasting 21,0% over 506,00 106,26",
          "Totaal te declareren bedrag 612,26"},
         {},
         4},
        // Monday 6 August 2012: period 2 ends on Sunday 30 September.
        {"ending 30 September 2012",
         2,
         1,
         1,
         date::from_ymd(2012, 8, 6),
         false,
         {"Omzetbelasting 19,0% over 1.353,00 257,07"},
         {},
         6},
        // Monday 13 August: it ends on Sunday 7 October, after the rate changed on the 1st.
        {"ending 7 October 2012",
         2,
         1,
         1,
         date::from_ymd(2012, 8, 13),
         false,
         {"Omzetbelasting 21,0% over 1.353,00 284,13"},
         {},
         6},
        // Its overruns count in the sub-total: no page of their own.
        {"a sub-order",
         2,
         1,
         1,
         january,
         true,
         {"Verwerkt van het subtotaal 1.000,00 1.050,00 2.050,00"},
         {"Overschrijdingen 0,00 1.050,00 1.050,00"},
         5},
        {"the amount page alone", 2, 4, 1, january, false, {"Termijnbedrag"}, {"Ontgraven"}, 2},
        {"tail items not apart",
         2,
         1,
         0,
         january,
         false,
         {"Verwerkt van de besteksposten 1.009,00"},
         {},
         5},
    };
    for (const amount_case& c : cases) {
        progress f(c.begun, {}, c.deelopdracht);
        // "Eigenschappen van de administratie": a withholding of 500.
        f.properties_ok([](admin_info& i) {
            i.inhouding = true;
            i.zekerbedrag = 500;
        });
        if (c.termijn == 2) f.printed(1);
        const int tonen = c.tonen, apartstaart = c.apartstaart;
        f.statement(c.termijn, [&](statement_print& p) {
            p.page.lntonen = tonen;
            f.options.a_termijnapartstaart = apartstaart;
        });
        EXPECT_EQ(f.pages(), c.pages) << c.why << ": " << f.all_lines();
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t)) << c.why << ": " << t << " in " << f.all_lines();
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t)) << c.why << ": " << t;
    }
}

TEST(admi_progress_statement, a_remark_gathers_its_week_remarks)
{
    progress f;
    f.item_remark("110010", "Let op kabels");
    f.week_remark("110010", date::from_ymd(2024, 2, 12), "Regen");
    f.week_remark("110010", date::from_ymd(2024, 1, 15), "Buiten de termijn");
    f.printed(1);
    f.statement(2, [&](statement_print&) { f.options.a_opmerkingen = 1; });
    EXPECT_TRUE(f.has_line_with("Let op kabels", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Week 6: Regen", 1)) << "the week of the work: " << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("Buiten de termijn"));
}

TEST(admi_progress_statement, the_summary_groups_by_the_first_digits)
{
    // 110020 10 at 20 and, under heading 12, 120010 7 at 10, all processed in period 1.
    progress f(date::from_ymd(2024, 1, 8),
               {{"110020", 10, 20, "Aanvullen"}, {"120010", 7, 10, "Bestraten"}});
    ASSERT_NE(f.written_heading("12", "Verhardingen"), 0);
    f.processed("110020", date::from_ymd(2024, 1, 10), 10);
    f.processed("120010", date::from_ymd(2024, 1, 10), 7);
    f.statement(1, [&](statement_print&) {
        f.options.a_samenvatting = 1;
        f.options.a_samenvattingcijfers = 2;
    });
    const std::string all = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Grondwerk 1.200,00", 1)) << all;
    EXPECT_TRUE(f.has_line_with("Verhardingen 70,00", 1)) << all;
    EXPECT_FALSE(f.has_line_with("Ontgraven", 1));
}

TEST(admi_progress_statement, the_same_text_on_every_run_and_in_every_locale)
{
    auto text_of = [](const char* locale) {
        if (locale) std::setlocale(LC_ALL, locale);
        progress f;
        f.printed(1);
        f.statement(2);
        std::string out = f.all_lines();
        std::setlocale(LC_ALL, "C");
        return out;
    };
    const std::string first = text_of(nullptr);
    EXPECT_EQ(text_of(nullptr), first);
    EXPECT_EQ(text_of("C"), first);
    EXPECT_EQ(text_of("nl_NL.UTF-8"), first) << "where the locale is installed";
    EXPECT_NE(first.find("1.637,13"), std::string::npos);
}

// Periods 1 to 3 printed "Definitief", period 4 (1 to 28 April) shown with "Overzicht
// betalingen" and the amount page alone: 110020, 10 at 10, processed 10 in period 3 and 7 in
// period 4; the overview's period 4 is the statement's, also where a saved record of period 4
// disagrees with its quantities, as no print of the program leaves it (the administration
// changed outside it).
TEST(admi_progress_statement, its_overview_takes_this_period_from_the_statement)
{
    for (const bool disagreeing : {false, true}) {
        progress f(date::from_ymd(2024, 1, 8), {{"110020", 100, 10, "Aanvullen"}});
        f.processed("110020", date::from_ymd(2024, 3, 5), 10);
        f.processed("110020", date::from_ymd(2024, 4, 2), 7);
        for (int n = 1; n <= 3; ++n)
            f.printed(n);
        if (disagreeing)
            f.fixed_period(4, date::from_ymd(2024, 4, 29), date::from_ymd(2024, 4, 1),
                           date::from_ymd(2024, 4, 28), {9999, 0, 0, 0, 0, 0, 0, 0, 0});
        f.statement(4, [&](statement_print& p) {
            p.page.lntonen = 4;
            f.options.a_overzichtbetalingen = 1;
        });
        const int page = f.page_of("Overzicht betalingen");
        ASSERT_GT(page, 0) << f.all_lines();
        SCOPED_TRACE(std::to_string(disagreeing) + ": " + f.all_lines(page));
        for (const char* l :
             {"1 08-01-2024 04-02-2024 1.000,00 6,00 1.006,00",
              "2 05-02-2024 03-03-2024 3,00 1.050,00 300,00 1.353,00",
              "3 04-03-2024 31-03-2024 100,00 100,00", "4 01-04-2024 28-04-2024 70,00 70,00",
              "Totaal termijnen 1.170,00 9,00 1.050,00 300,00 2.529,00"})
            EXPECT_TRUE(f.has_line_with(l, page)) << l;
        EXPECT_FALSE(f.has_line_with("9.999,00", page)) << "not the saved record of period 4";
        EXPECT_FALSE(f.has_line_with("Aanvullen")) << "the amount page alone";
    }
}

// A thousand items of 1 at 0,10, each processed 1 in period 1, besides 110010's 1.000,00.
TEST(admi_progress_statement, a_thousand_lines_of_ten_cents_add_up_to_the_cent)
{
    std::vector<priced_item> items;
    for (int n = 1; n <= 1000; ++n)
        items.push_back({"2" + text::padl(std::to_string(n), 4, U'0') + "0", 1, 0.10, "Post"});
    progress f(date::from_ymd(2024, 1, 8), items);
    for (const priced_item& i : items)
        f.processed(i.item, date::from_ymd(2024, 1, 10), 1);
    f.statement(1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(f.has_line_with("210000 Post m3 1,00 V 1,00 1,00 0,10 0,10")) << "the last";
    EXPECT_TRUE(f.has_line_with("Verwerkt van het subtotaal 1.100,00"));
    const int amounts = f.page_of("Termijnbedrag");
    ASSERT_GT(amounts, 0);
    EXPECT_TRUE(f.has_line_with("Verwerkt van het subtotaal 0,00 1.100,00 1.100,00", amounts))
        << f.all_lines(amounts);
}

} // namespace
} // namespace tarnok
