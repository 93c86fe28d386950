#include "child_process.h"
#include "table_fixture.h"

#include "platform/text/strings.h"
#include "platform/xbase/tag.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class tags : public temp_folder
{
protected:
    // Record numbers by key, then record, where record n holds keys[n-1].
    static std::vector<long> in_key_order(const std::vector<int>& keys)
    {
        std::vector<long> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<long>(i + 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](long a, long b) { return keys[a - 1] < keys[b - 1]; });
        return order;
    }
    // Codes in file order: record n holds codes[n-1].
    std::unique_ptr<table> codes_table(const std::vector<std::string>& codes,
                                       std::vector<tag_def> defs = {{"code", "code"}})
    {
        std::vector<std::vector<value>> rows;
        for (std::size_t i = 0; i < codes.size(); ++i)
            rows.push_back({value(codes[i]), value(static_cast<int>(i + 1))});
        return open_exclusive(make("c.dbf", "code C(6); n N(4)", rows), std::move(defs));
    }
};

TEST_F(tags, seek_uses_the_partial_key_rule_unless_exact)
{
    auto t = codes_table({"2399", "23", "2301", "24", "1", "230"});
    t->set_order("code");
    struct row
    {
        const char* search;
        bool exact, near;
        bool found;
        long recno; // 0: eof
    } rows[] = {
        {"23", false, false, true, 2}, // "23    " is the lowest key beginning with 23
        {"230", false, false, true, 6},      {"2301", false, false, true, 3},
        {"25", false, false, false, 0},      {"25", false, true, false, 0}, // nothing higher
        {"22", false, true, false, 2}, // near: the next higher key
        {"2302", false, true, false, 1},     {"23", true, false, true, 2},
        {"230", true, false, true, 6},       {"2", true, false, false, 0},
        {"2", false, false, true, 2},        {"", false, false, true, 5},
        {"23    x", false, false, false, 0}, // longer than the key: no key begins so
        {"23    x", false, true, false, 6},
    };
    for (const auto& r : rows) {
        bool f = t->seek(value(r.search), {r.exact, r.near});
        EXPECT_EQ(f, r.found) << r.search;
        EXPECT_EQ(t->found(), r.found) << r.search;
        if (r.recno == 0) {
            EXPECT_TRUE(t->eof()) << r.search;
        } else {
            EXPECT_EQ(t->recno(), r.recno) << r.search;
        }
    }
}

TEST_F(tags, order_walks_keys_and_then_record_numbers)
{
    auto t = codes_table({"b", "a", "c", "a", "b"});
    t->set_order("CODE");
    EXPECT_EQ(t->order(), "code");
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 4, 1, 5, 3}));
    t->go_bottom();
    EXPECT_EQ(t->recno(), 3);
    t->skip(-2);
    EXPECT_EQ(t->recno(), 1);
    t->skip(-10);
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recno(), 2);
    t->go_bottom();
    t->skip();
    EXPECT_TRUE(t->eof());
    t->skip(-1);
    EXPECT_EQ(t->recno(), 3);
    // go n, then skip continues in the order from that record.
    t->go(4);
    t->skip();
    EXPECT_EQ(t->recno(), 1);
    t->set_order("");
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2, 3, 4, 5}));
    EXPECT_EQ(error_number([&] { t->set_order("nope"); }), 1683);
    EXPECT_EQ(error_number([&] { t->seek(value("a")); }), 26);
}

// Rows mostly arrive in key order with a few added after: every mix of a sorted head
// and an unsorted rest orders as keys, then record numbers.
TEST_F(tags, a_sorted_head_and_the_rows_after_it_order_by_key_and_record)
{
    struct sample
    {
        const char* name;
        std::vector<std::string> codes;
    };
    std::vector<std::string> ascending, reversed;
    for (int i = 0; i < 40; ++i)
        ascending.push_back(std::to_string(100 + i));
    reversed.assign(ascending.rbegin(), ascending.rend());
    auto with_tail = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = ascending;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const sample samples[] = {
        {"empty", {}},
        {"one row", {"5"}},
        {"sorted", ascending},
        {"sorted with equal keys", {"1", "1", "2", "2", "2", "3"}},
        {"tail before, between, after and equal to the head",
         with_tail({"999", "050", "120", "100", "139", "120", "000"})},
        {"tail as long as the head", with_tail(reversed)},
        {"short head", {"2", "3", "1", "9", "8", "7", "1", "3"}},
        {"reversed", reversed},
        {"all equal", std::vector<std::string>(12, "7")},
    };
    for (const auto& s : samples) {
        std::vector<long> expected(s.codes.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<long>(i + 1);
        std::sort(expected.begin(), expected.end(), [&](long a, long b) {
            return std::pair(s.codes[a - 1], a) < std::pair(s.codes[b - 1], b);
        });
        auto t = codes_table(s.codes);
        t->set_order("code");
        EXPECT_EQ(walk(*t), expected) << s.name;
        // Built anew over the same rows, and found by seek.
        t->add_tag({"code", "code"});
        t->set_order("code");
        EXPECT_EQ(walk(*t), expected) << s.name;
        for (std::size_t i = 0; i < s.codes.size(); ++i) {
            ASSERT_TRUE(t->seek(value(s.codes[i]), {true, false})) << s.name << " " << i;
            EXPECT_EQ(s.codes[static_cast<std::size_t>(t->recno() - 1)], s.codes[i]) << s.name;
        }
    }
}

TEST_F(tags, tags_follow_appends_replaces_deletes_pack_and_zap)
{
    auto t = codes_table({"b", "d"});
    t->set_order("code");
    t->append_blank(); // blank key sorts first
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 1, 2}));
    t->go(3);
    t->set("code", value("c"));
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 3, 2}));
    EXPECT_TRUE(t->seek(value("c")));
    EXPECT_EQ(t->recno(), 3);
    t->go(1);
    t->remove();
    EXPECT_FALSE(t->seek(value("b")));
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 2}));
    t->go(1);
    t->recall();
    EXPECT_TRUE(t->seek(value("b")));
    t->go(1);
    t->remove();
    t->pack();
    EXPECT_EQ(t->order(), "code");
    EXPECT_EQ(walk(*t),
              (std::vector<long>{2, 1})); // the buffer written on the way // c is record 2 now
    EXPECT_TRUE(t->seek(value("d")));
    EXPECT_EQ(t->recno(), 1);
    t->zap();
    EXPECT_FALSE(t->seek(value("d")));
    t->append_blank();
    t->set("code", value("x"));
    EXPECT_TRUE(t->seek(value("x")));
}

TEST_F(tags, a_deleted_row_and_a_live_row_of_one_key_seek_the_live_one)
{
    auto t = codes_table({"0010", "0010"});
    t->set_order("code");
    t->go(1);
    t->remove();
    EXPECT_TRUE(t->seek(value("0010")));
    EXPECT_EQ(t->recno(), 2);
}

TEST_F(tags, unique_tags_keep_the_first_live_record_of_a_key)
{
    auto t = codes_table({"b", "a", "b", "a", "c"}, {{"u", "code", "", true}});
    t->set_order("u");
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 1, 5}));
    t->go(2);
    t->remove();
    EXPECT_EQ(walk(*t), (std::vector<long>{4, 1, 5}));
    t->go(1);
    t->set("code", value("c"));
    EXPECT_EQ(walk(*t), (std::vector<long>{4, 3, 1})); // record 1 now leads key c
}

TEST_F(tags, descending_tags_and_orders_reverse_navigation_and_seek)
{
    auto t = codes_table({"b", "a", "c", "a"}, {{"d", "code", "", false, true}, {"code", "code"}});
    t->set_order("d");
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 1, 4, 2}));
    EXPECT_TRUE(t->seek(value("a")));
    EXPECT_EQ(t->recno(), 4);
    EXPECT_FALSE(t->seek(value("bb"), {false, true}));
    EXPECT_EQ(t->recno(), 1); // next in descending order
    t->set_order("code", true);
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 1, 4, 2}));
    t->set_order("d", true);
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 4, 1, 3}));
}

TEST_F(tags, filter_expressions_limit_a_tag)
{
    auto t = codes_table({"a", "b", "c", "d"}, {{"f", "code", "n > 2"}});
    t->set_order("f");
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 4}));
    EXPECT_FALSE(t->seek(value("a")));
    t->go(1);
    t->set("n", value(9));
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 3, 4}));
    t->go(1);
    t->set("n", value(0));
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 4}));
}

TEST_F(tags, the_filter_hook_hides_records_from_seek)
{
    auto t = codes_table({"a", "a", "b"});
    t->set_order("code");
    t->set_filter([&] { return t->recno() != 1; });
    EXPECT_TRUE(t->seek(value("a")));
    EXPECT_EQ(t->recno(), 2);
}

TEST_F(tags, number_date_and_logical_keys_order_by_value)
{
    auto p = make("n.dbf", "n N(8,2); d D; l L",
                  {{value(-5.5), value(text::date::from_ymd(2024, 1, 2)), value(true)},
                   {value(10.0), value(text::date()), value(false)},
                   {value(-100.0), value(text::date::from_ymd(1999, 12, 31)), value(true)},
                   {value(0.0), value(text::date::from_ymd(2024, 1, 1)), value(false)}});
    auto t = open_exclusive(p, {{"n", "n"}, {"d", "d"}, {"l", "l"}, {"neg", "-n"}});
    struct row
    {
        const char* tag;
        std::vector<long> order;
    } rows[] = {
        {"n", {3, 1, 4, 2}}, {"d", {2, 3, 4, 1}}, {"l", {2, 4, 1, 3}}, {"neg", {2, 4, 1, 3}}};
    for (const auto& r : rows) {
        t->set_order(r.tag);
        EXPECT_EQ(walk(*t), r.order) << r.tag;
    }
    t->set_order("n");
    EXPECT_TRUE(t->seek(value(-5.5)));
    EXPECT_EQ(t->recno(), 1);
    EXPECT_FALSE(t->seek(value(1.0)));
    EXPECT_TRUE(t->eof());
    EXPECT_FALSE(t->seek(value(1.0), {false, true}));
    EXPECT_EQ(t->recno(), 2);
    EXPECT_EQ(error_number([&] { t->seek(value("x")); }), 9);
    t->set_order("d");
    EXPECT_TRUE(t->seek(value(text::date::from_ymd(2024, 1, 1))));
    EXPECT_EQ(t->recno(), 4);
}

TEST_F(tags, key_bytes_are_the_persistent_encoding)
{
    auto p = make("k.dbf", "c C(4); n N(6,2)", {{value("ë"), value(-1.0)}});
    auto t = open_exclusive(p, {{"c", "c+'x'"}, {"n", "n"}});
    t->go(1);
    EXPECT_EQ(t->key_bytes("c"), std::string("\xEB   x", 5)); // cp1252, blank-padded
    EXPECT_EQ(t->key_value("c").as_string(), "ë   x");
    std::string expected;
    detail::append_number_key(expected, -1.0);
    EXPECT_EQ(t->key_bytes("n"), expected);
    EXPECT_DOUBLE_EQ(
        detail::number_from_key(reinterpret_cast<const std::uint8_t*>(expected.data())), -1.0);
    // The bytes order as the numbers do.
    const double values[] = {-1e300, -2.5, -0.0, 0.0, 1e-300, 3.0, 1e300};
    for (std::size_t i = 1; i < std::size(values); ++i) {
        std::string a, b;
        detail::append_number_key(a, values[i - 1]);
        detail::append_number_key(b, values[i]);
        EXPECT_LE(a, b) << values[i];
    }
}

TEST_F(tags, the_document_main_key_orders_and_finds_by_prefix)
{
    const char* zp1 = "bestekdeel+indicatief+iif(versie_rb='*','1','0')+wpakket+hoofdcode+"
                      "str(regelnr,6,2)";
    auto p = make("d.dbf",
                  "bestekdeel C(2); indicatief C(8); regelnr N(6,2); hoofdcode C(22); "
                  "versie_rb C(1); wpakket C(12)",
                  {{value("23"), value("91999000"), value(1.0)},
                   {value("23"), value("91999000"), value(0.0)},
                   {value("00"), value("10"), value(0.0)},
                   {value("23"), value("91999000"), value(0.0), value(""), value("*")},
                   {value("23"), value(""), value(1.0)}});
    auto t = open_exclusive(p, {{"zp1", zp1}, {"zp2", zp1, "empty(indicatief) and regelnr=1"}});
    t->set_order("zp1");
    EXPECT_EQ(walk(*t), (std::vector<long>{3, 5, 2, 1, 4}));
    struct row
    {
        const char* prefix;
        long recno;
    } rows[] = {{"0010", 3}, {"23919990", 2}, {"23      ", 5}, {"239199900001", 0}};
    for (const auto& r : rows) {
        bool f = t->seek(value(r.prefix));
        EXPECT_EQ(f, r.recno != 0) << r.prefix;
        if (f) {
            EXPECT_EQ(t->recno(), r.recno) << r.prefix;
        }
    }
    t->set_order("zp2");
    EXPECT_EQ(walk(*t), (std::vector<long>{5}));
}

TEST_F(tags, many_appends_and_key_changes_keep_the_order_of_key_and_record)
{
    // Appends land at the low end (blank keys) and then move; changes go both ways.
    std::mt19937 rng(5);
    for (auto mode : {open_mode::exclusive, open_mode::shared}) {
        SCOPED_TRACE(mode == open_mode::shared ? "shared" : "exclusive");
        const auto p = make(mode == open_mode::shared ? "s.dbf" : "e.dbf", "k N(6)");
        open_exclusive(p)->add_tag(tag_def("K", "k"));
        open_options o;
        o.mode = mode;
        auto t = table::open(p, o);
        std::vector<int> keys;
        for (int i = 0; i < 600; ++i) {
            t->append_blank();
            keys.push_back(0);
            if (rng() % 2) {
                keys.back() = static_cast<int>(rng() % 100);
                t->set("k", value(static_cast<double>(keys.back())));
            }
            const long n = 1 + static_cast<long>(rng() % keys.size());
            t->go(n);
            keys[n - 1] = static_cast<int>(rng() % 100);
            t->set("k", value(static_cast<double>(keys[n - 1])));
        }
        t->set_order("K");
        EXPECT_EQ(walk(*t), in_key_order(keys));
    }
}

TEST_F(tags, seeks_between_scattered_changes_find_what_was_written_last)
{
    // Single changes wait to be merged in a lot; every read in between must see them,
    // rows moving into and out of a filtered tag and keys written back and forth included.
    std::mt19937 rng(11);
    for (auto mode : {open_mode::exclusive, open_mode::shared}) {
        SCOPED_TRACE(mode == open_mode::shared ? "shared" : "exclusive");
        const auto p = make(mode == open_mode::shared ? "s.dbf" : "e.dbf", "k N(6)");
        {
            auto t = open_exclusive(p);
            for (int i = 0; i < 400; ++i)
                t->append_blank();
            t->replace_tags({{"K", "k"}, {"LOW", "k", "k < 20"}});
        }
        open_options o;
        o.mode = mode;
        auto t = table::open(p, o);
        std::vector<int> keys(400, 0);
        // The lowest record holding `key` in the tag, 0 when none.
        const auto first_with = [&](int key, bool low_only) -> long {
            if (low_only && key >= 20) return 0;
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (keys[i] == key) return static_cast<long>(i + 1);
            return 0;
        };
        long last_n = 1;
        int last_was = 0;
        for (int step = 0; step < 3000; ++step) {
            long n = 1 + static_cast<long>(rng() % keys.size());
            int key = static_cast<int>(rng() % 40);
            // Now and then the last change undone before anything reads the tag.
            if (step % 7 == 0) n = last_n, key = last_was;
            last_n = n;
            last_was = keys[n - 1];
            t->go(n);
            keys[n - 1] = key;
            t->set("k", value(static_cast<double>(key)));
            if (step % 5 != 0) continue;
            const int probe = static_cast<int>(rng() % 40);
            for (const char* order : {"K", "LOW"}) {
                t->set_order(order);
                const long want = first_with(probe, order[0] == 'L');
                ASSERT_EQ(t->seek(value(static_cast<double>(probe))) ? t->recno() : 0, want)
                    << order << " " << probe << " at step " << step;
            }
            t->set_order("");
        }
        t->set_order("K");
        EXPECT_EQ(walk(*t), in_key_order(keys));
    }
}

TEST_F(tags, rows_filled_after_their_append_are_found_under_their_last_key)
{
    // In shared use a row's key changes between its append and the next read replace the
    // entry waiting; reads in between, older rows changed in between, keys written back
    // to an earlier value and rows moving into and out of a filtered tag must all leave
    // the tags as the records say, in memory and in the index file.
    const auto p = make("s.dbf", "k N(6)");
    open_exclusive(p)->replace_tags({{"K", "k"}, {"LOW", "k", "k < 20"}});
    std::mt19937 rng(5);
    std::vector<int> keys;
    const auto first_with = [&](int key, bool low_only) -> long {
        if (low_only && key >= 20) return 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return static_cast<long>(i + 1);
        return 0;
    };
    auto t = table::open(p);
    const auto probe = [&](int step) {
        const int key = static_cast<int>(rng() % 40);
        for (const char* order : {"K", "LOW"}) {
            t->set_order(order);
            const long want = first_with(key, order[0] == 'L');
            ASSERT_EQ(t->seek(value(static_cast<double>(key))) ? t->recno() : 0, want)
                << order << " " << key << " at row " << step;
        }
        t->set_order("");
    };
    for (int row = 0; row < 300; ++row) {
        t->append_blank();
        keys.push_back(0);
        const long n = t->recno();
        if (rng() % 5 == 0) { // the blank row, before it is filled
            probe(row);
            t->go(n);
        }
        const int sets = 1 + static_cast<int>(rng() % 4);
        for (int s = 0; s < sets; ++s) {
            const int key = static_cast<int>(rng() % 40);
            t->set("k", value(static_cast<double>(key)));
            keys[n - 1] = key;
            switch (rng() % 6) {
            case 0:
                probe(row);
                t->go(n);
                break;
            case 1: { // an older row, then back
                const long old = 1 + static_cast<long>(rng() % keys.size());
                t->go(old);
                keys[old - 1] = static_cast<int>(rng() % 40);
                t->set("k", value(static_cast<double>(keys[old - 1])));
                t->go(n);
                break;
            }
            default:
                break;
            }
        }
    }
    probe(300);
    t->set_order("K");
    EXPECT_EQ(walk(*t), in_key_order(keys));
    t.reset();
    auto again = table::open(p);
    again->set_order("K");
    EXPECT_EQ(walk(*again), in_key_order(keys));
    again->set_order("LOW");
    std::vector<long> low;
    for (long r : in_key_order(keys))
        if (keys[r - 1] < 20) low.push_back(r);
    EXPECT_EQ(walk(*again), low);
}

TEST_F(tags, a_row_deleted_or_recalled_while_it_is_filled_keeps_its_last_key_in_every_tag)
{
    // Deleting or recalling the row being filled (a write of the whole record) comes
    // between replaces whose keys wait; the tags in memory, another user's and the index
    // file must all hold each row under its last key (deleted rows are not found).
    const auto p = make("d.dbf", "k N(6); c C(4)");
    open_exclusive(p)->replace_tags({{"K", "k"}, {"CK", "c+str(k,6)", "k < 20"}});
    std::mt19937 rng(11);
    std::vector<int> keys;
    std::vector<bool> gone;
    auto t = table::open(p);
    for (int row = 0; row < 200; ++row) {
        t->append_blank();
        keys.push_back(0);
        gone.push_back(false);
        for (int s = 0; s < 3; ++s) {
            keys.back() = static_cast<int>(rng() % 40);
            t->set("k", value(static_cast<double>(keys.back())));
            t->set("c", value("C" + std::to_string(keys.back() % 7)));
            switch (rng() % 4) {
            case 0:
                t->remove();
                gone.back() = true;
                break;
            case 1:
                t->recall();
                gone.back() = false;
                break;
            default:
                break;
            }
        }
    }
    // A row filled at once after a pause: its keys wait until the idle writer's lock goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t->append_blank();
    keys.push_back(33);
    gone.push_back(false);
    t->set("k", value(33.0));
    t->set("c", value("C5"));
    const auto visible_in_key_order = [&] {
        std::vector<long> order;
        for (long r : in_key_order(keys))
            if (!gone[r - 1]) order.push_back(r);
        return order;
    };
    t->set_order("K");
    EXPECT_EQ(walk(*t), visible_in_key_order());
    t->set_order("CK");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] >= 20 || gone[i]) continue;
        const std::string key = text::padr("C" + std::to_string(keys[i] % 7), 4) +
                                text::padl(std::to_string(keys[i]), 6);
        EXPECT_TRUE(t->seek(value(key), {true, false})) << i + 1;
    }
    // Another user, once this one sits still, and the file after close.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<long> want = visible_in_key_order();
    xbase_test::child_process other([&](xbase_test::child_process&) {
        auto o = table::open(p);
        o->set_order("K");
        if (walk(*o) != want) ::_exit(3);
    });
    EXPECT_EQ(other.wait(), 0);
    t.reset();
    auto again = table::open(p);
    again->set_order("K");
    EXPECT_EQ(walk(*again), visible_in_key_order());
}

TEST_F(tags, a_row_filled_after_the_idle_writer_gave_up_its_lock_keeps_its_last_key_in_every_tag)
{
    // The keys of a row just appended wait while its writer keeps the index lock. Here
    // another user takes that lock between the append and the replaces that fill the row,
    // so the idle writer gives it up first; a delete or recall among the replaces then
    // meets keys that still wait. Each row must be in each tag once, under its last key.
    struct step
    {
        char what; // k: replace k, c: replace c, d: delete, r: recall
        int k = 0;
        const char* c = "";
    };
    const std::vector<std::vector<step>> fills = {
        {{'k', 7}, {'d'}, {'k', 3}, {'r'}},
        {{'k', 7}, {'d'}, {'r'}, {'k', 3}},
        {{'c', 0, "C1"}, {'d'}, {'k', 12}, {'r'}, {'c', 0, "C2"}},
        {{'d'}, {'k', 25}, {'r'}, {'k', 9}},
        {{'k', 30}, {'c', 0, "C3"}, {'d'}, {'k', 31}, {'r'}},
    };
    const auto p = make("w.dbf", "k N(6); c C(4)");
    open_exclusive(p)->replace_tags({{"K", "k"}, {"CK", "c+str(k,6)", "k < 20"}});
    xbase_test::child_process other([&](xbase_test::child_process& c) {
        ::alarm(60);
        for (std::size_t i = 0; i < fills.size(); ++i) {
            c.wait_for_parent();
            // Opening reads the index file under its lock, which the writer holds.
            table::open(p).reset();
            c.tell_parent();
        }
    });
    ::alarm(60);
    std::vector<int> keys;
    std::vector<std::string> codes;
    auto t = table::open(p);
    for (const auto& fill : fills) {
        t->append_blank();
        other.tell_child();
        other.wait_for_child();
        keys.push_back(0);
        codes.emplace_back();
        for (const step& s : fill) {
            switch (s.what) {
            case 'k':
                keys.back() = s.k;
                t->set("k", value(static_cast<double>(s.k)));
                break;
            case 'c':
                codes.back() = s.c;
                t->set("c", value(s.c));
                break;
            case 'd':
                t->remove();
                break;
            default:
                t->recall();
                break;
            }
        }
    }
    EXPECT_EQ(other.wait(), 0);
    ::alarm(0);
    std::vector<long> small;
    for (long r : in_key_order(keys))
        if (keys[r - 1] < 20) small.push_back(r);
    std::stable_sort(small.begin(), small.end(),
                     [&](long a, long b) { return codes[a - 1] < codes[b - 1]; });
    t->set_order("K");
    EXPECT_EQ(walk(*t), in_key_order(keys));
    t->set_order("CK");
    EXPECT_EQ(walk(*t), small);
    t.reset();
    auto again = table::open(p);
    again->set_order("K");
    EXPECT_EQ(walk(*again), in_key_order(keys));
    again->set_order("CK");
    EXPECT_EQ(walk(*again), small);
}

TEST_F(tags, blank_rows_appended_in_shared_use_take_the_key_of_each_tag_as_it_is_now)
{
    // The blank row's key serves every blank append, except where the key reads the
    // record number, and a tag replaced under the same name brings its own.
    const auto p = make("b.dbf", "code C(4); n N(4)");
    open_exclusive(p)->replace_tags({{"R", "str(recno(),4)+code"}, {"C", "code", "n = 0"}});
    auto t = table::open(p);
    for (int i = 0; i < 3; ++i)
        t->append_blank();
    t->set_order("R");
    EXPECT_TRUE(t->seek(value("   2")));
    EXPECT_EQ(t->recno(), 2);
    t->set_order("C");
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2, 3}));
    t->set_order("");
    t->replace_tags({{"R", "str(recno(),4)+code"}, {"C", "code", "n = 1"}});
    t->append_blank();
    t->go(4);
    t->set("n", value(1.0));
    t->append_blank(); // n = 0: not in the tag that replaced C
    t->set_order("C");
    EXPECT_EQ(walk(*t), (std::vector<long>{4}));
    t->set_order("R");
    EXPECT_TRUE(t->seek(value("   5")));
    EXPECT_EQ(t->recno(), 5);
}

TEST_F(tags, tags_can_be_added_replaced_and_dropped)
{
    auto t = codes_table({"b", "a"}, {});
    EXPECT_FALSE(t->has_tag("code"));
    t->add_tag({"code", "code"});
    t->set_order("code");
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 1})); // the buffer written on the way
    t->add_tag({"code", "n", "", false, true});     // same name: rebuilt
    EXPECT_EQ(t->tags().size(), 1u);
    t->set_order("code");
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 1})); // the buffer written on the way
    t->drop_tag("CODE");
    EXPECT_EQ(t->order(), "");
    EXPECT_EQ(error_number([&] { t->drop_tag("code"); }), 1683);
    EXPECT_NE(error_number([&] { t->add_tag({"bad", "nosuchfield"}); }), 0);
    EXPECT_NE(error_number([&] { t->add_tag({"bad", "code +"}); }), 0);
    t->add_tag({"x", "code"});
    t->add_tag({"y", "n"});
    t->drop_all_tags();
    EXPECT_TRUE(t->tags().empty());
}

TEST_F(tags, a_trimmed_key_takes_the_length_of_its_longest_value)
{
    auto t = codes_table({"  ab", "c", "   d"}, {{"t", "alltrim(code)"}});
    t->set_order("t");
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2, 3}));
    t->go(1);
    EXPECT_EQ(t->key_bytes("t"), "ab");
    EXPECT_TRUE(t->seek(value("c"), {true, false}));
}

} // namespace

namespace {

using namespace xbase;

class large_tags : public xbase_test::temp_folder
{
};

// Large enough to build its keys on several threads.
TEST_F(large_tags, a_large_tag_orders_every_record_and_honours_its_filter)
{
    auto p = make("l.dbf", "code C(8); n N(6)");
    auto t = open_exclusive(p);
    const long count = 30000;
    for (long i = 1; i <= count; ++i) {
        t->append_blank();
        t->set("code", value(std::to_string((i * 7919) % 10007)));
        t->set("n", value(static_cast<double>(i % 3)));
    }
    t->add_tag({"code", "code"});
    t->add_tag({"f", "str(n,1)+code", "n <> 1"});
    t->set_order("code");
    std::string previous;
    long previous_recno = 0, seen = 0;
    for (t->go_top(); !t->eof(); t->skip()) {
        const std::string k = t->key_bytes("code");
        ASSERT_TRUE(previous < k || (previous == k && previous_recno < t->recno())) << seen;
        previous = k;
        previous_recno = t->recno();
        ++seen;
    }
    EXPECT_EQ(seen, count);
    t->set_order("f");
    seen = 0;
    for (t->go_top(); !t->eof(); t->skip()) {
        ASSERT_NE(t->get("n").as_number(), 1);
        ++seen;
    }
    EXPECT_EQ(seen, count - count / 3);
    EXPECT_TRUE(t->seek(value("2" + std::to_string((5 * 7919) % 10007))));
    EXPECT_EQ(t->recno(), 5);
}

// Many seeks on a large tag search a sample of its keys first: every kind of search value
// (shorter than eight bytes, eight, longer, sharing the first eight with many keys) finds
// what a search of all keys finds, ascending and descending, also after a change.
TEST_F(large_tags, seeks_on_a_large_tag_find_what_a_search_of_every_key_finds)
{
    auto p = make("s.dbf", "code C(12)");
    auto t = open_exclusive(p, {{"code", "code"}});
    std::mt19937 rng(5);
    const auto random_code = [&] {
        // Forty heads of eight bytes, each shared by about 500 keys.
        std::string code = "K" + std::to_string(1000000 + rng() % 40 * 7);
        for (int i = 0; i < 4; ++i)
            code += static_cast<char>('0' + rng() % 10);
        return code;
    };
    std::vector<std::string> codes;
    for (int i = 0; i < 20000; ++i) {
        codes.push_back(random_code());
        t->append_blank();
        t->set("code", value(codes.back()));
    }
    t->set_order("code");
    std::vector<std::pair<std::string, long>> sorted;
    const auto check = [&](const std::string& probe, bool exact, bool descending) {
        const std::string search = exact ? text::padr(probe, 12) : probe;
        const auto head = [&](const std::string& k) { return k.substr(0, search.size()); };
        long want = 0; // eof
        bool found = false;
        if (!descending) {
            auto it = std::find_if(sorted.begin(), sorted.end(),
                                   [&](const auto& e) { return head(e.first) >= search; });
            if (it != sorted.end()) {
                want = it->second;
                found = head(it->first) == search;
            }
        } else {
            auto it = std::find_if(sorted.rbegin(), sorted.rend(),
                                   [&](const auto& e) { return head(e.first) <= search; });
            if (it != sorted.rend()) {
                want = it->second;
                found = head(it->first) == search;
            }
        }
        t->set_order("code", descending);
        EXPECT_EQ(t->seek(value(probe), {exact, true}), found) << probe << exact << descending;
        EXPECT_EQ(t->eof() ? 0 : t->recno(), want) << probe << exact << descending;
    };
    std::vector<std::string> probes = {"", "A", "K", "K1000", "K100002", "K1000021", "Z"};
    for (int i = 0; i < 300; ++i) {
        const std::string code = i % 3 == 0 ? codes[rng() % codes.size()] : random_code();
        probes.push_back(code.substr(0, 1 + rng() % 12));
    }
    for (int round = 0; round < 2; ++round) {
        sorted.clear();
        for (std::size_t i = 0; i < codes.size(); ++i)
            sorted.emplace_back(codes[i], static_cast<long>(i + 1));
        std::sort(sorted.begin(), sorted.end());
        for (const auto& probe : probes) {
            check(probe, false, false);
            check(probe, true, false);
            check(probe, false, true);
        }
        // A changed key moves its entry under the sample made of the old ones.
        t->set_order("");
        t->go(1);
        codes[0] = "K1000000" + std::string("0000");
        t->set("code", value(codes[0]));
        t->go(2);
        codes[1] = "K1000273" + std::string("9999");
        t->set("code", value(codes[1]));
        probes.push_back(codes[0]);
        probes.push_back(codes[1]);
    }
}

} // namespace

namespace {

using namespace xbase;

class failing_keys : public xbase_test::temp_folder
{
};

// A key that cannot be evaluated for a new value refuses the change and leaves the
// record and every tag as they were.
TEST_F(failing_keys, a_key_error_changes_nothing)
{
    auto p = make("f.dbf", "code C(4); n N(4)", {{value("a"), value(1)}, {value("b"), value(2)}});
    auto t = open_exclusive(p, {{"code", "code"}, {"bad", "iif(n > 5, n, code)"}});
    t->go(1);
    EXPECT_NE(error_number([&] { t->set("n", value(9)); }), 0);
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 1);
    t->set_order("code");
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2}));
    t->set_order("bad");
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2}));
}

// Appended rows are keyed when the buffer is written; until then each change still
// fails when a key that reads the changed field cannot be evaluated.
TEST_F(failing_keys, a_buffered_row_refuses_a_change_its_key_cannot_take)
{
    auto p = make("f.dbf", "code C(4); n N(4); note C(4)");
    auto t = open_exclusive(p, {{"code", "code"}, {"bad", "iif(n > 5, n, code)"}});
    t->append_blank();
    t->set("code", value("x"));
    EXPECT_NE(error_number([&] { t->set("n", value(9)); }), 0);
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 0);
    t->set("n", value(3));
    t->set("note", value("memo")); // read by no key
    t->append_blank();
    t->set("code", value("a"));
    t->set_order("bad");
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 1})); // the buffer written on the way
    EXPECT_TRUE(t->seek(value("x")));
    EXPECT_EQ(t->recno(), 1);
}

TEST_F(failing_keys, keys_known_never_to_fail)
{
    auto p = make("f.dbf", "code C(4); n N(4); day D; ok L");
    auto t = open_exclusive(p);
    const std::pair<const char*, bool> cases[] = {
        {"code", true},
        {"code+code", true},
        {"str(n,6,2)", true},
        {"iif(code='*','1','0')+code", true},
        {"empty(code) and n=1", true},
        {"!ok or day > day", true},
        {"iif(n > 5, n, code)", false}, // the kinds of its branches differ
        {"str(n,n)", false},            // a width only the record tells
        {"str(n,300)", false},          // a width out of range
        {"n/2", false},
        {"val(code)", false},
        {"substr(code,2)", false},
    };
    for (const auto& [source, total] : cases)
        EXPECT_EQ(expression::compile(source, *t).total(), total) << source;
}

} // namespace

namespace {

using namespace xbase;

class ordered_moves : public xbase_test::temp_folder
{
};

TEST_F(ordered_moves, skips_from_records_outside_the_tag_and_from_eof)
{
    // Keys: 1 "d", 2 "b", 3 "x" (left out by the filter), 4 "a", 5 "c".
    auto p = make("o.dbf", "code C(2)",
                  {{value("d")}, {value("b")}, {value("x")}, {value("a")}, {value("c")}});
    auto t = open_exclusive(p, {{"f", "code", "code <> 'x'"}, {"d", "code", "", false, true}});
    struct row
    {
        const char* order;
        long from; // 0: eof
        long step;
        long expected; // 0: eof, -1: bof
    } rows[] = {
        {"f", 3, 1, 0},  // "x" would stand after every key
        {"f", 3, -1, 1}, // the highest key below it
        {"f", 0, -1, 1}, {"f", 0, -4, 4}, {"f", 0, -5, -1}, {"f", 4, 3, 1}, {"f", 1, -2, 2},
        {"d", 0, -1, 4}, {"d", 3, 1, 1},  {"d", 4, -1, 2},  {"d", 3, 4, 4}, {"d", 3, 5, 0},
    };
    for (const auto& r : rows) {
        t->set_order(r.order);
        if (r.from == 0) {
            t->go_bottom();
            t->skip();
            ASSERT_TRUE(t->eof());
        } else {
            t->go(r.from);
        }
        t->skip(r.step);
        const std::string what =
            std::string(r.order) + " " + std::to_string(r.from) + " " + std::to_string(r.step);
        if (r.expected == 0) {
            EXPECT_TRUE(t->eof()) << what;
        } else if (r.expected == -1) {
            EXPECT_TRUE(t->bof()) << what;
            EXPECT_EQ(t->recno(), 4) << what; // bof rests on the first record
        } else {
            EXPECT_EQ(t->recno(), r.expected) << what;
            EXPECT_FALSE(t->eof() || t->bof()) << what;
        }
    }
}

// Tags asked for in the index file are added to it once, found there at the next open and
// made again when the file is damaged.
TEST_F(tags, index_tags_live_in_the_index_file)
{
    const auto file = make("i.dbf", "code C(6)", {{value("b")}, {value("a")}});
    open_options o;
    o.index_tags = {{"code", "code"}};
    table::open(file, o);
    auto plain = table::open(file);
    ASSERT_TRUE(plain->has_tag("code"));
    plain->set_order("code");
    plain->go_top();
    EXPECT_EQ(plain->get("code").as_string(), "a     ");
    plain.reset();

    write_bytes(dir_ / "i.cdx", "kapot");
    EXPECT_THROW(table::open(file), error);
    auto mended = table::open(file, o);
    EXPECT_TRUE(mended->has_tag("code"));
    mended.reset();
    EXPECT_TRUE(table::open(file)->has_tag("code"));
}

} // namespace
