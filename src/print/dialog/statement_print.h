#pragma once
// The money statements of the print dialog: the progress statement of a billing period
// (`termijnstaat`), the final account (`afrekenstaat`), the closing account
// (`eindafrekening`) and the overview of payments (`overzichttermijnen`). Opening reads
// the period table and the kind's options; "Afdrukken" has the dialog's administration
// object work the statement out on the print copies `zp` and `admi`, chooses the rows of
// the print line table, leaves the print-run values, fixes the statement when it is
// printed at once, writes the cover page and, with VISI exchange on, the exchange message.

#include "document/admi.h"
#include "platform/text/date.h"
#include "print/dialog/print_kinds.h"
#include "print/engine/print_job.h"

#include <functional>
#include <string>

namespace xbase {
class session;
class table;
}

namespace tarnok {

class option_store;
struct settings;
struct print_rows;
struct report_context;

// What these kinds read of the document window.
struct statement_document
{
    std::string alias; // the window's table; its administration table is alias + "admi"
    bool isreadonly = false, s_deelopdracht = false;
    bool admi_inhouding = false;
    double admi_inhoudingbedrag = 0;
    int admi_korting = 0;
    bool admi_isrisico = false;
    std::string a_afrekenstaat; // the day the final account was fixed; empty while not
    std::string besteknummer;
    int postext = 0; // 1 when an item carries an alternative item number (`initpostext`)
};

class locals;

// What the money statements read of a document window with the settings `l`.
statement_document statement_document_of(const locals& l, const std::string& alias);

struct statement_env
{
    bool isbudget = false; // `oapp.global.isbudget`
    bool visi = false;     // `oapp.global.visi`
    // `xakkoord` (text, title, style), `xmess`, the first status-bar panel.
    std::function<std::string(const std::string&, const std::string&, int)> xakkoord;
    std::function<void(const std::string&)> xmess, zetmessage;
    // The system clipboard's plain text replaced.
    std::function<void(const std::string&)> clipboard;
    std::function<text::date()> today;
    std::function<text::datetime()> now;
    std::string username, user_prefix; // the author of the exchange message
    // The print copies made afresh from the document window; none keeps those open.
    std::function<void()> remake_copies;
    // `leesrawini` of the section weekrapport.
    std::function<std::string(const std::string&)> weekrapport_ini;
};

// What the kinds' pages show besides the options object.
struct statement_page
{
    int termijn = 0;                    // `cmbTermijn`: the chosen period
    text::date startdatum, einddatum;   // `txtStartdatum`, `dtpEind`
    int lntonen = 1;                    // `opglntonen`
    bool lntonen_choices = true;        // choices 2 to 4 enabled
    bool splitsen = true;               // `chkSplitsen` as shown
    bool splitsen_enabled = true, overdik_enabled = true;
    std::string afgerekend, overig;     // `txtAfgerekend`, `txtOverig`
    bool kennis_shown = true;           // `chkKennis`, `txtOverig`, `chkGeen10procent`
    std::string voorblad;               // `txtVoorblad`
};

// What the dialog shares with the preview it starts: the print-run values, and its
// administration object while the dialog is open (the preview's final print fixes
// through it).
struct statement_share
{
    report_context run;
    admi* administration = nullptr;
};

// The statement kinds handled here.
bool statement_kind(const std::string& kind);

// `settermijnarray` for a print that needs the billing periods. The administration refuses
// in silence while no day or week report has been entered; the print then tells the user
// so through `xakkoord` under `title`.
bool periods_for_print(
    admi& a,
    const std::function<std::string(const std::string&, const std::string&, int)>& xakkoord,
    const std::string& title);

class statement_print
{
public:
    statement_print(xbase::session& s, admi& a, option_store& store, settings& options,
                    statement_document doc, statement_env env);

    // The kind's opening; false when the dialog does not open (its reason was said).
    bool open(const std::string& kind);
    // `cmbTermijn`: another period chosen.
    void choose_period(int number);
    // The kind's preparation on "Afdrukken"; false stops it and leaves the dialog open.
    // `afdruk` becomes the kind handed on.
    bool prepare(const std::string& kind, print_view view, report_context& run, print_rows& rows);

    statement_page page;
    admi& administration() { return a_; }

private:
    bool open_termijnstaat();
    bool open_afrekenstaat(const std::string& kind);
    bool prepare_termijnstaat(print_view view, report_context& run, print_rows& rows);
    bool prepare_afrekenstaat(const std::string& kind, print_view view, report_context& run,
                              print_rows& rows);
    void prepare_overzicht(report_context& run, print_rows& rows);
    xbase::table* window_admi() const;
    void say(const std::string& text, const std::string& title, int style);

    xbase::session& s_;
    admi& a_;
    option_store& store_;
    settings& o_;
    statement_document doc_;
    statement_env env_;
};

} // namespace tarnok
