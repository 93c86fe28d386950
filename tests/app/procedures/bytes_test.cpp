/*
 * Checks that numbers packed into byte strings come out least significant byte first and can be
 * read back, and that hexadecimal digits become numbers.
 */
#include "app/procedures/bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(byte_strings, pack_and_unpack)
{
    // 258 is 1 * 256 + 2, so byte 2 precedes byte 1.
    EXPECT_EQ(tarnok::num2word(258), "\x02\x01"s);
    EXPECT_EQ(tarnok::num2word(0), "\0\0"s);
    EXPECT_EQ(tarnok::num2word(65535), "\xff\xff"s);
    EXPECT_EQ(tarnok::num2dword(-1), "\xff\xff\xff\xff"s);
    EXPECT_EQ(tarnok::num2dword(8), "\x08\0\0\0"s);
    EXPECT_EQ(tarnok::num2dword(0x12345678), "\x78\x56\x34\x12"s);
    EXPECT_EQ(tarnok::binstrtoint(tarnok::num2word(258)), 258u);
    EXPECT_EQ(tarnok::buf2word("\x02\x01"s), 258u);
    EXPECT_EQ(tarnok::str2word("\xff\x00"s), 255u);
    EXPECT_EQ(tarnok::buf2dword(tarnok::num2dword(4294967295LL)), 4294967295u);
    // The sign is lost on the way back: -2 returns as 4294967296 - 2.
    EXPECT_EQ(tarnok::buf2dword(tarnok::num2dword(-2)), 4294967294u);
    // Five bytes: 1 + 256^4 = 4294967297, more than 32 bits can hold.
    EXPECT_EQ(tarnok::binstrtoint("\x01\x00\x00\x00\x01"s), 4294967297u);
    EXPECT_EQ(tarnok::binstrtoint(""), 0u);
}

TEST(byte_strings, hex2dec)
{
    struct row
    {
        const char* digits;
        std::uint64_t value;
    };
    for (const row& r : {row{"0", 0}, row{"FF", 255}, row{"1A2B", 6699}, row{"ff", 255},
                         row{"", 0}, row{"FFFFFFFF", 4294967295u}}) {
        EXPECT_EQ(tarnok::hex2dec(r.digits), r.value) << r.digits;
    }
}

} // namespace
