// The document window's frame: its screen members, activation and deactivation, layout,
// repaint, the structure pane, and the module and view switches around the row filter.
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "document/backup.h"
#include "document/document_table.h"
#include "document/row_plain_text.h"
#include "document/save_document.h"
#include "document/start_tables.h"
#include "document/table_rewrite.h"
#include "grid/editors/cbobestek.h"
#include "grid/forms/frmkolommen.h"
#include "grid/lineaal.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "grid/zpwindow.h"
#include "menus/kelm.h"
#include "platform/files/lookup.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/fonts.h"
#include "platform/navpane/navigation_pane.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"
#include "window/menu_protocol.h"
#include "window/scroll_bar_link.h"
#include "window/selection/line_selection.h"
#include "window/views/row_filter.h"
#include "window/views/view_switch.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <filesystem>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Pixel heights that formresize() subtracts from the window: the ruler strip along the top and the
// scroll bars along the right and bottom edges. Changing one moves every child widget, because the
// grid's view size is what is left over.
constexpr int ruler_height = 24;
constexpr int bar_size = 17;
// formresize() widens a narrower window to this before it measures anything.
constexpr int min_width = 250;
// The grid hides the horizontal bar on windows at least this wide.
constexpr int hbar_shown_below = 1500;

} // namespace

// Callers choose the step by number: 0 makes the screen copy, 1 removes it, 2 puts it back.
// Another number does nothing, and neither does a call before make_screen() has built the screen
// manager.
void frmbestek::screen_copy(int action)
{
    if (!scm_) return;
    if (action == 0) scm_->bitmapmaken();
    if (action == 1) scm_->bitmapweg();
    if (action == 2) scm_->bitmapterugzetten();
}

// Answers true when the key was used up by the picker. That takes an input column inside
// 1..kolomaantal, that column being a changeable posthoofdcode, and a current row in part 23; in
// every other case the key is left to the caller.
bool frmbestek::picker_key()
{
    if (!sheet_ || !locals_ || !session().used(name_)) return false;
    sheet& g = *sheet_;
    if (g.invoerkolomnr < 1 || g.invoerkolomnr > g.kolomaantal) return false;
    kolom& k = *g.kolom[std::size_t(g.invoerkolomnr)];
    if (k.id != "posthoofdcode" || !g.wijzigbaar(k)) return false;
    if (text::alltrim(field_text(doc(), "bestekdeel")) != "23") return false;
    input_->sheet_invoer(-2);
    return true;
}

void frmbestek::follow_theme()
{
    if (!goKelm) return;
    const kelm& k = *goKelm;
    // A colour scheme is the bars' visual theme 7.
    grid_->global.visualtheme = k.theme.colour_scheme ? 7 : k.theme.number;
    grid_->global.customtheme = k.customtheme;
    const int visualtheme = grid_->global.visualtheme;
    // Themes 2 and 4 take scheme colour 4, the others colour 2. A colour scheme was turned into
    // theme 7 just above, so it takes colour 2 as well.
    const QColor strip =
        gdi::colour(k.scheme_colour(visualtheme == 2 || visualtheme == 4 ? 4 : 2));
    // Qt fills a child widget's own Window colour only with autoFillBackground on; without it the
    // new strip colour would not show on a plain widget. The pane may not exist yet, hence the
    // null test.
    for (QWidget* w : {static_cast<QWidget*>(shpliniaal_), olbzoeken_}) {
        if (!w) continue;
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, strip);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
    if (sheet_) {
        sheet_->initkleur();
        // The sheet's colours are renewed even without an open table, but the heading and the
        // lines are drawn only when the document's table is there to read.
        if (session().used(name_)) {
            sheet_->kopafdrukken();
            mypaint();
        }
    }
    if (locals_ && locals_->fold_mode == "ADMI") setwindowcaption();
    if (sheet_) sheet_->updatewindow();
    update();
}

// Builds the members in the order of their dependencies: the screen manager needs the sheet and
// the rich text edit, the bars need the screen manager, and the links, editor and undo come last.
// Without a sheet or rtfedit_ it stops halfway, and scm_, both bars, both links, edit_ and undo_
// stay null. That is why the other methods test these pointers before use.
void frmbestek::make_screen()
{
    shpliniaal_ = new QFrame(this);
    shpliniaal_->setFrameShape(QFrame::Box);
    shpliniaal_->setLineWidth(1);
    corner_ = new QWidget(this);
    corner_->setFocusPolicy(Qt::NoFocus);
    corner_->setAutoFillBackground(true);
    make_structure_pane();
    if (control_) control_->installEventFilter(this);
    selection_ = std::make_unique<line_selection>();
    own_input_ = std::make_unique<sheet_input>(*this);
    input_ = own_input_.get();
    if (!sheet_ || !rtfedit_) return;
    scm_ = std::make_unique<schermmanager>(*grid_, *sheet_, *rtfedit_);
    vbar_ = std::make_unique<scrollbarv>(*grid_, *sheet_, *scm_);
    // The bar was built on the screen manager, which in turn needs to reach the bar, so this
    // pointer closes the circle once both exist.
    scm_->scrollbar = vbar_.get();
    hbar_ = std::make_unique<scrollbarh>(*grid_, *sheet_, *scm_);
    sheet_->hbar = hbar_.get();
    grid_->cursor.attach(*sheet_);
    lineaal_ = new lineaal(*grid_, *sheet_, *scm_, shpliniaal_, 2000);
    lineaal_->show();
    // The thumb-track notification of a drag, as the vertical bar's tooltip takes it.
    constexpr long thumb_track = 1000007, sb_thumbtrack = 5;
    // As a key or a click does: the copy a dialog left goes first, or the bar's scroll moves
    // the screen while the lines are drawn into the copy. A bar takes no focus to remove it.
    const auto off_copy = [this] {
        if (grid_->schermkopie && scm_) scm_->bitmapweg();
    };
    // The three callbacks are, in order, a plain change of value, the tracking of a drag and the
    // release of the thumb. The first two drop the screen copy before they scroll. Each tests
    // vbar_ when it runs, not when it is made.
    vlink_ = new scroll_bar_link(*vscroll_, grid_->vscroll,
                                 {[this, off_copy](int v) {
                                      off_copy();
                                      if (vbar_) vbar_->set_value(v);
                                  },
                                  [this, off_copy](int v) {
                                      off_copy();
                                      if (vbar_)
                                          vbar_->wmreflectcommand(thumb_track, sb_thumbtrack, v);
                                  },
                                  [this] {
                                      if (vbar_) vbar_->thumb_released();
                                  }});
    hlink_ = new scroll_bar_link(*hscroll_, grid_->hscroll, {[this, off_copy](int v) {
        off_copy();
        if (hbar_) hbar_->set_value(v);
    }});
    edit_host_ = std::make_unique<edit_face>(*this);
    // The editor and the undo journal share the one edit_host_, so it has to be made before both.
    edit_ = std::make_unique<editor>(*edit_host_);
    undo_ = std::make_unique<undo>(session(), *this, window_locals(), *edit_host_);
}

// Passing null goes back to the window's own input handler, so input_ is not left empty by this
// call once make_screen() has run.
void frmbestek::set_grid_input(grid_input* input)
{
    input_ = input ? input : own_input_.get();
}

// Fetching the table also selects it in the session. Several methods call doc() and drop the
// result purely to make the document's table current before the grid draws or an editor validates.
xbase::table& frmbestek::doc()
{
    return session().select(name_);
}

// --- activation ----------------------------------------------------------------------

bool frmbestek::Activate()
{
    // Another document whose cell editor refuses its value keeps the activation from moving here.
    // If that editor accepts, the call has already closed it.
    auto* previous = qobject_cast<frmbestek*>(app_.getactivebestek());
    if (previous && previous != this && previous->testforeditobject()) return false;
    if (!locals_ || !started_) return false;
    // The name is recorded before noactivate is looked at, so with that flag set this document
    // counts as the active one although nothing on screen is refreshed.
    app_.activebestek = name_;
    if (noactivate) return true;
    // The copy is put back first and dropped by bitmapweg() near the end, after the lines, menus
    // and toolbars have been brought up to date.
    if (scm_) scm_->bitmapterugzetten();
    if (sheet_) ypixeltorow = sheet_->ypixeltorow;
    xpixeltocol = 5;
    zetstatusovr();
    if (locals_->bestektree && olbpane_ && olbpane_->selected() == "btnInhoud") show_tree(true);
    if (!isinitializing && files_.v_isbestek) open_catalogue_of_year();
    xbase::table& t = doc();
    activation_menus();
    if (isinitializing) {
        // The start drew off-screen; from here the window shows what the grid draws.
        setUpdatesEnabled(true);
        if (scm_) {
            // The first activation lays the lines out from the row the start chose.
            if (text::alltrim(t.get("bestekdeel").as_string()) < "05") goto_first_05(t);
            scm_->verversen();
        }
    } else if (scm_ && scm_->regelnummer() >= 1 &&
               scm_->regelnummer() < static_cast<int>(scm_->regels.size())) {
        // Lines are numbered from 1 and carry their record number. The table returns to the record
        // of the current line, but a number of 0 or one past the last record is skipped, as the
        // table may hold fewer rows than when the line was laid out. The part is then compared as
        // text: "01" or an empty part comes before "05" and moves on to the first 05 row, "23"
        // stays.
        const long rec = scm_->regels[std::size_t(scm_->regelnummer())].recno;
        if (rec > 0 && rec <= t.reccount()) t.go(rec);
        if (text::alltrim(t.get("bestekdeel").as_string()) < "05") goto_first_05(t);
        scm_->afdrukken();
    }
    // "XX" stands for no change of view: mychangeview() then skips the scope and the repaint and
    // brings just the messages, status and menus up to date.
    mychangeview("XX", false);
    menubewerk();
    if (vbar_) vbar_->zetpositie();
    // While this flag was set, formresize() placed the widgets without drawing lines. It is
    // cleared once the first layout stands.
    isinitializing = false;
    bestekfocus();
    grid_->zetcursor();
    zetstatusonderdeel(*this);
    protocol_->plaatstoolbars();
    if (scm_) scm_->bitmapweg();
    // 2 is maximised, 1 minimised, 0 normal. resizeEvent() compares against this value to tell a
    // change of state from a size drag.
    savewindowstate = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    if (sheet_) {
        sheet_->bestekdeel = "xx";
        sheet_->zethuidigeindeling();
    }
    follow_bars();
    return true;
}

void frmbestek::activation_menus()
{
    protocol_->menusvisible(true);
    menubeeld();
    menubewerk();
    if (locals_) protocol_->toolbar_bestekdelen(menu_view());
}

void frmbestek::follow_bars()
{
    if (vlink_) vlink_->follow();
    if (hlink_) hlink_->follow();
}

// Gathers many changes into one update: the first call posts a zero timer and later calls return
// until it has run, so ten changes in one pass of the event loop cost a single follow_bars(). The
// flag is lowered before the bars are moved, so a change that this causes can post again.
void frmbestek::bars_changed()
{
    if (bars_follow_posted_) return;
    bars_follow_posted_ = true;
    QTimer::singleShot(0, this, [this] {
        bars_follow_posted_ = false;
        follow_bars();
    });
}

bool frmbestek::Deactivate()
{
    // indeactivate is up just for the duration of startedit(), so that code running inside it can
    // tell that the window is being left.
    if (sheet_ && sheet_->invoerkolomnr > 0 && !noactivate) {
        indeactivate = true;
        sheet_->startedit("");
        indeactivate = false;
    }
    grid_->wiscursor();
    if (testforeditobject()) return false;
    app_.forms2bitmap(0);
    protocol_->isbestekactive();
    return true;
}

fs::path frmbestek::catalogue_file()
{
    return files::resolve_nocase(files_.datadirectory /
                                 (catalogue_of_year(window_locals().s_versie) + ".dbf"));
}

// The alias "cat" is shared by the catalogues of all years, so the previous one is closed before
// another takes its place. When the file of this year does not exist, "cat" simply stays closed.
// Either way the document's table is the selected one on return. The error_code form keeps a
// failing file check from throwing.
void frmbestek::open_catalogue_of_year()
{
    const fs::path file = catalogue_file();
    xbase::session& s = session();
    if (s.used("cat")) s.close("cat");
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) s.open(file, "cat");
    s.select(name_);
}

// True means that a cell editor holds on to the input and the caller must break off. False means
// that no editor is open any more: there was none, or its value was valid and it has been closed
// here. So this is not a plain question; asking it can delete the editor.
bool frmbestek::testforeditobject()
{
    // The chooser stored its version when it was picked, so it never holds a command back.
    remove_editobject();
    cbobestek* editor = open_cell_editor();
    if (!editor) return false;
    if (session().used(name_)) doc();
    // An editor that refuses its value keeps the input.
    if (!editor->valid()) return true;
    close_cell_editor(*editor);
    return false;
}

// Looks the editor up among the host's children instead of keeping a pointer, so there is no
// stored pointer to go stale when an editor is deleted. Editors already marked closed are passed
// over.
cbobestek* frmbestek::open_cell_editor() const
{
    QWidget* host = cell_editor_host();
    if (!host) return nullptr;
    for (cbobestek* editor : host->findChildren<cbobestek*>())
        if (!editor->closed()) return editor;
    return nullptr;
}

// Deleting the editor also takes it out of its host's children. The reference is dead afterwards,
// so callers must not touch the editor again.
void frmbestek::close_cell_editor(cbobestek& editor)
{
    editor.close_editor();
    delete &editor;
}

void frmbestek::grid_face::zettabs()
{
    if (w_.lineaal_) w_.lineaal_->zettabs();
}

void frmbestek::grid_face::frmkolommen()
{
    if (!w_.sheet_ || !w_.scm_) return;
    tarnok::frmkolommen form(*w_.sheet_, *w_.scm_, &w_);
    form.exec();
}

QWidget* frmbestek::cell_editor_host() const
{
    return zptooltip_ ? zptooltip_->widget() : nullptr;
}

// Columns count from 1 to kolomaantal; a column outside that range, a missing host or a class name
// for which nothing is made gives false and leaves the grid as it was. On success the editor has
// the focus and the grid's own cursor is wiped, so that two cursors do not show at once.
bool frmbestek::grid_face::make_cell_editor(const std::string& classname, int top, int column,
                                            long record)
{
    QWidget* host = w_.cell_editor_host();
    tarnok::sheet* g = w_.sheet_.get();
    if (!host || !g || column < 1 || column > g->kolomaantal) return false;
    std::unique_ptr<cbobestek> made =
        make_cbobestek(classname, *g, *g->kolom[std::size_t(column)], top, record, host);
    if (!made) return false;
    cbobestek* editor = made.release(); // the host owns it from here
    editor->setObjectName("editobject");
    editor->init();
    QPalette colours = editor->palette();
    const QColor edit = gdi::colour(fcedittekst());
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        colours.setColor(role, edit);
    editor->setPalette(colours);
    QFont font(gdi::family_for(fontname));
    font.setPointSizeF(fontsizeoverig());
    editor->setFont(font);
    // Qt ignores setFocus() on a disabled widget, so enabling has to come before the focus below.
    editor->setEnabled(true);
    editor->setVisible(true);
    editor->kolomnr = g->kolomnr;
    editor->setFocus();
    cursor.wiscursor();
    return true;
}

bool frmbestek::grid_face::has_cell_editor() const
{
    return w_.open_cell_editor() != nullptr;
}

// Closes the editor without asking valid(), unlike testforeditobject(), and also hides the host it
// stood in.
void frmbestek::grid_face::remove_cell_editor()
{
    cbobestek* editor = w_.open_cell_editor();
    if (!editor) return;
    w_.close_cell_editor(*editor);
    w_.cell_editor_host()->hide();
}

// --- window commands ----------------------------------------------------------------

void frmbestek::ganaar(const std::string& part)
{
    if (!locals_ || !sheet_ || !scm_ || !session().used(name_)) return;
    xbase::table& t = doc();
    t.set_order(document::tag_zp1);
    const long here = t.recno();
    // A hit counts only when the row's own part equals the one asked for. Otherwise the table goes
    // back to the record it came from, provided that number still lies within the table; a table
    // standing at its end has no such record.
    if (!t.seek(xbase::value(part)) || text::alltrim(field_text(t, "bestekdeel")) != part) {
        if (here >= 1 && here <= t.reccount()) t.go(here);
        return;
    }
    // For parts after "05" the screen starts one row past the first row found: "23" begins at the
    // row following the first 23 row, while "05" begins at its first row. If that step runs off
    // the end, the old record is taken again.
    if (part > "05") t.skip();
    if (t.eof()) t.go(here);
    grid_->wiscursor();
    sheet_->startedit("xx");
    sheet_->bestekdeel = "xx";
    scm_->startpagina();
    scm_->wissen();
    scm_->afdrukken();
    scm_->set_regelnummer(1);
    if (scm_->regels.size() > 1) grid_->cursor.top = scm_->regels[1].y;
    grid_->zetcursor();
}

// Two ways to store. A document with a transnr, or whose original file name starts with "NIEUW: "
// in any mix of case, goes through app_.visi and fails when there is none; the others go through
// savebestek().
bool frmbestek::savebestekselect()
{
    const bool nieuw = text::upper(originalfilename()).rfind("NIEUW: ", 0) == 0;
    if (!visilocals.transnr.empty() || nieuw) return app_.visi && app_.visi->opslaan();
    return savebestek(*this);
}

// Call this before a store and run the returned function after it. It remembers the filter and the
// sort key of the current row rather than the record number, and finds the row back by seeking
// that key. The result is empty when no document is open, so the caller has to test it. At the end
// of the table, or without the tag, no key is kept and the position is left alone.
std::function<void()> frmbestek::keep_view_for_store()
{
    if (!locals_ || !session().used(name_)) return nullptr;
    xbase::table& t = doc();
    std::function<bool()> filter = t.filter();
    std::optional<xbase::value> key;
    if (!t.eof() && t.has_tag(document::tag_zp1)) key = t.key_value(document::tag_zp1);
    // The old table's address is kept purely for comparison with the current one; it must not be
    // followed, since that table may be gone by then.
    return [this, before = &t, filter = std::move(filter), key] {
        if (!locals_ || !session().used(name_)) return;
        xbase::table& t = session().select(name_);
        if (t.has_tag(document::tag_zp1)) t.set_order(document::tag_zp1);
        // A store that saved the document under the attachment's name opened the table
        // anew: the old filter reads the table it was made on, so the view's own scope is
        // made again on this one.
        if (!filter)
            t.clear_filter();
        else if (&t == before)
            t.set_filter(filter);
        else
            views::apply_scope(t, *locals_);
        if (locals_->showaanwijzing && bestek_) bestek_->addaanwijzingen();
        if (key) t.seek(*key);
        scm_verversen();
    };
}

// --- layout and paint ----------------------------------------------------------------

int frmbestek::formresize()
{
    if (noresizeevent || !hscroll_ || !locals_) return 0;
    if (sheet_) {
        // Pending input is ended before the layout changes, because its place on the screen
        // belongs to the old column and row positions.
        if (sheet_->invoerkolomnr > 0) input_->sheet_invoer(27);
        sheet_->invoerkolomnr = 0;
    }
    grid_->lock_screen(true);
    grid_->ignoreonpaint = true;
    // The resize() to the minimum width can send a resize event straight back to this window;
    // resizeEvent() returns while this flag is up, so the layout does not start again inside
    // itself.
    noresize = true;
    if (width() < min_width) resize(min_width, height());
    const int w = width(), h = height();
    const tarnok::locals& l = *locals_;
    shpliniaal_->setGeometry(0, 0, w, ruler_height);
    const int vw = bar_size;
    corner_->setGeometry(w - vw, h - bar_size, vw, bar_size);
    const bool pane = l.bestektree;
    const int left = pane ? l.kantlijn : 0;
    // Below the ruler, which spans the whole width.
    if (pane)
        olbzoeken_->setGeometry(4, ruler_height, std::max(0, l.kantlijn - 6),
                                std::max(0, h - ruler_height - 4));
    grid_->hscroll.visible = w < hbar_shown_below;
    const bool hbar = grid_->hscroll.visible;
    // A window of 1000 by 600 without the pane shows the horizontal bar and leaves 600 - 24 - 17 =
    // 559 pixels of height and 1000 - 17 = 983 of width. At 1600 wide the bar is gone and the
    // height becomes 576.
    const int view_h = h - ruler_height - (hbar ? bar_size : 0);
    const int view_w = std::max(0, w - left - vw);
    if (control_) control_->setGeometry(left, ruler_height, view_w, view_h);
    hscroll_->setGeometry(left, h - bar_size, std::max(0, w - left - vw), bar_size);
    hscroll_->setVisible(hbar);
    // At least 1, since the row height is divided by below.
    const int row = sheet_ ? std::max(1, sheet_->ypixeltorow) : 15;
    grid_->width = view_w;
    grid_->height = view_h;
    grid_->bestektop = 2 * row;
    // The bottom is rounded down to whole rows. With rows of 15 and a view of 559 the top is 30,
    // (559 - 30) / 15 gives 35 rows and the bottom is 30 + 525 = 555; the last 4 pixels hold no
    // line.
    grid_->bestekbottom = grid_->bestektop + std::max(0, (view_h - grid_->bestektop) / row) * row;
    if (scm_) scm_->standaardhoogte = row;
    const int rows = (grid_->bestekbottom - grid_->bestektop) / row;
    const bool area_changed = rows != laid_out_rows_;
    laid_out_rows_ = rows;
    vscroll_->setGeometry(w - vw, ruler_height, vw, h - ruler_height - (hbar ? bar_size : 0));
    // A page is the number of visible rows, but no more than the bar's maximum and never less than
    // 1, also for an empty document.
    grid_->vscroll.largechange = std::min(rows, std::max(1, grid_->vscroll.max));
    vscroll_->setVisible(true);
    grid_->lock_screen(false);
    grid_->ignoreonpaint = false;
    noresize = false;
    if (!isinitializing && sheet_ && scm_ && session().used(name_)) {
        doc();
        sheet_->bestekdeel = "xx";
        sheet_->zethuidigeindeling();
        if (lineaal_) lineaal_->zetshapelinks();
        // A line area of another height holds other lines: they are laid out again.
        area_changed ? scm_->verversen() : scm_->afdrukken();
        sheet_->kopafdrukken();
    }
    follow_bars();
    return 0;
}

// Maximising, or any change between the three window states, is laid out at once. A drag sends a
// stream of events in the same state, so there the bars are hidden and the work waits for the
// timer.
void frmbestek::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!started_ || noresize) return;
    const int state = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    if (state == 2 || state != savewindowstate) {
        formresize();
    } else {
        // A size drag: the bars come back with the layout once the size rests.
        if (vscroll_) vscroll_->setVisible(false);
        if (hscroll_) hscroll_->setVisible(false);
        if (!size_rests_) {
            size_rests_ = new QTimer(this);
            size_rests_->setSingleShot(true);
            size_rests_->setInterval(150);
            connect(size_rests_, &QTimer::timeout, this, [this] {
                if (started_) onresize();
            });
        }
        // Starting a running timer begins its 150 ms again, so a drag of a second ends in one
        // layout, 150 ms after the last event.
        size_rests_->start();
    }
    savewindowstate = state;
}

// Only a repaint from row 0 is carried out, and it redraws the whole screen; a call with another
// start row does nothing.
void frmbestek::mypaint(int start_row, int, bool text_only)
{
    if (start_row != 0 || !scm_ || !session().used(name_)) return;
    doc();
    scm_->verversen(text_only);
}

void frmbestek::scm_verversen()
{
    if (scm_ && session().used(name_)) {
        doc();
        scm_->verversen();
    }
    update();
}

// ignoreonpaint doubles as a lock against re-entry: a focus event that arrives while this method
// is drawing returns at the test above the switch-on. Of the three cases, a waiting screen copy
// comes first, then a newly added column still under input, and otherwise the heading and lines
// are drawn afresh.
void frmbestek::onsetfocus()
{
    if (!sheet_ || !locals_ || grid_->ignoreonpaint) return;
    grid_->ignoreonpaint = true;
    if (grid_->schermkopie && scm_) {
        scm_->bitmapterugzetten();
    } else if (sheet_->invoerkolomnr > 0 &&
               sheet_->invoerkolomnr < static_cast<int>(sheet_->kolom.size()) &&
               sheet_->kolom[std::size_t(sheet_->invoerkolomnr)]->nieuw) {
        // Lowered early so that KeyPress() is handled with the flag off.
        grid_->ignoreonpaint = false;
        KeyPress(27, 0);
    } else {
        update();
        sheet_->kopafdrukken();
        if (scm_) scm_->afdrukken();
        update();
    }
    grid_->ignoreonpaint = false;
}

void frmbestek::onmousewheel(int delta)
{
    if (delta == 0 || testforeditobject() || !scm_) return;
    // As a key or a click does: the copy a dialog left goes, or the scroll moves the screen
    // while the lines are drawn into the copy.
    if (grid_->schermkopie) scm_->bitmapweg();
    if (control_) control_->setFocus();
    // Only the direction of the wheel counts: an angle of 120 gives 1 and one of -240 gives -1. An
    // angle of 0, as from a purely sideways wheel, was dropped at the top.
    MouseWheel(delta < 0 ? -1 : 1);
}

bool frmbestek::event(QEvent* e)
{
    switch (e->type()) {
    // Inside the document area its frame tells when this document becomes the active one;
    // these events come whenever the program itself is activated or left.
    case QEvent::WindowActivate:
        if (started_ && !qobject_cast<QMdiSubWindow*>(parentWidget())) Activate();
        break;
    case QEvent::WindowDeactivate:
        if (started_ && !qobject_cast<QMdiSubWindow*>(parentWidget())) Deactivate();
        break;
    case QEvent::FocusIn:
        // A plain setFocus() call carries OtherFocusReason, so focus set by the program does not
        // cause a redraw; focus by mouse, keyboard or window switch does.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::OtherFocusReason) onsetfocus();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool frmbestek::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == control_) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            // The bars show where the input left the grid, once it is handled.
            QTimer::singleShot(0, this, [this] { follow_bars(); });
            break;
        default:
            break;
        }
    }
    if (watched == control_ && e->type() == QEvent::ShortcutOverride) {
        // Ctrl+W adds a work package; the document area's frame would close the window.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_W && (k->modifiers() & Qt::ControlModifier)) {
            // Accepting the override tells Qt to deliver the keys as an ordinary key press to the
            // grid instead of matching them against shortcuts.
            e->accept();
            return true;
        }
    }
    if (watched == control_ && e->type() == QEvent::Wheel) {
        onmousewheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
        // The wheel has been dealt with here; passing it on would let the grid widget react to the
        // same turn.
        return true;
    }
    // The pane is merely noted as holding the input; the event itself goes on, so the click still
    // reaches its target.
    if (watched == olbzoeken_ &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn))
        set_pane_input(true);
    // Pointing at a button of a collapsed pane opens it wide again.
    if (e->type() == QEvent::Enter && olbpane_ && watched->parent() == olbpane_ && locals_ &&
        locals_->bestektree && locals_->kantlijn < 45)
        initbestektree(true);
    return QWidget::eventFilter(watched, e);
}

// --- structure pane ------------------------------------------------------------------

void frmbestek::initbestektree(bool change)
{
    if (!locals_) return;
    tarnok::locals& l = *locals_;
    // Keeps resizeEvent() quiet while the pane is shown or hidden.
    noresize = true;
    if (!cntzoeken_) first_structure_pane();
    if (change) {
        bestekfocus();
        // A pane narrower than 45 counts as collapsed. Marking it closed first makes the toggle
        // below open it at 200 instead of hiding it: from 40 wide it goes to 200, from 200 it
        // closes.
        if (l.bestektree && l.kantlijn < 45) {
            l.bestektree = false;
            l.kantlijn = 200;
        }
        l.bestektree = !l.bestektree;
    }
    if (sheet_) sheet_->kantlijn = l.bestektree ? 6 : 0;
    olbzoeken_->setVisible(l.bestektree);
    if (!l.bestektree) pane_input_ = false;
    if (l.bestektree) show_tree(olbpane_->selected() != "btnCalendar");
    if (change) {
        if (scm_ && session().used(name_)) scm_->wissen();
        noresize = false;
        formresize();
        // formresize() lowers this flag on its way out, so it is raised again for the change of
        // view that follows.
        noresize = true;
    }
    mychangeview("XX", false);
    noresize = false;
}

bool frmbestek::pane_has_input() const
{
    return locals_ && locals_->bestektree && pane_input_;
}

// A closed pane cannot hold the input: asking for it then stores false, and initbestektree()
// clears the flag when it hides the pane.
void frmbestek::set_pane_input(bool on)
{
    pane_input_ = on && locals_ && locals_->bestektree;
}

// Moves the focus to the grid only when the pane had the input, so callers can use it freely
// without pulling the focus away from somewhere else.
void frmbestek::bestekfocus()
{
    if (!pane_has_input()) return;
    pane_input_ = false;
    if (control_) control_->setFocus();
}

void frmbestek::zetstatusovr()
{
    statusbar* bar = goKelm ? goKelm->status() : nullptr;
    if (!bar || !edit_) return;
    bar->set_panel_text(bar->panelins, edit_->invoegen ? QString() : QStringLiteral("OVR"));
}

// --- module, view, filter ------------------------------------------------------------

void frmbestek::scope(int)
{
    if (!locals_ || !session().used(name_)) return;
    xbase::table& t = doc();
    // The saved scope goes first and the filler rows are put in before the filter is applied, so
    // that the filter is made over the complete set of rows.
    locals_->fold_scope.clear();
    // The filler rows are rebuilt by the content operations once they exist.
    if (bestek_) bestek_->legeregelsinvoegen();
    views::apply_scope(t, *locals_);
    if (sheet_) {
        sheet_->bestekdeel = "xx";
        sheet_->zethuidigeindeling();
    }
    if (vbar_) vbar_->zetpositie();
}

// First half of a pair with screen_after_rewrite(). The top line's record is translated to its
// number after the rewrite while the old table can still be read, and the field count is kept as
// the sign by which the second half recognises a rewrite. Without a document the place comes back
// as it was constructed.
frmbestek::screen_place frmbestek::screen_before_rewrite()
{
    screen_place place;
    if (!session().used(name_)) return place;
    xbase::table& t = doc();
    place.fields = t.fields().size();
    if (scm_ && scm_->regelaantal() > 0) {
        place.top = document::recno_after_rewrite(t, scm_->regels[1].recno);
        place.line = scm_->regelnummer();
    }
    return place;
}

void frmbestek::screen_after_rewrite(screen_place& place)
{
    if (!scm_ || !session().used(name_)) return;
    xbase::table& t = doc();
    // The same number of fields means there was no rewrite and the screen can stay. The new count
    // is stored in the caller's place, so a second call with it does nothing.
    if (t.fields().size() == place.fields) return;
    place.fields = t.fields().size();
    // scope() and the page start move the table, so the current record is set aside here and
    // restored at the very end; 0 marks a table that stood at its end.
    const long current = t.eof() ? 0 : t.recno();
    scope(0);
    if (place.top > 0 && place.top <= t.reccount()) {
        t.go(place.top);
        scm_->startpagina();
        if (place.line > 0 && place.line <= scm_->regelaantal()) scm_->set_regelnummer(place.line);
    }
    if (current > 0) t.go(current);
}

void frmbestek::mychangeview(const std::string& code, bool repaint)
{
    if (!locals_) return;
    // Input and cell editor are settled before any flag changes; an editor that refuses its value
    // leaves the view as it was.
    if (sheet_) sheet_->startedit("");
    if (testforeditobject()) return;
    tarnok::locals& l = *locals_;
    const int romp = l.fold_romp;
    if (code == "Aanwijzingen CROW") {
        xbase::table& t = doc();
        bool bracket = false;
        {
            // The guard puts the table back on its row when the block ends. The search stops at
            // the first row of part 23 with a "[" in its text, and that outcome helps
            // toggle_instructions() decide between adding and removing.
            const xbase::position_guard keep(t);
            for (t.go_top(); !t.eof() && !bracket; t.skip())
                bracket = text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                          document::row_plain_text(t).find('[') != std::string::npos;
        }
        if (views::toggle_instructions(l, bracket))
            bestek_->addaanwijzingen();
        else
            bestek_->removeaanwijzingen();
    }
    const bool changed = views::set_view_flags(l, code);
    if (sheet_) sheet_->kolomhoofdcode = false;
    if (edit_) edit_->reeks.clear();
    if (code != "XX") {
        scope(0);
        xbase::table& t = doc();
        // With fold_calc at 1 the position has to be in part 23. From a row elsewhere it goes to
        // the first 23 row the filter lets through, or to the first 05 row if there is none.
        if (l.fold_calc == 1 && text::alltrim(t.get("bestekdeel").as_string()) != "23") {
            for (t.go_top(); !t.eof(); t.skip())
                if (text::alltrim(t.get("bestekdeel").as_string()) == "23") break;
            if (t.eof()) goto_first_05(t);
            if (vbar_) vbar_->zetpositie();
        }
        if (l.fold_romp != romp && l.fold_mode == "ADMI") grid_->menubewerk();
        if (l.fold_mode == "ADMI" && l.fold_romp == 7 && sheet_) {
            sheet_->zetkolomaanuit("posthoofdcode");
            sheet_->zetkolomaanuit("postdeficode");
        }
        if (repaint && (changed || code == "Aanwijzingen CROW")) mypaint();
    }
    tarnok::zetmessage();
    zetstatusonderdeel(*this);
    menubeeld();
}

void frmbestek::mychangefoldmode(const std::string& module)
{
    if (!locals_ || testforeditobject()) return;
    if (!isinitializing) bestekfocus();
    tarnok::locals& l = *locals_;
    // Kept because switch_module() changes the locals, while the structure tree and the
    // administration's basic data further down depend on which module was left.
    const std::string old = l.fold_mode;
    // An agreement with open items gets no administration, unless its table, the document's name
    // followed by "admi", is already open. The refusal comes before anything has been switched.
    if (module == "ADMI" && !isinitializing && l.s_overeenkomst && l.s_open &&
        !session().used(name_ + "admi")) {
        xakkoord("Het is niet mogelijk een administratie te voeren op een overeenkomst met open "
                 "posten",
                 "Administratie", 64);
        return;
    }
    views::switch_module(l, module);
    if (app_.global) app_.global->cataloguscombovalue.clear();
    if (lineaal_ && lineaal_->lblAdmi) lineaal_->lblAdmi->hide();
    if (!isinitializing && session().used(name_)) {
        xbase::table& t = doc();
        const std::string part = text::alltrim(t.get("bestekdeel").as_string());
        // Stays empty when the current row already suits the new module. Going to KEUR from part
        // 44 picks "23", but from 68 the row is kept; going to VGPL from 05 picks "42", but from
        // 46 the row is kept.
        std::string first;
        if ((module == "ADMI" || module == "PROJ") && part != "23") first = "23";
        if (module == "KEUR" && part != "23" && part != "68") first = "23";
        if (module == "VGPL" && part != "42" && part != "44" && part != "46" && part != "48" &&
            part != "23")
            first = "42";
        if (!first.empty()) {
            for (t.go_top(); !t.eof(); t.skip())
                if (text::alltrim(t.get("bestekdeel").as_string()) == first) break;
            if (t.eof()) goto_first_05(t);
            // The cursor is set one row below the top of the line area, or at the top itself
            // without a sheet.
            grid_->cursor.top = grid_->bestektop + (sheet_ ? sheet_->ypixeltorow : 0);
        }
    }
    if (module == "ADMI" && lineaal_ && lineaal_->lblAdmi) lineaal_->lblAdmi->show();
    if (sheet_) sheet_->kolomhoofdcode = false;
    if (edit_) edit_->reeks.clear();
    if (scm_ && session().used(name_)) scm_->wissen();
    scope(0);
    // scope() has just been run, so "XX" is enough here to refresh the flags, status and menus
    // without filtering twice.
    mychangeview("XX", false);
    if (!isinitializing && scm_) scm_verversen();
    // The administration has its own parts and variations in the structure tree.
    if (!isinitializing && l.bestektree && (old == "ADMI") != (module == "ADMI"))
        cntzoeken_bijwerken(2);
    menubewerk();
    protocol_->plaatstoolbars();
    protocol_->toolbar_calculatie(menu_view());
    tarnok::zetmessage();
    if (!isinitializing) setwindowcaption();
    publish_properties();
    // A switch into the administration first completes its basic data.
    if (module == "ADMI" && old != "ADMI" && !isinitializing && grid_ &&
        !grid_->getadmi().isbasicinfocompleet(false))
        grid_->getadmi().infoadmi();
}

} // namespace tarnok
