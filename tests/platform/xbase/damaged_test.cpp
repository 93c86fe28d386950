/*
 * Makes sound tables in a scratch folder, alters their bytes on disk and checks what opening,
 * reading and repair then do. The usual path is make, bytes_of, a change to the string in memory,
 * write_bytes, and a fresh open, since a change counts only once it is written back. Damage ends
 * in one of three ways: the table opens with fewer records, a read gives an error or an empty
 * memo, or the open is refused with an error that names the file at fault. The index write failure
 * runs in a forked child, because the limit it sets must not reach the test process.
 */
#include "table_fixture.h"

#include "child_process.h"
#include "platform/xbase/dbf_format.h"

#include <functional>

#include <csignal>

#include <sys/resource.h>

namespace {

using namespace xbase;
using xbase_test::temp_folder;

class damaged : public temp_folder
{
protected:
    // Three records of "c C(4)": header 65 bytes, records 5 bytes.
    std::filesystem::path three()
    {
        // The 65 bytes are 32 of fixed header, 32 for the one descriptor and 1 terminator; a
        // record is its deletion flag plus four characters.
        return make("t.dbf", "c C(4)", {{value("aaaa")}, {value("bbbb")}, {value("cccc")}});
    }
    // Sets the record count in a table image, low byte first at offset 4: 1000 (0x3E8) becomes E8
    // 03 00 00. `b` must hold at least 8 bytes, and the caller still has to write it to disk.
    static void put_count(std::string& b, long n)
    {
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    // Opening `p` in either mode fails with `number`, naming `named`.
    static void expect_refused(const std::filesystem::path& p, int number,
                               const std::filesystem::path& named)
    {
        // The refusal must not depend on the mode. ADD_FAILURE does not leave the loop, so the
        // second mode is tried even when the first one opens.
        for (auto mode : {open_mode::shared, open_mode::exclusive}) {
            open_options o;
            o.mode = mode;
            try {
                table::open(p, o);
                ADD_FAILURE() << "opened";
            } catch (const error& e) {
                EXPECT_EQ(e.number(), number);
                EXPECT_NE(std::string(e.what()).find(named.string()), std::string::npos)
                    << e.what();
            }
        }
    }
};

TEST_F(damaged, a_count_larger_than_the_file_opens_what_is_there)
{
    // The header claims 1000 records but the bytes hold three, so go_bottom has to land on record
    // 3.
    auto p = three();
    std::string b = bytes_of(p);
    put_count(b, 1000);
    write_bytes(p, b);
    auto t = table::open(p);
    EXPECT_EQ(t->reccount(), 3);
    t->go_bottom();
    EXPECT_EQ(t->get(0).as_string(), "cccc");
}

TEST_F(damaged, a_count_smaller_than_the_file_is_trusted)
{
    // As other engines do: records past the stated count are left behind by a crash.
    auto p = three();
    std::string b = bytes_of(p);
    // The bytes of record 3 stay in the file, yet neither a walk nor a direct go may reach them.
    put_count(b, 2);
    write_bytes(p, b);
    auto t = table::open(p);
    EXPECT_EQ(t->reccount(), 2);
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2}));
    EXPECT_EQ(error_number([&] { t->go(3); }), err_record_out_of_range);
}

TEST_F(damaged, a_table_cut_within_its_records_drops_the_partial_one)
{
    auto p = three();
    std::string b = bytes_of(p);
    // Keeps 78 bytes: the header, two whole records, and the flag and "cc" of the third. The
    // header still says three.
    write_bytes(p, b.substr(0, 65 + 5 * 2 + 3));
    auto t = table::open(p);
    EXPECT_EQ(t->reccount(), 2);
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2}));
}

TEST_F(damaged, broken_headers_and_descriptors_are_not_a_table)
{
    auto p = three();
    const std::string good = bytes_of(p);
    struct row
    {
        const char* what;
        std::string bytes;
    };
    // Each row but the first three and the last keeps the file's size and swaps bytes in place:
    // offset 10 is the record length, 32 the first descriptor's name, 32 + 11 its type and 32 + 16
    // its width. The "\x02\x00" needs its explicit length, or the string would stop at the zero
    // byte; a record of 2 bytes cannot hold a flag and C(4).
    std::vector<row> rows = {
        {"empty", ""},
        {"cut header", good.substr(0, 20)},
        {"cut descriptors", good.substr(0, 40)},
        {"bad version", std::string(1, '\x99') + good.substr(1)},
        {"bad type", good.substr(0, 32 + 11) + "Q" + good.substr(32 + 12)},
        {"zero width", good.substr(0, 32 + 16) + std::string(1, '\0') + good.substr(32 + 17)},
        {"garbage name", good.substr(0, 32) + std::string(11, '\x01') + good.substr(43)},
        {"record too short", good.substr(0, 10) + std::string("\x02\x00", 2) + good.substr(12)},
        {"random", std::string(300, '\xA5')},
    };
    for (const auto& r : rows) {
        // Each row is built from `good`, so writing over the same file does not pile up damage.
        write_bytes(p, r.bytes);
        EXPECT_EQ(error_number([&] { table::open(p); }), 15) << r.what;
    }
}

TEST_F(damaged, damaged_headers_and_memo_files_are_reported_naming_the_file)
{
    // Three fields (header 129 bytes, records 1 + 4 + 6 + 10 = 21), a tag in the index
    // file: the table's own header is checked before the index file.
    const auto sound = make("t.dbf", "c C(4); n N(6); m M",
                            {{value("aaaa"), value(1.0), value("een")},
                             {value("bbbb"), value(2.0), value("twee")},
                             {value("cccc"), value(3.0), value("drie")}});
    // The exclusive table lives only for this statement, so it is closed before the files are
    // copied below.
    open_exclusive(sound)->add_tag(tag_def("C", "c"));
    // Puts a 16-bit value low byte first, as the table header stores its lengths at 8 and 10.
    // Higher bits of `v` are dropped.
    auto word = [](std::string& b, std::size_t at, unsigned v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    struct row
    {
        const char* what;
        std::function<void(std::string& dbf, std::string& fpt)> damage;
        int error; // 0: opens, with all three records
    };
    // The fields need 21 bytes, so a record length of 30 is refused as well as 65535: it must
    // match, not merely suffice. A header of 65 bytes would do for one field, but three
    // descriptors run to byte 128. The memo file keeps its block size at 6 and 7 with the high
    // byte first, the reverse of the table header.
    const std::vector<row> rows = {
        {"header length past the end of the file",
         [&](std::string& d, std::string&) { word(d, 8, static_cast<unsigned>(d.size() + 64)); },
         err_not_a_table},
        {"header length 65535", [&](std::string& d, std::string&) { word(d, 8, 65535); },
         err_not_a_table},
        {"record length 65535", [&](std::string& d, std::string&) { word(d, 10, 65535); },
         err_not_a_table},
        {"record length longer than the fields",
         [&](std::string& d, std::string&) { word(d, 10, 30); }, err_not_a_table},
        {"header ending inside the descriptors",
         [&](std::string& d, std::string&) { word(d, 8, 32 + 32 + 1); }, err_not_a_table},
        {"memo block size 0",
         [](std::string&, std::string& m) {
             m[6] = 0;
             m[7] = 0;
         },
         err_memo_damaged},
        {"memo block size 1",
         [](std::string&, std::string& m) {
             m[6] = 0;
             m[7] = 1;
         },
         err_memo_damaged},
        {"memo block size 32",
         [](std::string&, std::string& m) {
             m[6] = 0;
             m[7] = 32;
         },
         err_memo_damaged},
        {"record count past the file (repaired)",
         [&](std::string& d, std::string&) { put_count(d, 1000); }, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row works on its own copy in a folder named after the row's index, which leaves the
        // sound files untouched for the check after the loop.
        const auto dir = file(std::to_string(&r - rows.data()));
        std::filesystem::create_directories(dir);
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            std::filesystem::copy_file(file(std::string("t") + ext),
                                       dir / (std::string("t") + ext));
        const auto p = dir / "t.dbf";
        std::string dbf = bytes_of(p), fpt = bytes_of(dir / "t.fpt");
        r.damage(dbf, fpt);
        write_bytes(p, dbf);
        write_bytes(dir / "t.fpt", fpt);
        if (r.error == 0) {
            // Repair comes before the open, so the count of 3 is read from a corrected header. The
            // seek and the memo then show that the index and memo files still match the table.
            EXPECT_EQ(repair_record_count(p).what, repair_result::repaired);
            auto t = table::open(p);
            EXPECT_EQ(t->reccount(), 3);
            t->set_order("C");
            EXPECT_TRUE(t->seek(value("cccc")));
            EXPECT_EQ(t->get("m").as_string(), "drie");
            continue;
        }
        // The table itself is intact when the memo file is damaged, so the message has to name the
        // memo file.
        expect_refused(p, r.error, r.error == err_memo_damaged ? dir / "t.fpt" : p);
    }
    // The sound table beside them still reads.
    auto t = table::open(sound);
    ASSERT_EQ(t->reccount(), 3);
    t->go(2);
    EXPECT_EQ(t->get("c").as_string(), "bbbb");
    EXPECT_EQ(t->get("m").as_string(), "twee");
    t->set_order("C");
    EXPECT_EQ(walk(*t), (std::vector<long>{1, 2, 3}));
}

TEST_F(damaged, a_header_length_one_byte_short_is_not_a_table)
{
    // 129 bytes for the older tables, 392 with Visual FoxPro's back link: one byte less
    // would read every value one place early.
    for (auto variant : {table_variant::older, table_variant::visual_foxpro}) {
        const bool vfp = variant == table_variant::visual_foxpro;
        SCOPED_TRACE(vfp ? "Visual FoxPro" : "older");
        const auto p = make(vfp ? "v.dbf" : "o.dbf", "c C(4); n N(6); m M",
                            {{value("aaaa"), value(1.0), value("een")}}, variant);
        std::string b = bytes_of(p);
        const auto byte = [&](int at) { return static_cast<unsigned char>(b[at]); };
        const int length = byte(8) | (byte(9) << 8);
        // Stops here unless the length is the expected one; otherwise "one byte less" would not
        // test what it claims. For the older table 128 is exactly the end of the third descriptor,
        // which puts the terminator outside the header.
        ASSERT_EQ(length, vfp ? 392 : 129);
        b[8] = static_cast<char>((length - 1) & 0xFF);
        b[9] = static_cast<char>((length - 1) >> 8);
        write_bytes(p, b);
        expect_refused(p, err_not_a_table, p);
    }
}

// A header with a spare byte after its terminator (other writers leave one) reads; one
// byte short of it, the terminator still stands inside the header, and every value
// was read one place early.
TEST_F(damaged, a_header_one_byte_short_of_its_spare_byte_is_not_a_table)
{
    const auto p = make(
        "o.dbf", "c C(4); n N(6); m M",
        {{value("aaaa"), value(1.0), value("een")}, {value("bbbb"), value(2.0), value("twee")}},
        table_variant::older);
    std::string b = bytes_of(p);
    ASSERT_EQ(static_cast<unsigned char>(b[0]), 0xF5);
    const int length = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
    // The terminator is at offset 128, so the spare byte goes in at 129 and the first record now
    // starts at 130.
    b.insert(static_cast<std::size_t>(length), 1, '\0');
    auto put_length = [&](int n) {
        b[8] = static_cast<char>(n & 0xFF);
        b[9] = static_cast<char>(n >> 8);
    };
    put_length(length + 1);
    write_bytes(p, b);
    {
        auto t = table::open(p);
        t->go(2);
        EXPECT_EQ(t->get("c").as_string(), "bbbb");
        EXPECT_EQ(t->get("n").as_number(), 2);
        EXPECT_EQ(t->get("m").as_string(), "twee");
    }
    // Only the length changes, from 130 back to 129; the rest of the file is what just opened.
    // Records would now start at the spare byte, and the first "c" would read as " aaa".
    put_length(length);
    write_bytes(p, b);
    expect_refused(p, err_not_a_table, p);
}

// Memos written in blocks of 128 read through a block-size field of 64, 256 or 512, or
// from a memo file cut in half, gave wrong or empty memos without a word.
TEST_F(damaged, a_memo_file_read_with_another_block_size_or_cut_short_is_damaged)
{
    const std::vector<std::string> memos = {std::string(150, 'a'), std::string(300, 'b'), "kort"};
    const auto p = make(
        "m.dbf", "c C(4); m M",
        {{value("een"), value("x")}, {value("twee"), value("x")}, {value("drie"), value("x")}},
        table_variant::older);
    // The memo file again, in blocks of 128, and the records' pointers to it.
    constexpr std::uint32_t size = 128;
    // Memo files store their numbers high byte first, so the table's low-byte-first helpers do not
    // fit here.
    auto be32 = [](std::string& at, std::size_t i, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            at[i + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
    };
    std::string fpt(512, '\0'), dbf = bytes_of(p);
    const int header =
        static_cast<unsigned char>(dbf[8]) | (static_cast<unsigned char>(dbf[9]) << 8);
    for (std::size_t i = 0; i < memos.size(); ++i) {
        // The 512-byte header fills blocks 0 to 3, so the first memo is at block 4. With 8 bytes
        // in front and rounding up, the memos take 256, 384 and 128 bytes, which puts them at
        // blocks 4, 6 and 9.
        const auto block = static_cast<std::uint32_t>(fpt.size() / size);
        std::string b(8, '\0');
        be32(b, 0, 1);
        be32(b, 4, static_cast<std::uint32_t>(memos[i].size()));
        b += memos[i];
        // Rounds up to whole blocks: 150 + 8 = 158 becomes 256. Without it the next block number
        // would not be exact.
        b.resize((b.size() + size - 1) / size * size, '\0');
        fpt += b;
        const std::string pointer = std::to_string(block);
        // A record is 15 bytes, flag, C(4) and a ten-character pointer, so the pointer starts at 5
        // and is right-aligned in blanks.
        dbf.replace(static_cast<std::size_t>(header) + i * 15 + 5, 10,
                    std::string(10 - pointer.size(), ' ') + pointer);
    }
    // The next free block is 10, as the file is 1280 bytes long.
    be32(fpt, 0, static_cast<std::uint32_t>(fpt.size() / size));
    write_bytes(p, dbf);
    struct memo_case
    {
        const char* why;
        int block_size;
        bool cut;
        int at_open; // the error at open, 0: opens
        int reading; // the error reading the memos, 0: they read as written
    };
    // Read with 256 or 512, ten blocks would need 2560 or 5120 bytes, more than the 1280 there
    // are, and half the file is only 640, so these are refused at open. With 64 the ten blocks fit
    // and the open succeeds; but blocks 4 and 6 then fall in the header and block 9 in the text of
    // the first memo, so the error comes on reading.
    const memo_case cases[] = {
        {"as written", 128, false, 0, 0},
        {"block size 64", 64, false, 0, err_memo_damaged},
        {"block size 256", 256, false, err_memo_damaged, 0},
        {"block size 512", 512, false, err_memo_damaged, 0},
        {"cut in half", 128, true, err_memo_damaged, 0},
    };
    for (const memo_case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts from the intact image each time; the block size is first filled in here, since
        // `fpt` leaves it zero.
        std::string m = fpt;
        m[6] = static_cast<char>(c.block_size >> 8);
        m[7] = static_cast<char>(c.block_size & 0xFF);
        if (c.cut) m.resize(m.size() / 2);
        write_bytes(file("m.fpt"), m);
        if (c.at_open) {
            expect_refused(p, c.at_open, file("m.fpt"));
            continue;
        }
        auto t = table::open(p);
        for (long n = 1; n <= 3; ++n) {
            t->go(n);
            if (c.reading) {
                EXPECT_EQ(error_number([&] { t->get("m"); }), c.reading) << n;
            } else
                EXPECT_EQ(t->get("m").as_string(), memos[std::size_t(n - 1)]) << n;
        }
    }
}

TEST_F(damaged, memo_pointers_past_the_end_read_as_empty)
{
    auto p = make("m.dbf", "m M", {{value("hello")}, {value("world")}});
    {
        // The scope closes the exclusive table before its files are read and changed.
        auto t = open_exclusive(p);
        t->go(2);
        EXPECT_EQ(t->get(0).as_string(), "world");
    }
    std::string b = bytes_of(p);
    // Gives the real header length; the + 1 below skips the deletion flag, so the ten characters
    // replace exactly the memo pointer of record 1.
    const auto h = read_header(p);
    // Record 1 points far past the end; record 2's block length runs past the end.
    b.replace(h.header_length + 1, 10, "    999999");
    write_bytes(p, b);
    std::string m = bytes_of(file("m.fpt"));
    m.resize(m.size() - 40);
    write_bytes(file("m.fpt"), m);
    auto t = open_exclusive(p);
    t->go(1);
    EXPECT_EQ(t->get(0).as_string(), "");
    // A new text does not overwrite other memos: it goes to the end.
    t->set(0, value("new"));
    EXPECT_EQ(t->get(0).as_string(), "new");
}

TEST_F(damaged, a_missing_memo_file_is_error_41)
{
    auto p = make("m.dbf", "m M", {{value("x")}});
    std::filesystem::remove(file("m.fpt"));
    EXPECT_EQ(error_number([&] { table::open(p); }), 41);
}

TEST_F(damaged, record_count_repair_follows_the_file_size)
{
    // Header 200, record length 100: whole records only, a torn one does not count.
    struct row
    {
        std::size_t size;
        long count;
    };
    // Whole records are (size - 200) / 100 rounded down: 1001 and 1099 give 8, 1100 gives 9. A
    // file of 150 bytes ends inside its header and must give 0, not a negative count.
    for (row c :
         {row{1001, 8}, row{1000, 8}, row{1099, 8}, row{1100, 9}, row{250, 0}, row{150, 0}}) {
        SCOPED_TRACE(c.size);
        std::string b(c.size, '\0');
        b[0] = 0x03;
        b[8] = static_cast<char>(200);
        b[10] = 100;
        // None of the rows expects 3, so the first repair always has something to change.
        put_count(b, 3);
        write_bytes(file("r.dbf"), b);
        auto r = repair_record_count(file("r.dbf"));
        EXPECT_EQ(r.what, repair_result::repaired);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(read_header(file("r.dbf")).record_count, c.count);
        // A second run finds the count right and reports that, so repair can be repeated.
        r = repair_record_count(file("r.dbf"));
        EXPECT_EQ(r.what, repair_result::correct);
        EXPECT_EQ(r.count, c.count);
    }
    // Three inputs that repair has to turn down: no file, one too short for a header, and a record
    // length of 0, by which the file size cannot be divided.
    std::string b(1000, '\0');
    b[0] = 0x03;
    b[8] = static_cast<char>(200);
    EXPECT_EQ(repair_record_count(file("none.dbf")).what, repair_result::not_found);
    write_bytes(file("short.dbf"), "abc");
    EXPECT_EQ(repair_record_count(file("short.dbf")).what, repair_result::bad_header);
    b[10] = 0;
    write_bytes(file("zero.dbf"), b);
    EXPECT_EQ(repair_record_count(file("zero.dbf")).what, repair_result::bad_header);
}

TEST_F(damaged, code_page_mark_can_be_rewritten)
{
    auto p = three();
    write_code_page(p, 0x01);
    EXPECT_EQ(read_header(p).code_page, 0x01);
    auto t = table::open(p);
    EXPECT_EQ(t->code_page(), 0x01);
    // Closes the table before its header is rewritten from outside.
    t.reset();
    write_code_page(p, code_page_1252);
    EXPECT_EQ(read_header(p).code_page, code_page_1252);
}

// A full disk while the index file is written: 1105 as for a table, not 1705, which
// ends the program. The child's file-size limit plays the full disk.
TEST_F(damaged, a_failed_index_write_is_1105)
{
    // 3000 different keys, enough to make the index outgrow the 8192 bytes allowed below. The
    // table is written here by the parent, free of that limit.
    std::vector<std::vector<value>> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({value(std::to_string(100000 + i))});
    const auto p = make("vol.dbf", "c C(10)", rows);
    xbase_test::child_process child([&](xbase_test::child_process&) {
        // By default this signal kills the process when a write passes the limit. Ignored, the
        // write fails with an error code that the library can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 8192;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        open_options o;
        o.mode = open_mode::exclusive;
        auto t = table::open(p, o);
        try {
            // The exit code carries the result: 0 for error 1105, 3 for another number, 4 when the
            // tag was added after all, and 1 from child_process for any other exception. _exit
            // skips the destructor of `t`, so the parent sees the files as the failed write left
            // them.
            t->add_tag({"c", "c"});
        } catch (const error& e) {
            ::_exit(e.number() == 1105 ? 0 : 3);
        }
        ::_exit(4);
    });
    // Waiting comes first: the child holds the table exclusively until it ends.
    EXPECT_EQ(child.wait(), 0);
    auto t = table::open(p);
    EXPECT_FALSE(t->has_tag("c")) << "the old index stays as it was";
}

} // namespace
