/*
 * Checks how tables are opened, selected and shared: aliases in a session, the error number a
 * refused open gives, exclusive against shared use, and expressions that read several open tables.
 * A table held by this same process is refused with 3, one held by another process with 1705. The
 * cases across processes fork a child and use pipes to fix who opens first, since the outcome
 * depends on that order. The child reports by a pipe byte or its exit status, and the parent
 * asserts.
 */
#include "table_fixture.h"

#include "platform/xbase/expression.h"
#include "platform/xbase/session.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class sessions : public temp_folder
{
};

TEST_F(sessions, aliases_open_select_and_close_without_regard_to_case)
{
    auto a = make("Klant.dbf", "naam C(10)", {{value("Jansen")}});
    auto b = make("order.dbf", "nr N(4)", {{value(7)}});
    session s;
    s.open(a);
    EXPECT_EQ(s.selected_alias(), "Klant");
    s.open(b, "ord");
    EXPECT_TRUE(s.used("KLANT"));
    EXPECT_TRUE(s.used(" ord "));
    // An alias given at open replaces the one taken from the file name.
    EXPECT_FALSE(s.used("order"));
    EXPECT_EQ(s.current().alias(), "ord");
    // Character values keep their field width: six letters and four blanks for C(10).
    EXPECT_EQ(s.select("klant").get("naam").as_string(), "Jansen    ");
    s.open(a, "klant2"); // the same file again under another alias
    EXPECT_EQ(s.aliases(), (std::vector<std::string>{"Klant", "ord", "klant2"}));
    EXPECT_EQ(error_number([&] { s.open(b, "KLANT"); }), 24);
    EXPECT_EQ(error_number([&] { s.select("none"); }), 13);
    s.close("klant2");
    EXPECT_FALSE(s.used("klant2"));
    // Two aliases are still open, but closing the selected one does not fall back to either.
    EXPECT_FALSE(s.has_current());
    EXPECT_EQ(error_number([&] { s.current(); }), 52);
    s.close("nothing"); // ignored
    s.close_all();
    EXPECT_TRUE(s.aliases().empty());
}

TEST_F(sessions, open_errors_have_their_own_numbers)
{
    auto a = make("a.dbf", "n N(3)");
    write_bytes(file("junk.dbf"), std::string(600, 'x'));
    session s;
    struct row
    {
        std::filesystem::path p;
        int error;
    } rows[] = {{file("missing.dbf"), 1}, {file("junk.dbf"), 15}, {dir_, 15}};
    for (const auto& r : rows)
        EXPECT_EQ(error_number([&] { s.open(r.p); }), r.error) << r.p;

    open_options ex;
    ex.mode = open_mode::exclusive;
    s.open(a, "x", ex);
    EXPECT_EQ(error_number([&] { s.open(a, "y"); }), 3);
    EXPECT_EQ(error_number([&] { s.open(a, "y", ex); }), 3);
    open_options again = ex;
    again.again = true;
    // 0 stands for no error: with `again` set, this process may open its exclusive table a second
    // time.
    EXPECT_EQ(error_number([&] { s.open(a, "y", again); }), 0);
    session other; // the same process holds it, whichever session asks
    EXPECT_EQ(error_number([&] { other.open(a); }), 3);
    s.close_all();
    // Goes through only once both aliases of the file, x and y, have let go of it.
    EXPECT_EQ(error_number([&] { other.open(a, "z", ex); }), 0);
}

// Runs `child` in a forked process that holds what it opened until the parent is done;
// the parent's `check` runs while the child holds it.
template <class Child, class Check> void with_child(Child&& child, Check&& check)
{
    // `ready` carries the child's report to the parent, `done` the parent's release to the child.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            child();
            char c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);
        } catch (const xbase::error& e) {
            code = e.number() == 1705 ? 17 : 1;
            char c = 0;
            (void)!write(ready[1], &c, 1);
        }
        // Ends the child without returning into the test and without running static destructors,
        // so a table the child keeps in a static stays open up to this point.
        _exit(code);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The child is still blocked on `done` here. A failed ASSERT inside `check` leaves only that
    // lambda, so the release and the wait below still happen.
    check(c == 1);
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]), close(ready[1]), close(done[0]), close(done[1]);
}

TEST_F(sessions, exclusive_and_shared_use_exclude_each_other_across_processes)
{
    auto p = make("a.dbf", "n N(3)", {{1}});
    open_options ex;
    ex.mode = open_mode::exclusive;
    // Another process holds it exclusively: every open here is denied.
    with_child([&] { static auto t = table::open(p, ex); },
               [&](bool held) {
                   ASSERT_TRUE(held);
                   EXPECT_EQ(error_number([&] { table::open(p); }), 1705);
                   EXPECT_EQ(error_number([&] { table::open(p, ex); }), 1705);
               });
    // Another process holds it shared: shared is fine, exclusive is denied.
    with_child([&] { static auto t = table::open(p); },
               [&](bool held) {
                   ASSERT_TRUE(held);
                   EXPECT_EQ(error_number([&] { table::open(p); }), 0);
                   EXPECT_EQ(error_number([&] { table::open(p, ex); }), 1705);
               });
    // And the reverse: this process holds it exclusively, the other is denied.
    int pipe_fd[2];
    ASSERT_EQ(pipe(pipe_fd), 0);
    // Forked before the parent opens the table, so the child does not start with a copy of it
    // already open; the pipe byte tells it when to try.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char c;
        (void)!read(pipe_fd[0], &c, 1);
        int code = 0;
        try {
            table::open(p);
        } catch (const xbase::error& e) {
            // An exit status keeps only eight bits, in which 1705 would arrive as 169, so 17
            // stands for it; 0 means the open went through.
            code = e.number() == 1705 ? 17 : 1;
        }
        _exit(code);
    }
    auto held = table::open(p, ex);
    char c = 1;
    (void)!write(pipe_fd[1], &c, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 17);
    close(pipe_fd[0]), close(pipe_fd[1]);
}

TEST_F(sessions, expressions_see_the_fields_of_every_alias)
{
    auto a = make("a.dbf", "naam C(6); n N(3)", {{value("piet"), 2}, {value("jan"), 5}});
    auto b = make("b.dbf", "n N(3)", {{value(10)}});
    session s;
    s.open(b);
    table& ta = s.open(a);
    auto e = expression::compile("alltrim(naam) + str(n + b.n, 3)", s);
    ta.go(2);
    // Fields are read at evaluation, not at compile: row 2 of a gives "jan" and 5, b gives 10, and
    // str(15, 3) is " 15". The bare n belongs to a, the table opened last.
    EXPECT_EQ(e.evaluate(s).as_string(), "jan 15");
    EXPECT_EQ(s.recno(), 2);
    EXPECT_EQ(s.recno("b"), 1);
    ta.remove();
    EXPECT_TRUE(s.deleted());
    EXPECT_FALSE(s.deleted("B"));
    // A field lookup answers -1 for an unknown field or alias, where recno throws.
    EXPECT_EQ(s.find_field("a", "nope"), -1);
    EXPECT_EQ(s.find_field("nope", "n"), -1);
    EXPECT_EQ(error_number([&] { s.recno("nope"); }), 13);
}

} // namespace

namespace {

using namespace xbase;

class overwriting : public xbase_test::temp_folder
{
};

TEST_F(overwriting, a_table_in_use_is_never_created_over)
{
    auto p = make("a.dbf", "n N(3)", {{1}});
    {
        // The inner scope closes this table before the fork below.
        auto t = table::open(p);
        EXPECT_EQ(error_number([&] { table::create(p, parse_field_list("x C(1)")); }), 3);
        EXPECT_EQ(error_number([&] { copy_to(*t, p); }), 3);
    }
    // Another process holding it open keeps this one from creating over it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        char c;
        (void)!read(ready[0], &c, 1);
        // Stays 1 if the create goes through, so that success cannot pass for the expected
        // refusal.
        int code = 1;
        try {
            table::create(p, parse_field_list("x C(1)"));
        } catch (const xbase::error& e) {
            code = e.number() == 1705 ? 17 : 2;
        }
        _exit(code);
    }
    auto held = table::open(p);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 17);
    close(ready[0]), close(ready[1]);
    held.reset();
    auto t = table::open(p);
    // The one row is still there: the refused creates and the refused copy left the file's
    // contents alone.
    EXPECT_EQ(t->reccount(), 1);
}

} // namespace
