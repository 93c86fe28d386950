/*
 * Checks the cover pages that go before a printed statement or report. A cover text is stored in
 * the administration table under a kind and a period, and the same call turns it into print rows
 * and sets whether there is a cover. Weekly and day report covers are gathered from the day
 * reports instead, with one section for each subject. Day reports are typed into the window's own
 * table, while the covers read the print copies, so the copies have to be made anew after each
 * change.
 */
#include "statement_fixture.h"

#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/dialog/cover_pages.h"

#include "admin/day_report.h"

namespace tarnok {

namespace {

// Adds to the statement fixture the means to store day reports and to read back cover records and
// sections.
struct cover_pages : statement_fixture
{
    // The window's administration table; it holds the properties' header before any cover.
    xbase::table& own() { return s.get("docadmi"); }
    // Counted while the fixture is built, so the tests can tell a new record from a rewritten one.
    const long header_only = own().reccount();

    // The opmerking of the record of key `post`, or "no record".
    std::string stored(const std::string& post)
    {
        xbase::table& t = own();
        // Walks the table from the top and stops at the first record with this key. "no record"
        // keeps a missing record apart from one stored with an empty text.
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("post").as_string()) == post)
                return text::rtrim(t.get("opmerking").as_string());
        return "no record";
    }

    // The day report of `d` as the day report window's OK stores it in the window's
    // administration table: `r` typed; the print copies made anew.
    void day(text::date d, const dagrapport& r)
    {
        xbase::table& t = own();
        // The order is set before storing, as the table may stand in another one after earlier
        // steps.
        t.set_order("dp");
        ASSERT_TRUE(store_dagrapport(t, d, r, true)) << d.dmy();
        // Without this the weekly cover would still read the copies from before the report was
        // stored.
        copy_again();
    }
    // The same with the weather typed and the morning marked unworkable or not.
    void day(text::date d, const std::string& weather, bool morning = false)
    {
        dagrapport r;
        r.weer = weather;
        r.gereed1 = morning;
        day(d, r);
    }

    // Puts the rows of one section of part 21 into short strings: line number, a V for rows with
    // that layout code, then the text, as in "1 V 09-10-2012".
    std::vector<std::string> section(const print_rows& rows, const std::string& key)
    {
        std::vector<std::string> out;
        for (const print_row& r : rows.rows)
            if (r.bestekdeel == "21" && r.indicatief == key)
                out.push_back(std::to_string(int(r.regelnr)) +
                              (r.opmaakcode == "V" ? " V " : " ") + text::rtrim(r.tekst));
        return out;
    }
};

} // namespace

TEST_F(cover_pages, a_period_text_comes_back_for_its_period_only)
{
    print_rows rows;
    schrijfvoorblad(&own(), "VBTER", "3", "Derde termijn", o, rows);
    EXPECT_TRUE(o.a_voorblad);
    EXPECT_EQ(leesvoorblad(&own(), "VBTER", "3"), "Derde termijn");
    EXPECT_EQ(leesvoorblad(&own(), "VBTER", "4"), "");
    EXPECT_EQ(leesvoorblad(&own(), "VBWEE", "3"), "") << "another kind's key";
    // Written again: the same record takes the new text.
    schrijfvoorblad(&own(), "VBTER", "3", "Anders", o, rows);
    // Two writes under the same kind and period leave one record more than at the start.
    EXPECT_EQ(own().reccount(), header_only + 1);
    EXPECT_EQ(leesvoorblad(&own(), "VBTER", "3"), "Anders");
    // A key without number: the overview of payments, whose table is made again first.
    rows.rows.assign(3, print_row{});
    schrijfvoorblad(&own(), "VBOVT", "0", "Betalingen", o, rows);
    ASSERT_EQ(rows.rows.size(), 2u) << "the old rows dropped, line 0 and the text";
    EXPECT_EQ(leesvoorblad(&own(), "VBOVT", "0"), "Betalingen");
    // A day report's day.
    schrijfvoorblad(&own(), "VBDAG", "10-10-2012", "Dag", o, rows);
    EXPECT_EQ(leesvoorblad(&own(), "VBDAG", "10-10-2012"), "Dag");
    EXPECT_EQ(leesvoorblad(&own(), "VBDAG", "11-10-2012"), "");
    EXPECT_EQ(leesvoorblad(nullptr, "VBTER", "3"), "") << "no administration table";
}

TEST_F(cover_pages, an_empty_box_is_stored_empty_and_gives_no_cover)
{
    print_rows rows;
    schrijfvoorblad(&own(), "VBAFR", "0", "Tekst", o, rows);
    // The rows of the first text are removed, so any row found below would come from the empty
    // one.
    rows.rows.clear();
    // Blanks alone count as empty. The record stays but loses its text, so the old cover does not
    // come back at the next print.
    schrijfvoorblad(&own(), "VBAFR", "0", "   ", o, rows);
    EXPECT_FALSE(o.a_voorblad);
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_EQ(stored("VBAFR"), "");
    EXPECT_EQ(own().reccount(), header_only + 1);
}

TEST_F(cover_pages, long_lines_break_between_words_within_a_hundred_characters)
{
    std::string text;
    // Each word with its blank takes 7 characters. Fourteen of them fill 97 without the last blank
    // and a fifteenth would reach 104, so 250 characters give lines of 97, 97 and 54.
    while (text.size() < 250)
        text += "woord" + std::to_string(text.size() % 7) + " ";
    text.resize(250);
    const std::vector<std::string> lines = cover_lines(text);
    ASSERT_EQ(lines.size(), 3u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 100u);
        EXPECT_NE(l.back(), ' ');
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text::rtrim(text)) << "nothing lost, broken at blanks";
    // A carriage return with a line feed counts as one line end, and each of them alone as one
    // too.
    EXPECT_EQ(cover_lines("een\r\ntwee\rdrie\nvier"),
              (std::vector<std::string>{"een", "twee", "drie", "vier"}));
    EXPECT_EQ(cover_lines(std::string(130, 'x')).size(), 2u) << "a word too long is cut";

    print_rows rows;
    schrijfvoorblad(&own(), "VBEIN", "0", text, o, rows);
    ASSERT_EQ(rows.rows.size(), 4u);
    EXPECT_EQ(rows.rows[0].regelnr, 0);
    EXPECT_EQ(rows.rows[0].tekstrtf, "") << "a blank line before the text";
    EXPECT_EQ(rows.rows[3].regelnr, 3);
    EXPECT_EQ(rows.rows[3].bestekdeel, "10");
    EXPECT_EQ(rows.rows[3].indicatief, "01000000");
}

TEST_F(cover_pages, weekly_sections_hold_the_days_texts)
{
    const text::date monday = text::date::from_ymd(2012, 10, 8);
    day(monday + 1, "Regen\nWind");
    day(monday + 3, "", true);
    // Nine days on falls in the next week, so this text must not appear in the cover.
    day(monday + 9, "Volgende week");
    week_cover_inputs in;
    in.start = monday;
    in.end = monday + 6;
    // Only one heading is set by the user; an empty answer for the other keys leaves the built-in
    // heading.
    in.ini = [](const std::string& key) {
        return key == "materieel" ? std::string("Materieel|Materieel en hulpmiddelen")
                                  : std::string();
    };
    print_rows week;
    weekrapportvoorblad(s.get("admi"), in, week);
    EXPECT_EQ(
        section(week, "06000000"),
        (std::vector<std::string>{"0 Weersgesteldheid", "1 V 09-10-2012", "2 Regen", "3 Wind",
                                  "4 ", "5 V 11-10-2012", "6 *** Onwerkbare morgen ***"}));
    EXPECT_EQ(
        section(week, "01000000"),
        (std::vector<std::string>{"0 Afspraken, opneming, goedkeuring en oplevering", "1 "}));
    EXPECT_EQ(section(week, "02000000").front(), "0 Materieel en hulpmiddelen")
        << "the heading after the bar";

    // The same week and the same reports, so only this switch can account for the difference.
    in.day_report = true;
    print_rows days;
    weekrapportvoorblad(s.get("admi"), in, days);
    EXPECT_EQ(section(days, "06000000"),
              (std::vector<std::string>{"0 Weersgesteldheid", "1 Regen", "2 Wind",
                                        "3 *** Onwerkbare morgen ***"}))
        << "no dates and no blank lines in a day report";
}

TEST_F(cover_pages, extra_columns_add_sections_also_for_a_work_administration)
{
    // Two extra pages added to the administration, the first one's text typed on 9 October.
    const std::string alias = own().alias();
    // The name holds a short and a long form parted by a carriage return; the section heading
    // takes the long one.
    const int first = add_tab(s, alias, "Kort\rLange naam", folder() / "data");
    const int second = add_tab(s, alias, "Twee", folder() / "data");
    ASSERT_GT(first, 0);
    ASSERT_EQ(second, first + 1);
    dagrapport r;
    // Columns count from 1 and the texts from 0, hence the minus one below. The second page stays
    // empty and still gets its section.
    r.tabs.assign(std::size_t(second), "");
    r.tabs[std::size_t(first - 1)] = "Iets";
    day(text::date::from_ymd(2012, 10, 9), r);
    xbase::table& t = s.get("admi");
    week_cover_inputs in;
    in.start = text::date::from_ymd(2012, 10, 8);
    in.end = in.start + 6;
    in.work_administration = true;
    print_rows rows;
    weekrapportvoorblad(t, in, rows);
    EXPECT_EQ(section(rows, "06000000").size(), 0u) << "no fixed sections";
    EXPECT_EQ(section(rows, extra_section_key(first)),
              (std::vector<std::string>{"0 Lange naam", "1 V 09-10-2012", "2 Iets"}));
    EXPECT_EQ(section(rows, extra_section_key(second)),
              (std::vector<std::string>{"0 Twee", "1 "}));
    // Up to column 93 the key is 6 plus the column, then the column itself, filled with zeros: 10
    // gives 16, 10 and 0000. From 94 on that sum needs three digits, so the key becomes 9999, the
    // column in three digits and a zero.
    for (const auto& [column, key] : {std::pair{1, "07100000"},
                                      {10, "16100000"},
                                      {93, "99930000"},
                                      {94, "99990940"},
                                      {100, "99991000"}})
        EXPECT_EQ(extra_section_key(column), key) << column;
    EXPECT_LT(extra_section_key(93), extra_section_key(94)) << "the column order kept";
}

TEST(cover_pages_fill_in, the_fill_in_list_has_six_fixed_headings)
{
    print_rows rows;
    // Needs no administration table. The keys run from 01000000 to 06000000, and the last has the
    // same heading as section 06000000 of the weekly cover.
    invullijstvoorblad(rows);
    ASSERT_EQ(rows.rows.size(), 6u);
    EXPECT_EQ(rows.rows[0].indicatief, "01000000");
    EXPECT_EQ(rows.rows[5].indicatief, "06000000");
    EXPECT_EQ(rows.rows[5].tekstrtf, "Weersgesteldheid");
}

} // namespace tarnok
