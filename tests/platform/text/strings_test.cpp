#include "platform/text/strings.h"

#include <gtest/gtest.h>

namespace {

// "financiële" has its ë (2 bytes) at character 8; "€" takes 3 bytes.
const std::string fin = "financiële";
const std::string euro = "€ 12,50 €";

TEST(text_strings, len_counts_characters)
{
    EXPECT_EQ(text::len(""), 0u);
    EXPECT_EQ(text::len("abc"), 3u);
    EXPECT_EQ(text::len(fin), 10u);
    EXPECT_EQ(text::len(euro), 9u);
    EXPECT_EQ(text::len("😀x"), 2u);
    // A long ASCII run followed by multi-byte text exercises the word-at-a-time path.
    EXPECT_EQ(text::len(std::string(17, 'a') + fin + std::string(9, 'b')), 36u);
    // Stray bytes count as one character each.
    EXPECT_EQ(text::len("a\xe9z"), 3u);
    EXPECT_EQ(text::len("\xc3"), 1u);
}

TEST(text_strings, substr_left_right)
{
    struct row
    {
        long start, count;
        const char* expected;
    };
    const row rows[] = {
        {1, 4, "fina"}, {8, 1, "ë"}, {8, -1, "ële"},        {7, 3, "iël"},
        {10, 5, "e"},   {11, 1, ""}, {50, 2, ""},           {0, 2, "fi"},
        {-3, 1, "f"},   {1, 0, ""},  {1, 100, fin.c_str()},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text::substr(fin, r.start, r.count), r.expected) << r.start << "," << r.count;

    EXPECT_EQ(text::left(fin, 8), "financië");
    EXPECT_EQ(text::left(fin, 0), "");
    EXPECT_EQ(text::left(fin, -1), "");
    EXPECT_EQ(text::left(fin, 40), fin);
    EXPECT_EQ(text::right(fin, 3), "ële");
    EXPECT_EQ(text::right(fin, 0), "");
    EXPECT_EQ(text::right(fin, 40), fin);
    EXPECT_EQ(text::right(euro, 1), "€");
    EXPECT_EQ(text::right("a\xe9", 1), "\xe9");
    EXPECT_EQ(text::right("€\x82", 2), "€\x82"); // a stray continuation byte after €
}

TEST(text_strings, padding_cuts_or_fills_to_width_in_characters)
{
    EXPECT_EQ(text::padr(fin, 12), "financiële  ");
    EXPECT_EQ(text::padr(fin, 8), "financië");
    EXPECT_EQ(text::padr("ab", 4, U'€'), "ab€€");
    EXPECT_EQ(text::padr("ab", 0), "");
    EXPECT_EQ(text::padr("ab", -2), "");
    EXPECT_EQ(text::padl(fin, 12), "  financiële");
    EXPECT_EQ(text::padl(fin, 8), "financië"); // cuts on the right, as xBase does
    EXPECT_EQ(text::padl("7", 3, U'0'), "007");
    EXPECT_EQ(text::padc("ë", 4), " ë  ");
    EXPECT_EQ(text::padc("ab", 5, U'*'), "*ab**");
    EXPECT_EQ(text::padc(fin, 3), "fin");
    EXPECT_EQ(text::len(text::padr(euro, 20)), 20u);
}

TEST(text_strings, trims_remove_blanks_only)
{
    EXPECT_EQ(text::alltrim("  ë x  "), "ë x");
    EXPECT_EQ(text::ltrim("  ë x  "), "ë x  ");
    EXPECT_EQ(text::rtrim("  ë x  "), "  ë x");
    EXPECT_EQ(text::alltrim("    "), "");
    EXPECT_EQ(text::ltrim(""), "");
    EXPECT_EQ(text::rtrim("   "), "");
    EXPECT_EQ(text::alltrim("\tx\r\n "), "\tx\r\n");
}

TEST(text_strings, at_and_rat_give_character_positions)
{
    EXPECT_EQ(text::at("e", fin), 10);
    EXPECT_EQ(text::at("ë", fin), 8);
    EXPECT_EQ(text::at("n", fin), 3);
    EXPECT_EQ(text::at("n", fin, 2), 5);
    EXPECT_EQ(text::at("n", fin, 3), 0);
    EXPECT_EQ(text::at("€", euro, 2), 9);
    EXPECT_EQ(text::at("x", fin), 0);
    EXPECT_EQ(text::at("", fin), 0);
    EXPECT_EQ(text::at("a", "abc", 0), 0);
    EXPECT_EQ(text::at("aa", "aaaa", 2), 3); // no overlap
    EXPECT_EQ(text::rat("n", fin), 5);
    EXPECT_EQ(text::rat("n", fin, 2), 3);
    EXPECT_EQ(text::rat("n", fin, 3), 0);
    EXPECT_EQ(text::rat("€", euro), 9);
    EXPECT_EQ(text::rat("€", euro, 2), 1);
    EXPECT_EQ(text::rat("ële", fin), 8);
    EXPECT_EQ(text::rat("aa", "aaaa", 2), 1);
    EXPECT_EQ(text::rat("abcd", "abc"), 0);
    EXPECT_EQ(text::occurs("aa", "aaaa"), 2);
    EXPECT_EQ(text::occurs("€", euro), 2);
    EXPECT_EQ(text::occurs("", euro), 0);
    EXPECT_EQ(text::occurs("z", euro), 0);
}

TEST(text_strings, stuff_replaces_a_character_range)
{
    EXPECT_EQ(text::stuff(fin, 8, 1, "e"), "financiele");
    EXPECT_EQ(text::stuff(fin, 9, 0, "€"), "financië€le");
    EXPECT_EQ(text::stuff(fin, 1, 3, ""), "anciële");
    EXPECT_EQ(text::stuff(fin, 9, 50, "!"), "financië!");
    EXPECT_EQ(text::stuff(fin, 11, 0, "n"), "financiëlen");
    EXPECT_EQ(text::stuff(fin, 30, 2, "n"), "financiëlen");
    EXPECT_EQ(text::stuff("abc", 0, 1, "X"), "Xbc");
}

TEST(text_strings, strtran_chrtran_replicate)
{
    EXPECT_EQ(text::strtran(euro, "€", "EUR"), "EUR 12,50 EUR");
    EXPECT_EQ(text::strtran("aaa", "aa", "b"), "ba");
    EXPECT_EQ(text::strtran("abc", "", "x"), "abc");
    EXPECT_EQ(text::strtran("abc", "b", ""), "ac");
    EXPECT_EQ(text::chrtran(fin, "ëi", "eI"), "fInancIele");
    EXPECT_EQ(text::chrtran(euro, "€,", "E"), "E 1250 E"); // ',' has no partner: removed
    EXPECT_EQ(text::chrtran("abc", "a", "€"), "€bc");
    EXPECT_EQ(text::chrtran("aab", "aa", "xy"), "xxb"); // first mapping wins
    // ASCII characters mapped inside a text with longer ones, a stray byte and a tail.
    EXPECT_EQ(text::chrtran("financi\xc3\xable\r\xe2\x82\xac\x80 eind", "\r e", "_-"),
              "financi\xc3\xabl_\xe2\x82\xac\x80-ind");
    EXPECT_EQ(text::chrtran(fin, "", "x"), fin);
    EXPECT_EQ(text::replicate("ë-", 3), "ë-ë-ë-");
    EXPECT_EQ(text::replicate("x", 0), "");
    EXPECT_EQ(text::replicate("x", -1), "");
    EXPECT_EQ(text::space(3), "   ");
    EXPECT_EQ(text::space(-3), "");
}

TEST(text_strings, case_mapping_covers_western_european_letters)
{
    EXPECT_EQ(text::upper("financiële"), "FINANCIËLE");
    EXPECT_EQ(text::lower("FINANCIËLE"), "financiële");
    const std::string small = "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ";
    const std::string capital = "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸ";
    EXPECT_EQ(text::upper(small), capital);
    EXPECT_EQ(text::lower(capital), small);
    EXPECT_EQ(text::upper("šœž"), "ŠŒŽ");
    EXPECT_EQ(text::lower("ŠŒŽ"), "šœž");
    // No case pair: unchanged.
    EXPECT_EQ(text::upper("ß÷µ€ 1-z"), "ß÷µ€ 1-Z");
    EXPECT_EQ(text::lower("×€ A"), "×€ a");
    // Bytes that are not UTF-8 pass through untouched.
    EXPECT_EQ(text::upper("a\xe9z"), "A\xe9Z");
}

TEST(text_strings, ascii_case_mapping_leaves_other_bytes)
{
    EXPECT_EQ(text::upper_ascii("veld_1 é"), "VELD_1 é");
    EXPECT_EQ(text::lower_ascii("VELD_1 É"), "veld_1 É");
    EXPECT_EQ(text::upper_ascii("a\xe9z"), "A\xe9Z");
    EXPECT_EQ(text::upper_ascii('q'), 'Q');
    EXPECT_EQ(text::lower_ascii('@'), '@');
    EXPECT_TRUE(text::same_nocase_ascii("Veld_1", "vELD_1"));
    EXPECT_FALSE(text::same_nocase_ascii("é", "É")) << "only ASCII letters pair up";
    EXPECT_FALSE(text::same_nocase_ascii("veld", "veld "));
}

TEST(text_strings, case_blind_comparison_trims_as_asked)
{
    using text::trimming;
    struct
    {
        const char* a;
        const char* b;
        trimming ignore;
        bool same;
    } cases[] = {
        {"Zp", "zP", trimming::none, true},    {"financiële", "FINANCIËLE", trimming::none, true},
        {"zp ", "ZP", trimming::none, false},  {"zp  ", "ZP", trimming::right, true},
        {" zp", "ZP", trimming::right, false}, {"  zp ", "ZP", trimming::both, true},
        {"\tzp", "ZP", trimming::both, false}, {"\t zp\t", "ZP", trimming::both_and_tabs, true},
        {"   ", "", trimming::both, true},     {"z p", "zp", trimming::both_and_tabs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        EXPECT_EQ(text::same_nocase(c.a, c.b, c.ignore), c.same);
    }
}

TEST(text_strings, utf8_decoding_and_encoding)
{
    const char32_t samples[] = {U'a',   0x7F,   0x80,    0xEB,    0x7FF,   0x800,
                                0x20AC, 0xFFFD, 0x10000, 0x1F600, 0x10FFFF};
    for (char32_t c : samples) {
        std::string s;
        text::append_utf8(s, c);
        std::size_t pos = 0;
        EXPECT_EQ(text::decode_utf8(s, pos), c);
        EXPECT_EQ(pos, s.size());
        EXPECT_EQ(text::len(s), 1u);
    }
    // Overlong, surrogate, truncated and stray forms decode as U+FFFD.
    const char* bad[] = {"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xe2\x82", "\x80", "\xff"};
    for (const char* b : bad) {
        std::size_t pos = 0;
        EXPECT_EQ(text::decode_utf8(b, pos), 0xFFFDu) << b;
        EXPECT_GT(pos, 0u);
    }
    EXPECT_EQ(text::byte_offset(fin, 8), 9u);
    EXPECT_EQ(text::byte_offset(fin, 100), fin.size());
    EXPECT_EQ(text::byte_offset(std::string(20, 'x') + "ë", 21), 22u);
}

} // namespace

TEST(text_strings, xml_escaping_of_the_five_special_characters)
{
    EXPECT_EQ(text::xml_escaped(R"(Z&P <"a'b">)"), "Z&amp;P &lt;&quot;a&apos;b&quot;&gt;");
    EXPECT_EQ(text::xml_escaped("financiële"), "financiële");
}
