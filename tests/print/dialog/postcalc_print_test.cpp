#include "scripted_lines_admi.h"
#include "tests/registered_hours.h"

#include "platform/text/strings.h"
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

// The administration's post-calculation recorded with its range.
struct postcalc_admi : scripted_lines_admi
{
    using scripted_lines_admi::scripted_lines_admi;
    int week = 1;
    int getweeknr(date) const override { return week; }
    void berekeningnacalculatiexcalc(date start, date end) override
    {
        calls.push_back("berekeningnacalculatiexcalc " + start.dtos() + "-" + end.dtos());
    }
};

struct postcalc_prep : scripted_statement_fixture
{
    postcalc_admi* pa = nullptr;
    date today = jan(12);

    void SetUp() override
    {
        scripted_statement_fixture::SetUp();
        auto own = std::make_unique<postcalc_admi>(s, folder());
        pa = own.get();
        a = std::move(own);
        a->start_of_work = jan(7);
        // Five periods of four weeks from Monday 5 January 2026.
        for (int i = 0; i < 5; ++i)
            a->periods.push_back({i + 1, jan(5) + i * 28, jan(5) + i * 28 + 27, {}});
    }

    postcalc_print make_postcalc()
    {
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
        int last, chosen;
    };
    for (const row_case& c : {row_case{"none fixed", 0, 1}, row_case{"1 to 3 of 5 fixed", 3, 4},
                              row_case{"1 to 5 of 5 fixed", 5, 5}}) {
        a->last = c.last;
        postcalc_print p = make_postcalc();
        ASSERT_TRUE(p.open("nacalculatie")) << c.name;
        EXPECT_EQ(p.page.termijn, c.chosen) << c.name;
        EXPECT_EQ(p.page.startdatum, a->periods[std::size_t(c.chosen - 1)].start) << c.name;
    }
    struct week_case
    {
        date today;
        std::vector<int> weeks;
    };
    for (const week_case& c :
         {week_case{jan(5), {1}}, week_case{jan(11), {1}}, week_case{jan(12), {1, 2}}}) {
        today = c.today;
        postcalc_print p = make_postcalc();
        ASSERT_TRUE(p.open("nacalculatie"));
        EXPECT_EQ(p.page.aweek, c.weeks) << c.today.dmy();
    }
    pa->week = 2;
    postcalc_print p = make_postcalc();
    ASSERT_TRUE(p.open("nacalculatie"));
    EXPECT_EQ(p.page.week, 2);
    EXPECT_EQ(p.page.weekstart, jan(12)) << "week 2 from Monday 12 January";
    EXPECT_EQ(p.page.weekeind, jan(18));
    a->start_known = false;
    EXPECT_FALSE(make_postcalc().open("nacalculatie")) << "the administration refuses";
}

TEST_F(postcalc_prep, the_first_kind_works_out_the_range_through_the_administration)
{
    postcalc_print p = make_postcalc();
    ASSERT_TRUE(p.open("nacalculatie"));
    report_context run;
    p.choose_week(2);
    ASSERT_TRUE(p.prepare("nacalculatie", run));
    EXPECT_EQ(a->calls.back(), "berekeningnacalculatiexcalc 20260112-20260118");
    EXPECT_EQ(run.ntermijn, 2);
    EXPECT_EQ(run.startweek, " (Week 2 2026-3)");
    o.nc_termijn = 3;
    o.a_kop = "Titel";
    ASSERT_TRUE(p.prepare("nacalculatie", run));
    EXPECT_EQ(a->calls.back(), "berekeningnacalculatiexcalc 20260105-20260112")
        << "the whole project from the Monday of the start of work to today";
    EXPECT_EQ(run.ntermijn, 0);
    EXPECT_EQ(o.a_kop, "");
    EXPECT_TRUE(store.values.empty()) << "the first kind stores none of its options";
}

TEST_F(postcalc_prep, the_revenue_of_a_period_or_of_the_whole_project)
{
    a->last = 1;
    a->totals[2].totsub = 1000;
    a->totals[2].tmsub = 1600;
    a->totals[2].totstaart = 100;
    a->totals[2].tmstaart = 150;
    store.set("nc_termijn", "algemeen", "1");
    postcalc_print p = make_postcalc();
    ASSERT_TRUE(p.open("nacalculatie2"));
    report_context run;
    run.totsub = 77;
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(run.afrekenstaat, 650) << "earned in period 2 alone";
    EXPECT_EQ(run.totsub, 0) << "the run totals start at 0";
    EXPECT_EQ(std::vector<std::string>(a->calls.end() - 2, a->calls.end()),
              (std::vector<std::string>{"initreporttermijn 2 20260202-20260301",
                                        "initreporttermijn2 termijn"}))
        << "priced without splitting and without the check";
    EXPECT_EQ(o.voetregel,
              "* aantal begroot is gerelateerd aan de opgevoerde hoeveelheden in het weekrapport");

    struct row_case
    {
        double net, revenue;
    };
    o.nc_termijn = 3;
    for (const row_case& c : {row_case{-1000, 9100}, row_case{500, 10500}, row_case{0, 10000}}) {
        a->figures.naanneemsom = 10000;
        a->figures.nmmtotaal = c.net;
        ASSERT_TRUE(p.prepare("nacalculatie2", run));
        EXPECT_EQ(run.afrekenstaat, c.revenue) << c.net;
        EXPECT_EQ(a->seen_forecast, 0) << "no expected quantities";
        EXPECT_TRUE(run.startdatum.empty()) << "the whole project has no range";
    }

    o.nc_resume = 0;
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(run.afrekenstaat, 0) << "without a résumé no revenue";
    EXPECT_EQ(store.get("nc_resume", "algemeen"), "0.0000");
    EXPECT_EQ(store.get("nc_groeperenopnummer", "algemeen"), "0.0000");
    EXPECT_EQ(store.get("nc_termijn", "algemeen"), "1") << "never written by the dialog";

    o.nc_resume = 1;
    o.nc_leverancierselectie = 1;
    o.nc_leverancier = "12";
    ASSERT_TRUE(p.prepare("nacalculatie2", run));
    EXPECT_EQ(o.voetregel, "") << "a supplier's voucher has no footnote";
    EXPECT_EQ(run.afrekenstaat, 0) << "nor a résumé";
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
        p.reken = reken;
        ASSERT_TRUE(p.open(c.kind)) << c.name;
        EXPECT_EQ(p.page.leverancier_shown, c.shown) << c.name;
        EXPECT_EQ(p.page.leveranciers.size(), c.shown ? 2u : 0u) << c.name;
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
    EXPECT_TRUE(supplier_rows(s, folder() / "geen.dbf").empty());
}

TEST_F(postcalc_prep, the_second_kind_fills_its_work_table_for_the_chosen_week)
{
    // A ground worker's hours of project P26 on 9 and 13 January.
    typed_hours h;
    h.project = "P26";
    h.employee = "JAN";
    h.tariff = "T100";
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
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("nc_aantal").as_number() != 0 || t.get("nc_bedrag").as_number() != 0)
                out[text::rtrim(t.get("nummer").as_string())] = {t.get("nc_aantal").as_number(),
                                                                 t.get("nc_bedrag").as_number()};
        return out;
    };
    using sums = std::map<std::string, std::pair<double, double>>;
    EXPECT_EQ(registered(), (sums{{"T100", {2, 80}}})) << "only the registration of week 2";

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
    EXPECT_FALSE(s.used("ukraw"));
}

} // namespace tarnok
