#pragma once
// `olelist`, a report view whose rows can carry a mark ("checked" or "unchecked" small
// picture). A click in the mark column or a double click toggles a row's mark and rebuilds
// the explorer's selection value of the list's source in `oapp.global`: the deficodes of a
// catalogue main code, the unchecked build-up lines of a document item, or the chosen
// supplier. Grey rows are fixed. With `slepen` on, the list drags itself onto a document.

#include "platform/treeview/report_view.h"

#include <QPixmap>

#include <functional>
#include <string>

class QMenu;

namespace tarnok {

class rawglobals;

class olelist : public treeview::report_view
{
    Q_OBJECT

public:
    // The globals may be absent (the dialogs that only show marks).
    explicit olelist(rawglobals* globals, QWidget* parent = nullptr);

    std::string currentalias;
    bool slepen = false;
    bool selecteereen = false;
    // The key a drag of the whole pane carries ("80", "23" and an item number).
    std::string drag_tag;
    double ntreefactorx = 15;
    double ntreefactory = 15;
    QPixmap drag_cursor;
    // Runs the drag; the host may replace it (tests record it).
    std::function<void()> start_drag;

    void selecteren(treeview::row* r);
    void selecteeralles(bool checked);

    // The mouse, in pixels, as the control's events hand them on.
    void on_mouse_down(Qt::MouseButton button, int x, int y);
    void on_mouse_move(Qt::MouseButtons buttons, int x, int y);
    void on_double_click();
    void on_resize();
    // The shortcut menu of the element source: "Alles deselecteren", "Alles selecteren".
    QMenu* make_shortcut_menu();

private:
    void mark_deficode(treeview::row* r, const std::string& mark);
    void mark_buildup(treeview::row* r, const std::string& mark);

    rawglobals* globals_;
};

} // namespace tarnok
