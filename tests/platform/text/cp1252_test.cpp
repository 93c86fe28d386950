#include "platform/text/cp1252.h"

#include "platform/text/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(text_cp1252, every_byte_round_trips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = text::from_cp1252(all);
    EXPECT_EQ(text::len(utf8), 256u);
    EXPECT_TRUE(text::fits_cp1252(utf8));
    EXPECT_EQ(text::to_cp1252(utf8), all);
    // One byte at a time too, so that no byte depends on its neighbours.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(text::to_cp1252(text::from_cp1252(one)), one) << b;
    }
}

TEST(text_cp1252, high_block_maps_to_the_windows_characters)
{
    struct row
    {
        unsigned char byte;
        char32_t code_point;
    };
    const row rows[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E},
        {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
        {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
        {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
        {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xEB, 0x00EB}, {0xFF, 0x00FF},
    };
    for (const auto& r : rows) {
        const std::string utf8 = text::from_cp1252(std::string(1, static_cast<char>(r.byte)));
        std::size_t pos = 0;
        EXPECT_EQ(text::decode_utf8(utf8, pos), r.code_point) << int(r.byte);
        EXPECT_EQ(pos, utf8.size());
    }
}

TEST(text_cp1252, mixed_text_both_ways)
{
    const std::string bytes = "financi\xEBle \x80 12,50 \x93ok\x94";
    const std::string utf8 = "financiële € 12,50 “ok”";
    EXPECT_EQ(text::from_cp1252(bytes), utf8);
    EXPECT_EQ(text::to_cp1252(utf8), bytes);
    EXPECT_EQ(text::from_cp1252("plain ascii"), "plain ascii");
    EXPECT_EQ(text::from_cp1252(""), "");

    std::string out = "x";
    text::append_from_cp1252(out, "\xEB");
    text::append_from_cp1252(out, "y");
    EXPECT_EQ(out, "xëy");
}

TEST(text_cp1252, characters_outside_the_code_page)
{
    EXPECT_EQ(text::to_cp1252("a😀b"), "a?b");
    EXPECT_EQ(text::to_cp1252("Ωx"), "?x");
    EXPECT_EQ(text::to_cp1252("\xC2\x80"), "?"); // U+0080 is not where € lives
    EXPECT_EQ(text::to_cp1252("a\xFFz"), "a?z"); // not UTF-8
    EXPECT_FALSE(text::fits_cp1252("ëΩ"));
    EXPECT_FALSE(text::fits_cp1252("\xC2\x80"));
    EXPECT_TRUE(text::fits_cp1252("€ ë Ÿ"));
    EXPECT_TRUE(text::fits_cp1252(""));
}

} // namespace
