// The calendar of the administration: the Monday of week 1, the billing-period table by
// weeks per period and today, fixed periods of their own length, the period lock and
// the week numbers.

#include "admin_fixture.h"

namespace admin_test {
namespace {

// Stores a start of work and a number of weeks per period in a document, then checks what the
// administration derives from them. calendar() prepares that document, fix_period() adds the
// record of a fixed period, and table_built() runs the steps that fill atermijn. Today comes from
// view_.clock, so a test sets it before building the table. The period lock, the week numbers and
// the getters for one period are also tested without a built table. Messages go through prompts_,
// where a test queues its answer before the call that speaks and reads the recorded question
// afterwards.
class periods : public admin_folder
{
protected:
    // A document whose work starts on `start` with `weeks` weeks per billing period.
    tarnok::admi_object& calendar(const std::string& start, int weeks)
    {
        tarnok::admi_object& a = administered_items({"010010"}, work_from(start, weeks));
        // Some administration data beyond the header record: the report of 9 January,
        // which the program refuses without a start of work.
        EXPECT_EQ(reported(day(9, 1, 2024)), !start.empty());
        return a;
    }
    // The order matters: the first two steps load the start date and the weeks per period, which
    // the table is built from. && stops at the first step that fails, so a later one does not run
    // on missing settings. The false keeps a missing start date silent.
    bool table_built(tarnok::admi_object& a)
    {
        return a.setdatumaanvangwerk(false) && a.setwekenpertermijn() && a.settermijnarray();
    }
};

TEST(eerstemaandagvanaanvangwerk, the_monday_on_or_before_a_date)
{
    using tarnok::admi_object;
    // 10 January 2024 is a Wednesday and goes back two days. The next two cases are the edges of
    // that week: a Monday stays itself and a Sunday goes back six days. An empty date stays empty.
    EXPECT_EQ(admi_object::eerstemaandagvanaanvangwerk(day(10, 1, 2024)), day(8, 1, 2024));
    EXPECT_EQ(admi_object::eerstemaandagvanaanvangwerk(day(8, 1, 2024)), day(8, 1, 2024));
    EXPECT_EQ(admi_object::eerstemaandagvanaanvangwerk(day(14, 1, 2024)), day(8, 1, 2024));
    EXPECT_EQ(admi_object::eerstemaandagvanaanvangwerk({}), text::date());
}

// The table reaches one period beyond the one that holds today, at least two rows; every
// unfixed period lasts W weeks from the Monday of week 1.
TEST_F(periods, the_table_reaches_one_period_beyond_today_for_each_length)
{
    // The days sit on period edges. With four weeks, day 27 is 4 February, the last day of period
    // 1, and day 28 opens period 2, which adds a row. With three weeks, 62 / 21 gives 2 whole
    // periods, so today is the last day of period 3 and the table has 4 rows.
    const struct
    {
        const char* why;
        int weeks;
        text::date today;
        std::size_t rows;
    } cases[] = {
        {"four weeks, 27 days after the first Monday", 4, day(8, 1, 2024) + 27, 2},
        {"four weeks, 28 days after: period 2 holds today", 4, day(8, 1, 2024) + 28, 3},
        {"one week, on the first Monday", 1, day(8, 1, 2024), 2},
        {"one week, 20 days after: week 3", 1, day(8, 1, 2024) + 20, 4},
        {"two weeks, 14 days after", 2, day(8, 1, 2024) + 14, 3},
        {"three weeks, 62 days after: period 3", 3, day(8, 1, 2024) + 62, 4},
        {"work starting next month", 4, day(1, 12, 2023), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        tarnok::admi_object& a = calendar("10-01-2024", c.weeks);
        view_.clock = c.today;
        ASSERT_TRUE(table_built(a));
        EXPECT_EQ(a.daanvangwerk, day(10, 1, 2024));
        EXPECT_EQ(a.nwekenpertermijn, c.weeks);
        ASSERT_EQ(a.atermijn.size(), c.rows);
        for (std::size_t n = 0; n < c.rows; ++n) {
            const tarnok::termijn& t = a.atermijn[n];
            EXPECT_EQ(t.nummer, int(n) + 1);
            EXPECT_EQ(t.start, day(8, 1, 2024) + long(n) * 7 * c.weeks);
            // The end date is inclusive, hence the minus one: row 3 of the three-week case runs
            // from 19 February up to and including 10 March.
            EXPECT_EQ(t.eind, t.start + 7 * c.weeks - 1);
            EXPECT_TRUE(t.printdatum.empty());
        }
        fresh();
    }
}

// Period 2 is fixed at five weeks, 5 February to 10 March, instead of four. Period 3 must
// therefore start on 11 March, the day after the recorded end, and fall back to four weeks.
TEST_F(periods, a_fixed_period_of_its_own_length_shifts_the_later_ones)
{
    tarnok::admi_object& a = calendar("10-01-2024", 4);
    fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    fix_period(2, day(12, 3, 2024), day(5, 2, 2024), day(10, 3, 2024));
    view_.clock = day(1, 5, 2024);
    ASSERT_TRUE(table_built(a));
    // Six rows agree with counting four-week periods from 8 January: 1 May is 114 days later, 114
    // / 28 gives 4 whole periods, so period 5, plus one more.
    ASSERT_EQ(a.atermijn.size(), 6u);
    EXPECT_EQ(a.atermijn[0].start, day(8, 1, 2024));
    EXPECT_EQ(a.atermijn[0].eind, day(4, 2, 2024));
    EXPECT_EQ(a.atermijn[1].start, day(5, 2, 2024));
    EXPECT_EQ(a.atermijn[1].eind, day(10, 3, 2024));
    EXPECT_EQ(a.atermijn[1].printdatum, day(12, 3, 2024));
    EXPECT_EQ(a.atermijn[2].start, day(11, 3, 2024));
    EXPECT_EQ(a.atermijn[2].eind, day(7, 4, 2024));
    EXPECT_EQ(a.atermijn[3].start, day(8, 4, 2024));

    EXPECT_EQ(a.getlaatstetermijn(a.admi_alias()), 2);
    EXPECT_EQ(a.geteinddatumtermijn(2, a.admi_alias()), day(10, 3, 2024));
    EXPECT_EQ(a.getstartdatumtermijn(2, a.admi_alias()), day(5, 2, 2024));
    // Without a record a period has no dates of its own; the print copy is not open.
    EXPECT_EQ(a.geteinddatumtermijn(3, a.admi_alias()), text::date());
    EXPECT_EQ(a.geteinddatumtermijn(2), text::date());
}

TEST_F(periods, a_period_recorded_without_start_begins_after_its_predecessor)
{
    tarnok::admi_object& a = calendar("10-01-2024", 4);
    fix_period(1, {}, day(8, 1, 2024), day(4, 2, 2024));
    fix_period(2, {}, {}, day(3, 3, 2024));
    // The missing start is derived from the end of period 1: 4 February plus one day. Period 3 has
    // no record at all, so it gets an empty date although its predecessor has an end.
    EXPECT_EQ(a.getstartdatumtermijn(2, a.admi_alias()), day(5, 2, 2024));
    EXPECT_EQ(a.getstartdatumtermijn(3, a.admi_alias()), text::date());
    // The records here have no print date, yet they count as fixed periods.
    EXPECT_EQ(a.getlaatstetermijn(a.admi_alias()), 2);
}

TEST_F(periods, every_date_up_to_the_end_of_the_last_fixed_period_is_locked)
{
    tarnok::admi_object& a = calendar("10-01-2024", 4);
    EXPECT_FALSE(a.istermijnlocked("20240108", "notalk")) << "nothing fixed yet";
    EXPECT_TRUE(a.istermijnlocked("", "notalk")) << "an empty date";
    fix_period(1, day(6, 2, 2024), day(8, 1, 2024), day(4, 2, 2024));
    fix_period(2, day(12, 3, 2024), day(5, 2, 2024), day(10, 3, 2024));
    // The end of the last fixed period, 10 March, is itself locked and the next day is free. A
    // date before period 1 is locked too, as there is no lower bound. Eight blanks count as an
    // empty date, while the incomplete "20" does not lock.
    const struct
    {
        const char* date;
        bool locked;
    } cases[] = {{"20231201", true},  {"20240108", true},  {"20240204", true}, {"20240310", true},
                 {"20240311", false}, {"20251231", false}, {"        ", true}, {"20", false}};
    for (const auto& c : cases)
        EXPECT_EQ(a.istermijnlocked(c.date, "notalk"), c.locked) << c.date;
    EXPECT_TRUE(prompts_.questions.empty());

    // Spoken, and for the report date.
    ASSERT_TRUE(reported(day(1, 3, 2024)));
    prompts_.answer(ui::button::ok);
    // Without a date argument the lock tests the report date, here 1 March, inside period 2.
    EXPECT_TRUE(a.istermijnlocked("talk"));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              "Deze termijn is afgesloten. U kunt binnen deze termijn\r\ngeen gegevens meer "
              "wijzigen of toevoegen. \r\nMet menukeuze Bestand - Eigenschappen kunt u "
              "termijnen verwijderen.");
    ASSERT_TRUE(reported(day(11, 3, 2024)));
    EXPECT_FALSE(a.istermijnlocked("talk"));
}

TEST_F(periods, week_numbers_count_from_the_monday_of_week_one)
{
    tarnok::admi_object& a = calendar("10-01-2024", 4);
    // A date before the first Monday is held at week 1 and does not become week 0 or lower.
    EXPECT_EQ(a.getweeknr(day(5, 1, 2024)), 1) << "three days before the first Monday";
    EXPECT_EQ(a.getweeknr(day(14, 1, 2024)), 1);
    EXPECT_EQ(a.getweeknr(day(15, 1, 2024)), 2);
    // 11 March is 63 days after 8 January, and 63 / 7 + 1 gives 10. These are weeks of the work,
    // not calendar weeks.
    EXPECT_EQ(a.getweeknr(day(11, 3, 2024)), 10);
}

TEST_F(periods, missing_settings_and_data_give_no_table)
{
    {
        tarnok::admi_object& a = calendar("", 0);
        EXPECT_FALSE(a.setdatumaanvangwerk(false));
        EXPECT_TRUE(prompts_.questions.empty());
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(a.setdatumaanvangwerk(true));
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(a.setwekenpertermijn());
        // The call reports failure but still leaves a usable length of four weeks.
        EXPECT_EQ(a.nwekenpertermijn, 4);
        // Two questions for three failed calls: the one with false added none.
        ASSERT_EQ(prompts_.questions.size(), 2u);
        EXPECT_EQ(prompts_.questions[0].text,
                  "Er is nog geen aanvangsdatum ingevoerd. (menukeuze Bestand - Eigenschappen)");
        EXPECT_EQ(prompts_.questions[1].text, "U heeft nog geen 'Weken per termijn' ingevoerd "
                                              "bij menukeuze Bestand - Eigenschappen.");
        // An empty start of work is no valid year.
        prompts_.answer(ui::button::ok);
        EXPECT_FALSE(a.settermijnarray());
        EXPECT_EQ(prompts_.questions.back().text, "Ongeldig jaar in datum aanvang werk");
        EXPECT_EQ(prompts_.questions.back().title, "ZID-Udozazevodeva");
    }
    fresh();
    {
        tarnok::admi_object& a = calendar("10-01-1949", 2);
        prompts_.answer(ui::button::ok);
        // The date itself is accepted here; the year is checked when the table is built.
        EXPECT_TRUE(a.setdatumaanvangwerk(false));
        EXPECT_FALSE(a.settermijnarray()) << "before 1950";
    }
    fresh();
    {
        // Only the header record: no billing-period table, the old one kept.
        tarnok::admi_object& a = administered(work_from("10-01-2024", 4));
        // A marker row that a build would replace, so finding number 7 afterwards shows that the
        // failed build left the table alone.
        a.atermijn = {tarnok::termijn{7, {}, {}, {}}};
        ASSERT_EQ(admi_rows().size(), 1u);
        EXPECT_FALSE(table_built(a));
        ASSERT_EQ(a.atermijn.size(), 1u);
        EXPECT_EQ(a.atermijn[0].nummer, 7);
    }
}

} // namespace
} // namespace admin_test
