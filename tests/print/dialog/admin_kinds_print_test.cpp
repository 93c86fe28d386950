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

// The claims are recorded with the span the administration was given.
struct claims_admi : recording_admi
{
    using recording_admi::recording_admi;
    void initreportdeclaraties(bool all) override
    {
        calls.push_back(std::string("initreportdeclaraties ") + (all ? "1 " : "0 ") +
                        startdatum.dtos() + "-" + enddatum.dtos());
    }
};

struct admin_kinds : statement_fixture
{
    admin_kinds_document kinds_doc;

    void SetUp() override
    {
        statement_fixture::SetUp();
        auto own = std::make_unique<claims_admi>(s, folder());
        own->periods = a->periods;
        a = std::move(own);
        kinds_doc.alias = "doc";
        kinds_doc.s_admin = true;
    }
    admin_kinds_print make_kinds() { return admin_kinds_print(s, *a, store, o, kinds_doc, env); }
    // The tender date and the start of work typed into the properties.
    void set_dates(date tender, date start)
    {
        change_properties([&](admin_info& i) {
            i.aanbesteding = tender;
            i.aanvang = start;
        });
    }
};

struct shown
{
    std::string part, item;
    double bedrag;
    bool operator==(const shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const shown& x)
{
    return os << x.part << " " << x.item << " " << x.bedrag;
}

std::vector<shown> items(const print_rows& rows)
{
    std::vector<shown> out;
    for (const print_row& r : rows.rows)
        if (r.bestekdeel == "23")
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

    const date tender = date::from_ymd(2012, 9, 1), start = date::from_ymd(2012, 10, 3);
    set_dates(tender, start);
    if (HasFatalFailure()) return;
    a->last = 5;
    admin_kinds_print p = make_kinds();
    ASSERT_TRUE(p.open("risicoregeling"));
    EXPECT_EQ(p.page.group, 2) << "the last group is chosen";
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("risicoregelingraam", run, rows));
    EXPECT_EQ(a->calls.back(), "initreportrisicoregeling 102") << "framework, not all, group 2";
    EXPECT_EQ(run.ntermijn, 2);

    struct refusal
    {
        const char* name;
        date tender, start;
        int last;
        const char* message;
    };
    for (const refusal& c :
         {refusal{"no tender date",
                  {},
                  start,
                  5,
                  "De aanbestedingsdatum is niet ingevoerd in de eigenschappen van de "
                  "administratie."},
          refusal{"tender date without start of work",
                  tender,
                  {},
                  5,
                  "De aanbestedingsdatum is niet ingevoerd in de eigenschappen van de "
                  "administratie."},
          refusal{"no fixed period", tender, start, 0, "Er zijn nog geen termijnen."}}) {
        boxes.clear();
        set_dates(c.tender, c.start);
        if (HasFatalFailure()) return;
        a->last = c.last;
        EXPECT_FALSE(make_kinds().open("risicoregeling")) << c.name;
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0], std::string("Afdrukinstellingen|64|") + c.message) << c.name;
    }
}

TEST_F(admin_kinds, the_cost_split_of_a_period_shows_that_period_alone)
{
    a->last = 2;
    a->lines[2] = {head("010010", 10, 1000), head("010020", 8, 800)};
    a->lines[3] = {head("010010", 15, 1500)};
    admin_kinds_print p = make_kinds();
    ASSERT_TRUE(p.open("kostenverdeling"));
    EXPECT_EQ(p.page.period.termijn, 3) << "the default period";
    o.a_budgetuitdraai = 2;
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("kostenverdeling", run, rows));
    EXPECT_EQ(items(rows), (std::vector<shown>{{"23", "010010", 500}, {"23", "010020", -800}}));
    EXPECT_EQ(o.a_kop, "Kostenverdeling - Termijnstaat 3");

    a->lines[1] = {head("010010", 4, 400)};
    p.choose_period(1);
    ASSERT_TRUE(p.prepare("kostenverdeling", run, rows));
    EXPECT_EQ(items(rows), (std::vector<shown>{{"23", "010010", 400}})) << "period 1 unchanged";

    kinds_doc.s_admin = false;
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
    env.today = [] { return date::from_ymd(2013, 2, 5); };
    admin_kinds_print p = make_kinds();
    ASSERT_TRUE(p.open("extradeclaraties"));
    o.nc_termijn = 3;
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("extradeclaraties", run, rows));
    EXPECT_EQ(a->calls.back(), "initreportdeclaraties 1         -20991231")
        << "every claim up to 31 December 2099";
    p.choose_period(2);
    ASSERT_TRUE(p.prepare("extradeclaraties", run, rows));
    EXPECT_EQ(a->calls.back(), "initreportdeclaraties 0 20121029-20121125");
    EXPECT_EQ(run.ntermijn, 2);

    admin_kinds_print budgets = make_kinds();
    ASSERT_TRUE(budgets.open("admibudget"));
    o.nc_termijn = 3;
    o.a_kop = "Titel";
    ASSERT_TRUE(budgets.prepare("admibudget", run, rows));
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
    settings again;
    admin_kinds_print p(s, *a, store, again, kinds_doc, env);
    ASSERT_TRUE(p.open("inschrijfprijzen"));
    EXPECT_EQ(again.a_inschralleenvoorblad, 1);
    EXPECT_EQ(again.a_kop, "Mijn titel");

    // Through the dialog: the print is landscape, the stored orientation stays portrait.
    ensure_gui_app();
    print_dialog_env e;
    e.store = &store;
    e.session = &s;
    e.make_admi = [this]() -> std::unique_ptr<admi> {
        return std::make_unique<recording_admi>(s, folder());
    };
    e.statement_doc.alias = "doc";
    int printed = -1;
    e.viewpro = [&](int, settings& opts, const std::string&, report_cells&, print_rows&) {
        printed = opts.landscape;
        return false;
    };
    print_dialog d(e, "preview", "verschilanalyse");
    ASSERT_TRUE(d.setup());
    d.afdrukken();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(store.get("a_landscape", "algemeen"), "0.0000");
}

} // namespace tarnok
