/*
 * Makes the document window "bestek1" available to the program and builds the menus around it.
 * add_document_window fills the start-up hooks; register_document_window then registers the forms,
 * the commands and the keys, and add_document_menus fills the menu object with what each menu
 * needs to know. Commands find their window through getactivebestek at the moment they run and do
 * nothing, or return false, when there is none that fits. A new window goes through open_window,
 * which creates it, runs Init, places it in the document area and refreshes the menus, in that
 * order.
 */
#include "program/parts/window.h"

#include "admin/index_import.h"
#include "app/commands/state.h"
#include "app/datafolder/tabellenopenen.h"
#include "app/dialogs/frmcommondialog.h"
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
#include "calc/calc.h"
#include "calc/dialogs/frmaannemingssom.h"
#include "calc/dialogs/frmaanpassencalcset.h"
#include "grid/columns/all_columns.h"
#include "grid/sheet.h"
#include "menus/context_menu.h"
#include "menus/edit_menu.h"
#include "menus/extra_menus.h"
#include "menus/file_menus.h"
#include "menus/format_menus.h"
#include "menus/insert_menu.h"
#include "menus/kelm.h"
#include "menus/popup_menus.h"
#include "menus/print_menus.h"
#include "menus/tab_bar.h"
#include "menus/toolbars.h"
#include "menus/view_menu.h"
#include "menus/visi_menu.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "rawexchange/catalogue2010.h"
#include "window/exchange_formats.h"
#include "window/frmbestek.h"
#include "window/frmbestek_menus_p.h"
#include "window/frmlettertype.h"
#include "window/frmsymbool.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

#include <memory>
#include <utility>

#include <system_error>

namespace tarnok {

namespace {

// Without a document window no grid takes the keys: a menu's shortcut that reaches the
// main window (Ctrl+N, Ctrl+O at the start) runs its menu item, as the grid's keys do.
class shortcuts_without_document : public QObject
{
public:
    // The main window is the parent and deletes the filter, so the caller can create it with new
    // and forget it. The application is held by reference and must outlive it.
    explicit shortcuts_without_document(application& app) : QObject(&app.mainwindow()), app_(app)
    {
    }
    // Returning true stops the key here. The result of runshortcut is passed on, so a key that no
    // menu item takes continues to the main window as usual.
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || receiver != &app_.mainwindow() || !goKelm ||
            app_.getactivebestek())
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        const QKeyCombination c = key->keyCombination();
        const bool function_key = c.key() >= Qt::Key_F1 && c.key() <= Qt::Key_F12;
        // A held key does not run its item again and again. Ctrl+N and F5 pass this test; a plain
        // N, or Alt+N without Ctrl, is left alone.
        if (key->isAutoRepeat() ||
            (!(c.keyboardModifiers() & Qt::ControlModifier) && !function_key))
            return false;
        const QString text = QKeySequence(c).toString(QKeySequence::PortableText).toUpper();
        return goKelm->runshortcut(text.toStdString());
    }

private:
    application& app_;
};

using commandbar::argument;

// Null when the central widget is not a document area; the callers then fall back on the form list
// or leave the window outside an area.
QMdiArea* document_area(application& app)
{
    return qobject_cast<QMdiArea*>(app.mainwindow().centralWidget());
}

// The document windows in the main window's own order: the document area's, else the
// form list's.
std::vector<recent_row> recent_rows(application& app)
{
    std::vector<recent_row> rows;
    if (app.arecent)
        for (const auto& e : app.arecent->arecent())
            rows.push_back({e.path, e.display});
    return rows;
}

std::vector<window_row> document_windows(application& app)
{
    // Creation order does not shift when the user switches windows, unlike the order of
    // activation, so the rows keep their places in the list.
    std::vector<QWidget*> windows;
    if (QMdiArea* area = document_area(app))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            windows.push_back(sub->widget());
    else
        for (const auto& row : app.forms)
            windows.push_back(row.form);
    std::vector<window_row> out;
    // Both lists can hold other kinds of window, and is_document leaves those out. A window
    // without the property "originalfilename" gets an empty name.
    for (QWidget* w : windows)
        if (application::is_document(w))
            out.push_back({w->objectName().toStdString(),
                           w->property("originalfilename").toString().toStdString()});
    return out;
}

void refresh_menus(application& app, frmbestek& w)
{
    if (!goKelm) return;
    goKelm->menusvisible(true);
    const tarnok::locals& l = w.window_locals();
    menu_bestand(*goKelm, true, file_menu_window{l.s_overeenkomst, l.s_versie});
}

// Argument 0 is passed to Init as text and argument 1 as a logical. Null tells the caller that the
// window was refused, by the missing view control or by Init.
QWidget* open_window(application& app, const std::vector<form_argument>& a)
{
    if (!view_control_available(app.viewlib())) return nullptr;
    // Lives until the function returns, so it covers Init, the first showing and the menu refresh,
    // and ends on the early return as well.
    document_open_scope opening;
    auto* w = new frmbestek(app);
    // The start lays the lines out for the size the window will have in the area.
    if (QMdiArea* area = document_area(app)) w->resize(area->viewport()->size());
    // Stays false when an error breaks Init off before the assignment, so an error and a plain
    // refusal take the same way out.
    bool started = false;
    // A run-time error of the start is shown and refuses the window.
    run_entry("bestek1.init", current_error_handler(), [&] {
        started = w->Init(commandbar::text_argument(a, 0), commandbar::logical_argument(a, 1));
    });
    if (!started) {
        // The window has not been given to a document area yet, so nothing else would delete it.
        delete w;
        return nullptr;
    }
    if (QMdiArea* area = document_area(app)) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        // A window inside the document area is activated through its frame: the frame,
        // not the window, gets the activation events. The area also deactivates its frame
        // while the user works in another program; the document stays the active one then,
        // and a click that brings the user back activates nothing a second time.
        auto away = std::make_shared<bool>(false);
        // Connected before showMaximized, or the first activation would be missed. The flag is
        // shared because the lambda outlives this function, and it belongs to this one window.
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, w,
                         [w, away](Qt::WindowStates before, Qt::WindowStates now) {
                             const bool was = before & Qt::WindowActive;
                             const bool is = now & Qt::WindowActive;
                             // Switching to another document leaves the application active, so
                             // away is false and Deactivate runs. Switching to another program
                             // sets away to true and Deactivate is skipped.
                             if (was && !is) {
                                 *away =
                                     QGuiApplication::applicationState() != Qt::ApplicationActive;
                                 if (!*away) w->Deactivate();
                             }
                             // The exchange is reached only when the frame becomes active, and it
                             // clears the flag there. After a visit to another program it yields
                             // true and skips Activate once; the next real switch finds false and
                             // activates.
                             if (is && !was && !std::exchange(*away, false)) w->Activate();
                         });
        sub->showMaximized();
    }
    // Comes after Init, because the file menu is built from the window's s_overeenkomst and
    // s_versie.
    refresh_menus(app, *w);
    return w;
}

// The chapters of the catalogue open as `cat`, in its title order; none without it.
std::optional<std::vector<catalogue_chapter>> catalogue_chapters(xbase::session& s)
{
    xbase::table* cat = s.find("cat");
    // No catalogue gives an empty optional, while an open catalogue without usable rows gives an
    // empty list. The tag is tested first because the order below depends on it.
    if (!cat || !cat->has_tag("cat_t")) return std::nullopt;
    // Has to stand before set_order and go_top, since other code uses the same open table and its
    // position must not be left changed.
    const xbase::position_guard keep(*cat);
    cat->set_order("cat_t");
    std::vector<catalogue_chapter> out;
    for (cat->go_top(); !cat->eof(); cat->skip()) {
        // The first two characters are the chapter: "21" is kept, while "00" and a blank code are
        // left out by the text comparison. Rows with the same two characters are not merged.
        const std::string code = text::left(cat->get("hoofdcode").as_string(), 2);
        if (code > "00") out.push_back({code, cat->get("tekst").as_string()});
    }
    return out;
}

std::optional<std::filesystem::path> choose_raw2010_folder()
{
    ui::file_request r;
    r.mode = ui::file_request::kind::folder;
    r.title = "RAW-catalogus";
    r.text = "Selecteer de map met de RAW-catalogus 2010";
    // The overload with an error code does not throw. When the current folder cannot be read, the
    // dialog simply starts with an empty one.
    std::error_code ec;
    r.folder = std::filesystem::current_path(ec).string();
    const std::optional<ui::file_choice> choice = ui::current().choose_file(r);
    if (!choice || choice->path.empty()) return std::nullopt;
    // The chosen path is taken as UTF-8, so that folder names with accents are read the same way
    // on every system code page.
    return std::filesystem::u8path(choice->path);
}

// A command that runs a form of the active document window; false without one.
void bind_window_command(application& app, const std::string& name, void (frmbestek::*form)())
{
    // Returns whether there was a window to work on, not what the user did in the dialog. The
    // member pointer is captured by value; the window is looked up anew at each run.
    app.commands().bind(name, [&app, form](const std::vector<commandbar::argument>&) {
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        if (w) (w->*form)();
        return commandbar::argument(w != nullptr);
    });
}

} // namespace

void program_components(application& app)
{
    initialise_components(app, program_places());
}

void add_document_window(startup_hooks& hooks)
{
    // A components or page width function that is already set is kept; only an empty place is
    // filled.
    if (!hooks.app.components) hooks.app.components = program_components;
    if (!hooks.app.print_page_width) hooks.app.print_page_width = print_page_width;
    // Replaces whatever was there, so additions that chain onto this hook, as add_visi does, must
    // come later.
    hooks.register_forms = register_document_window;
    // The hook receives only the menu object, so the application comes from oapp, tested when the
    // menus are built.
    hooks.app.menu_parts = [](kelm& k) {
        if (oapp) add_document_menus(*oapp, k);
    };
}

// Meant to run once per main window. A second run would install a second key filter and a second
// set of shortcuts, and Qt reports two equal shortcuts in one window as ambiguous instead of
// activating either.
void register_document_window(application& app)
{
    register_all_columns();
    // The shell knows document windows only as plain widgets. Each call therefore casts first and
    // does nothing, or gives a neutral answer, for a widget of another kind.
    document_window_calls calls;
    calls.screen_copy = [](QWidget& w, int action) {
        if (auto* d = qobject_cast<frmbestek*>(&w)) d->screen_copy(action);
    };
    calls.relayout = [](QWidget& w) {
        if (auto* d = qobject_cast<frmbestek*>(&w)) {
            // The flag is cleared after the resize, so formresize still sees it as it was.
            d->formresize();
            d->indeactivate = false;
        }
    };
    calls.picker_key = [](QWidget& w) {
        auto* d = qobject_cast<frmbestek*>(&w);
        return d && d->picker_key();
    };
    // True means that nothing stands in the way: either the widget is no document window, or
    // testforeditobject reports no cell editor still open.
    calls.close_cell_editor = [](QWidget& w) {
        auto* d = qobject_cast<frmbestek*>(&w);
        return !d || !d->testforeditobject();
    };
    calls.settings_changed = [](QWidget& w) {
        if (auto* d = qobject_cast<frmbestek*>(&w)) d->follow_program_settings();
    };
    calls.theme_changed = [](QWidget& w) {
        if (auto* d = qobject_cast<frmbestek*>(&w)) d->follow_theme();
    };
    app.set_document_window_calls(std::move(calls));
    app.register_form("bestek1",
                      [&app](const std::vector<form_argument>& a) { return open_window(app, a); });
    // The master-data menu's calculation-set dialog works on the active document window.
    app.register_form("frmaanpassencalcset", [&app](const std::vector<form_argument>&) {
        // The dialog needs an active window whose table is in use and no cell editor left open. It
        // is modal and finished when exec returns, so null is returned in both cases and there is
        // no form to keep.
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        if (!w || !w->session().used(w->name()) || w->testforeditobject())
            return (QWidget*)nullptr;
        frmaanpassencalcset form(w->session(), dynamic_cast<calc*>(&w->calc_engine()),
                                 w->window());
        form.exec();
        return (QWidget*)nullptr;
    });
    app.mainwindow().installEventFilter(new shortcuts_without_document(app));
    // The view control takes Ctrl+Z for Ctrl+Left, and Ctrl+Y, Ctrl+S, Ctrl+O and Ctrl+N
    // reach the menus only from the grid: they run their menu items wherever the main
    // window has the keys, the structure pane's focus included. The keys a text box uses
    // itself (Ctrl+C, Ctrl+V, ...) stay with it.
    for (const char* key : {"Ctrl+Z", "Ctrl+Y", "Ctrl+S", "Ctrl+O", "Ctrl+N"}) {
        // The main window owns the shortcut. The lambda may keep the bare pointer because the keys
        // are string literals, which exist for the whole run.
        auto* shortcut = new QShortcut(QKeySequence(key), &app.mainwindow());
        QObject::connect(shortcut, &QShortcut::activated, &app.mainwindow(), [key] {
            if (goKelm) goKelm->runshortcut(key);
        });
    }
    commandbar::bound_commands& c = app.commands();
    c.bind("oapp.releasebestek", [&app](const std::vector<argument>&) {
        releasebestek(app);
        return argument(true);
    });
    c.bind("oapp.activatewindow", [&app](const std::vector<argument>& a) {
        activatewindow(app, commandbar::text_argument(a, 0));
        return argument(true);
    });
    // The dialog's function is tested at each run, so it may be set after this binding. The result
    // tells only whether it was there.
    c.bind("frmafdrukraw", [&app](const std::vector<argument>& a) {
        if (app.frmafdrukraw)
            app.frmafdrukraw(commandbar::text_argument(a, 0), commandbar::text_argument(a, 1));
        return argument(bool(app.frmafdrukraw));
    });
    // The renumbering dialog opens on the active document window, not through execute2.
    bind_window_command(app, "frmhernummeren", &frmbestek::frmhernummeren);
    // The contract-sum overview of the active document window.
    c.bind("frmaannemingssom", [&app](const std::vector<argument>&) {
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        // The form works on a calc engine; a window with another kind of engine gives null here
        // and the command returns false.
        auto* engine = w ? dynamic_cast<calc*>(&w->calc_engine()) : nullptr;
        if (!engine || !w->session().used(w->name())) return argument(false);
        const locals& l = w->window_locals();
        // An agreement or partial assignment counts only from version 2015: with s_overeenkomst
        // set, version 2015 makes this true and blocks changes below, while version 2012 leaves
        // the decision to the other conditions.
        const bool agreement = (l.s_overeenkomst || l.s_deelopdracht) && l.s_versie >= 2015;
        // All four must hold: no administration, not read-only, s_tari_aut set and no agreement as
        // worked out above. Otherwise the form still opens, but without the right to change.
        const bool may_change = !l.s_admin && !l.isreadonly && l.s_tari_aut && !agreement;
        frmaannemingssom form(*engine, l.fold_mode == "CALC", may_change, w->window());
        form.exec();
        return argument(true);
    });
    bind_window_command(app, "frmvoetregelsadmi", &frmbestek::frmvoetregelsadmi);
    bind_window_command(app, "frmondertekeningadmi", &frmbestek::frmondertekeningadmi);
    bind_window_command(app, "frmkopregels", &frmbestek::koptekst);
    // The Format menu's forms work on the active document window.
    c.bind("frmlettertype", [&app](const std::vector<argument>&) {
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        if (!w || !w->session().used(w->name())) return argument(false);
        frmlettertype form(*w, app.global && app.global->iscodepageactivated, w->window());
        form.exec();
        return argument(true);
    });
    c.bind("frmsymbool", [&app](const std::vector<argument>&) {
        // Unlike the font form, this one also opens without a document. A window whose table is
        // not in use is still the parent, but is not passed as the target.
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        frmsymbool form(w && w->session().used(w->name()) ? w : nullptr,
                        w ? w->window() : nullptr);
        form.exec();
        return argument(true);
    });
    c.bind("oapp.tooncatalogus", [&app](const std::vector<argument>& a) {
        // The catalogue is shown or hidden first, since the menu refresh below reads the new
        // state. An active document refreshes its own view menu; without one the general menu is
        // refreshed directly.
        tooncatalogus(app, commandbar::text_argument(a, 0));
        // The explorer item's check mark follows the explorer.
        if (auto* w = qobject_cast<frmbestek*>(app.getactivebestek()))
            w->menubeeld();
        else if (goKelm)
            menu_beeld(*goKelm);
        return argument(true);
    });
    c.bind("imp_raw2010", [&app](const std::vector<argument>&) {
        // The folder question is handed over as a function, so it is up to the import when to ask.
        // An empty optional from it means that the user chose nothing.
        raw::raw2010_context ctx{app.session(), files::temp_folder(), choose_raw2010_folder, {}};
        const raw::raw2010_result r = raw::imp_raw2010(ctx);
        return argument(r.converted);
    });
    c.bind("impindexrisico", [&app](const std::vector<argument>&) {
        index_import_context ctx{app.session(), files::data_folder(), files::temp_folder(), {}};
        // With comdlg32 set the program's own file dialog asks, otherwise the one of the platform
        // layer. A cancelled choice in the latter comes back as an empty string.
        ctx.choose = [&app]() -> std::string {
            if (app.global && app.global->comdlg32) return frmcommondialog(app, 3);
            ui::file_request r;
            r.title = "Kies stanpl40.dbf bestand";
            r.filters = {{"dbf", "*.dbf"}};
            r.accept_caption = "Akkoord";
            const auto choice = ui::current().choose_file(r);
            return choice ? choice->path : std::string();
        };
        return argument(impindexrisico(ctx));
    });
    register_exchange_formats(app);
}

// Values assigned directly are fixed when the menus are built; the lambdas are asked again
// whenever a menu needs them. A setting that can change during the run therefore has to be passed
// as a lambda to be followed.
void add_document_menus(application& app, kelm& k)
{
    file_menu_env env;
    env.arecent = [&app] { return recent_rows(app); };
    env.document_windows = [&app] { return document_windows(app); };
    // Without globals the fields keep the defaults of the struct; the same holds for the other
    // menus below.
    if (const rawglobals* g = app.global.get()) {
        env.isssk = g->isssk;
        env.issap = g->issap;
        env.zip = g->zip;
        env.pdf = g->pdf;
    }
    // Read once, here, so the VISI client must already exist when the menus are built for this to
    // be true.
    env.tarnokproject = app.visi && app.visi->tarnokproject();
    env.visi_screen_open = [&app] { return app.visi && app.visi->visischermopen(); };
    add_file_and_window_menus(k, std::move(env));
    add_tab_bar(k, {.tabbalk = [&app] { return app.global && app.global->tabbalk; },
                    .document_windows = [&app] { return document_windows(app); },
                    .arecent = [&app] { return recent_rows(app); }});
    // The menus are built before the data folder's tables are opened, which turn the bestek
    // functions off without a catalogue: ask the folder itself.
    const bool bestek_module =
        (!app.global || app.global->v_isbestek) && holds_catalogue(files::data_folder());
    toolbar_env bars;
    // The toolbars and the insert, view and context menus share this one value, so they agree. The
    // setting alone is not enough: v_isbestek true with a data folder that holds no catalogue
    // gives false.
    bars.v_isbestek = bestek_module;
    if (const rawglobals* g = app.global.get()) {
        bars.meetstaat = g->meetstaat;
        bars.tariefsort = g->tariefsort;
    }
    bars.gereedmelden = [&app] { return app.global && app.global->gereedmelden; };
    bars.tarnokproject = app.visi && app.visi->tarnokproject();
    add_toolbars(k, std::move(bars));
    add_format_menus(k, {.flexcell = app.global && app.global->flexcell});
    edit_menu_env edit;
    if (const rawglobals* g = app.global.get()) {
        edit.stamgegevenswijzigen = g->stamgegevenswijzigen;
        // A stored password is what makes the service appear. The test is made now, so an account
        // entered later shows only after the menus are built again.
        edit.reed = !g->reedpassword.empty();
        edit.bol = !g->bolpassword.empty();
        edit.isvgplan = g->isvgplan;
    }
    // The online cost-data library's name is the installation's.
    std::string reed_name = leesrawini("calc", "reednaam");
    // The context menu gets the same name further down, so both menus call the library alike.
    if (reed_name.empty()) reed_name = "Online kostendatabank";
    edit.reed_name = reed_name;
    edit.gereedmelden = [&app] { return app.global && app.global->gereedmelden; };
    // Asked anew each time because the selected line moves. The test for a current table must come
    // before current() is used.
    edit.selected_line = [&app]() -> std::optional<menu_line> {
        if (!app.session().has_current()) return std::nullopt;
        return menu_line_of(app.session().current());
    };
    add_edit_menu(k, std::move(edit));
    insert_menu_env insert;
    insert.v_isbestek = bestek_module;
    if (const rawglobals* g = app.global.get()) {
        insert.iskeet = g->iskeet;
        insert.isrvld = g->isrvld;
    }
    // The menus are built before the data folder's tables are opened: ask the folder itself.
    const bool forms_master =
        files::find_nocase(files::data_folder() / "registratieformulieren.dbf").has_value();
    // The master-data menu uses the same answer below, so the forms are offered in both places or
    // in neither. The file name is matched without regard to case.
    insert.isregistratie = forms_master;
    insert.vgplanu = files::find_nocase(files::data_folder() / "vgplanu.dbf").has_value();
    // The table "cat" is opened later than the menus are built, so the chapters are fetched on
    // demand; until then the answer is an empty optional.
    insert.chapters = [&app] { return catalogue_chapters(app.session()); };
    add_insert_menu(k, std::move(insert));
    print_menu_env print;
    if (const rawglobals* g = app.global.get()) {
        print.iskeet = g->iskeet;
        print.issap = g->issap;
        print.isvorda = g->isvorda;
    }
    print.administering = [] {
        return gcStatehandler && gcStatehandler->isactiveformadministratie();
    };
    add_print_menus(k, std::move(print));
    view_menu_env view;
    view.v_isbestek = bestek_module;
    if (const rawglobals* g = app.global.get()) {
        view.iskeet = g->iskeet;
    }
    view.explorer_open = [&app] { return app.isformactive("_catalogus") != nullptr; };
    add_view_menu(k, std::move(view));
    add_popup_menus(k);
    context_menu_env popup;
    popup.v_isbestek = bestek_module;
    if (const rawglobals* g = app.global.get()) {
        popup.reed = !g->reedpassword.empty();
        popup.bol = !g->bolpassword.empty();
        popup.stamgegevenswijzigen = g->stamgegevenswijzigen;
        popup.meetstaat = g->meetstaat;
    }
    popup.reed_name = reed_name;
    // Without globals this one counts as on, while gereedmelden counts as off.
    popup.tariefsort = [&app] { return !app.global || app.global->tariefsort; };
    popup.gereedmelden = [&app] { return app.global && app.global->gereedmelden; };
    popup.active = [] { return gcStatehandler && gcStatehandler->isactiveformbestek(); };
    add_context_menu(k, std::move(popup));
    add_visi_menu(k);

    // These two menus take their values straight from the globals and are left out entirely
    // without them. The braces are positional, so the order must follow the fields of the two
    // structs.
    if (const rawglobals* g = app.global.get()) {
        add_stamgegevens_menu(
            k, {g->levprijzen, g->isbeheerder, forms_master, g->issap, g->datadirectory});
        // Only the number 1 switches it on; a value of 2 does not.
        const bool debug = text::val(leesrawini("diversen", "debug")) == 1;
        add_extra_menu(k, {g->isrvld, g->issap, g->isbeheerder, g->progparameter, debug,
                           [] { return gcStatehandler && gcStatehandler->isactiveformbestek(); }});
    }
}

} // namespace tarnok
