#include "print_document.h"

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(RTF_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replace_all(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

long find(const rtf::document& d, std::u32string_view needle)
{
    return static_cast<long>(d.chars().find(needle));
}

const rtf::rgb edit_colour{0, 0, 255};
const rtf::rgb instruction_colour{0, 128, 0};

// "Zie " + hidden "aanwijzing" + " verder", all in the edit colour.
rtf::document line_with_instruction()
{
    rtf::char_format f;
    f.colour = edit_colour;
    rtf::document d;
    d.append(U"Zie ", f);
    f.hidden = true;
    d.append(U"aanwijzing", f);
    f.hidden = false;
    d.append(U" verder", f);
    return d;
}

TEST(writer, header_and_tables_in_the_stored_dialect)
{
    rtf::char_format f;
    f.colour = edit_colour;
    rtf::document d;
    d.append(U"a", f);
    f.colour = rtf::rgb{255, 0, 0};
    f.font = "Times New Roman";
    d.append(U"b", f);
    const std::string out = rtf::write(d);
    EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"
                        "{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find("{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\\cf1"), std::string::npos);
    EXPECT_NE(out.find("\\cf2"), std::string::npos);
    EXPECT_EQ(out.back(), '}');
}

TEST(writer, no_colour_table_without_colours)
{
    rtf::document d;
    d.append(U"x", {});
    EXPECT_EQ(rtf::write(d).find("colortbl"), std::string::npos);
}

TEST(writer, hidden_and_shadow_switches)
{
    const std::string out = rtf::write(line_with_instruction());
    EXPECT_NE(out.find("\\v aanwijzing\\v0  verder"), std::string::npos) << out;

    rtf::char_format f;
    rtf::document d;
    d.append(U"a", f);
    f.shadow = true;
    f.bold = true;
    d.append(U"b", f);
    const std::string shadowed = rtf::write(d);
    EXPECT_NE(shadowed.find("\\b\\shad b"), std::string::npos) << shadowed;
    d.append(U"c", {});
    EXPECT_NE(rtf::write(d).find("\\shad0"), std::string::npos);
}

struct escape_case
{
    std::u32string text;
    std::string written;
};

class writer_escapes : public testing::TestWithParam<escape_case>
{
};

TEST_P(writer_escapes, characters)
{
    rtf::document d;
    d.append(GetParam().text, {});
    const std::string out = rtf::write(d);
    EXPECT_NE(out.find(GetParam().written), std::string::npos) << out;
    EXPECT_EQ(rtf::read(out), d);
}

INSTANTIATE_TEST_SUITE_P(
    cases, writer_escapes,
    testing::Values(escape_case{U"{veld}", "\\{veld\\}"}, escape_case{U"a\\b", "a\\\\b"},
                    escape_case{U"financi\u00eble", "financi\\'eble"},
                    escape_case{U"\u20ac 5", "\\'80 5"}, escape_case{U"\u2265", "\\u8805?"},
                    escape_case{U"\u0141", "\\u321?"}, escape_case{U"\uFB01", "\\u-1279?"},
                    escape_case{U"\U0001F600", "\\u-10179?\\u-8704?"},
                    escape_case{U"a\tb", "a\\tab b"}, escape_case{U"a\vb", "a\\line b"},
                    escape_case{U"a\r\nb", "a\\par\r\nb\\par"}, escape_case{U"\f", "\\'0c"}));

// The instruction-text conversion of the line formatter is a string rewrite of the
// writer's RTF: it must find what it looks for and give shadowed text in colour 2.
TEST(writer, instruction_conversion_by_string_rewrite)
{
    std::string out = rtf::write(line_with_instruction());
    const std::string table = "\\colortbl ;\\red0\\green0\\blue255;";
    ASSERT_NE(out.find(table), std::string::npos) << out;
    out = replace_all(out, table, table + "\\red0\\green128\\blue0;");
    out = replace_all(out, "\\v0", "\\shad0");
    out = replace_all(out, "\\v ", "\\shad ");
    out = replace_all(out, "\\shad0", "\\shad0\\cf1");
    out = replace_all(out, "\\shad ", "\\shad\\cf2 ");

    const rtf::document d = rtf::read(out);
    EXPECT_EQ(d.plain_text(), "Zie aanwijzing verder");
    const rtf::char_format& instruction = d.format_at(find(d, U"aanwijzing"));
    EXPECT_TRUE(instruction.shadow);
    EXPECT_FALSE(instruction.hidden);
    EXPECT_EQ(instruction.colour, instruction_colour);
    const rtf::char_format& after = d.format_at(find(d, U" verder"));
    EXPECT_FALSE(after.shadow);
    EXPECT_EQ(after.colour, edit_colour);

    // And back: shadow switches become hidden ones again.
    std::string back = rtf::write(d);
    back = replace_all(back, "\\shad0", "\\v0");
    back = replace_all(back, "\\shad ", "\\v ");
    EXPECT_TRUE(rtf::read(back).format_at(find(d, U"aanwijzing")).hidden) << back;
}

// The print renderer cuts hidden text out of the RTF from "\v " through "\v0".
TEST(writer, hidden_text_cut_from_the_rtf)
{
    std::string out = rtf::write(line_with_instruction());
    const auto from = out.find("\\v ");
    const auto to = out.find("\\v0", from);
    ASSERT_NE(to, std::string::npos);
    out.erase(from, to + 3 - from);
    // The blank that ended "\\v0" is text once the switch has gone.
    EXPECT_EQ(rtf::rtf2tekst(out), "Zie   verder");
}

TEST(writer, numbering_survives_and_falls_back_to_text)
{
    rtf::document d = rtf::read("eerste\r\ntweede");
    d.paragraph(0).number = d.paragraph(1).number = rtf::numbering::lower_letter;
    const std::string out = rtf::write(d);
    EXPECT_NE(out.find("{\\pntext\\f0 a.\\tab}"), std::string::npos) << out;
    EXPECT_NE(out.find("{\\pntext\\f0 b.\\tab}"), std::string::npos) << out;
    EXPECT_EQ(rtf::read(out), d);
    // Without the numbering destination a reader shows the numbers as text.
    EXPECT_EQ(rtf::rtf2tekst(replace_all(out, "\\*\\pn", "")), "a.\teerste\r\nb.\ttweede");
}

TEST(writer, paragraph_measures_in_rtf_terms)
{
    rtf::document d = rtf::read("x");
    d.paragraph(0).indent = 300;
    d.paragraph(0).hanging = 450;
    d.paragraph(0).right_indent = 150;
    d.paragraph(0).tabs = {{750}, {2250}};
    d.paragraph(0).align = rtf::alignment::right;
    const std::string out = rtf::write(d);
    EXPECT_NE(out.find("\\pard\\ri150\\li750\\fi-450\\tx750\\tx2250\\qr "), std::string::npos)
        << out;
    EXPECT_EQ(rtf::read(out), d);
}

TEST(writer, empty_text)
{
    rtf::char_format base;
    base.font = "Verdana";
    base.half_points = 18;
    const std::string out = rtf::write(rtf::document{}, base);
    EXPECT_NE(out.find("Verdana"), std::string::npos);
    const rtf::document back = rtf::read(out);
    EXPECT_EQ(back.size(), 0);
    EXPECT_EQ(back.paragraph_count(), 1);
}

class round_trip : public testing::TestWithParam<const char*>
{
};

TEST_P(round_trip, reading_what_was_written_gives_the_same_text_and_formats)
{
    const rtf::document first = rtf::read(fixture(GetParam()));
    const std::string written = rtf::write(first);
    EXPECT_EQ(rtf::read(written), first) << written;
    EXPECT_EQ(rtf::write(rtf::read(written)), written);
}

INSTANTIATE_TEST_SUITE_P(fixtures, round_trip,
                         testing::Values("item_fillin.rtf", "instruction_hidden.rtf",
                                         "tabs_indents.rtf", "numbered.rtf", "colour_runs.rtf",
                                         "unbalanced.rtf", "plain_fillin.txt"));

TEST(round_trip, every_attribute)
{
    rtf::document d;
    rtf::char_format f;
    auto add = [&](const char32_t* s) { d.append(s, f); };
    add(U"plain ");
    f.bold = true, add(U"b ");
    f.italic = true, add(U"bi ");
    f.bold = f.italic = false;
    f.underline = true, add(U"u ");
    f.underline = false, f.strike = true, add(U"s ");
    f.strike = false, f.protect = true, add(U"p ");
    f.protect = false, f.vertical = rtf::script::subscript, add(U"2");
    f.vertical = rtf::script::superscript, add(U"3");
    f.vertical = rtf::script::normal, f.half_points = 17, add(U" klein");
    f.font = "Courier New", f.colour = rtf::rgb{1, 2, 3}, f.background = rtf::rgb{4, 5, 6};
    add(U" kleur");
    f.background.reset(), f.hidden = true, f.shadow = true, add(U" beide");
    d.append_break(f, rtf::para_format{});
    f = {};
    add(U"tweede");
    EXPECT_EQ(rtf::read(rtf::write(d)), d) << rtf::write(d);
}

} // namespace
