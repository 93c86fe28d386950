/*
 * Binds the name of each exchange format to a handler that finds the document window behind the
 * host, builds a context of settings and callbacks, and passes both to a reader or writer. Readers
 * that need the calculation engine work in two stages: the rows are read at once, and a step left
 * with `after_calc` runs when the window has its engine. The handlers hold the application by
 * reference and read its globals when they are called, so the application must outlive the
 * registrations. The toolbar forms and the drawing command have no host and work on the active
 * document instead.
 */
#include "window/exchange_formats.h"

#include "app/procedures/catalogue_codes.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "document/calc_interface.h"
#include "document/file_formats.h"
#include "admin/admi_object.h"
#include "exchange/bab_reader.h"
#include "exchange/bab_writer.h"
#include "exchange/gcb_writer.h"
#include "exchange/bgr_reader.h"
#include "exchange/lorvik_admin_reader.h"
#include "exchange/boot_reader.h"
#include "exchange/drawing_link.h"
#include "exchange/estimate_formats.h"
#include "exchange/estimate_writers.h"
#include "exchange/forms/frmword.h"
#include "exchange/forms/frmexportssk.h"
#include "exchange/ssk_items.h"
#include "app/dialogs/frmcommondialog.h"
#include "settings_store/settings_store.h"
#include "exchange/forms/eigenschappen.h"
#include "exchange/forms/workbook_link.h"
#include "app/procedures/shell_open.h"
#include "exchange/gbb_reader.h"
#include "exchange/gbb_writer.h"
#include "exchange/gcb_reader.h"
#include "exchange/hesper_reader.h"
#include "exchange/spreadsheet_bill.h"
#include "exchange/ibis_reader.h"
#include "exchange/p01_reader.h"
#include "exchange/w01_reader.h"
#include "exchange/xcalc.h"
#include "platform/registry/registry.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "rawexchange/ccb_import.h"
#include "rawexchange/rsx_template.h"
#include "rawexchange/forms/frmzsu.h"
#include "rawexchange/forms/frmzsx.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/reader.h"
#include "rawexchange/rsx_registration.h"
#include "rawexchange/writer.h"
#include "settings_store/file_question.h"
#include "window/frmbestek.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "window/memo/frmmemo.h"

#include <QClipboard>
#include <QMainWindow>
#include <QGuiApplication>

namespace tarnok {

// The settings are copied, so a context shows the globals as they stood when it was made; build a
// new one for work that runs later. Without globals the fields keep the context's own defaults.
raw::exchange_context exchange_context_of(application& app)
{
    raw::exchange_context c{app.session()};
    if (const rawglobals* g = app.global.get()) {
        c.data_folder = g->datadirectory;
        c.crowlicentienr = g->crowlicentienr;
        c.bestekdirectory = g->bestekdirectory;
        c.defaultcode_aanw = g->defaultcode_aanw;
    }
    c.frmzsu = [] { return frmzsu().ask(); };
    c.get_clipboard = [] { return QGuiApplication::clipboard()->text().toStdString(); };
    c.set_clipboard = [](const std::string& t) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(t));
    };
    // The path handed in by the reader is not used. An empty answer from the file dialog becomes
    // nullopt, so the reader gets either a chosen path or no value, not an empty path.
    c.pick_rsu_part = [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
        const auto chosen = ask_file_on_prompter({"Open", "RSU-Bestanden", "RSU", "", "Openen"});
        if (chosen.empty()) return std::nullopt;
        return chosen;
    };
    return c;
}

namespace {

// The cast gives null for a host of another kind, so a handler has to test the result before it
// uses the window.
frmbestek* window_of(backup_host& host)
{
    return dynamic_cast<frmbestek*>(&host);
}

// Reads an RSX file into the working copy, which must already be open under the host's name
// because the first statement selects it there. Success needs both flags of the result: a read
// with `result` set but `llsucces` false still counts as failed.
bool read_rsx(application& app, backup_host& host, frmbestek& w, raw::exchange_context& c,
              const std::filesystem::path& file)
{
    // Comes before the import because it has to see the table as it stands before the reader fills
    // it.
    raw::keep_settings_and_titles(host.session().select(host.name()));
    raw::rsx_read_args a;
    a.file = file;
    a.working = host.temporyfilename();
    a.program_folder = app.program_folder();
    a.general_bestek = general_bestek_file(app.search_path_folders());
    a.v_isbestek = host.files().v_isbestek;
    const raw::rsx_read_result r = raw::imp_rsx(c, w, a);
    return r.result && r.llsucces;
}

// The opening made its working copy from the bestek template; a CCB's RAW part may be a
// bid form or a notice, whose template replaces it.
void replace_working_copy(backup_host& host, const std::string& template_stem)
{
    namespace fs = std::filesystem;
    const fs::path data = host.files().datadirectory;
    // The name with the underscore wins: for the stem "abc", "_abc.dbf" is tried first and
    // "abc.dbf" is taken only when the first is not a regular file.
    fs::path templ = data / ("_" + template_stem + ".dbf");
    if (!fs::is_regular_file(templ)) templ = data / (template_stem + ".dbf");
    const std::string work = host.temporyfilename();
    // The table is closed before its file is overwritten, and opened again below under the same
    // name, so that a later select on `host.name()` finds the new copy.
    host.session().close(host.name());
    fs::copy_file(templ, work + ".bst", fs::copy_options::overwrite_existing);
    // Index and memo files belong to one particular table. The old ones are removed even if the
    // new template has none, since a leftover would be paired with a table it does not fit. The
    // error code lets the removal pass when there is no such file.
    for (const char* ext : {".cdx", ".fpt"}) {
        const fs::path companion = fs::path(templ).replace_extension(ext);
        std::error_code ec;
        fs::remove(work + ext, ec);
        if (fs::is_regular_file(companion)) fs::copy_file(companion, work + ext);
    }
    // The fresh copy is opened for this session alone, ready for the reader to fill.
    xbase::open_options ex;
    ex.mode = xbase::open_mode::exclusive;
    host.session().open(work + ".bst", host.name(), ex);
}

// Reads a CCB in a fixed order: its RAW part is saved as a file, the part's root picks the
// template, the part is read as an RSX, and the tariffs are queued. A failure in the first or
// third step returns false before anything is queued.
bool read_ccb(application& app, backup_host& host, frmbestek& w, const std::string& file)
{
    const auto part = raw::ccb_raw_part::save(file, host.files().tempfolder);
    if (!part) {
        xakkoord("Dit CCB-bestand is niet correct en kan niet worden ingelezen.",
                 "Inlezen CCB-bestand", 64);
        return false;
    }
    // Must precede `read_rsx`, which fills whatever table is then open under the host's name.
    replace_working_copy(host, raw::ccb_template(part->root()));
    raw::exchange_context c = exchange_context_of(app);
    if (!read_rsx(app, host, w, c, part->file())) return false;
    // The tariffs go into the document's tariff list, which only the window's own engine
    // keeps: it is made later in the open.
    w.after_calc([&app, &w, file](calc_interface& calc) {
        // This runs after `read_ccb` has returned, so it builds its own context and holds its own
        // copy of the file name. It reads the whole CCB, not the RAW part saved above. The window
        // is held by reference and must still exist by then.
        raw::exchange_context ctx = exchange_context_of(app);
        bool llsucces = true;
        raw::imp_ccb(ctx, w, calc, file, llsucces);
        return llsucces;
    });
    return true;
}

// The context of the readers of other packages' estimates; what they pass over is logged.
estimates::estimate_context estimate_context_of(application& app)
{
    // `isundo` is passed as a pointer to the application's own flag, so a reader that changes it
    // changes it for the application; the other two settings are copies. Without globals the
    // pointer is left at the context's default.
    estimates::estimate_context c{app.session()};
    if (rawglobals* g = app.global.get()) {
        c.defaultcode_aanw = g->defaultcode_aanw;
        c.decimalenproductie = g->decimalenproductie;
        c.isundo = &g->isundo;
    }
    c.log = [](const std::string& line) { qWarning("%s", line.c_str()); };
    return c;
}

// A reader of another package's estimate; the engine's part of its read follows once the
// window has made its engine.
template <class Reader> void register_estimate(application& app, const char* name, Reader read)
{
    // `read` is copied into the handler, which is called long after this function has returned. It
    // yields either an empty result, which fails the open, or the steps still to be done on the
    // engine.
    register_format(name, [&app, read](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        auto steps = read(estimate_context_of(app), *w, w->window_locals(), file);
        if (!steps) return false;
        // The steps are moved into the queued function because the local result ends with this
        // handler. Host and window are only referred to, so both have to last until the engine is
        // made. The value of `apply` becomes the outcome of the queued step.
        w->after_calc([&host, w, done = std::move(*steps)](calc_interface& calc) {
            return done.apply(host.session(), w->name(), calc);
        });
        return true;
    });
}

} // namespace

// Gathers what the KPD readers and writers need at the moment of the call. Without globals the
// data folder, password and driver switch stay at their defaults, while the driver is still looked
// up.
kpd::kpd_context kpd_context_of(application& app)
{
    kpd::kpd_context c{app.session()};
    c.temp_folder = files::temp_folder();
    if (const rawglobals* g = app.global.get()) {
        c.data_folder = g->datadirectory;
        c.password = g->kpd_wachtwoord;
        c.any_driver = g->kpd_elkstuurprogramma;
    }
    // unixODBC does not read the registry layer: the source's driver comes from there.
    registry::store reg;
    // A source without a "Driver" value gives an empty driver name here, not an error.
    c.driver = reg.read_string(registry::hive::current_user, "Software\\ODBC\\ODBC.INI\\oaccess",
                               "Driver")
                   .value_or("");
    // Shows a text in a modal memo window, so the reader waits until the user closes it. Without
    // `goKelm` there is no parent for it and the text is dropped; without `oapp` the memo opens
    // with no preview.
    c.frmmemo = [](const std::string& caption, const std::string& text) {
        if (!goKelm) return;
        memo_env env;
        env.start_folder = std::filesystem::current_path();
        if (oapp) env.preview = oapp->memo_preview;
        frmmemo::open_modal(*goKelm, env, text, caption, true);
    };
    return c;
}

// The drawing link's context on `window`.
estimates::drawing_context drawing_context_of(application& app, backup_host& window)
{
    // The callbacks below refer to `window`, so the context must not be kept longer than that
    // window. The registry key is copied into its callback, as the local string ends with this
    // function.
    estimates::drawing_context c;
    c.temp_folder = files::temp_folder();
    const std::string key = "Software\\ODBC\\ODBC.INI\\oAccess";
    c.driver =
        registry::store().read_string(registry::hive::current_user, key, "Driver").value_or("");
    c.point_source = [key](const std::filesystem::path& db) {
        registry::store reg;
        // A source that is not set up keeps what it has.
        if (reg.read_string(registry::hive::current_user, key, "Driver"))
            reg.write_string(registry::hive::current_user, key, "DBQ", db.string());
    };
    c.addfromcatalogus = [&window](const std::string& main, const std::string& pos,
                                   const std::string& inh, const std::string& item,
                                   const std::string& text) {
        // A window whose content is not a `bestek_content` inserts nothing and answers false, just
        // as a failed insertion does.
        auto* content = dynamic_cast<bestek_content*>(window.content());
        return content && content->addfromcatalogus(main, pos, inh, item, text);
    };
    c.choose_link = [&window] { return window.frmcommondialog(10, {}); };
    if (rawglobals* g = app.global.get()) {
        c.password = g->kpd_wachtwoord;
        c.any_driver = g->kpd_elkstuurprogramma;
        c.isundo = &g->isundo;
    }
    return c;
}

// To be called once the globals are loaded, since the RSX writers' settings are taken during the
// call itself. The handlers look up theirs each time they run.
void register_exchange_formats(application& app)
{
    register_format("imp_rsu", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        raw::exchange_context c = exchange_context_of(app);
        // The reader makes its own copy of the kind's template.
        host.session().close(host.name());
        const raw::rsu_read_result r =
            raw::open_rsu(c, file, host.temporyfilename(), raw::rsu_layout::rich_text);
        // The registration values reach the window only after a complete read, so a failed one
        // leaves the window's values as they were.
        if (r.result && r.llsucces) w->set_registration_values(r.reg);
        return r.result && r.llsucces;
    });
    register_format("exp_rsu", [&app](backup_host& host, const std::string& target) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        raw::exchange_context c = exchange_context_of(app);
        // The document's table is made the current one before the writer starts, since another
        // table may have been selected in the meantime.
        host.session().select(host.name());
        return raw::save_as_rsu(c, *w, target).has_value();
    });
    register_format("imp_rsx", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        // The opening copied its extension's template; the file's root and version choose.
        if (const auto templ = raw::rsx_template(file)) replace_working_copy(host, *templ);
        raw::exchange_context c = exchange_context_of(app);
        // Comes after the template choice, because `read_rsx` selects the table by name. Where
        // `rsx_template` gave no answer, it reads into the copy made by the opening.
        return read_rsx(app, host, *w, c, file);
    });
    register_format("imp_gwwbestek", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        return w && kpd::imp_gwwbestek(kpd_context_of(app), *w, w->window_locals(), file);
    });
    // The KPD bestek database written by the save-as.
    register_format("exp_gwwbestek", [&app](backup_host& host, const std::string& target) {
        frmbestek* w = window_of(host);
        return w && kpd::exp_gwwbestek(kpd_context_of(app), *w, w->window_locals(), target);
    });
    register_format("imp_gwwcalc", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        // Without globals the reader gets the default options.
        kpd::gcb_options o;
        if (const rawglobals* g = app.global.get()) {
            o.metlagen = g->gcwmetlagen;
            o.geenvolgnummer = g->gcbgeenvolgnummer;
        }
        auto steps = kpd::imp_gwwcalc(kpd_context_of(app), *w, w->window_locals(), file, o);
        // An empty result means that the read failed, so nothing is queued and the open is
        // refused.
        if (!steps) return false;
        // Layers and tariff list are the engine's, which the open makes after the reader.
        w->after_calc([&app, w, done = std::move(*steps)](calc_interface& calc) {
            done.apply(app.session(), w->name(), calc);
            return true;
        });
        return true;
    });
    // The KPD administration database into a new administration, on the window's own
    // administration object, made for the read and gone after it.
    register_format("imp_gwwbesteksadministratie", [&app](backup_host& host,
                                                          const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        tarnok::locals& l = w->window_locals(); // the administration works on it
        // The handler owns this object until it returns, while the reader gets a bare pointer to
        // it. That works because the import is finished within this call and queues nothing for
        // later.
        std::unique_ptr<tarnok::admi> made = w->new_admi();
        auto* admi = dynamic_cast<admi_object*>(made.get());
        kpd::bab_administration a;
        a.admi = made.get();
        // If the window's administration is not an `admi_object`, the cast above gave null and
        // this call does nothing, though the reader can still make it.
        a.createadmitable = [admi] {
            if (admi) admi->createadmitable(false);
        };
        return kpd::imp_gwwbesteksadministratie(kpd_context_of(app), *w, l, a, file);
    });
    // The KPD administration database written by the save-as.
    register_format("exp_gwwbesteksadministratie", [&app](backup_host& host,
                                                         const std::string& target) {
        frmbestek* w = window_of(host);
        return w && kpd::exp_gwwbesteksadministratie(kpd_context_of(app), *w, w->window_locals(),
                                                     target);
    });
    // The KPD estimate database written by the save-as.
    register_format("exp_gwwcalc", [&app](backup_host& host, const std::string& target) {
        frmbestek* w = window_of(host);
        // A save-as works on a document that is already open, so the engine is handed over
        // directly and not awaited through `after_calc`.
        return w && kpd::exp_gwwcalc(kpd_context_of(app), *w, w->window_locals(),
                                     w->calc_engine(), target);
    });
    // The Lorvik administration file into a new administration.
    register_format("implorvik", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        tarnok::locals& l = w->window_locals();
        std::unique_ptr<tarnok::admi> made = w->new_admi();
        auto* admi = dynamic_cast<admi_object*>(made.get());
        // The current day comes from the window as a number of the form yyyymmdd, and its eight
        // digits are read back as a date. Without globals the undo flag is passed as a null
        // pointer.
        return kpd::implorvik(
            app.session(), *w, l, [admi] { if (admi) admi->createadmitable(false); }, file,
            text::date::from_dtos(std::to_string(w->today_yyyymmdd())),
            app.global ? &app.global->isundo : nullptr);
    });
    register_estimate(app, "imp_hesper", estimates::imp_hesper);
    register_estimate(app, "imp_lorvikp01", estimates::imp_lorvikp01);
    register_estimate(app, "imp_lorvikbgr", estimates::imp_lorvikbgr);
    register_estimate(app, "imp_ibiscalc", estimates::imp_ibiscalc);
    register_estimate(app, "implorvikcalc4", estimates::implorvikcalc4);
    register_estimate(app, "impxcalc", estimates::impxcalc);
    register_format("expxcalc", [&app](backup_host& host, const std::string& target) {
        frmbestek* w = window_of(host);
        return w && estimates::expxcalc(estimate_context_of(app), *w, w->calc_engine(), target,
                                        host.files().tempfolder);
    });
    // The lambda leaves the choice of `imp_boot` to the call itself, so overloads and default
    // arguments apply; a plain function pointer, as in the lines above, carries neither.
    register_estimate(app, "imp_boot", [](auto&&... a) { return estimates::imp_boot(a...); });
    // Bills read from workbooks.
    register_format("imp_excel", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        // Of the KPD context only the text window is used here; the rest of it is built and
        // dropped.
        return w && estimates::imp_excel(estimate_context_of(app), *w, w->window_locals(), file,
                                         kpd_context_of(app).frmmemo);
    });
    register_format("imp_ccb", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        return w && read_ccb(app, host, *w, file);
    });

    raw::rsx_writer_setup writers;
    writers.program_folder = app.program_folder();
    // Copied once, at registration: a licence number that changes afterwards does not reach these
    // writers.
    if (const rawglobals* g = app.global.get()) writers.licentiehouder = g->crowlicentienr;
    writers.frmzsx = [] { return frmzsx().ask(); };
    writers.set_clipboard = [](const std::string& t) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(t));
    };
    raw::register_rsx_writers(writers);

    // Lets code that knows only the host queue an engine step. For a host that is not a
    // `frmbestek` the step is dropped without a message.
    const auto after_calc = [](backup_host& host, std::function<bool(calc_interface&)> step) {
        if (frmbestek* w = window_of(host)) w->after_calc(std::move(step));
    };
    register_estimate_formats_of(app, after_calc);

    // The drawing link: a RAW file opened, and the write-back of the Insert menu.
    estimates::register_drawing_formats(
        {.context = [&app](backup_host& host) { return drawing_context_of(app, host); },
         .after_calc = after_calc});
    app.commands().bind("exp_rawacad", [&app](const std::vector<commandbar::argument>&) {
        // A command has no host, so it takes the active document. With no active document, or one
        // of another kind, the cast gives null and the command answers false.
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        return commandbar::argument(w && estimates::exp_rawacad(drawing_context_of(app, *w), *w));
    });

    // Other packages' estimate files written by the save-as, and the tariff text file.
    estimates::register_estimate_writers([&app] { return estimate_settings_of(app); });
    // The offer letter of the calculation toolbar's "Word".
    app.register_form("frmword", [&app](const std::vector<form_argument>&) -> QWidget* {
        const std::filesystem::path folder =
            app.global ? app.global->wordsjabloondirectory : std::string();
        return frmword::make(
            folder,
            [&app]() -> std::optional<offer_environment> {
                // Looked up each time the form asks, not when the form is made, so the letter
                // follows the document that is active then. The alias must be in use before its
                // table is fetched below; otherwise the form gets no environment.
                auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
                if (!w || !w->session().used(w->alias())) return std::nullopt;
                offer_environment e;
                // Session and table are passed as pointers into the window, so the environment is
                // good only while that document stays open. The totals beside them are copies.
                e.session = &w->session();
                e.document = &w->session().get(w->alias());
                e.s_totaal = w->locals().s_totaal;
                e.s_subtot = w->locals().s_subtot;
                e.calc = w->calc();
                e.temp_folder = files::temp_folder();
                e.today = w->today_yyyymmdd();
                e.status = [](const std::string& t) { tarnok::zetmessage(t); };
                e.warn = [](const std::string& t) { xakkoord(t, "Offerte genereren", 48); };
                e.open = [](const std::filesystem::path& p) { shellexec("open", p.string()); };
                return e;
            },
            &app.mainwindow());
    });

    // The SSK cost-estimate model of "Bestand" › "Calculatie uitvoeren naar SSK...".
    app.register_form("frmexportssk", [&app](const std::vector<form_argument>&) -> QWidget* {
        ssk_form_environment e;
        // Shared ownership keeps the spreadsheet application alive as long as the form's
        // environment holds it.
        e.app = std::make_shared<office::calc_spreadsheet_app>(
            office::installed_calc(files::program_folder(), files::temp_folder()));
        e.choose_model = [&app] { return frmcommondialog(app, 25); };
        e.estimate = [&app]() -> std::optional<ssk_estimate> {
            // As with the offer letter, the document is found when the estimate is asked for, and
            // a closed table gives nullopt.
            auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
            if (!w || !w->session().used(w->alias())) return std::nullopt;
            return ssk_estimate_from(w->session().get(w->alias()), w->locals().besteknummer,
                                     w->originalfilename());
        };
        e.stored_model = [&app] {
            if (!app.default_) return std::string();
            // The model's path is kept per user under "algemeen" and "ssk". A user without one
            // gets an empty string, the default passed here. `store_model` below writes the same
            // key, so the two must change together.
            return text::alltrim(app.default_
                                     ->getkey(app.username, "algemeen", "ssk",
                                              xbase::value(std::string()), "C")
                                     .as_string());
        };
        e.store_model = [&app](const std::string& path) {
            if (app.default_) app.default_->setkey(app.username, "algemeen", "ssk", xbase::value(path));
        };
        e.temp_folder = files::temp_folder();
        e.status = [](const std::string& t) { tarnok::zetmessage(t); };
        e.open = [](const std::filesystem::path& p) { shellexec("open", p.string()); };
        // The main window becomes the form's parent, and Qt deletes the form with it at the
        // latest.
        return new frmexportssk(std::move(e), &app.mainwindow());
    });

    // The calculation toolbar's "Excel": the active document's link to a workbook.
    app.register_form("eigenschappen", [&app](const std::vector<form_argument>&) -> QWidget* {
        auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
        // The tests run from left to right, so the window is known to exist before its table is
        // checked, and `testforeditobject` is asked last. A null return means that no form opens.
        if (!w || !w->session().used(w->alias()) || w->testforeditobject()) return nullptr;
        // Only a link of the `cusexcel` kind can be edited in this form; with another kind no form
        // is made.
        auto* link = dynamic_cast<cusexcel*>(&w->quantity_link());
        if (!link) return nullptr;
        const std::filesystem::path folder =
            app.global ? app.global->excelsjabloondirectory : std::string();
        return new eigenschappen(*link, w->session().get(w->alias()), folder, &app.mainwindow());
    });
}

} // namespace tarnok
