/*
 * Answers the dispatcher's questions about windows by joining two sources: Qt's own window lists
 * and the form list of the global `oapp`. Forms docked in the main window's document area are not
 * top-level windows, so Qt's lists miss them and `oapp->forms` supplies them. The main window
 * itself is left out as a form. Without `oapp` or `goKelm` the methods that need them fall back to
 * empty results or defaults.
 */
#include "app/shell/qt_form_host.h"

#include "app/shell/application.h"
#include "menus/kelm.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>

namespace tarnok {

namespace {

form_facts facts_of(QWidget& w)
{
    // The number is 1 for a visible modal window, else 0; the pointer is null for a widget that
    // does not implement dispatch_form.
    return {w.objectName().toStdString(), w.isModal() && w.isVisible() ? 1 : 0,
            dynamic_cast<dispatch_form*>(&w)};
}

} // namespace

std::optional<form_facts> qt_form_host::active_form()
{
    // A modal window comes first because it blocks the others.
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    // A form inside the main window's document area is active when it has the focus.
    if (oapp && w == &oapp->mainwindow())
        if (QWidget* focus = QApplication::focusWidget())
            for (const auto& row : oapp->forms)
                if (row.form && row.form->isAncestorOf(focus)) w = row.form;
    if (!w || (oapp && w == &oapp->mainwindow())) return std::nullopt;
    return facts_of(*w);
}

std::vector<form_facts> qt_form_host::open_forms()
{
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!oapp || w != &oapp->mainwindow()) windows.push_back(w);
    if (oapp)
        for (const auto& row : oapp->forms)
            if (row.form && std::find(windows.begin(), windows.end(), row.form) == windows.end())
                windows.push_back(row.form);
    std::vector<form_facts> out;
    // Hidden windows are skipped, except those whose name starts with FRMAFDRUKKEN in either case.
    for (QWidget* w : windows)
        if (w->isVisible() || w->objectName().toUpper().startsWith("FRMAFDRUKKEN"))
            out.push_back(facts_of(*w));
    if (QWidget* modal = QApplication::activeModalWidget())
        if (std::find(windows.begin(), windows.end(), modal) == windows.end())
            out.push_back({modal->objectName().toStdString(), 1, nullptr});
    return out;
}

std::string qt_form_host::activebestek()
{
    return oapp ? oapp->activebestek : std::string();
}

std::vector<dispatch_form*> qt_form_host::form_list()
{
    std::vector<dispatch_form*> out;
    if (!oapp) return out;
    for (const auto& row : oapp->forms)
        if (row.form)
            if (auto* f = dynamic_cast<dispatch_form*>(row.form.data())) out.push_back(f);
    return out;
}

void qt_form_host::activate(dispatch_form& form)
{
    auto* w = dynamic_cast<QWidget*>(&form);
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    // A form keeps the control that had its focus, as the document window's view does
    // for the keys a command expects next.
    QWidget* inside = w->focusWidget();
    // A form without a remembered child control takes the focus itself.
    if (inside && w->isAncestorOf(inside))
        inside->setFocus();
    else
        w->setFocus();
}

xbase::session& qt_form_host::session()
{
    return oapp ? oapp->session() : none_;
}

bool qt_form_host::toolbarenabled()
{
    return goKelm ? goKelm->toolbarenabled : true;
}

void qt_form_host::toolbarenable(bool on)
{
    if (!goKelm) return;
    goKelm->toolbarenable(on);
    // The flag is kept beside the call, as toolbarenabled() reads it back.
    goKelm->toolbarenabled = on;
}

} // namespace tarnok
