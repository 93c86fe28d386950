// The remarks of an item: its item record made when they are opened, the caption, the
// general remark kept, the remark flag over general and week remarks, and the weeks.

#include "admin_fixture.h"

#include "admin/week_remarks.h"

namespace admin_test {
namespace {

// Work starts on Wednesday 10 January 2024 and the clock stands at 15 March. Week numbers count
// from Monday 8 January, the start of that first week.
class remarks : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        // Item 010010, its contract variation and item 010015, typed.
        typed_variations_ = {"010010"};
        administered_items({"010010", "010015"}, work_from("10-01-2024"));
        view_.clock = day(15, 3, 2024);
    }
    // Walks the records by number and leaves the table on the first match, which is the item the
    // following opmerking() works on. The mark is "*" for the contract variation and a blank for
    // the item itself; without a match the test fails here.
    void at_item(const char* mark, const char* code = "01001000")
    {
        xbase::table& t = doc();
        for (long n = 1; n <= t.reccount(); ++n) {
            t.go(n);
            if (text::rtrim(t.get("indicatief").as_string()) == code &&
                t.get("versie_rb").as_string().substr(0, 1) == mark)
                return;
        }
        ADD_FAILURE() << code << mark;
    }
    // The item records: "post|mark|opmerking|chverr".
    std::vector<std::string> item_records()
    {
        std::vector<std::string> out;
        xbase::table& a = admi();
        // Deleted records, week remarks (which have a date) and the header (which has no post) are
        // passed over. What remains is one line for each item record, in the order of their record
        // numbers.
        for (long n = 1; n <= a.reccount(); ++n) {
            a.go(n);
            if (a.deleted() || !a.get("datum").as_date().empty() ||
                text::alltrim(a.get("post").as_string()).empty())
                continue;
            out.push_back(text::rtrim(a.get("post").as_string()) + "|" +
                          a.get("wijziging").as_string() + "|" + a.get("opmerking").as_string() +
                          "|" + (a.get("chverr").as_logical() ? "T" : "F"));
        }
        return out;
    }
    // Each call makes a new object on the table, so a test can check that a remark written through
    // one object is read by the next.
    tarnok::week_remarks weeks(bool variation, text::date report = {})
    {
        return tarnok::week_remarks(admi(), "010010", variation, day(10, 1, 2024), report,
                                    view_.clock);
    }
};

// With no memo answer the record is made with an empty remark and the flag off. The second call
// finds that record and fills it, so two items give two records after three calls.
TEST_F(remarks, opening_makes_the_item_record_and_keeps_the_answer)
{
    tarnok::admi_object& a = *object_;
    at_item(" ");
    a.opmerking();
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"frmMemoAdmi Opmerkingen bij post 010010 []",
                                                     "redraw_line"}));
    EXPECT_EQ(item_records(), std::vector<std::string>{"010010| ||F"}) << "also when cancelled";

    view_.memo_answer = "Overschrijding besproken";
    a.opmerking();
    at_item("*");
    view_.memo_answer = "Wijziging";
    view_.calls.clear();
    a.opmerking();
    EXPECT_EQ(view_.calls.front(), "frmMemoAdmi Opmerkingen bij post 010010* []");
    EXPECT_EQ(item_records(), (std::vector<std::string>{"010010| |Overschrijding besproken|T",
                                                        "010010|*|Wijziging|T"}));
    EXPECT_TRUE(host_.changed);
    EXPECT_EQ(session_.selected_alias(), host_.alias);

    // Not an item of its own, or a cell editor open: nothing.
    const std::size_t before = item_records().size();
    at_item(" ", "01001500");
    a.opmerking();
    at_item(" ");
    view_.editing = true;
    a.opmerking();
    EXPECT_EQ(item_records().size(), before);
}

TEST_F(remarks, a_week_remark_alone_sets_the_flag_and_clearing_it_lifts_it)
{
    tarnok::admi_object& a = *object_;
    {
        // 7 February lies in the week of Monday 5 February, four weeks after 8 January, hence week
        // 5. The flag of the item record goes on although its own general remark stays empty.
        tarnok::week_remarks w = weeks(true, day(7, 2, 2024));
        w.schrijfopmerking("week 5");
    }
    at_item("*");
    a.opmerking();
    EXPECT_EQ(item_records(), std::vector<std::string>{"010010|*||T"});
    at_item(" ");
    a.opmerking();
    EXPECT_EQ(item_records()[1], "010010| ||F") << "the unchanged item has none";
    {
        tarnok::week_remarks w = weeks(true, day(7, 2, 2024));
        EXPECT_EQ(w.leesopmerking(), "week 5");
        w.schrijfopmerking("");
    }
    // The flag is read after opening the remarks again, as opmerking() works it out anew from the
    // general and the week remarks.
    at_item("*");
    a.opmerking();
    EXPECT_EQ(item_records()[0], "010010|*||F");
}

TEST_F(remarks, the_weeks_run_from_the_first_monday_to_today)
{
    const struct
    {
        const char* why;
        text::date report;
        int week;
        text::date monday;
    } cases[] = {{"no report date: week 1", {}, 1, day(8, 1, 2024)},
                 {"report date in week 5", day(8, 2, 2024), 5, day(5, 2, 2024)},
                 {"report date before the start", day(2, 1, 2024), 1, day(8, 1, 2024)}};
    // A report date picks its own week, and one before the start falls back to week 1. The number
    // of weeks follows the clock instead: Monday 11 March is 63 days after 8 January, so week 10
    // is the last in each case.
    for (const auto& c : cases) {
        tarnok::week_remarks w = weeks(false, c.report);
        EXPECT_EQ(w.weeknr, c.week) << c.why;
        EXPECT_EQ(w.datum, c.monday) << c.why;
        EXPECT_EQ(w.startdatum, day(8, 1, 2024));
        EXPECT_EQ(w.aweek.size(), 10u) << "15 March lies in week 10";
    }
}

TEST_F(remarks, weeks_left_are_stored_and_the_arrows_go_to_remarked_weeks)
{
    tarnok::week_remarks w = weeks(false);
    const auto records = [&] {
        std::vector<std::string> out;
        // Item records have a date of eight blanks and are left out, so the list shows only the
        // week records.
        for (const admi_row& r : admi_rows())
            if (r.datum != "        ") out.push_back(r.datum + " " + r.post + " " + r.opmerking);
        return out;
    };
    // Through weeks 1 to 3, typing only in week 2.
    w.schrijfopmerking("");
    w.choose_week(2);
    w.schrijfopmerking("tweede");
    w.choose_week(3);
    w.schrijfopmerking("");
    w.choose_week(6);
    w.schrijfopmerking("zesde");
    // The empty remarks written in weeks 1 and 3 have records too, but weeks 4 and 5, jumped over
    // by choose_week(6), have none.
    EXPECT_EQ(records(), (std::vector<std::string>{"20240108 010010 ", "20240115 010010 tweede",
                                                   "20240122 010010 ", "20240212 010010 zesde"}));
    // Back from week 6 passes the empty week 3.
    EXPECT_TRUE(w.vorige());
    EXPECT_EQ(w.datum, day(15, 1, 2024));
    EXPECT_EQ(w.leesopmerking(), "tweede");
    EXPECT_EQ(w.weeknr, 2);
    // Week 1 has a record with an empty remark, which does not count. When there is no earlier
    // remark the call returns false and the week stays where it was.
    EXPECT_FALSE(w.vorige()) << "the earliest remark stays";
    EXPECT_EQ(w.datum, day(15, 1, 2024));
    EXPECT_TRUE(w.volgende());
    EXPECT_EQ(w.weeknr, 6);
    EXPECT_FALSE(w.volgende());
    // The variation's weeks are its own.
    tarnok::week_remarks other = weeks(true);
    // The item itself has remarks in weeks 2 and 6, yet the variation finds nothing in week 2 and
    // nothing after it.
    other.choose_week(2);
    EXPECT_EQ(other.leesopmerking(), "");
    EXPECT_FALSE(other.volgende());
}

} // namespace
} // namespace admin_test
