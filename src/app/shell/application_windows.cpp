// The application object's window utilities: arranging the document windows, the hidden
// print-preview instance, the program version in the caption and the name of a
// calculation set; the raw view of a document's tables.

#include "app/shell/application.h"

#include "app/settings/calcset_name.h"

#include "app/commands/state.h"
#include "app/windows/table_browse.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace tarnok {

namespace {

constexpr std::size_t most_hidden_forms = 50;

// The windows that the tiling arranges, in the order they were made.
QList<QMdiSubWindow*> tiled_windows(QMdiArea& area)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized()) windows.append(w);
    return windows;
}

// 0: side by side, 1: one above the other; the last window takes what the division
// leaves over.
void tile(QMdiArea& area, bool side_by_side)
{
    const QList<QMdiSubWindow*> windows = tiled_windows(area);
    if (windows.isEmpty()) return;
    const QRect r = area.viewport()->rect();
    const int n = static_cast<int>(windows.size());
    const int step = (side_by_side ? r.width() : r.height()) / n;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized()) w->showNormal();
        const int from = i * step;
        const int size = i == n - 1 ? (side_by_side ? r.width() : r.height()) - from : step;
        w->setGeometry(side_by_side ? QRect(from, 0, size, r.height())
                                    : QRect(0, from, r.width(), size));
    }
}

// Cascaded as a document area does, but every window keeps a good part of the area (a
// frame without a size hint of its own would shrink to its title bar): each steps down and
// right by a title bar, the active one last and in front, and the steps start again at
// the top before a window would get less than two thirds of the area.
void cascade(QMdiArea& area, QWidget& active)
{
    QList<QMdiSubWindow*> windows = tiled_windows(area);
    if (windows.isEmpty()) return;
    if (auto* front = qobject_cast<QMdiSubWindow*>(active.parentWidget());
        windows.removeOne(front))
        windows.append(front);
    const QRect r = area.viewport()->rect();
    const int step = std::max(
        1, windows[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows[0]));
    const int n = static_cast<int>(windows.size());
    const int per_round = std::clamp(std::min(r.width(), r.height()) / 3 / step + 1, 1, n);
    const QSize size(r.width() - (per_round - 1) * step, r.height() - (per_round - 1) * step);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized()) w->showNormal();
        const int at = (i % per_round) * step;
        w->setGeometry(QRect(QPoint(at, at), size));
        w->raise();
    }
}

// The window that shows a form: its frame inside the document area, else the form.
QWidget* shown_window(QWidget& form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) return sub;
    return &form;
}

bool hidden_while_arranging(const QWidget& form)
{
    const std::string name = text::upper(form.objectName().toStdString());
    return name == "_CATALOGUS" || name.rfind("FRMSTAM", 0) == 0;
}

} // namespace

void application::schermindelen(int arrangement)
{
    QWidget* active = getactivebestek();
    if (!active) return;
    auto* area = qobject_cast<QMdiArea*>(window_.centralWidget());
    if (!area) return;
    std::vector<QPointer<QWidget>> hidden;
    try {
        for (const auto& row : forms) {
            if (hidden.size() == most_hidden_forms) break;
            if (!row.form || !hidden_while_arranging(*row.form)) continue;
            QWidget* w = shown_window(*row.form);
            if (!w->isVisible()) continue;
            w->hide();
            hidden.emplace_back(w);
        }
        if (arrangement == 2)
            cascade(*area, *active);
        else
            tile(*area, arrangement == 0);
        for (const auto& row : forms)
            if (is_document(row.form) && window_calls_.relayout) window_calls_.relayout(*row.form);
    } catch (const std::exception&) {
        // An arrangement that fails halfway leaves the windows where they got to.
    }
    for (const auto& w : hidden)
        if (w) w->show();
}

void application::loadfrmafdrukken()
{
    if (frmafdrukken) return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (text::upper(w->objectName().toStdString()) == "FRMAFDRUKKEN") return;
    const form_factory* factory = factory_of("viewpro");
    if (!factory) return;
    QWidget* form = (*factory)({});
    if (!form) return;
    form->setObjectName("FRMAFDRUKKEN");
    // Off the screen and never shown: the master-data lists print through it.
    form->move(-2000, form->y());
    frmafdrukken = form;
}

void application::setprogramversion()
{
    const std::string version = hooks_.program_version ? hooks_.program_version() : "";
    if (version.empty()) return;
    if (global) global->versie = version;
    setmainwindowcaption(window_.windowTitle().toStdString() + " " + text::left(version, 3));
}

std::string application::getcalcdirname(double set)
{
    return global ? tarnok::getcalcdirname(*global, session_, set) : std::string();
}

void application::onderwaterscherm(int action)
{
    QWidget* window = getactivebestek();
    if (!window) return;
    const std::string alias = window->objectName().toStdString();
    if (!session_.used(alias)) return;
    const long record = session_.select(alias).recno();
    const std::string shown = action == 1 ? alias + "admi" : alias;
    if (session_.used(shown)) {
        table_browse browse(session_.get(shown), &window_);
        browse.exec();
    }
    xbase::table& document = session_.select(alias);
    if (record >= 1 && record <= document.reccount()) document.go(record);
    if (gcStatehandler) gcStatehandler->execute("scm.verversen");
}

} // namespace tarnok
