// The wheel of a real document window (offscreen) and the context menu's copy of a
// deficode's text.

#include "../delivered_catalogue_2010.h"
#include "../grid/exchange_document.h"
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
    // The 2010 catalogue as the standards body delivers it, converted and installed in the
    // program's data folder: a main code with a deficode of three lines with fill-in fields,
    // another content of its position and another position. The program imports only 2010
    // catalogues; the 2015 one is shipped.
    const fs::path data = own_data_folder("catalogue");
    delivered_catalogue_2010::install(
        data, {delivered_catalogue_2010::category_file(
                  "711030", "Grondwerk", "Ontgraven", "Ontgraven van de kade", "m3",
                  "<hoofdcode.hoofdtekst>Ontgraven van de kade in den droge."
                  "</hoofdcode.hoofdtekst><hoofdcode.tekstblok/><deficode.positie "
                  R"(positienr="3"><deficode.inhoud inhoudnr="1">Eerste regel<br/>met )"
                  "<bestekschrijvers.invultekst/> en {x}<br/>derde</deficode.inhoud>"
                  R"(<deficode.inhoud inhoudnr="2">andere inhoud</deficode.inhoud>)"
                  R"(</deficode.positie><deficode.positie positienr="4"><deficode.inhoud )"
                  R"(inhoudnr="1">andere positie</deficode.inhoud></deficode.positie>)")});
    // A 2010 document as a user has one (the new-document dialog offers no 2010 bestek): a
    // client's agreement read in, item 010003 of that code inserted from the catalogue, its
    // offered contents shown.
    tarnok::frmbestek& w = open_received("werk", [&data](const fs::path& bst) {
        read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
        write_through_content(bst, data, [](tarnok::bestek_content& c, xbase::table&) {
            ASSERT_TRUE(c.insertbestekspost("010003", "711030", {}));
            c.adddeficodes();
        });
    });
    ASSERT_EQ(w.window_locals().s_versie, 2010);
    xbase::table& t = table(w);
    // From any line of a content, the lines of that content only, their fill-ins as
    // dots between blanks.
    struct copy_case
    {
        const char *key, *content;
        double line;
        const char* expected;
    };
    const copy_case cases[] = {
        {"01000330", "01", 2, "Eerste regel\rmet ..... en  x \rderde"},
        {"01000330", "02", 1, "andere inhoud"},
        {"01000340", "01", 1, "andere positie"},
    };
    for (const copy_case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.content);
        long at = 0;
        for (t.go_top(); !t.eof() && !at; t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == c.key &&
                t.get("defi_inh").as_string() == c.content &&
                t.get("regelnr").as_number() == c.line)
                at = t.recno();
        ASSERT_GT(at, 0);
        show_row(w, at);
        ui::clipboard::set_text("iets anders");
        ASSERT_TRUE(w.methods().run("copydeficode"));
        EXPECT_EQ(ui::clipboard::plain_text(), c.expected);
        EXPECT_EQ(app_->cliptext, c.expected);
        EXPECT_EQ(t.recno(), at);
    }
}

} // namespace
