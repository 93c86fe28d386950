/*
 * Checks what rtf::read and rtf::rtf2tekst make of stored fixtures, broken RTF and plain text.
 * Formats are held per character position, so a test finds a word in the text first and then asks
 * for the format at that position. The parameterised suites compare plain text alone; the single
 * tests look at formats, paragraphs, numbering, limits and the round trip through rtf::write.
 * RTF_FIXTURES, the fixture directory, must be defined by the build.
 */
#include "print_document.h"

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string fixture(const std::string& name)
{
    // Binary mode keeps the bytes as stored; text mode would turn CR LF into LF on Windows. A file
    // that does not open gives an empty string.
    std::ifstream in(std::string(RTF_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Position of the first character of `needle` in the document's plain text.
long find(const rtf::document& d, std::u32string_view needle)
{
    // Positions count code points, not bytes, and the first match wins. A needle that does not
    // occur gives npos, which becomes -1 here, so callers pass text that they know is present.
    return static_cast<long>(d.chars().find(needle));
}

// Pairs a file under RTF_FIXTURES with the text expected from it. CR LF stands between paragraphs
// and none follows the last one.
struct text_case
{
    const char* file;
    const char* plain;
};

class reader_fixtures : public testing::TestWithParam<text_case>
{
};

TEST_P(reader_fixtures, plain_text)
{
    EXPECT_EQ(rtf::rtf2tekst(fixture(GetParam().file)), GetParam().plain);
}

// The whole text is compared, so these cases also pin what belongs to it: hidden runs are kept
// (instruction_hidden.rtf), while list numbers and bullets are not text (numbered.rtf).
INSTANTIATE_TEST_SUITE_P(
    stored_texts, reader_fixtures,
    testing::Values(
        text_case{"item_fillin.rtf", "Levering van zand volgens {ophoogzand}, leverancier {....."},
        text_case{"instruction_hidden.rtf",
                  "De aannemer verwijdert de verharding. Aanwijzing: vermeld de soort. Het puin "
                  "wordt afgevoerd....(kies)\r\nTweede alinea met financi\u00eble gevolgen."},
        text_case{"tabs_indents.rtf",
                  "Gemeente\t:\tAmsterdam, dienst Infrastructuur met een lange omschrijving die "
                  "over de regel heen loopt\r\ningesprongen regel\r\ngecentreerd"},
        text_case{"numbered.rtf", "eerste punt\r\ntweede punt\r\nopsomming\r\ngewone alinea"},
        text_case{"colour_runs.rtf", "zwart rood groen vet geel schuin onder door H2O m3 "
                                     "schaduw \u20ac \u2265"},
        text_case{"unbalanced.rtf", "link groep binnen rest"}));

TEST(reader, fill_in_fields_keep_their_colours_and_size)
{
    const rtf::document d = rtf::read(fixture("item_fillin.rtf"));
    const rtf::rgb navy{0, 0, 128}, blue{0, 0, 255};
    const long brace = find(d, U"{ophoog");
    EXPECT_EQ(d.format_at(0).colour, navy);
    // The brace alone is blue. Looking one character further shows that the colour ends there and
    // does not spread into the field's name.
    EXPECT_EQ(d.format_at(brace).colour, blue);
    EXPECT_EQ(d.format_at(brace + 1).colour, navy);
    // Sizes are in half points, so 18 means 9 points.
    EXPECT_EQ(d.format_at(0).half_points, 18);
    EXPECT_EQ(d.format_at(0).font, "Arial");
}

TEST(reader, hidden_instruction_runs_stay_in_the_text)
{
    const rtf::document d = rtf::read(fixture("instruction_hidden.rtf"));
    const long hidden = find(d, U" Aanwijzing");
    const long shown = find(d, U" Het puin");
    EXPECT_FALSE(d.format_at(hidden - 1).hidden);
    // Goes through the run character by character, because a format lost halfway would not show at
    // its ends. The needles begin with a space since the change of format falls before that space.
    for (long i = hidden; i < shown; ++i)
        EXPECT_TRUE(d.format_at(i).hidden) << i;
    EXPECT_FALSE(d.format_at(shown).hidden);
    EXPECT_TRUE(d.format_at(find(d, U"(kies)")).hidden);
    EXPECT_EQ(d.paragraph_count(), 2);
}

TEST(reader, tabs_and_indents)
{
    const rtf::document d = rtf::read(fixture("tabs_indents.rtf"));
    ASSERT_EQ(d.paragraph_count(), 3);
    // \li2250\fi-2250: the first line at 0, the following lines 2250 twips further.
    EXPECT_EQ(d.paragraph(0).indent, 0);
    EXPECT_EQ(d.paragraph(0).hanging, 2250);
    // Stops are in twips, 1440 to the inch. The alignment is left out of the braces and so takes
    // its default.
    EXPECT_EQ(d.paragraph(0).tabs, (std::vector<rtf::tab_stop>{{750}, {2250}}));
    EXPECT_EQ(d.paragraph(1).indent, 375);
    EXPECT_EQ(d.paragraph(1).hanging, 0);
    EXPECT_TRUE(d.paragraph(1).tabs.empty()); // \pard dropped them
    EXPECT_EQ(d.paragraph(2).align, rtf::alignment::centre);
    // Character formats of a later paragraph are reached through its start position in the whole
    // text.
    const long centred = d.paragraph_start(2);
    EXPECT_EQ(d.format_at(centred).font, "Times New Roman");
    EXPECT_EQ(d.format_at(centred).half_points, 24);
}

TEST(reader, numbered_paragraphs_and_their_labels)
{
    const rtf::document d = rtf::read(fixture("numbered.rtf"));
    ASSERT_EQ(d.paragraph_count(), 4);
    EXPECT_EQ(d.paragraph(0).number, rtf::numbering::arabic);
    EXPECT_EQ(d.paragraph(1).number, rtf::numbering::arabic);
    EXPECT_EQ(d.paragraph(2).number, rtf::numbering::bullet);
    EXPECT_EQ(d.paragraph(3).number, rtf::numbering::none);
    // Labels are worked out from the paragraph formats, as the text holds none: the second arabic
    // paragraph counts on from the first and gets 2.
    EXPECT_EQ(d.label_of(0), U"1.");
    EXPECT_EQ(d.label_of(1), U"2.");
    EXPECT_EQ(d.label_of(2), U"\u2022");
    EXPECT_EQ(d.paragraph(0).hanging, 300);
}

TEST(reader, numbering_labels_per_kind)
{
    using rtf::numbering;
    // After z the letters go on as in spreadsheet columns: 28 = 26 + 2 gives "ab".
    EXPECT_EQ(rtf::numbering_label(numbering::lower_letter, 28), U"ab.");
    EXPECT_EQ(rtf::numbering_label(numbering::upper_letter, 3), U"C.");
    EXPECT_EQ(rtf::numbering_label(numbering::lower_roman, 14), U"xiv.");
    EXPECT_EQ(rtf::numbering_label(numbering::upper_roman, 1999), U"MCMXCIX.");
    // Roman numerals have no zero, so the label falls back to the digit.
    EXPECT_EQ(rtf::numbering_label(numbering::upper_roman, 0), U"0.");
    EXPECT_EQ(rtf::numbering_label(numbering::none, 1), U"");
}

TEST(reader, character_formats)
{
    const rtf::document d = rtf::read(fixture("colour_runs.rtf"));
    auto at = [&](std::u32string_view s) { return d.format_at(find(d, s)); };
    // A colour without a value means automatic, which differs from an explicit black.
    EXPECT_FALSE(at(U"zwart").colour.has_value());
    EXPECT_EQ(at(U"rood").colour, (rtf::rgb{255, 0, 0}));
    EXPECT_TRUE(at(U"groen").bold);
    EXPECT_EQ(at(U"groen").colour, (rtf::rgb{0, 128, 0}));
    EXPECT_FALSE(at(U" geel").colour.has_value()); // \cf0: automatic again
    EXPECT_EQ(at(U"geel").background, (rtf::rgb{255, 255, 0}));
    EXPECT_FALSE(at(U" schuin").background.has_value());
    EXPECT_TRUE(at(U"schuin").italic);
    EXPECT_TRUE(at(U"onder").underline);
    EXPECT_TRUE(at(U"door").strike);
    // Each needle carries a neighbour to hit the right character: "2O" is the 2 of H2O, "O m" the
    // O after it and "3 " the 3 of m3.
    EXPECT_EQ(at(U"2O").vertical, rtf::script::subscript);
    EXPECT_EQ(at(U"O m").vertical, rtf::script::normal);
    EXPECT_EQ(at(U"3 ").vertical, rtf::script::superscript);
    EXPECT_TRUE(at(U"schaduw").shadow);
    EXPECT_FALSE(at(U" \u20ac").shadow);
}

struct malformed_case
{
    std::string rtf;
    std::string plain;
};

class reader_malformed : public testing::TestWithParam<malformed_case>
{
};

TEST_P(reader_malformed, reads_what_it_can)
{
    EXPECT_EQ(rtf::read(GetParam().rtf).plain_text(), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    cases, reader_malformed,
    testing::Values(
        malformed_case{"{\\rtf1 abc", "abc"},       // group never closed
        malformed_case{"{\\rtf1 abc}}}def", "abc"}, // text after the end
        malformed_case{"{\\rtf1 {{{{a}", "a"}, malformed_case{"{\\rtf1 a}b}", "a"},
        malformed_case{"{\\rtf1 \\b99999999999999999999 x}", "x"}, // huge number
        malformed_case{"{\\rtf1 a\\'zzb}", "azzb"},                // \' without hex digits
        malformed_case{"{\\rtf1 a\\", "a"},                        // backslash at the end
        malformed_case{"{\\rtf1 a{\\*\\unknown b}c}", "ac"},       // ignorable destination
        malformed_case{"{\\rtf1 a{\\unknown b}c}", "abc"},         // unknown word only
        malformed_case{"{\\rtf1 a\\zzzz-77777777777 b}", "ab"},
        malformed_case{"{\\rtf1 \\u8364?}", "\u20ac"},
        malformed_case{"{\\rtf1 \\uc0\\u8364 x}", "\u20acx"},
        malformed_case{"{\\rtf1 \\uc2\\u8364\\'80?x}", "\u20acx"}, // two fallback bytes
        malformed_case{"{\\rtf1 \\u-10179?\\u-8704?}", "\U0001F600"},
        malformed_case{"{\\rtf1 \\u-10179?x}", "\uFFFDx"}, // lone high surrogate
        malformed_case{"{\\rtf1 \\u99999999?}", "\uFFFD"},
        malformed_case{"{\\rtf1 a\\par}", "a"}, // final \par adds nothing
        malformed_case{"{\\rtf1 a\\par\\par}", "a\r\n"},
        malformed_case{"{\\rtf1 a\\line b\\tab c}", "a\vb\tc"},
        malformed_case{"{\\rtf1 \\'93x\\'94 a\\~b\\_c}", "\u201cx\u201d a\u00a0b\u2011c"},
        malformed_case{"{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\t\r\nc"},
        malformed_case{"{\\rtf1 raw\r\nbreaks\\\r\nignored}", "rawbreaks\r\nignored"},
        malformed_case{"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red300;}"
                       "\\f7\\cf9\\highlight-1 x}",
                       "x"}, // numbers that name nothing
        malformed_case{"{\\rtf1{\\pntext 9.\\tab}geen nummering}", "9.\tgeen nummering"}));

TEST(reader, deep_nesting_and_long_words)
{
    // A reader that called itself for each group could exhaust the stack at 100,000 levels.
    std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}');
    EXPECT_EQ(rtf::read(deep).plain_text(), "x");
    // The unknown word is dropped together with the space that ends it, so only y remains.
    std::string word = "{\\rtf1 \\" + std::string(10000, 'a') + " y}";
    EXPECT_EQ(rtf::read(word).plain_text(), "y");
}

TEST(reader, unknown_numbers_do_not_leak_into_formats)
{
    const rtf::document d = rtf::read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs99999 \\li99999999 x}");
    // The input goes far beyond both limits, and only the upper bounds are pinned: 3276 half
    // points are 1638 points, and 31680 twips are 22 inches.
    EXPECT_LE(d.format_at(0).half_points, 3276);
    EXPECT_LE(d.paragraph(0).indent, 31680);
}

TEST(reader, plain_text_is_taken_as_plain_text)
{
    rtf::char_format f;
    f.font = "Tahoma";
    f.half_points = 18;
    const rtf::document d = rtf::read("a\rb\nc\r\nd {\\b x}", f);
    // CR, LF and CR LF each count as one break and come out as CR LF, so three breaks give four
    // paragraphs. The \b stays as text because the input does not begin as RTF.
    EXPECT_EQ(d.plain_text(), "a\r\nb\r\nc\r\nd {\\b x}");
    EXPECT_EQ(d.paragraph_count(), 4);
    EXPECT_EQ(d.format_at(0), f);
    // Only a text that begins exactly with "{\rtf" is RTF.
    EXPECT_EQ(rtf::read(" {\\rtf1 x}").plain_text(), " {\\rtf1 x}");
    // The check is case-sensitive, and the version digit after "{\rtf" is not needed.
    EXPECT_FALSE(rtf::is_rtf("{\\RTF1 x}"));
    EXPECT_TRUE(rtf::is_rtf("{\\rtf"));
}

TEST(reader, rtf_starts_from_the_plain_font)
{
    rtf::char_format f;
    f.font = "Verdana";
    f.half_points = 22;
    // The second argument is also the starting format for RTF: this input names no font or size,
    // so those of f remain.
    const rtf::document d = rtf::read("{\\rtf1 x}", f);
    EXPECT_EQ(d.format_at(0).font, "Verdana");
    EXPECT_EQ(d.format_at(0).half_points, 22);
    EXPECT_FALSE(d.format_at(0).bold);
}

TEST(rtf2tekst, plain_text_comes_back_unchanged)
{
    // Unlike rtf::read, which turns a lone CR into CR LF, rtf2tekst hands back text that is not
    // RTF as it came.
    EXPECT_EQ(rtf::rtf2tekst("regel 1\rregel 2"), "regel 1\rregel 2");
    EXPECT_EQ(rtf::rtf2tekst(""), "");
}

TEST(rtf2tekst, check_blanks_control_characters_but_tab_and_line_ends)
{
    // With true as second argument each control character becomes one space, so the length stays
    // the same.
    EXPECT_EQ(rtf::rtf2tekst("a\fb\tc\r\nd\x01", true), "a b\tc\r\nd ");
    // The form feed is written as \'0c here, so the blanking must also reach characters that come
    // from escapes.
    EXPECT_EQ(rtf::rtf2tekst("{\\rtf1 a\\'0cb\\tab c\\par d}", true), "a b\tc\r\nd");
    EXPECT_EQ(rtf::rtf2tekst("{\\rtf1 a\\'0cb}"), "a\fb");
}

// Inputs the fuzz target once failed on; each must read and survive a round trip.
TEST(reader, fuzz_findings)
{
    const std::filesystem::path dir = std::filesystem::path(RTF_FIXTURES) / "findings";
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string in = fixture("findings/" + entry.path().filename().string());
        const rtf::document first = rtf::read(in);
        // Compares documents and not RTF strings, since the writer may spell the same content
        // differently from the input.
        EXPECT_EQ(rtf::read(rtf::write(first)), first) << entry.path();
        ++n;
    }
    // Without this count the test would pass on an empty directory.
    EXPECT_GT(n, 0);
}

} // namespace
