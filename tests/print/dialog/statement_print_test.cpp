/*
 * Runs the preparation of statements from booked work to print rows and totals, for the progress
 * statement, the final account and the closing account. A test books work, claims and discounts
 * through made, refreshes the print copies, opens a statement_print, sets choices on its page and
 * calls prepare(); the results are then read from the rows, the report_context, the options in o
 * and the store. The copies must be refreshed after booking, since the statement reads them and
 * not the latest entries. Several tests run their cases in turn on one administration, where the
 * periods fixed by one case are the starting point of the next, so the order of those cases
 * matters. The last tests go beside this path: one sets up the whole print dialog, another calls
 * leave_span_only() on rows made by hand.
 */
#include "statement_fixture.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"
#include "print/dialog/rawtemp_rows.h"

#include <algorithm>

namespace tarnok {

namespace {

// The part of a print row that the expectations compare. Equality is exact, also for the amount,
// so amounts expected through it must come out of the calculation as the very same double.
struct shown
{
    std::string part, item;
    int regelnr;
    double bedrag;
    bool operator==(const shown&) const = default;
};

// Lets a failed comparison print the rows in readable form.
std::ostream& operator<<(std::ostream& os, const shown& s)
{
    return os << s.part << " " << s.item << " " << s.regelnr << " " << s.bedrag;
}

// Keeps the order of the rows, so comparing two lists also checks how the statement is sorted. The
// item number is cut to its first six characters: "01001000" becomes "010010".
std::vector<shown> items(const print_rows& rows)
{
    std::vector<shown> out;
    for (const print_row& r : rows.rows)
        out.push_back(
            {r.bestekdeel, text::rtrim(text::left(r.indicatief, 6)), int(r.regelnr), r.bedrag});
    return out;
}

using statement_prep = statement_fixture;

} // namespace

TEST_F(statement_prep, the_first_period_not_fixed_is_chosen_and_its_dates_shown)
{
    // Four weeks a period from Monday 1 October 2012, the week work began.
    const auto start_of = [](int n) { return text::date::from_ymd(2012, 10, 1) + (n - 1) * 28; };
    admi_object& administration = made->administration();
    // Hides the fixture's function of the same name within this test, so that each statement is
    // built on the administration whose startdatum is checked below.
    const auto opened = [&] { return statement_print(s, administration, store, o, doc, env); };
    // Statements print from the first day report on.
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    copy_again();
    struct fixed_case
    {
        const char* name;
        int fixed, chosen;
    };
    // A later start typed into the properties is not yet in the print copies.
    ASSERT_TRUE(
        made->properties(2, [](admin_info& i) { i.aanvang = text::date::from_ymd(2013, 1, 9); }));
    statement_print from_copy = opened();
    ASSERT_TRUE(from_copy.open("termijnstaat"));
    EXPECT_EQ(from_copy.page.startdatum, start_of(1)) << "read from the print copy";
    change_properties([](admin_info& i) { i.aanvang = text::date::from_ymd(2012, 10, 3); });

    int fixed = 0;
    for (const fixed_case& c : {fixed_case{"none fixed", 0, 1}, fixed_case{"1 fixed", 1, 2},
                                fixed_case{"3 fixed", 3, 4}}) {
        // The counter lives outside the loop over the cases, so periods add up: the case "3 fixed"
        // only fixes periods 2 and 3, as period 1 is there already. The arguments are the number,
        // the day after the period, its first day and its last day; for period 1 that is 29
        // October, 1 October and 28 October.
        for (; fixed < c.fixed; ++fixed)
            ASSERT_EQ(made->fix_period(fixed + 1, start_of(fixed + 2), start_of(fixed + 1),
                                       start_of(fixed + 2) - 1),
                      1);
        copy_again();
        statement_print p = opened();
        ASSERT_TRUE(p.open("termijnstaat")) << c.name;
        // The chosen period is one past the last fixed. With 3 fixed it is period 4, which starts
        // on 1 October plus 84 days, 24 December 2012.
        EXPECT_EQ(p.page.termijn, c.chosen) << c.name;
        EXPECT_EQ(administration.startdatum, start_of(c.chosen)) << c.name;
        EXPECT_EQ(p.page.einddatum, start_of(c.chosen + 1) - 1) << c.name;
    }
    change_properties([](admin_info& i) { i.aanvang = {}; });
    // The answer has to be queued before open() asks its question; the text of that question is
    // looked up afterwards among those recorded.
    made->prompts().answer(ui::button::ok);
    EXPECT_FALSE(opened().open("termijnstaat")) << "without a start of work it does not open";
    ASSERT_FALSE(made->prompts().questions.empty());
    EXPECT_EQ(made->prompts().questions.back().text,
              "Er is nog geen aanvangsdatum ingevoerd. (menukeuze Bestand - Eigenschappen)");
    change_properties([](admin_info& i) { i.aanvang = text::date::from_ymd(2012, 10, 3); });
    ASSERT_TRUE(opened().open("termijnstaat"));
    // The start of work is filled in again and open() has just succeeded, so the refusal that
    // follows can only come from the closed copy.
    s.close("admi");
    EXPECT_FALSE(opened().open("termijnstaat")) << "without the print copy admi";
}

TEST_F(statement_prep, the_previous_period_pass_leaves_what_was_earned_in_the_period)
{
    using text::date;
    admi_object& administration = made->administration();
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // Period 1 (1-28 October): 10 of 1250 m3 at 10.00, 310 of 300 m3 at 2.50 (10 over),
    // 60 of 80 m2 at 12.75; printed and fixed.
    made->booked("010010", date::from_ymd(2012, 10, 10), 10);
    // Work over the estimated quantity is split off: 300 of the 310 m3 give the 750 of the item
    // itself, the other 10 give 25 as an overrun in part 25.
    made->booked("010020", date::from_ymd(2012, 10, 10), 310);
    made->booked("010030", date::from_ymd(2012, 10, 10), 60);
    copy_again();
    {
        // The scope ends this first statement before more work is booked. Its only lasting effect
        // is the fixed period 1, which the statements of period 2 need as the period before them.
        statement_print first(s, administration, store, o, doc, env);
        ASSERT_TRUE(first.open("termijnstaat"));
        first.page.lntonen = 3;
        report_context run;
        print_rows rows;
        // Preparing with print_view::print is what fixes the period; a preview would leave period
        // 1 open and the next statement would choose it again.
        ASSERT_TRUE(first.prepare("termijnstaat", print_view::print, run, rows));
        // Period 1 has no pass before it: its amounts are those up to its end.
        EXPECT_EQ(items(rows), (std::vector<shown>{{"23", "010010", 0, 100},
                                                   {"23", "010010", 1, 0},
                                                   {"23", "010020", 0, 750},
                                                   {"23", "010020", 1, 0},
                                                   {"23", "010030", 0, 765},
                                                   {"23", "010030", 1, 0},
                                                   {"24", "949990", 0, 0},
                                                   {"24", "949990", 1, 0},
                                                   {"25", "010020", 0, 25},
                                                   {"25", "010020", 1, 25}}));
        // The three items give 100, 750 and 765 and the overrun adds 25.
        EXPECT_DOUBLE_EQ(run.pntotaal, 1640);
        ASSERT_EQ(administration.getlaatstetermijn("docadmi"), 1) << "fixed";
    }
    // Period 2 (29 October-25 November): 5 more m3, 20 m3 taken back, 30 more m2 (10 over).
    made->booked("010010", date::from_ymd(2012, 11, 5), 5);
    // Taking 20 m3 back brings the item from 310 to 290, below its 300. The item itself falls from
    // 750 to 725, which is -25, and its overrun of 25 disappears, which is another -25. The third
    // item goes from 60 to 90 m2: 20 m2 fill it up to 80 and give 255, the other 10 are an overrun
    // of 127.50.
    made->booked("010020", date::from_ymd(2012, 11, 5), -20);
    made->booked("010030", date::from_ymd(2012, 11, 5), 30);
    struct split_case
    {
        bool split;
        std::vector<shown> expected;
    };
    // Both cases preview the same period, and a preview fixes nothing, so the second starts from
    // the same state as the first. The totals checked below are the same for both: the choice
    // moves overruns between rows and does not change what was earned.
    for (const split_case& c :
         {split_case{true,
                     {{"23", "010010", 0, 50},
                      {"23", "010010", 1, 0},
                      {"23", "010020", 0, -25},
                      {"23", "010020", 1, 0},
                      {"23", "010030", 0, 255},
                      {"23", "010030", 1, 0},
                      {"24", "949990", 0, 0},
                      {"24", "949990", 1, 0},
                      {"25", "010030", 0, 127.5},
                      {"25", "010030", 1, 127.5}}},
          // The overrun stays among the items; the one gone since period 1 is taken back.
          split_case{false,
                     {{"23", "010010", 0, 50},
                      {"23", "010010", 1, 0},
                      {"23", "010020", 0, -25},
                      {"23", "010020", 1, 0},
                      {"23", "010020", 2, -25},
                      {"23", "010030", 0, 255},
                      {"23", "010030", 1, 0},
                      {"23", "010030", 2, 127.5},
                      {"24", "949990", 0, 0},
                      {"24", "949990", 1, 0}}}}) {
        SCOPED_TRACE(c.split ? "overruns apart" : "overruns among the items");
        copy_again();
        statement_print p(s, administration, store, o, doc, env);
        ASSERT_TRUE(p.open("termijnstaat"));
        ASSERT_EQ(p.page.termijn, 2);
        p.page.lntonen = 3;
        p.page.splitsen = c.split;
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
        EXPECT_EQ(items(rows), c.expected);
        // What was earned before the period and up to its end, the overruns apart.
        EXPECT_DOUBLE_EQ(run.totsub, 100 + 750 + 765);
        // Up to the end of period 2 the items stand at 15 m3 at 10.00, 290 m3 at 2.50 and 80 m2 at
        // 12.75. Overruns are kept out of this sum and are in tmmeerwerk.
        EXPECT_DOUBLE_EQ(run.tmsub, 150 + 725 + 1020);
        EXPECT_DOUBLE_EQ(run.totmeerwerk, 25);
        EXPECT_DOUBLE_EQ(run.tmmeerwerk, 127.5);
        // Comes to 382.50, the difference between the two pairs of totals above: 1895 less 1615
        // for the items, 127.50 less 25 for the overruns.
        EXPECT_DOUBLE_EQ(run.pntotaal, 50 - 25 + 255 - 25 + 127.5);
        EXPECT_EQ(run.ntermijn, 2);
        EXPECT_EQ(run.startdatum, date::from_ymd(2012, 10, 29)) << "dates restored";
        EXPECT_EQ(run.enddatum, date::from_ymd(2012, 11, 25));
        // 29 October 2012 opens the fifth week counted from 1 October and is in calendar week 44.
        EXPECT_EQ(run.startweek, " (Week 5 2012-44)");
        for (const print_row& r : rows.rows)
            EXPECT_EQ(r.opmaakcode, "") << "format codes emptied";
    }
}

TEST_F(statement_prep, thinning_keeps_only_what_moved_in_the_period)
{
    using text::date;
    // The discount over the items worked out by the administration itself.
    change_properties([](admin_info& i) { i.korting = 1; });
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // Period 1: all three items worked, two of them over their quantity; the second
    // declared complete.
    made->booked("010010", date::from_ymd(2012, 10, 10), 10);
    made->booked("010020", date::from_ymd(2012, 10, 10), 310);
    made->booked("010030", date::from_ymd(2012, 10, 10), 90);
    made->declare_complete("010020", date::from_ymd(2012, 10, 20));
    // Period 1 has to be fixed before the new bookings, so that they fall in a period of their own
    // and there is an earlier state to compare with.
    print_and_fix(1);
    // Period 2: only the third worked; the first declared complete; a claim and a discount.
    made->booked("010030", date::from_ymd(2012, 11, 5), 5);
    // No quantity of the first item is booked in this period. Being declared complete is enough to
    // keep its rows, with amounts of 0; the second item was completed in period 1 and loses them.
    made->declare_complete("010010", date::from_ymd(2012, 11, 12));
    // The claim takes this date, and its item number in the expected rows, 121106, is made of it:
    // year, month and day.
    made->report_date(date::from_ymd(2012, 11, 6));
    ASSERT_TRUE(made->add_claim("post", 1, 80, "Meerwerk november"));
    ASSERT_TRUE(made->add_discount(date::from_ymd(2012, 11, 7), -30, "Korting november"));
    // Kept: the item finished in the period, the worked one, the surcharge and discount
    // items and the claim; gone: the item finished in period 1 and the discount entry.
    struct split_case
    {
        bool split;
        std::vector<shown> expected;
    };
    for (const split_case& c : {split_case{true,
                                           {{"23", "010010", 0, 0},
                                            {"23", "010010", 1, 0},
                                            {"23", "010030", 0, 0},
                                            {"23", "010030", 1, 0},
                                            {"24", "918870", 0, 0},
                                            {"24", "918870", 1, 0},
                                            {"24", "949990", 0, 0},
                                            {"24", "949990", 1, 0},
                                            {"25", "010030", 0, 63.75},
                                            {"25", "010030", 1, 63.75},
                                            {"27", "121106", 0, 80}}},
                                // The idle item's overrun goes, the worked one's stays.
                                split_case{false,
                                           {{"23", "010010", 0, 0},
                                            {"23", "010010", 1, 0},
                                            {"23", "010030", 0, 0},
                                            {"23", "010030", 1, 0},
                                            {"23", "010030", 2, 63.75},
                                            {"24", "918870", 0, 0},
                                            {"24", "918870", 1, 0},
                                            {"24", "949990", 0, 0},
                                            {"24", "949990", 1, 0},
                                            {"27", "121106", 0, 80}}}}) {
        SCOPED_TRACE(c.split ? "overruns apart" : "overruns among the items");
        copy_again();
        statement_print p = opened();
        ASSERT_TRUE(p.open("termijnstaat"));
        ASSERT_EQ(p.page.termijn, 2);
        // With this choice, items that stood still in the period are left out. It is set after
        // open(), which fills the page with its own starting values.
        p.page.lntonen = 3;
        p.page.splitsen = c.split;
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
        EXPECT_EQ(items(rows), c.expected);
    }
}

TEST_F(statement_prep, only_the_back_page_keeps_the_parts_above_the_items_and_one_empty_row)
{
    using text::date;
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // 90 of 80 m2 at 12.75, a claim and a discount, all in period 1.
    made->booked("010030", date::from_ymd(2012, 10, 10), 90);
    made->report_date(date::from_ymd(2012, 10, 10));
    ASSERT_TRUE(made->add_claim("post", 1, 80, "Meerwerk oktober"));
    ASSERT_TRUE(made->add_discount(date::from_ymd(2012, 10, 11), -30, "Korting oktober"));
    copy_again();
    report_context run;
    // The first row is empty and takes the place of the items and the part 24 rows. Behind it come
    // the overrun, the claim and the discount, parts 25, 27 and 29, in that order.
    const print_rows rows = previewed_with_lines(4, run);
    EXPECT_EQ(items(rows), (std::vector<shown>{{"", "", 0, 0},
                                               {"25", "010030", 0, 127.5},
                                               {"25", "010030", 1, 127.5},
                                               {"27", "121010", 0, 80},
                                               {"29", "121011", 0, -30}}));
    // The back page leaves the figures whole.
    EXPECT_DOUBLE_EQ(run.pntotaal, 1020 + 127.5 + 80 - 30);
    EXPECT_EQ(o.a_tonen, 4);
    EXPECT_EQ(o.afdruk, "termijn");
}

TEST_F(statement_prep, the_high_vat_rate_follows_the_period_table_and_retention_only_period_one)
{
    using text::date;
    // One administration to build and what its print must give. claims and fixed_until describe
    // what happened before the print, period is the one printed, and the last three numbers are
    // the expected rate, retention and VAT.
    struct vat_case
    {
        const char* name;
        date start_of_work;
        // Claims of 1000 added on these days; the periods fixed before the print, each up to
        // its end.
        std::vector<date> claims;
        std::vector<date> fixed_until;
        int period;
        double percentage, retention, vat;
    };
    int cases = 0;
    // The first two cases lie on both sides of the change of rate: a period that ends on 30
    // September 2012 has 19 %, one that ends on 1 October has 21 %. The retention of 250 lowers
    // the base first, so the VAT is 19 % or 21 % of 750: 142.50 or 157.50. The third case has the
    // full 1000 as its base and gives 210.
    for (const vat_case& c : {vat_case{"ends 30 September 2012",
                                       date::from_ymd(2012, 9, 5),
                                       {date::from_ymd(2012, 9, 10)},
                                       {},
                                       1,
                                       19.0,
                                       250,
                                       142.5},
                              vat_case{"fixed up to 1 October 2012",
                                       date::from_ymd(2012, 9, 5),
                                       {date::from_ymd(2012, 9, 10)},
                                       {date::from_ymd(2012, 10, 1)},
                                       1,
                                       21.0,
                                       250,
                                       157.5},
                              vat_case{"period 2 keeps no retention",
                                       date::from_ymd(2012, 10, 3),
                                       {date::from_ymd(2012, 10, 10), date::from_ymd(2012, 11, 5)},
                                       {date::from_ymd(2012, 10, 28)},
                                       2,
                                       21.0,
                                       0,
                                       210}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder and an administration of its own, because start of work and
        // fixed periods differ and must not carry over.
        const std::filesystem::path own = folder() / ("case" + std::to_string(++cases));
        std::filesystem::create_directories(own);
        auto m = administered_sample(own, [&](admin_info& i) {
            i.aanvang = c.start_of_work;
            i.weken = 4;
            i.client_signs = true;
            i.inhouding = true;
            i.zekerbedrag = 250;
        });
        ASSERT_TRUE(m->day_report(c.start_of_work, "Aanvang werk"));
        for (const date d : c.claims) {
            m->report_date(d);
            ASSERT_TRUE(m->add_claim("post", 1, 1000, "Meerwerk"));
        }
        // Work that starts on Wednesday 5 September 2012 has its first period run from Monday 3
        // September. Each following period starts the day after the one before it ended, so the
        // fixed periods join without a gap.
        date start = admi_object::eerstemaandagvanaanvangwerk(c.start_of_work);
        for (std::size_t n = 0; n < c.fixed_until.size(); ++n) {
            ASSERT_EQ(m->fix_period(int(n) + 1, c.fixed_until[n] + 1, start, c.fixed_until[n]), 1);
            start = c.fixed_until[n] + 1;
        }
        // Comes after the fixing, so that the copies hold the fixed periods.
        make_print_copies(*m, own);
        // Replaces the fixture's document for this case; the statement below must describe the
        // administration just built and not the fixture's own.
        doc = statement_document_of(m->settings(), "doc");
        statement_print p(m->session(), m->administration(), store, o, doc, env);
        ASSERT_TRUE(p.open("termijnstaat"));
        // Needed in the second case, where period 1 is already fixed and open() would go on to
        // period 2.
        p.choose_period(c.period);
        // A later end date in the picker does not change the rate.
        p.page.einddatum = date::from_ymd(2013, 1, 31);
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
        EXPECT_EQ(run.btwhoogperc, c.percentage);
        EXPECT_EQ(run.pninhoudingbedrag, c.retention);
        EXPECT_DOUBLE_EQ(run.inbtwhoogecht, c.vat);
        // The retention lowers the base of the VAT and not the amount of the period, which stays
        // 1000. In the third case the claim of period 1 is left out as well.
        EXPECT_DOUBLE_EQ(run.pntotaal, 1000);
        EXPECT_EQ(run.pnsignopdrachtgever, 1) << "the client signs";
        EXPECT_DOUBLE_EQ(m->administration().tdeclaraties, 1000) << "what a fixing takes";
        EXPECT_EQ(m->administration().talias, "doc");
    }
}

TEST_F(statement_prep, earlier_periods_fixed_without_vat_bases_count_as_high_rate)
{
    // A claim of 2 x 100 added on 15 October 2012, then periods 1 and 2 fixed through
    // "Definitief": their records hold the claim and no VAT bases.
    const auto start_of = [](int n) { return text::date::from_ymd(2012, 10, 1) + (n - 1) * 28; };
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    made->report_date(text::date::from_ymd(2012, 10, 15));
    ASSERT_TRUE(made->add_claim("post", 2, 100, "Meerwerk oktober"));
    for (int n = 1; n <= 2; ++n)
        ASSERT_EQ(made->fix_period(n, start_of(n + 1) + 1, start_of(n), start_of(n + 1) - 1), 1)
            << "period " << n;
    xbase::table& own = s.get("docadmi");
    // Reads the high VAT base from the record of period 2 itself: 15 characters from position 60
    // of "opmerking". The field is padded to 135 first, so that substr() stays within the text
    // when the field is shorter. The filter is lifted to see all records, and the guard keeps the
    // caller's place in the table, which the statement uses too.
    auto base_of_period_2 = [&own] {
        const xbase::position_guard keep(own);
        own.set_filter(nullptr);
        for (own.go_top(); !own.eof(); own.skip())
            if (text::rtrim(own.get("post").as_string()) == "0002" &&
                !text::alltrim(own.get("afspraken").as_string()).empty())
                return text::padr(own.get("opmerking").as_string(), 135).substr(60, 15);
        return std::string("no record");
    };
    const std::string as_fixed = base_of_period_2();
    ASSERT_EQ(text::val(as_fixed), 0) << "fixed without a high VAT base";
    // The read-only run has to come first: the run that may write stores the base in the record,
    // and after that the record would no longer be as it was fixed.
    for (const bool readonly : {true, false}) {
        close_administration(readonly);
        statement_print p = opened();
        ASSERT_TRUE(p.open("termijnstaat"));
        p.choose_period(2);
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
        // What was earned before period 2 is the claim alone.
        EXPECT_DOUBLE_EQ(run.totbtwhoog, 200);
        EXPECT_EQ(base_of_period_2(), readonly ? as_fixed : "         200.00")
            << (readonly ? "a read-only document writes nothing" : "written as stored");
    }
}

TEST_F(statement_prep, refusals_before_anything_is_worked_out)
{
    // last is the number of periods already fixed and chosen the period asked for. An empty box
    // means that prepare() must go on; otherwise it holds the exact message with which it refuses.
    struct refusal_case
    {
        const char* name;
        bool readonly;
        int last, chosen;
        bool print_date;
        std::string box;
    };
    const auto start_of = [](int n) { return text::date::from_ymd(2012, 10, 1) + (n - 1) * 28; };
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    int fixed = 0;
    // In the order of the periods fixed through "Definitief" before each.
    for (const refusal_case& c :
         {refusal_case{"no print date prints any period", false, 0, 4, false, ""},
          refusal_case{
              "a period skipped", false, 1, 3, true,
              "Termijn|48|U heeft een termijn nog niet afgedrukt.\nPrint eerst termijn 2 en "
              "daarna deze termijn."},
          refusal_case{"new period in a read-only document", true, 2, 3, true,
                       "Termijn|48|Er kunnen geen nieuwe termijnen aangemaakt worden."},
          refusal_case{"no print date in a read-only document", true, 3, 2, false,
                       "Termijn|48|Er kunnen geen nieuwe termijnen aangemaakt worden."},
          refusal_case{"a fixed period in a read-only document", true, 3, 2, true, ""}}) {
        // Periods are only added and never taken away, so a new case must be put in the list at
        // the place where its number of fixed periods is not below that of the case before it.
        for (; fixed < c.last; ++fixed)
            ASSERT_EQ(made->fix_period(fixed + 1, start_of(fixed + 2), start_of(fixed + 1),
                                       start_of(fixed + 2) - 1),
                      1);
        close_administration(c.readonly);
        // An earlier case may have left this table open. It is closed here because the last check
        // takes an open _rawtemp as the sign that lines were gathered, and the boxes are emptied
        // for the same reason.
        if (s.used("_rawtemp")) s.close("_rawtemp");
        boxes.clear();
        // An empty date stands for no print date. In a document that can be written it lifts the
        // rule that periods are printed in turn, as the first case shows; in a read-only one it
        // leads to a refusal, even for a period already fixed.
        o.printdatum = c.print_date ? text::date::from_ymd(2013, 2, 5) : text::date{};
        statement_print p = opened();
        ASSERT_TRUE(p.open("termijnstaat"));
        p.choose_period(c.chosen);
        report_context run;
        print_rows rows;
        const bool went_on = p.prepare("termijnstaat", print_view::preview, run, rows);
        EXPECT_EQ(went_on, c.box.empty()) << c.name;
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.front(), c.box) << c.name;
        // A refusal has to come before the work: when a box was shown, the table may not have been
        // made.
        EXPECT_EQ(s.used("_rawtemp"), went_on) << c.name << ": the lines gathered or not";
    }
}

TEST_F(statement_prep, printed_at_once_the_period_is_fixed_and_marked)
{
    admi_object& administration = made->administration();
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // answer is the reply to the question whether the print is final, mark the text expected in
    // o.a_kop, and fixed the last fixed period after the case.
    struct mark_case
    {
        const char* name;
        print_view view;
        int answer;
        const char* mark;
        int fixed;
    };
    // In turn on period 1, as a user previews, refuses, fixes and prints it again.
    for (const mark_case& c :
         {mark_case{"previewed", print_view::preview, 1, "", 0},
          mark_case{"to PDF", print_view::pdf, 1, "", 0},
          mark_case{"printed, not answered \"Definitief\"", print_view::print, -1, "(CONCEPT)", 0},
          mark_case{"printed and fixed", print_view::print, 1, "", 1},
          mark_case{"printed again", print_view::print, 1, "(KOPIE)", 1}}) {
        // Previews and PDF get the answer that would fix the period and still leave it open, which
        // shows that only the printed view acts on it. With -1 the print goes on as a draft.
        made->fixing_answer(c.answer);
        copy_again();
        statement_print p(s, administration, store, o, doc, env);
        ASSERT_TRUE(p.open("termijnstaat")) << c.name;
        // After the fourth case open() would choose period 2. Choosing period 1 by hand makes the
        // last case a second print of the fixed period, and so a copy.
        p.choose_period(1);
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("termijnstaat", c.view, run, rows)) << c.name;
        EXPECT_EQ(o.a_kop, c.mark) << c.name;
        EXPECT_EQ(administration.getlaatstetermijn("docadmi"), c.fixed) << c.name;
    }
}

// A sub-order made from the new-document dialog's template "2010 deelopdracht", the
// sample's three items typed under heading 01 with their units and quantities, priced and
// administered as the sample is.
struct sub_order_prep : statement_fixture
{
    sub_order_prep()
        : statement_fixture(sample_prices(), sample_items(), "2010 deelopdracht")
    {
    }
};

TEST_F(sub_order_prep, a_sub_order_shows_all_items_and_stores_its_overruns_apart)
{
    ASSERT_TRUE(made->settings().s_deelopdracht) << "the template makes a sub-order";
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // Three shown lines chosen at an earlier print of another document.
    store.set("a_lntonen", "algemeen", "3.0000");
    store.set("a_overdik", "algemeen", "1.0000");
    copy_again();
    statement_print p = opened();
    ASSERT_TRUE(p.open("termijnstaat"));
    EXPECT_EQ(p.page.lntonen, 1);
    EXPECT_FALSE(p.page.lntonen_choices);
    EXPECT_FALSE(p.page.splitsen) << "the box shows no split";
    EXPECT_FALSE(p.page.splitsen_enabled);
    EXPECT_EQ(o.a_termijnapartover, 0);
    EXPECT_EQ(o.a_overdik, 0);
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
    // The page shows no split and the option is 0 after open(), yet prepare() stores 1.0000: what
    // is stored here is not the state of the box.
    EXPECT_EQ(store.at("a_termijnapartover"), "1.0000");
    EXPECT_EQ(o.a_tonen, 1) << "every item shown";
    const std::vector<shown> got = items(rows);
    // No quantity was booked, so each item is looked up by its first row with an amount of 0.
    // Other rows may be in the list as well; only the presence of these three is checked.
    for (const char* item : {"010010", "010020", "010030"})
        EXPECT_NE(std::find(got.begin(), got.end(), shown{"23", item, 0, 0}), got.end())
            << item << ", never booked, is shown";
}

TEST_F(statement_prep, final_account_refused_without_start_of_work)
{
    change_properties([](admin_info& i) { i.aanvang = {}; });
    // The final account reports the missing start of work as a status line, where the progress
    // statement asks with a message box.
    EXPECT_FALSE(opened().open("afrekenstaat"));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0],
              "Fout: Er is nog geen aanvangsdatum ingevoerd bij [Bestand - Eigenschappen]");
}

TEST_F(statement_prep, final_account_takes_the_typed_amounts_and_a_prognosis_is_never_fixed)
{
    admi_object& administration = made->administration();
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    struct account_case
    {
        const char* name;
        int prognosis;
        const char* mark;
        bool fixed;
    };
    // In turn, as a user prints a prognosis, the account itself and then a copy.
    for (const account_case& c : {account_case{"a prognosis", 1, "", false},
                                  account_case{"printed and fixed", 0, "", true},
                                  account_case{"printed again", 0, "(KOPIE)", true}}) {
        SCOPED_TRACE(c.name);
        copy_again();
        statement_print p(s, administration, store, o, doc, env);
        ASSERT_TRUE(p.open("afrekenstaat"));
        // open() sets the end date and the lines to show on the administration itself, before
        // prepare() is called.
        EXPECT_EQ(administration.enddatum, text::date::from_ymd(2013, 2, 5));
        EXPECT_EQ(administration.lntonen, 3);
        // Amounts are typed as text with a point for the decimals and are turned into numbers by
        // prepare(), as the totals below show.
        p.page.afgerekend = "12345.67";
        p.page.overig = "10.00";
        o.a_verwachting = c.prognosis;
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("afrekenstaat", print_view::print, run, rows));
        // The typed amounts replace what the periods paid, as paid out.
        EXPECT_DOUBLE_EQ(run.nafrtermijnen, -12345.67);
        EXPECT_DOUBLE_EQ(run.noverige, 10);
        EXPECT_EQ(o.a_kop, c.mark);
        // A filled a_afrekenstaat in the settings is the sign that the account was fixed.
        EXPECT_EQ(!made->settings().a_afrekenstaat.empty(), c.fixed);
        if (c.prognosis) {
            // prepare() has replaced the end date set by open(), so a prognosis is not cut off at
            // the date of the print.
            EXPECT_EQ(administration.enddatum, text::date::from_ymd(2999, 12, 31));
        }
        EXPECT_EQ(o.afdruk, "afreken");
    }
}

TEST_F(statement_prep, the_closing_account_adds_a_risk_settlement_of_500_or_more)
{
    using text::date;
    // Tendered in January 2024, work from Thursday 1 February, so period 1 runs from Monday
    // 29 January to 25 February; the item of 1250 m3 at 10.00 all at the risk of one
    // price index. The sample's indices: wages 100.0 in January, 100.8 in February; gas
    // oil 100.0 and 97.5. A settlement is the index's rise times the work of each month
    // of the period: 0.008 x 25/28 of what was executed in it.
    struct risk_case
    {
        const char* name;
        const char* product;
        double cubic_metres, settled;
    };
    int cases = 0;
    // Only the 25 days of February count, since the three January days of the period have the
    // index of the month of tender. 6000 m3 are 60000 of work and 0.008 x 25/28 of that is about
    // 428.57, below the limit and so dropped; 7700 m3 are 77000 and give exactly 550. The same
    // quantity on the falling index gives 0 and no deduction.
    for (const risk_case& c : {risk_case{"below 500", "01", 6000, 0},
                               risk_case{"a fall settles nothing", "02", 7700, 0},
                               risk_case{"500 or more", "01", 7700, 550}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path own = folder() / ("case" + std::to_string(++cases));
        std::filesystem::create_directories(own);
        priced_administration m = priced_sample(
            own, sample_prices(),
            [](admin_info& i) {
                i.aanbesteding = date::from_ymd(2024, 1, 15);
                i.aanvang = date::from_ymd(2024, 2, 1);
                i.weken = 4;
                i.risico = true;
            },
            true);
        ASSERT_TRUE(m.made->day_report(date::from_ymd(2024, 2, 1), "Aanvang werk"));
        // 12500 is the whole item, 1250 m3 at 10.00. The settlement still follows the work
        // executed, also where that goes beyond the estimated quantity.
        m.made->risk_share("010010", c.product, 12500);
        m.made->booked("010010", date::from_ymd(2024, 2, 10), c.cubic_metres);
        // A copy, so that switching the risk on or off for one print leaves the fixture's document
        // as it was.
        statement_document own_doc = doc;
        own_doc.admi_isrisico = m.made->settings().admi_isrisico;
        ASSERT_TRUE(own_doc.admi_isrisico) << "risk settled by the properties";
        // Makes one complete print and returns its totals. It makes the print copies anew at the
        // start and closes them at the end, so each call sees the state left by the print before
        // it and the next can make its own.
        const auto printed = [&](const char* kind, print_view view, bool risk) {
            make_print_copies(*m.made, own);
            statement_document d = own_doc;
            d.admi_isrisico = risk;
            statement_print p(m.made->session(), m.made->administration(), store, o, d, env);
            report_context run;
            print_rows rows;
            EXPECT_TRUE(p.open(kind));
            EXPECT_TRUE(p.prepare(kind, view, run, rows));
            for (const char* copy : {"zp", "admi"})
                m.made->session().close(copy);
            return run;
        };
        // The progress statement is printed first to fix period 1, so the closing account has a
        // fixed period to settle.
        printed("termijnstaat", print_view::print, false);
        ASSERT_EQ(m.made->administration().getlaatstetermijn("docadmi"), 1) << "fixed";
        // The same account is printed twice with only the risk switched, so the difference between
        // the two results is the settlement alone.
        const report_context without = printed("eindafrekening", print_view::print, false);
        const report_context with = printed("eindafrekening", print_view::print, true);
        EXPECT_NEAR(with.nrisico, c.settled, 1e-6);
        // The settlement is added to the base of the high VAT rate. In the cases that settle
        // nothing the two bases must be equal.
        EXPECT_NEAR(with.tmbtwhoog, without.tmbtwhoog + c.settled, 1e-6);
        EXPECT_EQ(o.a_kop, "Eindafrekening");
        EXPECT_TRUE(m.made->settings().a_afrekenstaat.empty()) << "never fixed";
    }
}

} // namespace tarnok

#include "dialog_doubles.h"
#include "written_bestek.h"
#include "print/dialog/print_dialog.h"
#include "tests/platform/rtf/gui_app.h"

namespace tarnok {

// "Alternatief postnummer afdrukken" opens ticked only when an item's text line carries an
// alternative item number, for the progress statement and the final account alike.
TEST_F(statement_fixture, the_alternative_item_number_box_follows_the_items)
{
    // The dialog made below belongs to the user interface and needs the application object to
    // exist before it.
    ensure_gui_app();
    ASSERT_TRUE(made->day_report(text::date::from_ymd(2012, 10, 3), "Aanvang werk"));
    copy_again();
    // An alternative number typed on one row of a bestek with an item from the catalogue
    // (text lines 1 and 2) and a clause of the provisions (its text on line 1).
    struct postext_case
    {
        const char* name;
        std::string part_and_key, postext;
        double regelnr;
        int expected;
    };
    for (const char* kind : {"termijnstaat", "afrekenstaat"})
        for (const postext_case& c :
             {postext_case{"an item with one", "2301001000", "A-12", 1, 1},
              postext_case{"a blank one", "2301001000", "   ", 1, 0},
              postext_case{"on a later text line only", "2301001000", "A-12", 2, 0},
              postext_case{"outside the items", "3001010101", "A-12", 1, 0}}) {
            // A bestek is written anew for each case, so that an alternative number typed in one
            // case cannot tick the box in the next.
            written_bestek written;
            written.type_numbers({"01"});
            written.insert_items({{"010010", "711010"}});
            written.add_provisions({{1, "01", "Algemeen"}, {2}, {3}, {4}});
            written.type_alternative_number(c.part_and_key, c.regelnr, c.postext);
            opened_bestek document(written);
            print_dialog_env e;
            e.document = &document.view();
            e.store = &store;
            e.session = &s;
            // The dialog gets a function that hands over a new administration in a unique_ptr, so
            // the object it works with belongs to the receiver and not to the fixture.
            e.make_admi = [this]() -> std::unique_ptr<admi> { return made->new_administration(); };
            e.statement_doc = doc;
            e.statement = env;
            print_dialog d(e, "preview", kind);
            // The box gets its state in setup(), before the user touches anything, so nothing is
            // opened or prepared here.
            ASSERT_TRUE(d.setup()) << kind << ": " << c.name;
            EXPECT_EQ(d.SETTINGS1.a_postext, c.expected) << kind << ": " << c.name;
        }
}

// The sample priced so that a period's own amounts lie on half a cent: 010010 at 1,00,
// 010020 (300 m3) and 010030 (80 m2) at 2,01.
struct half_cent_prep : statement_fixture
{
    // At 2,01 a quantity of 0.5 costs 1,005, which lies on half a cent.
    half_cent_prep() : statement_fixture({{"010010", 1.00}, {"010020", 2.01}, {"010030", 2.01}})
    {
    }
};

// The amount a period earned alone, rounded as the estimate's amounts: half a cent up even
// where the difference or the overrun's price lies a hair below it in binary.
TEST_F(half_cent_prep, the_period_s_own_amount_rounds_half_a_cent_up)
{
    using text::date;
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // Period 1: 100,15 of 010010, the whole of 010020, 010030 one over.
    made->booked("010010", date::from_ymd(2012, 10, 10), 100.15);
    made->booked("010020", date::from_ymd(2012, 10, 10), 300);
    made->booked("010030", date::from_ymd(2012, 10, 10), 81);
    print_and_fix(1);
    // Period 2: 150,25 more; half over; half of the overrun taken back.
    made->booked("010010", date::from_ymd(2012, 11, 5), 150.25);
    made->booked("010020", date::from_ymd(2012, 11, 5), 0.5);
    // The overrun goes from 1 to 0.5 m2, a change of -0.5 x 2,01 = -1,005, which must become
    // -1,01. Rounding the two amounts first and subtracting them after that would give 1,01 - 2,01
    // = -1,00, so the rounding has to be done on the amount of the period alone.
    made->booked("010030", date::from_ymd(2012, 11, 5), -0.5);
    copy_again();
    statement_print p = opened();
    ASSERT_TRUE(p.open("termijnstaat"));
    ASSERT_EQ(p.page.termijn, 2);
    p.page.lntonen = 3;
    // Puts the overruns in rows of their own in part 25, where the cases below look for them.
    p.page.splitsen = true;
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("termijnstaat", print_view::preview, run, rows));
    struct earned_case
    {
        const char* why;
        std::string part, item;
        double earned;
    };
    const std::vector<shown> got = items(rows);
    for (const earned_case& c : {earned_case{"a whole difference", "23", "010010", 150.25},
                                 earned_case{"an overrun of 1,005", "25", "010020", 1.01},
                                 earned_case{"an overrun of minus 1,005", "25", "010030", -1.01}}) {
        const auto row = std::find_if(got.begin(), got.end(), [&](const shown& r) {
            return r.part == c.part && r.item == c.item && r.regelnr == 0;
        });
        ASSERT_NE(row, got.end()) << c.why;
        // Compared as text with two decimals, so that the rounded amount counts and not the last
        // bits of the binary value.
        EXPECT_EQ(text::maakgetal(row->bedrag, true, 2), text::maakgetal(c.earned, true, 2))
            << c.why;
    }
}

} // namespace tarnok

namespace tarnok {
namespace {

// The same on rows with a third decimal. Hand-made print line rows: the documents store
// amounts and prices at whole cents, so no document gives these.
TEST(span_amounts, amounts_and_prices_of_three_decimals_round_half_a_cent_up)
{
    // upto and before are the amounts at the end of the period and before it, quantity and price
    // belong to the row itself, and earned is what must remain.
    struct span_case
    {
        const char* why;
        std::string part;
        double upto, before, quantity, price, earned;
    };
    // The two cases take different ways through leave_span_only(). Part 23 subtracts the amounts:
    // 1,015 - 0,01 = 1,005 becomes 1,01. In part 25 both amounts are 0, so the 2,68 can only come
    // from the quantity times the price, 1 x 2,675.
    const span_case cases[] = {
        {"a difference of 1,005", "23", 1.015, 0.01, 0, 0, 1.01},
        {"an overrun of 2,675", "25", 0, 0, 1, 2.675, 2.68},
    };
    for (const span_case& c : cases) {
        SCOPED_TRACE(c.why);
        print_row now;
        now.bestekdeel = c.part;
        now.indicatief = "01001000";
        now.bedrag = c.upto;
        now.admihvh = c.quantity;
        now.eh_prijs = c.price;
        // Copied from the row itself, so that row_key() gives the same key for both and the
        // earlier amount is found. Only the amount differs.
        print_row earlier = now;
        earlier.bedrag = c.before;
        std::vector<print_row> rows{now};
        // Changes the rows in place; the row has to stay in the list and end up with the amount of
        // the period.
        leave_span_only(rows, {{row_key(earlier), earlier}});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(text::maakgetal(rows[0].bedrag, true, 2), text::maakgetal(c.earned, true, 2));
    }
}

} // namespace
} // namespace tarnok
