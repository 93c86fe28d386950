// What a text from another word processor carries beyond characters and fonts: code
// pages of its \'hh bytes, aligned tab stops, paragraph spacing and tables. Each is read
// into the document, written in a form a reader of the same code page takes, and read
// back to the same document.

#include "print_document.h"

#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

#include <gtest/gtest.h>

namespace {

using stop = rtf::tab_stop;

const std::string fonts = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                          "{\\f1\\fswiss\\fcharset238 Arial CE;}{\\f2\\fcharset204 Arial Cyr;}"
                          "{\\f3\\fcharset161 Arial Greek;}{\\f4\\fcharset162 Arial Tur;}"
                          "{\\f5\\fcharset186 Arial Baltic;}{\\f6\\fcharset128 MS Gothic;}}";

struct kept_case
{
    const char* name;
    std::string rtf;
    std::u32string text;
    rtf::para_format first; // of the first paragraph
    const char* written;    // what the writer must say for it
};

const rtf::table_row two_cells{{2000, 4500}, -108, 108, {}};

// The second cell with a red top border, a black left one of a pixel and grey shading.
const rtf::table_row looked_cells = [] {
    rtf::table_row r = two_cells;
    r.cells.resize(2);
    r.cells[1].sides[rtf::cell_look::top] = {30, rtf::rgb{255, 0, 0}};
    r.cells[1].sides[rtf::cell_look::left] = {15, std::nullopt};
    r.cells[1].shading = rtf::rgb{192, 192, 192};
    return r;
}();

template <class F> rtf::para_format para(F set)
{
    rtf::para_format f;
    set(f);
    return f;
}

const kept_case kept_cases[] = {
    {"document_code_page_1250",
     "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Gy\\'f5r \\'9a\\'e6\\par}",
     U"Gy\u0151r \u0161\u0107",
     {},
     "\\ansicpg1250"},
    {"font_charset_238_in_a_1252_document",
     fonts + "\\f1 \\'e6\\f0 \\'e6\\par}",
     U"\u0107\u00e6",
     {},
     "\\fcharset238 Arial CE;"},
    {"cyrillic_1251", fonts + "\\f2 \\'c6\\'e0\\par}", U"\u0416\u0430", {}, "\\'c6\\'e0"},
    {"greek_1253", fonts + "\\f3 \\'e1\\'e2\\par}", U"\u03b1\u03b2", {}, "\\'e1\\'e2"},
    {"turkish_1254", fonts + "\\f4 \\'fe\\'f0\\par}", U"\u015f\u011f", {}, "\\'fe\\'f0"},
    {"baltic_1257", fonts + "\\f5 \\'e8\\'f0\\par}", U"\u010d\u0161", {}, "\\'e8\\'f0"},
    {"double_byte_932",
     fonts + "\\f6 \\'82\\'a0\\'82\\'a2\\par}",
     U"\u3042\u3044",
     {},
     "\\'82\\'a0\\'82\\'a2"},
    {"unicode_with_a_two_byte_stand_in",
     fonts + "\\f6\\uc2\\u12354 \\'82\\'a0x\\par}",
     U"\u3042x",
     {},
     "\\'82\\'a0x"},
    {"right_centre_and_decimal_tab_stops",
     fonts + "\\pard\\tqr\\tx5000\\tqc\\tx3000\\tqdec\\tx7000\\tx1000 a\\tab b\\par}", U"a\tb",
     para([](auto& f) {
         f.tabs = {{1000, stop::kind::left},
                   {3000, stop::kind::centre},
                   {5000, stop::kind::right},
                   {7000, stop::kind::decimal}};
     }),
     "\\tqc\\tx3000\\tqr\\tx5000\\tqdec\\tx7000"},
    {"space_before_after_and_exact_line_spacing",
     fonts + "\\pard\\sb120\\sa240\\sl-300\\slmult0 a\\par}", U"a", para([](auto& f) {
         f.space_before = 120;
         f.space_after = 240;
         f.line_spacing = -300;
     }),
     "\\sb120\\sa240\\sl-300"},
    {"multiple_line_spacing", fonts + "\\pard\\sl360\\slmult1 a\\par}", U"a", para([](auto& f) {
         f.line_spacing = 360;
         f.line_multiple = true;
     }),
     "\\sl360\\slmult1"},
    {"a_table_row_and_a_paragraph_after_it",
     fonts + "\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4500\\pard\\intbl een\\cell "
             "twee\\cell\\row\\pard na\\par}",
     U"een\ttwee\t\r\nna", para([](auto& f) { f.row = two_cells; }),
     "\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4500\\pard\\intbl"},
    {"a_cell_of_two_paragraphs",
     fonts + "\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4500\\pard\\intbl a\\par "
             "b\\cell c\\cell\\row}",
     U"a\u000bb\tc\t", para([](auto& f) { f.row = two_cells; }), "a\\line b\\cell c\\cell \\row"},
    {"cell_borders_and_shading",
     fonts + "{\\colortbl;\\red255\\green0\\blue0;\\red192\\green192\\blue192;}"
             "\\trowd\\trgaph108\\trleft-108\\cellx2000\\clbrdrt\\brdrs\\brdrw30\\brdrcf1"
             "\\clbrdrl\\brdrdb\\clbrdrb\\brdrnone\\clcbpat2\\cellx4500\\pard\\intbl een\\cell "
             "twee\\cell\\row}",
     U"een\ttwee\t", para([](auto& f) { f.row = looked_cells; }),
     "\\cellx2000\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clbrdrl\\brdrs\\brdrw15\\clcbpat2\\cellx450"
     "0"},
    {"a_paragraph_border_is_no_cell_border",
     fonts + "\\trowd\\cellx2000\\pard\\intbl\\brdrb\\brdrs\\brdrw10 een\\cell\\row}", U"een\t",
     para([](auto& f) {
         f.row = rtf::table_row{{2000}, 0, 0, {}};
     }),
     "\\cellx2000\\pard"},
};

class kept : public testing::TestWithParam<kept_case>
{
};

TEST_P(kept, read_written_and_read_back_alike)
{
    const kept_case& c = GetParam();
    const rtf::document doc = rtf::read(c.rtf);
    EXPECT_EQ(doc.chars(), c.text);
    EXPECT_EQ(doc.paragraph(0), c.first);
    const std::string out = rtf::write(doc);
    EXPECT_NE(out.find(c.written), std::string::npos) << out;
    EXPECT_EQ(rtf::read(out), doc) << out;
}

INSTANTIATE_TEST_SUITE_P(texts, kept, testing::ValuesIn(kept_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(kept_formats, a_table_gives_its_cells_separated_by_tabs_as_plain_text)
{
    EXPECT_EQ(rtf::rtf2tekst(kept_cases[11].rtf), "een\ttwee\t\r\nna");
}

TEST(kept_formats, a_code_page_the_system_lacks_reads_as_1252_and_is_written_so)
{
    const rtf::document doc =
        rtf::read("{\\rtf1\\ansi\\ansicpg99999{\\fonttbl{\\f0 Arial;}}\\f0 \\'e9\\par}");
    EXPECT_EQ(doc.chars(), U"\u00e9");
    EXPECT_EQ(doc.code_page(), 1252);
    EXPECT_NE(rtf::write(doc).find("\\ansicpg1252"), std::string::npos);
}

// A character the font's code page lacks goes as \uN, the others of the run as the code
// page's bytes; the font table says which code page that is.
TEST(kept_formats, the_writer_chooses_per_character_between_the_code_page_and_unicode)
{
    rtf::char_format central;
    central.font = "Arial CE";
    central.charset = 238;
    rtf::document doc;
    doc.append(U"\u0159\u20ac\u0416", central);
    const std::string out = rtf::write(doc);
    EXPECT_NE(out.find("\\fcharset238 Arial CE;"), std::string::npos) << out;
    EXPECT_NE(out.find("\\'f8\\'80\\u1046?"), std::string::npos) << out;
    EXPECT_EQ(rtf::read(out), doc);
}

// A row made in the program, not read: written as a row, read back as one.
TEST(kept_formats, a_row_made_in_the_document_is_written_as_a_row)
{
    rtf::document doc;
    doc.append(U"Post\t12,50\t\r\nverder", {});
    doc.paragraph(0).row = rtf::table_row{{3000, 6000}, 0, 60, {}};
    const std::string out = rtf::write(doc);
    EXPECT_NE(out.find("Post\\cell 12,50\\cell \\row"), std::string::npos) << out;
    const rtf::document back = rtf::read(out);
    EXPECT_EQ(back, doc);
    EXPECT_FALSE(back.paragraph(1).row);
}

} // namespace
