// Tags kept in the table's compound index file: written, read back, kept current on
// every change, reported missing when damaged or foreign, rebuilt atomically.

#include "table_fixture.h"

#include "platform/xbase/cdx_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class cdx_table : public temp_folder
{
protected:
    // A table of `rows` records: code C(8) "K<n mod 97>", amount N(8,2), day D.
    std::filesystem::path filled(const std::string& name, int rows)
    {
        auto p = file(name);
        table::create(p, parse_field_list("code C(8); amount N(8,2); day D"));
        auto t = open_exclusive(p);
        for (int i = 1; i <= rows; ++i)
            add_row(*t, i);
        return p;
    }
    static void add_row(table& t, int i)
    {
        t.append_blank();
        t.set("code", value("K" + std::to_string(i % 97)));
        t.set("amount", value(static_cast<double>((i * 37) % 1000) / 4));
        t.set("day", value(text::date::from_ymd(2024, 1, 1 + i % 28)));
    }
    static std::vector<tag_def> three_tags()
    {
        return {tag_def("CODE", "code"), tag_def("AMOUNT", "amount", "", false, true),
                tag_def("LIVE", "code+dtos(day)", "!deleted()")};
    }
    // Visible records in each tag's order, as read now and as a rebuild from scratch gives.
    static void expect_tags_match_rebuild(const std::filesystem::path& p)
    {
        std::vector<std::vector<long>> stored, rebuilt;
        {
            auto t = open_exclusive(p);
            ASSERT_EQ(t->tags().size(), 3u);
            for (const auto& d : t->tags()) {
                t->set_order(d.name);
                stored.push_back(walk(*t));
            }
        }
        {
            open_options o;
            o.mode = open_mode::exclusive;
            o.ignore_index = true;
            o.tags = three_tags();
            auto t = table::open(p, o);
            for (const auto& d : three_tags()) {
                t->set_order(d.name);
                rebuilt.push_back(walk(*t));
            }
        }
        // Tags come back in the order they were made.
        EXPECT_EQ(stored, rebuilt);
    }
};

TEST_F(cdx_table, tags_keep_the_order_they_were_made_in_across_a_reopen)
{
    // Start-up checks look at a tag's position ("among the first ten"), so the order of the
    // directory, which is sorted by name, must not leak into the table's list of tags.
    auto p = filled("t.dbf", 20);
    {
        auto t = open_exclusive(p);
        t->replace_tags({tag_def("ZETA", "code"), tag_def("ALPHA", "amount"),
                         tag_def("MIDDLE", "dtos(day)")});
    }
    {
        auto t = open_exclusive(p);
        t->add_tag(tag_def("BETA", "code+dtos(day)"));
    }
    auto t = open_exclusive(p);
    std::vector<std::string> names;
    for (const auto& d : t->tags())
        names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ZETA", "ALPHA", "MIDDLE", "BETA"}));
    t->set_order("ALPHA");
    EXPECT_EQ(walk(*t).size(), 20u);
}

TEST_F(cdx_table, tags_are_stored_beside_the_table_and_read_at_open)
{
    auto p = filled("t.dbf", 300);
    {
        auto t = open_exclusive(p);
        for (const auto& d : three_tags())
            t->add_tag(d);
    }
    EXPECT_TRUE(std::filesystem::exists(file("t.cdx")));
    EXPECT_EQ(read_header(p).table_flags & 1, 1);
    auto t = table::open(p);
    ASSERT_TRUE(t->has_tag("code"));
    EXPECT_TRUE(t->tags()[1].descending); // AMOUNT, in the order made
    t->set_order("code");
    EXPECT_TRUE(t->seek(value("K5")));
    EXPECT_EQ(t->recno(), 5);
    t->set_order("live");
    EXPECT_EQ(walk(*t).size(), 300u);
    t.reset();
    expect_tags_match_rebuild(p);
}

TEST_F(cdx_table, an_index_file_in_upper_case_is_found)
{
    auto p = filled("t.dbf", 20);
    {
        auto t = open_exclusive(p);
        t->add_tag(tag_def("CODE", "code"));
    }
    std::filesystem::rename(file("t.cdx"), file("T.CDX"));
    auto t = table::open(p);
    EXPECT_TRUE(t->has_tag("CODE"));
}

TEST_F(cdx_table, every_change_reaches_the_file)
{
    auto p = filled("t.dbf", 500);
    {
        auto t = open_exclusive(p);
        t->replace_tags(three_tags());
    }
    std::mt19937 rng(3);
    for (auto mode : {open_mode::exclusive, open_mode::shared}) {
        SCOPED_TRACE(mode == open_mode::exclusive ? "exclusive" : "shared");
        {
            open_options o;
            o.mode = mode;
            auto t = table::open(p, o);
            for (int i = 0; i < 200; ++i) {
                t->go(1 + static_cast<long>(rng() % t->reccount()));
                switch (rng() % 4) {
                case 0:
                    t->set("code", value("R" + std::to_string(rng() % 50)));
                    break;
                case 1:
                    t->remove();
                    break;
                case 2:
                    t->recall();
                    break;
                default:
                    add_row(*t, static_cast<int>(rng() % 1000));
                }
            }
        }
        expect_tags_match_rebuild(p);
    }
    {
        auto t = open_exclusive(p);
        t->pack();
    }
    expect_tags_match_rebuild(p);
    {
        auto t = open_exclusive(p);
        t->zap();
        add_row(*t, 4);
    }
    expect_tags_match_rebuild(p);
}

TEST_F(cdx_table, a_process_that_dies_halfway_leaves_an_index_that_is_rebuilt)
{
    auto p = filled("t.dbf", 100);
    {
        auto t = open_exclusive(p);
        t->replace_tags(three_tags());
    }
    for (int changes : {3, 1000}) { // kept key by key; written whole at flush
        SCOPED_TRACE(changes);
        const pid_t pid = ::fork();
        if (pid == 0) {
            auto t = open_exclusive(p);
            for (int i = 0; i < changes; ++i) {
                t->go(1 + i % 100);
                t->set("code", value("D" + std::to_string(i)));
            }
            t->go_top();
            ::_exit(0); // no flush, no close
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(error_number([&] { table::open(p); }), err_index_missing);
        open_options o;
        o.mode = open_mode::exclusive;
        o.ignore_index = true;
        table::open(p, o)->replace_tags(three_tags());
        expect_tags_match_rebuild(p);
    }
}

TEST_F(cdx_table, dropping_tags_rewrites_the_file)
{
    auto p = filled("t.dbf", 50);
    auto t = open_exclusive(p);
    t->replace_tags(three_tags());
    t->drop_tag("amount");
    t.reset();
    t = open_exclusive(p);
    EXPECT_FALSE(t->has_tag("amount"));
    EXPECT_TRUE(t->has_tag("code"));
    t->drop_all_tags();
    t.reset();
    EXPECT_FALSE(std::filesystem::exists(file("t.cdx")));
    EXPECT_EQ(read_header(p).table_flags & 1, 0);
    EXPECT_TRUE(table::open(p)->tags().empty());
}

TEST_F(cdx_table, tags_given_at_open_stay_in_memory)
{
    auto p = filled("t.dbf", 10);
    open_exclusive(p, {tag_def("CODE", "code")});
    EXPECT_FALSE(std::filesystem::exists(file("t.cdx")));
}

TEST_F(cdx_table, a_bad_index_file_is_index_missing_and_can_be_rebuilt)
{
    auto p = filled("t.dbf", 400);
    auto other = filled("o.dbf", 399);
    {
        auto t = open_exclusive(other);
        t->add_tag(tag_def("CODE", "code"));
        t = open_exclusive(p);
        t->replace_tags(three_tags());
    }
    const std::string good = bytes_of(file("t.cdx"));
    struct row
    {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    for (std::size_t i = 1024; i < flipped.size(); i += 97)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::string unknown_field = good;
    const auto at = unknown_field.find("dtos(day)");
    ASSERT_NE(at, std::string::npos);
    unknown_field.replace(at, 9, "dtos(dag)");
    for (const row& r : {row{"truncated", good.substr(0, 700)}, row{"pages damaged", flipped},
                         row{"of another table", bytes_of(file("o.cdx"))},
                         row{"key does not compile", unknown_field}, row{"empty", ""}}) {
        SCOPED_TRACE(r.what);
        write_bytes(file("t.cdx"), r.bytes);
        EXPECT_EQ(error_number([&] { table::open(p); }), err_index_missing);
        open_options o;
        o.mode = open_mode::exclusive;
        o.ignore_index = true;
        auto t = table::open(p, o);
        EXPECT_TRUE(t->tags().empty());
        t->replace_tags(three_tags());
        t.reset();
        expect_tags_match_rebuild(p);
    }
}

TEST_F(cdx_table, a_failed_rebuild_leaves_the_old_tags)
{
    auto p = filled("t.dbf", 100);
    auto t = open_exclusive(p);
    t->replace_tags(three_tags());
    const std::string before = bytes_of(file("t.cdx"));
    t->set_order("code");
    auto defs = three_tags();
    defs.push_back(tag_def("BAD", "nosuchfield"));
    EXPECT_NE(error_number([&] { t->replace_tags(defs); }), 0);
    defs.back() = tag_def("CODE", "amount"); // the same name twice
    EXPECT_NE(error_number([&] { t->replace_tags(defs); }), 0);
    EXPECT_EQ(t->tags().size(), 3u);
    EXPECT_EQ(t->order(), "CODE");
    EXPECT_TRUE(t->seek(value("K7")));
    EXPECT_EQ(bytes_of(file("t.cdx")), before);
    // A good rebuild swaps the set whole, the current order following by name.
    t->replace_tags({tag_def("CODE", "upper(code)"), tag_def("DAY", "day")});
    EXPECT_EQ(t->tags().size(), 2u);
    EXPECT_TRUE(t->seek(value("K7")));
    t.reset();
    t = table::open(p);
    EXPECT_TRUE(t->has_tag("day"));
    EXPECT_FALSE(t->has_tag("amount"));
}

TEST_F(cdx_table, unique_tags_keep_the_first_record_of_a_key)
{
    auto p = filled("t.dbf", 300);
    {
        auto t = open_exclusive(p);
        t->add_tag(tag_def("CODE", "code", "", true));
        t->go(5);
        t->remove(); // K5: record 102 takes over
    }
    auto t = table::open(p);
    t->set_order("code");
    EXPECT_EQ(walk(*t).size(), 97u);
    EXPECT_TRUE(t->seek(value("K5")));
    EXPECT_EQ(t->recno(), 102);
}

TEST_F(cdx_table, tags_built_while_appended_rows_are_buffered_hold_each_row_once)
{
    auto p = file("t.dbf");
    table::create(p, parse_field_list("code C(8); amount N(8,2); day D"));
    {
        auto t = open_exclusive(p);
        for (int i = 1; i <= 50; ++i)
            add_row(*t, i); // still in the append buffer
        t->add_tag(tag_def("CODE", "code", "", true));
        t->replace_tags({tag_def("CODE", "code", "", true), tag_def("AMOUNT", "amount")});
        t->set_order("AMOUNT");
        EXPECT_EQ(walk(*t).size(), 50u);
    }
    auto t = table::open(p);
    t->set_order("AMOUNT");
    EXPECT_EQ(walk(*t).size(), 50u);
    t->set_order("CODE");
    EXPECT_EQ(walk(*t).size(), 50u);
}

TEST_F(cdx_table, an_outside_reader_reads_the_file_a_table_keeps)
{
    const char* reader = "/usr/bin/index_dump";
    if (!std::filesystem::exists(reader)) GTEST_SKIP() << "index_dump is not installed";
    auto p = filled("t.dbf", 2000);
    {
        auto t = open_exclusive(p);
        t->add_tag(tag_def("CODE", "code"));
        for (int i = 0; i < 300; ++i)
            add_row(*t, 5000 + i);
        t->go(10);
        t->set("code", value("ZZ"));
    }
    const std::string cmd =
        std::string(reader) + " -type=char '" + file("t.cdx").string() + "' CODE 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(cmd.c_str(), "r"), ::pclose);
    ASSERT_TRUE(pipe);
    std::vector<long> order;
    char line[256];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string s(line);
        order.push_back(std::stol(s.substr(s.rfind(' ') + 1)));
    }
    auto t = table::open(p);
    t->set_order("code");
    EXPECT_EQ(order, walk(*t));
    EXPECT_EQ(order.back(), 10);
}

} // namespace

TEST_F(cdx_table, tags_that_share_a_key_are_built_as_each_alone_would_be)
{
    // Tags of one key expression are keyed and sorted together: each must hold exactly
    // the entries it would hold when built by itself, in the same order, on the serial
    // road (few rows) and over threads (many), before and after a reopen.
    const std::vector<tag_def> defs = {
        tag_def("ALL", "code+dtos(day)"),
        tag_def("AMOUNT", "amount"),
        tag_def("LOW", "code+dtos(day)", "amount < 60"),
        tag_def("NONE", "code+dtos(day)", "amount < 0"),
        tag_def("BACK", "code+dtos(day)", "!deleted()", false, true),
        tag_def("FIRST", "code+dtos(day)", "", true),
        tag_def("HIGH", "amount", "amount > 200"),
        tag_def("ODD", "code+dtos(day)", "MOD(RECNO(), 2) = 1"),
    };
    for (int rows : {150, 30000}) {
        SCOPED_TRACE(rows);
        const auto p = filled("t" + std::to_string(rows) + ".dbf", rows);
        std::vector<std::vector<long>> together, reopened, alone;
        {
            auto t = open_exclusive(p);
            for (int n : {3, 10, rows - 1}) {
                t->go(n);
                t->remove();
            }
            t->replace_tags(defs);
            for (const auto& d : defs) {
                t->set_order(d.name);
                together.push_back(walk(*t));
            }
        }
        {
            auto t = open_exclusive(p);
            for (const auto& d : defs) {
                t->set_order(d.name);
                reopened.push_back(walk(*t));
            }
        }
        {
            open_options o;
            o.mode = open_mode::exclusive;
            o.ignore_index = true;
            o.tags = defs;
            auto t = table::open(p, o);
            for (const auto& d : defs) {
                t->set_order(d.name);
                alone.push_back(walk(*t));
            }
        }
        EXPECT_EQ(together, alone);
        EXPECT_EQ(reopened, alone);
        EXPECT_TRUE(together[3].empty());
        // Three rows are deleted; beyond 97 * 28 rows every key repeats.
        const std::size_t live = static_cast<std::size_t>(rows) - 3;
        EXPECT_EQ(together[5].size(), std::min<std::size_t>(live, 97 * 28));
        EXPECT_LT(together[2].size(), together[0].size());
        EXPECT_EQ(together[0].size(), live);
    }
}

TEST_F(cdx_table, a_shared_key_that_fails_on_a_row_fails_the_rebuild_as_alone)
{
    // The key fails where amount is above 100; a filter that keeps those rows out lets
    // the tags build, a tag that takes them fails the whole rebuild and leaves the old.
    auto p = filled("t.dbf", 200);
    auto t = open_exclusive(p);
    t->replace_tags(three_tags());
    const std::string key = "IIF(amount > 100, code, amount)";
    t->replace_tags({tag_def("A", key, "amount <= 100"), tag_def("B", key, "amount <= 50")});
    t->set_order("A");
    const std::size_t a = walk(*t).size();
    t->set_order("B");
    EXPECT_LT(walk(*t).size(), a);
    EXPECT_GT(walk(*t).size(), 0u);

    const int alone = error_number([&] { t->add_tag(tag_def("C", key)); });
    EXPECT_NE(alone, 0);
    EXPECT_EQ(error_number([&] {
                  t->replace_tags({tag_def("A", key, "amount <= 100"), tag_def("C", key)});
              }),
              alone);
    EXPECT_EQ(t->tags().size(), 2u);
}
