// The wheel of a real document window (offscreen) and the context menu's copy of a
// deficode's text.

#include "open_window_fixture.h"

#include "document/document_table.h"
#include "grid/kolom.h"
#include "platform/ui/clipboard/clipboard.h"

#include <QWheelEvent>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

using line = std::pair<long, int>; // record and display line of a screen line

class frmbestek_wheel_test : public open_window_test
{
protected:
    // Sixty catalogue items after the fixture's rows, as the catalogue insertion makes
    // them: more than a screen holds.
    tarnok::frmbestek& open_long()
    {
        return open_written([](tarnok::bestek_content& c, xbase::table&) {
            for (int n = 1; n <= 60; ++n) {
                char item[7];
                std::snprintf(item, sizeof item, "02%04d", n * 10);
                c.insertbestekspost(item, "721010", {});
            }
        });
    }

    static std::vector<line> screen(tarnok::frmbestek& w)
    {
        const tarnok::schermmanager& m = *w.grid_scm();
        std::vector<line> out;
        // Lines past the end of the document show record 0.
        for (int i = 1; i <= m.regelaantal(); ++i)
            out.push_back(i < int(m.regels.size()) ? line{m.regels[std::size_t(i)].recno,
                                                          m.regels[std::size_t(i)].regelnr}
                                                   : line{0, 0});
        return out;
    }
    static line caret(tarnok::frmbestek& w)
    {
        const tarnok::schermmanager& m = *w.grid_scm();
        return screen(w)[std::size_t(m.regelnummer() - 1)];
    }
    // Lays the screen out from the record (line 1) and puts the caret on line n.
    static void lay_out_from(tarnok::frmbestek& w, long recno, int n)
    {
        xbase::table& t = oapp_table(w);
        t.go(recno);
        w.grid_scm()->startpagina();
        w.grid_scm()->set_regelnummer(n);
        w.grid().cursor.zetcursor();
    }
    static xbase::table& oapp_table(tarnok::frmbestek& w) { return w.session().select(w.name()); }

    void notch(tarnok::frmbestek& w, int delta)
    {
        const QPointF at(200, 200);
        QWheelEvent e(at, w.view_widget()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.view_widget(), &e);
    }

    // Both suspensions of the step ended.
    static void resumed(tarnok::frmbestek& w)
    {
        EXPECT_FALSE(w.grid().cursor.geencursor);
        EXPECT_FALSE(w.grid_scm()->zetgeenscrollbar);
    }
};

TEST_F(frmbestek_wheel_test, a_notch_scrolls_five_lines_and_the_caret_keeps_its_line)
{
    tarnok::frmbestek& w = open_long();
    go_row(w, "23", "02001000", 0);
    const std::vector<line> first = screen(w);
    ASSERT_GT(first.size(), 12u);

    // The caret's line scrolls out of view: the caret stays on the first visible line.
    notch(w, -120);
    std::vector<line> now = screen(w);
    EXPECT_EQ(now[0], first[5]);
    EXPECT_EQ(now[now.size() - 6], first.back());
    EXPECT_EQ(w.grid_scm()->regelnummer(), 1);
    resumed(w);

    // The caret's line stays visible: it keeps it, five screen lines higher.
    w.grid_scm()->set_regelnummer(9);
    const line kept = caret(w);
    w.MouseWheel(-1);
    EXPECT_EQ(screen(w)[0], now[5]);
    EXPECT_EQ(caret(w), kept);
    EXPECT_EQ(w.grid_scm()->regelnummer(), 4);

    // Towards the start the same way back.
    notch(w, 120);
    EXPECT_EQ(screen(w), now);
    EXPECT_EQ(caret(w), kept);
    EXPECT_EQ(w.grid_scm()->regelnummer(), 9);
    resumed(w);
    // The table stands on the caret's row.
    EXPECT_EQ(table(w).recno(), kept.first);
}

TEST_F(frmbestek_wheel_test, at_the_end_and_the_start_the_caret_steps_one_line_instead)
{
    tarnok::frmbestek& w = open_long();
    go_row(w, "23", "02001000", 0);
    // Down to the end of the document.
    std::vector<line> before;
    for (long i = 0; i < table(w).reccount() && screen(w) != before; ++i) {
        before = screen(w);
        w.MouseWheel(-1);
    }
    ASSERT_EQ(screen(w), before) << "the end was not reached";
    const int n = w.grid_scm()->regelaantal() - 3;
    w.grid_scm()->set_regelnummer(n);
    w.MouseWheel(-1);
    EXPECT_EQ(screen(w), before);
    EXPECT_EQ(w.grid_scm()->regelnummer(), n + 1);
    resumed(w);

    // The start: the first row of part 05 on line 1.
    xbase::table& t = table(w);
    t.set_order(tarnok::document::tag_zp1);
    tarnok::goto_first_05(t);
    lay_out_from(w, t.recno(), 3);
    const std::vector<line> top = screen(w);
    w.MouseWheel(1);
    EXPECT_EQ(screen(w), top);
    EXPECT_EQ(w.grid_scm()->regelnummer(), 2);
    resumed(w);
}

TEST_F(frmbestek_wheel_test, a_changed_figure_is_stored_first_and_the_view_stays)
{
    tarnok::frmbestek& w = open_long();
    go_row(w, "23", "02001000", 0);
    tarnok::sheet& g = *w.grid_sheet();
    int figure = 0;
    for (int i = 1; i <= g.kolomaantal && !figure; ++i)
        if (g.kolom[std::size_t(i)] && !g.kolom[std::size_t(i)]->istekst &&
            g.kolom[std::size_t(i)]->id.find("hoeveel") != std::string::npos)
            figure = i;
    ASSERT_GT(figure, 0);
    open_cell(w, figure);
    g.kolom[std::size_t(figure)]->gewijzigd = true;
    const std::vector<line> before = screen(w);
    input_.calls.clear();
    w.MouseWheel(-1);
    EXPECT_EQ(screen(w), before);
    EXPECT_FALSE(g.kolom[std::size_t(figure)]->gewijzigd);
}

TEST_F(frmbestek_wheel_test, copydeficode_puts_the_deficodes_lines_on_the_clipboard)
{
    // A deficode of three lines with fill-in fields, beside another content and another
    // position, as the catalogue insertion takes them from a full RAW catalogue; the
    // shipped catalogue's deficodes are one line each, so the rows stand as it gives them.
    tarnok::frmbestek& w = open([](xbase::table& t) {
        struct row
        {
            const char* key;
            double line;
            const char* content;
            const char* text;
        };
        const row rows[] = {
            {"01000101", 1, "02", "{Eerste regel"},
            {"01000101", 2, "02", "met {.....} en {x}\r\n"},
            {"01000101", 3, "02", "derde"},
            {"01000101", 1, "03", "andere inhoud"},
            {"01000102", 1, "02", "andere positie"},
        };
        for (const row& r : rows) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("23")));
            t.set("indicatief", xbase::value(std::string(r.key)));
            t.set("regelnr", xbase::value(r.line));
            t.set("defi_inh", xbase::value(std::string(r.content)));
            t.set("tekstrtf", xbase::value(std::string(r.text)));
            t.set("aard_regel", xbase::value(std::string("0")));
        }
    });
    go_row(w, "23", "01000101", 2);
    const long at = table(w).recno();
    ui::clipboard::set_text("iets anders");
    ASSERT_TRUE(w.methods().run("copydeficode"));
    const std::string expected = "Eerste regel\rmet  .....  en  x \rderde";
    EXPECT_EQ(ui::clipboard::plain_text(), expected);
    EXPECT_EQ(app_->cliptext, expected);
    EXPECT_EQ(table(w).recno(), at);
}

} // namespace
