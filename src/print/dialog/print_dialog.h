#pragma once
// What the print dialog `frmafdrukraw` does, without its widgets: the refusals at
// opening, the kind's pages, the page options loaded, and "Afdrukken": the options stored,
// the report cells made empty, the kind's preparation, the PDF file asked for, the preview
// started with the action, the options and the title, and then the dialog shown again or
// closed. The window shows the pages and calls these steps.

#include "print/dialog/attached_documents.h"
#include "print/dialog/page_options.h"
#include "print/dialog/estimate_options.h"
#include "print/dialog/plan_options.h"
#include "print/dialog/print_kinds.h"
#include "print/dialog/report_options.h"
#include "print/dialog/bestek_options.h"
#include "print/dialog/statement_print.h"
#include "print/dialog/site_report_print.h"
#include "print/dialog/postcalc_print.h"
#include "print/dialog/admin_kinds_print.h"
#include "print/engine/print_rows.h"
#include "print/engine/report_cells.h"
#include "print/engine/settings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnok {

// What the dialog uses of the active document window (`oform`).
class print_dialog_document
{
public:
    virtual ~print_dialog_document() = default;
    // True while an in-place cell editor stays open after being asked to close.
    virtual bool testforeditobject() = 0;
    // True (and said) when an item number occurs twice.
    virtual bool checkdubbeleposten() = 0;
    virtual document_fonts fonts() const = 0;
    virtual std::vector<document_link_row> document_links() const = 0;
    // The document's file; empty for a new document not yet saved.
    virtual std::string document_file() const = 0;
    // Remembers the document table's record and filter, and puts them back (a settings
    // record gives the first line of part "05"); errors are passed over.
    virtual void remember_record() {}
    virtual void restore_record() {}
    virtual void set_ignorezetcursor(bool) {}
    // The status-bar text of module and view again.
    virtual void zetstatusonderdeel() {}
    // The document table's rows in its main order under its current filter, and what the
    // bestek kinds read of the document.
    virtual std::vector<bestek_row> bestek_rows() const { return {}; }
    virtual bestek_document bestek_info() const { return {}; }
    // The window's print memory and print dates, read at opening and written on "Afdrukken".
    virtual bestek_print_memory print_memory() const { return {}; }
    virtual void set_print_memory(const bestek_print_memory&) {}
    // The newest version of a registration form (`bestek.formulierversie`).
    virtual int formulierversie(const std::string& /*form*/) { return 1; }
    // `regtekst` of the title row of part "60"; none without such a row.
    virtual std::optional<std::string> version_register() const { return std::nullopt; }
    virtual void set_version_register(const std::string&) {}
    // The position picker with its mode ("printbegin", "printeinde"): the chosen node's key,
    // empty when cancelled; and the text that shows a position.
    virtual std::string catalogusmodaltree(const std::string& /*mode*/) { return {}; }
    virtual std::string getbestekpositionastext(const std::string& position) { return position; }
};

struct print_dialog_env
{
    print_dialog_document* document = nullptr; // none when no document is open
    option_store* store = nullptr;
    bool print_component = true; // `oapp.global.vsview`
    std::string document_folder; // `oapp.global.bestekdirectory`
    // The status bar: the first panel, the position panel, the print icon.
    std::function<void(const std::string&)> zetmessage;
    std::function<void(const std::string&)> statusbarzetplaatstekst;
    std::function<void(int)> statusbarzeticon;
    // `frmcommondialog` action 12 ("Afdruk opslaan als pdf-bestand"); empty: cancelled.
    std::function<std::string()> ask_pdf_file;
    // `viewpro` with (action, options, title), modal; returns when it has ended. The
    // report cells and the print line table of the job go with it.
    std::function<bool(int action, settings& options, const std::string& title,
                       report_cells& cells, print_rows& rawtemp)>
        viewpro;
    // Every document window repaints its grid from its screen copy.
    std::function<void()> forms2bitmap;
    // The element window's selection when it asks for its list.
    std::optional<element_criteria> elements;
    // An information box titled with the program's name.
    std::function<void(const std::string&)> inform;
    // The ERP link's customer mode (`oapp.global.issap`) and the calculation sets (`calcsets`
    // in the order of their numbers: description and number).
    bool issap = false;
    std::function<std::vector<std::pair<std::string, int>>()> calcsets;
    // `frmnieuweinstelling`: the name of a new option set, empty when cancelled.
    std::function<std::string()> ask_set_name;
    // The current time as hhmm, and today (tests fix them).
    std::function<std::string()> now;
    std::function<text::date()> today;

    // The money statements: the session of the print copies, the dialog's own
    // administration object, the document window as they read it, their services, and
    // what the dialog shares with its preview. Without a session or a factory they
    // prepare nothing.
    xbase::session* session = nullptr;
    std::function<std::unique_ptr<admi>()> make_admi;
    statement_document statement_doc;
    statement_env statement;
    std::shared_ptr<statement_share> share;
    // The weekly and day reports and the fill-in list: the document window as they read
    // it; they share the session, the factory and the services of the statements.
    site_report_document site_doc;
    // The post-calculation's relation database of the supplier voucher.
    std::filesystem::path relation_database;
    // What the work table of the second post-calculation reads; the customer mode of the
    // firm Pelgrun (`oapp.global.ispelgrun`) and its supplier table `reken`.
    postcalc_sources postcalc;
    bool ispelgrun = false;
    std::filesystem::path reken;
    // The other administration kinds: the administration's definitive flag.
    bool s_admin = false;
};

class print_dialog
{
public:
    // View, kind (any letter case; empty the bestek) and start position.
    print_dialog(print_dialog_env env, std::string view, std::string kind, std::string start = {});

    // The set-up; false when the dialog does not open (its reason was said).
    bool setup();
    // The dialog became active: the current time.
    void activate();
    // "Afdrukken". True when the dialog is to be shown again afterwards, false when it
    // closes or stays open as it was (see `stays_open`).
    enum class outcome { closes, shown_again, stays_open };
    outcome afdrukken();
    // The dialog closes (also "Annuleren").
    void unload();

    settings SETTINGS1;
    const print_kind& kind() const { return kind_; }
    print_view view() const { return view_; }
    const std::vector<std::string>& pages() const { return pages_; }
    const layout_controls& controls() const { return controls_; }
    attached_documents& documents() { return documents_; }
    const std::string& afdruknaam() const { return kind_.report_name; }
    std::string cstart, cend;
    // The job's report cells and print line table; made empty before each job.
    report_cells rawreport;
    print_rows rawtemp;
    // What the last job was given.
    int last_action = 0;
    std::string last_title;

    // The bestek kinds: the page "Bestek", the document as they read it, and the
    // window's print memory as the dialog holds it until "Afdrukken".
    bestek_page& bestek() { return bestek_; }
    const bestek_document& bestek_doc() const { return bestek_doc_; }
    const bestek_print_memory& memory() const { return memory_; }
    // "Deze afdrukdatum gebruiken:" of the pages "Bestek-layout" and "Inschrijvingsstaat".
    void alternative_date(bool on);
    text::date today() const;
    // The plans and forms: the phase rule's boxes, the registration page and a form
    // chosen on it.
    vg_page& vgplan() { return vg_; }
    void phase_changed() { apply_phase(SETTINGS1, vg_); }
    const registration_page& registration() const { return registration_; }
    void choose_form(const std::string& form);
    // An information box titled with the program's name.
    void inform(const std::string& text);
    // The estimate: its option sets and positions.
    estimate_page& estimate() { return estimate_; }
    const estimate_context& estimate_inputs() const { return estimate_inputs_; }
    // The controls' states by the options as they stand.
    estimate_controls estimate_states() { return estimate_rules(SETTINGS1, estimate_inputs_); }
    void choose_set(int index);
    void new_set();
    void delete_set();
    // "..." of "Van:" (first) or "T/m:".
    void pick_position(bool first);
    // The estimate reports: the page "Tarieven".
    tariff_page& tariffs() { return tariffs_; }
    // The money statements: their pages and administration; none without a session.
    statement_print* statement() { return statement_.get(); }
    report_context& run() { return share_->run; }
    // The weekly and day reports and the fill-in list; none without a session.
    site_report_print* site_report() { return site_.get(); }
    // The post-calculations; none without a session.
    postcalc_print* postcalc() { return postcalc_.get(); }
    // The tender prices, the item book, the claims, the risk settlement, the budgets and
    // the cost split; none without a session.
    admin_kinds_print* admin_kinds() { return admin_kinds_.get(); }
    // The period choice of the post-calculations, the claims and the budgets: its page and
    // billing periods (none for the other kinds), and a period or week chosen.
    period_page* period_choice();
    const std::vector<termijn>* periods() const { return admi_ ? &admi_->atermijn : nullptr; }
    void choose_period_row(int number);
    void choose_week_row(int week);

private:
    // The kind's preparation: its options stored, its action and title chosen.
    bool prepare(int& action, std::string& title);
    bool margins_leave_a_page();
    std::string now() const;

    print_dialog_env env_;
    print_view view_;
    std::string opened_kind_;
    print_kind kind_;
    bool known_ = false;
    std::vector<std::string> pages_;
    layout_controls controls_;
    attached_documents documents_;
    bool documents_offered_ = false;
    option_store& store();
    bool own_preparation() const;
    bool prepare_own(settings& o);
    bestek_document bestek_doc_;
    vg_page vg_;
    registration_page registration_;
    estimate_page estimate_;
    estimate_context estimate_inputs_;
    tariff_page tariffs_;
    bool report_kind() const;
    bool estimate_kind() const;
    void load_set();
    bestek_print_memory memory_;
    bestek_page bestek_;
    std::unique_ptr<admi> admi_;
    std::unique_ptr<statement_print> statement_;
    std::unique_ptr<site_report_print> site_;
    std::unique_ptr<postcalc_print> postcalc_;
    std::unique_ptr<admin_kinds_print> admin_kinds_;
    std::shared_ptr<statement_share> share_;
};

} // namespace tarnok
