/*
 * Checks the xbase table code from outside: a test builds a small file, changes it through one
 * handle and compares what that handle, a later one, the header or the raw bytes say afterwards.
 * Where the file itself is the point, an inner block or reset() closes the writing handle first,
 * so that the next open starts from what was written. Refusals are compared by their number
 * through error_number(). Tests share no data, but the steps inside one build on each other, above
 * all through the record pointer that go(), seek() and a walk leave behind.
 */
#include "table_fixture.h"

#include "platform/xbase/dbf_format.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

// Adds nothing to temp_folder; the type gives these tests their own suite name, which SetUp() also
// puts into the folder's name.
class table_records : public temp_folder
{
};

TEST_F(table_records, values_of_every_kind_round_trip_through_the_file)
{
    struct row
    {
        const char* fields;
        table_variant variant;
    };
    // The second row adds i, y, t and b, which the loop below writes and reads for visual_foxpro
    // alone; the rest of the loop body serves both variants.
    const row variants[] = {
        {"c C(10); n N(8,2); l L; d D; m M; f F(10,3)", table_variant::older},
        {"c C(10); n N(8,2); l L; d D; m M; f F(10,3); i I; y Y; t T; b B",
         table_variant::visual_foxpro},
    };
    const auto day = text::date::from_ymd(2024, 2, 29);
    // 46861 seconds after midnight is 13:01:01, so hours, minutes and seconds are all non-zero and
    // a dropped part shows.
    const auto moment = text::datetime(day, 3600 * 13 + 61);
    for (const auto& v : variants) {
        auto p = file(v.variant == table_variant::older ? "a.dbf" : "b.dbf");
        table::create(p, parse_field_list(v.fields), v.variant);
        {
            // This handle closes at the end of the block, so the reads further down go through a
            // new open of the file.
            auto t = open_exclusive(p);
            t->append_blank();
            t->set("c", value("financiële werken"));
            // N(8,2) keeps two decimals, so this comes back as -12.35, while 3.25 fits F(10,3) and
            // returns unchanged.
            t->set("n", value(-12.345));
            t->set("l", value(true));
            t->set("d", value(day));
            t->set("m", value("regel 1\r\nregel 2 – €"));
            t->set("f", value(3.25));
            if (v.variant == table_variant::visual_foxpro) {
                t->set("i", value(-7));
                t->set("y", value(12.3456));
                t->set("t", value(moment));
                t->set("b", value(0.1));
            }
            t->append_blank(); // stays blank
        }
        auto t = table::open(p);
        EXPECT_EQ(t->reccount(), 2);
        t->go(1);
        EXPECT_EQ(t->get("c").as_string(), "financiële"); // ten characters, eleven bytes
        EXPECT_EQ(t->get("C").as_string(), t->get("c").as_string());
        EXPECT_DOUBLE_EQ(t->get("n").as_number(), -12.35); // half away from zero
        EXPECT_TRUE(t->get("l").as_logical());
        EXPECT_EQ(t->get("d").as_date(), day);
        EXPECT_EQ(t->get("m").as_string(), "regel 1\r\nregel 2 – €");
        EXPECT_DOUBLE_EQ(t->get("f").as_number(), 3.25);
        if (v.variant == table_variant::visual_foxpro) {
            EXPECT_DOUBLE_EQ(t->get("i").as_number(), -7);
            EXPECT_DOUBLE_EQ(t->get("y").as_number(), 12.3456);
            EXPECT_EQ(t->get("t").as_datetime(), moment);
            EXPECT_DOUBLE_EQ(t->get("b").as_number(), 0.1);
        }
        // The untouched record tells what blank means per type: ten spaces, 0, false, an empty
        // date and an empty memo.
        t->go(2);
        EXPECT_EQ(t->get("c").as_string(), std::string(10, ' '));
        EXPECT_DOUBLE_EQ(t->get("n").as_number(), 0);
        EXPECT_FALSE(t->get("l").as_logical());
        EXPECT_TRUE(t->get("d").as_date().empty());
        EXPECT_EQ(t->get("m").as_string(), "");
    }
}

TEST_F(table_records, header_facts_of_both_variants)
{
    auto a = make("a.dbf", "c C(5); n N(3)");
    auto b = make("b.dbf", "c C(5); m M");
    auto c = make("c.dbf", "c C(5); m M null", {}, table_variant::visual_foxpro);
    // A header is 32 bytes, 32 more per field and one end byte; a record is one deletion byte plus
    // the field widths. For a that gives 97 and 9. A memo field takes 10 bytes in the older
    // variant and 4 in visual_foxpro, whose header is also 263 bytes longer: c has 32 + 96 + 1 +
    // 263 = 392, and a record of 11.
    struct row
    {
        std::filesystem::path p;
        int version, header_length, record_length;
    } rows[] = {
        {a, 0x03, 32 + 2 * 32 + 1, 1 + 5 + 3},
        {b, 0xF5, 32 + 2 * 32 + 1, 1 + 5 + 10},
        {c, 0x30, 32 + 3 * 32 + 1 + 263, 1 + 5 + 4 + 1}, // _NullFlags is the third field
    };
    for (const auto& r : rows) {
        auto h = read_header(r.p);
        EXPECT_EQ(h.version, r.version) << r.p;
        EXPECT_EQ(h.code_page, code_page_1252);
        EXPECT_EQ(h.header_length, r.header_length) << r.p;
        EXPECT_EQ(h.record_length, r.record_length) << r.p;
        EXPECT_EQ(h.record_count, 0);
        EXPECT_EQ(h.file_size, static_cast<std::uintmax_t>(r.header_length + 1)); // 0x1A
    }
    // The memo file comes with the memo field at creation, before a memo is written.
    EXPECT_TRUE(std::filesystem::exists(file("b.fpt")));
    EXPECT_FALSE(std::filesystem::exists(file("a.fpt")));
}

TEST_F(table_records, appends_reach_the_file_on_flush_with_count_and_end_mark)
{
    auto p = make("a.dbf", "c C(3)");
    auto t = open_exclusive(p);
    // C(3) cuts the four-digit numbers to their first three characters, so record 5000, given
    // 4999, holds 499.
    for (int i = 0; i < 5000; ++i) {
        t->append_blank();
        t->set(0, value(std::to_string(i)));
    }
    t->flush();
    auto h = read_header(p);
    EXPECT_EQ(h.record_count, 5000);
    const std::string b = bytes_of(p);
    // Asserted, since back() and substr() below need the bytes to be there. The header is 32 + 32
    // + 1 = 65 bytes and a record four, so the size is 65 + 20000 + 1 = 20066.
    ASSERT_EQ(b.size(), static_cast<std::size_t>(h.header_length + 5000 * 4 + 1));
    EXPECT_EQ(b.back(), '\x1A');
    // Record 5000 starts after 4999 records of four bytes; the leading space is the deletion byte
    // of a live record.
    EXPECT_EQ(b.substr(h.header_length + 4 * 4999, 4), " 499");
}

TEST_F(table_records, set_rejects_what_the_field_cannot_hold)
{
    auto p = make("a.dbf", "c C(4); n N(5,2); d D; l L", {{value("x")}});
    auto q = make("b.dbf", "n N(5) null", {{value(1)}}, table_variant::visual_foxpro);
    auto t = open_exclusive(p);
    auto u = open_exclusive(q);
    t->go(1);
    u->go(1);
    // The numbers tell the causes apart: 9 for a value of the wrong type, 39 for a number too
    // wide, 1581 for null in a field not declared null, 12 for an unknown name. 100000 needs six
    // digits where N(5,2) has five positions, the decimal point included.
    struct row
    {
        table* t;
        const char* field;
        value v;
        int error;
    } rows[] = {
        {t.get(), "c", value(1.0), 9},       {t.get(), "n", value("1"), 9},
        {t.get(), "n", value(100000.0), 39}, {t.get(), "d", value(true), 9},
        {t.get(), "l", value(), 1581},       {t.get(), "nope", value(1), 12},
        {u.get(), "n", value(123456.0), 39},
    };
    for (const auto& r : rows)
        EXPECT_EQ(error_number([&] { r.t->set(r.field, r.v); }), r.error) << r.field;
    EXPECT_EQ(t->get("c").as_string(), "x   ");
    // A number that fits only with fewer decimals loses them, as str() does.
    t->set("n", value(123.456));
    // 123.46 takes six characters and the field has five, so one decimal goes and 123.5 is stored.
    // For 100000 above not even the whole part fits, hence the refusal.
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 123.5);
    // value() is null, which this field accepts because it was declared null; the number written
    // after it must also clear the null mark.
    u->set("n", value());
    EXPECT_TRUE(u->get("n").is_null());
    EXPECT_TRUE(u->is_null(0));
    u->set("n", value(5));
    EXPECT_FALSE(u->is_null(0));
}

TEST_F(table_records, set_fields_writes_a_row_at_once_and_a_refused_value_leaves_its_field)
{
    auto p = make("a.dbf", "c C(4); n N(5,2); m M", {{value("x"), value(1.0)}});
    // The key is the four characters of c followed by the five of n, so a change of either field
    // must move the index entry.
    auto t = open_exclusive(p, {{"cn", "c+STR(n,5,2)"}});
    t->set_order("cn");
    t->go(1);
    // The value that does not fit stands between two good ones: a writer that went field by field
    // until the refusal would already have changed c.
    const std::vector<std::pair<int, value>> row = {
        {0, value("yz")}, {1, value(100000.0)}, {2, value("tekst")}};
    // Not lenient: the refusal is set's, and nothing is written.
    EXPECT_EQ(error_number([&] { t->set_fields(row); }), 39);
    EXPECT_EQ(t->get("c").as_string(), "x   ");
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 1.0);
    EXPECT_EQ(t->get("m").as_string(), "");
    // Lenient: the number keeps its bytes, the others are written and the key follows.
    t->set_fields(row, true);
    EXPECT_EQ(t->get("c").as_string(), "yz  ");
    EXPECT_EQ(t->raw(1), " 1.00");
    EXPECT_EQ(t->get("m").as_string(), "tekst");
    // c gives yz and two spaces, n its kept text of one space and 1.00, so three spaces stand
    // between them in the key.
    EXPECT_TRUE(t->seek(value("yz   1.00")));
    // The old key must be gone as well. The miss leaves the pointer at eof, where a write fails,
    // so go(1) has to come before the next set_fields().
    EXPECT_FALSE(t->seek(value("x")));
    // A later value of a field wins, as a later set() would.
    t->go(1);
    t->set_fields(std::vector<std::pair<int, value>>{{1, value(2.0)}, {1, value(3.0)}});
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 3.0);
}

TEST_F(table_records, a_seek_walks_past_deleted_entries_only_as_far_as_they_match)
{
    // Records 1 to 51 hold B, 52 to 101 hold C and 102 holds D. After the removals 51 and 102 are
    // the live ones.
    std::vector<std::vector<value>> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back({value("B")});
    rows.push_back({value("B")}); // record 51: the one live B
    for (int i = 0; i < 50; ++i)
        rows.push_back({value("C")});
    rows.push_back({value("D")});
    auto p = make("a.dbf", "c C(1)", rows);
    auto t = open_exclusive(p, {{"c", "c"}});
    for (long r = 1; r <= 101; ++r)
        if (r != 51) {
            t->go(r);
            t->remove();
        }
    // Entries of deleted records are still in the index, so a seek has to step over them, yet stop
    // as soon as the key changes: without near, a search for C may not land on D or B.
    for (const bool descending : {false, true}) {
        t->set_order("c", descending);
        SCOPED_TRACE(descending ? "descending" : "ascending");
        ASSERT_TRUE(t->seek(value("B")));
        EXPECT_EQ(t->recno(), 51);
        // Only deleted entries hold C: a miss, at eof, or the next key with near.
        EXPECT_FALSE(t->seek(value("C")));
        EXPECT_TRUE(t->eof());
        // near changes where a miss leaves the pointer, not the result: still false, but on the
        // next live key in the order, D going up and B going down.
        EXPECT_FALSE(t->seek(value("C"), {.near = true}));
        EXPECT_EQ(t->get("c").as_string(), descending ? "B" : "D");
        EXPECT_FALSE(t->seek(value("A")));
        EXPECT_TRUE(t->eof());
    }
}

TEST_F(table_records, a_memo_longer_than_a_megabyte_keeps_its_place_among_the_others)
{
    // 3145745 bytes; the extra 17 keep the text from ending on a megabyte boundary.
    const std::string long_text(3 * 1024 * 1024 + 17, 'x');
    auto p = make("a.dbf", "m M");
    {
        auto t = open_exclusive(p);
        // The long text stands between two short ones, so a wrong count of its blocks would
        // misplace the third memo.
        for (const std::string& text : {std::string("kort"), long_text, std::string("na")}) {
            t->append_blank();
            t->set("m", value(text));
        }
        for (long r : {1, 2, 3}) {
            t->go(r);
            EXPECT_EQ(t->get("m").as_string().size(), r == 2   ? long_text.size()
                                                      : r == 1 ? 4u
                                                               : 2u);
        }
        // Rewriting the last memo shows that the place for the next text is still right after the
        // long one.
        t->go(3);
        t->set("m", value(std::string("daarna")));
    }
    auto t = open_exclusive(p);
    const std::vector<std::string> want = {"kort", long_text, "daarna"};
    for (long r : {1, 2, 3}) {
        t->go(r);
        EXPECT_EQ(t->get("m").as_string(), want[std::size_t(r - 1)]) << r;
    }
    // Whole blocks: the file ends on a block boundary (the block size in header bytes 6-7).
    std::ifstream fpt(file("a.fpt"), std::ios::binary);
    unsigned char header[8] = {};
    fpt.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned block = (header[6] << 8) | header[7];
    // A missing or short file leaves header at its zeros, and the modulo below would then divide
    // by zero.
    ASSERT_GT(block, 0u);
    EXPECT_EQ(std::filesystem::file_size(file("a.fpt")) % block, 0u);
}

TEST_F(table_records, navigation_skips_deleted_records_but_go_reaches_them)
{
    auto p = make("a.dbf", "n N(3)", {{1}, {2}, {3}, {4}, {5}});
    auto t = open_exclusive(p);
    t->go(2);
    t->remove();
    t->go(5);
    t->remove();
    // Records 2 and 5 are marked, not moved, so the others keep their numbers; closing such gaps
    // is pack()'s work.
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 3, 4}));
    t->go_bottom();
    EXPECT_EQ(t->recno(), 4);
    t->skip();
    EXPECT_TRUE(t->eof());
    // Eof stands one past the last record in the file, 5 + 1, although record 5 is deleted. Going
    // back from there passes 5 and lands on 4.
    EXPECT_EQ(t->recno(), 6);
    t->skip(-1);
    EXPECT_EQ(t->recno(), 4);
    t->go_top();
    t->skip(-1);
    // Going back from the first visible record sets bof but leaves the pointer on record 1, so it
    // still names a record.
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recno(), 1);
    t->go(2);
    EXPECT_TRUE(t->deleted());
    EXPECT_DOUBLE_EQ(t->get(0).as_number(), 2);
    // Record 2 returns while 5 stays deleted, so the walk now ends at 4.
    t->recall();
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2, 3, 4}));
    // go() takes 1 up to reccount(): skip() can reach position 6 as eof, but go() refuses it.
    EXPECT_EQ(error_number([&] { t->go(6); }), 5);
    EXPECT_EQ(error_number([&] { t->go(0); }), 5);
    // At eof reads give the blank record and writes fail.
    t->go_bottom();
    t->skip();
    EXPECT_DOUBLE_EQ(t->get(0).as_number(), 0);
    EXPECT_EQ(error_number([&] { t->set(0, value(1)); }), 5);
}

TEST_F(table_records, filter_hook_hides_records_from_navigation)
{
    auto p = make("a.dbf", "n N(3)", {{1}, {2}, {3}, {4}, {5}, {6}});
    auto t = open_exclusive(p);
    // The filter runs with the pointer on the record being tested, so it can read that record's
    // fields through the same table.
    t->set_filter([&] { return static_cast<long>(t->get(0).as_number()) % 2 == 0; });
    EXPECT_EQ(walk(*t), (std::vector<long>{2, 4, 6}));
    t->go_bottom();
    EXPECT_EQ(t->recno(), 6);
    // skip() counts visible records: two back from 6 passes 4 and ends on 2.
    t->skip(-2);
    EXPECT_EQ(t->recno(), 2);
    t->go(3); // go ignores the filter
    EXPECT_EQ(t->recno(), 3);
    EXPECT_FALSE(t->visible());
    // With nothing to show both ends hold at once, as in an empty table, though six records are in
    // the file.
    t->set_filter([] { return false; });
    t->go_top();
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    t->clear_filter();
    EXPECT_EQ(walk(*t).size(), 6u);
}

TEST_F(table_records, empty_table_is_at_bof_and_eof)
{
    auto t = open_exclusive(make("a.dbf", "n N(3)"));
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    // This is the eof position, reccount() + 1, which happens to be the number the first record
    // will get.
    EXPECT_EQ(t->recno(), 1);
    // Moving either way in an empty table raises no error and leaves it at eof.
    t->skip();
    t->skip(-1);
    EXPECT_TRUE(t->eof());
}

TEST_F(table_records, blank_clears_every_field_and_memo_but_keeps_the_record)
{
    auto p = make("a.dbf", "c C(4); n N(4); m M; l L", {{value("ab"), 3, value("memo"), true}});
    auto t = open_exclusive(p);
    t->go(1);
    t->blank();
    EXPECT_EQ(t->reccount(), 1);
    EXPECT_FALSE(t->deleted());
    EXPECT_EQ(t->get("c").as_string(), "    ");
    EXPECT_DOUBLE_EQ(t->get("n").as_number(), 0);
    EXPECT_EQ(t->get("m").as_string(), "");
    EXPECT_FALSE(t->get("l").as_logical());
}

// Bytes as raw() gave them come back as they were, a blank number too, which no value
// writes; bytes that point into the memo file, or of another width, are refused.
TEST_F(table_records, raw_bytes_are_put_back_as_they_were)
{
    auto p = make("a.dbf", "c C(4); n N(6,2); m M", {{value("ab")}});
    {
        auto t = open_exclusive(p);
        t->go(1);
        t->set("m", value("memo"));
    }
    auto t = open_exclusive(p);
    t->go(1);
    // A copy, so that it outlasts the set() that follows. make() gave n no value, so the field
    // holds six spaces, where the number 0 would be stored as text with its decimals.
    const std::string blank(t->raw(1));
    ASSERT_EQ(blank, "      ");
    t->set("n", value(1.5));
    t->set_raw(1, blank);
    EXPECT_EQ(t->raw(1), blank);
    // Field 2 is refused even with the very bytes it holds now. Fields 1 and 0 get one and five
    // bytes for widths of six and four, and field 7 does not exist, which has its own number.
    struct row
    {
        int field;
        std::string bytes;
        int error;
    } rows[] = {{2, std::string(t->raw(2)), 9}, {1, "1", 9}, {0, "abcde", 9}, {7, "x", 12}};
    for (const auto& r : rows)
        EXPECT_EQ(error_number([&] { t->set_raw(r.field, r.bytes); }), r.error) << r.field;
    // Closed before the next exclusive open, which then shows that the blank number reached the
    // file and the refusals did no harm to c and m.
    t.reset();
    auto again = open_exclusive(p);
    again->go(1);
    EXPECT_EQ(again->raw(1), blank);
    EXPECT_EQ(again->get("c").as_string(), "ab  ");
    EXPECT_EQ(again->get("m").as_string(), "memo");
}

// A replaced memo goes to new blocks whatever its length, in either use: the blocks of the
// text it replaces keep every byte (a writer cut off inside the write leaves the old text
// whole, never the new head before the old tail), and the pack wins them back.
TEST_F(table_records, a_replaced_memo_leaves_the_old_blocks_whole_until_the_pack)
{
    const std::string long_text(500, 'x');
    struct replace
    {
        const char* why;
        std::string text;
    };
    const replace replaces[] = {
        {"same length", std::string(500, 'z')},
        {"shorter", "kort"},
        {"longer", std::string(2000, 'y')},
    };
    // The rule must hold in both uses. The pack needs exclusive use, so the table is opened again
    // before it, whichever mode this round tests.
    for (const open_mode mode : {open_mode::exclusive, open_mode::shared}) {
        auto p = make("a.dbf", "k N(2); m M");
        std::vector<std::string> want;
        {
            auto t = open_exclusive(p);
            for (int i = 0; i < 3; ++i) {
                t->append_blank();
                t->set("k", value(i));
                t->set("m", value(long_text));
                want.push_back(long_text);
            }
        }
        const std::string before = bytes_of(file("a.fpt"));
        ASSERT_EQ(before.size(), 512u + 3 * 512u); // 508 bytes take 8 blocks of 64
        open_options o;
        o.mode = mode;
        auto t = table::open(p, o);
        // The replacements hit record 2 one after another and are compared with the same first
        // snapshot, so the original blocks must survive all three writes, not just the next one.
        for (const auto& r : replaces) {
            t->go(2);
            t->set("m", value(r.text));
            // bytes_of() reads the file apart from the open table, so the new text has to be
            // flushed before the comparison.
            t->flush();
            want[1] = r.text;
            const std::string now = bytes_of(file("a.fpt"));
            EXPECT_GT(now.size(), before.size()) << r.why;
            // Past the header, whose next free block moves on.
            EXPECT_TRUE(now.compare(512, before.size() - 512, before, 512) == 0)
                << r.why << ": the old blocks were written over";
            EXPECT_EQ(t->get("m").as_string(), r.text) << r.why;
        }
        t.reset();
        t = open_exclusive(p);
        for (int n = 1; n <= 3; ++n) {
            t->go(n);
            EXPECT_EQ(t->get("m").as_string(), want[static_cast<std::size_t>(n - 1)]) << n;
        }
        t->go(1);
        t->remove();
        t->pack();
        ASSERT_EQ(t->reccount(), 2);
        // Record 1 is gone, so the former record 2 has moved up and carries the last replacement.
        t->go(1);
        EXPECT_EQ(t->get("m").as_string(), std::string(2000, 'y'));
        t->go(2);
        EXPECT_EQ(t->get("m").as_string(), long_text);
        t.reset();
        // The 2000 y's take 2008 bytes with the 8 in front, so 32 blocks of 64, or 2048; the 500
        // x's take 508, so 512. With the 512 of the header that makes 3072, which leaves no room
        // for the removed record's memo or the replaced texts.
        EXPECT_EQ(std::filesystem::file_size(file("a.fpt")), 512u + 2048u + 512u);
        // The next mode starts without files of this one. Removing a path that does not exist is
        // no error, so the list need not match what was created.
        std::filesystem::remove(p);
        std::filesystem::remove(file("a.fpt"));
        std::filesystem::remove(file("a.cdx"));
    }
}

TEST_F(table_records, memos_read_in_a_row_show_every_rewrite_before_and_after_a_flush)
{
    // Memos read one after another come from bytes read ahead: a text rewritten in its
    // blocks, one moved to new blocks, one longer than what is read ahead and one that
    // crosses its end must all read back as last written.
    auto p = make("a.dbf", "k N(4); m M");
    auto t = open_exclusive(p);
    std::vector<std::string> want;
    // The texts differ, from "tekst 7" up to "tekst 2800", so a memo taken from a neighbour's
    // place shows. Record 200 breaks the row of short ones with 70000 bytes.
    for (int i = 1; i <= 400; ++i) {
        t->append_blank();
        t->set("k", value(i));
        want.push_back(i == 200 ? std::string(70000, 'L') : "tekst " + std::to_string(i * 7));
        t->set("m", value(want.back()));
    }
    t->flush();
    // Uses t by reference, so after the reopen below the same lambda walks the new table. It ends
    // at eof, which is why the loop over the changes begins with go().
    const auto read_all = [&] {
        std::vector<std::string> got;
        for (t->go_top(); !t->eof(); t->skip())
            got.push_back(t->get("m").as_string());
        return got;
    };
    EXPECT_EQ(read_all(), want);
    struct change
    {
        int row;
        std::string text;
    };
    const change changes[] = {
        {5, "kort"},                   // shorter than its old text
        {6, std::string(300, 'v')},    // new blocks at the end
        {399, std::string(90000, 'w')} // past anything read ahead
    };
    // The full walk follows straight after set(), with no flush between. The walk before it has
    // read these memos already, so bytes kept from then and now out of date would show here.
    for (const auto& c : changes) {
        t->go(c.row);
        t->set("m", value(c.text));
        want[static_cast<std::size_t>(c.row - 1)] = c.text;
        EXPECT_EQ(read_all(), want) << c.row;
    }
    t->flush();
    EXPECT_EQ(read_all(), want);
    // The last walk starts with a new handle, so nothing the old one held in memory can hide a
    // text that failed to reach the file.
    t.reset();
    t = open_exclusive(p);
    EXPECT_EQ(read_all(), want);
}

// The code-page mark is set and cleared on an open exclusive table and read back from
// the file; the rows stay as they are. Shared use refuses.
TEST_F(table_records, the_code_page_mark_is_set_and_cleared_in_exclusive_use)
{
    auto p = make("cp.dbf", "n N(3)", {{1}, {2}});
    {
        // table::open without options gives shared use, which is what the refusal depends on.
        auto t = table::open(p);
        EXPECT_EQ(error_number([&] { t->mark_code_page(0x01); }), 110);
    }
    // The mark goes to 1 and then to 0, so the second round clears a mark that is really there.
    for (std::uint8_t mark : {std::uint8_t(0x01), std::uint8_t(0)}) {
        {
            // The mark is read twice: from the handle that set it and, once this block has closed
            // that one, from the file.
            auto t = open_exclusive(p);
            t->mark_code_page(mark);
            EXPECT_EQ(t->code_page(), mark);
        }
        auto t = open_exclusive(p);
        EXPECT_EQ(t->code_page(), mark);
        std::vector<double> rows;
        for (t->go_top(); !t->eof(); t->skip())
            rows.push_back(t->get("n").as_number());
        EXPECT_EQ(rows, (std::vector<double>{1, 2}));
    }
}

// A pack writes the kept rows over the file's old contents: what is left is byte for
// byte the table that holds only those rows, nothing of the old tail after it.
TEST_F(table_records, a_packed_file_is_the_table_of_its_kept_rows)
{
    const std::string fields = "n N(6); t C(120)";
    std::vector<std::vector<value>> all, kept;
    // kept receives rows 3, 6 and so on up to 3000, a thousand of them, in the order they have in
    // the file.
    for (int i = 1; i <= 3000; ++i) {
        all.push_back({value(i), value("regel " + std::to_string(i))});
        if (i % 3 == 0) kept.push_back(all.back());
    }
    auto p = make("a.dbf", fields, all);
    {
        auto t = open_exclusive(p);
        // remove() leaves the pointer on the record it has just hidden and skip() goes on from
        // there, so the walk can delete on its way.
        for (t->go_top(); !t->eof(); t->skip())
            if (static_cast<int>(t->get("n").as_number()) % 3 != 0) t->remove();
        t->pack();
        EXPECT_EQ(t->reccount(), 1000);
    }
    // p is compared after the block above has closed it. Header, rows and end mark all take part,
    // so a wrong count or a lost end mark shows as well as a wrong row.
    EXPECT_EQ(bytes_of(p), bytes_of(make("b.dbf", fields, kept)));
}

TEST_F(table_records, pack_and_zap_need_exclusive_use)
{
    auto p = make("a.dbf", "n N(3)", {{1}, {2}, {3}});
    {
        auto t = table::open(p);
        // The refusals leave the table usable: the same handle goes on to delete record 2, which
        // the exclusive pack below then takes out.
        EXPECT_EQ(error_number([&] { t->pack(); }), 110);
        EXPECT_EQ(error_number([&] { t->zap(); }), 110);
        t->go(2);
        t->remove(); // shared use may delete
    }
    auto t = open_exclusive(p);
    t->pack();
    EXPECT_EQ(t->reccount(), 2);
    // The former record 3 has moved up into the place of the deleted one.
    t->go(2);
    EXPECT_DOUBLE_EQ(t->get(0).as_number(), 3);
    t->zap();
    EXPECT_EQ(t->reccount(), 0);
    EXPECT_TRUE(t->eof());
    // Zap takes the rows but keeps the fields, so the table accepts records again, numbered from
    // 1.
    t->append_blank();
    EXPECT_EQ(t->recno(), 1);
    t.reset();
    EXPECT_EQ(read_header(p).record_count, 1);
}

TEST_F(table_records, read_only_tables_refuse_changes)
{
    auto p = make("a.dbf", "n N(3)", {{1}});
    open_options o;
    o.read_only = true;
    auto t = table::open(p, o);
    // Changing a record and adding one are refused with the same number, so a caller can tell a
    // read-only table from a value that does not fit.
    EXPECT_EQ(error_number([&] { t->set(0, value(2)); }), 111);
    EXPECT_EQ(error_number([&] { t->append_blank(); }), 111);
}

TEST_F(table_records, two_aliases_of_one_file_share_records_but_not_positions)
{
    auto p = make("a.dbf", "n N(3)", {{1}, {2}});
    auto a = table::open(p);
    auto b = table::open(p);
    a->go(1);
    b->go(2);
    // No flush follows: the other alias sees the new value as soon as it goes to the record.
    a->set(0, value(10));
    b->go(1);
    EXPECT_DOUBLE_EQ(b->get(0).as_number(), 10);
    a->append_blank();
    // The count is shared, the pointer is not: the append puts a on the new record 3 and leaves b
    // on 1.
    EXPECT_EQ(b->reccount(), 3);
    EXPECT_EQ(a->recno(), 3);
    EXPECT_EQ(b->recno(), 1);
}

TEST_F(table_records, field_list_notation_round_trips)
{
    const auto fields = parse_field_list("Naam C(10); bedrag N(12,2); ok L; memo M null; x I");
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1].type, field_type::numeric);
    EXPECT_EQ(fields[1].width, 12);
    EXPECT_EQ(fields[1].decimals, 2);
    EXPECT_TRUE(fields[3].nullable);
    // A field written back gives the notation it was parsed from, so width, decimals and the null
    // mark all survive.
    EXPECT_EQ(to_string(fields[1]), "bedrag N(12,2)");
    EXPECT_EQ(to_string(fields[3]), "memo M null");
    // An unknown type letter and a missing type are errors of notation, 10. A well-formed list
    // that cannot be stored is left for create() to refuse, with 1112.
    EXPECT_EQ(error_number([] { parse_field_list("x Q(1)"); }), 10);
    EXPECT_EQ(error_number([] { parse_field_list("x"); }), 10);
}

TEST_F(table_records, create_refuses_what_the_variant_cannot_hold)
{
    // The entries fail for different reasons: types or null that the older variant lacks, a width
    // of zero, a name repeated in another case, a name of twelve characters and a number too wide.
    const char* bad_older[] = {
        "i I", "t T", "c C(5) null", "c C(0)", "c C(5); C C(3)", "toolongname1 C(3)", "n N(25)"};
    for (const char* f : bad_older)
        EXPECT_EQ(error_number([&] { table::create(file("x.dbf"), parse_field_list(f)); }), 1112)
            << f;
    // The integer, the datetime and the nullable field, each refused above for the older variant,
    // stand together here and pass.
    EXPECT_EQ(error_number([&] {
                  table::create(file("x.dbf"), parse_field_list("i I; t T; c C(5) null"),
                                table_variant::visual_foxpro);
              }),
              0);
}

} // namespace

namespace {

using namespace xbase;

class number_fields : public xbase_test::temp_folder
{
};

TEST_F(number_fields, stored_text_is_what_str_gives)
{
    auto p = make("n.dbf", "a N(6,2); b N(10,0); c N(15,2); d N(4,1); e N(12,5)");
    auto t = open_exclusive(p);
    t->append_blank();
    // Many of these sit on an edge: 2.675 and 1.005 have no exact double, -0.004 rounds to zero at
    // two decimals, and 1e14 is far wider than a.
    const double values[] = {0,    -0.0, 2.675,  1.005,    -1.005, 123.456, -99.995,
                             0.1,  1e-9, -0.004, 999.99,   1234.5, -12.345, 0.5,
                             -0.5, 1.15, 2.5,    99999.99, 1e14,   -7.0,    3.14159265};
    const struct
    {
        const char* name;
        int width, decimals;
    } fields[] = {{"a", 6, 2}, {"b", 10, 0}, {"c", 15, 2}, {"d", 4, 1}, {"e", 12, 5}};
    for (double v : values) {
        for (const auto& f : fields) {
            // text::str() sets the standard: the stored bytes must equal its text, padding
            // included.
            const std::string expected = text::str(v, f.width, f.decimals);
            const int e = error_number([&] { t->set(f.name, value(v)); });
            // Stars are how str() says that a number does not fit, as with the fifteen digits of
            // 1e14 in six positions. The refused field still holds its earlier bytes, so there is
            // no text to compare.
            if (expected.find('*') != std::string::npos) {
                EXPECT_EQ(e, 39) << v << " " << f.name;
                continue;
            }
            EXPECT_EQ(e, 0) << v << " " << f.name;
            EXPECT_EQ(std::string(t->raw(t->field_index(f.name))), expected) << v << " " << f.name;
        }
    }
}

// Stored texts read back as the double that correct rounding of the decimal text gives
// (the whole text through from_chars); a sign alone or a number followed by other text
// reads as before.
TEST_F(number_fields, stored_text_reads_as_its_correctly_rounded_double)
{
    auto t = open_exclusive(make("n.dbf", "a N(20,5)"));
    t->append_blank();
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to 9007199254740992.
    // Long digit strings like this one show whether the reader rounds once, over the whole text,
    // or along the way.
    const char* forms[] = {"12.5",
                           "-0.00",
                           "0.1",
                           "0.3",
                           "-99.995",
                           "123456789012345",
                           ".5",
                           "5.",
                           "-.25",
                           "9999999.9999",
                           "1234567890.12345",
                           "12345678901234567",
                           "9007199254740993",
                           "0.000000000000001",
                           "-7",
                           "+7.25",
                           "1e3",
                           "00000000000000000012"};
    for (const char* form : forms) {
        const std::string_view stored(form);
        // set_raw() stores the text as it is, where set() would format the number anew. It wants
        // the field's full width, so the text is padded on the left to 20.
        t->set_raw(0, text::padl(std::string(stored), 20));
        // from_chars() takes a minus but no plus, so "+7.25" is parsed without its sign.
        const std::string_view digits = stored.front() == '+' ? stored.substr(1) : stored;
        double expected = 0;
        ASSERT_EQ(std::from_chars(digits.data(), digits.data() + digits.size(), expected).ec,
                  std::errc())
            << form;
        const double got = t->get(0).as_number();
        EXPECT_EQ(got, expected) << form;
        // -0.0 and 0.0 compare equal, so for "-0.00" the sign has to be checked apart from the
        // value.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << form;
    }
    // from_chars() finds no number in a lone sign or an empty text, so these expectations are
    // written out. "12abc" reads up to its first letter.
    const struct
    {
        const char* form;
        double value;
    } others[] = {{"-", 0.0}, {"", 0.0}, {"12abc", 12.0}};
    for (const auto& o : others) {
        t->set_raw(0, text::padl(o.form, 20));
        EXPECT_EQ(t->get(0).as_number(), o.value) << o.form;
    }
}

} // namespace

namespace {

using namespace xbase;

class general_fields : public xbase_test::temp_folder
{
};

TEST_F(general_fields, general_fields_read_as_bytes_and_refuse_writes)
{
    auto p = make("g.dbf", "n N(2); g G", {{value(1)}}, table_variant::visual_foxpro);
    auto t = open_exclusive(p);
    t->go(1);
    // make() gave a value for n alone, so g is still blank and reads as no bytes.
    EXPECT_EQ(t->get("g").as_string(), "");
    // The number is that of a read-only table, not the type error 9, although the handle itself
    // may write.
    EXPECT_EQ(error_number([&] { t->set("g", value("x")); }), 111);
    std::string out;
    // get_text() does not convert: asked for the numeric n, it gives the type error.
    EXPECT_EQ(error_number([&] { t->get_text(t->field_index("n"), out); }), 9);
}

} // namespace

namespace {

using namespace xbase;

class file_state : public xbase_test::temp_folder
{
};

TEST_F(file_state, an_appended_row_is_in_the_file_once_the_pointer_moves)
{
    auto p = make("a.dbf", "c C(2)");
    auto t = open_exclusive(p);
    t->append_blank();
    t->set(0, value("ab"));
    // This move is the trigger: the table stays open and no flush is called, yet the header and
    // the row must be in the file for a reader from outside.
    t->go_top();
    EXPECT_EQ(read_header(p).record_count, 1);
    // Deletion byte, two characters and end mark are sought as one string, so the mark must
    // directly follow the row.
    EXPECT_NE(bytes_of(p).find(" ab\x1A"), std::string::npos);
}

TEST_F(file_state, autoincrement_flags_are_read)
{
    auto p = make("v.dbf", "id I; n N(2)", {}, table_variant::visual_foxpro);
    // The bytes are changed while no handle is open, so the open below parses the new header.
    // Descriptors start at byte 32 and take 32 each with the flags at offset 18: byte 50 belongs
    // to id, while byte 82, for n, stays as it was.
    std::string b = bytes_of(p);
    b[0] = 0x31;
    b[32 + 18] = 0x0C; // flags of the first descriptor
    write_bytes(p, b);
    auto t = table::open(p);
    // The changed version byte must still count as visual_foxpro.
    EXPECT_EQ(t->variant(), table_variant::visual_foxpro);
    EXPECT_TRUE(t->field(0).autoincrement);
    EXPECT_FALSE(t->field(1).autoincrement);
}

} // namespace

// What is derived from some fields stays valid while their stamps stay: every way a field's
// value can change moves its stamp, and only writes of other fields leave it.
TEST_F(table_records, a_field_s_stamp_moves_with_every_change_of_that_field)
{
    auto p = make("s.dbf", "a C(4); b N(5); m M", {{"x", 1}, {"y", 2}});
    auto t = open_exclusive(p);
    struct stamps
    {
        std::uint64_t a, b, m, deleted;
    };
    const auto now = [&] {
        // Index -1 asks for the stamp of the deletion marks, which belong to no field.
        return stamps{t->field_stamp(0), t->field_stamp(1), t->field_stamp(2), t->field_stamp(-1)};
    };
    struct change
    {
        const char* what;
        std::function<void()> run;
        bool a, b, m, deleted; // which stamps must move
    };
    // The steps run in this order on one table. A set to the same value counts as a change, since
    // the stamp follows the write and not a comparison. Deleting and recalling move the memo's
    // stamp along with that of the marks but leave a and b, while append, pack and zap move all
    // four.
    std::vector<change> changes = {
        {"a set", [&] { t->go(1), t->set(0, value("z")); }, true, false, false, false},
        {"b set to its own value", [&] { t->go(1), t->set(1, value(1)); }, false, true, false,
         false},
        {"a memo set", [&] { t->go(2), t->set(2, value("text")); }, false, false, true, false},
        {"deleted", [&] { t->go(2), t->remove(); }, false, false, true, true},
        {"recalled", [&] { t->go(2), t->recall(); }, false, false, true, true},
        {"blanked", [&] { t->go(1), t->blank(); }, true, true, true, false},
        {"a row appended", [&] { t->append_blank(); }, true, true, true, true},
        {"packed", [&] { t->pack(); }, true, true, true, true},
        {"zapped", [&] { t->zap(); }, true, true, true, true},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        // Taken anew before the step, so a move made by an earlier step does not count for this
        // one.
        const stamps before = now();
        c.run();
        const stamps after = now();
        EXPECT_EQ(after.a != before.a, c.a);
        EXPECT_EQ(after.b != before.b, c.b);
        EXPECT_EQ(after.m != before.m, c.m);
        EXPECT_EQ(after.deleted != before.deleted, c.deleted);
    }
    // Buffered changes count once they are written.
    t->append_blank();
    // Record 1 is the row just appended, as the zap had emptied the table. held is taken after the
    // buffered set(), so the move of b seen below comes from commit().
    t->set_buffering(true);
    t->go(1);
    t->set(1, value(7));
    const stamps held = now();
    t->commit(true);
    EXPECT_NE(now().b, held.b);
    EXPECT_EQ(now().a, held.a);
    t->set_buffering(false);

    // Stamps never repeat, across tables too; shared use sees no other user's writes.
    auto other = open_exclusive(make("o.dbf", "a C(4)", {{"x"}}));
    EXPECT_NE(other->field_stamp(0), t->field_stamp(0));
    // The exclusive handle has to go before the same file is opened for shared use.
    t.reset();
    auto shared = table::open(p);
    // Two calls in a row differ, so whatever was derived from a field in shared use counts as out
    // of date at once; another user may have written without this process noticing.
    EXPECT_NE(shared->field_stamp(0), shared->field_stamp(0));

    // This process's own writes are counted in shared use too, and nothing else moves them.
    const std::uint64_t own = shared->own_write_stamp();
    shared->go(1);
    (void)shared->get(0);
    EXPECT_EQ(shared->own_write_stamp(), own);
    shared->set(0, value("w"));
    EXPECT_NE(shared->own_write_stamp(), own);
    const std::uint64_t written = shared->own_write_stamp();
    shared->append_blank();
    EXPECT_NE(shared->own_write_stamp(), written);
}

// Names are found without regard to case among many fields of like names, and only whole
// names: a prefix, a longer name, a padded one or a neighbour of a letter in the code
// table is no field's. A structure change finds the new names at once.
TEST_F(table_records, fields_are_found_by_whole_name_in_any_case)
{
    std::vector<field_def> defs;
    for (int i = 0; i < 60; ++i)
        defs.push_back({"f" + std::to_string(i), field_type::numeric, 4});
    // These names are close on purpose: calcset is the start of calcsets, and a_b, a`b and ab
    // differ in one character. After f0 to f59 they take the places from 60 on, calcset at 60 and
    // calcsets at 61.
    for (const char* name : {"calcset", "calcsets", "a_b", "a`b", "ab", "bestekdeel", "z9"})
        defs.push_back({name, field_type::character, 4});
    table::create(file("n.dbf"), defs, table_variant::older);
    auto t = open_exclusive(file("n.dbf"));
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        const std::string& name = defs[i].name;
        EXPECT_EQ(t->field_index(name), i) << name;
        EXPECT_EQ(t->field_index(text::upper_ascii(name)), i) << name;
        std::string mixed = name;
        // toupper() needs a value in the range of unsigned char, so the char is cast before the
        // call.
        mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
        EXPECT_EQ(t->field_index(mixed), i) << mixed;
    }
    // f60 is one past the last of its kind, and "f1\0" is passed with length 3 so that its zero
    // byte counts. a@b differs from a`b by the single bit that separates upper from lower case in
    // letters; folding that bit in every byte would find it.
    for (std::string_view absent :
         {std::string_view(""), std::string_view("f"), std::string_view("f60"),
          std::string_view("f1 "), std::string_view("f1\0", 3), std::string_view("a@b"),
          std::string_view("a[b"), std::string_view("A\x80"), std::string_view("calcs"),
          std::string_view("bestekdeelx"), std::string_view("bestekdeel-and-more")})
        EXPECT_EQ(t->field_index(absent), -1) << absent;
    EXPECT_EQ(t->field_index("A`B"), t->field_index("a`b"));
    EXPECT_NE(t->field_index("a`b"), t->field_index("a@b"));

    t->rename_field("calcset", "set");
    t->add_field({"nieuw", field_type::numeric, 4});
    // The old name is gone while its place, 60, goes to the new one. calcsets beside it keeps 61,
    // and the added field comes last, at 67, the size of defs, which the table's changes do not
    // touch.
    EXPECT_EQ(t->field_index("calcset"), -1);
    EXPECT_EQ(t->field_index("SET"), 60);
    EXPECT_EQ(t->field_index("Nieuw"), static_cast<int>(defs.size()));
    EXPECT_EQ(t->field_index("calcsets"), 61);
}
