/*
 * Exercises the post-calculation print from opening its page to preparing a run, against a real
 * administration of a sample estimate. A test books quantities or hours, fixes periods where it
 * needs them, then has the fixture copy the document and build a print on those copies; bookings
 * therefore come before the print is made. The print is opened, choices are made through its
 * methods or the shared options `o`, and preparing it fills a report context and, for the second
 * kind, a work table. Checks read those results, the stored options and the calls the
 * administration recorded.
 */
#include "statement_fixture.h"
#include "tests/registered_hours.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "print/dialog/postcalc_print.h"

#include <map>
#include <utility>

namespace tarnok {

namespace {

using text::date;

date jan(int day)
{
    return date::from_ymd(2026, 1, day);
}

// Period `n` of four weeks from Monday 5 January 2026, the week work began.
date period_start(int n)
{
    // Counts on in steps of 28 days: period 2 starts on 5 January + 28 = 2 February. The day
    // before the start of period n + 1 is therefore the last day of period n, which is how the
    // tests get their end dates.
    return jan(5) + (n - 1) * 28;
}

// The sample's administration recording its post-calculation with its range and the
// statement passes a revenue runs; each runs as the administration's own.
struct postcalc_admi : pricing_recording_admi
{
    using pricing_recording_admi::pricing_recording_admi;
    // The call is noted before it is passed on, so anything the administration records while
    // working it out comes after it in `calls`. The base still does the work, so the print gets
    // real results.
    void berekeningnacalculatiexcalc(date start, date end) override
    {
        calls.push_back("berekeningnacalculatiexcalc " + start.dtos() + "-" + end.dtos());
        pricing_recording_admi::berekeningnacalculatiexcalc(start, end);
    }
};

// The sample administered from Wednesday 7 January 2026 in periods of four weeks, work
// begun that day, the administration's clock on 1 April 2026: five periods.
struct postcalc_prep : statement_fixture
{
    // Replaced by each make_postcalc(), which destroys the administration before it. A print made
    // earlier was built on that one, so a test works with its latest print only.
    std::unique_ptr<postcalc_admi> a;
    // The day the print takes for today. The print asks for it through a callback that reads this
    // field, so a test can move it.
    date today = jan(12);

    // The base set-up goes first because it provides `made`. The start date is entered before the
    // first day report, so that the report of 7 January falls on the day work starts.
    void SetUp() override
    {
        statement_fixture::SetUp();
        made->today_is(date::from_ymd(2026, 4, 1));
        change_properties([](admin_info& i) { i.aanvang = jan(7); });
        ASSERT_TRUE(made->day_report(jan(7), "Aanvang werk"));
    }

    // Periods 1 to `n` printed at the end of each and answered "Definitief".
    void fix_up_to(int n)
    {
        // Starts after the last period already fixed, so repeated calls with a rising `n` only
        // add: after fix_up_to(3), fix_up_to(5) fixes 4 and 5, and fix_up_to(0) does nothing.
        // Period 1 is printed on 2 February for 5 January to 1 February. A failed ASSERT leaves
        // this helper only, not the test that called it.
        for (int p = made->administration().getlaatstetermijn(doc.alias + "admi") + 1; p <= n; ++p)
            ASSERT_EQ(
                made->fix_period(p, period_start(p + 1), period_start(p), period_start(p + 1) - 1),
                1)
                << p;
    }

    // The print on the print copies made anew, with an administration of its own, as the
    // window makes them before a print.
    postcalc_print make_postcalc()
    {
        // The copies come first, so that bookings and fixed periods made since the last print are
        // in them when the new administration is made.
        copy_again();
        a = made->new_administration_as<postcalc_admi>();
        postcalc_print p(s, *a, store, o, [this] { return today; });
        p.sources.temp_folder = folder();
        p.sources.username = "jansen";
        return p;
    }
};

} // namespace

TEST_F(postcalc_prep, the_first_open_period_and_the_weeks_up_to_today_are_offered)
{
    struct row_case
    {
        const char* name;
        int fixed, chosen;
    };
    // The cases share one document and a fixed period stays fixed, so they must run in rising
    // order. With 3 fixed the page offers period 4, 30 March to 26 April; with all 5 fixed no open
    // one is left and it stays on the last.
    for (const row_case& c : {row_case{"none fixed", 0, 1}, row_case{"1 to 3 of 5 fixed", 3, 4},
                              row_case{"1 to 5 of 5 fixed", 5, 5}}) {
        fix_up_to(c.fixed);
        postcalc_print p = make_postcalc();
        ASSERT_TRUE(p.open("nacalculatie")) << c.name;
        EXPECT_EQ(a->atermijn.size(), 5u) << c.name;
        EXPECT_EQ(p.page.termijn, c.chosen) << c.name;
        EXPECT_EQ(p.page.startdatum, period_start(c.chosen)) << c.name;
        EXPECT_EQ(p.page.einddatum, period_start(c.chosen + 1) - 1) << c.name;
    }
    struct week_case
    {
        date today;
        std::vector<int> weeks;
    };
    // Weeks run from the Monday of the week work began, so 5 January, two days before the start,
    // already gives week 1. Sunday 11 January still belongs to it and Monday 12 January adds week
    // 2.
    for (const week_case& c :
         {week_case{jan(5), {1}}, week_case{jan(11), {1}}, week_case{jan(12), {1, 2}}}) {
        today = c.today;
        postcalc_print p = make_postcalc();
        ASSERT_TRUE(p.open("nacalculatie"));
        EXPECT_EQ(p.page.aweek, c.weeks) << c.today.dmy();
    }
    // The week of the report date the window was left on.
    made->report_date(jan(14));
    postcalc_print p = make_postcalc();
    ASSERT_TRUE(p.open("nacalculatie"));
    EXPECT_EQ(p.page.week, 2);
    EXPECT_EQ(p.page.weekstart, jan(12)) << "week 2 from Monday 12 January";
    EXPECT_EQ(p.page.weekeind, jan(18));
    change_properties([](admin_info& i) { i.aanvang = {}; });
    // The answer is queued before the print is opened, because opening it raises the message that
    // uses it up.
    made->prompts().answer(ui::button::ok);
    EXPECT_FALSE(make_postcalc().open("nacalculatie")) << "the administration refuses";
    ASSERT_FALSE(made->prompts().questions.empty());
    EXPECT_EQ(made->prompts().questions.back().text,
              "Er is nog geen aanvangsdatum ingevoerd. (menukeuze Bestand - Eigenschappen)");
}

TEST_F(postcalc_prep, the_first_kind_works_out_the_range_through_the_administration)
{
    postcalc_print p = make_postcalc();
    ASSERT_TRUE(p.open("nacalculatie"));
    // One context serves both prepares, so the 0 expected in `ntermijn` further on also shows that
    // the 2 of the chosen week is overwritten.
    report_context run;
    p.choose_week(2);
    ASSERT_TRUE(p.prepare("nacalculatie", run));
    EXPECT_EQ(a->calls.back(), "berekeningnacalculatiexcalc 20260112-20260118");
    EXPECT_EQ(run.ntermijn, 2);
    // The text carries both counts: project week 2 starts on 12 January, which lies in ISO week 3
    // of 2026.
    EXPECT_EQ(run.startweek, " (Week 2 2026-3)");
    // Value 3 takes the whole project and overrides the week chosen above. The title is filled in
    // to show that preparing the first kind empties it.
    o.nc_termijn = 3;
    o.a_kop = "Titel";
    ASSERT_TRUE(p.prepare("nacalculatie", run));
    EXPECT_EQ(a->calls.back(), "berekeningnacalculatiexcalc 20260105-20260112")
        << "the whole project from the Monday of the start of work to today";
    EXPECT_EQ(run.ntermijn, 0);
    EXPECT_EQ(o.a_kop, "");
    EXPECT_TRUE(store.values.empty()) << "the first kind stores none of its options";
}

TEST_F(postcalc_prep, the_revenue_of_a_period_is_what_was_earned_in_it)
{
    // Period 1 (5 January-1 February): 10 m3 at 10.00; fixed. Period 2 (2 February-1
    // March): 50 m3 more and 4 of 80 m2 at 12.75.
    made->booked("010010", jan(20), 10);
    // Fixed between the bookings, so that the 10 m3 of January, worth 100.00, is settled in period
    // 1 and stays out of the 551 of period 2.
    fix_up_to(1);
    made->booked("010010", date::from_ymd(2026, 2, 10), 50);
    made->booked("010030", date::from_ymd(2026, 2, 10), 4);
    store.set("nc_termijn", "algemeen", "1");
    postcalc_print p = make_postcalc();
    ASSERT_TRUE(p.open("nacalculatie2"));
    ASSERT_EQ(p.page.termijn, 2);
    report_context run;
    // A leftover total, to show that preparing clears it instead of adding to it.
    run.totsub = 77;
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_DOUBLE_EQ(run.afrekenstaat, 551) << "earned in period 2 alone: 50 x 10 + 4 x 12.75";
    EXPECT_EQ(run.totsub, 0) << "the run totals start at 0";
    // Keeps the calls whose name starts with "initreporttermijn", which takes in
    // "initreporttermijn2" as well, in the order they were made.
    const auto passes = [this] {
        std::vector<std::string> out;
        for (const std::string& c : a->calls)
            if (c.starts_with("initreporttermijn")) out.push_back(c);
        return out;
    };
    EXPECT_EQ(passes(), (std::vector<std::string>{"initreporttermijn 2 20260202-20260301",
                                                  "initreporttermijn2 termijn"}))
        << "priced without splitting and without the check";
    EXPECT_EQ(o.voetregel,
              "* aantal begroot is gerelateerd aan de opgevoerde hoeveelheden in het weekrapport");

    // The same print is prepared again without being reopened: the options are read from `o` at
    // each prepare, and the revenue of the previous run must not linger in `run`.
    o.nc_resume = 0;
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(run.afrekenstaat, 0) << "without a résumé no revenue";
    EXPECT_EQ(store.get("nc_resume", "algemeen"), "0.0000");
    EXPECT_EQ(store.get("nc_groeperenopnummer", "algemeen"), "0.0000");
    EXPECT_EQ(store.get("nc_termijn", "algemeen"), "1") << "never written by the dialog";

    // The résumé is switched on again so that the 0 below can come only from the chosen supplier.
    o.nc_resume = 1;
    o.nc_leverancierselectie = 1;
    o.nc_leverancier = "12";
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(o.voetregel, "") << "a supplier's voucher has no footnote";
    EXPECT_EQ(run.afrekenstaat, 0) << "nor a résumé";
}

TEST_F(postcalc_prep, the_revenue_of_the_whole_project_is_the_contract_sum_with_its_net_change)
{
    // The contract: 1250 m3 at 10.00, 300 m3 at 2.50 and 80 m2 at 12.75, 14270.00, each a
    // settled item ("V") whose every difference with its contract quantity counts; a net
    // of less work counts for nine tenths.
    struct row_case
    {
        const char* name;
        std::string item;
        double booked, revenue;
    };
    made->booked("010010", jan(20), 1250);
    made->booked("010020", jan(20), 300);
    made->booked("010030", jan(20), 80);
    // Each booking adds to those before it, so the order of the rows matters. The differences are
    // netted before the nine tenths apply: -102 - 750 = -852, of which 766.80 comes off 14270;
    // 2000 more makes the net +1148, which counts in full.
    for (const row_case& c :
         {row_case{"every quantity as tendered", "010010", 0, 14270},
          row_case{"8 m2 less: 102.00 less, nine tenths of it", "010030", -8, 14178.20},
          row_case{"and no m3 at 2.50: 852.00 less in all", "010020", -300, 13503.20},
          row_case{"and 200 m3 more at 10.00: a net 1148.00 more", "010010", 200, 15418}}) {
        if (c.booked != 0) made->booked(c.item, jan(21), c.booked);
        postcalc_print p = make_postcalc();
        ASSERT_TRUE(p.open("nacalculatie2")) << c.name;
        o.nc_termijn = 3;
        report_context run;
        ASSERT_TRUE(p.prepare("nacalculatie2", run)) << c.name;
        EXPECT_DOUBLE_EQ(run.afrekenstaat, c.revenue) << c.name;
        EXPECT_TRUE(run.startdatum.empty()) << "the whole project has no range";
    }
}

TEST_F(postcalc_prep, the_pelgrun_mode_offers_every_supplier_in_order_of_number)
{
    // The sample's suppliers LEV001 and LEV002.
    const auto reken = folder() / "data" / "reken.dbf";
    struct mode_case
    {
        const char* name;
        const char* kind;
        bool pelgrun, shown;
    };
    for (const mode_case& c : {mode_case{"second kind, Pelgrun", "nacalculatie2", true, true},
                               mode_case{"second kind", "nacalculatie2", false, false},
                               mode_case{"first kind, Pelgrun", "nacalculatie", true, false}}) {
        postcalc_print p = make_postcalc();
        p.pelgrun = c.pelgrun;
        // Named before the print is opened, since opening it is what fills the supplier list.
        p.reken = reken;
        ASSERT_TRUE(p.open(c.kind)) << c.name;
        EXPECT_EQ(p.page.leverancier_shown, c.shown) << c.name;
        EXPECT_EQ(p.page.leveranciers.size(), c.shown ? 2u : 0u) << c.name;
        // The options outlive a turn: the first case ends with the box ticked, so the 0 in the
        // second shows that a newly made and opened print starts unticked.
        EXPECT_EQ(o.nc_leverancierselectie, 0) << c.name;
        if (!c.shown) continue;
        EXPECT_EQ(p.page.leveranciers.front(),
                  (std::pair<std::string, std::string>{"LEV001", "Zandhandel De Voorbeeldput"}));
        p.choose_supplier("LEV002");
        EXPECT_EQ(o.nc_leverancierselectie, 1) << "choosing a supplier ticks the box";
        EXPECT_EQ(o.nc_leverancier, "LEV002");
    }
    // The table the program keeps open wins over the file named.
    s.open(reken, "reken");
    EXPECT_EQ(supplier_rows(s, folder() / "geen.dbf").size(), 2u);
    s.close("reken");
    // With no table open and no such file, the list is empty and nothing is thrown.
    EXPECT_TRUE(supplier_rows(s, folder() / "geen.dbf").empty());
}

TEST_F(postcalc_prep, the_second_kind_fills_its_work_table_for_the_chosen_week)
{
    // A ground worker's hours of project P26 on 9 and 13 January.
    typed_hours h;
    h.project = "P26";
    h.employee = "JAN";
    h.tariff = "T100";
    // Text, unit and price parted by "~". The price of 40 gives the costs expected below: 2 hours
    // make 80 and 3 make 120.
    h.remark = "Grondwerk~uur~40";
    h.day = jan(9);
    h.quantity = 1;
    typed_hours later = h;
    later.day = jan(13);
    later.quantity = 2;
    register_hours(folder(), {h, later});
    const auto ukrb = folder() / "ukrb.dbf";
    postcalc_print p = make_postcalc();
    p.sources.ukrb = ukrb;
    p.sources.ukrs_project = "P26";
    ASSERT_TRUE(p.open("nacalculatie2"));
    o.nc_resume = 0;
    p.choose_week(2);
    report_context run;
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(run.ukraw, (folder() / "ukrawjansen.dbf").string());
    // The sample's build-up lines have a row each, with nothing registered on them.
    const auto registered = [this] {
        std::map<std::string, std::pair<double, double>> out;
        xbase::table& t = s.get("ukraw");
        // Rows with neither quantity nor cost are skipped, which leaves out the build-up lines.
        // The map is keyed by number, so a second row with the same number would replace the
        // first.
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("nc_aantal").as_number() != 0 || t.get("nc_bedrag").as_number() != 0)
                out[text::rtrim(t.get("nummer").as_string())] = {t.get("nc_aantal").as_number(),
                                                                 t.get("nc_bedrag").as_number()};
        return out;
    };
    using sums = std::map<std::string, std::pair<double, double>>;
    EXPECT_EQ(registered(), (sums{{"T100", {2, 80}}})) << "only the registration of week 2";

    // The table is filled afresh by the next prepare: 1 + 2 = 3 hours, not those 3 on top of the 2
    // from week 2.
    o.nc_termijn = 3;
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(registered(), (sums{{"T100", {3, 120}}})) << "the whole project";

    // An hours registration that cannot be read stops the print with a word to the user.
    std::vector<std::string> told;
    p.inform = [&](const std::string& t) { told.push_back(t); };
    p.sources.ukrb = folder() / "weg.dbf";
    EXPECT_FALSE(p.prepare("nacalculatie2", run));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with("De nacalculatie kan niet worden gemaakt")) << told[0];
    // The previous prepare left this table open, so its being closed shows that a failed run
    // leaves no earlier rows to print.
    EXPECT_FALSE(s.used("ukraw"));
}

} // namespace tarnok
