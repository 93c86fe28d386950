// Shared use by two processes (fork): appends at once lose no row, record and table
// locks keep the other writer out until released, an appended record stays locked until
// the pointer moves (the next append included), open conflicts give their errors, and
// memos read ahead show what the other user wrote since.

#include "child_process.h"
#include "table_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace xbase;
using xbase_test::child_process;
using xbase_test::temp_folder;

class shared_use : public temp_folder
{
protected:
    std::filesystem::path indexed()
    {
        auto p = file("t.dbf");
        table::create(p, parse_field_list("code C(10); n N(6)"));
        auto t = open_exclusive(p);
        t->add_tag(tag_def("CODE", "code"));
        return p;
    }
    static void append_rows(table& t, const std::string& prefix, int count)
    {
        for (int i = 0; i < count; ++i) {
            t.append_blank();
            t.set("code", value(prefix + std::to_string(i)));
            t.set("n", value(static_cast<double>(i)));
        }
    }
};

TEST_F(shared_use, appends_at_once_lose_no_row)
{
    auto p = indexed();
    constexpr int each = 400;
    child_process child([&](child_process& c) {
        auto t = table::open(p);
        c.tell_parent();
        c.wait_for_parent();
        append_rows(*t, "C", each);
    });
    auto t = table::open(p);
    child.wait_for_child();
    child.tell_child();
    append_rows(*t, "P", each);
    ASSERT_EQ(child.wait(), 0);
    // The other's rows show after the next read, in tag order as well.
    t->set_order("code");
    t->go_top();
    EXPECT_EQ(t->reccount(), 2 * each);
    std::set<std::string> codes;
    for (t->go_top(); !t->eof(); t->skip())
        codes.insert(t->get("code").as_string());
    EXPECT_EQ(codes.size(), 2u * each);
    EXPECT_TRUE(t->seek(value("C17")));
    t.reset();
    // The last user wrote the index file, with everyone's rows.
    auto again = table::open(p);
    again->set_order("code");
    EXPECT_EQ(walk(*again).size(), 2u * each);
    EXPECT_TRUE(again->seek(value("P399")));
}

TEST_F(shared_use, memos_read_ahead_show_what_the_other_user_wrote_since)
{
    auto p = file("m.dbf");
    table::create(p, parse_field_list("code C(10); m M"));
    {
        auto t = open_exclusive(p);
        for (const char* text : {"een", "twee", "drie"}) {
            t->append_blank();
            t->set("m", value(std::string(text)));
        }
    }
    child_process child([&](child_process& c) {
        auto t = table::open(p);
        c.wait_for_parent();
        t->go(2);
        t->set("m", value(std::string("twee, herschreven")));
        t->append_blank();
        t->set("m", value(std::string("vier")));
        t->flush();
        c.tell_parent();
    });
    auto t = table::open(p);
    // Every memo read once, so that the bytes read ahead hold them all.
    for (t->go_top(); !t->eof(); t->skip())
        EXPECT_FALSE(t->get("m").as_string().empty());
    child.tell_child();
    child.wait_for_child();
    t->refresh();
    std::vector<std::string> texts;
    for (t->go_top(); !t->eof(); t->skip())
        texts.push_back(t->get("m").as_string());
    EXPECT_EQ(texts, (std::vector<std::string>{"een", "twee, herschreven", "drie", "vier"}));
    ASSERT_EQ(child.wait(), 0);
}

TEST_F(shared_use, a_record_lock_keeps_the_other_writer_out_until_released)
{
    auto p = indexed();
    {
        auto t = open_exclusive(p);
        append_rows(*t, "A", 5);
    }
    child_process child([&](child_process& c) {
        auto t = table::open(p);
        if (!t->lock_record(3)) ::_exit(3);
        c.tell_parent();
        c.wait_for_parent();
        t->unlock(3);
        if (!t->lock_table()) ::_exit(4);
        c.tell_parent();
        c.wait_for_parent();
        t->unlock();
        c.tell_parent();
        c.wait_for_parent();
    });
    auto t = table::open(p);
    child.wait_for_child();
    t->go(3);
    EXPECT_FALSE(t->lock_record());
    EXPECT_EQ(error_number([&] { t->set("code", value("mine")); }), err_record_locked);
    EXPECT_EQ(error_number([&] { t->remove(); }), err_record_locked);
    t->go(2);
    EXPECT_TRUE(t->lock_record()); // another record is free
    t->unlock();
    child.tell_child();
    child.wait_for_child(); // now the child holds the table
    EXPECT_FALSE(t->lock_record(2));
    EXPECT_FALSE(t->lock_table());
    child.tell_child();
    child.wait_for_child(); // released
    t->go(3);
    t->set("code", value("mine"));
    EXPECT_TRUE(t->lock_table());
    EXPECT_TRUE(t->record_locked(4));
    t->unlock();
    child.tell_child();
    EXPECT_EQ(child.wait(), 0);
    t->go(3);
    EXPECT_EQ(t->get("code").as_string(), "mine      ");
}

TEST_F(shared_use, a_process_forked_with_the_table_open_is_another_user)
{
    // A child that opens the table the parent holds open is a user of its own: the
    // parent's record lock keeps it out, as it keeps out any other process.
    auto p = indexed();
    {
        auto t = open_exclusive(p);
        append_rows(*t, "A", 5);
    }
    auto t = table::open(p);
    ASSERT_TRUE(t->lock_record(3));
    child_process child([&](child_process& c) {
        auto mine = table::open(p);
        if (mine->lock_record(3)) ::_exit(3);
        mine->go(3);
        try {
            mine->set("code", value("child"));
            ::_exit(4);
        } catch (const error& e) {
            if (e.number() != err_record_locked) ::_exit(5);
        }
        if (!mine->lock_record(2)) ::_exit(6);
        c.tell_parent();
        c.wait_for_parent();
    });
    child.wait_for_child();
    EXPECT_FALSE(t->lock_record(2)); // the child's
    child.tell_child();
    EXPECT_EQ(child.wait(), 0);
    t->go(3);
    EXPECT_EQ(t->get("code").as_string().substr(0, 2), "A2");
}

TEST_F(shared_use, an_appended_record_stays_locked_until_the_pointer_moves)
{
    // As APPEND BLANK: the new record is locked with the header and stays locked while it
    // is filled, until the pointer moves, unlock, flush or close; a lock taken on it
    // explicitly is kept past a move.
    auto p = indexed();
    append_rows(*open_exclusive(p), "A", 3);
    const std::vector<std::string> releases = {"move", "unlock", "flush", "close", "explicit"};
    child_process child([&](child_process& c) {
        auto t = table::open(p);
        for (const auto& how : releases) {
            t->append_blank();
            t->set("code", value(how));
            t->set("n", value(1.0));
            if (!t->record_locked()) ::_exit(3);
            if (how == "explicit" && !t->lock_record()) ::_exit(4);
            c.tell_parent();
            c.wait_for_parent();
            if (how == "move" || how == "explicit")
                t->go_top();
            else if (how == "unlock")
                t->unlock();
            else if (how == "flush")
                t->flush();
            else {
                t.reset();
                t = table::open(p);
            }
            c.tell_parent();
            c.wait_for_parent();
            if (how == "explicit") {
                t->unlock();
                c.tell_parent();
                c.wait_for_parent();
            }
        }
    });
    auto t = table::open(p);
    for (const auto& how : releases) {
        SCOPED_TRACE(how);
        child.wait_for_child();
        t->go_bottom();
        EXPECT_EQ(t->get("code").as_string().substr(0, how.size()), how);
        EXPECT_FALSE(t->lock_record());
        EXPECT_EQ(error_number([&] { t->set("n", value(2.0)); }), err_record_locked);
        child.tell_child();
        child.wait_for_child();
        if (how == "explicit") {
            EXPECT_FALSE(t->lock_record());
            child.tell_child();
            child.wait_for_child();
        }
        EXPECT_TRUE(t->lock_record());
        t->set("n", value(2.0));
        t->unlock();
        child.tell_child();
    }
    EXPECT_EQ(child.wait(), 0);
    t->set_order("code");
    for (const auto& how : releases)
        EXPECT_TRUE(t->seek(value(how))) << how;
}

TEST_F(shared_use, the_next_append_ends_the_last_ones_lock_and_no_lock_taken_explicitly)
{
    // Appending moves the pointer off the row appended before: its automatic lock ends
    // with the append, the header is free again, and rows locked explicitly stay locked,
    // wherever they stand.
    struct held_case
    {
        const char* name;
        long explicit_row; // locked by lock_record before the appends; 0: none
        bool lock_first;   // the first appended row locked explicitly too
    };
    const std::vector<held_case> cases = {
        {"nothing else held", 0, false},
        {"an older row held", 1, false},
        {"a row locked between the appends", 3, false},
        {"the first appended row held", 0, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto p = indexed();
        append_rows(*open_exclusive(p), "A", 3);
        child_process child([&](child_process& c) {
            auto t = table::open(p);
            if (k.explicit_row == 1 && !t->lock_record(1)) ::_exit(3);
            append_rows(*t, "B", 1);
            // Taken while the appended row is held, without moving off it.
            if (k.explicit_row == 3 && !t->lock_record(3)) ::_exit(5);
            if (k.lock_first && !t->lock_record()) ::_exit(4);
            c.step_done(); // the parent appends row 5
            append_rows(*t, "C", 1);
            c.step_done();
            t->unlock();
            c.step_done();
        });
        auto t = table::open(p);
        child.wait_for_child();
        append_rows(*t, "P", 1);
        t->flush();
        child.tell_child();
        child.wait_for_child(); // the child appended row 6
        t->refresh();
        ASSERT_EQ(t->reccount(), 6);
        EXPECT_EQ(t->lock_record(4), !k.lock_first);
        EXPECT_FALSE(t->lock_record(6));
        for (long r : {1L, 2L, 3L})
            EXPECT_EQ(t->lock_record(r), r != k.explicit_row) << r;
        t->unlock();
        // The header lock is free: another append goes through at once.
        append_rows(*t, "Q", 1);
        t->flush();
        child.tell_child();
        child.wait_for_child();
        EXPECT_TRUE(t->lock_table());
        t->unlock();
        child.tell_child();
        EXPECT_EQ(child.wait(), 0);
        t->refresh();
        t->set_order("code");
        for (const char* code : {"B0", "C0", "P0", "Q0"})
            EXPECT_TRUE(t->seek(value(code))) << code;
    }
}

TEST_F(shared_use, exclusive_and_shared_conflicts_have_their_own_errors)
{
    auto p = indexed();
    {
        child_process child([&](child_process& c) {
            open_options o;
            o.mode = open_mode::exclusive;
            auto t = table::open(p, o);
            c.tell_parent();
            c.wait_for_parent();
        });
        child.wait_for_child();
        EXPECT_EQ(error_number([&] { table::open(p); }), err_access_denied);
        child.tell_child();
        EXPECT_EQ(child.wait(), 0);
    }
    // Forked before this process opens the table, so that it holds nothing of ours.
    child_process child([&](child_process& c) {
        c.wait_for_parent();
        open_options o;
        o.mode = open_mode::exclusive;
        int got = 0;
        try {
            table::open(p, o);
        } catch (const error& e) {
            got = e.number();
        }
        auto shared = table::open(p); // shared beside shared is fine
        ::_exit(got == err_access_denied ? 0 : 5);
    });
    auto t = table::open(p);
    // In this process: error 3; elsewhere: 1705.
    open_options exclusive;
    exclusive.mode = open_mode::exclusive;
    EXPECT_EQ(error_number([&] { table::open(p, exclusive); }), err_file_in_use);
    child.tell_child();
    EXPECT_EQ(child.wait(), 0);
}

} // namespace
