/*
 * Connects the print dialog and the print preview to the application and to the active document
 * window. open_print_dialog gathers the window's document, the settings store and many callbacks
 * into one environment and opens the dialog; its viewpro callback builds a second environment with
 * preview_env for the preview itself. Both share one statement_share, so figures worked out in the
 * dialog reach the preview. The report builders in use sit in a variable of this unit, which
 * register_print_dialog widens with the administration reports and set_report_builders can
 * replace. Callbacks that can outlast a document window hold it through a QPointer or look up the
 * active one again.
 */
#include "program/parts/print_dialog.h"

#include "exchange/report_workbook.h"
#include "platform/text/cp1252.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>

#include "app/dialogs/frmcommondialog.h"
#include "app/dialogs/frmnieuweinstelling.h"
#include "app/procedures/file_queries.h"
#include "app/procedures/login_question.h"
#include "app/procedures/print_texts.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/settings/settings_access.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "document/backup.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "document/explorer_pickers.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/office/spreadsheet_open.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/xbase/guard.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "print/dialog/forms/viewpro.h"
#include "print/dialog/report_builders.h"
#include "print/dialog/session_document.h"
#include "print/layouts/nacalculatie_lines.h"
#include "program/parts/program_proxy.h"
#include "reports/admin/admi_report.h"
#include "reports/bestek/report_chain.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

namespace tarnok {

namespace {

// The program's builders: the administration reports (once registered) before the
// bestek family.
bestek_report_chain chain;
// Two pointers with different roles: program_builders is the program's own choice, builders is the
// one in use. They differ only while set_report_builders has put another one in place. The chain
// is declared above them because they point into it.
report_builders* program_builders = &chain.bestek;
report_builders* builders = program_builders;

// Adapts the settings to the option store of the dialog. It holds a reference, so the settings
// must outlive it.
class store_of_settings : public option_store
{
public:
    explicit store_of_settings(settings_access& s) : s_(s) {}
    std::string get(const std::string& key, const std::string& group) override
    {
        return s_.text(key, group);
    }
    void set(const std::string& key, const std::string& group, const std::string& value) override
    {
        s_.setdefaultvalue(key, xbase::value(value), group);
    }
    std::optional<std::string> find(const std::string& key, const std::string& group) override
    {
        // A text no user types stands for a key never stored.
        static const std::string absent = "\x01"
                                          "absent\x01";
        // The marker goes in as the default value. Getting it back means the key is not there, and
        // any other text is returned as the stored value, so a caller can tell a missing key from
        // a stored one.
        std::string v = s_.text(key, group, absent);
        if (v == absent) return std::nullopt;
        return v;
    }

private:
    settings_access& s_;
};

// The print dialog's view of the document window: the session's view of its document and
// what only the window knows.
class window_document : public session_document
{
public:
    // Whether trans.dbf exists is established once, here, by a search that ignores case; a file
    // that appears later is not noticed by this object.
    explicit window_document(frmbestek& w)
        : session_document(w.session(), w.name(), w.window_locals(), w.originalfilename(),
                           w.fontname(),
                           files::find_nocase(files::data_folder() / "trans.dbf").has_value()),
          w_(w)
    {
    }

    bool testforeditobject() override { return w_.testforeditobject(); }
    // While the dialog is open a restored screen copy leaves the caret where it is.
    void set_ignorezetcursor(bool on) override { w_.grid().ignorezetcursor = on; }
    void zetstatusonderdeel() override { tarnok::zetstatusonderdeel(w_); }
    bool checkdubbeleposten() override
    {
        bestek* content = w_.content();
        // A window without content reports no duplicate items.
        return content && content->checkdubbeleposten();
    }
    std::string document_file() const override { return w_.originalfilename(); }
    std::string catalogusmodaltree(const std::string& mode) override
    {
        return tarnok::catalogusmodaltree({"", mode});
    }
    int formulierversie(const std::string& form) override
    {
        bestek* content = w_.content();
        // Version 1 is the answer when the window has no content to ask.
        return content ? content->formulierversie(form, true) : 1;
    }

private:
    frmbestek& w_;
};

frmbestek* active_window(application& app)
{
    auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
    // A window whose table is no longer open in its session counts as no window, which spares the
    // callers that test. The cast gives null for a window of another class, and for no window at
    // all.
    return w && w->session().used(w->name()) ? w : nullptr;
}

// The window may be null, as for the preview of the master-data lists. The callbacks that act on a
// document window then stay empty, and the rest is filled in the same way.
viewpro_env preview_env(application& app, frmbestek* w)
{
    viewpro_env env;
    env.print_component = app.global && app.global->vsview;
    env.pdf_converter = app.global && app.global->pdf;
    env.builders = builders;
    env.host = w;
    env.username = app.global ? app.global->username : app.username;
    env.gereedmelden = app.global && app.global->gereedmelden;
    env.temp_folder = files::temp_folder();
    env.make_line_printers = [](print_job& job) -> std::unique_ptr<line_printers> {
        return std::make_unique<nacalculatie_printers>(job, files::program_folder());
    };
    env.message = [](const std::string& text, const std::string& title, int code) {
        return xakkoord(text, title, code);
    };
    env.zetmessage = [](const std::string& text) { zetmessage(text); };
    env.statusbarzeticon = [](int icon) { statusbarzeticon(icon); };
    env.ask_pdf_file = [&app] { return frmcommondialog(app, 12); };
    // Reports opened as workbooks; the builders of reports without one hide "Excel".
    env.report2excelxml = [](const report_cells& cells) {
        report_workbook_env e;
        e.temp_folder = files::temp_folder();
        // The metrics are taken from the application font at each export and copied into the
        // callback, so they remain valid after this scope.
        const QFontMetrics metrics(QApplication::font());
        e.text_width = [metrics](std::string_view utf8) {
            // The length is passed along because a string_view need not end in a zero byte.
            return metrics.horizontalAdvance(
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        };
        // The workbook text is in code page 1252; the clipboard takes Unicode.
        e.clipboard = [](const std::string& text) {
            QGuiApplication::clipboard()->setText(QString::fromStdString(text::from_cp1252(text)));
        };
        e.open_spreadsheet = [](const std::filesystem::path& file) {
            return office::open_in_spreadsheet_program(file);
        };
        e.tell = [](const std::string& text) { xakkoord(text, "Excel", 48); };
        report2excelxml(cells, e);
    };
    if (w) {
        // The QPointer turns null when the window is destroyed, so a preview that is still open
        // then skips these actions instead of reaching a deleted object.
        QPointer<frmbestek> window(w);
        env.verzenden = [window](const std::string& action, const std::string& file,
                                 const std::string& title) {
            if (window) window->verzenden(action, file, title);
        };
        env.raise_bonnummer = [window] {
            if (window) ++window->window_locals().nc_bonnummer;
        };
        env.documentafdrukken = [window](const std::string& file, bool registratie,
                                         const std::string& printer) {
            // Content is tested separately, since a window can exist without any.
            if (window && window->content())
                window->content()->documentafdrukken(file, registratie, printer);
        };
    }
    // The VISI upload: the shared log-in, the service of the installation, the desktop.
    statement_upload_env& v = env.visi;
    v.login = [&app](const std::string& name, const std::string& password,
                     const std::string& caption) {
        return frmdrawinloggen(name, password, caption, (app.program_folder() / "icons").string());
    };
    if (app.global) v.inlognaam = app.global->visiinlognaam;
    v.remember_name = [&app](const std::string& name) {
        // Kept in the globals for this session and in the settings for later ones; either may be
        // absent without affecting the other.
        if (app.global) app.global->visiinlognaam = name;
        if (app.settings) app.settings->setdefaultvalue("visiinlognaam", xbase::value(name));
    };
    v.visiurl = leesrawini("admi", "visiurl");
    // A fixed progress statement shows in the window from the document's free part on.
    env.repaint_document = [&app] {
        // Looks up the active window at the time of the call, not the one the preview was opened
        // for.
        frmbestek* a = active_window(app);
        if (!a) return;
        xbase::table& t = a->session().select(a->name());
        // Order and record number are noted before the search, because seek_row may change both.
        const std::string order = t.order();
        const long at = t.recno();
        const bool found = document::seek_row(t, "05");
        // The order is put back in either case. A row found stays current; otherwise the old
        // record returns if it still exists. In a table of 40 rows record 12 is restored, but
        // position 41, past the end, is not.
        t.set_order(order);
        if (!found && at >= 1 && at <= t.reccount()) t.go(at);
        a->mypaint();
    };
    v.request_options = [&app] {
        return app.global ? program_request_options(*app.global) : net::options{};
    };
    v.message = [](const std::string& text, const std::string& title, int style) {
        xakkoord(text, title, style);
    };
    v.open_address = [](const std::string& address) { starthelp(address); };
    // A missing trans.dbf or item prints the built-in Dutch texts.
    env.vertaal = [&app](const std::string& item, int language) -> std::optional<std::string> {
        const std::string t = vertaal(app.session(), item, language);
        // This marker is the answer for a text that was not found. Turning it into an empty
        // optional keeps the marker itself off the paper.
        if (t == "*_*_*") return std::nullopt;
        return t;
    };
    return env;
}

void open_print_dialog(application& app, const std::string& view, const std::string& kind,
                       const std::string& start,
                       const std::optional<element_criteria>& elements = std::nullopt)
{
    // Without a usable document window the dialog still opens, with a null document and without
    // the window's figures and callbacks.
    frmbestek* w = active_window(app);
    std::unique_ptr<print_dialog_document> document = w ? window_print_document(*w) : nullptr;
    std::unique_ptr<store_of_settings> store =
        app.settings ? std::make_unique<store_of_settings>(*app.settings) : nullptr;
    print_dialog_env env;
    // The environment gets bare pointers while the objects stay owned by this function, so they
    // are valid only until it returns. Anything that works after that must not use them.
    env.document = document.get();
    env.store = store.get();
    env.elements = elements;
    env.issap = app.global && app.global->issap;
    env.calcsets = [&app] {
        std::vector<std::pair<std::string, int>> sets;
        xbase::session& s = app.session();
        xbase::table* t = s.find("calcsets");
        if (!t) return sets;
        // Taken before the order and the record pointer change, and held until the loop is over,
        // so that browsing the sets does not disturb another user of the table.
        const xbase::position_guard keep(s, {"calcsets"});
        // The list follows the set number when that tag exists, and otherwise the order the table
        // already has.
        if (t->has_tag("nummer")) t->set_order("nummer");
        for (t->go_top(); !t->eof(); t->skip())
            sets.emplace_back(t->get("omschrijf").as_string(), int(t->get("nummer").as_number()));
        return sets;
    };
    env.ask_set_name = [] { return frmnieuweinstelling::ask(QApplication::activeWindow()); };
    env.inform = [](const std::string& text) { xakkoord(text, std::string_view{}, 64); };
    env.print_component = app.global && app.global->vsview;
    if (app.global) env.document_folder = app.global->bestekdirectory;
    env.zetmessage = [](const std::string& text) { zetmessage(text); };
    env.statusbarzetplaatstekst = [](const std::string& text) { statusbarzetplaatstekst(text); };
    env.statusbarzeticon = [](int icon) { statusbarzeticon(icon); };
    env.ask_pdf_file = [&app] { return frmcommondialog(app, 12); };
    env.forms2bitmap = [&app] { app.forms2bitmap(2); };
    // The money statements work on the window's print copies with an administration object
    // of the dialog's own, and share their figures and that object with the preview.
    auto share = std::make_shared<statement_share>();
    if (w) {
        env.session = &w->session();
        QPointer<frmbestek> window(w);
        // Makes a new administration object on each call and gives it to the caller; a window that
        // has gone yields null.
        env.make_admi = [window]() -> std::unique_ptr<admi> {
            return window ? window->new_admi() : nullptr;
        };
        const locals& l = w->window_locals();
        env.statement_doc = statement_document_of(l, w->name());
        // The weekly and day reports and the fill-in list.
        env.site_doc = site_report_document_of(l, w->name());
        env.s_admin = l.s_admin;
        // The second post-calculation's work table.
        postcalc_sources& pc = env.postcalc;
        pc.ukrs_project = l.ukrs_project;
        pc.tarieveninbestek = l.tarieveninbestek;
        pc.admi_ukakwr = l.admi_ukakwr;
        pc.valuta_short = l.valuta_short;
        // May be null when no master data was loaded. The session of the next line is the
        // application's, whereas env.session is the window's.
        pc.data = app.data.get();
        pc.tari_session = &app.session();
        pc.calc = w->calc();
    }
    statement_env& st = env.statement;
    st.isbudget = app.global && app.global->isbudget;
    st.visi = app.global && app.global->visi;
    st.xakkoord = [](const std::string& text, const std::string& title, int style) {
        return xakkoord(text, title, style);
    };
    st.xmess = [](const std::string& text) { xmess(text); };
    st.zetmessage = [](const std::string& text) { zetmessage(text); };
    st.clipboard = [](const std::string& text) { ui::clipboard::set_text(text); };
    st.username = app.global ? app.global->username : app.username;
    st.user_prefix = application_hooks{}.user_prefix;
    st.weekrapport_ini = [](const std::string& key) { return leesrawini("weekrapport", key); };
    if (w) {
        // What another user fixed since the dialog opened is printed from fresh copies.
        QPointer<frmbestek> window(w);
        st.remake_copies = [window] {
            if (!window) return;
            xbase::session& s = window->session();
            // Making the copies may move the session to another work area. The earlier one is
            // selected again afterwards, provided there was one and its alias is still open.
            const std::string selected = s.selected_alias();
            window->make_print_copies();
            if (!selected.empty() && s.used(selected)) s.select(selected);
        };
    }
    if (app.global)
        env.relation_database = files::resolve_nocase(
            std::filesystem::path(app.global->datadirectory) / "Pelgrun.mdb");
    {
        // The same fallback as elsewhere: the folder of the globals, or else the default data
        // folder. The searches below ignore case and give an empty path when the file is not
        // there.
        const std::filesystem::path data =
            app.global ? std::filesystem::path(app.global->datadirectory) : files::data_folder();
        env.postcalc.ukrb =
            files::find_nocase(data / "ukrb.dbf").value_or(std::filesystem::path());
        env.postcalc.temp_folder = files::temp_folder();
        env.postcalc.username = st.username;
        env.ispelgrun = app.global && app.global->ispelgrun;
        env.reken = files::find_nocase(data / "reken.dbf").value_or(std::filesystem::path());
    }
    env.share = share;
    env.viewpro = [&app, w, share](int action, settings& o, const std::string& title,
                                   report_cells& cells, print_rows& rows) {
        if (!goKelm) return false;
        // Built anew for each preview, so settings changed while the dialog is open are taken
        // along.
        viewpro_env e = preview_env(app, w);
        // The run is read when the preview opens, but the administration object is fetched through
        // a callback, so the preview sees the one present when it asks.
        e.context = share->run;
        e.statement_admi = [share] { return share->administration; };
        return viewpro::open(*goKelm, std::move(e), o, action, title, cells, rows);
    };
    // The environment is moved, so it must not be used after this line. The values that depend on
    // it, such as the copied username, are therefore filled in earlier.
    frmafdrukraw::open(std::move(env), view, kind, start, &app.mainwindow());
}

// The hidden preview instance of the master-data lists, with options of its own.
class hidden_viewpro : public viewpro
{
public:
    hidden_viewpro(kelm& menus, viewpro_env env, std::unique_ptr<settings> own)
        : viewpro(menus, std::move(env), *own, cells_, rows_), own_(std::move(own))
    {
    }

private:
    report_cells cells_;
    print_rows rows_;
    std::unique_ptr<settings> own_;
};

} // namespace

std::unique_ptr<print_dialog_document> window_print_document(frmbestek& w)
{
    return std::make_unique<window_document>(w);
}

void set_report_builders(report_builders* b)
{
    // Null goes back to the program's own builders as they are at this moment, so after
    // registration that includes the administration reports.
    builders = b ? b : program_builders;
}

void fill_admi_run(application& app, admi_report_run& run)
{
    // The printed window, whichever document was activated last.
    auto* w = const_cast<frmbestek*>(dynamic_cast<const frmbestek*>(run.job.host));
    if (!w || !w->session().used(w->name())) return;
    // The item book's start of work and the site hut's work-report table.
    run.window_admi = w->window_admi();
    take_window_settings(run, w->window_locals());
    run.flexcell = app.global && app.global->flexcell;
    run.folders = index_folders{files::data_folder(), {}};
}

void register_print_dialog(application& app)
{
    // The administration reports for action 3, with what the printed window's settings
    // give their run.
    static admi_report_builders administration(
        chain.bestek, [&app](admi_report_run& run) { fill_admi_run(app, run); });
    // The registration forms reach the printed window's content object and working copy.
    auto window_of = [](const print_job& job) {
        return const_cast<frmbestek*>(dynamic_cast<const frmbestek*>(job.host));
    };
    chain.plan.forms.content = [window_of](const print_job& job) -> bestek* {
        frmbestek* w = window_of(job);
        return w ? w->content() : nullptr;
    };
    chain.plan.forms.temporyfilename = [window_of](const print_job& job) {
        frmbestek* w = window_of(job);
        return w ? w->temporyfilename() : std::string();
    };
    chain.plan.master_session = [&app] { return &app.session(); };
    // The comparison must come before program_builders changes. It is true only when nobody has
    // replaced the builders, so a choice made through set_report_builders before registration
    // survives it.
    if (builders == program_builders) builders = &administration;
    program_builders = &administration;
    app.frmafdrukraw = [&app](const std::string& view, const std::string& kind) {
        open_print_dialog(app, view, kind, {});
    };
    app.print_elements = [&app](const std::string& kind, const element_criteria& selection) {
        open_print_dialog(app, "preview", kind, {}, selection);
    };
    app.register_form("frmafdrukraw", [&app](const std::vector<form_argument>& a) -> QWidget* {
        open_print_dialog(app, commandbar::text_argument(a, 0), commandbar::text_argument(a, 1),
                          commandbar::text_argument(a, 2));
        // The call has dealt with the dialog itself, so the form manager gets no window to manage.
        return nullptr;
    });
    app.register_form("viewpro", [&app](const std::vector<form_argument>&) -> QWidget* {
        if (!goKelm) return nullptr;
        viewpro_env env = preview_env(app, nullptr);
        if (!env.print_component) {
            // Says that the print component is missing; no window is made.
            settings options;
            report_cells cells;
            print_rows rows;
            // The locals are only there to satisfy the constructor; the call is made for its
            // message and its result is not used.
            viewpro_run(env, options, cells, rows).available();
            return nullptr;
        }
        return new hidden_viewpro(*goKelm, std::move(env), std::make_unique<settings>());
    });
    app.memo_preview = [&app](const std::string& title, const std::string& text) {
        if (!goKelm) return;
        settings options;
        report_cells cells;
        print_rows rows;
        // The active window may be null here, so a memo can be previewed without a document. The
        // text to print is the last argument, and the cells and rows stay empty.
        viewpro::open(*goKelm, preview_env(app, active_window(app)), options, 8, title, cells,
                      rows, {}, text);
    };
}

void print_master_list(application& app, const std::string& report)
{
    app.loadfrmafdrukken();
    // The cast gives null when loading produced no preview window; nothing is printed then and
    // app.frmafdrukken is left as it was.
    QPointer<viewpro> window = qobject_cast<viewpro*>(app.frmafdrukken.data());
    if (!window) return;
    settings options;
    options.afdruk = report;
    window->maakrapportbasis(options);
    // The next print makes a new window.
    if (window) {
        // The name is cleared before the delete, so a lookup by object name during the destruction
        // no longer finds this window.
        window->setObjectName({});
        delete window.data();
    }
    app.frmafdrukken = nullptr;
}

void add_print_dialog(startup_hooks& hooks)
{
    // Earlier registrations run first and this one follows; an assignment to the same application
    // callbacks by a later link in the chain would win.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_print_dialog(app);
    };
}

} // namespace tarnok
