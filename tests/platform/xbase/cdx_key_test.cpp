/*
 * Checks the functions that turn numbers, dates, text and logicals into index key bytes, where a
 * plain byte comparison has to give the order of the values. The number form is the base: a date
 * is keyed as the number of its day, so date keys are held against number keys. The last test
 * takes the other road to the same bytes, storing rows in a real table and comparing the keys of
 * its tags with what these functions return.
 */
#include "platform/xbase/cdx_key.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace xbase {
namespace {

TEST(cdx_key, numbers_compare_as_bytes_in_value_order_and_round_trip)
{
    // Must rise strictly, as each value is compared with the one before it. Negative zero is
    // therefore tested apart.
    const std::vector<double> sorted = {-std::numeric_limits<double>::infinity(),
                                        -1e300,
                                        -123456.789,
                                        -1.5,
                                        -1.0,
                                        -1e-300,
                                        0.0,
                                        1e-300,
                                        0.5,
                                        1.0,
                                        2.0,
                                        2.675,
                                        999999999.99,
                                        1e300,
                                        std::numeric_limits<double>::infinity()};
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::string k = cdx_number_key(sorted[i]);
        ASSERT_EQ(k.size(), 8u);
        EXPECT_EQ(cdx_number_from_key(k), sorted[i]);
        if (i > 0) {
            const std::string prev = cdx_number_key(sorted[i - 1]);
            // std::string compares its chars as unsigned bytes, so BF counts as more than 40.
            // Neighbours are enough, the order being transitive.
            EXPECT_LT(prev, k) << sorted[i - 1] << " vs " << sorted[i];
        }
    }
    // The two zeros are equal but differ in their sign bit; left as they are they would give one
    // value two keys.
    EXPECT_EQ(cdx_number_key(-0.0), cdx_number_key(0.0));
    // The published form: 1.0 is 3FF0... with the sign bit set, -1.0 is BFF0... inverted.
    EXPECT_EQ(cdx_number_key(1.0), std::string("\xBF\xF0\0\0\0\0\0\0", 8));
    // BF F0 00 inverted is 40 0F FF. The first byte 40 sorts below the BF of 1.0, and inverting
    // also puts larger negatives first. The length is given because a literal with zero bytes
    // would otherwise end early.
    EXPECT_EQ(cdx_number_key(-1.0), std::string("\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8));
}

TEST(cdx_key, dates_are_julian_day_numbers_and_empty_sorts_first)
{
    const text::date leap = text::date::from_ymd(2024, 2, 29);
    // 1 January 2024 is day 2460311; 29 February comes 59 days later, at 2460370.
    EXPECT_EQ(cdx_date_key(leap), cdx_number_key(2460370.0));
    EXPECT_EQ(cdx_date_from_key(cdx_date_key(leap)), leap);
    EXPECT_TRUE(cdx_date_from_key(cdx_date_key(text::date())).empty());
    EXPECT_LT(cdx_date_key(text::date()), cdx_date_key(text::date::from_ymd(1, 1, 1)));
    EXPECT_LT(cdx_date_key(text::date::from_ymd(1999, 12, 31)),
              cdx_date_key(text::date::from_ymd(2000, 1, 1)));
}

TEST(cdx_key, character_keys_are_cp1252_cut_or_padded)
{
    struct
    {
        const char* utf8;
        // Counts bytes after conversion, not UTF-8 bytes: the ë takes two bytes in UTF-8 and one,
        // EB, in the key, so a cut at 8 keeps "financi" and the whole ë. The euro sign shrinks
        // from three bytes to one, 80, which leaves "€ 5" one blank short of 4.
        int length;
        std::string bytes;
    } cases[] = {
        {"abc", 5, "abc  "},
        {"financi\xC3\xABle", 10, "financi\xEBle"},
        {"financi\xC3\xABle", 8, "financi\xEB"},
        {"", 3, "   "},
        {"\xE2\x82\xAC 5", 4, "\x80 5 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cdx_character_key(c.utf8, c.length), c.bytes) << c.utf8;
}

TEST(cdx_key, logicals_and_pad_bytes)
{
    EXPECT_LT(cdx_logical_key(false), cdx_logical_key(true));
    EXPECT_EQ(cdx_logical_key(true), "T");
    EXPECT_EQ(cdx_pad_byte(cdx_key_kind::character), ' ');
    EXPECT_EQ(cdx_pad_byte(cdx_key_kind::number), 0);
    EXPECT_EQ(cdx_pad_byte(cdx_key_kind::date), 0);
}

// The table's tags hand their keys to the index file as they are: both must make the
// same bytes for every key kind.
TEST(cdx_key, agree_with_the_tables_key_bytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = std::filesystem::path(folder.path().toStdString()) / "k.dbf";
    table::create(path, parse_field_list("c C(6); n N(10,3); d D; l L"));
    {
        open_options o;
        o.mode = open_mode::exclusive;
        o.tags = {{"c", "c"}, {"n", "n"}, {"d", "d"}, {"l", "l"}};
        auto t = table::open(path, o);
        struct row
        {
            const char* c;
            double n;
            text::date d;
            bool l;
        };
        // The numbers fit N(10,3) without rounding, 123456.789 filling all ten places, so the
        // stored value can give the same key as the double.
        const row rows[] = {{"caf\xC3\xA9", -12.5, text::date::from_ymd(2024, 2, 29), true},
                            {"", 0.0, text::date(), false},
                            {"abcdef", 123456.789, text::date::from_ymd(1900, 1, 1), true}};
        for (const row& r : rows) {
            t->append_blank();
            t->set("c", value(std::string(r.c)));
            t->set("n", value(r.n));
            t->set("d", value(r.d));
            t->set("l", value(r.l));
            // The length 6 is the width of field c: "café" becomes four bytes and two blanks.
            EXPECT_EQ(t->key_bytes("c"), cdx_character_key(r.c, 6));
            EXPECT_EQ(t->key_bytes("n"), cdx_number_key(r.n));
            EXPECT_EQ(t->key_bytes("d"), cdx_date_key(r.d));
            EXPECT_EQ(t->key_bytes("l"), cdx_logical_key(r.l));
        }
    }
}

} // namespace
} // namespace xbase
