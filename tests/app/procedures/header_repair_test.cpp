// The repair of a table file's header: the tables are the engine's own, their headers
// damaged byte by byte.
#include "../datafolder_fixture.h"
#include "app/procedures/bytes.h"
#include "app/procedures/header_repair.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using tarnok::repareren;

class header_repair : public datafolder_test::datafolder
{
protected:
    // A file of `size` bytes whose header states count, header and record length; the
    // last byte is the end-of-file mark when asked. Hand-made: a header at odds with its
    // file is what a torn write leaves, and no writer of the program makes one.
    fs::path write(std::uint32_t count, std::uint32_t header_length, std::uint32_t record_length,
                   std::size_t size, bool mark = true)
    {
        std::string bytes(size, ' ');
        bytes.replace(0, 1, "\x03");
        bytes.replace(4, 4, tarnok::num2dword(count));
        bytes.replace(8, 2, tarnok::num2word(header_length));
        bytes.replace(10, 2, tarnok::num2word(record_length));
        if (mark && size > 12) bytes.back() = '\x1A';
        const fs::path file = data_ / "t.dbf";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }
    static long stored_count(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::string h(12, '\0');
        in.read(h.data(), 12);
        return static_cast<long>(tarnok::buf2dword(std::string_view(h).substr(4, 4)));
    }
};

TEST_F(header_repair, record_count_follows_the_whole_records)
{
    struct
    {
        const char* name;
        std::uint32_t count, header, record;
        std::size_t size;
        bool mark;
        const char* result;
        long after;
    } cases[] = {
        {"count too large", 20, 200, 100, 200 + 700 + 1, true, "", 7},
        {"count too small", 2, 200, 100, 200 + 700 + 1, true, "", 7},
        {"count exact", 7, 200, 100, 200 + 700 + 1, true, "Record count correct : 7", 7},
        // 799 bytes of records after the header: the eighth is torn, not rounded up.
        {"torn last record", 8, 200, 100, 1000, true, "", 7},
        {"no end-of-file mark", 0, 200, 100, 1000, false, "", 8},
        {"empty table", 3, 64, 10, 64 + 1, true, "", 0},
        {"header beyond the end", 5, 4000, 10, 100, true, "", 0},
        {"record length 0", 5, 200, 0, 1000, true, "Error in file header: record length is 0.", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = write(c.count, c.header, c.record, c.size, c.mark);
        EXPECT_EQ(repareren(file), c.result);
        EXPECT_EQ(stored_count(file), c.after);
        EXPECT_EQ(fs::file_size(file), c.size) << "only the count is written";
    }
}

TEST_F(header_repair, files_that_cannot_be_read)
{
    EXPECT_EQ(repareren(data_ / "none.dbf"), "File not found.");
    fs::create_directories(data_ / "folder.dbf");
    EXPECT_EQ(repareren(data_ / "folder.dbf"), "Unable to open file");
    std::ofstream(data_ / "short.dbf", std::ios::binary) << "\x03\x7a\x01";
    EXPECT_EQ(repareren(data_ / "short.dbf"), "Error reading file header.");
}

TEST_F(header_repair, a_table_with_a_damaged_count_opens_with_all_its_records)
{
    const fs::path file = make("r", "a C(5)", {{"een"}, {"twee"}, {"drie"}});
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4);
        f << tarnok::num2dword(1);
    }
    EXPECT_EQ(repareren(file), "");
    EXPECT_EQ(open("r")->reccount(), 3);
    EXPECT_EQ(repareren(file), "Record count correct : 3");
}

} // namespace
