/*
 * Checks the weekly report, the day report and the fill-in list of an administered sample against
 * figures worked out by hand. The fixtures build on one another: a priced sample with day reports,
 * then extra kinds of item, then a print copy read back from an exchange file. A case books
 * quantities on `made`, calls make_site() for fresh copies and a recording administration, opens
 * the print, sets choices on its page and calls prepare(), which fills the rows and the context.
 * Bookings, properties and stored settings come before make_site(). items() and passes() reduce
 * the outcome to short lists that are compared whole.
 */
#include "statement_fixture.h"

#include "document/document_table.h"
#include "document/typed_cells.h"

#include "app/procedures/weeks.h"
#include "platform/text/strings.h"
#include "print/dialog/cover_pages.h"
#include "print/dialog/print_kinds.h"
#include "print/dialog/site_report_print.h"
#include "rawexchange/reader.h"
#include "rawexchange/writer.h"

#include <algorithm>

namespace tarnok {

namespace {

using text::date;

// A day of January 2026. Weeks count from Monday the 5th, so the 14th, nine days later, lies in
// week 2 and the 20th in week 3.
date jan(int day)
{
    return date::from_ymd(2026, 1, day);
}

// One print row cut down to what a case compares: part, item number, line number within the item
// and a single figure.
struct shown
{
    std::string part, item;
    int regelnr;
    double value;
    // The figure is compared exactly, without a tolerance, so expected values should be ones a
    // double holds exactly, such as 7.5 or 127.5.
    bool operator==(const shown&) const = default;
};

// GoogleTest finds this operator through the namespace of `shown` and uses it to print the rows of
// a failed comparison; without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& os, const shown& s)
{
    return os << s.part << " " << s.item << " " << s.regelnr << " " << s.value;
}

// The calls that made and priced the print line table.
std::vector<std::string> report_passes(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    // The prefix also matches "initreporttermijn2", so both the making and the pricing calls stay,
    // in the order they were made. The recorded calls for declarations and the risk scheme drop
    // out.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [](const std::string& c) { return c.starts_with("initreporttermijn"); });
    return out;
}

// The item rows (parts 23 and up) with the figure a case looks at.
template <class F> std::vector<shown> items(const print_rows& rows, F figure)
{
    // Parts are compared as text, which works because they are two digits: the cover rows of "21"
    // go, while "25", "27" and "29" stay. Item numbers are cut to six characters and trimmed, so a
    // heading shows as "010" and an item as "010010". Rows keep their print order, so a wrong
    // order fails a case too.
    std::vector<shown> out;
    for (const print_row& r : rows.rows)
        if (r.bestekdeel >= "23")
            out.push_back({r.bestekdeel, text::rtrim(text::left(r.indicatief, 6)), int(r.regelnr),
                           figure(r)});
    return out;
}

// The sample administered from Wednesday 7 January 2026, week 1 so running from Monday 5
// January, the administration's clock on 4 February 2026, with the day reports of 7, 8 and
// 14 January made through the day report window; the window then taken back to 8 January
// ("Vorige dag").
struct sample_site_reports : statement_fixture
{
    using statement_fixture::statement_fixture;
    // Written by make_site() and handed to the print; a case reads it to see which administration
    // date the print was given.
    site_report_document site;
    // The administration of the latest print. It is separate from the one inside `made`, so its
    // recorded calls come from the prints alone.
    std::unique_ptr<pricing_recording_admi> a;

    void SetUp() override
    {
        // Runs first because the base sets the clock of `env` to 5 February 2013, which the lines
        // below replace.
        statement_fixture::SetUp();
        made->today_is(date::from_ymd(2026, 2, 4));
        // The print asks `env` for the date and not the administration, so both clocks are set to
        // the same day.
        env.today = [] { return date::from_ymd(2026, 2, 4); };
        // The base administers from October 2012. The start moves before the day reports are made,
        // so that their weeks count from January 2026.
        change_properties([](admin_info& i) { i.aanvang = jan(7); });
        for (const date d : {jan(7), jan(8), jan(14)})
            ASSERT_TRUE(made->day_report(d, "afspraak van de dag"));
        // Steps back to the previous day that has a report, from the 14th to the 8th, and not to
        // the 13th.
        made->administration().setprevday();
        // The cases below rely on this date: the day report opens on it.
        ASSERT_EQ(made->settings().fold_datum, jan(8));
    }

    // The print on the print copies made anew, with an administration of its own, as the
    // window makes them before a print.
    site_report_print make_site()
    {
        // Closes `zp` and `admi` and makes them again, so whatever was booked or changed up to now
        // is in the copies. A table put in place of `zp` earlier is lost here.
        copy_again();
        // Assigning destroys the administration of the previous print. After a second make_site()
        // only the new print may be used, and the record of calls starts empty.
        a = made->new_administration_as<pricing_recording_admi>();
        // What the print command hands on of the window's settings.
        site = site_report_document_of(made->settings(), "doc");
        return site_report_print(s, *a, store, o, site, env);
    }

    // Calls pile up over several prepare() calls on one print; clear `a->calls` between them to
    // see those of the last one alone.
    std::vector<std::string> passes() const { return report_passes(a->calls); }

    // The rows of the day report; none when it refuses.
    static print_rows day_report(site_report_print& p)
    {
        report_context run;
        print_rows rows;
        // open() has to succeed before prepare() is tried. ADD_FAILURE is used because the ASSERT
        // macros return without a value and cannot stand in a function that returns rows.
        if (!p.open("dagrapport") || !p.prepare("dagrapport", run, rows))
            ADD_FAILURE() << "the day report refused";
        return rows;
    }

    // The weekly report of week `week` (or of day `day` when set) with the third choice.
    print_rows third_choice(site_report_print& p, report_context& run, int week, date day = {})
    {
        print_rows rows;
        // Comes before choose_day(): each of the two switches the kind of report, so the last call
        // decides. With the order reversed, a given day would be printed as a week.
        p.choose_week(week);
        if (!day.empty()) p.choose_day(day);
        p.page.lntonen = 3;
        // EXPECT rather than ASSERT because the function returns a value; after a refusal the case
        // goes on with the rows as they are.
        EXPECT_TRUE(p.prepare("weekrapport", run, rows));
        return rows;
    }
};

// The same sample with the kinds of item it lacks, added as a calculator adds them: a
// provisional sum in money (010040, 700,00 typed in its amount column), the execution and
// general costs (92, 93), the one-off costs' total (919), 3 of item 950010 at 100,00 and a
// budget of 2 pieces.
struct sample_item_kinds : sample_site_reports
{
    // prices() and new_items() are static, since they are called for the base constructor's
    // arguments, before this object exists.
    sample_item_kinds() : sample_site_reports(prices(), new_items()) {}

    static std::vector<unit_price> prices()
    {
        std::vector<unit_price> p = sample_prices();
        // The flag says that 700 is typed as the amount and not as a price per unit. The prices of
        // the sample's three own items stay in front.
        p.push_back({"010040", 700, true});
        p.push_back({"950010", 100});
        return p;
    }
    static std::vector<typed_new_item> new_items()
    {
        // Number, unit and quantity of each item. "EUR" makes 010040 an item in money, and what is
        // left out keeps its default.
        return {{"010040", "EUR"},  {"92"}, {"93"}, {"919"}, {"950010", "", 3},
                {"990010", "st", 2}};
    }
};

// The sample with its kinds of item whose print copy `zp` is the sample written as a priced
// bid form (ZSU, with amounts) and read back by the RAW reader, which writes an item's
// amount at characters 51 to 60 of its text; an alternative number typed on a text line.
struct sample_read_items : sample_item_kinds
{
    // Call this after make_site(), which would otherwise replace the table read here with an
    // ordinary print copy.
    void read_zsu()
    {
        raw::exchange_context ctx{.session = s, .data_folder = folder() / "data"};
        ctx.frmzsu = [] { return 1; };
        const std::filesystem::path file = folder() / "geprijsd.zsu";
        s.select("doc");
        ASSERT_TRUE(raw::exp_rsu(ctx, {.path = file, .pcextensie = "zsu"}, {}));
        // Gives up the alias so that the reader's table can take its place; the print then finds
        // the read document under the name it expects.
        s.close("zp");
        std::filesystem::create_directories(folder() / "gelezen");
        ASSERT_TRUE(raw::open_rsu(ctx, file, folder() / "gelezen" / "zp").result);
        xbase::table& zp = s.get("zp");
        zp.set_order("zp1");
        // Finds the head row of item 010010 in part 23. The next row must be its first text line,
        // which the check on `regelnr` confirms before the number is stored there.
        ASSERT_TRUE(document::seek_row(zp, "2301001000"));
        zp.skip(1);
        ASSERT_EQ(zp.get("regelnr").as_number(), 1);
        document::store_alternative_number(zp, "A1");
        // The work above moved to other tables, so the document is made the current one again for
        // the print.
        s.select("doc");
    }
    // Hand-made: a text with no number where the amount stands, as only a document of the
    // layout before the amount fields can carry it.
    void without_number(const std::string& item)
    {
        // Goes through all rows of the item, head and text lines alike. The text is cut and padded
        // to exactly 50 characters, so "abc" starts at character 51, where the amount is read; a
        // shorter text without padding would put it too far left.
        xbase::table& zp = s.get("zp");
        for (zp.go_top(); !zp.eof(); zp.skip())
            if (text::left(zp.get("indicatief").as_string(), 6) == item)
                zp.set("tekst", xbase::value(text::padr(text::left(zp.get("tekst").as_string(),
                                                                   50), 50) + "abc"));
    }
};

double amount(const print_row& r)
{
    return r.bedrag;
}

} // namespace

TEST_F(sample_site_reports, the_weekly_report_opens_on_the_current_week_and_day)
{
    // Undoes the step back of SetUp(), so the print starts from 14 January.
    made->administration().setnextday();
    site_report_print p = make_site();
    ASSERT_EQ(site.fold_datum, jan(14)) << "\"Volgende dag\" from 8 January";
    ASSERT_TRUE(p.open("weekrapport"));
    EXPECT_EQ(p.page.aweek, (std::vector<int>{1, 2, 3, 4, 5}))
        << "4 February 2026 lies in week 5 counted from Monday 5 January";
    // The 14th falls in 12 to 18 January. The list of weeks runs on to today's week, whether or
    // not a week has entries, while the list of days holds only days with a report.
    EXPECT_EQ(p.page.week, 2) << "the week of the current administration date";
    EXPECT_EQ(p.page.rapport, 1);
    EXPECT_EQ(p.page.adag, (std::vector<date>{jan(7), jan(8), jan(14)}));
    EXPECT_EQ(p.page.dag, jan(14));
    EXPECT_EQ(p.page.lntonen3, "Alleen posten met verwerkte hoeveelheden in week");
    // Choosing a day turns the report into a day's and changes the wording of the third choice
    // with it; choosing a week turns both back.
    p.choose_day(jan(8));
    EXPECT_EQ(p.page.rapport, 2);
    EXPECT_EQ(p.page.lntonen3, "Alleen posten met verwerkte hoeveelheden op dag");
    p.choose_week(3);
    EXPECT_EQ(p.page.rapport, 1);
    EXPECT_EQ(p.page.lntonen3, "Alleen posten met verwerkte hoeveelheden in week");

    // A current date without entries shows the last day; a start in the future week 1 only.
    // A report in a fixed period leaves such a date: period 1 (5 January to 1 February)
    // fixed, then 9 January reported.
    ASSERT_EQ(made->fix_period(1, date::from_ymd(2026, 2, 2), jan(5), date::from_ymd(2026, 2, 1)),
              1);
    // The answer is set ahead of the call below, which asks its question about the fixed period
    // while it runs.
    made->prompts().answer(ui::button::ok);
    ASSERT_TRUE(made->day_report(jan(9), "afspraak van de dag"));
    // Three days before week 1 begins. The week list still gets one entry instead of being empty.
    env.today = [] { return jan(2); };
    site_report_print later = make_site();
    ASSERT_EQ(site.fold_datum, jan(9));
    ASSERT_TRUE(later.open("weekrapport"));
    // The 9th is the administration date but is not offered among the days, so the choice falls on
    // the last one, the 14th.
    EXPECT_EQ(later.page.dag, jan(14));
    EXPECT_EQ(later.page.aweek, (std::vector<int>{1}));

    // Everything else the print needs stays in place, so the refusal can only come from the closed
    // copy.
    s.close("admi");
    site_report_print without(s, *a, store, o, site, env);
    EXPECT_FALSE(without.open("weekrapport")) << "without the print copy admi";
}

// The same on a sub-order made from the new-document dialog's template "2010 deelopdracht",
// the sample's items typed under heading 01.
struct sub_order_site_reports : sample_site_reports
{
    sub_order_site_reports()
        : sample_site_reports(sample_prices(), sample_items(), "2010 deelopdracht")
    {
    }
};

// The stored choices ask for worked items only and for overruns apart. Opening the print must put
// both aside, because a sub-order offers neither.
TEST_F(sub_order_site_reports, a_sub_order_s_weekly_report_shows_all_items_and_no_split)
{
    ASSERT_TRUE(made->settings().s_deelopdracht) << "the template makes a sub-order";
    // Chosen at an earlier print of another document.
    store.set("a_lntonen", "algemeen", "3");
    store.set("a_overdik", "algemeen", "1");
    site_report_print sub = make_site();
    ASSERT_TRUE(sub.open("weekrapport"));
    EXPECT_EQ(sub.page.lntonen, 1) << "a sub-order shows all items";
    EXPECT_FALSE(sub.page.lntonen_choices);
    EXPECT_FALSE(sub.page.splitsen_enabled);
    EXPECT_EQ(o.a_overdik, 0);
}

TEST_F(sample_site_reports, a_week_with_the_third_choice_shows_what_was_earned_in_the_week_alone)
{
    // Week 1 (5-11 January): 10 of 1250 m3 at 10.00 and 3 of 300 m3 at 2.50. Week 2
    // (12-18 January): 5 m3 more and 90 of 80 m2 at 12.75, 10 over. Week 3: 7 m3 more.
    made->booked("010010", jan(7), 10);
    made->booked("010020", jan(8), 3);
    made->booked("010010", jan(14), 5);
    made->booked("010030", jan(14), 90);
    made->booked("010010", jan(20), 7);
    // Asks for overruns on a page of their own: the pricing passes then carry "split" and the
    // excess appears in part 25 instead of under the item.
    store.set("a_weekapartover", "algemeen", "1");
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("weekrapport"));
    report_context run;
    // A week's amount is the difference of two passes, each counting from the start. For 010010
    // that is 150 up to week 2 less 100 up to week 1, so 50. For 010030 the contract's 80 m2 give
    // 80 x 12.75 = 1020, and the 10 m2 over give 127.5.
    print_rows rows = third_choice(p, run, 2);
    EXPECT_EQ(passes(), (std::vector<std::string>{
                            "initreporttermijn 1 20260105-20260111",
                            "initreporttermijn2 week split",
                            "initreporttermijn 2 20260112-20260118",
                            "initreporttermijn2 week split check",
                        }))
        << "week 2 runs from Monday 12 January; the week before is priced unchecked";
    // The idle item goes; the overrun on its own page is what was over in the week.
    EXPECT_EQ(items(rows, amount), (std::vector<shown>{{"23", "010010", 0, 50},
                                                       {"23", "010010", 1, 0},
                                                       {"23", "010030", 0, 1020},
                                                       {"23", "010030", 1, 0},
                                                       {"23", "949990", 0, 0},
                                                       {"23", "949990", 1, 0},
                                                       {"25", "010030", 0, 127.5},
                                                       {"25", "010030", 1, 127.5}}));
    EXPECT_EQ(run.ntermijn, 2);
    EXPECT_EQ(run.startdatum, jan(12));
    EXPECT_EQ(run.enddatum, jan(18));
    EXPECT_DOUBLE_EQ(run.totsub, 100 + 7.5) << "earned before the week";
    EXPECT_DOUBLE_EQ(run.tmsub, 150 + 7.5 + 1020) << "earned up to its end, not in week 3";
    EXPECT_DOUBLE_EQ(run.tmmeerwerk, 127.5);
    // The total of the week alone, 1197.5, overruns included; `tmsub` above holds the running
    // total without them.
    EXPECT_DOUBLE_EQ(run.pntotaal, 50 + 1020 + 127.5);
    EXPECT_EQ(run.startweek, "");
    EXPECT_EQ(o.a_btw, 0) << "a weekly report has no VAT lines";
    EXPECT_EQ(o.a_tonen, 3);
    EXPECT_EQ(o.afdruk, "week");
    // The chosen line setting is kept for the next print, written as a number with four decimals.
    EXPECT_EQ(store.get("a_lntonen", "algemeen"), "3.0000");
    EXPECT_FALSE(o.a_weekrapportdag);
    const bool has_sections = std::any_of(rows.rows.begin(), rows.rows.end(),
                                          [](const print_row& r) { return r.bestekdeel == "21"; });
    EXPECT_TRUE(has_sections) << "the cover sections of the week";

    // Week 1 has no pass of its own: its amounts are those up to its end.
    a->calls.clear();
    rows = third_choice(p, run, 1);
    // One call that makes the table and one that prices it. With no earlier week to subtract, the
    // amounts stand as they are.
    EXPECT_EQ(passes().size(), 2u);
    EXPECT_EQ(items(rows, amount), (std::vector<shown>{{"23", "010010", 0, 100},
                                                       {"23", "010010", 1, 0},
                                                       {"23", "010020", 0, 7.5},
                                                       {"23", "010020", 1, 0},
                                                       {"23", "949990", 0, 0},
                                                       {"23", "949990", 1, 0}}));
}

TEST_F(sample_site_reports, a_day_of_the_weekly_report_counts_by_its_place_in_the_day_list)
{
    // 2 m3 on 7 January, 3 on the 8th, 4 on the 14th, at 10.00.
    made->booked("010010", jan(7), 2);
    made->booked("010010", jan(8), 3);
    made->booked("010010", jan(14), 4);
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("weekrapport"));
    // The 8th is the second day in the list but lies in week 1, so the two ways of numbering give
    // different results here.
    p.choose_day(jan(8));
    p.page.lntonen = 3;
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
    // 5 m3 up to the 8th less 2 m3 up to the 7th leaves 3 m3, or 30. The 4 m3 of the 14th lie
    // beyond both passes.
    EXPECT_EQ(items(rows, amount), (std::vector<shown>{{"23", "010010", 0, 30},
                                                       {"23", "010010", 1, 0},
                                                       {"23", "949990", 0, 0},
                                                       {"23", "949990", 1, 0}}))
        << "earned on the day alone";
    EXPECT_DOUBLE_EQ(run.pntotaal, 30);
    EXPECT_EQ(run.ntermijn, 2) << "the second day of the list";
    EXPECT_EQ(run.startdatum, jan(8));
    EXPECT_EQ(run.enddatum, jan(8));
    EXPECT_TRUE(o.a_weekrapportdag);
    // The kind stays "weekrapport"; the title follows the flag for a day that prepare() put in the
    // settings.
    EXPECT_EQ(kind_title(*find_print_kind("weekrapport"), o), "Dagrapport");
    EXPECT_EQ(leesvoorblad(s.find("docadmi"), "VBWEE", "2"), "Dag in het midden")
        << "stored under the day's place, not under its week";

    a->calls.clear();
    // third_choice() chooses week 1 first, and the day given after it takes over.
    rows = third_choice(p, run, 1, jan(7));
    EXPECT_EQ(passes().size(), 2u) << "the first day has no pass before it";
    EXPECT_EQ(items(rows, amount).front(), (shown{"23", "010010", 0, 20}));
}

TEST_F(sample_site_reports, thinning_keeps_what_was_processed_in_the_week)
{
    // Week 1: 1260 of 1250 m3 and 310 of 300 m3, each 10 over, the second declared
    // complete on 9 January; 10 of 80 m2. Week 2: 5 m3 more of the first, the third
    // declared complete on the 15th, a claim on the 14th and a discount on the 15th.
    made->booked("010010", jan(7), 1260);
    // The contract quantity is used up in week 1 and nothing follows in week 2, so this item must
    // vanish from the week's print along with its overrun.
    made->booked("010020", jan(8), 310);
    made->booked("010030", jan(8), 10);
    made->declare_complete("010020", jan(9));
    made->booked("010010", jan(14), 5);
    // Item 010030 has no quantity in week 2. It stays, with amount 0, because it was declared
    // complete in that week.
    made->declare_complete("010030", jan(15));
    // Sets the date the claim is entered under; its row then appears as 260114.
    made->report_date(jan(14));
    ASSERT_TRUE(made->add_claim("post", 1, 80, "Meerwerk januari"));
    ASSERT_TRUE(made->add_discount(jan(15), -30, "Korting januari"));
    struct row_case
    {
        const char* name;
        int korting;
        const char* split;
        // Week 2 books 5 m3 of 010010 entirely above the contract, so its own amount is 0 and the
        // overrun is 5 x 10.00 = 50, not the 150 that all 15 m3 over would give.
        std::vector<shown> kept;
    };
    for (const row_case& c : {
             // The idle item's overrun row follows another item's: it goes with its item.
             row_case{"no discount item, overruns among the items",
                      0,
                      "0",
                      {{"23", "010010", 0, 0},
                       {"23", "010010", 1, 0},
                       {"23", "010010", 2, 50},
                       {"23", "010030", 0, 0},
                       {"23", "010030", 1, 0},
                       {"23", "949990", 0, 0},
                       {"23", "949990", 1, 0},
                       {"27", "260114", 0, 80},
                       {"29", "260115", 0, -30}}},
             // The idle item's overrun page goes, the worked one's stays.
             row_case{"with a discount item, overruns apart",
                      1,
                      "1",
                      {{"23", "010010", 0, 0},
                       {"23", "010010", 1, 0},
                       {"23", "010030", 0, 0},
                       {"23", "010030", 1, 0},
                       {"23", "918870", 0, 0},
                       {"23", "918870", 1, 0},
                       {"23", "949990", 0, 0},
                       {"23", "949990", 1, 0},
                       {"25", "010010", 0, 50},
                       {"25", "010010", 1, 50},
                       {"27", "260114", 0, 80},
                       {"29", "260115", 0, -30}}},
         }) {
        SCOPED_TRACE(c.name);
        // Runs before make_site(), because the discount item 918870 has to be in the copies the
        // print is built from.
        change_properties([&](admin_info& i) { i.korting = c.korting; });
        // Set in both cases: the store lives through the whole loop, so a value left by one case
        // would carry over to the next.
        store.set("a_weekapartover", "algemeen", c.split);
        site_report_print p = make_site();
        ASSERT_TRUE(p.open("weekrapport"));
        report_context run;
        EXPECT_EQ(items(third_choice(p, run, 2), amount), c.kept);
    }
}

TEST_F(sample_site_reports, the_day_report_lists_the_items_entered_on_the_day)
{
    // Entries on 7, 8 and 9 January; the third item only on the 7th.
    made->booked("010010", jan(7), 2);
    made->booked("010010", jan(8), 3);
    made->booked("010010", jan(9), 5);
    made->booked("010020", jan(8), 1);
    made->booked("010030", jan(7), 4);
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("dagrapport"));
    // Follows the administration date that SetUp() left, not the latest entry, which is on the
    // 9th.
    EXPECT_EQ(p.page.dag, jan(8));
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("dagrapport", run, rows));
    // Up to and including the 8th: 2 + 3 = 5 m3 of 010010, with the 5 m3 of the 9th left out. The
    // next check looks at the 3 m3 of the day itself.
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.admitot; }),
              (std::vector<shown>{{"23", "010010", 0, 5},
                                  {"23", "010010", 1, 5},
                                  {"23", "010020", 0, 1},
                                  {"23", "010020", 1, 1}}))
        << "the entries up to the day, not the day after; no item without an entry on the day";
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.admihvh; }),
              (std::vector<shown>{{"23", "010010", 0, 3},
                                  {"23", "010010", 1, 3},
                                  {"23", "010020", 0, 1},
                                  {"23", "010020", 1, 1}}))
        << "the entries of the day";
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.hoeveelhd; }),
              (std::vector<shown>{{"23", "010010", 0, 1250},
                                  {"23", "010010", 1, 1250},
                                  {"23", "010020", 0, 300},
                                  {"23", "010020", 1, 300}}))
        << "the contract quantities";
    EXPECT_EQ(rows.rows.front().bestekdeel, "21");
    EXPECT_EQ(run.startdatum, jan(8));
    EXPECT_EQ(run.enddatum, jan(8));
    EXPECT_TRUE(passes().empty()) << "made from the print copies";

    p.choose_day(jan(14));
    ASSERT_TRUE(p.prepare("dagrapport", run, rows));
    // The same `rows` still held the lines of the 8th, so this also shows that prepare() replaces
    // earlier rows and does not add to them.
    EXPECT_TRUE(items(rows, amount).empty()) << "a day without entries has no item lines";
    EXPECT_EQ(o.afdruk, "dagrapport");
}

TEST_F(sample_site_reports, the_fill_in_list_empty_or_up_to_a_week)
{
    // 4 m3 on 7 January, 6 on the 14th; 2 m2 on the 20th, in week 3.
    made->booked("010010", jan(7), 4);
    made->booked("010010", jan(14), 6);
    made->booked("010030", jan(20), 2);
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("invullijst"));
    // Week 3 runs from 19 to 25 January. The administration date, the 8th, plays no part in this
    // proposal.
    EXPECT_EQ(p.page.invul_week, 3) << "the week of the latest entry, 20 January";
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("invullijst", run, rows));
    const auto quantities = [](const print_row& r) { return r.hoeveelhd; };
    EXPECT_EQ(items(rows, quantities), (std::vector<shown>{{"23", "010", 0, 0},
                                                           {"23", "010", 1, 0},
                                                           {"23", "010010", 0, 1250},
                                                           {"23", "010010", 1, 1250},
                                                           {"23", "010020", 0, 300},
                                                           {"23", "010020", 1, 300},
                                                           {"23", "010030", 0, 80},
                                                           {"23", "010030", 1, 80},
                                                           {"23", "9", 0, 0},
                                                           {"23", "9", 1, 0},
                                                           {"23", "91", 0, 0},
                                                           {"23", "91", 1, 0},
                                                           {"23", "99", 0, 0}}))
        << "the headings and every item, with the closing row";
    // Index 2 is the head row of 010010, after the two rows of heading 010. Its 10 m3 booked stay
    // out of the list until a week is asked for.
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.admitot; })[2].value, 0)
        << "an empty list";
    EXPECT_EQ(o.dubbelzijdig, 0);
    EXPECT_TRUE(passes().empty());

    // Up to week 2: the quantities of week 2 and up to its end, through the administration.
    p.page.invul_tonen = 2;
    p.page.invul_week = 2;
    ASSERT_TRUE(p.prepare("invullijst", run, rows));
    // A single call: the table is made for the week but not priced, as the list shows quantities
    // only.
    EXPECT_EQ(passes(), (std::vector<std::string>{"initreporttermijn 2 20260112-20260118"}));
    EXPECT_EQ(run.ntermijn, 2);
    EXPECT_EQ(run.startdatum, jan(12));
    EXPECT_EQ(run.enddatum, jan(18));
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.admihvh; }),
              (std::vector<shown>{{"23", "010", 0, 0},
                                  {"23", "010", 1, 0},
                                  {"23", "010010", 0, 6},
                                  {"23", "010010", 1, 6},
                                  {"23", "010020", 0, 0},
                                  {"23", "010020", 1, 0},
                                  {"23", "010030", 0, 0},
                                  {"23", "010030", 1, 0},
                                  {"23", "9", 0, 0},
                                  {"23", "9", 1, 0},
                                  {"23", "91", 0, 0},
                                  {"23", "91", 1, 0},
                                  {"23", "99", 0, 0}}));
    // 4 m3 of week 1 and 6 m3 of week 2 make 10. The 2 m2 of 010030 were booked on the 20th, so
    // both its rows stay 0.
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.admitot; }),
              (std::vector<shown>{{"23", "010", 0, 0},
                                  {"23", "010", 1, 0},
                                  {"23", "010010", 0, 10},
                                  {"23", "010010", 1, 10},
                                  {"23", "010020", 0, 0},
                                  {"23", "010020", 1, 0},
                                  {"23", "010030", 0, 0},
                                  {"23", "010030", 1, 0},
                                  {"23", "9", 0, 0},
                                  {"23", "9", 1, 0},
                                  {"23", "91", 0, 0},
                                  {"23", "91", 1, 0},
                                  {"23", "99", 0, 0}}))
        << "not the entry of week 3";

    // Set before the print is made. Of the 13 rows above, the single row "99" goes, which leaves
    // 12.
    env.isbudget = true;
    site_report_print budget = make_site();
    ASSERT_TRUE(budget.open("invullijst"));
    ASSERT_TRUE(budget.prepare("invullijst", run, rows));
    EXPECT_EQ(items(rows, amount).size(), 12u) << "no closing row with the budget module";
}

TEST_F(sample_read_items, an_amount_item_on_the_day_report_shows_the_amount_in_its_text)
{
    made->booked("010010", jan(8), 3);
    made->booked("010040", jan(8), 250);
    for (const bool number : {true, false}) {
        SCOPED_TRACE(number ? "the amount read" : "no number there");
        site_report_print p = make_site();
        // Has to follow make_site(), which makes `zp` anew on each turn of the loop; this also
        // removes the "abc" or the number a previous turn wrote.
        read_zsu();
        if (!number) without_number("010040");
        const print_rows rows = day_report(p);
        // The figure comes from the text on both rows. The 250 booked on the day is not what this
        // column shows, and 010010, measured in m3, keeps its contract quantity.
        EXPECT_EQ(items(rows, [](const print_row& r) { return r.hoeveelhd; }),
                  (std::vector<shown>{{"23", "010010", 0, 1250},
                                      {"23", "010010", 1, 1250},
                                      {"23", "010040", 0, number ? 700.0 : 0.0},
                                      {"23", "010040", 1, number ? 700.0 : 0.0}}))
            << "an amount item shows the amount in its text; no number there reads as 0";
        const auto head_row = std::find_if(rows.rows.begin(), rows.rows.end(),
                                           [](const print_row& r) { return r.bestekdeel == "23"; });
        // Stops here when no row is found, since the next line reads through the iterator.
        ASSERT_NE(head_row, rows.rows.end());
        EXPECT_EQ(text::rtrim(head_row->postext), "A1") << "from its text line";
    }
}

TEST_F(sample_item_kinds, an_amount_item_on_the_day_report_shows_its_administered_amount)
{
    made->booked("010010", jan(8), 3);
    made->booked("010040", jan(8), 250);
    site_report_print p = make_site();
    // Only the head row gets the 700 here, and the line below it stays 0. With the amount in the
    // text, as in the case before, both rows show it.
    EXPECT_EQ(items(day_report(p), [](const print_row& r) { return r.hoeveelhd; }),
              (std::vector<shown>{{"23", "010010", 0, 1250},
                                  {"23", "010010", 1, 1250},
                                  {"23", "010040", 0, 700},
                                  {"23", "010040", 1, 0}}))
        << "the amount the calculation stored, where the item's text holds none";
}

TEST_F(sample_item_kinds, the_fill_in_list_leaves_out_the_surcharges_and_shows_amounts)
{
    site_report_print p = make_site();
    ASSERT_TRUE(p.open("invullijst"));
    report_context run;
    print_rows rows;
    ASSERT_TRUE(p.prepare("invullijst", run, rows));
    // For tail item 950010 the head row holds the amount, 3 x 100.00 = 300, and the line below it
    // the quantity 3. Budget 990010 shows its 2 pieces on both rows.
    EXPECT_EQ(items(rows, [](const print_row& r) { return r.hoeveelhd; }),
              (std::vector<shown>{{"23", "010", 0, 0},
                                  {"23", "010", 1, 0},
                                  {"23", "010010", 0, 1250},
                                  {"23", "010010", 1, 1250},
                                  {"23", "010020", 0, 300},
                                  {"23", "010020", 1, 300},
                                  {"23", "010030", 0, 80},
                                  {"23", "010030", 1, 80},
                                  {"23", "010040", 0, 700},
                                  {"23", "010040", 1, 0},
                                  {"23", "9", 0, 0},
                                  {"23", "9", 1, 0},
                                  {"23", "91", 0, 0},
                                  {"23", "91", 1, 0},
                                  {"23", "950010", 0, 300},
                                  {"23", "950010", 1, 3},
                                  {"23", "990010", 0, 2},
                                  {"23", "990010", 1, 2},
                                  {"23", "99", 0, 0}}))
        << "no items 92 to 94 nor 919990; the amount of an item in money, a tail item's head "
           "quantity (the engine keeps its amount there); the closing row";

    env.isbudget = true;
    site_report_print budget = make_site();
    ASSERT_TRUE(budget.open("invullijst"));
    ASSERT_TRUE(budget.prepare("invullijst", run, rows));
    // Of the 19 rows above, the two of budget 990010 and the closing row go, which leaves 16.
    EXPECT_EQ(items(rows, amount).size(), 16u) << "no budgets and no closing row";
}

} // namespace tarnok
