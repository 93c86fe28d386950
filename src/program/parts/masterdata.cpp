/*
 * Creates the application's master-data lookup and registers the windows that edit its tables.
 * register_masterdata puts the lookup in app.data, where other parts find it, and binds the repair
 * command to the same object. The window factories run later, on request: they give up when the
 * menu object goKelm is absent, and otherwise combine master_window_env with a few flags or
 * callbacks of their own. Most of them return a new window, while a dialog that is finished on
 * return yields null.
 */
#include "program/parts/masterdata.h"

#include "app/dialogs/frmcommondialog.h"
#include "app/procedures/questions.h"
#include "app/procedures/shell_open.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "masterdata/data.h"
#include "masterdata/forms/code_tables.h"
#include "masterdata/forms/frmcalcset.h"
#include "masterdata/forms/frmelementen2.h"
#include "masterdata/forms/frmstanpl.h"
#include "masterdata/forms/simple_tables.h"
#include "menus/kelm.h"
#include "platform/text/number.h"
#include "window/memo/frmmemo.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>

namespace tarnok {

namespace {

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// guarantees it, also on an early exit or an exception, and copying is forbidden because a copy
// would restore twice.
class busy_cursor
{
public:
    busy_cursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~busy_cursor() { QGuiApplication::restoreOverrideCursor(); }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};

memo_env memo_env_of(application& app)
{
    memo_env env;
    env.start_folder = app.program_folder();
    env.preview = app.memo_preview;
    // The callback stays empty when there is no translator, so a user of memo_env can test it.
    if (app.vertaal)
        env.vertaal = [&app](const std::string& text) { return app.vertaal->vertalen(text); };
    return env;
}

void show_repair_log(application& app, data& lookup)
{
    std::string log;
    {
        // The inner block ends the wait cursor before the modal memo opens; in one scope it would
        // stay until the user closed the log.
        busy_cursor busy;
        log = lookup.repareren();
        statusbarzetplaatstekst("");
    }
    // The repair has been done by this point; without the menu object only the display of its log
    // is dropped.
    if (!goKelm) return;
    frmmemo::open_modal(*goKelm, memo_env_of(app), log, "Werkpakketten repareren", true);
}

// A master-data window of the form manager, started on the code of its first argument.
template <class window> void register_master_window(application& app, const char* form)
{
    app.register_form(form, [&app](const std::vector<form_argument>& args) -> QWidget* {
        if (!goKelm) return nullptr;
        auto* w = new window(*goKelm, master_window_env(app));
        // Init gets the code after construction; the pointer then passes to the form manager.
        w->Init(commandbar::text_argument(args, 0));
        return w;
    });
}

// The element window: without arguments on the first active set, or with set, element
// number and level as the calculation engine opens it.
QWidget* open_element_window(application& app, const std::vector<form_argument>& args)
{
    if (!goKelm) return nullptr;
    element_window_env extra;
    // Each flag needs the globals as well as its own setting, so without globals they are all
    // false.
    extra.levprijzen = app.global && app.global->levprijzen;
    extra.isbudget = app.global && app.global->isbudget;
    extra.issap = app.global && app.global->issap;
    extra.isostervlied = app.global && app.global->isostervlied;
    extra.open_file = [](const std::filesystem::path& file) { shellexec("open", file.string()); };
    extra.print = [&app](const element_print_request& request) {
        // The direct route passes the criterion along. The fallback through the form name carries
        // only "preview" and the request's argument.
        if (app.print_elements)
            app.print_elements(request.argument(), request.criterion);
        else
            app.doform("frmafdrukraw", {std::string("preview"), request.argument()});
    };
    extra.memo = [&app](const std::string& text, const std::string& caption) {
        if (goKelm) frmmemo::open_modal(*goKelm, memo_env_of(app), text, caption, true);
    };
    auto* w = new frmstamElementen(*goKelm, master_window_env(app), std::move(extra));
    // Stays empty when there is no first argument or when it is neither number nor text. A number
    // is taken as it is and a text is converted, so 3 and "3" both choose set 3.
    std::optional<double> set;
    if (!args.empty()) {
        if (const auto* n = std::get_if<double>(&args[0]))
            set = *n;
        else if (const auto* s = std::get_if<std::string>(&args[0]))
            set = text::val(*s);
    }
    w->open(set, commandbar::text_argument(args, 1), commandbar::text_argument(args, 2));
    return w;
}

} // namespace

stam_env master_window_env(application& app)
{
    stam_env env;
    // Without globals the data folder stays an empty path and isrvld keeps its default, while the
    // rest of the environment is still filled.
    if (app.global) {
        env.data_folder = app.global->datadirectory;
        env.isrvld = app.global->isrvld;
    }
    if (app.vertaal)
        env.vertaal = [&app](const std::string& text) { return app.vertaal->vertalen(text); };
    env.forms2bitmap = [&app] { app.forms2bitmap(0); };
    env.icon = app.mainwindow().windowIcon();
    env.settings = app.settings.get();
    env.main_window = &app.mainwindow();
    return env;
}

void register_masterdata(application& app)
{
    // The data folder is fixed at this moment, but the element-number setting is asked through a
    // closure, so a later change of it is noticed.
    auto lookup = std::make_shared<data>(
        app.session(),
        app.global ? std::filesystem::path(app.global->datadirectory) : std::filesystem::path(),
        [&app] { return app.global && app.global->extelementnr; });
    app.data = lookup;
    // The closure shares ownership of the lookup, so the command keeps working on this object even
    // if app.data is later given another one.
    app.commands().bind("oapp.data.repareren",
                        [&app, lookup](const std::vector<form_argument>&) -> form_argument {
                            show_repair_log(app, *lookup);
                            return true;
                        });
    app.register_form("frmcalcset", [&app](const std::vector<form_argument>& args) -> QWidget* {
        if (!goKelm) return nullptr;
        calcset_window_env extra;
        extra.issap = app.global && app.global->issap;
        extra.choose_document = [&app] { return frmcommondialog(app, 8); };
        auto* w = new frmcalcset(*goKelm, master_window_env(app), std::move(extra));
        w->Init(commandbar::text_argument(args, 0));
        return w;
    });
    app.register_form("frmelementen2", [&app](const std::vector<form_argument>& args) {
        return open_element_window(app, args);
    });
    register_master_window<frmnivo>(app, "frmnivo");
    register_master_window<frmtariefsoort>(app, "frmtariefsoort");
    register_master_window<frmprijsindex>(app, "frmprijsindex");
    app.register_form("frmstanpl", [&app](const std::vector<form_argument>&) -> QWidget* {
        const stam_env env = master_window_env(app);
        // The table test comes before the window is made: an empty name means nothing is missing,
        // and any other name goes into the message and stops the opening.
        if (const std::string missing = frmstanpl::missing_table(env.data_folder);
            !missing.empty()) {
            xakkoord("De tabel " + missing + " ontbreekt in de datamap.", "Risicoregeling", 48);
            return nullptr;
        }
        if (!goKelm) return nullptr;
        auto* w = new frmstanpl(*goKelm, env);
        w->Init();
        return w;
    });
    // The closures keep a reference to their layout instead of a copy, so the list behind
    // simple_tables() has to live as long as the registrations.
    for (const simple_table& layout : simple_tables())
        app.register_form(layout.form,
                          [&app, &layout](const std::vector<form_argument>& args) -> QWidget* {
                              if (!goKelm) return nullptr;
                              auto* w = new frmsimpel(*goKelm, master_window_env(app), layout);
                              w->Init(commandbar::text_argument(args, 0));
                              return w;
                          });
    app.register_form("frmkopiecalcset", [&app](const std::vector<form_argument>&) -> QWidget* {
        frmkopiecalcset copy(app.session(), &app.mainwindow());
        // The copy is carried out only after the dialog is accepted. It lives on the stack and is
        // gone on return, hence the null.
        if (copy.exec() == QDialog::Accepted) copy.ok();
        return nullptr;
    });
}

void add_masterdata(startup_hooks& hooks)
{
    // Forms registered earlier come first. The lookup is made inside this chain, so a registration
    // placed before it does not yet find this lookup in app.data.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_masterdata(app);
    };
}

} // namespace tarnok
