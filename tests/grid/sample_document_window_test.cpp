// The sample document in a real window under an X server: the grid as grabbed from the
// screen matches a picture the test draws from the geometry alone (columns, captions,
// separators, grid and block lines, and the formatter's display lines in the text
// cells); the cells of the other columns and the title rows are masked, as their
// columns draw them.
#include "../document/calculation_properties_ok.h"
#include "../quiet_content_window.h"
#include "../shipped_tables.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/rtfedit_record.h"
#include "grid/scrollbar.h"
#include "masterdata/data.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/fonts.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "screen_fixture.h"
#include "window/views/view_switch.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Masks are painted in this colour and differences() skips reference pixels that have it, so a
// grid colour of the same value would go uncompared.
constexpr QRgb masked = 0xFF00FF;
// make_grid hands these to the sheet and the reference draws with them too, so both pictures share
// one set. The three bytes of each are equal, so a swap of red and blue would not change them.
constexpr long header_back = 0xF0F0F0, header_lines = 0x808080, grid_lines = 0xC0C0C0;

// The window's repaint draws the lines and the current line's headers again; the caret
// stays off the screen picture.
class sample_window : public recording_window
{
public:
    using recording_window::recording_window;
    // Runs through the raw pointers sh and scm, which are null until make_grid sets them, so it
    // may be called only after that.
    void mypaint() override
    {
        scm->wissen();
        scm->afdrukken();
        // "xx" is no part of the document; show_items makes the same reset before it asks for the
        // current layout, so the two sequences must stay alike.
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
    }
    // The window's own caret hook does nothing here; the caret tests call window->cursor.zetcursor
    // themselves.
    void zetcursor() override {}
    bool zoekvenster_actief() const override { return search_pane; }
    bool search_pane = false;
    // Not owned: the fixture holds both objects in unique pointers and destroys them before the
    // window.
    tarnok::sheet* sh = nullptr;
    tarnok::schermmanager* scm = nullptr;
};

class sample_document : public ::testing::Test
{
protected:
    // Opens the sample document in a window of fixed size and waits until it is exposed, because
    // grab() reads the real screen. The index order set at the end is what the keys given to
    // show_items are looked up in.
    void SetUp() override
    {
        window = std::make_unique<sample_window>(std::filesystem::path(SAMPLE_DATA_DIR) /
                                                 "voorbeeld.bst");
        window->width = 800;
        window->height = 420;
        window->bestektop = 30;
        // Room for 24 lines of 15 pixels: 30 + 360 = 390, which leaves 30 pixels of the window's
        // 420 below the line area. The bestek test counts on exactly 24 screen lines.
        window->bestekbottom = 30 + 24 * 15;
        window->control().setGeometry(0, 0, 800, 420);
        window->parent_widget().resize(800, 420);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window->parent_widget()));
        xbase::table& t = window->document_table();
        t.set_order(tarnok::document::tag_zp1);
    }
    // Builds the grid for one module. The module is switched before the sheet is made, and the
    // objects follow their dependencies: the formatter takes the sheet, the manager takes window,
    // sheet and formatter. The window then gets plain pointers to them.
    void make_grid(const std::string& module)
    {
        tarnok::views::switch_module(window->getlocals(), module);
        sh = std::make_unique<tarnok::sheet>(*window);
        sh->kopachtergrond = header_back;
        sh->koplijnkleur = header_lines;
        sh->kleurlijnen = grid_lines;
        fe = std::make_unique<tarnok::rtfedit>(*sh);
        window->rtf = fe.get();
        scm = std::make_unique<tarnok::schermmanager>(*window, *sh, *fe);
        window->sh = sh.get();
        window->scm = scm.get();
    }
    void TearDown() override
    {
        // The window is declared first and so destroyed last; without this it would still point to
        // a formatter that is already gone. It is null if its construction failed in SetUp.
        if (window) window->rtf = nullptr;
    }
    // Shows the document from its first item row (or the first row of part and key `from`),
    // as a jump of the scroll bar does from another part: the new part's layout and header
    // drawn once the lines stand.
    void show_items(const std::string& from = "23")
    {
        // A failed ASSERT in a helper leaves only the helper, so the test itself would go on with
        // the lines it had before.
        ASSERT_TRUE(tarnok::document::seek_row(window->document_table(), from));
        scm->startpagina();
        scm->wissen();
        scm->afdrukken();
        scm->set_regelnummer(1);
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling();
    }
    QImage grab()
    {
        // Pending paints are handled first and the display gets 50 ms to show them; a grab made at
        // once could still hold the previous picture.
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QWidget& top = window->parent_widget();
        // Taken from the screen and not from the widget's own picture, so that what the control
        // lays over that picture, such as the inverted caret, is included.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            top.winId(), 0, 0, window->width, window->height);
        return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The reference picture from the geometry of the chosen layout and the screen lines.
    QImage reference()
    {
        // Starts from white at the window's size, then lays down header, texts, grid lines and
        // finally the masks. That order counts: a later layer covers an earlier one.
        gdi::device_context d(QSize(window->width, window->height));
        d.fill_rect(QRect(0, 0, window->width, window->height), Qt::white);
        const int top = window->bestektop;
        // The pixel where column x 0 falls. A horizontal scroll moves the whole reference through
        // this value: kantlijn 6 and margelinks 150 give -144.
        const double left = sh->kantlijn - sh->margelinks;
        xbase::table& t = window->document_table();
        // Drawing walks the table from record to record; the guard puts the current record back
        // when the picture is done.
        const xbase::position_guard keep(t);
        draw_header(d, left, top);
        std::vector<QRect> masks;
        // A formatter of its own, so that the row loaded in the window's formatter stays as it
        // was.
        tarnok::rtfedit formatter(*sh);
        // Screen lines count from 1. One record can take several of them, told apart by regelnr,
        // its display line counted from 0.
        for (int i = 1; i <= scm->regelaantal(); ++i) {
            const tarnok::schermregel& line = scm->regels[std::size_t(i)];
            t.go(line.recno);
            const tarnok::record_view r(t);
            EXPECT_EQ(line.y, top + (i - 1) * sh->ypixeltorow);
            const QRect whole(0, line.y, window->width, line.hoogte);
            // A row with a blank indicatief has no columns to draw here, so its full width is
            // masked and no part number is looked up for it.
            if (text::alltrim(r.indicatief()).empty()) {
                masks.push_back(whole);
                continue;
            }
            for (const tarnok::kolom* k : columns_of(r.part())) {
                // Three pixels short of the column's width, which leaves the next separator open
                // to comparison. A column at 100 of width 60 is masked from 100 to 156; a column
                // that follows at 160 has its line at 157. A "CC" row is masked one pixel lower as
                // well.
                const QRect cell(int(std::lround(left + k->x)), line.y, int(k->width) - 3,
                                 line.hoogte + (r.position() == "CC" ? 1 : 0));
                // Head rows (line 0) show their texts through other columns.
                if (!k->istekst || r.regelnr() == 0) {
                    // Masks are only collected here and painted after the grid lines; painted now,
                    // later drawing could run over them.
                    masks.push_back(cell);
                    continue;
                }
                formatter.opmaak(tarnok::field_memo(t, "tekstrtf"), line.recno);
                t.go(line.recno);
                // A cell's text starts on the whole pixel of its column's x.
                const double x = left + int(k->x);
                // QRect takes both corner points as inside, hence the -1: x 100 and width 60 give
                // pixels 100 to 156, the same span a mask would have.
                const QRect text_cell(QPoint(int(x), line.y),
                                      QPoint(int(x + k->width - 3) - 1, line.y + line.hoogte - 1));
                // Draws just the display line this screen line stands for, so a text wrapped over
                // three lines is put together from three passes with regelnr 0, 1 and 2.
                d.render(text_cell, [&](QPainter& p) {
                    formatter.control().draw_line(p, line.regelnr,
                                                  QRectF(x, line.y, k->width - 3, line.hoogte));
                });
            }
        }
        gdi::device_context& lines = d;
        // The lines come after the texts, so where the two meet the line's pixel is the one
        // compared.
        draw_grid_lines(lines, left);
        QImage picture = lines.image().convertToFormat(QImage::Format_RGB32);
        // The vertical bar covers the strip at the right of the line area.
        const int bar = window->width - window->vscroll.width;
        // From the line area's top down to the window's bottom; the header above it stays compared
        // up to the right edge.
        masks.push_back(QRect(bar, top, window->vscroll.width, window->height - top));
        for (const QRect& m : masks)
            mask(picture, m);
        return picture;
    }
    // The columns of one part in their order from left to right, as pointers into the sheet. The
    // part must be a number, as std::stoi throws on anything else; entries count from 1 and the
    // first null pointer ends the row.
    std::vector<const tarnok::kolom*> columns_of(const std::string& part) const
    {
        std::vector<const tarnok::kolom*> out;
        const auto& row = sh->bestekdeelkolommen[std::size_t(std::stoi(part))];
        for (int i = 1; i <= 100 && row[std::size_t(i)]; ++i)
            out.push_back(row[std::size_t(i)]);
        return out;
    }
    // Redraws the header band from the column data. For a top of 30 it fills rows 0 to 28 and
    // closes with a line on row 28.
    void draw_header(gdi::device_context& d, double left, int top)
    {
        // Rows up to 15 pixels high take 8 points, higher ones 7. At 96 dots per inch that is
        // 10.67, rounded to 11 pixels, and 9.33, rounded to 9.
        const int size_points = sh->ypixeltorow <= 15 ? 8 : 7;
        QFont f(gdi::family_for("Arial"));
        f.setPixelSize(int(std::lround(size_points * 96 / 72.0)));
        // The comparison is exact to the pixel, so kerning, hinting and the reference device must
        // match what the grid draws with; a change in one of them shifts the captions.
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        d.select_font(gdi::make_font(QFont(f, gdi::reference_device())));
        d.fill_rect(QRect(0, 0, window->width, top - 1), gdi::colour(header_back));
        d.set_bk_color(gdi::colour(header_back));
        d.set_text_color(Qt::black);
        auto vline = [&](int x, int y1, int y2, long colour) {
            d.select_pen({gdi::colour(colour), 1});
            d.move_to(x, y1);
            d.line_to(x, y2);
        };
        // Decides only on the closing line behind the last column; the separators before the
        // captions are drawn either way.
        const bool ruled = sh->indelingen[std::size_t(sh->indeling)].lijnen;
        for (int i = 1; i <= sh->kolomaantal; ++i) {
            const tarnok::kolom& k = *sh->kolom[std::size_t(i)];
            const int x = int(std::lround(left + k.x));
            // A column that starts outside the picture gets neither separator nor caption, even
            // when part of it is in view: at left -150, a column at x 100 starts on -50 and is
            // skipped.
            if (x < 0 || x >= window->width) continue;
            vline(x - 3, -1, top - 1, header_lines);
            const std::string first = k.caption.value_or("");
            // Alignment 3 centres within the width less 3. For a column starting on 100 with width
            // 60 and a caption of 31 pixels: 100 + (57 - 31) / 2 = 113. Other alignments start at
            // the column's left.
            auto centred = [&](const std::string& c) {
                return k.captionalignment == 3
                           ? int(std::lround(left + k.x +
                                             (k.width - 3 - d.text_extent(c).width()) / 2))
                           : x;
            };
            // Opaque and clipped: the text's box is filled with the header colour first and a
            // caption too long for it is cut off.
            auto caption = [&](const std::string& c, int cx, int y, int w) {
                d.ext_text_out(cx, y, gdi::eto_opaque | gdi::eto_clipped, QRect(cx, y, w, 15), c);
            };
            const int cx = centred(first);
            // A caption that would reach the window's right edge is left out whole, its second
            // line too, while the separator drawn just above remains.
            if (cx + d.text_extent(first).width() >= window->width) continue;
            if (!k.caption2) {
                // One caption stands about halfway down the band, at (30 - 13) / 2 = 8 for a top
                // of 30; two captions stand at 1 and 13.
                caption(first, cx, std::max(0, (top - 13) / 2), int(k.width) - 2);
                continue;
            }
            caption(first, cx, 1, int(k.width) - 2);
            // This caption is spread as six digits over the sixths of the column: with width 60
            // they start 0, 10, 20, 30, 40 and 50 pixels in.
            if (*k.caption2 == "123456") {
                // Must go from left to right. Each digit's opaque box is 99 pixels wide and wipes
                // what lies to its right, which the next digit or the next column then draws.
                for (int n = 1; n <= 6; ++n)
                    caption(std::to_string(n),
                            int(std::lround(left + k.x + (n - 1) * k.width / 6)), 13, 99);
            } else if (x + d.text_extent(*k.caption2).width() < window->width) {
                // The second caption starts at the column's left even when the first one is
                // centred.
                caption(*k.caption2, x, 13, int(k.width) - 2);
            }
        }
        // A ruled layout closes after its last caption.
        const tarnok::kolom& last = *sh->kolom[std::size_t(sh->kolomaantal)];
        const int closing = int(std::lround(left + last.x + last.width));
        if (ruled && closing >= 0 && closing < window->width)
            vline(closing - 3, -1, top - 1, header_lines);
        // Drawn last, so it runs unbroken across the separators.
        d.select_pen({gdi::colour(header_lines), 1});
        d.move_to(0, top - 2);
        d.line_to(window->width, top - 2);
    }
    // Runs of ruled lines of one part: verticals at x - 3, block lines above and below.
    void draw_grid_lines(gdi::device_context& d, double left)
    {
        // Leaves the table on another record; reference() holds the guard that restores it.
        xbase::table& t = window->document_table();
        // Tells whether a screen line belongs to a ruled part and fills in its part number in
        // either case. A blank indicatief makes a line unruled, so a title row splits a block in
        // two.
        auto ruled = [&](int i, std::string& part) {
            t.go(scm->regels[std::size_t(i)].recno);
            const tarnok::record_view r(t);
            part = r.part();
            return (part == "23" || part == "27" || part == "29" || part == "80") &&
                   !text::alltrim(r.indicatief()).empty();
        };
        int i = 1;
        const int count = scm->regelaantal();
        d.select_pen({gdi::colour(grid_lines), 1});
        auto line = [&](int x1, int y1, int x2, int y2) {
            d.move_to(x1, y1);
            d.line_to(x2, y2);
        };
        while (i <= count) {
            std::string part;
            if (!ruled(i, part)) {
                ++i;
                continue;
            }
            int end = i;
            std::string next;
            while (end + 1 <= count && ruled(end + 1, next) && next == part)
                ++end;
            const auto& first = scm->regels[std::size_t(i)];
            const auto& last = scm->regels[std::size_t(end)];
            const int y1 = first.y;
            int y2 = last.y + last.hoogte;
            // When the run reaches the last screen line its verticals go on to the horizontal
            // scroll bar, over the space below the lines. Part 80 stops at its last line.
            if (end == count && part != "80") y2 = window->height - window->hscroll.height;
            const auto cols = columns_of(part);
            for (const tarnok::kolom* k : cols) {
                // Same offset as the header's separators, so the two join into one line.
                const int x = int(std::lround(left + k->x - 3));
                line(x, y1, x, y2);
                // Five inner lines divide this column into sixths, in step with the header's six
                // digits: at 100 with width 60 they stand on 107, 117, 127, 137 and 147.
                if (k->id == "postdeficode")
                    for (int n = 1; n <= 5; ++n) {
                        const int xs = int(std::lround(left + k->x + n * k->width / 6 - 3));
                        line(xs, y1, xs, y2);
                    }
            }
            // The right border uses the same sum as the header's closing line. The part must have
            // at least one column, as front and back are read unchecked.
            const int right = int(std::lround(left + cols.back()->x + cols.back()->width - 3));
            line(right, y1, right, y2);
            const int from = int(std::lround(left + cols.front()->x - 3));
            // Looks at the neighbouring record in the table's order, not on the screen. A block
            // whose first rows are scrolled out of view therefore gets no line at the top. Either
            // end of the table counts as empty.
            auto empty_beside = [&](long record, int step) {
                t.go(record);
                t.skip(step);
                return t.eof() || t.bof() ||
                       text::alltrim(tarnok::record_view(t).indicatief()).empty();
            };
            if (empty_beside(first.recno, -1)) line(from, y1, right + 1, y1);
            // A next screen line whose number follows on, such as 1 after 0, keeps the block open
            // at the bottom.
            const bool continues =
                end < count && scm->regels[std::size_t(end + 1)].regelnr == last.regelnr + 1;
            if (empty_beside(last.recno, 1) && !continues) line(from, y2, right + 1, y2);
            i = end + 1;
        }
    }
    // Pixels of the band that the screen shows inverted against the window's picture, as
    // the control draws its caret.
    int inverted_on_screen(const QRect& band)
    {
        // Grabbed before the picture is read, since the grab handles pending paints that may still
        // change it.
        const QImage screen = grab();
        const QImage& picture = window->control().hdc()->image();
        int inverted = 0;
        // Both edges count, so a band shown fully inverted gives width x height. The band must lie
        // within the window.
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                inverted += (screen.pixel(x, y) & 0xFFFFFF) == (~picture.pixel(x, y) & 0xFFFFFF);
        return inverted;
    }
    static void mask(QImage& image, const QRect& r)
    {
        QPainter p(&image);
        p.fillRect(r, QColor(masked));
    }
    // Pixels that differ, with the masks of the reference laid on the screen picture.
    static int differences(QImage screen, const QImage& ref, const char* name)
    {
        // Each differing pixel is counted, but only the first four are reported, to keep a shifted
        // picture from flooding the log.
        int n = 0;
        QImage diff(ref.size(), QImage::Format_RGB32);
        diff.fill(Qt::white);
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                // The top byte is dropped on both sides, as RGB32 fills it and the mask colour is
                // written without it.
                const QRgb want = ref.pixel(x, y) & 0xFFFFFF;
                if (want == masked) continue;
                if ((screen.pixel(x, y) & 0xFFFFFF) != want) {
                    if (n < 4) {
                        ADD_FAILURE() << name << " differs at " << x << "," << y;
                    }
                    ++n;
                    diff.setPixel(x, y, qRgb(255, 0, 0));
                }
            }
        if (n) {
            // Pictures are written only after a difference, with the differing pixels in red on
            // white. The name is part of the file name, so each comparison needs its own or it
            // overwrites another's.
            diff.save(QString("/tmp/grid_%1_diff.png").arg(name));

            screen.save(QString("/tmp/grid_%1_screen.png").arg(name));
            ref.save(QString("/tmp/grid_%1_reference.png").arg(name));
        }
        return n;
    }

    // Each item text row on the screen has the lines of the rich-edit layout at the text
    // column's wrap width (next column's x - text column's x - 2), with the same texts.
    void expect_layout_lines()
    {
        // Moves the table and the window's formatter without restoring them; afterwards both stand
        // on the last line visited.
        xbase::table& t = window->document_table();
        const auto columns = columns_of("23");
        std::size_t text = 0;
        while (text < columns.size() && !columns[text]->istekst)
            ++text;
        // The wrap width is measured to the column on the right, so the text column may not be the
        // last.
        ASSERT_LT(text + 1, columns.size());
        // For a text column at 120 and the next at 420 the text wraps at 298.
        const double wrap = columns[text + 1]->x - columns[text]->x - 2;
        int checked = 0;
        for (int i = 1; i <= scm->regelaantal(); ++i) {
            const tarnok::schermregel& line = scm->regels[std::size_t(i)];
            t.go(line.recno);
            const tarnok::record_view r(t);
            // Left out are other parts, head rows with number 0 and rows with a blank fourth
            // character in their indicatief.
            if (r.part() != "23" || r.regelnr() < 1 || r.ind(4) == ' ') continue;
            // A layout made apart from the grid, with the same font, size and width, so the grid's
            // line breaks are checked against a second calculation.
            rtf::rich_edit layout;
            layout.set_default_font("Arial", window->getlocals().fontsizeoverig);
            layout.set_text(tarnok::field_memo(t, "tekstrtf"));
            layout.set_wrap_width(wrap);
            EXPECT_EQ(line.aantalregels, layout.line_count()) << r.indicatief();
            fe->opmaak(tarnok::field_memo(t, "tekstrtf"), line.recno);
            EXPECT_EQ(fe->regel(line.regelnr), layout.line_text(line.regelnr)) << i;
            ++checked;
        }
        // Without a minimum the check would also pass if each line had been skipped.
        EXPECT_GE(checked, 10);
    }

    // Members are destroyed from the last to the first, so the manager, formatter and sheet go
    // before the window they refer to. Keep the window on top.
    std::unique_ptr<sample_window> window;
    std::unique_ptr<tarnok::sheet> sh;
    std::unique_ptr<tarnok::rtfedit> fe;
    std::unique_ptr<tarnok::schermmanager> scm;
};

TEST_F(sample_document, the_bestek_module_matches_its_reference)
{
    make_grid("BSTK");
    show_items();
    ASSERT_EQ(scm->regelaantal(), 24);
    expect_layout_lines();
    EXPECT_EQ(differences(grab(), reference(), "bstk"), 0);
}

TEST_F(sample_document, the_calculation_module_and_a_horizontal_scroll_match_theirs)
{
    make_grid("CALC");
    show_items();
    EXPECT_EQ(differences(grab(), reference(), "calc"), 0);
    tarnok::scrollbarh bar(*window, *sh, *scm);
    ASSERT_TRUE(window->hscroll.visible);
    // The reference reads margelinks anew, so the same drawing code, moved 150 pixels to the left,
    // serves for the scrolled picture.
    bar.set_value(150);
    EXPECT_EQ(sh->margelinks, 150);
    EXPECT_EQ(differences(grab(), reference(), "scrolled"), 0);
}

} // namespace

namespace {

// The caret on the screen: the control inverts its rectangle over the window's picture.
TEST_F(sample_document, a_click_puts_the_caret_on_the_screen_where_the_text_says)
{
    make_grid("BSTK");
    show_items();
    window->cursor.attach(*sh);
    xbase::table& t = window->document_table();
    int n = 0;
    // Stops at the first hit: text row 1 of an item, on its first display line. n stays 0 if there
    // is none, which the assertion below catches.
    for (int i = 1; i <= scm->regelaantal() && !n; ++i) {
        t.go(scm->regels[std::size_t(i)].recno);
        const tarnok::record_view r(t);
        if (r.part() == "23" && r.position() == "00" && r.regelnr() == 1 &&
            scm->regels[std::size_t(i)].regelnr == 0)
            n = i;
    }
    ASSERT_GT(n, 0) << "an item's first text line on the screen";
    scm->set_regelnummer(n);
    const tarnok::kolom& k = *sh->kolom[std::size_t(sh->tekstkolom)];
    // The text starts on a whole pixel, so the column's x is cut off before the scroll is taken
    // away.
    const int base = sh->kantlijn + int(k.x) - sh->margelinks;
    const long record = scm->regels[std::size_t(n)].recno;
    fe->zetrtf(record);
    const long length = fe->regellengte(0);
    ASSERT_GT(length, 4);
    // Left edge of character c, counted from 1: the width of the c - 1 characters before it,
    // rounded up so the pixel never falls in the character before.
    auto edge = [&](long c) { return base + int(std::ceil(fe->regelbreedte(0, c - 1))); };
    struct click
    {
        int x;
        int xpos;
        const char* why;
    };
    // The last character differs from the others: a click inside it puts the caret behind it, at
    // length + 1, and not before it.
    const click cases[] = {
        {edge(3) + 1, 3, "inside the third character"},
        {edge(4) - 1, 3, "just before the fourth"},
        {edge(length) + 1, int(length) + 1, "on the last character: the end"},
    };
    for (const click& c : cases) {
        // The clicks in the text column pass false here; the test on an opened cell passes true.
        window->cursor.zetcursor(scm->regels[std::size_t(n)].y, false, c.x);
        EXPECT_EQ(window->cursor.xpos, c.xpos) << c.why;
        const QRect caret = window->control().caret_geometry();
        ASSERT_TRUE(window->control().caret_visible()) << c.why;
        EXPECT_EQ(caret.top(), scm->regels[std::size_t(n)].y);
        EXPECT_EQ(caret.width(), 2);
        EXPECT_EQ(inverted_on_screen(caret), caret.width() * caret.height()) << c.why;
    }
}

} // namespace

namespace {

// Where a click or a key puts the caret on the sample document, as the screen shows it.
class sample_caret : public sample_document
{
protected:
    void SetUp() override
    {
        sample_document::SetUp();
        // The columns of their own kinds, so that cells open and take keys as they do.
        tarnok::register_grid_columns();
        // Both kinds are registered before make_grid builds the sheet.
        tarnok::register_figure_columns();
        make_grid("BSTK");
        show_items();
        window->cursor.attach(*sh);
    }
    // The first screen line of the record with this `indicatief` and `regelnr`.
    int line_of(const std::string& ind, long regelnr, int display_line = 0)
    {
        // Finds a line by content, as screen numbers shift when rows are added or wrapped anew. It
        // returns 0 after reporting a failure, which stand_on refuses; the guard keeps the table's
        // record.
        xbase::table& t = window->document_table();
        const xbase::position_guard keep(t);
        for (int i = 1; i <= scm->regelaantal(); ++i) {
            const tarnok::schermregel& line = scm->regels[std::size_t(i)];
            t.go(line.recno);
            const tarnok::record_view r(t);
            if (text::alltrim(r.indicatief()) == ind && r.regelnr() == regelnr &&
                line.regelnr == display_line)
                return i;
        }
        ADD_FAILURE() << "no screen line of " << ind << " " << regelnr;
        return 0;
    }
    void stand_on(int n)
    {
        ASSERT_GT(n, 0);
        scm->set_regelnummer(n);
    }
    int text_base() const
    {
        return sh->kantlijn + int(sh->kolom[std::size_t(sh->tekstkolom)]->x) - sh->margelinks;
    }
    // Left edge of character c (from 1) of the current line's display line.
    double edge(long c)
    {
        // Loads the current line's row again on each call, because another row may have been
        // formatted since. The result is unrounded and counted from the text's start: callers
        // round it up for a click and down for the caret.
        const tarnok::schermregel& line = scm->regels[std::size_t(scm->regelnummer())];
        fe->zetrtf(line.recno);
        return fe->regelbreedte(line.regelnr, c - 1);
    }
    long length()
    {
        // Characters of this display line only, not of the whole wrapped text.
        const tarnok::schermregel& line = scm->regels[std::size_t(scm->regelnummer())];
        fe->zetrtf(line.recno);
        return fe->regellengte(line.regelnr);
    }
    void click(int x)
    {
        window->cursor.zetcursor(scm->regels[std::size_t(scm->regelnummer())].y, false, x);
    }
    // The caret as the screen shows it: every pixel of its band inverted.
    void expect_caret_on_screen(int x, const std::string& why)
    {
        // The shown position and the pixels are checked apart, so a caret at the right place that
        // was not painted fails too.
        ASSERT_TRUE(window->control().caret_visible()) << why;
        const QRect caret = window->control().caret_geometry();
        EXPECT_EQ(caret.x(), x) << why;
        EXPECT_EQ(caret.top(), window->cursor.top) << why;
        EXPECT_EQ(inverted_on_screen(caret), caret.width() * caret.height()) << why;
    }
};

TEST_F(sample_caret, a_click_in_the_text_column_goes_before_the_character_under_it)
{
    struct step
    {
        // Lambdas without captures fit this plain function pointer; the edges reach them as
        // arguments once the line is known.
        int (*x)(double left_of_3, double left_of_4, double end);
        int xpos; // 0: the end
        const char* why;
    };
    // The boundary is tested on both sides: with the fourth character's edge at 20.4, pixel 20
    // still belongs to the third and 21 to the fourth.
    const step steps[] = {
        {[](double l3, double, double) { return int(l3) + 1; }, 3, "inside the third character"},
        {[](double, double l4, double) { return int(std::ceil(l4)) - 1; }, 3,
         "just before the fourth"},
        {[](double, double l4, double) { return int(std::ceil(l4)); }, 4, "on the fourth's edge"},
        {[](double, double, double end) { return int(std::ceil(end)) + 1; }, 0,
         "on the last character: the end"},
        {[](double, double, double end) { return int(end) + 300; }, 0, "far past the line"},
    };
    // The free item's text: no fill-in field holds the caret back.
    stand_on(line_of("01002000", 1));
    const long n = length();
    ASSERT_GT(n, 10);
    for (const step& st : steps) {
        // Worked out again for each click, since it depends on the scroll position.
        const int base = text_base();
        click(base + st.x(edge(3), edge(4), edge(n)));
        const int xpos = st.xpos ? st.xpos : int(n) + 1;
        EXPECT_EQ(window->cursor.xpos, xpos) << st.why;
        EXPECT_EQ(sh->kolomnr, sh->tekstkolom) << st.why;
        // Past a wrapped line's end the control has no position: the last character's.
        const double w = xpos == n + 1 && edge(n + 1) <= 1 ? edge(n) : edge(xpos);
        expect_caret_on_screen(base + int(w), st.why);
    }
}

// The quantity cell of the item's text row, opened.
TEST_F(sample_caret, a_click_in_a_cell_goes_before_or_after_the_character_by_its_middle)
{
    stand_on(line_of("01001000", 1));
    tarnok::kolom* k = sh->getkolom("posthoeveelheid");
    ASSERT_NE(k, nullptr);
    // The sheet must stand on the column before its cell is opened; the assertion on edit shows
    // that it did open.
    sh->kolomnr = k->kolomnr;
    sh->startedit("posthoeveelheid");
    ASSERT_TRUE(k->edit);
    // Digits typed in the opened cell of the item's quantity.
    for (const char digit : std::string("125"))
        ASSERT_TRUE(sh->invoer(digit));
    // The text as drawn, not as typed: three digits go in and at least four characters are
    // expected here.
    const std::string s = k->afdruk;
    ASSERT_GE(text::len(s), 4u) << s;
    const int start = k->afdrukx;
    auto width = [&](long count) { return sh->textwidth(text::left(s, count)); };
    struct step
    {
        long character;
        int offset; // from the character's middle
        int xpos;
    };
    const long n = long(text::len(s));
    for (const step st :
         {step{1, -1, 1}, step{1, 1, 2}, step{3, -1, 3}, step{3, 1, 4}, step{n, 1, int(n) + 1}}) {
        // With the text at 200, two characters of 12 pixels together and a third of 6, the middle
        // is 200 + 12 + 3 = 215. A click on 214 gives position 3, one on 216 gives position 4.
        const int middle =
            start + width(st.character - 1) + sh->textwidth(text::substr(s, st.character, 1)) / 2;
        window->cursor.zetcursor(window->cursor.top, true, middle + st.offset);
        const std::string why =
            "character " + std::to_string(st.character) + " " + std::to_string(st.offset);
        EXPECT_EQ(window->cursor.xpos, st.xpos) << why;
        expect_caret_on_screen(start + width(st.xpos - 1), why);
    }
}

TEST_F(sample_caret, in_level_mode_a_calculation_line_is_read_and_shown_15_pixels_per_level_on)
{
    // The crane's line of the item's build-up, its description typed in its text cell.
    const int crane = line_of("010010CC", 1);
    ASSERT_GT(crane, 0);
    xbase::table& t = window->document_table();
    t.go(scm->regels[std::size_t(crane)].recno);
    {
        // Replaces the row's formatted text by its plain field, trimmed at the right, so the cell
        // has characters to click on. It must be stored before length() and edge() load the row
        // below.
        rtf::rich_edit typed;
        tarnok::document::load_row_text(typed, t.get("tekstrtf").as_string(), "Arial", 10);
        typed.select(0, typed.length());
        typed.replace_selection(text::rtrim(t.get("tekst").as_string()));
        tarnok::document::store_row_text(t, t.recno(), typed.rtf());
    }
    stand_on(crane);
    const long n = length();
    ASSERT_GT(n, 5);
    const int base = text_base();
    // One pixel inside the fourth character; the same spot is clicked again later to show the
    // effect of the levels.
    const int x = base + int(std::ceil(edge(4))) + 1;
    click(x);
    EXPECT_EQ(window->cursor.xpos, 4) << "without levels";
    {
        // "Meer lagen" ticked in the calculation properties, OK.
        tarnok::calc_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR; // its index definitions
        tarnok::data master{window->session(), SAMPLE_DATA_DIR};
        tarnok::calc engine{window->session(), window->host().name(), window->getlocals(), master,
                            settings};
        calculation_properties_ok(t, window->getlocals(), engine, master,
                                  window->host().originalfilename(),
                                  [](tarnok::calculation_properties& p) { p.meer_lagen = true; });
    }
    // The table written anew: the lines laid out again, the crane's line current.
    show_items();
    // Looked up again, because the new layout can put the row on another screen line.
    const int layered = line_of("010010CC", 1);
    stand_on(layered);
    window->document_table().go(scm->regels[std::size_t(layered)].recno);
    // One step of 15 pixels even at level 0; level 1 gives (1 + 1) x 15 = 30.
    const int shift = (tarnok::record_view(window->document_table()).level() + 1) * 15;
    click(x + shift);
    EXPECT_EQ(window->cursor.xpos, 4) << "read (level + 1) x 15 further left";
    expect_caret_on_screen(base + int(edge(4)) + shift, "shown as far further right");
    // Without the shift the click is read at least 15 pixels further left in the text, so it lands
    // before the fourth character.
    click(x);
    EXPECT_LT(window->cursor.xpos, 4) << "the same click, levels on";
}

TEST_F(sample_caret, no_caret_shows_where_none_belongs)
{
    xbase::table& t = window->document_table();
    // Both lines are looked up before the cases start, as those move the table and change the
    // state.
    const int text_line = line_of("01001000", 1), title = line_of("", 1);
    struct situation
    {
        const char* why;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const situation cases[] = {
        {"a settings row",
         [&] {
             t.go_top();
             window->cursor.zetcursor();
         },
         [] {}},
        {"the search pane active",
         [&] {
             window->getlocals().bestektree = window->search_pane = true;
             window->cursor.zetcursor();
         },
         [&] { window->getlocals().bestektree = window->search_pane = false; }},
        {"geencursor",
         [&] {
             window->cursor.geencursor = true;
             window->cursor.zetcursor();
         },
         [&] { window->cursor.geencursor = false; }},
        {"a part title at x 16 on a grid at the window's edge",
         [&] { scm->set_regelnummer(title); }, [] {}},
    };
    // Each case begins with a visible caret on an ordinary text line, so a missing caret can only
    // come from the case itself. The undo keeps one case from leaking into the next.
    for (const situation& c : cases) {
        scm->set_regelnummer(text_line);
        window->cursor.zetcursor();
        ASSERT_TRUE(window->control().caret_visible()) << c.why;
        c.make();
        EXPECT_FALSE(window->control().caret_visible()) << c.why;
        c.undo();
    }
    // The same title beside the structure pane has its caret at 6 + 16.
    sh->kantlijn = 6;
    scm->set_regelnummer(title);
    window->cursor.zetcursor();
    expect_caret_on_screen(22, "a part title beside the pane");
}

// The window's content object over the sample catalogue of the document's year, the
// deficodes of the explorer's choice handed to the next item it inserts.
class chosen_deficodes : public quiet_content_window
{
public:
    // Hands out a reference, so the test steers each insert by setting chosen beforehand: "1201"
    // for code 12/01, empty for none.
    std::string& deficodesgeselecteerd() override { return chosen; }
    std::string chosen = "XX";
};

TEST_F(sample_caret, the_deficode_column_puts_the_caret_on_the_positions_sixth)
{
    tarnok::kolom* k = sh->getkolom("postdeficode");
    ASSERT_NE(k, nullptr);
    // Takes the place in sixths of the column, fractions allowed: 0.2 in a column 60 wide is 0.2 /
    // 6 x 60 = 2 pixels from its left.
    const auto caret_at = [&](double sixth, const char* why) {
        sh->kolomnr = sh->invoerkolomnr = k->kolomnr;
        // Starts from another position, so that the 1 expected below shows zetcursor has set it.
        window->cursor.xpos = 5;
        window->cursor.zetcursor();
        EXPECT_EQ(window->cursor.xpos, 1) << why;
        expect_caret_on_screen(int(sh->kantlijn + k->x + sixth / 6 * k->width) - sh->margelinks,
                               why);
    };
    // Item 010040 inserted from the catalogue's 721010 with its deficode 12/01 chosen: a
    // code starting with 0 at a position whose first digit is not its tenth. Item 010050 of
    // the same main code without a deficode, then given the user's own content 99 at that
    // position.
    {
        const std::filesystem::path folder = window->host().temporyfilename();
        const std::string stem = "cat" + std::to_string(window->getlocals().s_versie);
        // A copy in the temporary folder is opened, so the shipped catalogue is left alone.
        copy_shipped_tables(folder.parent_path(), {stem.c_str()});
        window->take_catalogue(folder.parent_path() / (stem + ".dbf"));
        // Opening the catalogue brings in a second table; the document is selected again before
        // the content object works on it, and once more after the catalogue is closed.
        window->session().select(window->host().name());
        chosen_deficodes view;
        tarnok::bestek_content content(window->session(), window->host(), window->getlocals(),
                                       view);
        view.chosen = "1201";
        ASSERT_TRUE(content.insertbestekspost("010040", "721010", {}));
        // Cleared between the inserts, or the second item would be given the first one's code.
        view.chosen.clear();
        ASSERT_TRUE(content.insertbestekspost("010050", "721010", {}));
        ASSERT_TRUE(content.addfromcatalogus("721010", "12", "99", "010050"));
        window->session().close("cat");
        window->session().select(window->host().name());
        // Part 23 followed by 01004000, the first new item, so that both new items come onto the
        // screen.
        show_items("2301004000");
    }
    stand_on(line_of("01004012", 1));
    // Position 12 gives 12 / 10 - 1 = 0.2, a little past the first sixth's left; the own code
    // below uses the first digit, 1 - 1 = 0.
    caret_at(0.2, "a code starting with 0: the position / 10 - 1");
    stand_on(line_of("01005012", 1));
    caret_at(0, "an own code: the first digit of the position - 1");
}

TEST_F(sample_caret, the_caret_never_stands_before_the_first_fill_in_field)
{
    // The catalogue item's text with the drawing's number typed in its field.
    stand_on(line_of("01001000", 1));
    const int base = text_base();
    fe->zetrtf(scm->regels[std::size_t(scm->regelnummer())].recno);
    const std::string shown = fe->regel(0);
    // find counts from 0 and the brace comes just before the match, so the result is the brace's
    // number counted from 1: a match at 20 makes the brace character 20 and the "R" character 21.
    // No match gives -1, which the assertion rejects.
    const long brace = long(shown.find("RI-01"));
    ASSERT_GT(brace, 10) << shown;
    // The field's "{" is character `brace`, its first character the one after.
    for (const int x : {base + 1, base + int(edge(6)) + 1, base + int(std::ceil(edge(brace)))}) {
        // At the line's start, inside the sixth character and on the brace's own edge: all three
        // are moved on to the field's first character.
        click(x);
        EXPECT_EQ(window->cursor.xpos, brace + 1) << x;
        expect_caret_on_screen(base + int(edge(brace + 1)), "behind the first brace");
    }
    // From the field's first character on, a click is followed as usual.
    click(base + int(std::ceil(edge(brace + 3))) + 1);
    EXPECT_EQ(window->cursor.xpos, brace + 3) << "inside the field the click holds";
}

TEST_F(sample_caret, end_stands_2_pixels_behind_a_wrapped_lines_last_character)
{
    const int first = line_of("01002000", 1);
    ASSERT_GT(scm->regels[std::size_t(first)].aantalregels, 1);
    // A wrapped display line: the control gives no position behind its end.
    stand_on(first);
    long n = length();
    // A width of 0 or 1 for the place behind the last character shows that this line is wrapped;
    // the checks below measure from the last character instead.
    ASSERT_LE(edge(n + 1), 1);
    // The End key's move. Its caret stands 2 pixels past the last character's left edge, while the
    // click below reaches the same xpos without them.
    window->cursor.verplaatscursor(6, 0);
    EXPECT_EQ(window->cursor.xpos, n + 1);
    expect_caret_on_screen(text_base() + int(edge(n) + 2), "L + 2 on a wrapped line");
    click(text_base() + int(std::ceil(edge(n))) + 1);
    EXPECT_EQ(window->cursor.xpos, n + 1);
    expect_caret_on_screen(text_base() + int(edge(n)), "a click on its end: no 2 pixels");
    // The row's last display line ends the text: End stands right behind it.
    const int last = first + scm->regels[std::size_t(first)].aantalregels - 1;
    stand_on(last);
    n = length();
    window->cursor.verplaatscursor(6, 0);
    EXPECT_EQ(window->cursor.xpos, n + 1);
    // Here the place behind the last character has a width of its own, so neither the 2 pixels nor
    // the fallback applies.
    expect_caret_on_screen(text_base() + int(edge(n + 1)), "the text's end");
}

} // namespace
