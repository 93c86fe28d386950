// The document window's mouse routing around the mouse rules: the hit test, presses,
// releases, moves and the double-click.
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "document/bestek.h"
#include "grid/column_widths.h"
#include "grid/editors/cboversie.h"
#include "grid/schermmanager.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "platform/gdi/colours.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_p.h"
#include "window/mouse/mouse_routing.h"
#include "window/selection/line_selection.h"
#include "window/views/folding.h"

#include <QCursor>

namespace tarnok {

namespace mr = mouserouting;

namespace {

// The screen left edge of column i.
int column_left(const sheet& g, int i)
{
    // A column's x does not move with the sideways scroll, so kantlijn is added and margelinks
    // subtracted: 20 + 100 - 30 gives 90. The index is not checked here; it must name an existing
    // column.
    return g.kantlijn + static_cast<int>(g.kolom[std::size_t(i)]->x) - g.margelinks;
}

} // namespace

// Names what lies under a point: formversie, inuitklappen, the id of a changeable column, or an
// empty string. It moves the screen line and the table record to read the fields of that line and
// goes back afterwards, so MouseMove can call it for a mere pointer move.
std::string frmbestek::myclicktest(int row, int x)
{
    std::string result;
    if (!scm_ || !sheet_ || !locals_) return result;
    xbase::table& t = doc();
    if (row < grid_->bestektop || row > grid_->bestekbottom + 1) return result;
    const int keep = scm_->regelnummer();
    const int n = scm_->leesregelpositie(row, false);
    if (n > 0) {
        scm_->index = n;
        t.go(scm_->regels[std::size_t(n)].recno);
        const sheet& g = *sheet_;
        const std::string part = text::alltrim(field_text(t, "bestekdeel"));
        const double regelnr = t.get("regelnr").as_number();
        const int text_left = g.tekstkolom > 0 && g.tekstkolom < int(g.kolom.size())
                                  ? column_left(g, g.tekstkolom)
                                  : 0;
        const int level = t.has_field("level") ? static_cast<int>(t.get("level").as_number()) : 0;
        const double status = t.has_field("status") ? t.get("status").as_number() : 0;
        if (part == "60" && regelnr == 0) {
            // This field is a fixed band, not a looked-up column: with kantlijn 10 and margelinks
            // 0 it runs from 477 through 507, and it shifts left as the sheet scrolls.
            if (x >= g.kantlijn + 467 - g.margelinks && x <= g.kantlijn + 497 - g.margelinks)
                result = "formversie";
        } else if (locals_->level && suffix_of(t) == "CC" && regelnr == 1 && status > 0 &&
                   x >= text_left + level * 15 && x <= text_left + (level + 1) * 15) {
            // The fold mark is 15 pixels wide and indented 15 per level: with text_left 100 and
            // level 2 it is hit from 130 through 145. A click beside it falls through to the
            // column search below.
            result = "inuitklappen";
        } else {
            const int number = std::atoi(part.c_str());
            const auto& columns = g.bestekdeelkolommen[std::size_t(std::clamp(number, 0, 99))];
            // Slot 0 is skipped and the first empty slot ends the list.
            for (std::size_t i = 1; i < columns.size() && columns[i]; ++i) {
                kolom& k = *columns[i];
                const int left = g.kantlijn + static_cast<int>(k.x) - g.margelinks;
                // The band starts three pixels early and stops short of the right edge: left 100
                // and width 60 give 97 through 156. A next column at 160 takes over from 157, so
                // neighbours do not overlap.
                if (x >= left - 3 && x <= left + static_cast<int>(k.width) - 4) {
                    if (k.wijzigbaar().value_or(false)) result = k.id;
                    break;
                }
            }
        }
    }
    // The record follows the line number back only if the kept line exists and has a record;
    // otherwise the table stays where the test left it.
    scm_->zetregelnummer(keep);
    if (keep > 0 && keep < int(scm_->regels.size()) && scm_->regels[std::size_t(keep)].recno > 0)
        t.go(scm_->regels[std::size_t(keep)].recno);
    return result;
}

// A press first closes whatever is being edited, then moves the caret to the clicked line, and
// only then lets mr::on_press choose the action. Another order would make the action work on the
// wrong record.
void frmbestek::MouseDown(short button, short shift, float x, float y)
{
    if (!sheet_ || !scm_ || !locals_ || !session().used(name_)) return;
    if (grid_->schermkopie) scm_->bitmapweg();
    bestekfocus();
    xbase::table& t = doc();
    if (app_.global) app_.global->dragdata.clear();
    tarnok::zetmessage();
    remove_editobject();
    // While a new entry is being typed, the press counts as key 13 and goes no further here.
    if (edit_host_->editing_new_entry()) {
        KeyPress(13, 0);
        return;
    }
    edit_->reeks.clear();
    const bool header = y < grid_->bestektop;
    // Read before startedit, because the difference corrects x: when a scroll of 40 drops to 0,
    // the cell moves 40 pixels right and x grows by 40.
    const int shown_from = sheet_->margelinks;
    sheet_->startedit("");
    // Closing the open cell may scroll the grid sideways; the click meant the cell that
    // was shown under the pointer.
    x += float(shown_from - sheet_->margelinks);
    if (!header && !sheet_->huidigerecordgezet) {
        input_->verplaatsen(static_cast<int>(y), static_cast<int>(x));
        if (button != 2) sheet_->zethuidigeindeling();
    }
    undo_close();
    doc();
    mr::press p;
    p.button = button;
    p.shift = shift;
    p.in_header = header;
    p.row_selection = !selection_->selstart.empty();
    // Read after verplaatsen, so the flags describe the clicked line. A table without this field
    // counts as not selected.
    p.clicked_row_selected = t.has_field("selected") && t.get("selected").as_logical();
    p.clicked_head_row = t.get("regelnr").as_number() == 0;
    switch (mr::on_press(p)) {
    case mr::press_action::border_test: {
        std::vector<int> lefts;
        for (int i = 1; i <= sheet_->kolomaantal && i < int(sheet_->kolom.size()); ++i)
            lefts.push_back(column_left(*sheet_, i));
        // Zero means no border was hit. Otherwise verschuifkolom keeps the drag alive through
        // MouseMove until MouseUp hands it to border_release.
        if (const int i = mr::border_column(static_cast<int>(x), lefts)) {
            sheet_->verschuifkolom = i;
            scm_->splitter(static_cast<int>(x), 0);
            sheet_->verschuifpositie = static_cast<int>(x);
        }
        break;
    }
    case mr::press_action::drag_selection:
    case mr::press_action::drag_item:
        startdrag();
        break;
    case mr::press_action::shift_select:
        shift_select();
        break;
    case mr::press_action::toggle_select:
        selection_->myselect(t, *locals_, selection_face(), false);
        break;
    case mr::press_action::clear_selection:
        selection_->myselect(t, *locals_, selection_face(), true);
        break;
    case mr::press_action::cell_click:
        cell_click(button, x);
        break;
    }
    grid_->menubewerk();
}

// A range grows only from an existing start and on an item text line, part 23 with suffix 00.
// Otherwise this falls back to the ordinary myselect on the current line.
void frmbestek::shift_select()
{
    xbase::table& t = doc();
    const bool item_text =
        text::alltrim(field_text(t, "bestekdeel")) == "23" && suffix_of(t) == "00";
    if (selection_->selstart.empty() || !item_text) {
        selection_->myselect(t, *locals_, selection_face(), false);
        return;
    }
    grid_->wiscursor();
    mr::extend_item_selection(t, selection_->selstart, selection_->selend,
                              [this](const xbase::table&) { return edit_->getkey(); });
    mypaint(0, 0, false);
}

// Relies on MouseDown having put the caret on the clicked line. The hit test gives the id, the
// position gives the column number, and mr::on_cell turns id and button into one operation.
void frmbestek::cell_click(short button, float x)
{
    xbase::table& t = doc();
    sheet& g = *sheet_;
    tarnok::locals& l = *locals_;
    if (button == 1) input_->selecteren(1);
    const double regelnr = t.get("regelnr").as_number();
    if (g.kolom.size() > 1 && x < column_left(g, 1) && l.fold_all == 1 &&
        (regelnr == 0 || regelnr == 1) && suffix_of(t) == "00")
        bestek_->postklappen();
    const std::string id = myclicktest(grid_->cursor.top, static_cast<int>(x));
    const std::string part = text::alltrim(field_text(t, "bestekdeel"));
    if (id.empty()) {
        // Nothing changeable was hit. In part 23 the click still opens the item text; in other
        // parts no cell opens.
        if (part == "23") {
            g.kolomnr = g.tekstkolom;
            g.startedit("posttekst");
        }
    } else {
        // The column is found by position, because an id such as formversie comes from a pixel
        // band without a column being looked up.
        for (int i = 1; i <= g.kolomaantal && i < int(g.kolom.size()); ++i) {
            const int left = column_left(g, i);
            if (x >= left && x <= left + static_cast<int>(g.kolom[std::size_t(i)]->width) - 4) {
                g.kolomnr = i;
                break;
            }
        }
        bool remark = false;
        // The record is sought on the first six characters of indicatief plus 1 for a line marked
        // * in versie_rb, else 0: 123456 with a star seeks 1234561. Without the table or its pd
        // tag, remark stays false.
        if (id == "postnr" && l.s_admin)
            if (xbase::table* a = grid_->admi_table(); a && a->has_tag("pd")) {
                const xbase::position_guard keep(*a);
                a->set_order("pd");
                const std::string variation =
                    text::alltrim(field_text(t, "versie_rb")) == "*" ? "1" : "0";
                remark = a->seek(text::left(field_text(t, "indicatief"), 6) + variation);
            }
        const auto text_column = [&] { g.kolomnr = g.tekstkolom; };
        // For toggles that need the screen lines rebuilt. It runs only when the toggle reports a
        // change, so a refused click does not mark the document as changed.
        const auto changed = [&] {
            scm_verversen();
            set_ischanged(true);
            text_column();
        };
        switch (mr::on_cell(id, button, l.s_admin, remark)) {
        case mr::cell_operation::quantity:
            // on_quantity gets the offset inside the cell: x 130 in a column starting at 100 is
            // passed as 30. Whichever dialog is chosen, the cell is opened after it.
            switch (mr::on_quantity(t, static_cast<int>(x) - column_left(g, g.kolomnr))) {
            case mr::quantity_dialog::formula_with_variables:
                grid_->getcalc().frmformuletarief2();
                break;
            case mr::quantity_dialog::informative_formula:
                grid_->getcalc().frmformule();
                break;
            case mr::quantity_dialog::update_links:
                quantity_link().update_link(t);
                break;
            case mr::quantity_dialog::none:
                break;
            }
            g.startedit(id);
            break;
        case mr::cell_operation::fold_line:
            views::fold_line(t);
            scm_verversen();
            break;
        case mr::cell_operation::text_selection:
            input_->selecteren(0);
            text_column();
            g.startedit(id);
            break;
        case mr::cell_operation::administration_remark:
            grid_->getadmi().opmerking();
            text_column();
            break;
        case mr::cell_operation::toggle_vgselect:
            if (mr::toggle_vgselect(t)) changed();
            break;
        case mr::cell_operation::toggle_vast:
            if (mr::toggle_vast(t)) {
                mypaint(0, 0, true);
                set_ischanged(true);
                text_column();
            }
            break;
        case mr::cell_operation::toggle_kpklaar:
            if (mr::toggle_kpklaar(t, app_.username, text::date::today())) changed();
            break;
        case mr::cell_operation::toggle_kpcontrole:
            if (mr::toggle_kpcontrole(t)) changed();
            break;
        case mr::cell_operation::store_tariff:
            // The bounds test is needed because kolomnr keeps its earlier value when the loop
            // above finds no column.
            if (g.kolomnr > 0 && g.kolomnr < int(g.kolom.size()))
                g.kolom[std::size_t(g.kolomnr)]->opslaan();
            break;
        case mr::cell_operation::version_picker:
            kiesformulierversie();
            break;
        case mr::cell_operation::deficode:
            text_column();
            if (button == 1) g.startedit(id);
            break;
        case mr::cell_operation::text_column_only:
            text_column();
            break;
        case mr::cell_operation::start_cell:
            g.startedit(id);
            break;
        }
    }
    g.zethuidigeindeling();
    grid_->zetcursor();
}

// Puts a chooser on the caret's line for the current record. Colours and font must be set before
// init, because init shows it.
void frmbestek::kiesformulierversie()
{
    if (!sheet_ || !control_ || !locals_) return;
    remove_editobject(); // one chooser at a time
    const int top = grid_->bestektop + static_cast<int>(grid_->cursor.top - grid_->bestektop);
    auto* chooser = new cboversie(*sheet_, top, doc().recno(), control_);
    editobject_ = chooser;
    chooser->setObjectName("editobject");
    QPalette colours = chooser->palette();
    const QColor edit = gdi::colour(app_.global ? app_.global->fcedittekst : 32768);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        colours.setColor(role, edit);
    chooser->setPalette(colours);
    QFont font = chooser->font();
    const bool items = text::alltrim(field_text(doc(), "bestekdeel")) == "23";
    font.setPointSizeF(items ? locals_->fontsize23 : locals_->fontsizeoverig);
    chooser->setFont(font);
    chooser->setEnabled(true);
    chooser->init(); // places and fills it, shows and focuses it, erases the caret
}

void frmbestek::remove_editobject()
{
    // Asked from within the chooser's own store: it closes itself when done.
    if (!editobject_ || editobject_->storing()) return;
    cboversie* chooser = editobject_;
    // Cleared first, so a call that comes back here while the chooser closes finds nothing and
    // cannot delete it twice.
    editobject_ = nullptr;
    // Asked before the delete. The view takes the focus only if the chooser had it, so it is not
    // pulled away from another control.
    const bool had_focus = chooser->hasFocus();
    chooser->close_chooser();
    delete chooser;
    if (had_focus && control_) control_->setFocus();
}

void frmbestek::MouseUp(short, short, float x, float)
{
    // A mouse text selection ends with the grid's caret, which keeps its own state.
    if (sheet_ && sheet_->verschuifkolom > 0) border_release(x);
}

// The dragged edge is the left side of column v, so the width that changes is that of v - 1:
// dragging the edge of column 3 resizes column 2. A v below 2 only ends the drag.
void frmbestek::border_release(float x)
{
    sheet& g = *sheet_;
    const int v = g.verschuifkolom;
    if (scm_) scm_->splitterweg(static_cast<int>(x));
    // Reset before the early return, or MouseMove would go on dragging after the button is
    // released.
    g.verschuifkolom = 0;
    if (v < 2) return;
    if (control_) control_->setCursor(Qt::WaitCursor);
    if (store_dragged_width(g, v - 1, static_cast<int>(x))) {
        g.kopafdrukken();
        mypaint();
    }
    if (control_) control_->unsetCursor();
}

void frmbestek::MouseMove(short button, short, float x, float y)
{
    xbase::session& s = session();
    // A pointer move must not switch tables, so it is ignored while another alias is selected.
    if (!sheet_ || !s.used(name_) || text::upper(s.selected_alias()) != text::upper(name_)) return;
    xbase::table& t = s.select(name_);
    if (t.eof()) t.go_bottom();
    sheet& g = *sheet_;
    // During a border drag the pointer shape and the text selection are left alone. With column 2
    // starting at 200 and the edge of column 3 in hand, the line follows only beyond 225.
    if (g.verschuifkolom > 0 && g.verschuifkolom < int(g.kolom.size())) {
        // A column never becomes narrower than 25 pixels.
        if (x > column_left(g, g.verschuifkolom - 1) + 25) {
            // splitter takes both the new and the last position, so verschuifpositie is updated
            // after the call.
            if (scm_) scm_->splitter(static_cast<int>(x), g.verschuifpositie);
            g.verschuifpositie = static_cast<int>(x);
        }
        return;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (y < grid_->bestektop) {
        // Starts at column 2, as border_release stores nothing for a lower one. An edge at 200
        // shows the resize shape from 196 through 199.
        for (int n = 2; n <= g.kolomaantal && n < int(g.kolom.size()); ++n) {
            const int edge = column_left(g, n);
            if (x >= edge - 4 && x <= edge - 1) shape = Qt::SizeHorCursor;
        }
    } else if (button == 1) {
        // A mouse text selection grows with the pointer.
        input_->selecteren(2, 0, static_cast<int>(y), static_cast<int>(x));
        shape = Qt::IBeamCursor;
    } else {
        const std::string id = myclicktest(static_cast<int>(y), static_cast<int>(x));
        if (id.find("tekst") != std::string::npos) shape = Qt::IBeamCursor;
    }
    if (control_) control_->setCursor(shape);
}

void frmbestek::DblClick(std::optional<int> row)
{
    if (!sheet_ || !scm_ || !locals_ || !session().used(name_)) return;
    const int y = row ? *row : (control_ ? control_->mapFromGlobal(QCursor::pos()).y() : 0);
    if (text::upper(session().selected_alias()) != text::upper(name_)) return;
    // An editor that stays open, the header and an unfinished new entry each stop the double-click
    // before the caret moves.
    if (testforeditobject() || y < grid_->bestektop || edit_host_->editing_new_entry()) return;
    input_->verplaatsen(y, 0);
    xbase::table& t = doc();
    // Tested after the move, so it concerns the double-clicked line; a selected line gets no
    // action.
    if (t.has_field("selected") && t.get("selected").as_logical()) return;
    sheet_->startedit("");
    double_click_action(y);
}

void frmbestek::double_click_action(int)
{
    xbase::table& t = doc();
    tarnok::locals& l = *locals_;
    const long remembered = t.recno();
    // Brings the table to the caret's line, if that line exists and has a record, so the rules
    // below read the line on screen.
    if (scm_->regelnummer() >= 1 && scm_->regelnummer() < int(scm_->regels.size()) &&
        scm_->regels[std::size_t(scm_->regelnummer())].recno > 0)
        t.go(scm_->regels[std::size_t(scm_->regelnummer())].recno);
    // A head row without a code, in a part beyond 05, is handled through the record before it.
    // Parts are compared as text: 23 is beyond 05, 05 itself is not.
    if (t.get("regelnr").as_number() == 0 && text::alltrim(field_text(t, "indicatief")).empty() &&
        text::alltrim(field_text(t, "bestekdeel")) > "05")
        t.skip(-1);
    const bool v_isbestek = !app_.global || app_.global->v_isbestek;
    const std::string part = text::alltrim(field_text(t, "bestekdeel"));
    switch (mr::on_double_click(t, l, l.s_admin, v_isbestek)) {
    case mr::double_click::nothing:
        break;
    case mr::double_click::choose_deficode:
        bestek_->selecteerdeficode();
        break;
    case mr::double_click::ask_new_paragraph:
        // Only the answer J inserts. Here paragraph_part works out the part, whereas the next case
        // inserts in the line's own part without asking.
        if (xakkoord("Wilt u een nieuwe paragraaf toevoegen?", "Toevoegen", 36) == "J")
            bestek_->insertparagraaf(mr::paragraph_part(part, l));
        break;
    case mr::double_click::new_paragraph:
        bestek_->insertparagraaf(part);
        break;
    case mr::double_click::surcharge_element:
        grid_->getcalc().addopslagelement(false);
        break;
    case mr::double_click::add_command:
        KeyPress(146, 2);
        break;
    case mr::double_click::new_provision:
        if (text::alltrim(field_text(t, "opmaakcode")) == "L") t.skip(-1);
        bestek_->addbepaling();
        break;
    // Only this case returns to the remembered record; after the others the table stays where the
    // action left it.
    case mr::double_click::back:
        t.go(remembered);
        break;
    }
    if (vbar_) vbar_->zetpositie();
    grid_->zetcursor();
}

// --- what the grid calls of the window -----------------------------------------------

void frmbestek::grid_face::rightclick()
{
    if (!w_.sheet_ || !w_.control_) return;
    const QPoint at = w_.control_->mapFromGlobal(QCursor::pos());
    if (at.y() < bestektop) {
        // The column menu belongs to the item and tariff layouts only.
        const std::string part = text::alltrim(field_text(document_table(), "bestekdeel"));
        if (part == "23" || part == "80") w_.sheet_->menukolommen();
        return;
    }
    // The press goes through MouseDown first, so that the menu opens for the clicked line.
    // invoerkolomnr must copy kolomnr after that call, since the press may change it.
    w_.MouseDown(2, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
    w_.sheet_->invoerkolomnr = w_.sheet_->kolomnr;
    if (!w_.session().used(w_.name_)) return;
    w_.control_->setFocus();
    w_.session().select(w_.name_);
    w_.control_->update();
    w_.menu_popup();
}

undo_interface& frmbestek::grid_face::getundo()
{
    if (w_.undo_) return *w_.undo_;
    return document_window::getundo();
}

void frmbestek::grid_face::afdrukken_regel()
{
    if (w_.scm_) w_.scm_->afdrukken(w_.scm_->regelnummer());
}

void frmbestek::grid_face::myselect()
{
    // The final false is what toggle_select passes in MouseDown; clear_selection passes true.
    if (w_.locals_ && w_.session().used(w_.name_))
        w_.selection_->myselect(w_.doc(), *w_.locals_, w_.selection_face(), false);
}

} // namespace tarnok
