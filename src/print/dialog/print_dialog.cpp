/*
 * Takes one print request from its opening arguments to the call of the viewer. The constructor
 * resolves the kind, `setup` fills `SETTINGS1`, the pages and any administration helper, and
 * `afdrukken` stores the choices through `prepare` before it hands action, title, cells and rows
 * to `viewpro`. `SETTINGS1` is the state that ties these steps together: loaders, savers and
 * helpers all work on that one object, so the order in which they run decides which value wins.
 * `unload` ends the dialog by giving the document window its cursor handling back and clearing the
 * shared administration pointer.
 */
#include "print/dialog/print_dialog.h"

#include "platform/text/strings.h"
#include "print/engine/print_job.h"

#include <QTime>

#include <algorithm>

namespace tarnok {

namespace {

// Gives an empty path without a document, for an unsaved one, and for a name that starts with the
// seven characters "NIEUW: ", so "NIEUW: werk" never passes for a file on disk.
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

// Without a user-defaults store every option starts from its default and nothing is kept.
class no_store : public option_store
{
public:
    std::string get(const std::string&, const std::string&) override { return {}; }
    void set(const std::string&, const std::string&, const std::string&) override {}
};

} // namespace

// Members are initialised in the order the class declares them, and `documents_` and `share_` read
// `env_`, so `env_` must stay declared before both. The parameter `env` has been moved from by
// then. `share_` is never null: a private one is made when the environment brings none.
print_dialog::print_dialog(print_dialog_env env, std::string view, std::string kind,
                           std::string start)
    : cstart(std::move(start)), env_(std::move(env)), view_(view_of(view)),
      opened_kind_(std::move(kind)), documents_(file_of(env_), env_.document_folder),
      share_(env_.share ? env_.share : std::make_shared<statement_share>())
{
    // The argument is cut at "|" and put in lower case for the lookup only; `opened_kind_` keeps
    // the full text, which the element list needs again later. A kind that is not found leaves
    // `known_` false, and `setup` then refuses.
    const std::string k = kind_argument(opened_kind_);
    if (k == "basiselementen") {
        kind_ = element_kind(opened_kind_);
        known_ = true;
    } else if (const print_kind* found = find_print_kind(k)) {
        kind_ = *found;
        known_ = true;
    }
}

// Four digits without a separator: five past two in the afternoon is "1405".
std::string print_dialog::now() const
{
    if (env_.now) return env_.now();
    return QTime::currentTime().toString("HHmm").toStdString();
}

text::date print_dialog::today() const
{
    return env_.today ? env_.today() : text::date::today();
}

option_store& print_dialog::store()
{
    // The object holds no data, so one static instance can serve every dialog, and the returned
    // reference stays valid after the call.
    static no_store none;
    return env_.store ? *env_.store : none;
}

// Decides whether `prepare` takes action and title from the kind's table entry. The last terms
// test the helpers, not the kind's name, so the answer is settled only after `setup`: a
// "termijnstaat" opened without a session has no helper and gets action 1 with an empty title.
bool print_dialog::own_preparation() const
{
    const std::string& k = kind_.kind;
    // The cost allocation's first view reads only the document's cost-split rows: it goes
    // to the administration reports (its action 3) without a print line table of ours.
    if (k == "kostenverdeling") return true;
    // The administration's other kinds are prepared here and drawn by those reports too.
    if (admin_kinds_) return true;
    return k == "bestek" || k == "inschrijfstaat" || k == "bouwstoffen" || k == "foutrapport" ||
           text::left(k, 12) == "keuringsplan" || k == "vgplan" || k == "registratieformulieren" ||
           k == "basiselementen" || estimate_kind() || k == "vorda" || report_kind() ||
           statement_ || site_ || postcalc_;
}

// These seven share `open_report`, `save_report` and `after_report_layout`. "vorda" has the same
// layout family but stays out, because its only own step is to force landscape.
bool print_dialog::report_kind() const
{
    const std::string& k = kind_.kind;
    return k == "tarieven" || k == "tarievensamenvatting" || k == "samenvatting" ||
           k == "budget" || k == "controlecalc" || k == "dekking" || k == "kostenoverzichtvorad";
}

bool print_dialog::estimate_kind() const
{
    return kind_.kind == "calculatie" || kind_.kind == "calculatievorad";
}

void print_dialog::load_set()
{
    controls_ = load_estimate(SETTINGS1, estimate_, store(), estimate_inputs_, memory_);
}

void print_dialog::choose_set(int index)
{
    // An index outside the list, such as -1 for no selection, changes nothing.
    if (index < 0 || index >= int(estimate_.sets.size())) return;
    // Leaving a set keeps what the pages show under it.
    if (!estimate_.current.empty() && estimate_.sets[std::size_t(index)] != estimate_.current)
        store_estimate(SETTINGS1, estimate_, store(), estimate_inputs_, memory_);
    estimate_.chosen = index;
    load_set();
}

void print_dialog::new_set()
{
    // A missing name box, a cancelled one and a name of spaces only all end here, before anything
    // is stored.
    const std::string name = env_.ask_set_name ? text::alltrim(env_.ask_set_name()) : "";
    if (name.empty()) return;
    for (const std::string& set : estimate_.sets)
        if (same_set(set, name)) {
            inform("Deze instelling bestaat al.");
            return;
        }
    // The current set is stored while `chosen` still points at it; only then is the new name
    // appended and selected. With three sets the new one gets index 3.
    store_estimate(SETTINGS1, estimate_, store(), estimate_inputs_, memory_);
    estimate_.sets.push_back(name);
    estimate_.chosen = int(estimate_.sets.size()) - 1;
    load_set();
}

void print_dialog::delete_set()
{
    // The general set is protected in any letter case and with spaces around it, so the list keeps
    // at least that entry.
    if (text::upper(text::alltrim(estimate_.chosen_set())) == "ALGEMEEN") {
        inform("Deze instelling kan niet gewist worden.");
        return;
    }
    // Needs `chosen` to be a valid index into `sets`.
    estimate_.sets.erase(estimate_.sets.begin() + estimate_.chosen);
    // Keeps the selection inside the shortened list. With three sets and `chosen` 2, two remain
    // and it becomes 1; with `chosen` 1 it stays 1 and now means the set that followed the deleted
    // one.
    estimate_.chosen = std::min(estimate_.chosen, int(estimate_.sets.size()) - 1);
    load_set();
}

void print_dialog::pick_position(bool first)
{
    if (!env_.document) return;
    const std::string key = env_.document->catalogusmodaltree(first ? "printbegin" : "printeinde");
    if (key.empty()) return;
    // The last character of the picked key is not part of the position: a key of seven characters
    // gives a position of six. The test for an empty key above keeps `size() - 1` from wrapping
    // round.
    const std::string position = key.substr(0, key.size() - 1);
    const std::string shown = env_.document->getbestekpositionastext(position);
    (first ? estimate_.vanpos : estimate_.tmpos) = position;
    (first ? estimate_.van_text : estimate_.tm_text) = shown;
}

void print_dialog::inform(const std::string& text)
{
    if (env_.inform) env_.inform(text);
}

void print_dialog::choose_form(const std::string& form)
{
    const int latest = env_.document ? env_.document->formulierversie(form) : 1;
    registratieformuliervolgnummer(SETTINGS1, registration_, form, latest);
}

void print_dialog::alternative_date(bool on)
{
    use_alternative_date(SETTINGS1, on, today(), now());
}

// Works in a fixed order: refusals, basic options, pages and layout, the kind's own opening, then
// the administration helper. Without a session, factory or store no helper is made, yet the dialog
// still opens.
bool print_dialog::setup()
{
    if (!known_) return false;
    if (env_.document) {
        env_.document->set_ignorezetcursor(true);
        if (env_.document->testforeditobject()) return false;
        if (env_.document->checkdubbeleposten()) return false;
        // From here on each way out of this method puts the record back, the refused openings
        // included; the refusals above return before anything was remembered.
        env_.document->remember_record();
    }
    settings& o = SETTINGS1;
    // These starting values are set before the layout and the kind's options are loaded, because
    // the loaders get the same object and may replace them.
    o.afdruk = kind_.kind;
    o.preview = view_ == print_view::preview;
    o.pdf = view_ == print_view::pdf;
    o.pdfzenden = view_ == print_view::pdfsend;
    o.streep = 1;
    o.voetregel.clear();
    o.c_postext = 0;
    o.printdatum = today();

    arrangement_inputs in;
    in.view = view_;
    in.print_component = env_.print_component;
    // Passed as a function so that the attached documents are read only if `arrange_pages` gets
    // that far; kind, view and print component are tested first.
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
    // The openers below take both values as input, so they must be read before the branch on the
    // kind.
    if (env_.document) {
        bestek_doc_ = env_.document->bestek_info();
        memory_ = env_.document->print_memory();
    }
    if (kind_.kind == "bestek") {
        const std::vector<bestek_row> rows =
            env_.document ? env_.document->bestek_rows() : std::vector<bestek_row>{};
        open_bestek(o, bestek_, store(), bestek_doc_, rows, memory_, today(), now());
        // The range starts as a single position, with its end equal to its start.
        cend = cstart;
        apply_start(bestek_, cstart, bestek_doc_);
    } else if (kind_.kind == "inschrijfstaat") {
        open_inschrijfstaat(o, store(), bestek_doc_, memory_, today(), now());
    } else if (kind_.kind == "bouwstoffen") {
        open_bouwstoffen(o);
    } else if (text::left(kind_.kind, 12) == "keuringsplan") {
        open_keuringsplan(o, store());
    } else if (kind_.kind == "vgplan") {
        open_vgplan(o, vg_, store(), memory_);
    } else if (kind_.kind == "registratieformulieren") {
        open_registration(o, registration_);
    } else if (kind_.kind == "basiselementen") {
        // `kind_.kind` is just "basiselementen" by now; the rest of the argument survives only in
        // `opened_kind_`.
        open_elements(o, store(), split_element_kind(opened_kind_), env_.elements);
    } else if (report_kind()) {
        open_report(kind_.kind, o, tariffs_, store(), env_.issap,
                    env_.calcsets ? env_.calcsets() : std::vector<std::pair<std::string, int>>{});
    } else if (estimate_kind()) {
        // `load_set` hands these inputs to the loader, so they are complete before it is called.
        estimate_inputs_.doc = bestek_doc_;
        estimate_inputs_.layered = bestek_doc_.layered;
        estimate_inputs_.vorad = kind_.kind == "calculatievorad";
        if (env_.document) estimate_inputs_.fonts = env_.document->fonts();
        estimate_inputs_.today = today();
        estimate_inputs_.now = now();
        estimate_ = estimate_page{};
        estimate_.sets = stored_sets(store());
        load_set();
        // A start position fills both ends of the range, so the estimate opens on that one item.
        // This comes after `load_set`, so loading a set cannot replace it. Without a document the
        // code itself serves as the shown text.
        if (!text::alltrim(cstart).empty()) {
            estimate_.vanpos = estimate_.tmpos = cstart;
            const std::string shown =
                env_.document ? env_.document->getbestekpositionastext(cstart) : cstart;
            estimate_.van_text = estimate_.tm_text = shown;
        }
    }
    if (statement_kind(kind_.kind) && env_.session && env_.make_admi && env_.store) {
        admi_ = env_.make_admi();
        statement_document d = env_.statement_doc;
        if (env_.document) d.postext = initpostext(env_.document->bestek_rows());
        statement_ = std::make_unique<statement_print>(*env_.session, *admi_, *env_.store, o, d,
                                                       env_.statement);
        // The share gets a plain pointer while `admi_` keeps ownership. It must be cleared
        // whenever the dialog drops the object, as the refusal below and `unload` do, since others
        // may hold the share longer than the dialog lives.
        share_->administration = admi_.get();
        if (!statement_->open(kind_.kind)) {
            share_->administration = nullptr;
            // The helper was built on `*admi_`, so it goes first. The class declares `admi_`
            // before the helpers, which gives the same order when the dialog is destroyed.
            statement_.reset();
            admi_.reset();
            if (env_.document) env_.document->restore_record();
            return false;
        }
    }
    // The site reports and the post-calculations work on the print copies with an
    // administration object of the dialog's own; a refused opening drops it.
    const bool administration = env_.session && env_.make_admi && env_.store;
    // Passes a successful opening through and cleans up after a refused one. Resetting helpers
    // that were never made does nothing, so one function serves the three groups below.
    auto opened = [&](bool opens) {
        if (opens) return true;
        site_.reset();
        postcalc_.reset();
        admin_kinds_.reset();
        admi_.reset();
        if (env_.document) env_.document->restore_record();
        return false;
    };
    if (site_report_kind(kind_.kind) && administration) {
        admi_ = env_.make_admi();
        site_report_document d = env_.site_doc;
        if (env_.document) d.postext = initpostext(env_.document->bestek_rows());
        site_ = std::make_unique<site_report_print>(*env_.session, *admi_, *env_.store, o, d,
                                                    env_.statement);
        if (!opened(site_->open(kind_.kind))) return false;
    }
    if (postcalc_kind(kind_.kind) && administration) {
        admi_ = env_.make_admi();
        postcalc_ =
            std::make_unique<postcalc_print>(*env_.session, *admi_, *env_.store, o, env_.today);
        // The helper gets its sources and services before `open` is called on it.
        postcalc_->relations = env_.relation_database;
        postcalc_->sources = env_.postcalc;
        postcalc_->pelgrun = env_.ispelgrun;
        postcalc_->reken = env_.reken;
        postcalc_->inform = env_.inform;
        postcalc_->xakkoord = env_.statement.xakkoord;
        if (!opened(postcalc_->open(kind_.kind))) return false;
    }
    if (admin_kinds_kind(kind_.kind) && administration) {
        admi_ = env_.make_admi();
        admin_kinds_document d;
        d.alias = env_.statement_doc.alias;
        d.s_admin = env_.s_admin;
        if (env_.document) d.postext = initpostext(env_.document->bestek_rows());
        admin_kinds_ = std::make_unique<admin_kinds_print>(*env_.session, *admi_, *env_.store, o,
                                                           d, env_.statement);
        if (!opened(admin_kinds_->open(kind_.kind))) return false;
    }
    if (env_.document) env_.document->restore_record();
    // Kinds with an empty report name, such as "foutrapport", leave the position panel as it was.
    if (!kind_.report_name.empty() && env_.statusbarzetplaatstekst)
        env_.statusbarzetplaatstekst("Rapport " + kind_.report_name);
    return true;
}

// The pointer leads into a helper the dialog owns, so it must not be kept beyond the dialog or a
// new `setup`.
period_page* print_dialog::period_choice()
{
    if (postcalc_) return &postcalc_->page;
    if (admin_kinds_) return &admin_kinds_->page.period;
    return nullptr;
}

void print_dialog::choose_period_row(int number)
{
    if (postcalc_) postcalc_->choose_period(number);
    if (admin_kinds_) admin_kinds_->choose_period(number);
}

void print_dialog::choose_week_row(int week)
{
    if (postcalc_) postcalc_->choose_week(week);
    if (admin_kinds_) admin_kinds_->choose_week(week);
}

void print_dialog::activate()
{
    SETTINGS1.printtijd = now();
}

// When this returns false, `action` and `title` have not been set. The kind's own step runs first
// because it can still refuse, and nothing of the general layout has been stored by then.
bool print_dialog::prepare(int& action, std::string& title)
{
    settings& o = SETTINGS1;
    // A builder may have left a code of its own; the next print is of the opened kind.
    o.afdruk = kind_.kind;
    // The fill-in list prints single-sided and the variance analysis landscape without
    // changing the stored choices.
    const bool own_layout = kind_.kind == "invullijst" || kind_.kind == "verschilanalyse";
    const int sides = o.dubbelzijdig, landscape = o.landscape;
    if (!prepare_own(o)) return false;
    // The estimate stores its page layout under its option set.
    if (kind_.family != 0 && env_.store && !estimate_kind()) {
        // The layout is stored with the values from before `prepare_own`, then the print's values
        // are put back. If the step turned `dubbelzijdig` from 1 to 0, 1 is stored and 0 is
        // printed.
        const int printed_sides = o.dubbelzijdig, printed_landscape = o.landscape;
        if (own_layout) {
            o.dubbelzijdig = sides;
            o.landscape = landscape;
        }
        saveopmaak(o, kind_.family, "algemeen", *env_.store);
        o.dubbelzijdig = printed_sides;
        o.landscape = printed_landscape;
    }
    // Runs after `saveopmaak`, so what it changes holds for this print and is not part of the
    // layout just stored.
    if (report_kind()) after_report_layout(kind_.kind, o);
    // Without the documents page the list keeps the single empty entry that `afdrukken` put in.
    if (documents_offered_) o.documenten = documents_.collect();
    o.afdruk = builder_code(kind_.kind);
    if (own_preparation()) {
        // The window gets the print memory only once the kind's step has agreed. A later refusal,
        // over the margins or the PDF name, does not take it back.
        if (env_.document) env_.document->set_print_memory(memory_);
        // The element list takes its level code from the whole kind text.
        if (kind_.kind == "basiselementen") o.afdruk = text::lower(opened_kind_);
        action = kind_.action;
        // The title is made last because it can depend on options that the steps above have set.
        title = kind_title(kind_, o);
        return true;
    }
    // The other kinds' preparations choose their action and title; until then they start
    // action 1 with an empty title.
    action = 1;
    title.clear();
    return true;
}

// The kinds' own steps before the layout options are stored; false stops the print.
bool print_dialog::prepare_own(settings& o)
{
    const std::string& k = kind_.kind;
    if (k == "bestek") {
        save_bestek(o, bestek_, cstart, cend, store(), bestek_doc_, memory_);
    } else if (k == "inschrijfstaat") {
        save_inschrijfstaat(o, store(), bestek_doc_, memory_);
    } else if (text::left(k, 12) == "keuringsplan") {
        save_keuringsplan(o, store());
    } else if (k == "vgplan") {
        save_vgplan(o, store(), memory_);
    } else if (k == "registratieformulieren") {
        if (registration_.form.empty()) {
            inform("Kies eerst een registratieformulier.");
            return false;
        }
        o.rf_onderdelen = registration_.form;
        if (env_.document) {
            if (const auto reg = env_.document->version_register()) {
                const auto updated = updated_register(*reg, registration_.form,
                                                      int(read_number(o.rf_volgnummer, 0)));
                // A register that cannot be updated is reported but does not stop the print; only
                // a missing form does.
                if (updated)
                    env_.document->set_version_register(*updated);
                else
                    inform("Het volgnummer past niet in het versieregister.");
            }
        }
    } else if (k == "basiselementen") {
        save_elements(o, store());
    } else if (estimate_kind()) {
        store_estimate(o, estimate_, store(), estimate_inputs_, memory_);
    } else if (k == "vorda") {
        o.landscape = 1;
    } else if (report_kind()) {
        save_report(k, o, tariffs_, store());
    } else if (statement_) {
        return statement_->prepare(k, view_, share_->run, rawtemp);
    } else if (site_) {
        return site_->prepare(k, share_->run, rawtemp);
    } else if (postcalc_) {
        return postcalc_->prepare(k, share_->run);
    } else if (admin_kinds_) {
        return admin_kinds_->prepare(k, share_->run, rawtemp);
    }
    // Kinds without a step of their own, such as "bouwstoffen" and "foutrapport", end here and go
    // on.
    return true;
}

// Sets up a throwaway job with its own empty cells and rows, so `rawreport` and `rawtemp` stay
// untouched, and reads the flag left after `settabs`. `afdrukken` calls it after `prepare`, so the
// margins tested are those of the print itself.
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
    // The common way out for each refusal: it clears the message and the icon and puts the record
    // back, so the dialog can stay open for another try.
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

    // A file name from an earlier job must not stay behind. Only the view `pdf` asks for a new
    // one; `pdfsend` goes on with an empty name.
    o.pdfbestand.clear();
    if (view_ == print_view::pdf) {
        o.pdfbestand = env_.ask_pdf_file ? env_.ask_pdf_file() : std::string();
        if (o.pdfbestand.empty()) return refused();
    }
    // Cleared before the viewer runs, because the viewer gets the same options object and the test
    // after it must see only what this run has set.
    o.tooninstellingen = false;
    status("Bezig met het voorbereiden van de afdruk");
    last_action = action;
    last_title = title;
    // The call returns when the viewer has ended, so the record and the status bar are restored
    // only after that. Its result is not used.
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
    // Done before the test for a document, because the administration can be shared without one.
    share_->administration = nullptr;
    if (!env_.document) return;
    env_.document->zetstatusonderdeel();
    env_.document->set_ignorezetcursor(false);
}

} // namespace tarnok
