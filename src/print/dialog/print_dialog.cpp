#include "print/dialog/print_dialog.h"

#include "platform/text/strings.h"
#include "print/engine/print_job.h"

#include <QTime>

#include <algorithm>

namespace tarnok {

namespace {

std::filesystem::path file_of(const print_dialog_env& env)
{
    if (!env.document) return {};
    const std::string f = env.document->document_file();
    if (f.empty() || text::left(f, 7) == "NIEUW: ") return {};
    return f;
}

// The codes the report builders expect for four kinds.
std::string builder_code(const std::string& kind)
{
    if (kind == "afrekenstaat") return "afreken";
    if (kind == "termijnstaat") return "termijn";
    if (kind == "weekrapport") return "week";
    if (kind == "risicoregelingraam") return "risicoregeling";
    return kind;
}

} // namespace

print_dialog::print_dialog(print_dialog_env env, std::string view, std::string kind,
                           std::string start)
    : cstart(std::move(start)), env_(std::move(env)), view_(view_of(view)),
      opened_kind_(std::move(kind)), documents_(file_of(env_), env_.document_folder)
{
    const std::string k = kind_argument(opened_kind_);
    if (k == "basiselementen") {
        kind_ = element_kind(opened_kind_);
        known_ = true;
    } else if (const print_kind* found = find_print_kind(k)) {
        kind_ = *found;
        known_ = true;
    }
}

std::string print_dialog::now() const
{
    if (env_.now) return env_.now();
    return QTime::currentTime().toString("HHmm").toStdString();
}

bool print_dialog::setup()
{
    if (!known_) return false;
    if (env_.document) {
        env_.document->set_ignorezetcursor(true);
        if (env_.document->testforeditobject()) return false;
        if (env_.document->checkdubbeleposten()) return false;
        env_.document->remember_record();
    }
    settings& o = SETTINGS1;
    o.afdruk = kind_.kind;
    o.preview = view_ == print_view::preview;
    o.pdf = view_ == print_view::pdf;
    o.pdfzenden = view_ == print_view::pdfsend;
    o.streep = 1;
    o.voetregel.clear();
    o.c_postext = 0;

    arrangement_inputs in;
    in.view = view_;
    in.print_component = env_.print_component;
    in.has_documents = [this] {
        return documents_.documenteninlezen(env_.document ? env_.document->document_links()
                                                          : std::vector<document_link_row>{});
    };
    pages_ = arrange_pages(kind_, in);
    documents_offered_ = std::find(pages_.begin(), pages_.end(), page_documenten) != pages_.end();
    if (kind_.family != 0 && env_.store) {
        const document_fonts fonts = env_.document ? env_.document->fonts() : document_fonts{};
        controls_ = initopmaak(o, kind_.family, "algemeen", *env_.store, fonts, now());
    }
    if (env_.document) env_.document->restore_record();
    if (!kind_.report_name.empty() && env_.statusbarzetplaatstekst)
        env_.statusbarzetplaatstekst("Rapport " + kind_.report_name);
    return true;
}

void print_dialog::activate()
{
    SETTINGS1.printtijd = now();
}

bool print_dialog::prepare(int& action, std::string& title)
{
    settings& o = SETTINGS1;
    // A builder may have left a code of its own; the next print is of the opened kind.
    o.afdruk = kind_.kind;
    if (kind_.family != 0 && env_.store) saveopmaak(o, kind_.family, "algemeen", *env_.store);
    if (documents_offered_) o.documenten = documents_.collect();
    o.afdruk = builder_code(kind_.kind);
    // The kinds' own preparations choose their action and title; until then every kind
    // starts action 1 with an empty title.
    action = 1;
    title.clear();
    return true;
}

bool print_dialog::margins_leave_a_page()
{
    report_cells cells;
    print_rows rows;
    print_job scratch(SETTINGS1, nullptr, cells, rows);
    scratch.raw.settabs("");
    return !scratch.raw.marges_ontoereikend;
}

print_dialog::outcome print_dialog::afdrukken()
{
    settings& o = SETTINGS1;
    auto status = [this](const std::string& t) {
        if (env_.zetmessage) env_.zetmessage(t);
    };
    status("Bezig met het voorbereiden van de afdruk");
    if (view_ != print_view::pdf && env_.statusbarzeticon) env_.statusbarzeticon(1);
    if (env_.document) env_.document->remember_record();
    auto refused = [&] {
        status("");
        if (env_.statusbarzeticon) env_.statusbarzeticon(0);
        if (env_.document) env_.document->restore_record();
        return outcome::stays_open;
    };

    rawreport.rows.clear();
    rawreport.open = true;
    o.documenten = {std::string()};
    int action = 1;
    std::string title;
    if (!prepare(action, title)) return refused();
    if (!margins_leave_a_page()) return refused();

    o.pdfbestand.clear();
    if (view_ == print_view::pdf) {
        o.pdfbestand = env_.ask_pdf_file ? env_.ask_pdf_file() : std::string();
        if (o.pdfbestand.empty()) return refused();
    }
    o.tooninstellingen = false;
    status("Bezig met het voorbereiden van de afdruk");
    last_action = action;
    last_title = title;
    if (env_.viewpro) env_.viewpro(action, o, title, rawreport, rawtemp);

    if (env_.document) env_.document->restore_record();
    if (env_.statusbarzeticon) env_.statusbarzeticon(0);
    if (env_.statusbarzetplaatstekst) env_.statusbarzetplaatstekst("");
    status("");
    if (o.tooninstellingen && view_ == print_view::preview) {
        if (env_.forms2bitmap) env_.forms2bitmap();
        return outcome::shown_again;
    }
    return outcome::closes;
}

void print_dialog::unload()
{
    if (!env_.document) return;
    env_.document->zetstatusonderdeel();
    env_.document->set_ignorezetcursor(false);
}

} // namespace tarnok
