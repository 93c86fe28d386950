// The hours registration's rows in the shared hours table: the registered hours of a
// week per tariff, the day rows of a project, and two workstations writing at once.

#include "admin/day_cells.h"
#include "admin/hours_store.h"

#include "admin_fixture.h"
#include "../calc/dropped_tariff.h"
#include "../masterdata/details_entry.h"
#include "../shipped_tables.h"
#include "app/datafolder/temp_tables.h"
#include "tests/registered_hours.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace admin_test {
namespace {

class hours_store : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        tarnok::make_hours_table(data_);
        xbase::open_options o;
        session_.open(data_ / "ukrb.dbf", "ukrb", o);
        work_ = &tarnok::create_ukraw(session_, root_, "tester");
    }
    xbase::table& ukrb() { return session_.get("ukrb"); }
    xbase::table& ukraw() { return *work_; }

    struct hours_row
    {
        long id;
        int jaar, week;
        double aantal;
        std::string remark;
    };
    std::vector<hours_row> rows_of(const std::string& tariff)
    {
        std::vector<hours_row> out;
        for (long n = 1; n <= ukrb().reccount(); ++n) {
            ukrb().go(n);
            if (ukrb().deleted() || text::alltrim(ukrb().get("tarief").as_string()) != tariff)
                continue;
            out.push_back({long(ukrb().get("id").as_number()), int(ukrb().get("jaar").as_number()),
                           int(ukrb().get("week").as_number()), ukrb().get("aantal").as_number(),
                           ukrb().get("opmerking").as_string()});
        }
        return out;
    }
    double registered_total(const std::string& tariff)
    {
        double sum = 0;
        for (const auto& r : rows_of(tariff))
            if (r.week != 0) sum += r.aantal;
        return sum;
    }
    const text::datetime now{day(15, 3, 2024), 3600};
    xbase::table* work_ = nullptr;
};

// The week page's work table as its compute fills it: an estimate of one item of 100 m3
// with a build-up line per tariff, each tariff entered as an element "Grondwerker" at 40
// an hour and dropped on the item with its quantity, the item administered in full on
// `booked_on`, for project P1, and the hours registered for the project.
class week_store : public hours_store
{
protected:
    void estimate(const std::vector<std::pair<std::string, double>>& hours, text::date booked_on)
    {
        copy_shipped_tables(data_, {"_element", "_koppeling", "calcsets"});
        administered_typed([&](tarnok::locals& l) {
            session_.open(data_ / "_element.dbf", "tari").set_order("tari_n");
            session_.open(data_ / "_koppeling.dbf", "pm").set_order("pmn");
            session_.open(data_ / "calcsets.dbf", "calcsets").set_order("nummer");
            for (const auto& [tariff, q] : hours)
                ASSERT_NE(details_entry::enter_element(session_, {0,
                                                                  "00",
                                                                  tariff,
                                                                  {{"opmerking", "Grondwerker"},
                                                                   {"eenheid_c", "uur"},
                                                                   {"bedragex", "40"},
                                                                   {"bedrag", "40"}}}),
                          0);
            session_.select(host_.alias);
            {
                tarnok::typed_item_figures figures(session_, host_.alias, l, data_);
                figures.type_new_item("020010", "m3", 100, 0);
                for (const auto& [tariff, q] : hours)
                    EXPECT_NE(drop_tariff(figures.engine(), session_, host_.alias, tariff,
                                          "020010", q),
                              0)
                        << tariff;
            }
            for (const char* alias : {"tari", "pm", "calcsets"})
                session_.close(alias);
            session_.select(host_.alias);
        });
        properties_ok([](tarnok::admin_info& i) { i.project = "P1"; });
        booked("020010", booked_on, 100);
    }
    void compute(text::date start, text::date end)
    {
        object_->berekeningnacalculatiexcalc(start, end);
        ASSERT_EQ(&session_.get("ukraw"), work_);
    }
    // A cell of the tariff's line typed on the week page, stored as the page stores it.
    void type(const std::string& tariff, const char* field, const std::string& typed)
    {
        xbase::table& t = ukraw();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("nummer").as_string()) == tariff) {
                tarnok::store_week_cell(t, field, typed);
                return;
            }
        ADD_FAILURE() << "no line of " << tariff;
    }
    double line_cost(const std::string& tariff)
    {
        xbase::table& t = ukraw();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("nummer").as_string()) == tariff)
                return t.get("nc_bedrag").as_number();
        return -1;
    }
    void store(const char* week) { tarnok::store_uren(ukrb(), ukraw(), "P1", week, now); }
};

TEST_F(week_store, the_week_store_writes_what_changed)
{
    const struct
    {
        const char* why;
        const char* tariff;
        double calculated;
        std::size_t price_records, week_rows;
    } cases[] = {
        {"left at the loaded quantity writes nothing", "T1", 10, 0, 1},
        {"a price only gives a price record", "T2", 10, 1, 0},
        {"a 99 tariff with a calculated quantity gives a price record", "T399", 10, 1, 0},
        {"a 99 tariff without one gives nothing", "T499", 0, 0, 0},
        {"a typed quantity gives a week row", "T5", 10, 0, 1},
    };
    std::vector<std::pair<std::string, double>> lines;
    for (const auto& c : cases)
        lines.push_back({c.tariff, c.calculated});
    estimate(lines, day(12, 3, 2024));
    // T1's 5 hours were stored in this week before.
    compute(day(11, 3, 2024), day(17, 3, 2024));
    type("T1", "nc_aantal", "5");
    store("2024 11");
    compute(day(11, 3, 2024), day(17, 3, 2024));
    type("T2", "nc_ehpr", "42,5"); // the decimal comma the screens show
    type("T5", "nc_aantal", "6");
    // The actual cost of a line without an actual price: at the planned 40.
    EXPECT_DOUBLE_EQ(line_cost("T5"), 240);
    store("2024 11");
    for (const auto& c : cases) {
        std::size_t prices = 0, weeks = 0;
        for (const auto& r : rows_of(c.tariff))
            (r.week == 0 ? prices : weeks) += 1;
        EXPECT_EQ(prices, c.price_records) << c.why;
        EXPECT_EQ(weeks, c.week_rows) << c.why;
    }
    EXPECT_DOUBLE_EQ(registered_total("T1"), 5);
    const auto t5 = rows_of("T5");
    ASSERT_EQ(t5.size(), 1u);
    EXPECT_EQ(t5[0].jaar, 2024);
    EXPECT_EQ(t5[0].week, 11);
    EXPECT_DOUBLE_EQ(t5[0].aantal, 6);
    EXPECT_EQ(t5[0].remark, "Grondwerker~uur ~     40.00");
    const auto t2 = rows_of("T2");
    ASSERT_EQ(t2.size(), 1u);
    EXPECT_EQ(t2[0].remark, "Grondwerker~uur ~     40.00~     42.50~     10.00");

    // Stored again with another price: the price record is rewritten, not doubled.
    type("T2", "nc_ehpr", "44");
    store("2024 11");
    ASSERT_EQ(rows_of("T2").size(), 1u);
    EXPECT_TRUE(rows_of("T2")[0].remark.ends_with("     44.00~     10.00"));
    // With one typed, at that price.
    type("T5", "nc_ehpr", "45");
    EXPECT_DOUBLE_EQ(line_cost("T5"), 270);
}

TEST_F(week_store, over_several_weeks_the_registered_total_is_what_was_typed)
{
    // Week 5 holds 10 hours; "t/m week" shows them, in week 6 the user types 15.
    estimate({{"T1", 20}}, day(30, 1, 2024));
    const text::date start = day(1, 1, 2024);
    compute(start, day(4, 2, 2024));
    type("T1", "nc_aantal", "10");
    store("2024 5");
    compute(start, day(11, 2, 2024));
    type("T1", "nc_aantal", "15");
    store("2024 6");
    EXPECT_DOUBLE_EQ(registered_total("T1"), 15);

    // Back down to 12, in the week that has a row now: that row shrinks.
    compute(start, day(11, 2, 2024));
    type("T1", "nc_aantal", "12");
    store("2024 6");
    EXPECT_DOUBLE_EQ(registered_total("T1"), 12);
    EXPECT_EQ(rows_of("T1").size(), 2u);

    // A second store before the next compute adds nothing.
    store("2024 6");
    EXPECT_DOUBLE_EQ(registered_total("T1"), 12);
}

class day_rows : public hours_store
{
protected:
    tarnok::projuren_day shown(text::date d, const std::string& week)
    {
        return {"P1", d, week, day(15, 3, 2024), "tester"};
    }
    // A row appended below the others as the page's append adds it, typed in its cells.
    void type_row(const std::string& medewerker, const std::string& tariff, double q)
    {
        tarnok::append_day_row(ukraw());
        type("medewerker", medewerker);
        type("nummer", tariff);
        type("omschrijf", "grondwerk");
        type("nc_aantal", text::str(q, 8, 2));
    }
    // A cell of the current row typed on the day page, an empty one left.
    void type(const char* field, const std::string& typed)
    {
        if (!typed.empty()) {
            EXPECT_TRUE(tarnok::store_day_cell(lookups(), ukraw(), field, typed));
        }
    }
    tarnok::day_lookups lookups()
    {
        tarnok::day_lookups l;
        l.ukrb = &ukrb();
        l.project = "P1";
        return l;
    }
    std::vector<std::string> loaded()
    {
        std::vector<std::string> out;
        for (ukraw().go_top(); !ukraw().eof(); ukraw().skip())
            out.push_back(text::alltrim(ukraw().get("medewerker").as_string()) + " " +
                          text::alltrim(text::str(ukraw().get("nc_aantal").as_number(), 8, 2)));
        return out;
    }
    long live_ukrb()
    {
        long n = 0;
        for (ukrb().go_top(); !ukrb().eof(); ukrb().skip())
            ++n;
        return n;
    }
};

TEST_F(day_rows, a_day_loads_stores_twice_deletes_and_copies)
{
    const text::date tuesday = day(12, 3, 2024);
    tarnok::load_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    EXPECT_EQ(loaded(), (std::vector<std::string>{" 0.00"})) << "an empty day shows one row";

    ukraw().zap();
    type_row("M1", "GW", 8);
    type_row("", "", 3); // nothing to store
    tarnok::store_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    EXPECT_EQ(live_ukrb(), 1);
    ukrb().go_top();
    EXPECT_EQ(ukrb().get("dag").as_number(), 3) << "Tuesday: 1 is Sunday";
    EXPECT_EQ(ukrb().get("week").as_number(), 11);
    EXPECT_EQ(ukrb().get("jaar").as_number(), 2024);
    EXPECT_EQ(text::rtrim(ukrb().get("username").as_string()), "ukrawtester");

    // Stored twice: the id written back makes the second an update.
    ukraw().go_top();
    type("nc_aantal", "7,5"); // the decimal comma the screens show
    tarnok::store_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    EXPECT_EQ(live_ukrb(), 1);
    tarnok::load_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    EXPECT_EQ(loaded(), (std::vector<std::string>{"M1 7.50"}));

    // Copied onto a day of another week: the week number stays that of the copied rows.
    const text::date next_monday = day(18, 3, 2024);
    ASSERT_TRUE(tarnok::copy_last_day(ukrb(), shown(next_monday, "2024 12")));
    tarnok::load_projuren(ukrb(), ukraw(), shown(next_monday, "2024 12"));
    EXPECT_EQ(loaded(), (std::vector<std::string>{"M1 7.50"}));
    std::set<long> ids;
    for (ukrb().go_top(); !ukrb().eof(); ukrb().skip()) {
        ids.insert(long(ukrb().get("id").as_number()));
        EXPECT_EQ(ukrb().get("week").as_number(), 11);
    }
    EXPECT_EQ(ids.size(), 2u);

    // Deleting the only row of a day deletes its stored row.
    tarnok::load_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    ukraw().go_top();
    ukraw().remove();
    tarnok::store_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    tarnok::load_projuren(ukrb(), ukraw(), shown(tuesday, "2024 11"));
    EXPECT_EQ(loaded(), (std::vector<std::string>{" 0.00"}));
    EXPECT_EQ(live_ukrb(), 1);
}

TEST_F(day_rows, the_clean_up_removes_empty_rows_only)
{
    session_.close("ukrb");
    tarnok::typed_hours h;
    h.project = "P9";
    h.employee = "M1";
    h.day = day(12, 3, 2024);
    h.quantity = 8;
    tarnok::register_day_hours(data_, {h});
    session_.open(data_ / "ukrb.dbf", "ukrb", xbase::open_options{});
    // Kept by hand: no writer stores a row without tariff, employee and machine; an append
    // broken off after its blank record leaves one.
    ukrb().append_blank();
    ukrb().append_blank();
    ukrb().flush();
    ASSERT_EQ(live_ukrb(), 3);
    EXPECT_TRUE(tarnok::ukrb_remove_empty(ukrb()));
    EXPECT_EQ(live_ukrb(), 1);
    ukrb().go_top();
    EXPECT_EQ(text::alltrim(ukrb().get("medewerker").as_string()), "M1");
}

TEST_F(day_rows, the_latest_price_wins)
{
    EXPECT_EQ(tarnok::latest_price(ukrb(), "P1", "GW"), 0);
    // Own prices typed on the day page, and a week line, which has no date.
    session_.close("ukrb");
    const auto priced = [](text::date d, double price) {
        tarnok::typed_hours h;
        h.project = "P1";
        h.employee = "M1";
        h.tariff = "GW";
        h.day = d;
        h.quantity = 8;
        h.own_price = price;
        return h;
    };
    tarnok::register_day_hours(data_, {priced(day(4, 3, 2024), 40), priced(day(6, 3, 2024), 42),
                                       priced(day(6, 3, 2024), 43)}); // an equal date: the first
    tarnok::register_week_hours(data_, {{"P1", "2024 9", "GW", "Grondwerk", "uur", 99, 8}},
                                now); // no date: the earliest
    session_.open(data_ / "ukrb.dbf", "ukrb", xbase::open_options{});
    EXPECT_EQ(tarnok::latest_price(ukrb(), "P1", "GW"), 42);
}

TEST_F(day_rows, two_workstations_storing_at_once_get_ids_of_their_own)
{
    constexpr int each = 200;
    session_.close("ukrb");
    session_.close("ukraw");
    pid_t users[2];
    for (int who = 0; who < 2; ++who) {
        users[who] = fork();
        ASSERT_GE(users[who], 0);
        if (users[who] == 0) {
            int code = 0;
            try {
                xbase::session s;
                xbase::open_options o;
                xbase::table& hours = s.open(data_ / "ukrb.dbf", "ukrb", o);
                xbase::table& work = tarnok::create_ukraw(s, root_, "user" + std::to_string(who));
                const tarnok::day_lookups looked_up;
                for (int i = 0; i < each; ++i) {
                    tarnok::append_day_row(work);
                    tarnok::store_day_cell(looked_up, work, "medewerker",
                                           std::string("U") + char('A' + who));
                    tarnok::store_day_cell(looked_up, work, "nummer", std::to_string(i));
                    tarnok::store_day_cell(looked_up, work, "nc_aantal", std::to_string(i));
                }
                work.flush();
                tarnok::store_projuren(hours, work,
                                       {"P1", day(12, 3, 2024), "2024 11", day(15, 3, 2024),
                                        "user" + std::to_string(who)});
                s.close_all();
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
    }
    for (pid_t p : users) {
        int status = 0;
        ASSERT_EQ(waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a user failed";
    }
    xbase::open_options o;
    xbase::table& t = session_.open(data_ / "ukrb.dbf", "ukrb", o);
    std::set<long> ids;
    std::set<std::string> rows;
    for (t.go_top(); !t.eof(); t.skip()) {
        ids.insert(long(t.get("id").as_number()));
        const std::string tariff = text::alltrim(t.get("tarief").as_string());
        EXPECT_EQ(text::alltrim(text::str(t.get("aantal").as_number(), 6)), tariff)
            << "every row as written";
        rows.insert(text::alltrim(t.get("medewerker").as_string()) + tariff);
    }
    EXPECT_EQ(ids.size(), std::size_t(2 * each));
    EXPECT_EQ(rows.size(), std::size_t(2 * each));
}

} // namespace
} // namespace admin_test
