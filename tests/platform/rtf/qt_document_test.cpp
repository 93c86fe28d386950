#include "gui_app.h"

#include "print_document.h"

#include "platform/rtf/qt_document.h"
#include "platform/rtf/reader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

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
        // A text that starts with a row, rows after each other, one that ends the text,
        // an empty cell, a cell of two lines and one after the last tab.
        "{\\rtf1\\trowd\\cellx2000\\cellx4500\\pard\\intbl\\qr a\\cell\\b b\\par c\\cell\\row "
        "\\trowd\\cellx3000\\pard\\intbl\\cell\\row\\trowd\\cellx1000\\pard\\intbl x\\cell "
        "y\\row}",
        "{\\rtf1\\pard voor\\par\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard\\par}",
        // Borders and shading of the cells.
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red192\\green192\\blue192;}\\trowd"
        "\\clbrdrb\\brdrs\\brdrw15\\cellx2000\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clcbpat2"
        "\\cellx4500\\pard\\intbl een\\cell twee\\cell\\row}",
        "{\\rtf1\\pard\\tqdec\\tx3000 a\\tab 1,234.50\\par}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const rtf::document first = rtf::read(text);
        EXPECT_EQ(rtf::from_qt_document(*rtf::to_qt_document(first)), first);
    }
}

// A row is a table in the Qt document: its cells at their widths, drawn side by side
// with their shading and borders, not one line of text with tabs.
TEST(qt_document_conversion, a_row_is_a_table_drawn_with_its_cells)
{
    ensure_gui_app();
    const auto qt = rtf::to_qt_document(rtf::read(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red192\\green192\\blue192;}\\f0\\fs20"
        "\\trowd\\trgaph0\\cellx1500\\clbrdrt\\brdrs\\brdrw30\\clcbpat1\\cellx4500\\pard\\intbl "
        "een\\cell twee\\cell\\row\\pard na\\par}"));
    QTextCursor cursor(qt.get());
    cursor.movePosition(QTextCursor::NextBlock);
    QTextTable* table = cursor.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QString("twee"));
    const QTextTableCellFormat look = table->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(look.topBorder(), 2);
    EXPECT_EQ(look.background().color(), QColor(192, 192, 192));

    qt->setDocumentMargin(0);
    qt->setTextWidth(400);
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        qt->drawContents(&p);
    }
    // The second cell's text starts at its edge of 100 pixels, under its top border, on
    // its shading; the first cell has neither.
    const QRectF second =
        qt->documentLayout()->blockBoundingRect(table->cellAt(0, 1).firstCursorPosition().block());
    EXPECT_NEAR(second.left(), 100, 2);
    const int y = static_cast<int>(second.center().y());
    EXPECT_EQ(image.pixel(95, y), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(295, y), qRgb(192, 192, 192));
    EXPECT_EQ(qGray(image.pixel(200, static_cast<int>(second.top()) - 1)), 0);
}

// A table pasted from another program comes in as rows, one per table row.
TEST(qt_document_conversion, a_table_from_elsewhere_becomes_rows)
{
    ensure_gui_app();
    QTextDocument html;
    html.setHtml("<p>voor</p><table><tr><td>a</td><td>b</td></tr><tr><td>c</td>"
                 "<td style=\"background-color:#ff0000\">d</td></tr></table><p>na</p>");
    const rtf::document d = rtf::from_qt_document(html);
    EXPECT_EQ(d.plain_text(), "voor\r\na\tb\t\r\nc\td\t\r\nna");
    ASSERT_EQ(d.paragraph_count(), 4);
    ASSERT_TRUE(d.paragraph(1).row);
    ASSERT_TRUE(d.paragraph(2).row);
    EXPECT_EQ(d.paragraph(2).row->cell_edges.size(), 2u);
    ASSERT_EQ(d.paragraph(2).row->cells.size(), 2u);
    EXPECT_EQ(d.paragraph(2).row->cells[1].shading, (rtf::rgb{255, 0, 0}));
    EXPECT_FALSE(d.paragraph(3).row);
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
