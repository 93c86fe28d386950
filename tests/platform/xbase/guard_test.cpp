/*
 * Checks that a position_guard puts back the selected alias, record, order and filter when its
 * scope ends. Each test sets a starting state on two small tables, disturbs it inside a block that
 * holds the guard, and looks at the state after the block. The cases include end and beginning of
 * file, an exception, a closed table, packed records and a dropped tag.
 */
#include "table_fixture.h"

#include "platform/xbase/guard.h"
#include "platform/xbase/query_condition.h"
#include "platform/xbase/session.h"

#include <stdexcept>

namespace {

using namespace xbase;
using xbase_test::temp_folder;
using recnos = std::vector<long>;

// Table "a": six records, tag "name" in reverse physical order; table "b": three records.
class guards : public temp_folder
{
protected:
    void SetUp() override
    {
        temp_folder::SetUp();
        std::vector<std::vector<value>> rows;
        // Record 1 gets "f" and record 6 gets "a", so walking by name visits 6 down to 1 and can't
        // be mistaken for physical order.
        for (int n = 1; n <= 6; ++n)
            rows.push_back({n, std::string(1, static_cast<char>('g' - n))});
        open_options o;
        o.mode = open_mode::exclusive;
        o.tags = {tag_def("name", "name")};
        a = &s.open(make("a.dbf", "n N(3); name C(4)", rows), {}, o);
        // Opened last, which leaves "b" as the selected table at the start of each test.
        b = &s.open(make("b.dbf", "x N(1)", {{1}, {2}, {3}}));
    }

    session s;
    table* a = nullptr;
    table* b = nullptr;
};

TEST_F(guards, alias_record_order_and_filter_come_back)
{
    a->set_order("name");
    apply_filter(*a, "n > 1");
    a->go(3);
    b->go(2);
    {
        // Only "a" is named, yet "b" returns to record 2 as well, since the selected table is
        // guarded along with the listed ones.
        position_guard g(s, {"a"});
        s.select("a");
        a->set_order("");
        apply_filter(*a, "n < 3");
        a->go(1);
        b->go(3);
    }
    EXPECT_EQ(s.selected_alias(), "b");
    EXPECT_EQ(b->recno(), 2);
    EXPECT_EQ(a->recno(), 3);
    EXPECT_EQ(a->order(), "name");
    EXPECT_EQ(walk(*a), (recnos{6, 5, 4, 3, 2}));
}

TEST_F(guards, a_table_without_filter_gets_none_back)
{
    {
        position_guard g(s, {"a"});
        apply_filter(*a, "n = 1");
    }
    EXPECT_FALSE(a->has_filter());

    // A hook set with table::set_filter comes back as well.
    a->set_filter([&] { return a->get("n").as_number() > 4; });
    {
        position_guard g(s, {"a"});
        apply_filter(*a, "n = 1");
    }
    EXPECT_EQ(walk(*a), (recnos{5, 6}));
}

TEST_F(guards, a_reversed_order_comes_back_reversed)
{
    a->set_order("name", true);
    {
        position_guard g(s, {"a"});
        // Same tag, other direction: restoring the name alone would not be enough.
        a->set_order("name");
    }
    EXPECT_TRUE(a->order_reversed());
    EXPECT_EQ(walk(*a), (recnos{1, 2, 3, 4, 5, 6}));
}

TEST_F(guards, eof_and_bof_come_back_as_they_were)
{
    struct row
    {
        const char* what;
        std::function<void(table&)> place;
        bool eof, bof;
        // At end of file the record number is one past the last, 6 + 1 = 7.
        long recno;
    } rows[] = {
        {"eof",
         [](table& t) {
             t.go_bottom();
             t.skip();
         },
         true, false, 7},
        {"eof in an order",
         [](table& t) {
             t.set_order("name");
             t.go_bottom();
             t.skip();
         },
         true, false, 7},
        {"bof",
         [](table& t) {
             t.go_top();
             t.skip(-1);
         },
         false, true, 1},
        {"a record", [](table& t) { t.go(4); }, false, false, 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        r.place(*a);
        ASSERT_EQ(a->eof(), r.eof);
        ASSERT_EQ(a->bof(), r.bof);
        {
            position_guard g(*a);
            a->set_order("");
            a->go(2);
        }
        EXPECT_EQ(a->eof(), r.eof);
        EXPECT_EQ(a->bof(), r.bof);
        EXPECT_EQ(a->recno(), r.recno);
        // The guard has rightly brought back the order "name" after the second row. Left in place,
        // it would make go_top land on record 6 in the next one, which expects 1.
        a->set_order("");
    }
}

TEST_F(guards, an_exception_leaving_the_scope_restores_too)
{
    a->go(5);
    try {
        // Unwinding destroys the guard before the handler runs, so the checks below see the
        // restored state.
        position_guard g(s, {"a"});
        s.select("a");
        a->go(1);
        throw std::runtime_error("failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s.selected_alias(), "b");
    EXPECT_EQ(a->recno(), 5);
}

TEST_F(guards, a_closed_table_is_skipped_and_a_lost_record_leaves_eof)
{
    a->go(6);
    b->go(3);
    {
        position_guard g(s, {"a"});
        s.close("b"); // the selected one
        // Another file under the old alias is not the guarded table.
        b = &s.open(make("c.dbf", "x N(1)", {{7}, {8}}), "b");
        // The guard saw the old "b" on record 3; still finding 1 afterwards shows that the new
        // table was left alone.
        b->go(1);
        // Records 1 and 2 go; record 6 is no more.
        a->go(1);
        a->remove();
        a->go(2);
        a->remove();
        a->pack();
    }
    EXPECT_EQ(b->recno(), 1);
    EXPECT_EQ(a->reccount(), 4);
    EXPECT_TRUE(a->eof());

    a->set_order("name");
    a->go(3);
    {
        position_guard g(s, {"a"});
        // With its tag gone the order falls back to none, but the record is still restored.
        a->drop_tag("name");
        a->go(1);
    }
    EXPECT_EQ(a->order(), "");
    EXPECT_EQ(a->recno(), 3);
}

TEST_F(guards, restore_can_be_asked_early_and_happens_again_at_the_end)
{
    a->go(4);
    s.select("a");
    {
        // Without a list the guard covers the selected table, here "a".
        position_guard g(s);
        a->go(1);
        // An early restore does not use up the guard, so the later move to record 2 is undone too.
        g.restore();
        EXPECT_EQ(a->recno(), 4);
        a->go(2);
    }
    EXPECT_EQ(a->recno(), 4);
}

} // namespace
