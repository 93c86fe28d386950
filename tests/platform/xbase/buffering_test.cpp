/*
 * Tests buffered writing of a table: changes are held in the table object until commit writes them
 * or revert drops them. Each test works on a small table with a text and a memo field, and
 * compares what the buffering table shows with what a second, read-only opening finds in the file.
 * commit() handles the current row and commit(true) all held rows; both return the rows that could
 * not be written, so an empty list means success.
 */
#include "child_process.h"
#include "table_fixture.h"

#include "platform/text/strings.h"

namespace {

using namespace xbase;
using xbase_test::child_process;

class buffering : public xbase_test::temp_folder
{
protected:
    std::filesystem::path codes()
    {
        return make("codes.dbf", "code C(6); naam C(20); tekst M",
                    {{"A1", "een", "eerste"}, {"A2", "twee", "tweede"}, {"A3", "drie", "derde"}},
                    table_variant::visual_foxpro);
    }
    // Opens the table anew for each look, so held changes of another table object do not show.
    // Character fields are padded with spaces, which are trimmed before comparing.
    static std::string stored(const std::filesystem::path& p, long n, const char* field)
    {
        open_options ro;
        ro.read_only = true;
        auto t = table::open(p, ro);
        t->go(n);
        return text::rtrim(t->get(field).as_string());
    }
};

TEST_F(buffering, held_changes_show_through_their_table_and_reach_the_file_at_commit)
{
    const auto p = codes();
    auto t = table::open(p);
    t->set_buffering(true);
    t->go(2);
    t->set("naam", value("TWEE"));
    t->set("tekst", value("nieuwe tekst"));
    t->go(3);
    t->remove();
    t->append_blank();
    const long added = t->recno();
    t->set("code", value("A4"));

    // Held: this table sees its changes, the file and its other users do not.
    t->go(2);
    EXPECT_EQ(text::rtrim(t->get("naam").as_string()), "TWEE");
    EXPECT_EQ(t->get("tekst").as_string(), "nieuwe tekst");
    EXPECT_EQ(stored(p, 2, "naam"), "twee");
    EXPECT_EQ(stored(p, 2, "tekst"), "tweede");
    EXPECT_EQ(stored(p, added, "code"), "");
    EXPECT_EQ(t->held_rows(), (std::vector<long>{2, 3, added}));
    std::vector<std::string> seen;
    for (t->go_top(); !t->eof(); t->skip())
        seen.push_back(text::rtrim(t->get("code").as_string()));
    // Row 3 is missing and the appended row is there, so a walk through the table already follows
    // the held removal and addition.
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2", "A4"}));

    // The current row alone, then the rest.
    t->go(2);
    EXPECT_TRUE(t->commit().empty());
    EXPECT_EQ(stored(p, 2, "naam"), "TWEE");
    EXPECT_EQ(stored(p, 2, "tekst"), "nieuwe tekst");
    EXPECT_EQ(t->held_rows(), (std::vector<long>{3, added}));
    EXPECT_TRUE(t->commit(true).empty());
    EXPECT_TRUE(t->held_rows().empty());
    EXPECT_EQ(stored(p, added, "code"), "A4");
    auto again = table::open(p);
    again->go(3);
    EXPECT_TRUE(again->deleted());
}

TEST_F(buffering, revert_drops_the_current_row_only_and_removes_a_row_appended_since)
{
    const auto p = codes();
    auto t = table::open(p);
    t->set_buffering(true);
    t->go(1);
    t->set("naam", value("EEN"));
    t->set("tekst", value("weg"));
    t->go(2);
    t->set("naam", value("TWEE"));
    t->go(1);
    t->revert();
    EXPECT_EQ(text::rtrim(t->get("naam").as_string()), "een");
    EXPECT_EQ(t->get("tekst").as_string(), "eerste");
    EXPECT_EQ(t->held_rows(), (std::vector<long>{2}));
    t->append_blank();
    const long added = t->recno();
    t->set("code", value("A9"));
    t->revert();
    // A reverted new row is not taken out of the table but marked deleted, and the commit below
    // leaves it so in the file.
    EXPECT_TRUE(t->deleted());
    t->commit(true);
    EXPECT_EQ(stored(p, 1, "naam"), "een");
    EXPECT_EQ(stored(p, 1, "tekst"), "eerste");
    EXPECT_EQ(stored(p, 2, "naam"), "TWEE");
    auto again = table::open(p);
    again->go(added);
    EXPECT_TRUE(again->deleted());
}

TEST_F(buffering, the_later_commit_wins_and_a_row_locked_elsewhere_stays_held)
{
    const auto p = codes();
    auto t = table::open(p);
    t->set_buffering(true);
    t->go(1);
    t->set("naam", value("hier"));
    t->go(2);
    t->set("naam", value("ook hier"));
    // The child changes row 1 after this table held its own change, and then locks row 2. It must
    // keep that lock through the first commit, so it unlocks only after tell_child.
    child_process child([&](child_process& c) {
        auto other = table::open(p);
        other->go(1);
        other->set("naam", value("daar"));
        // The exit code makes a failed lock visible in the check on child.wait().
        if (!other->lock_record(2)) ::_exit(3);
        c.step_done();
        other->unlock();
    });
    child.wait_for_child();
    EXPECT_EQ(stored(p, 1, "naam"), "daar");

    // Row 1 is written and row 2 is returned as refused; its change stays held for another try.
    EXPECT_EQ(t->commit(true), (std::vector<long>{2}));
    EXPECT_EQ(stored(p, 1, "naam"), "hier"); // forced: the later write wins
    EXPECT_EQ(stored(p, 2, "naam"), "twee");
    EXPECT_EQ(t->held_rows(), (std::vector<long>{2}));
    t->go(2);
    EXPECT_EQ(text::rtrim(t->get("naam").as_string()), "ook hier");

    child.tell_child();
    // Waiting for the child to end makes sure the lock is gone before the second commit.
    ASSERT_EQ(child.wait(), 0);
    EXPECT_TRUE(t->commit(true).empty());
    EXPECT_EQ(stored(p, 2, "naam"), "ook hier");
}

TEST_F(buffering, an_unbuffered_table_writes_at_once_and_commits_nothing)
{
    const auto p = codes();
    auto t = table::open(p);
    t->go(1);
    t->set("naam", value("direct"));
    EXPECT_EQ(stored(p, 1, "naam"), "direct");
    EXPECT_FALSE(t->held());
    EXPECT_TRUE(t->commit(true).empty());
    t->set_buffering(true);
    t->set("naam", value("later"));
    t->set_buffering(false); // writes what it held
    EXPECT_EQ(stored(p, 1, "naam"), "later");
}

} // namespace
