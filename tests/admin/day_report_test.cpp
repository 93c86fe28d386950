// The daily report outside its window: week texts and the moves of the date and week
// controls, the day report record of a date, the extra report pages and their columns,
// and fixed periods left as they are.

#include "admin/day_report.h"

#include "admin_fixture.h"
#include "app/procedures/weeks.h"
#include "document/table_rewrite.h"

#include <fstream>
#include <iterator>

namespace admin_test {
namespace {

// Binary mode keeps line ends and control bytes as they are on disk, so that two readings compare
// byte for byte. A file that cannot be opened reads as an empty string.
std::string bytes_of(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The year is the date's own calendar year, except in a week 1 that begins in December. 1 January
// 2021 is a Friday in week 53 of 2020, yet its text is "2021 53".
TEST(week_text, a_date_names_its_year_and_week)
{
    const struct
    {
        text::date d;
        const char* text;
        const char* why;
    } cases[] = {
        {day(30, 12, 2024), "2025 1", "week 1 that begins in December takes the new year"},
        {day(1, 1, 2021), "2021 53", "the last week of 2020 keeps the date's own year"},
        {day(28, 12, 2026), "2026 53", "a year of 53 weeks"},
        {day(15, 3, 2024), "2024 11", "no leading zero"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::weektekst(c.d), c.text) << c.why;
}

// Not the inverse of weektekst for every date: that gives "2021 53" for 1 January 2021, and here
// the same text is refused because 2021 has 52 weeks. Blanks go before the length is tested: "
// 2025 2 " has eight characters, trimmed six, within the limit of seven.
TEST(week_text, weektodate_finds_the_monday_or_refuses_the_text)
{
    const struct
    {
        const char* text;
        text::date monday; // empty: invalid
        const char* why;
    } cases[] = {
        {"2025 1", day(30, 12, 2024), "week 1 begins in the year before"},
        {"2026 53", day(28, 12, 2026), "2026 has 53 weeks"},
        {" 2025 2 ", day(6, 1, 2025), "blanks around are trimmed"},
        {"2025 52", day(22, 12, 2025), "the last week of a 52-week year"},
        {"2025 53", {}, "2025 has no week 53: the search would not end"},
        {"2021 53", {}, "the text of 1 January 2021 names a week 2021 lacks"},
        {"2025 54", {}, "beyond 53"},
        {"2025 0", {}, "below 1"},
        {"2025 ", {}, "week part empty"},
        {"202512", {}, "no blank as fifth character"},
        {"2025 123", {}, "longer than 7"},
        {"abcd 2", {}, "no year"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::weektodate(c.text), c.monday) << c.text << ": " << c.why;
}

// A step goes from the Monday of the date's week, not from the date itself. 24 December 2025 is a
// Wednesday: its Monday is the 22nd, and a week on gives 29 December.
TEST(week_text, the_week_buttons_step_over_the_years)
{
    // A Monday before all the dates below, so that no step back is cut off at the start of work.
    const text::date start = day(6, 1, 2020);
    const text::date later = day(1, 6, 2030); // today far ahead: no clamps
    const struct
    {
        text::date from;
        bool forward;
        text::date to;
        const char* why;
    } cases[] = {
        {day(21, 12, 2026), true, day(28, 12, 2026), "52 to 53 in 2026"},
        {day(28, 12, 2026), true, day(4, 1, 2027), "53 to 1 of 2027"},
        {day(24, 12, 2025), true, day(29, 12, 2025), "52 of 2025 to week 1 of 2026"},
        {day(4, 1, 2027), false, day(28, 12, 2026), "1 of 2027 back to 53 of 2026"},
        {day(8, 1, 2021), false, day(28, 12, 2020), "back from week 1 of 2021 to 53 of 2020"},
        {day(1, 1, 2021), false, day(21, 12, 2020), "back from the week of 1 January 2021"},
        {day(1, 1, 2021), true, day(4, 1, 2021), "on from it to week 1 of 2021"},
        {day(15, 3, 2024), false, day(4, 3, 2024), "a plain week back lands on Monday"},
    };
    for (const auto& c : cases) {
        const tarnok::date_move m = c.forward ? tarnok::week_forward(c.from, start, later)
                                              : tarnok::week_back(c.from, start, later);
        EXPECT_EQ(m.datum, c.to) << c.why;
        // A warning comes from a date after today, and today is set in 2030 here.
        EXPECT_FALSE(m.warn) << c.why;
    }
}

TEST(week_text, moves_clamp_to_the_start_and_warn_past_today)
{
    // A start on Wednesday 8 January 2025 counts from Monday 6 January.
    const text::date start = tarnok::tdstart(day(8, 1, 2025));
    // The Monday matters for the clamps below: a date or week before it is raised to 6 January,
    // not to the 8th on which work began.
    ASSERT_EQ(start, day(6, 1, 2025));
    const text::date today = day(5, 3, 2025); // a Wednesday

    EXPECT_EQ(tarnok::day_back(day(7, 1, 2025), start).datum, start);
    EXPECT_FALSE(tarnok::day_back(start, start).moved) << "the day back stops at the start";

    EXPECT_FALSE(tarnok::day_forward(today, today).warn) << "today to tomorrow";
    // The step is from 6 to 7 March with today on the 5th. The 6th is already past today, so this
    // one warns, where the step from the 5th to the 6th did not.
    const tarnok::date_move step = tarnok::day_forward(today + 1, today);
    EXPECT_TRUE(step.warn) << "it tests the date before the step";
    EXPECT_EQ(step.datum, today + 2);

    EXPECT_EQ(tarnok::entered_date(day(1, 1, 2025), start, today).datum, start);
    EXPECT_TRUE(tarnok::entered_date(day(10, 3, 2025), start, today).warn);
    // A week text that weektodate refuses leaves the date where it was; moved is how the caller
    // learns of it.
    EXPECT_FALSE(tarnok::entered_week("2025 54", start, today).moved);
    // Week 1 of 2025 has its Monday on 30 December 2024, a week before the start, so the start is
    // given instead.
    EXPECT_EQ(tarnok::entered_week("2025 1", start, today).datum, start)
        << "week 1 begins before the start";
    EXPECT_EQ(tarnok::entered_week("2025 10", start, today).datum, day(3, 3, 2025))
        << "leaving the field unchanged goes to the Monday of the shown week";

    // Back from two weeks on lands on today; from next week on this week's Monday.
    EXPECT_EQ(tarnok::week_back(today + 14, start, today).datum, today);
    // 12 March falls in the week of Monday the 10th, and a week back is the 3rd, not after today,
    // so it stands. From 19 March the same step gives the 10th, still past today, and is cut back
    // to today.
    EXPECT_EQ(tarnok::week_back(day(12, 3, 2025), start, today).datum, day(3, 3, 2025));
    EXPECT_EQ(tarnok::week_back(day(8, 1, 2025), start, today).datum, start);
    // Unlike day_forward, this tests the date it arrives at: it leaves from today itself and warns
    // all the same, because Monday 10 March lies after the 5th.
    const tarnok::date_move on = tarnok::week_forward(today, start, today);
    EXPECT_TRUE(on.warn);
    EXPECT_EQ(on.datum, day(10, 3, 2025)) << "a date after today warns and stays";
}

// Tests that add or remove pages call admi() again after each change instead of holding a table
// reference, since add_tab rewrites the table.
class day_report : public admin_folder
{
protected:
    void SetUp() override
    {
        admin_folder::SetUp();
        administered();
    }
    // The check that store_dagrapport and tab_has_locked_text take to tell whether a date lies in
    // a fixed period. It captures the fixture and looks at object_ when called, so it must not
    // outlive the test.
    std::function<bool(text::date)> locked()
    {
        return [this](text::date d) { return object_->istermijnlocked(d.dtos(), "notalk"); };
    }
    fs::path admi_file() const { return host_.temporary + "admi.bwk"; }
    // Reads the columns themselves, where tab_count stops at the first missing number. The prefix
    // test takes names that begin with "tab".
    std::vector<std::string> tab_fields()
    {
        std::vector<std::string> out;
        for (const auto& f : admi().fields())
            if (f.name.rfind("tab", 0) == 0) out.push_back(f.name);
        return out;
    }
};

TEST_F(day_report, an_untouched_date_appends_nothing_and_ok_appends_an_empty_record)
{
    xbase::table& a = admi();
    const long before = a.reccount();
    tarnok::dagrapport r = tarnok::load_dagrapport(a, day(4, 3, 2024));
    EXPECT_TRUE(r.blank());
    // Two things decide whether a record is appended: content in the report, or the last argument,
    // which forces it. With neither, the call returns false and the table keeps its length.
    EXPECT_FALSE(tarnok::store_dagrapport(a, day(4, 3, 2024), r, false));
    EXPECT_EQ(a.reccount(), before);
    EXPECT_FALSE(tarnok::next_booking(a, day(1, 3, 2024)));

    EXPECT_TRUE(tarnok::store_dagrapport(a, day(4, 3, 2024), r, true)) << "forced, as OK";
    EXPECT_EQ(a.reccount(), before + 1);
    EXPECT_EQ(tarnok::next_booking(a, day(1, 3, 2024)), day(4, 3, 2024))
        << "the empty record counts as a booking";

    // Typing (a flag only) is enough to append without force.
    r.gereed2 = true;
    EXPECT_TRUE(tarnok::store_dagrapport(a, day(5, 3, 2024), r, false));
    EXPECT_TRUE(tarnok::load_dagrapport(a, day(5, 3, 2024)).gereed2);
}

TEST_F(day_report, texts_round_trip_and_item_records_of_a_date_show_nothing)
{
    // An item day record on the date, before and after the day record in the table: the
    // quantity of an item declared finished that day, so that it carries the flag the
    // morning's field reads. The day is the start of work, where the report window first
    // opened and was cancelled, so that no day report record holds it yet.
    fresh();
    administered_items({"010010"}, work_from("04-03-2024"));
    reported(std::nullopt);
    ASSERT_EQ(locals_->fold_datum, day(4, 3, 2024));
    at("23", "01001000", 1);
    object_->setgereed();
    booked("010010", day(4, 3, 2024), 4);
    xbase::table& a = admi();
    // The key is the date as yyyymmdd followed by the item: 20240304, then digits that begin with
    // 010010.
    ASSERT_TRUE(a.seek(xbase::value("202403040100100")));
    // Without this flag on the item's record the next check would prove little: blank() must hold
    // although a record of the same date has its flag set.
    ASSERT_TRUE(a.get("gereed").as_logical());
    EXPECT_TRUE(tarnok::load_dagrapport(a, day(4, 3, 2024)).blank()) << "only an item day record";

    tarnok::dagrapport r;
    r.afspraken = "oplevering";
    r.weer = "regen";
    r.gereed1 = true;
    ASSERT_TRUE(tarnok::store_dagrapport(a, day(4, 3, 2024), r, false));
    r.materieel = "kraan";
    // The record of the date exists by now, so this store has to find it, past the item's record
    // of the same day, and write over it.
    ASSERT_TRUE(tarnok::store_dagrapport(a, day(4, 3, 2024), r, false));
    const tarnok::dagrapport back = tarnok::load_dagrapport(a, day(4, 3, 2024));
    EXPECT_EQ(back.afspraken, "oplevering");
    EXPECT_EQ(back.materieel, "kraan") << "overwritten, not appended again";
    EXPECT_EQ(back.weer, "regen");
    EXPECT_TRUE(back.gereed1);
    EXPECT_FALSE(back.gereed2);
    long day_records = 0;
    // A day report record is known by its empty post; an item's record of the date has one filled
    // in and is not counted.
    for (const auto& row : admi_rows())
        day_records += row.datum == "20240304" && row.post.empty();
    EXPECT_EQ(day_records, 1);

    // The search looks before the given date and leaves out the date itself, which does have a
    // record.
    EXPECT_EQ(tarnok::previous_booking(a, day(4, 3, 2024)), std::nullopt);
    EXPECT_EQ(tarnok::latest_booking(a), day(4, 3, 2024));
}

TEST_F(day_report, a_fixed_date_is_never_written)
{
    // The fixed period runs from 8 January to 4 February 2024, both days included; the tests below
    // use its last day and the day after it.
    fix_period(1, day(1, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    xbase::table& a = admi();
    // Flushed before both readings, so that the file holds what the table holds. Without the
    // second flush a wrongly written record could still be in memory and the bytes would agree.
    a.flush();
    const std::string before = bytes_of(admi_file());
    tarnok::dagrapport r;
    r.afspraken = "te laat";
    // The force that OK gives does not get past the check: a fixed date is refused even with text
    // typed.
    EXPECT_FALSE(tarnok::store_dagrapport(a, day(4, 2, 2024), r, true, locked()));
    a.flush();
    EXPECT_EQ(bytes_of(admi_file()), before);
    EXPECT_TRUE(tarnok::store_dagrapport(a, day(5, 2, 2024), r, true, locked()));
}

TEST_F(day_report, extra_pages_are_added_renamed_removed_and_numbered_from_one)
{
    const std::string alias = host_.alias + "admi";
    EXPECT_TRUE(tarnok::ensure_vg_plan(session_, alias, data_));
    EXPECT_FALSE(tarnok::ensure_vg_plan(session_, alias, data_)) << "one is enough";
    EXPECT_EQ(tarnok::tab_name(admi(), 1), "V&G-plan\rV&G-plan");
    // A page's name is its short caption and its long one, parted by a carriage return. add_tab
    // returns the number the page got; an empty short caption is shown as "?".
    EXPECT_EQ(tarnok::add_tab(session_, alias, "Keet\rKeetoverleg", data_), 2);
    EXPECT_EQ(tarnok::add_tab(session_, alias, "\rzonder kort", data_), 3);
    EXPECT_EQ(tarnok::tab_short(tarnok::tab_name(admi(), 3)), "?");
    EXPECT_EQ(tarnok::tab_long(tarnok::tab_name(admi(), 2)), "Keetoverleg");
    EXPECT_TRUE(admi().has_tag("dp")) << "tags built again after the rewrite";

    tarnok::dagrapport r = tarnok::load_dagrapport(admi(), day(6, 3, 2024));
    ASSERT_EQ(r.tabs.size(), 3u);
    // tabs counts from zero and pages from one, so index 2 is page 3, whose text is followed
    // through the removal below.
    r.tabs[2] = "derde";
    ASSERT_TRUE(tarnok::store_dagrapport(admi(), day(6, 3, 2024), r, false));

    tarnok::set_tab_name(admi(), 2, "Overleg\rWeekoverleg");
    EXPECT_EQ(tarnok::tab_name(admi(), 2), "Overleg\rWeekoverleg");

    // Removing page 2 of 3 hides page 3 until a new page takes number 2.
    tarnok::drop_tab(session_, alias, 2, data_);
    // Pages are counted from 1 up to the first number without a column. With tab1 and tab3 left
    // the count is 1, so the next page gets number 2, and then tab3 counts again.
    EXPECT_EQ(tarnok::tab_count(admi()), 1);
    EXPECT_EQ(tarnok::load_dagrapport(admi(), day(6, 3, 2024)).tabs.size(), 1u);
    EXPECT_EQ(tarnok::add_tab(session_, alias, "Nieuw\rNieuw", data_), 2);
    EXPECT_EQ(tarnok::tab_count(admi()), 3);
    EXPECT_EQ(tarnok::load_dagrapport(admi(), day(6, 3, 2024)).tabs[2], "derde")
        << "the hidden page's texts stayed in the table";

    // The safety-and-health page comes back after it is removed.
    tarnok::drop_tab(session_, alias, 1, data_);
    EXPECT_TRUE(tarnok::ensure_vg_plan(session_, alias, data_));
    EXPECT_EQ(tarnok::tab_name(admi(), 1), "V&G-plan\rV&G-plan");
}

TEST_F(day_report, at_most_ninety_nine_pages)
{
    // The ninety-nine memo columns are added in one rewrite of the table instead of ninety-nine
    // calls of add_tab.
    std::vector<xbase::field_def> fields = admi().fields();
    for (int n = 1; n <= 99; ++n)
        fields.push_back(xbase::parse_field_list("tab" + std::to_string(n) + " M").front());
    tarnok::document::rewrite_beside(session_, host_.alias + "admi", fields, {},
                                     xbase::open_mode::exclusive);
    // Page numbers start at one, so 0 says that no page was added; the column count below confirms
    // it.
    EXPECT_EQ(tarnok::add_tab(session_, host_.alias + "admi", "Vol\rVol", data_), 0);
    EXPECT_EQ(tab_fields().size(), 99u);
}

TEST_F(day_report, a_page_with_text_of_a_fixed_date_is_found)
{
    fix_period(1, day(1, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    const std::string alias = host_.alias + "admi";
    tarnok::add_tab(session_, alias, "Extra\rExtra", data_);
    tarnok::dagrapport r = tarnok::load_dagrapport(admi(), day(4, 3, 2024));
    r.tabs[0] = "open termijn";
    tarnok::store_dagrapport(admi(), day(4, 3, 2024), r, false);
    EXPECT_FALSE(tarnok::tab_has_locked_text(admi(), 1, locked()));
    // Stored without the locked() check, which would refuse 1 February. This is how a text gets
    // onto a date that is already fixed in this test.
    tarnok::store_dagrapport(admi(), day(1, 2, 2024), r, false);
    EXPECT_TRUE(tarnok::tab_has_locked_text(admi(), 1, locked())) << "written before the fixing";
}

TEST_F(day_report, the_copy_takes_the_last_text_of_its_page)
{
    xbase::table& a = admi();
    tarnok::dagrapport r;
    r.weer = "  zon  ";
    r.gereed1 = true;
    tarnok::store_dagrapport(a, day(4, 3, 2024), r, false);
    // Emptied so that the record of 5 March has no weer. The search has to pass over that later
    // record and take text and flag together from 4 March; the text comes back without its outer
    // blanks.
    r = {};
    r.afspraken = "later";
    tarnok::store_dagrapport(a, day(5, 3, 2024), r, false);
    const auto got = tarnok::last_entered(a, "weer");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, "zon");
    EXPECT_TRUE(got->gereed);
    EXPECT_FALSE(tarnok::last_entered(a, "bouwstof"));

    const struct
    {
        const char* caption;
        const char* field;
    } captions[] = {{"Afspraken", "afspraken"}, {"Bouwstoffen", "bouwstof"},
                    {"Stukken", "tekening"},    {"Wijzigingen", "toezicht"},
                    {"weer en wind", "weer"},   {"V&G-plan", ""}};
    // The caption need not resemble its field: "Wijzigingen" is kept in toezicht. The caption of
    // an extra page gives an empty name, as it has no fixed field to copy.
    for (const auto& c : captions)
        EXPECT_EQ(tarnok::copy_field_of_caption(c.caption), c.field) << c.caption;
}

} // namespace
} // namespace admin_test
