// Tags kept in the table's compound index file: written, read back, kept current on
// every change, reported missing when damaged or foreign, rebuilt atomically.

#include "../../needed_tool.h"
#include "table_fixture.h"

#include "platform/xbase/cdx_file.h"

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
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
        t->replace_tags(
            {tag_def("ZETA", "code"), tag_def("ALPHA", "amount"), tag_def("MIDDLE", "dtos(day)")});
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

// A large table's tags are read side by side: in shared and exclusive use they are what
// a rebuild gives, and damage in any of them is still an index missing.
TEST_F(cdx_table, the_tags_of_a_large_index_file_read_side_by_side_are_those_of_a_rebuild)
{
    auto p = filled("t.dbf", 6000);
    open_exclusive(p)->replace_tags(three_tags());
    expect_tags_match_rebuild(p);
    {
        std::vector<std::vector<long>> shared, exclusive;
        auto t = table::open(p);
        for (const auto& d : t->tags()) {
            t->set_order(d.name);
            shared.push_back(walk(*t));
        }
        t.reset();
        t = open_exclusive(p);
        for (const auto& d : t->tags()) {
            t->set_order(d.name);
            exclusive.push_back(walk(*t));
        }
        EXPECT_EQ(shared, exclusive);
    }
    const std::string good = bytes_of(file("t.cdx"));
    // Pages of the first tag only, then of the last only (the file lists tags by name).
    for (const double from : {0.05, 0.8}) {
        SCOPED_TRACE(from);
        std::string flipped = good;
        const auto start = static_cast<std::size_t>(static_cast<double>(good.size()) * from);
        for (std::size_t i = start; i < start + 4096 && i < flipped.size(); i += 97)
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        write_bytes(file("t.cdx"), flipped);
        EXPECT_EQ(error_number([&] { table::open(p); }), err_index_missing);
        EXPECT_EQ(error_number([&] { open_exclusive(p); }), err_index_missing);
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
    if (!std::filesystem::exists(reader)) {
        SKIP_WITHOUT("index_dump (libdbd-xbase-perl)");
    }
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

TEST_F(cdx_table, an_index_written_meanwhile_is_the_one_written_at_once)
{
    auto at_once = filled("once.dbf", 400);
    auto meanwhile = filled("meanwhile.dbf", 400);
    open_exclusive(at_once)->replace_tags(three_tags());
    {
        auto t = open_exclusive(meanwhile);
        t->replace_tags_meanwhile(three_tags());
        // The new tags serve at once, while the file is still being written.
        t->set_order("code");
        EXPECT_TRUE(t->seek(value("K5")));
        EXPECT_EQ(t->recno(), 5);
        t->wait_for_index();
        EXPECT_TRUE(std::filesystem::exists(file("meanwhile.cdx")));
    }
    EXPECT_EQ(bytes_of(file("meanwhile.cdx")), bytes_of(file("once.cdx")));
    EXPECT_EQ(read_header(meanwhile).table_flags & 1, 1);
    expect_tags_match_rebuild(meanwhile);
}

TEST_F(cdx_table, whatever_uses_the_index_next_waits_for_the_file_written_meanwhile)
{
    struct next_use
    {
        const char* what;
        std::function<void(table&)> run;
        bool uses_file; // the file must be in place once it ran
    };
    const next_use uses[] = {
        {"close at once", [](table&) {}, false},
        {"a flush with nothing to write", [](table& t) { t.flush(); }, false},
        {"a keyed field changed",
         [](table& t) {
             t.go(7);
             t.set("code", value("K0"));
         },
         true},
        {"more rows than are kept key by key, flushed",
         [](table& t) {
             for (int i = 301; i <= 700; ++i)
                 add_row(t, i);
             t.flush();
         },
         true},
        {"pack of a deleted row",
         [](table& t) {
             t.go(3);
             t.remove();
             t.pack();
         },
         true},
        {"zap", [](table& t) { t.zap(); }, true},
        {"tags replaced again", [](table& t) { t.replace_tags(three_tags()); }, true},
    };
    // The file comes late, so that a use that does not wait for it finds none.
    xbase::testing::delay_index_writes(40);
    struct undo_delay
    {
        ~undo_delay() { xbase::testing::delay_index_writes(0); }
    } undo;
    int n = 0;
    for (const auto& use : uses) {
        SCOPED_TRACE(use.what);
        const std::string stem = "t" + std::to_string(++n);
        auto p = filled(stem + ".dbf", 300);
        {
            auto t = open_exclusive(p);
            t->replace_tags_meanwhile(three_tags());
            use.run(*t);
            if (use.uses_file) {
                EXPECT_TRUE(std::filesystem::exists(file(stem + ".cdx")));
            }
        }
        expect_tags_match_rebuild(p);
    }
}

TEST_F(cdx_table, an_index_that_cannot_be_written_meanwhile_is_reported_and_written_at_flush)
{
    auto p = filled("t.dbf", 60);
    auto t = open_exclusive(p);
    // A folder of the index file's name: the finished file cannot take its place.
    std::filesystem::create_directories(file("t.cdx") / "in the way");
    const int at_once = error_number([&] { t->replace_tags(three_tags()); });
    EXPECT_NE(at_once, 0);
    EXPECT_TRUE(t->tags().empty());

    t->replace_tags_meanwhile(three_tags());
    EXPECT_EQ(error_number([&] { t->wait_for_index(); }), at_once);
    EXPECT_EQ(error_number([&] { t->wait_for_index(); }), 0); // told once
    t->set_order("code");
    EXPECT_EQ(walk(*t).size(), 60u);

    std::filesystem::remove_all(file("t.cdx"));
    t->flush();
    EXPECT_TRUE(std::filesystem::is_regular_file(file("t.cdx")));
    t.reset();
    expect_tags_match_rebuild(p);
}

TEST_F(cdx_table, in_shared_use_an_index_meanwhile_is_written_at_once)
{
    auto p = filled("t.dbf", 50);
    auto t = table::open(p);
    t->replace_tags_meanwhile(three_tags());
    EXPECT_TRUE(std::filesystem::is_regular_file(file("t.cdx")));
    t.reset();
    expect_tags_match_rebuild(p);
}

TEST_F(cdx_table, keys_made_in_one_pass_are_those_each_tag_makes_alone)
{
    // Tags of a large table are keyed in one pass that evaluates a term keys share once
    // and copies text fields as stored: each key must come out byte for byte as the tag
    // alone makes it, also where a term is null, beyond ASCII, or the key is no plain join.
    const std::vector<tag_def> defs = {
        tag_def("MAIN", "code+IIF(amount > 100, '1', '0')+name+STR(amount, 8, 2)"),
        tag_def("SHORT", "code+IIF(amount > 100, '1', '0')+STR(amount, 8, 2)"),
        tag_def("LOW", "code+IIF(amount > 100, '1', '0')+STR(amount, 8, 2)", "amount < 60"),
        tag_def("NAMES", "name+code"),
        tag_def("UPPER", "code + UPPER(name)"),
        tag_def("NOTE", "code+note+name"),
        tag_def("NULLS", "code+IIF(amount > 200, note, 'x')+STR(amount, 8, 2)"),
        tag_def("NESTED", "(code+name)+DTOS(day)"),
        tag_def("TRIMMED", "name-code+DTOS(day)"),
        tag_def("AMOUNT", "amount"),
    };
    const std::vector<std::string> names = {"financiële", "weg", "Ärger", "", "zand"};
    auto make = [&](const std::string& name) {
        auto p = file(name);
        table::create(p,
                      parse_field_list("code C(6); name C(12); note C(4) null; amount N(8,2); "
                                       "day D"),
                      table_variant::visual_foxpro);
        auto t = open_exclusive(p);
        for (int i = 1; i <= 24000; ++i) {
            t->append_blank();
            t->set("code", value("K" + std::to_string(i % 89)));
            t->set("name", value(names[static_cast<std::size_t>(i) % names.size()]));
            t->set("note", i % 3 == 0 ? value() : value(std::to_string(i % 7)));
            t->set("amount", value(static_cast<double>((i * 37) % 1000) / 4));
            t->set("day", value(text::date::from_ymd(2024, 1, 1 + i % 28)));
        }
        return p;
    };
    const auto together = make("together.dbf");
    const auto alone = make("alone.dbf");
    open_exclusive(together)->replace_tags(defs);
    {
        auto t = open_exclusive(alone);
        for (const auto& d : defs)
            t->add_tag(d);
    }
    EXPECT_EQ(bytes_of(file("together.cdx")), bytes_of(file("alone.cdx")));
    // A null term blanks the whole key: those rows come first.
    auto t = open_exclusive(together);
    t->set_order("NULLS");
    t->go_top();
    EXPECT_TRUE(t->get("note").is_null());
    EXPECT_GT(t->get("amount").as_number(), 200);
    const std::string key = t->key_bytes("NULLS");
    EXPECT_EQ(key, std::string(key.size(), ' '));
    EXPECT_EQ(key.size(), 15u); // as long as the blank row's key
}

// A disk that fills up while an index is written was told as a refused access (1705) or
// as a plain write failure, so a caller could not tell the user that the disk is full.
class full_disk : public cdx_table
{
protected:
    void SetUp() override
    {
        cdx_table::SetUp();
        disk_ = file("klein");
        std::filesystem::create_directories(disk_);
    }
    void TearDown() override
    {
        if (mounted_) ::umount(disk_.c_str());
        cdx_table::TearDown();
    }
    bool mount()
    {
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=2m") == 0;
        return mounted_;
    }
    // Takes the rest of the disk.
    void fill()
    {
        std::FILE* f = std::fopen((disk_ / "vuller").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
        }
        std::fclose(f);
    }
    // The error of `write`, which must fail.
    std::optional<error> failure(const std::function<void()>& write)
    {
        try {
            write();
        } catch (const error& e) {
            return e;
        }
        return std::nullopt;
    }

    std::filesystem::path disk_;
    bool mounted_ = false;
};

TEST_F(full_disk, an_index_write_that_finds_no_room_says_the_disk_is_full)
{
    if (!mount()) GTEST_SKIP() << "a small file system to fill needs root and tmpfs";
    struct write_case
    {
        const char* why;
        std::string key;                   // of the tag made while there was room
        std::function<void(table&)> write; // on the full disk
    };
    const std::vector<write_case> cases = {
        {"a new tag built whole", "code",
         [](table& t) {
             t.add_tag({"lang", "PADR(code,200)"});
         }},
        // Short rows fit in the room the table's last block has left; their long keys do not.
        {"keys added row by row", "PADR(code,200)",
         [](table& t) {
             for (int i = 1; i <= 150; ++i) {
                 t.append_blank();
                 t.set("code", value("L" + std::to_string(i)));
             }
             t.flush();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const char* f : {"vuller", "t.dbf", "t.cdx"})
            std::filesystem::remove(disk_ / f);
        const auto p = disk_ / "t.dbf";
        table::create(p, parse_field_list("code C(8)"));
        auto t = open_exclusive(p);
        for (int i = 1; i <= 3000; ++i) {
            t->append_blank();
            t->set("code", value("K" + std::to_string(i)));
        }
        t->add_tag({"sleutel", c.key});
        t->flush();
        fill();
        const auto e = failure([&] { c.write(*t); });
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->number(), err_write_failed) << e->what();
        EXPECT_TRUE(e->disk_full()) << e->what();
        EXPECT_NE(std::string(e->what()).find("t.cdx"), std::string::npos) << e->what();
        t.reset();
    }
}
