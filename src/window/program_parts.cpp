/*
 * Ties the document window and its menus to the application. `add_document_window` fills the
 * startup hooks; through them `register_document_window` registers the form "bestek1", the calls
 * made on a document window and the bound commands, while the menu hook leads to
 * `add_document_menus`. Opening "bestek1" runs `open_window`, which hands out a window only after
 * its `Init` has succeeded. Many of the callbacks keep a reference to the application, so it must
 * outlive them.
 */
#include "window/program_parts.h"

#include "app/commands/state.h"
#include "app/procedures/error_resume.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/settings/outside_controls.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/components.h"
#include "app/startup/startup.h"
#include "app/startup/view_components.h"
#include "grid/columns/all_columns.h"
#include "grid/sheet.h"
#include "menus/extra_menus.h"
#include "menus/file_menus.h"
#include "menus/kelm.h"
#include "menus/popup_menus.h"
#include "menus/visi_menu.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/ui/prompter.h"
#include "rawexchange/catalogue2010.h"
#include "window/exchange_formats.h"
#include "window/frmbestek.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <system_error>

namespace tarnok {

namespace {

using commandbar::argument;

// Null when the central widget is not a document area; callers must check, and then do without a
// frame or use the form list.
QMdiArea* document_area(application& app)
{
    return qobject_cast<QMdiArea*>(app.mainwindow().centralWidget());
}

// The document windows in the main window's own order: the document area's, else the
// form list's.
std::vector<window_row> document_windows(application& app)
{
    std::vector<QWidget*> windows;
    if (QMdiArea* area = document_area(app))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            windows.push_back(sub->widget());
    else
        for (const auto& row : app.forms)
            windows.push_back(row.form);
    std::vector<window_row> out;
    for (QWidget* w : windows)
        if (application::is_document(w))
            out.push_back({w->objectName().toStdString(),
                           w->property("originalfilename").toString().toStdString()});
    return out;
}

void refresh_menus(application& app, frmbestek& w)
{
    // Without the menu object there is nothing to refresh. The file menu is built from the locals
    // of the window given, not from those of the active one.
    if (!goKelm) return;
    goKelm->menusvisible(true);
    const tarnok::locals& l = w.window_locals();
    menu_bestand(*goKelm, true, file_menu_window{l.s_overeenkomst, l.s_versie});
}

QWidget* open_window(application& app, const std::vector<form_argument>& a)
{
    if (!view_control_available(app.viewlib())) return nullptr;
    document_open_scope opening;
    auto* w = new frmbestek(app);
    // The start lays the lines out for the size the window will have in the area.
    if (QMdiArea* area = document_area(app)) w->resize(area->viewport()->size());
    // `started` stays false when an error cuts `Init` short, so an error and a refusal end the
    // same way: the window is deleted here, before a frame has taken it over.
    bool started = false;
    // A run-time error of the start is shown and refuses the window.
    run_entry("bestek1.init", current_error_handler(), [&] {
        started = w->Init(commandbar::text_argument(a, 0), commandbar::logical_argument(a, 1));
    });
    if (!started) {
        delete w;
        return nullptr;
    }
    if (QMdiArea* area = document_area(app)) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        // A window inside the document area is activated through its frame: the frame,
        // not the window, gets the activation events.
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, w,
                         [w](Qt::WindowStates before, Qt::WindowStates now) {
                             // The signal also comes when the frame is maximised or minimised, so
                             // the old and new states are compared and just a change of activation
                             // is passed on. Connecting before `showMaximized` lets the first
                             // activation be heard too.
                             const bool was = before & Qt::WindowActive;
                             const bool is = now & Qt::WindowActive;
                             if (is && !was) w->Activate();
                             if (was && !is) w->Deactivate();
                         });
        sub->showMaximized();
    }
    refresh_menus(app, *w);
    return w;
}

std::optional<std::filesystem::path> choose_raw2010_folder()
{
    ui::file_request r;
    r.mode = ui::file_request::kind::folder;
    r.title = "RAW-catalogus";
    r.text = "Selecteer de map met de RAW-catalogus 2010";
    // With an error code, an unreadable current directory gives an empty start folder instead of
    // an exception.
    std::error_code ec;
    r.folder = std::filesystem::current_path(ec).string();
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    if (!choice || choice->path.empty()) return std::nullopt;
    return std::filesystem::u8path(choice->path);
}

} // namespace

void program_components(application& app)
{
    initialise_components(app, program_places());
}

void add_document_window(startup_hooks& hooks)
{
    // Components and a page width that are already set are kept; the form and menu hooks below are
    // replaced in any case.
    if (!hooks.app.components) hooks.app.components = program_components;
    if (!hooks.app.print_page_width) hooks.app.print_page_width = print_page_width;
    hooks.register_forms = register_document_window;
    hooks.app.menu_parts = [](kelm& k) {
        // `oapp` is looked up when the menus are built, so the hooks can be filled before there is
        // an application.
        if (oapp) add_document_menus(*oapp, k);
    };
}

void register_document_window(application& app)
{
    register_all_columns();
    // The calls receive a plain `QWidget`, so each one checks for a document window itself and
    // leaves another kind alone.
    document_window_calls calls;
    calls.screen_copy = [](QWidget& w, int action) {
        if (auto* d = qobject_cast<frmbestek*>(&w)) d->screen_copy(action);
    };
    calls.relayout = [](QWidget& w) {
        if (auto* d = qobject_cast<frmbestek*>(&w)) {
            d->formresize();
            d->indeactivate = false;
        }
    };
    calls.picker_key = [](QWidget& w) {
        auto* d = qobject_cast<frmbestek*>(&w);
        return d && d->picker_key();
    };
    // True means that no cell editor stands in the way: the window is of another kind, or
    // `testforeditobject` answers false.
    calls.close_cell_editor = [](QWidget& w) {
        auto* d = qobject_cast<frmbestek*>(&w);
        return !d || !d->testforeditobject();
    };
    calls.colours_changed = [](QWidget& w) {
        auto* d = qobject_cast<frmbestek*>(&w);
        // A window can be without a sheet. The colours are set anew before the repaint is asked
        // for, so that it shows the new ones.
        if (!d || !d->grid_sheet()) return;
        d->grid_sheet()->initkleur();
        d->update();
    };
    app.set_document_window_calls(std::move(calls));
    app.register_form("bestek1",
                      [&app](const std::vector<form_argument>& a) { return open_window(app, a); });
    // The first two commands answer true whatever their call did; `imp_raw2010` answers with the
    // `converted` of its result.
    commandbar::bound_commands& c = app.commands();
    c.bind("oapp.releasebestek", [&app](const std::vector<argument>&) {
        releasebestek(app);
        return argument(true);
    });
    c.bind("oapp.activatewindow", [&app](const std::vector<argument>& a) {
        activatewindow(app, commandbar::text_argument(a, 0));
        return argument(true);
    });
    c.bind("imp_raw2010", [&app](const std::vector<argument>&) {
        raw::raw2010_context ctx{app.session(), files::temp_folder(), choose_raw2010_folder, {}};
        const raw::raw2010_result r = raw::imp_raw2010(ctx);
        return argument(r.converted);
    });
    register_exchange_formats(app);
}

void add_document_menus(application& app, kelm& k)
{
    // Recent files and windows are passed as functions, so the menu gets the list of the moment it
    // asks. The flags from the global settings are copied now; a later change does not reach this
    // menu.
    file_menu_env env;
    env.arecent = [&app] {
        std::vector<recent_row> rows;
        if (app.arecent)
            for (const auto& e : app.arecent->arecent())
                rows.push_back({e.path, e.display});
        return rows;
    };
    env.document_windows = [&app] { return document_windows(app); };
    if (const rawglobals* g = app.global.get()) {
        env.isssk = g->isssk;
        env.issap = g->issap;
        env.zip = g->zip;
        env.pdf = g->pdf;
    }
    add_file_and_window_menus(k, std::move(env));
    add_popup_menus(k);
    add_visi_menu(k);

    // Without global settings these two menus are left out, and the flags above keep their
    // defaults.
    if (const rawglobals* g = app.global.get()) {
        add_stamgegevens_menu(
            k, {g->levprijzen, g->isbeheerder, g->isregistratie, g->issap, g->datadirectory});
        // The debug setting is read once, while the menus are built; the function passed below
        // looks at the active form at each call.
        const bool debug = text::val(leesrawini("diversen", "debug")) == 1;
        add_extra_menu(k, {g->isrvld, g->issap, g->isbeheerder, g->progparameter, debug,
                           [] { return gcStatehandler && gcStatehandler->isactiveformbestek(); }});
    }
}

} // namespace tarnok
