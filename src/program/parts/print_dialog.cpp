#include "program/parts/print_dialog.h"

#include "app/dialogs/frmcommondialog.h"
#include "app/procedures/print_texts.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/settings/settings_access.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "document/bestek.h"
#include "document/document_table.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "print/dialog/forms/frmafdrukraw.h"
#include "print/dialog/forms/viewpro.h"
#include "print/dialog/report_builders.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

namespace tarnok {

namespace {

no_report_builders neutral_builders;
report_builders* builders = &neutral_builders;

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

private:
    settings_access& s_;
};

// The print dialog's view of the document window.
class window_document : public print_dialog_document
{
public:
    explicit window_document(frmbestek& w) : w_(w) {}

    bool testforeditobject() override { return w_.testforeditobject(); }
    bool checkdubbeleposten() override
    {
        bestek* content = w_.content();
        return content && content->checkdubbeleposten();
    }
    document_fonts fonts() const override
    {
        const locals& l = w_.window_locals();
        return {w_.fontname(), l.fontsizeoverig, l.fontsize23};
    }
    std::vector<document_link_row> document_links() const override
    {
        std::vector<document_link_row> rows;
        xbase::session& s = w_.session();
        if (!s.used(w_.name())) return rows;
        const xbase::position_guard keep(s);
        xbase::table& t = s.select(w_.name());
        t.set_filter(nullptr);
        for (t.go_top(); !t.eof(); t.skip()) {
            if (text::alltrim(t.get("bestekdeel").as_string()) != "03" ||
                text::alltrim(t.get("indicatief").as_string()) != "DC")
                continue;
            rows.push_back({t.get("hoofdcode").as_string(), int(t.get("regelnr").as_number()),
                            t.get("tekst").as_string(), t.get("code_hvh").as_string()});
        }
        return rows;
    }
    std::string document_file() const override { return w_.originalfilename(); }
    void remember_record() override
    {
        try {
            xbase::session& s = w_.session();
            if (!s.used(w_.name())) return;
            kept_ = std::make_unique<xbase::position_guard>(s.select(w_.name()));
        } catch (const std::exception&) {
            kept_.reset();
        }
    }
    void restore_record() override
    {
        if (!kept_) return;
        try {
            kept_->restore();
            kept_->dismiss();
            xbase::table& t = w_.session().select(w_.name());
            if (!t.eof() && text::alltrim(t.get("bestekdeel").as_string()) < "05") {
                xbase::seek_options near;
                near.near = true;
                t.seek(xbase::value(std::string("05")), near);
            }
        } catch (const std::exception&) {
        }
        kept_.reset();
    }

private:
    frmbestek& w_;
    std::unique_ptr<xbase::position_guard> kept_;
};

frmbestek* active_window(application& app)
{
    auto* w = qobject_cast<frmbestek*>(app.getactivebestek());
    return w && w->session().used(w->name()) ? w : nullptr;
}

viewpro_env preview_env(application& app, frmbestek* w)
{
    viewpro_env env;
    env.print_component = app.global && app.global->vsview;
    env.pdf_converter = app.global && app.global->pdf;
    env.builders = builders;
    env.host = w;
    env.username = app.global ? app.global->username : app.username;
    env.temp_folder = files::temp_folder();
    env.message = [](const std::string& text, const std::string& title, int code) {
        return xakkoord(text, title, code);
    };
    env.zetmessage = [](const std::string& text) { zetmessage(text); };
    env.statusbarzeticon = [](int icon) { statusbarzeticon(icon); };
    env.ask_pdf_file = [&app] { return frmcommondialog(app, 12); };
    if (w) {
        QPointer<frmbestek> window(w);
        env.verzenden = [window](const std::string& action, const std::string& file,
                                 const std::string& title) {
            if (window) window->verzenden(action, file, title);
        };
        env.raise_bonnummer = [window] {
            if (window) ++window->window_locals().nc_bonnummer;
        };
    }
    // A missing trans.dbf or item prints the built-in Dutch texts.
    env.vertaal = [&app](const std::string& item, int language) -> std::optional<std::string> {
        const std::string t = vertaal(app.session(), item, language);
        if (t == "*_*_*") return std::nullopt;
        return t;
    };
    return env;
}

void open_print_dialog(application& app, const std::string& view, const std::string& kind,
                       const std::string& start)
{
    frmbestek* w = active_window(app);
    auto document = w ? std::make_unique<window_document>(*w) : nullptr;
    std::unique_ptr<store_of_settings> store =
        app.settings ? std::make_unique<store_of_settings>(*app.settings) : nullptr;
    print_dialog_env env;
    env.document = document.get();
    env.store = store.get();
    env.print_component = app.global && app.global->vsview;
    if (app.global) env.document_folder = app.global->bestekdirectory;
    env.zetmessage = [](const std::string& text) { zetmessage(text); };
    env.statusbarzetplaatstekst = [](const std::string& text) { statusbarzetplaatstekst(text); };
    env.statusbarzeticon = [](int icon) { statusbarzeticon(icon); };
    env.ask_pdf_file = [&app] { return frmcommondialog(app, 12); };
    env.forms2bitmap = [&app] { app.forms2bitmap(2); };
    env.viewpro = [&app, w](int action, settings& o, const std::string& title, report_cells& cells,
                            print_rows& rows) {
        if (!goKelm) return false;
        return viewpro::open(*goKelm, preview_env(app, w), o, action, title, cells, rows);
    };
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

void set_report_builders(report_builders* b)
{
    builders = b ? b : &neutral_builders;
}

void register_print_dialog(application& app)
{
    app.frmafdrukraw = [&app](const std::string& view, const std::string& kind) {
        open_print_dialog(app, view, kind, {});
    };
    app.register_form("frmafdrukraw", [&app](const std::vector<form_argument>& a) -> QWidget* {
        open_print_dialog(app, commandbar::text_argument(a, 0), commandbar::text_argument(a, 1),
                          commandbar::text_argument(a, 2));
        return nullptr;
    });
    app.register_form("viewpro", [&app](const std::vector<form_argument>&) -> QWidget* {
        if (!goKelm) return nullptr;
        return new hidden_viewpro(*goKelm, preview_env(app, nullptr),
                                  std::make_unique<settings>());
    });
    app.memo_preview = [&app](const std::string& title, const std::string& text) {
        if (!goKelm) return;
        settings options;
        report_cells cells;
        print_rows rows;
        viewpro::open(*goKelm, preview_env(app, active_window(app)), options, 8, title, cells,
                      rows, {}, text);
    };
}

void add_print_dialog(startup_hooks& hooks)
{
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_print_dialog(app);
    };
}

} // namespace tarnok
