#include "../grid/exchange_document.h"
#include "open_window_fixture.h"

#include "app/settingsdialog/pages.h"
#include "platform/gdi/colours.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_frame : public open_window_test
{
};

TEST_F(frmbestek_frame, the_line_area_is_a_whole_number_of_rows_below_the_two_header_rows)
{
    tarnok::frmbestek& w = open();
    struct case_
    {
        const char* name;
        int row, view_height;
        int top, bottom;
    };
    const case_ cases[] = {
        {"ten rows of 16 fit exactly", 16, 200, 32, 192},
        {"a part row left over is not used", 16, 207, 32, 192},
        {"rows of 15", 15, 200, 30, 195},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        w.grid_sheet()->ypixeltorow = c.row;
        // The ruler strip above, the horizontal bar below the view (the window is narrow).
        w.resize(800, 24 + c.view_height + 17);
        w.formresize();
        EXPECT_EQ(w.view_widget()->geometry(), QRect(0, 24, 800 - 17, c.view_height));
        EXPECT_EQ(w.grid().bestektop, c.top);
        EXPECT_EQ(w.grid().bestekbottom, c.bottom);
        EXPECT_EQ(w.grid_scm()->standaardhoogte, c.row);
    }
    EXPECT_EQ(w.ruler()->geometry(), QRect(0, 0, 800, 24));
    EXPECT_EQ(w.vscrollbar()->geometry().right(), 799);
}

// A move made in code, as a search or a jump does, and no input on the grid after it.
TEST_F(frmbestek_frame, the_bar_on_the_screen_shows_a_place_set_in_code)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    // The rows from the first of part 05 on, as the bar counts them.
    std::vector<long> rows;
    t.set_order(tarnok::document::tag_zp1);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) >= "05") rows.push_back(t.recno());
    ASSERT_GE(rows.size(), 3u);
    for (const std::size_t i : {rows.size() - 1, std::size_t(1), std::size_t(0)}) {
        show_row(w, rows[i]);
        QApplication::processEvents();
        EXPECT_EQ(w.grid().vscroll.value, int(i)) << i;
        EXPECT_EQ(w.vscrollbar()->value(), int(i)) << i;
    }
}

TEST_F(frmbestek_frame, the_window_is_never_narrower_than_250_and_wide_windows_lose_the_bar)
{
    tarnok::frmbestek& w = open();
    w.resize(100, 400);
    w.formresize();
    EXPECT_EQ(w.width(), 250);
    EXPECT_TRUE(w.hscrollbar()->isVisibleTo(&w));

    w.resize(1600, 400);
    w.formresize();
    EXPECT_FALSE(w.hscrollbar()->isVisibleTo(&w));
    // Without the bar the view reaches the bottom.
    EXPECT_EQ(w.view_widget()->geometry().bottom(), 399);
}

TEST_F(frmbestek_frame, a_size_drag_hides_both_bars_until_it_ends)
{
    tarnok::frmbestek& w = open();
    ASSERT_TRUE(w.vscrollbar()->isVisibleTo(&w));
    const auto spin_until = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // A normal window (a maximised one lays out at every size change).
    w.showNormal();
    spin_until([&] { return !w.isMaximized(); });
    ASSERT_TRUE(w.Activate());
    ASSERT_EQ(w.savewindowstate, 0);
    w.resize(700, 500);
    spin_until([&] { return w.width() == 700; });
    ASSERT_EQ(w.width(), 700);
    EXPECT_FALSE(w.vscrollbar()->isVisibleTo(&w));
    EXPECT_FALSE(w.hscrollbar()->isVisibleTo(&w));
    spin_until([&] { return w.vscrollbar()->isVisibleTo(&w); });
    EXPECT_TRUE(w.vscrollbar()->isVisibleTo(&w));
    EXPECT_TRUE(w.hscrollbar()->isVisibleTo(&w));
    EXPECT_EQ(w.view_widget()->width(), 700 - 17);
}

// Each window's activation opens the catalogue of its document's year, also after a
// window of another year.
TEST_F(frmbestek_frame, activation_opens_the_catalogue_of_the_documents_year_as_cat)
{
    // The years' documents as a user has them: the fixture's of 2015, and the client's
    // files of the other years read in (an agreement of 2010, a bestek of 1995 and an
    // agreement of 2005 in older RAW text files).
    tarnok::frmbestek* of2015 = &open();
    tarnok::frmbestek* of1995 = &open_received(
        "oud", [](const fs::path& bst) { read_raw_text_document_as(bst, bestek_1995_records()); });
    tarnok::frmbestek* of2010 = &open_received("ovk2010", [](const fs::path& bst) {
        read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
    });
    tarnok::frmbestek* of2005 = &open_received("ovk", [](const fs::path& bst) {
        read_raw_text_document_as(bst, closed_agreement_2005_records());
    });
    struct case_
    {
        tarnok::frmbestek* w;
        int year;
        const char* file;
    };
    for (const case_ c : {case_{of2015, 2015, "cat2015.dbf"}, case_{of1995, 95, "cat95.dbf"},
                          case_{of2010, 2010, "cat2010.dbf"}, case_{of2005, 2005, "cat2005.dbf"},
                          case_{of1995, 95, "cat95.dbf"}}) {
        SCOPED_TRACE(c.year);
        ASSERT_EQ(c.w->window_locals().s_versie, c.year);
        ASSERT_TRUE(c.w->Activate());
        const xbase::table* cat = app_->session().find("cat");
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(text::lower(cat->path().filename().string()), c.file);
        EXPECT_EQ(text::upper(app_->session().selected_alias()), text::upper(c.w->name()));
        EXPECT_EQ(app_->activebestek, c.w->name());
    }
}

TEST_F(frmbestek_frame, the_first_activation_lays_the_lines_out_from_part_05)
{
    tarnok::frmbestek& w = open();
    EXPECT_FALSE(w.isinitializing);
    const tarnok::schermmanager& scm = *w.grid_scm();
    ASSERT_GE(scm.regelaantal(), 3);
    xbase::table& t = table(w);
    t.go(scm.regels[1].recno);
    EXPECT_GE(text::alltrim(t.get("bestekdeel").as_string()), "05");
    EXPECT_EQ(scm.regels[1].y, w.grid().bestektop);
    for (int i = 1; i <= scm.regelaantal(); ++i)
        EXPECT_LE(scm.regels[std::size_t(i)].y + scm.regels[std::size_t(i)].hoogte,
                  w.grid().bestekbottom);
}

TEST_F(frmbestek_frame, deactivation_keeps_a_screen_copy_that_activation_puts_back)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    ASSERT_FALSE(w.grid().schermkopie);
    const QImage live = w.grid_scm() ? w.grid().hdc->image().copy() : QImage();
    ASSERT_TRUE(w.Deactivate());
    EXPECT_TRUE(w.grid().schermkopie);
    ASSERT_NE(w.grid_scm()->maskdc(), nullptr);
    EXPECT_EQ(w.grid_scm()->maskdc()->image().size(), live.size());

    ASSERT_TRUE(w.Activate());
    EXPECT_FALSE(w.grid().schermkopie);
    EXPECT_EQ(w.grid_scm()->maskdc(), nullptr);
}

TEST_F(frmbestek_frame, the_structure_pane_moves_the_view_and_a_collapsed_pane_opens_wide)
{
    tarnok::frmbestek& w = open();
    tarnok::locals& l = w.window_locals();
    l.kantlijn = 30; // shown collapsed
    l.bestektree = true;
    w.initbestektree(true);
    EXPECT_TRUE(l.bestektree);
    EXPECT_EQ(l.kantlijn, 200);
    EXPECT_EQ(w.view_widget()->x(), 200);
    EXPECT_EQ(w.grid_sheet()->kantlijn, 6);
    EXPECT_TRUE(w.structure_pane()->isVisibleTo(&w));

    w.initbestektree(true);
    EXPECT_FALSE(l.bestektree);
    EXPECT_EQ(w.view_widget()->x(), 0);
    EXPECT_EQ(w.grid_sheet()->kantlijn, 0);
    EXPECT_FALSE(w.structure_pane()->isVisibleTo(&w));
}

TEST_F(frmbestek_frame, a_theme_change_recolours_the_open_window_as_a_new_window_gets_it)
{
    tarnok::frmbestek& w = open();
    struct row
    {
        const char* why;
        int position;
        int strip_colour; // of the bars' scheme
    };
    const row rows[] = {
        {"visual theme 2", 3, 4},   {"visual theme 4", 5, 4},   {"visual theme 0", 1, 2},
        {"colour scheme 4", 11, 2}, {"colour scheme 7", 14, 2}, {"visual theme 1", 2, 2},
    };
    for (const row& r : rows) {
        tarnok::zetvisualtheme(*app_, r.position);
        const QColor strip = gdi::colour(tarnok::goKelm->scheme_colour(r.strip_colour));
        EXPECT_EQ(w.ruler()->palette().color(QPalette::Window), strip) << r.why;
        EXPECT_EQ(w.structure_pane()->palette().color(QPalette::Window), strip) << r.why;
        tarnok::frmbestek& fresh =
            open({}, new_bestek_template, "nieuw" + std::to_string(r.position));
        EXPECT_EQ(w.grid_sheet()->kopachtergrond, fresh.grid_sheet()->kopachtergrond) << r.why;
        EXPECT_EQ(w.grid_sheet()->koplijnkleur, fresh.grid_sheet()->koplijnkleur) << r.why;
    }
    // The strip's colour differs between the two groups of themes.
    tarnok::zetvisualtheme(*app_, 3);
    const QColor dark = w.ruler()->palette().color(QPalette::Window);
    tarnok::zetvisualtheme(*app_, 2);
    EXPECT_NE(w.ruler()->palette().color(QPalette::Window), dark);
}

// The instruction toggle goes shown, hidden and back; a bracket in a visible item text
// makes it pass a second hidden state first. Today's writers keep an item's text in
// `tekstrtf` alone, an older version's bestek in `tekst`.
TEST_F(frmbestek_frame,
       a_bracket_in_an_item_text_gives_the_instruction_toggle_a_second_hidden_state)
{
    struct toggle_case
    {
        const char* what;
        std::function<void(xbase::table&)> older;
        std::string own_text; // a free item's own text, as typed in the new item's dialog
        std::vector<bool> shown;
    };
    // Laid by hand: a row as an older version's bestek holds it, its text in `tekst` alone.
    const auto older_row = [](xbase::table& t) {
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("23")));
        t.set("indicatief", xbase::value(std::string("01000300")));
        t.set("regelnr", xbase::value(1.0));
        t.set("hoofdcode", xbase::value(std::string("221099")));
        t.set("tekst", xbase::value(std::string("Kop [zie bijlage]")));
    };
    const std::vector<toggle_case> cases = {
        {"no bracket", {}, "Kop zonder haak", {true, false, true, false}},
        {"a bracket in today's text", {}, "Kop [zie bijlage]", {true, false, false, true}},
        {"a bracket in an older text", older_row, "", {true, false, false, true}},
    };
    for (const toggle_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string typed = c.own_text;
        tarnok::frmbestek& w =
            open_document(c.older,
                          [typed](tarnok::bestek_content& content, xbase::table&) {
                              if (!typed.empty())
                                  content.insertbestekspost("010003", "221099", typed);
                          },
                          new_bestek_template, {});
        tarnok::locals& l = w.window_locals();
        ASSERT_FALSE(l.showaanwijzing || l.showaanwijzing2);
        std::vector<bool> shown;
        for (std::size_t press = 0; press < c.shown.size(); ++press) {
            w.mychangeview("Aanwijzingen CROW");
            shown.push_back(l.showaanwijzing);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
