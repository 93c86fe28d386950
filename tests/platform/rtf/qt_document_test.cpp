#include "gui_app.h"

#include "print_document.h"

#include "platform/rtf/qt_document.h"
#include "platform/rtf/reader.h"

#include <QTextDocument>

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

class qt_document : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { ensure_gui_app(); }
};

TEST_P(qt_document, round_trip_keeps_text_and_formats)
{
    const rtf::document first = rtf::read(fixture(GetParam()));
    const auto qt = rtf::to_qt_document(first);
    // QTextDocument ends its paragraphs with a single line feed.
    QString plain = QString::fromStdString(first.plain_text());
    plain.replace("\r\n", "\n");
    EXPECT_EQ(qt->toPlainText(), plain);
    EXPECT_EQ(rtf::from_qt_document(*qt), first);
}

INSTANTIATE_TEST_SUITE_P(fixtures, qt_document,
                         testing::Values("item_fillin.rtf", "tabs_indents.rtf", "numbered.rtf",
                                         "colour_runs.rtf"));

// What a Qt document has no own property for goes there and back: a font's code page,
// aligned stops, spacing and a table row.
TEST(qt_document_conversion, code_pages_stops_spacing_and_rows_go_there_and_back)
{
    ensure_gui_app();
    const char* const texts[] = {
        "{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 Gy\\'f5r\\par}",
        "{\\rtf1\\pard\\tqr\\tx5000\\tqc\\tx3000\\tqdec\\tx7000 a\\tab b\\par}",
        "{\\rtf1\\pard\\sb120\\sa240\\sl-300\\slmult0 a\\par\\pard\\sl360\\slmult1 b\\par "
        "\\pard\\sl250\\slmult0 c\\par}",
        "{\\rtf1\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4500\\pard\\intbl een\\cell "
        "twee\\cell\\row\\pard na\\par}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const rtf::document first = rtf::read(text);
        EXPECT_EQ(rtf::from_qt_document(*rtf::to_qt_document(first)), first);
    }
}

TEST(qt_document_conversion, hidden_text_is_left_out)
{
    ensure_gui_app();
    const auto qt = rtf::to_qt_document(rtf::read("{\\rtf1 zie\\v  verborgen\\v0  verder}"));
    EXPECT_EQ(qt->toPlainText(), QString("zie verder"));
}

TEST(qt_document_conversion, html_from_elsewhere)
{
    ensure_gui_app();
    QTextDocument html;
    html.setHtml(
        "<p style=\"font-family:Arial; font-size:10pt\"><b>vet</b> en "
        "<span style=\"color:#ff0000\">rood</span></p><ol><li>een</li><li>twee</li></ol>");
    const rtf::document d = rtf::from_qt_document(html);
    EXPECT_EQ(d.plain_text(), "vet en rood\r\neen\r\ntwee");
    EXPECT_TRUE(d.format_at(0).bold);
    EXPECT_FALSE(d.format_at(4).bold);
    EXPECT_EQ(d.format_at(7).colour, (rtf::rgb{255, 0, 0}));
    EXPECT_EQ(d.format_at(0).font, "Arial");
    EXPECT_EQ(d.format_at(0).half_points, 20);
    EXPECT_EQ(d.paragraph(1).number, rtf::numbering::arabic);
    EXPECT_EQ(d.label_of(2), U"2.");
}

} // namespace
