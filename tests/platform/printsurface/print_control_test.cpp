#include "platform/printsurface/measure.h"
#include "platform/printsurface/print_control.h"
#include "platform/printsurface/replay.h"
#include "platform/rtf/rich_edit.h"
#include "tests/platform/rtf/gui_app.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

using namespace printsurface;

namespace {

const text_run& text_at(const page& p, std::size_t i)
{
    return std::get<text_run>(p.operations.at(i));
}

} // namespace

TEST(print_measures, are_those_of_the_mapped_family_at_twenty_twips_a_point)
{
    ensure_gui_app();
    struct row
    {
        const char* windows;
        double points;
        double w_height; // ascent + descent of the family, points * 20
    };
    // Liberation Sans: 0.905 + 0.212 of the em; DejaVu Sans: 0.928 + 0.236.
    const row rows[] = {{"Arial", 9, 201}, {"Arial", 11, 246}, {"Tahoma", 8, 186}};
    for (const row& r : rows) {
        const font_style f{r.windows, r.points};
        EXPECT_NEAR(text_height(f), r.w_height, 2) << r.windows << " " << r.points;
        // Twice the text is twice as wide: no hinting rounds the advances.
        EXPECT_DOUBLE_EQ(text_width(f, "ALGEMEEN ALGEMEEN"),
                         2 * text_width(f, "ALGEMEEN") + text_width(f, " "));
    }
    EXPECT_GT(text_width({"Arial", 9, true}, "ALGEMEEN"), text_width({"Arial", 9}, "ALGEMEEN"));
}

TEST(print_measures, plain_texts_measure_unshaped_as_shaped_ones_do)
{
    ensure_gui_app();
    EXPECT_TRUE(is_plain_text("Ontgraven 1.234,50 (5%) financi\xc3\xable \xe2\x82\xac"));
    EXPECT_FALSE(is_plain_text("pijl \xe2\x86\x92"));
    EXPECT_FALSE(is_plain_text("regel\neinde"));
    for (const char* windows : {"Arial", "Times New Roman", "Tahoma"})
        for (bool bold : {false, true}) {
            const font_style f{windows, 9, bold};
            for (const char* t : {"Uitvoeringskosten, algemene kosten", "financi\xc3\xable",
                                  "******,**", "WWWWWWWWWW"}) {
                const QFontMetricsF shaped(print_font(f));
                EXPECT_NEAR(text_width(f, t), shaped.horizontalAdvance(QString::fromUtf8(t)), 1e-6)
                    << windows << " " << t;
            }
        }
}

// A text is measured from its characters' widths where the font is laid out without
// shaping: the sum must be exactly what laying out the whole text measures, for every
// plain character, or texts would stand apart from where they are drawn.
TEST(print_measures, added_widths_are_those_of_the_whole_layout)
{
    ensure_gui_app();
    std::string every;
    for (char c = 0x20; c < 0x7F; ++c)
        every += c;
    QString latin;
    for (char16_t u = 0xA0; u < 0x100; ++u)
        if (u != 0xAD) latin += QChar(u);
    every += latin.toStdString() + "\xe2\x82\xac\xe2\x80\x9e\xe2\x80\x94\xc5\x93\xe2\x84\xa2";
    const std::string texts[] = {every, "Ontgraven 1.234,50 (5%)", "  spaties  ", "W", "",
                                 "financi\xc3\xable \xe2\x82\xac 12,50"};
    for (const char* windows : {"Arial", "Times New Roman", "Courier New", "Arial Narrow"})
        for (double points : {7.0, 9.0, 9.5, 14.0})
            for (bool bold : {false, true}) {
                const font_style f{windows, points, bold, !bold};
                EXPECT_EQ(reaching_count(f, every, 1e9), 0) << windows << ": adds up, fits";
                const QFontMetricsF whole(print_font(f, true));
                for (const std::string& t : texts)
                    EXPECT_EQ(text_width(f, t), whole.horizontalAdvance(QString::fromStdString(t)))
                        << windows << " " << points << " " << t;
                // Each prefix's own width is first reached at its own length.
                const std::string t = "Ontgraven financi\xc3\xable 1.234,50 (5%)";
                const long length = 34;
                for (long n = 1; n <= length; ++n) {
                    const QString prefix = QString::fromStdString(t).left(n);
                    EXPECT_EQ(reaching_count(f, t, text_width(f, prefix.toStdString())), n)
                        << windows << " " << points << " " << n;
                }
                EXPECT_EQ(reaching_count(f, t, text_width(f, t) + 0.01), 0) << windows;
            }
    // A tab stands at a stop, a line separator and a shaped family lay out as a whole.
    EXPECT_EQ(reaching_count({"Arial", 9}, "kolom\tkolom", 100), -1);
    EXPECT_EQ(reaching_count({"Arial", 9}, "regel\xe2\x80\xa8regel", 100), -1);
    EXPECT_EQ(reaching_count({"Arial", 9}, "pijl \xe2\x86\x92", 100), -1);
    EXPECT_EQ(reaching_count({"Tahoma", 9}, "Ontgraven", 100), -1);
    const QFontMetricsF tabbed(print_font({"Arial", 9}, true));
    EXPECT_EQ(text_width({"Arial", 9}, "a\tb"), tabbed.horizontalAdvance(QStringLiteral("a\tb")));
}

TEST(print_control, draws_on_the_current_page_and_on_overlays_of_existing_pages)
{
    ensure_gui_app();
    print_control c;
    c.start_doc();
    EXPECT_EQ(c.ready_state(), 1);
    c.current_x = 500;
    c.draw_text("Een");
    const double after = c.current_x;
    EXPECT_DOUBLE_EQ(after, 500 + c.text_width("Een"));
    c.new_page();
    c.draw_text("Twee");
    int ends = 0;
    c.on_end_page = [&] { ++ends; };
    c.end_doc();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(c.ready_state(), 2);
    ASSERT_EQ(c.page_count(), 2);

    // Page 0 and a page past the count open nothing; what is drawn then goes nowhere.
    for (int n : {0, 3, -1}) {
        EXPECT_FALSE(c.start_overlay(n)) << n;
        c.draw_text("weg");
    }
    ASSERT_TRUE(c.start_overlay(1));
    c.draw_text("Bladnr. 1");
    c.end_overlay();
    c.draw_text("ook weg");
    EXPECT_EQ(c.pages().pages()[0].operations.size(), 2u);
    EXPECT_EQ(text_at(c.pages().pages()[0], 1).text, "Bladnr. 1");
    EXPECT_EQ(c.pages().pages()[1].operations.size(), 1u);

    c.draw_picture(QImage(), 0, 0, 100, 100); // a missing picture draws nothing
    EXPECT_EQ(c.pages().pages()[1].operations.size(), 1u);

    // Marking every page leaves the preview on its page; each marked page asks the preview,
    // which holds every page, to draw anew (it draws once for the pass).
    c.set_preview_page(1);
    std::vector<int> shown;
    c.redraw = [&] { shown.push_back(c.current_page()); };
    for (int n = 1; n <= c.page_count(); ++n) {
        ASSERT_TRUE(c.start_overlay(n));
        EXPECT_EQ(c.current_page(), n) << "drawing goes to the marked page";
        c.draw_text("(KOPIE)");
        c.end_overlay();
    }
    EXPECT_EQ(c.current_page(), 1);
    EXPECT_EQ(shown, std::vector<int>(std::size_t(c.page_count()), 1));
}

TEST(print_control, moves_pages_drawn_last_to_their_place)
{
    ensure_gui_app();
    struct row
    {
        int from, to;
        std::vector<std::string> order;
    };
    const row rows[] = {
        {4, 2, {"1", "4", "2", "3"}}, // a contents page drawn after the body
        {3, 1, {"3", "4", "1", "2"}}, {2, 2, {"1", "2", "3", "4"}}, // onto itself: nothing
        {5, 1, {"1", "2", "3", "4"}},                               // past the count
        {0, 1, {"1", "2", "3", "4"}},
    };
    for (const row& r : rows) {
        print_control c;
        c.start_doc();
        for (int n = 1; n <= 4; ++n) {
            if (n > 1) c.new_page();
            c.draw_text(std::to_string(n));
        }
        c.end_doc();
        c.move_pages(r.from, r.to);
        std::vector<std::string> order;
        for (const page& p : c.pages().pages())
            order.push_back(text_at(p, 0).text);
        EXPECT_EQ(order, r.order) << r.from << " to " << r.to;
    }
}

TEST(print_control, previewed_page_stays_within_the_count)
{
    ensure_gui_app();
    print_control c;
    c.start_doc();
    c.new_page();
    c.new_page();
    c.set_preview_page(2);
    EXPECT_EQ(c.current_page(), 3) << "while drawing it is the page being drawn";
    c.end_doc();
    for (auto [asked, shown] : {std::pair{2, 2}, {50, 3}, {0, 1}}) {
        c.set_preview_page(asked);
        EXPECT_EQ(c.current_page(), shown) << asked;
    }
}

TEST(rich_line_fragments, replay_the_layout_s_text_and_colours_at_twips)
{
    ensure_gui_app();
    rtf::rich_edit edit;
    edit.set_rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                 "\\f0\\fs20 Rood: {\\cf1 de rand}\\par}");
    const auto fragments =
        record_fragments([&](QPainter& p) { edit.draw_line(p, 0, QRectF(0, 0, 1000, 100), 1.0); });
    std::string all;
    bool red = false;
    for (const fragment& f : fragments) {
        if (f.is_background) continue;
        all += f.text.toStdString();
        if (f.text.contains("rand")) red = f.colour == 0x0000FF;
    }
    EXPECT_EQ(all, "Rood: de rand");
    EXPECT_TRUE(red);

    // Replayed at 15 twips a pixel the text lands where the layout put it.
    page pg{a4_short, a4_long, {rich_line{1000, 2000, 15, fragments}}};
    QImage image(int(a4_short / 15), int(a4_long / 15), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(1 / 15.0, 1 / 15.0);
        replay(pg, p);
    }
    bool ink = false;
    for (int y = 2000 / 15; y < 2000 / 15 + 16 && !ink; ++y)
        for (int x = 1000 / 15; x < 1000 / 15 + 80; ++x)
            if (image.pixelColor(x, y) != Qt::white) ink = true;
    EXPECT_TRUE(ink);
}
