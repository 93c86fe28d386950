/*
 * Walks a table by condition in three ways: locators that find a match and go on to the next,
 * scans that run a body on each match, and filters that hide records. The tests share one table of
 * ten records, reached through the session's open alias, and when() makes a condition from text
 * against it. The record pointer is the state they all move, so most checks name the records
 * visited and then where the pointer ends, on a record or at eof.
 */
#include "table_fixture.h"

#include "platform/xbase/scan.h"
#include "platform/xbase/session.h"

namespace {

using namespace xbase;
using xbase_test::temp_folder;
using recnos = std::vector<long>;

// Ten records: n = recno, even = n is even, name in reverse of physical order (tag
// "name"); record 4 is deleted.
class scans : public temp_folder
{
protected:
    void SetUp() override
    {
        temp_folder::SetUp();
        std::vector<std::vector<value>> rows;
        // 'k' - n gives 'j' for record 1 down to 'a' for record 10, so the order by name runs from
        // 10 back to 1. Record 4 is 'g'.
        for (int n = 1; n <= 10; ++n)
            rows.push_back({n, n % 2 == 0, std::string(1, static_cast<char>('k' - n))});
        auto p = make("t.dbf", "n N(3); even L; name C(4)", rows);
        open_options o;
        o.tags = {tag_def("name", "name")};
        // The session owns the table; this pointer is good only while the alias stays open.
        t = &s.open(p, {}, o);
        t->go(4);
        t->remove();
    }

    condition when(const char* text) { return condition(text, *t); }

    session s;
    table* t = nullptr;
};

TEST_F(scans, locate_and_continue_walk_the_matches_then_end_at_eof)
{
    struct walk
    {
        const char* order;
        recnos found;
    } walks[] = {{"", {2, 6, 8, 10}}, {"name", {10, 8, 6, 2}}};
    for (const walk& w : walks) {
        SCOPED_TRACE(w.order);
        t->set_order(w.order);
        t->go(9); // a locate searches from the top
        // Making the locator does not search yet; locate() finds the first match and continue_on()
        // each one after it.
        locator l(*t, {.for_condition = when("even")});
        recnos found;
        for (bool hit = l.locate(); hit; hit = l.continue_on()) {
            EXPECT_TRUE(l.found());
            EXPECT_FALSE(t->eof());
            found.push_back(t->recno());
        }
        EXPECT_EQ(found, w.found); // never the deleted record 4
        EXPECT_FALSE(l.found());
        EXPECT_TRUE(t->eof());
        EXPECT_FALSE(l.continue_on()); // at eof it stays there
        EXPECT_TRUE(t->eof());
    }
}

TEST_F(scans, a_while_condition_stops_the_search_on_the_record_that_failed_it)
{
    t->go(5);
    // From the current record by default: 5 fails for, 6 is found.
    locator l(*t, {.for_condition = when("even"), .while_condition = when("n < 8")});
    EXPECT_TRUE(l.locate());
    EXPECT_EQ(t->recno(), 6);
    EXPECT_FALSE(l.continue_on()); // 7 fails for, 8 fails while
    EXPECT_FALSE(l.found());
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->recno(), 8);

    t->go(9);
    // With a while condition the search would start at record 9 and miss record 2; asking for the
    // whole range sends it back to the top.
    EXPECT_TRUE(locate(*t, {.for_condition = when("n = 2"),
                            .while_condition = when("n > 0"),
                            .range = scan_range::all}));
    EXPECT_EQ(t->recno(), 2);
}

TEST_F(scans, locate_from_the_current_record_and_by_text)
{
    t->go(7);
    // Record 3 lies before the current one, so a search of the rest runs to eof.
    EXPECT_FALSE(locate(*t, {.for_condition = when("n = 3"), .range = scan_range::rest}));
    EXPECT_TRUE(t->eof());
    t->go(4); // deleted: the search starts at the next visible record
    EXPECT_TRUE(locate(*t, {.for_condition = when("n < 6"), .range = scan_range::rest}));
    EXPECT_EQ(t->recno(), 5);
    EXPECT_FALSE(locate(*t, "name = 'g'")); // record 4's name, but it is deleted
    // The form that takes text searches from the top: it finds record 5 although the pointer was
    // last put there or beyond.
    EXPECT_TRUE(locate(*t, "name = 'f'"));
    EXPECT_EQ(t->recno(), 5);
}

TEST_F(scans, scan_for_and_while_visit_the_range_in_the_current_order)
{
    struct row
    {
        const char* order;
        const char* for_text;
        const char* while_text;
        long start;
        recnos visited;
        long ends_on; // 0: eof
    } rows[] = {
        {"", "", "", 9, {1, 2, 3, 5, 6, 7, 8, 9, 10}, 0},
        {"", "even", "", 0, {2, 6, 8, 10}, 0},
        {"name", "!even", "", 0, {9, 7, 5, 3, 1}, 0},
        {"", "", "n <= 6", 2, {2, 3, 5, 6}, 7}, // while: from the current record
        {"name", "even", "n > 3", 10, {10, 8, 6}, 3},
    };
    // A start of 0 leaves the pointer where the previous row ended, which is harmless without a
    // while condition because such a scan begins at the top. The first row shows it: it starts on
    // 9 and still visits 1. In the last row the scan goes down from 10, passes over the odd
    // numbers and the deleted 4, and stops on 3, where n > 3 fails.
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.order) + " for " + r.for_text + " while " + r.while_text);
        t->set_order(r.order);
        if (r.start) t->go(r.start);
        scan_options o;
        // An empty text leaves the condition unset instead of making one from nothing.
        if (*r.for_text) o.for_condition = when(r.for_text);
        if (*r.while_text) o.while_condition = when(r.while_text);
        recnos visited;
        long count = scan(*t, o, [&] { visited.push_back(t->recno()); });
        EXPECT_EQ(visited, r.visited);
        EXPECT_EQ(count, static_cast<long>(r.visited.size()));
        if (r.ends_on) {
            EXPECT_EQ(t->recno(), r.ends_on);
        } else
            EXPECT_TRUE(t->eof());
    }
}

TEST_F(scans, the_body_may_move_the_pointer_and_may_stop_the_scan)
{
    recnos visited;
    scan(*t, [&] {
        visited.push_back(t->recno());
        // The body leaves the pointer on 10 each time, so the scan has to go back to its own
        // record before it takes the next.
        locate(*t, "n = 10"); // work of its own that moves the pointer
    });
    EXPECT_EQ(visited, (recnos{1, 2, 3, 5, 6, 7, 8, 9, 10}));

    visited.clear();
    long count = scan(*t, {.for_condition = when("even")}, [&] {
        visited.push_back(t->recno());
        // A body that returns a bool stops the scan with false: true on record 2, false on 6. The
        // record it stops on has been visited and counts.
        bool go_on = t->recno() < 6;
        t->go_bottom();
        return go_on;
    });
    EXPECT_EQ(visited, (recnos{2, 6}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(t->recno(), 6); // the record of the exit, not where the body left it
}

TEST_F(scans, a_body_that_deletes_its_record_does_not_lose_its_place)
{
    recnos visited;
    scan(*t, [&] {
        visited.push_back(t->recno());
        // Removing 3, 6 and 9 hides the very record the scan stands on, and the next one must
        // still be found from there.
        if (t->recno() % 3 == 0) t->remove();
    });
    EXPECT_EQ(visited, (recnos{1, 2, 3, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(walk(*t), (recnos{1, 2, 5, 7, 8, 10}));
}

TEST_F(scans, the_session_form_selects_the_scanned_alias_again)
{
    s.open(make("other.dbf", "x N(1)"), "other");
    std::vector<std::string> selected;
    // Records 9 and 10 give two runs. The second sees "t" again although the first selected
    // "other", so the alias is selected before each run, and once more at the end.
    scan(s, "t", {.for_condition = when("n > 8")}, [&] {
        selected.push_back(s.selected_alias());
        s.select("other");
    });
    EXPECT_EQ(selected, (std::vector<std::string>{"t", "t"}));
    EXPECT_EQ(s.selected_alias(), "t");
}

TEST_F(scans, filters_from_text_or_predicate_hide_records)
{
    apply_filter(*t, "n > 6");
    EXPECT_EQ(walk(*t), (recnos{7, 8, 9, 10}));
    EXPECT_EQ(scan(*t, [] {}), 4);

    // A new filter replaces the old one: together with n > 6 this would leave no records.
    apply_filter(*t, [&] { return t->get("n").as_number() < 3; });
    EXPECT_EQ(walk(*t), (recnos{1, 2}));

    // A null counts as false.
    apply_filter(*t, "iif(even, .T., .NULL.)");
    EXPECT_EQ(walk(*t), (recnos{2, 6, 8, 10}));

    // An empty condition takes the filter away.
    apply_filter(*t, condition());
    EXPECT_FALSE(t->has_filter());
}

TEST_F(scans, errors_in_conditions_reach_the_caller)
{
    EXPECT_EQ(error_number([&] { locate(*t, "name + 1"); }), err_type_mismatch);
    EXPECT_EQ(error_number([&] { scan(*t, {.for_condition = when("n")}, [] {}); }),
              err_type_mismatch);
    // An unknown field is reported when the condition is made, before any record is read.
    EXPECT_EQ(error_number([&] { when("nope = 1"); }), err_field_not_found);
}

} // namespace
