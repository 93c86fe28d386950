#include "scripted_lines_admi.h"

#include "document/admi_item_records.h"
#include "document/document_table.h"
#include "tests/saved_settings.h"

#include "app/procedures/weeks.h"
#include "platform/text/strings.h"
#include "print/dialog/cover_pages.h"
#include "print/dialog/print_kinds.h"
#include "print/dialog/site_report_print.h"

#include <algorithm>

namespace tarnok {

namespace {

using text::date;

date jan(int day)
{
    return date::from_ymd(2026, 1, day);
}

// The administration's week of a date, counted as the real object counts it.
struct site_admi : scripted_lines_admi
{
    using scripted_lines_admi::scripted_lines_admi;
    int getweeknr(date d) const override
    {
        return d.empty() ? 1 : woyadmi(d, tdstart(daanvangwerk));
    }
};

struct zp_line
{
    zp_line(std::string i, int r, std::string t, std::string e, std::string p = {}, double b = 0)
        : indicatief(std::move(i)), regelnr(r), tekst(std::move(t)), eenheid(std::move(e)),
          postext(std::move(p)), admibedrag(b)
    {
    }
    std::string indicatief;
    int regelnr = 0;
    std::string tekst, eenheid, postext;
    double admibedrag = 0;
};

// A day quantity of an item typed in its day column.
struct booking
{
    std::string item;
    date datum;
    double hoeveelhd = 0;
};

struct shown
{
    std::string part, item;
    int regelnr;
    double value;
    bool operator==(const shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const shown& s)
{
    return os << s.part << " " << s.item << " " << s.regelnr << " " << s.value;
}

// The item rows (parts 23 and up) with the figure a case looks at.
template <class F> std::vector<shown> items(const print_rows& rows, F figure)
{
    std::vector<shown> out;
    for (const print_row& r : rows.rows)
        if (r.bestekdeel >= "23")
            out.push_back({r.bestekdeel, text::rtrim(text::left(r.indicatief, 6)), int(r.regelnr),
                           figure(r)});
    return out;
}

// A contract whose work started on Wednesday 7 January 2026, with the day reports of 7, 8
// and 14 January stored through the day report window's OK.
struct site_reports : scripted_statement_fixture
{
    site_report_document site;

    void SetUp() override
    {
        scripted_statement_fixture::SetUp();
        a = std::make_unique<site_admi>(s, folder());
        a->start_of_work = jan(7);
        a->periods.clear();
        env.today = [] { return date::from_ymd(2026, 2, 4); };
        site.alias = "doc";
        site.fold_datum = jan(8);
        set_zp({});
        for (const date d : {jan(7), jan(8), jan(14)})
            ASSERT_TRUE(made->day_report(d, "afspraak van de dag"));
        book({});
    }

    // The print copy: a document table in order zp1 with the start of work, 7 January 2026,
    // as the settings object saved it, and `lines` in part 23.
    void set_zp(const std::vector<zp_line>& lines)
    {
        s.close("zp");
        // A table made anew: the index of the one before goes with it.
        const std::filesystem::path file = folder() / "zp.dbf";
        for (const char* ext : {".dbf", ".cdx", ".fpt"})
            std::filesystem::remove(std::filesystem::path(file).replace_extension(ext));
        document::create_document_table(file);
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        o.tags = {{"zp1", "bestekdeel+indicatief+IIF(versie_rb=\"*\",\"1\",\"0\")+wpakket+"
                          "hoofdcode+STR(regelnr,6,2)"}};
        xbase::table& zp = s.open(file, "zp", o);
        // Saved before the items were typed: the settings object's first reading gives tail
        // items their catalogue unit, once.
        saved_settings::save_settings(s, "zp", saved_settings::work_from(jan(7)));
        for (const zp_line& l : lines) {
            zp.append_blank();
            zp.set("bestekdeel", xbase::value("23"));
            zp.set("indicatief", xbase::value(l.indicatief));
            zp.set("postext", xbase::value(l.postext));
            zp.set("regelnr", xbase::value(double(l.regelnr)));
            zp.set("tekst", xbase::value(l.tekst));
            zp.set("tekstrtf", xbase::value(l.tekst));
            zp.set("admibedrag", xbase::value(l.admibedrag));
            zp.set("hoeveelhd", xbase::value(10.0));
            zp.set("eenheid", xbase::value(l.eenheid));
        }
    }

    // `entries` typed in the items' day columns, written by the columns' writer into the
    // administration, and its print copy made anew.
    void book(const std::vector<booking>& entries)
    {
        s.close("admi");
        xbase::table& companion = s.get(made->administration().admi_alias());
        for (const booking& b : entries)
            document::store_day_quantity(companion, {b.item, ""}, b.datum, b.hoeveelhd);
        make_admi_print_copy(*made, folder());
    }

    site_report_print make_site() { return site_report_print(s, *a, store, o, site, env); }

    std::vector<std::string> passes() const
    {
        std::vector<std::string> out;
        std::copy_if(a->calls.begin(), a->calls.end(), std::back_inserter(out),
                     [](const std::string& c) { return c.starts_with("initreport"); });
        return out;
    }
};

double amount(const print_row& r)
{
    return r.bedrag;
}

} // namespace

TEST_F(site_reports, the_weekly_report_opens_on_the_current_week_and_day)
{
    site.fold_datum = jan(14);
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("weekrapport"));
    EXPECT_EQ(p.page.aweek, (std::vector<int>{1, 2, 3, 4, 5}))
        << "4 February 2026 lies in week 5 counted from Monday 5 January";
    EXPECT_EQ(p.page.week, 2) << "the week of the current administration date";
    EXPECT_EQ(p.page.rapport, 1);
    EXPECT_EQ(p.page.adag, (std::vector<date>{jan(7), jan(8), jan(14)}));
    EXPECT_EQ(p.page.dag, jan(14));
    EXPECT_EQ(p.page.lntonen3, "Alleen posten met verwerkte hoeveelheden in week");
    p.choose_day(jan(8));
    EXPECT_EQ(p.page.rapport, 2);
    EXPECT_EQ(p.page.lntonen3, "Alleen posten met verwerkte hoeveelheden op dag");
    p.choose_week(3);
    EXPECT_EQ(p.page.rapport, 1);
    EXPECT_EQ(p.page.lntonen3, "Alleen posten met verwerkte hoeveelheden in week");

    // A current date without entries shows the last day; a start in the future week 1 only.
    site.fold_datum = jan(9);
    env.today = [] { return jan(2); };
    site_report_print later = make_site();
    ASSERT_TRUE(later.open("weekrapport"));
    EXPECT_EQ(later.page.dag, jan(14));
    EXPECT_EQ(later.page.aweek, (std::vector<int>{1}));

    store.set("a_lntonen", "algemeen", "3");
    store.set("a_overdik", "algemeen", "1");
    site.s_deelopdracht = true;
    site_report_print sub = make_site();
    ASSERT_TRUE(sub.open("weekrapport"));
    EXPECT_EQ(sub.page.lntonen, 1) << "a sub-order shows all items";
    EXPECT_FALSE(sub.page.lntonen_choices);
    EXPECT_FALSE(sub.page.splitsen_enabled);
    EXPECT_EQ(o.a_overdik, 0);

    s.close("admi");
    EXPECT_FALSE(make_site().open("weekrapport")) << "without the print copy admi";
}

TEST_F(site_reports, a_week_with_the_third_choice_shows_what_was_earned_in_the_week_alone)
{
    a->lines[1] = {head("010010", 10, 1000), head("010020", 3, 300)};
    raw_line over = head("010010", 5, 999, 10);
    over.part = "25";
    a->lines[2] = {head("010010", 5, 1500), over};
    a->totals[2].totsub = 1000;
    a->totals[2].tmsub = 1500;
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("weekrapport"));
    p.choose_week(2);
    p.page.lntonen = 3;
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("weekrapport", run, rows));
    EXPECT_EQ(passes(), (std::vector<std::string>{
                            "initreporttermijn 1 20260105-20260111",
                            "initreporttermijn2 week",
                            "initreporttermijn 2 20260112-20260118",
                            "initreporttermijn2 week check",
                        }))
        << "week 2 runs from Monday 12 January; the week before is priced unchecked";
    EXPECT_EQ(items(rows, amount),
              (std::vector<shown>{
                  {"23", "010010", 0, 500}, {"23", "010020", 0, -300}, {"25", "010010", 0, 50}}));
    EXPECT_EQ(run.ntermijn, 2);
    EXPECT_EQ(run.startdatum, jan(12));
    EXPECT_EQ(run.enddatum, jan(18));
    EXPECT_EQ(run.pntotaal, 500);
    EXPECT_EQ(run.startweek, "");
    EXPECT_EQ(o.a_btw, 0) << "a weekly report has no VAT lines";
    EXPECT_EQ(o.a_tonen, 3);
    EXPECT_EQ(o.afdruk, "week");
    EXPECT_EQ(store.get("a_lntonen", "algemeen"), "3.0000");
    EXPECT_FALSE(o.a_weekrapportdag);
    const bool has_sections = std::any_of(rows.rows.begin(), rows.rows.end(),
                                          [](const print_row& r) { return r.bestekdeel == "21"; });
    EXPECT_TRUE(has_sections) << "the cover sections of the week";

    // Week 1 has no pass of its own.
    a->calls.clear();
    p.choose_week(1);
    ASSERT_TRUE(p.prepare("weekrapport", run, rows));
    EXPECT_EQ(passes().size(), 2u);
    EXPECT_EQ(items(rows, amount)[0].value, 1000);
}

TEST_F(site_reports, a_day_of_the_weekly_report_counts_by_its_place_in_the_day_list)
{
    a->lines[1] = {head("010010", 2, 200)};
    a->lines[2] = {head("010010", 5, 500)};
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("weekrapport"));
    p.page.lntonen = 3;
    p.choose_day(jan(8));
    p.page.voorblad = "Dag in het midden";
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("weekrapport", run, rows));
    EXPECT_EQ(passes(), (std::vector<std::string>{
                            "initreporttermijn 1 20260101-20260107",
                            "initreporttermijn2 week",
                            "initreporttermijn 2 20260108-20260108",
                            "initreporttermijn2 week check",
                        }))
        << "the day before is the span of the seven days before it";
    EXPECT_EQ(items(rows, amount), (std::vector<shown>{{"23", "010010", 0, 300}}));
    EXPECT_EQ(run.ntermijn, 2) << "the second day of the list";
    EXPECT_TRUE(o.a_weekrapportdag);
    EXPECT_EQ(kind_title(*find_print_kind("weekrapport"), o), "Dagrapport");
    EXPECT_EQ(leesvoorblad(s.find("docadmi"), "VBWEE", "2"), "Dag in het midden")
        << "stored under the day's place, not under its week";

    a->calls.clear();
    p.choose_day(jan(7));
    ASSERT_TRUE(p.prepare("weekrapport", run, rows));
    EXPECT_EQ(passes().size(), 2u) << "the first day has no pass before it";
}

TEST_F(site_reports, thinning_keeps_what_was_processed_in_the_week)
{
    raw_line worked = head("010010", 2, 20), idle = head("010020", 0, 0);
    raw_line over_worked = with(worked, 2), over_idle = with(idle, 2);
    over_worked.tekst = over_idle.tekst = "*** Overschrijding ***";
    raw_line done = head("010030", 0, 0), done_before = head("010040", 0, 0);
    done.gereed = done_before.gereed = true;
    done.dategereed = jan(6);
    done_before.dategereed = date::from_ymd(2025, 12, 30);
    raw_line surcharge = head("949990", 0, 0), discount = head("918870", 0, 0);
    raw_line worked_25 = with(worked, 0, "25"), idle_25 = with(idle, 0, "25");
    raw_line claim = with(head("D00001", 0, 0), 0, "27");
    raw_line change = head("010050", 0, 0);
    change.versie_rb = "*";
    a->lines[1] = {worked,    over_worked, idle,   over_idle, done,    done_before,
                   surcharge, discount,    change, worked_25, idle_25, claim};
    struct row_case
    {
        const char* name;
        int korting, apartwijziging;
        std::vector<std::string> kept;
    };
    for (const row_case& c : {
             row_case{"no discount item",
                      0,
                      0,
                      {"23 010010 0", "23 010010 2", "23 010030 0", "23 949990 0", "25 010010 0",
                       "27 D00001 0"}},
             row_case{"with a discount item, variations apart",
                      1,
                      1,
                      {"23 010010 0", "23 010010 2", "23 010030 0", "23 949990 0", "23 918870 0",
                       "25 010010 0", "27 D00001 0"}},
         }) {
        site.admi_korting = c.korting;
        site_report_print p = make_site();
        ASSERT_TRUE(p.open("weekrapport"));
        p.choose_week(1);
        p.page.lntonen = 3;
        o.a_weekapartwijziging = c.apartwijziging;
        report_context run;
        print_rows rows;
        ASSERT_TRUE(p.prepare("weekrapport", run, rows));
        std::vector<std::string> kept;
        for (const shown& x : items(rows, amount))
            kept.push_back(x.part + " " + x.item + " " + std::to_string(x.regelnr));
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST_F(site_reports, the_day_report_lists_the_items_entered_on_the_day)
{
    set_zp({{"01001000", 0, "Grond ontgraven", "m3"},
            {"01001000", 1, "tekstregel", "", "A1"},
            {"01002000", 0, text::padr("Stelpost", 50) + "   1234.50", "EUR"},
            {"01003000", 0, text::padr("Stelpost zonder getal", 50) + "abc", "EUR"},
            {"01004000", 0, "Niet gewerkt", "m2"},
            {"01001100", 0, "Onderdeel", "m3"}});
    book({{"010010", jan(7), 2},
          {"010010", jan(8), 3},
          {"010010", jan(9), 5},
          {"010020", jan(8), 1},
          {"010030", jan(8), 1}});
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("dagrapport"));
    EXPECT_EQ(p.page.dag, jan(8));
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("dagrapport", run, rows));
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.admitot; }),
              (std::vector<shown>{{"23", "010010", 0, 5},
                                  {"23", "010010", 1, 5},
                                  {"23", "010020", 0, 1},
                                  {"23", "010030", 0, 1}}))
        << "the entries up to the day, not the day after";
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.hoeveelhd; }),
              (std::vector<shown>{{"23", "010010", 0, 10},
                                  {"23", "010010", 1, 10},
                                  {"23", "010020", 0, 1234.5},
                                  {"23", "010030", 0, 0}}))
        << "an amount item shows the amount in its text; no number there reads as 0";
    EXPECT_EQ(rows.rows.front().bestekdeel, "21");
    const auto head_row = std::find_if(rows.rows.begin(), rows.rows.end(),
                                       [](const print_row& r) { return r.bestekdeel == "23"; });
    EXPECT_EQ(text::rtrim(head_row->postext), "A1") << "from its text line";
    EXPECT_EQ(head_row->admihvh, 3);
    EXPECT_EQ(run.startdatum, jan(8));

    p.choose_day(jan(14));
    ASSERT_TRUE(p.prepare("dagrapport", run, rows));
    EXPECT_TRUE(items(rows, amount).empty()) << "a day without entries has no item lines";
    EXPECT_EQ(o.afdruk, "dagrapport");
}

TEST_F(site_reports, the_fill_in_list_empty_or_up_to_a_week)
{
    set_zp({{"01001000", 0, "Grond", "m3"},
            {"01002000", 0, "Stelpost", "EUR", "", 700},
            {"92001000", 0, "Uitvoering", "EUR"},
            {"93001000", 0, "Algemeen", "EUR"},
            {"94001000", 0, "Winst", "EUR"},
            {"91999000", 0, "Totaal eenmalig", "EUR"},
            {"95001000", 0, "Post 95", "EUR", "", 300},
            {"99001000", 0, "Budget", "st"}});
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("invullijst"));
    EXPECT_EQ(p.page.invul_week, 2) << "the week of the latest entry, 14 January";
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("invullijst", run, rows));
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.hoeveelhd; }),
              (std::vector<shown>{{"23", "010010", 0, 10},
                                  {"23", "010020", 0, 700},
                                  {"23", "950010", 0, 10},
                                  {"23", "990010", 0, 10},
                                  {"23", "99", 0, 0}}))
        << "no items 92 to 94 nor 919990; amount items but 95 show their amount; closing row";
    EXPECT_EQ(o.dubbelzijdig, 0);
    EXPECT_TRUE(passes().empty());

    env.isbudget = true;
    site_report_print budget = make_site();
    ASSERT_TRUE(budget.open("invullijst"));
    ASSERT_TRUE(budget.prepare("invullijst", run, rows));
    EXPECT_EQ(items(rows, amount).size(), 3u) << "no budgets and no closing row";

    a->lines[2] = {head("010010", 4, 0)};
    budget.page.invul_tonen = 2;
    budget.page.invul_week = 2;
    ASSERT_TRUE(budget.prepare("invullijst", run, rows));
    EXPECT_EQ(passes(), (std::vector<std::string>{"initreporttermijn 2 20260112-20260118"}));
    EXPECT_EQ(run.ntermijn, 2);
    EXPECT_EQ(run.enddatum, jan(18));
}

} // namespace tarnok
