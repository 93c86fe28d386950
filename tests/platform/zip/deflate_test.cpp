/*
 * Deflates files written to a temporary folder and holds the result against zlib itself: the
 * output has to inflate as one raw stream to the same bytes, and the size and CRC that come with
 * it have to match. Generated data, with sizes laid around multiples of 512 KB, goes in through
 * one scratch file that each case overwrites. A second test compares the compressed length with
 * that of a single zlib stream, and the last one expects no result for a path that is missing or
 * is a folder.
 */
#include "platform/zip/deflate_p.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using zipfile::detail::deflate_file;

namespace {

// Random bytes with stretches repeated from up to 40 KB back, so that matches reach across
// chunk boundaries and beyond the window, and incompressible stretches between them.
std::string mixed_bytes(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s;
    s.reserve(size);
    while (s.size() < size) {
        // A run is 1 to 3000 bytes long, cut to what is left, so the string ends at exactly
        // `size`.
        const std::size_t run = std::min<std::size_t>(size - s.size(), 1 + gen() % 3000);
        if (s.size() > 40000 && gen() % 3 != 0) {
            // More than 40000 bytes exist here, so `from` cannot fall below zero. A run longer
            // than its distance back reads bytes it has just pushed and so repeats them.
            const std::size_t from = s.size() - 1 - gen() % 40000;
            for (std::size_t i = 0; i < run; ++i)
                s.push_back(s[from + i]);
        } else {
            for (std::size_t i = 0; i < run; ++i)
                s.push_back(static_cast<char>(gen()));
        }
    }
    return s;
}

// zlib's own inflate, as another zip reader would run it.
std::string zlib_inflate(const std::vector<unsigned char>& in, int& rc)
{
    z_stream z{};
    // Negative window bits make zlib expect raw deflate data without its own header and checksum,
    // as a zip member holds it; 15 stands for the 32 KB window.
    inflateInit2(&z, -15);
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    std::string out;
    unsigned char buf[65536];
    // Broken-off input ends the loop too: inflate then makes no progress and answers Z_BUF_ERROR.
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buf), sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    rc = rc == Z_STREAM_END && z.avail_in == 0 ? Z_STREAM_END : rc;
    inflateEnd(&z);
    return out;
}

std::uint32_t zlib_crc(const std::string& s)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

struct deflate_case
{
    const char* why;
    std::string bytes;
};

std::vector<deflate_case> cases()
{
    const std::size_t chunk = 512 * 1024;
    return {
        {"empty file", ""},
        {"one byte", "x"},
        {"blank-padded records", std::string(3 * chunk + 17, ' ')},
        {"exactly one chunk", mixed_bytes(chunk, 1)},
        {"a chunk and one byte", mixed_bytes(chunk + 1, 2)},
        {"many chunks with matches across their boundaries", mixed_bytes(9 * chunk + 12345, 3)},
    };
}

class member_deflate : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    fs::path write(const std::string& bytes)
    {
        fs::path p = fs::path(dir.path().toStdString()) / "member";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(member_deflate, the_stream_is_one_member_for_zlib_with_its_size_and_crc)
{
    for (auto& c : cases()) {
        auto d = deflate_file(write(c.bytes));
        ASSERT_TRUE(d) << c.why;
        EXPECT_EQ(d->size, c.bytes.size()) << c.why;
        EXPECT_EQ(d->crc, zlib_crc(c.bytes)) << c.why;
        int rc = 0;
        // Compared inside EXPECT_TRUE, so that a failure does not print megabytes.
        EXPECT_TRUE(zlib_inflate(d->data, rc) == c.bytes) << c.why;
        EXPECT_EQ(rc, Z_STREAM_END) << c.why << ": the stream ends where the member ends";
    }
}

TEST_F(member_deflate, the_chunks_cost_little_against_one_stream)
{
    const std::string bytes = mixed_bytes(6 * 1024 * 1024, 4);
    auto d = deflate_file(write(bytes));
    ASSERT_TRUE(d);
    // `size` goes in as the room in the buffer and comes back as the compressed length.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<Bytef> whole(size);
    ASSERT_EQ(compress2(whole.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                        static_cast<uLong>(bytes.size()), 1),
              Z_OK);
    EXPECT_LT(static_cast<double>(d->data.size()), 1.01 * static_cast<double>(size));
}

TEST_F(member_deflate, a_missing_file_gives_nothing)
{
    EXPECT_FALSE(deflate_file(fs::path(dir.path().toStdString()) / "missing"));
    EXPECT_FALSE(deflate_file(fs::path(dir.path().toStdString())));
}

} // namespace
