// The index file shared by two processes (fork): what one user changes in older rows
// shows in the other's tag order after its next read, in every kind of tag, and the
// file that both keep current matches the table.

#include "child_process.h"
#include "platform/xbase/cdx_file.h"
#include "table_fixture.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

namespace {

using namespace xbase;
using xbase_test::child_process;
using xbase_test::temp_folder;

const std::vector<tag_def>& test_tags()
{
    static const std::vector<tag_def> tags = {
        {"CODE", "code"},
        {"DESC", "code", "", false, true},
        {"SMALL", "code", "n < 100"},
        {"GRP", "grp", "", true},
        {"NUM", "n"},
    };
    return tags;
}

class shared_index : public temp_folder
{
protected:
    // Six rows A1..A6 in groups G1 G1 G2 G2 G3 G3, n = 10..60, with the tags above.
    std::filesystem::path six_rows()
    {
        auto p = make("t.dbf", "code C(8); grp C(4); n N(6)");
        auto t = open_exclusive(p);
        for (int i = 1; i <= 6; ++i) {
            t->append_blank();
            t->set("code", value("A" + std::to_string(i)));
            t->set("grp", value("G" + std::to_string((i + 1) / 2)));
            t->set("n", value(10.0 * i));
        }
        t->replace_tags(test_tags());
        return p;
    }

    // The record a seek finds in tag order `tag`, 0 when none.
    static long found_at(table& t, const std::string& tag, const value& key)
    {
        t.set_order(tag);
        return t.seek(key) ? t.recno() : 0;
    }
    static std::vector<long> walk_in(table& t, const std::string& tag)
    {
        t.set_order(tag);
        return walk(t);
    }

    // Entries of every tag of the index file at `p`.
    static std::vector<cdx_entries> entries_of(const std::filesystem::path& p, long reccount)
    {
        auto c = cdx_file::open(p, static_cast<std::uint32_t>(reccount));
        std::vector<cdx_entries> out;
        for (int i = 0; i < static_cast<int>(c->tags().size()); ++i)
            out.push_back(c->load(i, c->tags()[i].name == "NUM" ? cdx_key_kind::number
                                                                : cdx_key_kind::character));
        return out;
    }
};

TEST_F(shared_index, another_users_changes_of_older_rows_show_in_every_tag)
{
    auto p = six_rows();
    child_process child([&](child_process& c) {
        c.wait_for_parent();
        auto t = table::open(p);
        t->go(2);
        t->set("code", value("Z2"));
        t->go(4);
        t->set("n", value(500.0)); // leaves the filtered tag
        t->go(1);
        t->set("grp", value("G9")); // the next row of G1 takes over in the unique tag
        t->go(6);
        t->remove();
        c.tell_parent();
        c.wait_for_parent();
    });
    auto t = table::open(p);
    // Every tag read before the other user writes.
    for (const auto& d : test_tags())
        ASSERT_FALSE(walk_in(*t, d.name).empty()) << d.name;
    child.tell_child();
    child.wait_for_child();

    struct seek_case
    {
        const char* tag;
        value key;
        long recno;
    };
    const seek_case cases[] = {
        {"CODE", value("Z2"), 2},  {"CODE", value("A2"), 0},  {"DESC", value("Z2"), 2},
        {"DESC", value("A2"), 0},  {"SMALL", value("Z2"), 2}, {"SMALL", value("A4"), 0},
        {"SMALL", value("A3"), 3}, {"GRP", value("G9"), 1},   {"GRP", value("G1"), 2},
        {"CODE", value("A6"), 0},  {"NUM", value(500.0), 4},  {"NUM", value(40.0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found_at(*t, c.tag, c.key), c.recno)
            << c.tag << " " << (c.key.kind() == value_kind::number ? "number" : c.key.as_string());
    EXPECT_EQ(walk_in(*t, "CODE"), (std::vector<long>{1, 3, 4, 5, 2}));
    EXPECT_EQ(walk_in(*t, "DESC"), (std::vector<long>{2, 5, 4, 3, 1}));
    EXPECT_EQ(walk_in(*t, "SMALL"), (std::vector<long>{1, 3, 5, 2}));
    EXPECT_EQ(walk_in(*t, "GRP"), (std::vector<long>{2, 3, 5, 1}));
    child.tell_child();
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(shared_index, a_skip_in_tag_order_sees_another_users_change)
{
    auto p = six_rows();
    child_process child([&](child_process& c) {
        c.wait_for_parent();
        auto t = table::open(p);
        t->go(3);
        t->set("code", value("A15"));
        c.tell_parent();
    });
    auto t = table::open(p);
    t->set_order("CODE");
    t->go_top();
    ASSERT_EQ(t->recno(), 1);
    child.tell_child();
    child.wait_for_child();
    t->skip();
    EXPECT_EQ(t->recno(), 3);
    t->skip();
    EXPECT_EQ(t->recno(), 2);
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(shared_index, a_change_only_a_unique_tag_sees_shows_as_well)
{
    auto p = six_rows();
    child_process child([&](child_process& c) {
        c.wait_for_parent();
        auto t = table::open(p);
        t->go(4);
        t->set("grp", value("G7"));
        // Written whole only at a flush, and announced a moment after the change: the
        // parent reads without waiting for either.
        t->flush();
        c.tell_parent();
    });
    auto t = table::open(p);
    EXPECT_EQ(found_at(*t, "GRP", value("G7")), 0);
    child.tell_child();
    child.wait_for_child();
    EXPECT_EQ(found_at(*t, "GRP", value("G7")), 4);
    EXPECT_EQ(child.wait(), 0);
}

TEST_F(shared_index, appends_and_replaces_from_two_users_leave_a_file_that_matches_the_table)
{
    auto p = six_rows();
    auto work = [&](table& t, const std::string& prefix, unsigned seed) {
        std::mt19937 rng(seed);
        for (int i = 0; i < 150; ++i) {
            t.append_blank();
            t.set("code", value(prefix + std::to_string(i)));
            t.set("grp", value("G" + std::to_string(rng() % 20)));
            t.set("n", value(static_cast<double>(rng() % 200)));
            if (i % 3 != 0) continue;
            // An older row, the other user's as well; it may be locked for a moment.
            for (int tries = 0; tries < 1000; ++tries) {
                t.go(1 + static_cast<long>(rng() % static_cast<unsigned>(t.reccount())));
                if (!t.lock_record()) continue;
                t.set("code", value("R" + prefix + std::to_string(i)));
                t.set("grp", value("G" + std::to_string(rng() % 20)));
                if (i % 9 == 0) t.remove();
                t.unlock();
                break;
            }
        }
    };
    child_process child([&](child_process& c) {
        auto t = table::open(p);
        c.tell_parent();
        c.wait_for_parent();
        work(*t, "C", 1);
    });
    auto t = table::open(p);
    child.wait_for_child();
    child.tell_child();
    work(*t, "P", 2);
    ASSERT_EQ(child.wait(), 0);
    t->refresh();
    ASSERT_EQ(t->reccount(), 6 + 2 * 150);
    std::vector<std::vector<long>> live;
    for (const auto& d : test_tags())
        live.push_back(walk_in(*t, d.name));
    t.reset();

    // A fresh open accepts the file, and sees what the user who stayed saw.
    auto again = table::open(p);
    for (std::size_t i = 0; i < test_tags().size(); ++i)
        EXPECT_EQ(walk_in(*again, test_tags()[i].name), live[i]) << test_tags()[i].name;
    again.reset();

    // Every record's key: the file equals one built anew from the records.
    std::filesystem::create_directories(file("built"));
    const auto copy = file("built") / "t.dbf";
    std::filesystem::copy_file(p, copy);
    {
        open_options o;
        o.mode = open_mode::exclusive;
        o.ignore_index = true;
        table::open(copy, o)->replace_tags(test_tags());
    }
    const long count = 6 + 2 * 150;
    auto kept = entries_of(file("t.cdx"), count);
    auto built = entries_of(file("built") / "t.cdx", count);
    ASSERT_EQ(kept.size(), built.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].recnos(), built[i].recnos()) << i;
        EXPECT_TRUE(kept[i].keys() == built[i].keys()) << i;
    }
}

TEST_F(shared_index, a_user_idle_after_a_change_keeps_no_other_user_waiting)
{
    // A writer keeps the index lock for a moment after a change. Whichever process sits
    // still after its change (without flush, unlock or close), the other's change goes
    // through at once and each finds the other's key. A lock never given up hangs the
    // waiting side, which the alarm ends.
    auto p = six_rows();
    const auto change = [](table& t, long n, const char* code) {
        t.go(n);
        t.set("code", value(code));
    };
    auto t = table::open(p);
    // Changes and their locks given up before the fork, as in a program that starts a
    // second process later: the child starts from a parent whose keeper is waiting.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        change(*t, 5, i % 2 ? "B5" : "A5");
    }
    child_process child([&](child_process& c) {
        ::alarm(60);
        auto t = table::open(p);
        c.wait_for_parent(); // the parent changed row 1 and sits still
        change(*t, 2, "C2");
        if (found_at(*t, "CODE", value("P1")) != 1) ::_exit(3);
        change(*t, 3, "C3");
        c.tell_parent();
        c.wait_for_parent(); // now this side sits still after its change
    });
    ::alarm(60);
    change(*t, 1, "P1");
    child.tell_child();
    child.wait_for_child();
    change(*t, 4, "P4");
    EXPECT_EQ(found_at(*t, "CODE", value("C3")), 3);
    EXPECT_EQ(found_at(*t, "CODE", value("P4")), 4);
    child.tell_child();
    EXPECT_EQ(child.wait(), 0);
    ::alarm(0);
    EXPECT_EQ(walk_in(*t, "CODE"), (std::vector<long>{6, 5, 2, 3, 1, 4}));
}

TEST_F(shared_index, rows_appended_and_filled_show_to_the_other_user_and_reach_the_file)
{
    // A run of appends, each row filled by replaces of its keyed fields (into and out of
    // a filtered tag, and back to an earlier key), then the writer sits still without
    // flush: the other user finds every row under its last key in every tag, and the
    // file itself, read without any lock, holds the same entries and no halfway mark.
    auto p = make("t.dbf", "code C(8); n N(6,1)");
    {
        auto t = open_exclusive(p);
        t->replace_tags({{"CODE", "code"},
                         {"DESC", "code", "", false, true},
                         {"SMALL", "code", "n < 100"},
                         {"NUM", "n"}});
    }
    constexpr int rows = 61; // the last row, filled once more, is in SMALL
    const auto code_of = [](int i) { return "R" + std::to_string(1000 + (i * 37) % rows); };
    child_process child([&](child_process& c) {
        ::alarm(60);
        c.wait_for_parent(); // the parent appended and sits still
        auto t = table::open(p);
        if (t->reccount() != rows) ::_exit(3);
        for (int i = 1; i <= rows; ++i) {
            if (found_at(*t, "CODE", value(code_of(i))) != i) ::_exit(4);
            const long small = found_at(*t, "SMALL", value(code_of(i)));
            if (small != (i % 3 == 0 ? 0 : i)) ::_exit(5);
        }
        t->set_order("NUM");
        if (!t->seek(value(rows + 0.5)) || t->recno() != rows) ::_exit(6);
        c.tell_parent();
    });
    ::alarm(60);
    auto t = table::open(p);
    for (int i = 1; i <= rows; ++i) {
        t->append_blank();
        t->set("code", value("X" + std::to_string(i)));
        t->set("n", value(500.0)); // out of SMALL
        t->set("code", value(code_of(i)));
        t->set("n", value(i % 3 == 0 ? 700.0 : i)); // back in, or not
        if (i == rows) t->set("n", value(rows + 0.5));
    }
    child.tell_child();
    child.wait_for_child();
    EXPECT_EQ(child.wait(), 0);
    ::alarm(0);
    // Idle longer than the writer keeps its lock: the file is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto c = cdx_file::open(file("t.cdx"), rows);
    ASSERT_EQ(c->tags().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string name = c->tags()[i].name;
        SCOPED_TRACE(name);
        std::vector<long> order = walk_in(*t, name);
        if (name == "DESC") std::reverse(order.begin(), order.end());
        std::vector<long> file_order;
        const auto kind = name == "NUM" ? cdx_key_kind::number : cdx_key_kind::character;
        const cdx_entries entries = c->load(i, kind);
        for (auto r : entries.recnos())
            file_order.push_back(static_cast<long>(r));
        EXPECT_EQ(file_order, order);
        EXPECT_EQ(order.size(),
                  static_cast<std::size_t>(name == "SMALL" ? rows - rows / 3 : rows));
    }
}

TEST_F(shared_index, a_file_left_halfway_by_a_user_that_died_is_rebuilt)
{
    auto p = six_rows();
    auto t = table::open(p);
    t->set_order("CODE");
    ASSERT_TRUE(t->seek(value("A3")));
    // The mark a user sets while it changes the file, left there as when it dies.
    {
        std::fstream f(file("t.cdx"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16);
        f.put(1);
    }
    // The tags come from the records now, and stay right.
    t->go(3);
    t->set("code", value("B3"));
    EXPECT_TRUE(t->seek(value("B3")));
    EXPECT_EQ(t->recno(), 3);
    EXPECT_FALSE(t->seek(value("A3")));
    t.reset();
    // The last user wrote the file whole.
    auto again = table::open(p);
    EXPECT_EQ(found_at(*again, "CODE", value("B3")), 3);
    EXPECT_EQ(walk_in(*again, "SMALL"), (std::vector<long>{1, 2, 4, 5, 6, 3}));
}

} // namespace
