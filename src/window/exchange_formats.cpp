#include "window/exchange_formats.h"

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/file_formats.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "rawexchange/forms/frmzsu.h"
#include "rawexchange/forms/frmzsx.h"
#include "rawexchange/rawxml_reader.h"
#include "rawexchange/reader.h"
#include "rawexchange/rsx_registration.h"
#include "rawexchange/writer.h"
#include "settings_store/file_question.h"
#include "window/frmbestek.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tarnok {

namespace {

raw::exchange_context context_of(application& app)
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
    c.pick_rsu_part = [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
        const auto chosen = ask_file_on_prompter({"Open", "RSU-Bestanden", "RSU", "", "Openen"});
        if (chosen.empty()) return std::nullopt;
        return chosen;
    };
    return c;
}

// The template copy the open made, kept to its settings records and part titles, which
// is what the XML reader starts from.
void keep_settings_and_titles(xbase::table& t)
{
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::rtrim(t.get("bestekdeel").as_string());
        const bool keep = part == "01" || part == "02" || part == "03" || part == "04" ||
                          text::alltrim(t.get("indicatief").as_string()).empty();
        if (!keep) t.remove();
    }
}

frmbestek* window_of(backup_host& host)
{
    return dynamic_cast<frmbestek*>(&host);
}

} // namespace

void register_exchange_formats(application& app)
{
    register_format("imp_rsu", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        raw::exchange_context c = context_of(app);
        // The reader makes its own copy of the kind's template.
        host.session().close(host.name());
        const raw::rsu_read_result r = raw::open_rsu(c, file, host.temporyfilename());
        if (r.result && r.llsucces) w->set_registration_values(r.reg);
        return r.result && r.llsucces;
    });
    register_format("exp_rsu", [&app](backup_host& host, const std::string& target) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        raw::exchange_context c = context_of(app);
        host.session().select(host.name());
        return raw::save_as_rsu(c, *w, target).has_value();
    });
    register_format("imp_rsx", [&app](backup_host& host, const std::string& file) {
        frmbestek* w = window_of(host);
        if (!w) return false;
        raw::exchange_context c = context_of(app);
        keep_settings_and_titles(host.session().select(host.name()));
        raw::rsx_read_args a;
        a.file = file;
        a.working = host.temporyfilename();
        a.program_folder = app.program_folder();
        a.v_isbestek = host.files().v_isbestek;
        const raw::rsx_read_result r = raw::imp_rsx(c, *w, a);
        return r.result && r.llsucces;
    });

    raw::rsx_writer_setup writers;
    writers.program_folder = app.program_folder();
    if (const rawglobals* g = app.global.get()) writers.licentiehouder = g->crowlicentienr;
    writers.frmzsx = [] { return frmzsx().ask(); };
    writers.set_clipboard = [](const std::string& t) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(t));
    };
    raw::register_rsx_writers(writers);
}

} // namespace tarnok
