/*
 * Sets up an administration with dates, bookings and fixed periods, opens one administration print
 * on it by name, prepares the print and checks what comes out: the rows, the title, the message
 * boxes and the last call recorded in `calls`. The options in `o` are shared with the print, so a
 * test sets them between open and prepare and reads the title back from them afterwards. The last
 * test also prints through the dialog and looks at the options that its callback receives.
 */
#include "statement_fixture.h"

#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/dialog/admin_kinds_print.h"
#include "print/dialog/print_dialog.h"
#include "tests/platform/rtf/gui_app.h"

#include <algorithm>

namespace tarnok {

namespace {

using text::date;

struct admin_kinds : statement_fixture
{
    admin_kinds_document kinds_doc;
    // Made while the fixture is constructed, before SetUp runs, so the base class has to have
    // `made` ready by then.
    std::unique_ptr<recording_admi> a = made->new_administration_as<recording_admi>();

    void SetUp() override
    {
        statement_fixture::SetUp();
        // These are copies: a test that changes the settings later has to assign s_admin again.
        kinds_doc.alias = "doc";
        // What the print dialog hands on of the window's settings.
        kinds_doc.s_admin = made->settings().s_admin;
    }
    admin_kinds_print make_kinds()
    {
        // Runs before every print is built, so the tests book and fix their periods first and call
        // make_kinds after that.
        copy_again();
        return admin_kinds_print(s, *a, store, o, kinds_doc, env);
    }
    // The tender date and the start of work typed into the properties.
    void set_dates(date tender, date start)
    {
        change_properties([&](admin_info& i) {
            i.aanbesteding = tender;
            i.aanvang = start;
        });
    }
    // Periods 1 to `n` of four weeks from Monday 1 October 2012 fixed through
    // "Definitief".
    void fix_periods(int n)
    {
        // Period 2 starts on 1 October + 28 days = 29 October and ends the day before period 3
        // starts, on 25 November.
        const auto start_of = [](int k) { return date::from_ymd(2012, 10, 1) + (k - 1) * 28; };
        // Goes on after the last period already fixed. A failed assertion leaves only this helper,
        // so callers ask HasFatalFailure before they go on.
        for (int k = a->getlaatstetermijn("docadmi") + 1; k <= n; ++k)
            ASSERT_EQ(made->fix_period(k, start_of(k + 1), start_of(k), start_of(k + 1) - 1), 1);
    }
};

// Amounts are compared exactly, which holds for the quantities and prices used here, such as -8 x
// 2.50 = -20.
struct shown
{
    std::string part, item;
    double bedrag;
    bool operator==(const shown&) const = default;
};

// Lets gtest print readable lines when a comparison fails; it finds the operator because it stands
// in the namespace of `shown`.
std::ostream& operator<<(std::ostream& os, const shown& x)
{
    return os << x.part << " " << x.item << " " << x.bedrag;
}

// The lines of part 23 that carry an amount.
std::vector<shown> items(const print_rows& rows)
{
    std::vector<shown> out;
    // Rows with a zero amount drop out, so an empty result does not mean that there were no rows.
    for (const print_row& r : rows.rows)
        if (r.bestekdeel == "23" && r.bedrag != 0)
            out.push_back({r.bestekdeel, text::rtrim(text::left(r.indicatief, 6)), r.bedrag});
    return out;
}

} // namespace

TEST_F(admin_kinds, the_risk_settlement_groups_the_fixed_periods_by_three)
{
    EXPECT_EQ(risk_groups(5), (std::vector<std::string>{"  1     termijn:   1 -   3",
                                                        "  2     termijn:   4 -   5"}));
    EXPECT_EQ(risk_groups(3), (std::vector<std::string>{"  1     termijn:   1 -   3"}));
    EXPECT_TRUE(risk_groups(0).empty());

    // Both dates are filled in first, so that the lack of fixed periods is the only reason left to
    // refuse.
    const date tender = date::from_ymd(2012, 9, 1), start = date::from_ymd(2012, 10, 3);
    set_dates(tender, start);
    if (HasFatalFailure()) return;
    boxes.clear();
    EXPECT_FALSE(make_kinds().open("risicoregeling")) << "no fixed period";
    EXPECT_EQ(boxes,
              std::vector<std::string>{"Afdrukinstellingen|64|Er zijn nog geen termijnen."});

    fix_periods(5);
    if (HasFatalFailure()) return;
    admin_kinds_print p = make_kinds();
    ASSERT_TRUE(p.open("risicoregeling"));
    EXPECT_EQ(p.page.group, 2) << "the last group is chosen";
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("risicoregelingraam", run, rows));
    EXPECT_EQ(a->calls.back(), "initreportrisicoregeling 102") << "framework, not all, group 2";
    // The run carries the chosen group, 2, and not the last fixed period, 5.
    EXPECT_EQ(run.ntermijn, 2);

    struct refusal
    {
        const char* name;
        date tender, start;
    };
    // The five periods stay fixed, so only the dates can cause the refusal. A missing start of
    // work gets the same box as a missing tender date.
    for (const refusal& c : {refusal{"no tender date", {}, start},
                             refusal{"tender date without start of work", tender, {}}}) {
        boxes.clear();
        set_dates(c.tender, c.start);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(make_kinds().open("risicoregeling")) << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0], "Afdrukinstellingen|64|De aanbestedingsdatum is niet ingevoerd in de "
                            "eigenschappen van de administratie.")
            << c.name;
    }
}

TEST_F(admin_kinds, the_cost_split_of_a_period_shows_that_period_alone)
{
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // 1250 m3 at 10.00: 4 in period 1, 6 in period 2, 5 in period 3; 300 m3 at 2.50: 8 in
    // period 2, taken back in period 3.
    made->booked("010010", date::from_ymd(2012, 10, 10), 4);
    made->booked("010010", date::from_ymd(2012, 11, 5), 6);
    made->booked("010020", date::from_ymd(2012, 11, 5), 8);
    made->booked("010010", date::from_ymd(2012, 12, 3), 5);
    made->booked("010020", date::from_ymd(2012, 12, 3), -8);
    fix_periods(2);
    if (HasFatalFailure()) return;
    admin_kinds_print p = make_kinds();
    ASSERT_TRUE(p.open("kostenverdeling"));
    EXPECT_EQ(p.page.period.termijn, 3) << "the default period";
    o.a_budgetuitdraai = 2;
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("kostenverdeling", run, rows));
    // Period 3 alone gives 5 x 10.00 = 50 and -8 x 2.50 = -20. Totals up to period 3 would give
    // 150 and 0, and the zero line would drop out.
    EXPECT_EQ(items(rows), (std::vector<shown>{{"23", "010010", 50}, {"23", "010020", -20}}));
    EXPECT_EQ(o.a_kop, "Kostenverdeling - Termijnstaat 3");

    p.choose_period(1);
    // `rows` still holds the lines of period 3, so the exact match below also shows that prepare
    // replaces them.
    ASSERT_TRUE(p.prepare("kostenverdeling", run, rows));
    EXPECT_EQ(items(rows), (std::vector<shown>{{"23", "010010", 40}})) << "period 1 alone";

    // Back to "voorlopig" in the properties, as for a change of the tender schedule.
    made->prompts().answer(ui::button::ok);
    ASSERT_TRUE(made->properties(1));
    // Without this the print would still be told that the administration is definitive.
    kinds_doc.s_admin = made->settings().s_admin;
    ASSERT_FALSE(kinds_doc.s_admin);
    admin_kinds_print open = make_kinds();
    ASSERT_TRUE(open.open("kostenverdeling"));
    EXPECT_FALSE(open.page.budget_choices);
    o.a_budgetuitdraai = 3;
    ASSERT_TRUE(open.prepare("kostenverdeling", run, rows));
    EXPECT_EQ(o.a_kop, "Kostenverdeling - Inschrijvingsstaat")
        << "only the tender schedule before the administration is definitive";
    EXPECT_TRUE(items(rows).empty());
}

TEST_F(admin_kinds, claims_and_budgets_of_the_whole_project)
{
    ASSERT_TRUE(made->day_report(date::from_ymd(2012, 10, 3), "Aanvang werk"));
    // A fixed day keeps the end date of the budget print below the same on every run.
    env.today = [] { return date::from_ymd(2013, 2, 5); };
    admin_kinds_print p = make_kinds();
    ASSERT_TRUE(p.open("extradeclaraties"));
    o.nc_termijn = 3;
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("extradeclaraties", run, rows));
    // The start date is recorded as eight blanks, the width of a date: there is no lower limit.
    EXPECT_EQ(a->calls.back(), "initreportdeclaraties 1         -20991231")
        << "every claim up to 31 December 2099";
    p.choose_period(2);
    ASSERT_TRUE(p.prepare("extradeclaraties", run, rows));
    EXPECT_EQ(a->calls.back(), "initreportdeclaraties 0 20121029-20121125");
    EXPECT_EQ(run.ntermijn, 2);

    admin_kinds_print budgets = make_kinds();
    ASSERT_TRUE(budgets.open("admibudget"));
    o.nc_termijn = 3;
    // A title is put in first, so that the empty one at the end shows that prepare clears it.
    o.a_kop = "Titel";
    ASSERT_TRUE(budgets.prepare("admibudget", run, rows));
    // 3 October 2012 is a Wednesday; the range goes back to the Monday of that week.
    EXPECT_EQ(a->calls.back(), "initreporttermijn 0 20121001-20130205")
        << "from the Monday of the start of work to today";
    EXPECT_EQ(o.a_kop, "");
}

TEST_F(admin_kinds, the_tender_prices_keep_their_box_and_title_and_the_variance_prints_landscape)
{
    {
        admin_kinds_print p = make_kinds();
        ASSERT_TRUE(p.open("inschrijfprijzen"));
        EXPECT_EQ(o.a_kop, "Inschrijfprijzen (termijnbegroting)");
        o.a_inschralleenvoorblad = 1;
        o.a_kop = "Mijn titel";
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("inschrijfprijzen", run, rows));
    }
    // Fresh settings know nothing of the first print, so the box and title found after open come
    // from what that print stored. make_kinds would pass `o` again, hence the copies and the print
    // made by hand.
    settings again;
    copy_again();
    admin_kinds_print p(s, *a, store, again, kinds_doc, env);
    ASSERT_TRUE(p.open("inschrijfprijzen"));
    EXPECT_EQ(again.a_inschralleenvoorblad, 1);
    EXPECT_EQ(again.a_kop, "Mijn titel");

    // Through the dialog: the print is landscape, the stored orientation stays portrait.
    ensure_gui_app();
    print_dialog_env e;
    e.store = &store;
    e.session = &s;
    e.make_admi = [this]() -> std::unique_ptr<admi> { return made->new_administration(); };
    e.statement_doc.alias = "doc";
    // Stays -1 when the callback is not reached. The orientation is read inside the callback, as
    // the print sees it.
    int printed = -1;
    e.viewpro = [&](int, settings& opts, const std::string&, report_cells&, print_rows&) {
        printed = opts.landscape;
        return false;
    };
    print_dialog d(e, "preview", "verschilanalyse");
    ASSERT_TRUE(d.setup());
    d.afdrukken();
    EXPECT_EQ(printed, 1);
    // The store gives the number back as text with four decimals, so this is 0, portrait.
    EXPECT_EQ(store.get("a_landscape", "algemeen"), "0.0000");
}

} // namespace tarnok
