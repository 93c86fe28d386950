/*
 * Toggles marks on rows and keeps the selection strings in the globals in step with them. Mouse
 * presses, drags and double clicks all end in selecteren, which picks the rule by currentalias:
 * deficodes, build-up lines, or a plain toggle that can be limited to one row. Row tags are the
 * raw material of those strings, so their prefixes decide which rows belong together.
 */
#include "explorer/olelist.h"

#include "app/settings/rawglobals.h"
#include "explorer/explorer_drag.h"
#include "platform/text/strings.h"

#include <QHeaderView>
#include <QMenu>

namespace tarnok {

namespace {

bool has_mark(const treeview::row* r)
{
    const std::string m = treeview::report_view::image(r);
    return m == "checked" || m == "unchecked";
}

bool is_grey(const treeview::row* r)
{
    return treeview::report_view::fore_colour(r) == QColor(128, 128, 128);
}

bool begins_with(const std::string& s, std::string_view prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

olelist::olelist(rawglobals* globals, QWidget* parent)
    : treeview::report_view(parent), globals_(globals)
{
    setFrameShape(QFrame::NoFrame);
    ntreefactorx = twips_x();
    ntreefactory = twips_y();
    // Captures this, so the callback must not outlive the list.
    start_drag = [this] { run_explorer_drag(*this, drag_cursor); };
    connect(this, &report_view::mouse_pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
                on_mouse_down(b, x, y);
            });
    connect(this, &report_view::mouse_moved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int x, int y) {
                on_mouse_move(b, x, y);
            });
    connect(this, &report_view::double_clicked, this, &olelist::on_double_click);
    connect(this, &report_view::resized, this, &olelist::on_resize);
}

// Allows one checked row per two-character position. The group is cleared first, then the tags
// still checked elsewhere are gathered, and the clicked row comes last. With "2001" checked,
// checking "1002" clears "1001" and yields "20011002".
void olelist::mark_deficode(treeview::row* r, const std::string& mark)
{
    std::string& chosen = globals_->deficodesgeselecteerd;
    chosen.clear();
    const std::string position = text::left(tag(r), 2);
    for (int i = 0; i < row_count(); ++i)
        if (begins_with(tag(row_at(i)), position)) set_image(row_at(i), "unchecked");
    for (int i = 0; i < row_count(); ++i)
        if (image(row_at(i)) == "checked") chosen += tag(row_at(i));
    set_image(r, mark);
    if (mark == "checked") chosen += tag(r);
}

// A row whose tag starts with "W" heads the rows below it, and its mark is passed on to the marked
// rows down to the next "W" row. The string is rebuilt afterwards from the unchecked rows, each
// tag followed by "|".
void olelist::mark_buildup(treeview::row* r, const std::string& mark)
{
    std::string& unchosen = globals_->tarievennietgeselecteerd;
    unchosen.clear();
    set_image(r, mark);
    const std::string clicked = tag(r);
    if (begins_with(clicked, "W")) {
        int i = 0;
        while (i < row_count() && tag(row_at(i)) != clicked)
            ++i;
        for (++i; i < row_count() && !begins_with(tag(row_at(i)), "W"); ++i)
            if (has_mark(row_at(i))) set_image(row_at(i), mark);
    }
    for (int i = 0; i < row_count(); ++i)
        if (image(row_at(i)) == "unchecked") unchosen += text::alltrim(tag(row_at(i))) + "|";
}

void olelist::selecteren(treeview::row* r)
{
    // Null is accepted, so callers can pass on a point outside the rows or an empty selection.
    if (!r || !has_mark(r) || is_grey(r)) return;
    const std::string mark = image(r) == "checked" ? "unchecked" : "checked";
    if (globals_ && currentalias == "CAT") return mark_deficode(r, mark);
    if (globals_ && begins_with(currentalias, "BESTEK")) return mark_buildup(r, mark);
    if (selecteereen) {
        if (globals_) globals_->verkennerselect = tag(r);
        // The other marks are cleared before the clicked row gets its own; rows without a mark are
        // passed over so that they do not gain one.
        for (int i = 0; i < row_count(); ++i)
            if (has_mark(row_at(i))) set_image(row_at(i), "unchecked");
    }
    set_image(r, mark);
}

void olelist::selecteeralles(bool checked)
{
    for (int i = 0; i < row_count(); ++i)
        if (has_mark(row_at(i))) set_image(row_at(i), checked ? "checked" : "unchecked");
}

QMenu* olelist::make_shortcut_menu()
{
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Alles deselecteren"), this, [this] { selecteeralles(false); });
    menu->addAction(QStringLiteral("Alles selecteren"), this, [this] { selecteeralles(true); });
    return menu;
}

void olelist::on_mouse_down(Qt::MouseButton button, int x, int y)
{
    treeview::row* r = row_at_point(x, y);
    // The limit is in twips, so pixels are converted first. At 15 twips per pixel, x = 14 gives
    // 210 and toggles, while x = 15 gives 225 and does not.
    if (x * ntreefactorx < 220) selecteren(r);
    if (button == Qt::RightButton && currentalias == "TARI") {
        QMenu* menu = make_shortcut_menu();
        // A new menu is built for each right click and popup() returns at once, so the menu has to
        // delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(viewport()->mapToGlobal(QPoint(x, y)));
    }
}

void olelist::on_mouse_move(Qt::MouseButtons buttons, int x, int y)
{
    if (!(buttons & Qt::LeftButton) || !slepen) return;
    treeview::row* r = row_at_point(x, y);
    if (!r) return;
    // selecteren toggles, so unchecking first makes the dragged line end up checked, whatever it
    // was before.
    if (begins_with(currentalias, "BESTEK") && has_mark(r)) set_image(r, "unchecked");
    selecteren(r);
    if (globals_) globals_->dragdata.clear();
    if (start_drag) start_drag();
}

void olelist::on_double_click()
{
    selecteren(selected());
}

void olelist::on_resize()
{
    if (columnCount() == 0) return;
    int description = -1;
    int others = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (description < 0 && headerItem()->text(c) == QStringLiteral("Omschrijving"))
            description = c;
        else
            others += column_width(c);
    }
    if (description < 0) return;
    const int w = width();
    // The description column takes the room the other columns leave, with 140 as fallback when
    // that is scarce. A width of 500 with 300 for the others gives 180; a width of 440 leaves too
    // little and gives 140.
    set_column_width(description, w - others - 10 < 140 ? 140 : w - others - 20);
}

} // namespace tarnok
