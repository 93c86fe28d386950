#pragma once
// The site records of a running contract in print: the weekly report (`weekrapport`, of a
// week or of one day), the day report (`dagrapport`) and the fill-in list (`invullijst`).
// Opening fills the week and day lists from the print copy `admi` and loads the kind's
// options; "Afdrukken" makes the print line table: through the dialog's administration
// object for the weekly report and the fill-in list up to a week, from the print copies
// `zp` and `admi` for the day report and the empty fill-in list.

#include "document/admi.h"
#include "platform/text/date.h"
#include "print/dialog/statement_print.h"

#include <string>
#include <vector>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class option_store;
struct settings;
struct print_rows;
struct report_context;

// What these kinds read of the document window.
struct site_report_document
{
    std::string alias; // the window's table; its administration table is alias + "admi"
    bool s_deelopdracht = false;
    int admi_korting = 0;
    bool admi_nacalc3 = false; // a work-report administration
    text::date fold_datum;     // the window's current administration date
    int postext = 0;           // an item carries an alternative item number
};

// What these kinds read of a document window with the settings `l`.
site_report_document site_report_document_of(const locals& l, const std::string& alias);

// What the kinds' pages show besides the options object.
struct site_report_page
{
    int rapport = 1; // `opgRapport`: 1 a week, 2 a day
    std::vector<int> aweek;
    std::vector<text::date> adag; // the dates with entries, ascending
    int week = 1;                 // `cmbWeek`
    text::date dag;               // `cbmDagen`
    int lntonen = 1;              // `opgLntonen` of the weekly report
    bool lntonen_choices = true;  // choices 2 to 4 enabled
    bool splitsen_enabled = true, overdik_enabled = true;
    std::string lntonen3; // the third choice's caption
    int invul_tonen = 1;  // `opgLntonen` of the fill-in list
    int invul_week = 1;   // `txtWeek`
    std::string voorblad;
};

bool site_report_kind(const std::string& kind);

class site_report_print
{
public:
    site_report_print(xbase::session& s, admi& a, option_store& store, settings& options,
                      site_report_document doc, statement_env env);

    // The kind's opening; false when the dialog does not open (its reason was said).
    bool open(const std::string& kind);
    // The user chose a week, a day or one of "Week:" and "Dag:".
    void choose_week(int week);
    void choose_day(text::date day);
    void choose_rapport(int rapport);
    // The kind's preparation on "Afdrukken"; false stops it.
    bool prepare(const std::string& kind, report_context& run, print_rows& rows);

    site_report_page page;
    const site_report_document& document() const { return doc_; }

private:
    bool open_weekrapport();
    bool open_dagrapport();
    bool open_invullijst();
    void load_dag();
    void refresh_lntonen();
    bool prepare_weekrapport(report_context& run, print_rows& rows);
    bool prepare_dagrapport(report_context& run, print_rows& rows);
    bool prepare_invullijst(report_context& run, print_rows& rows);
    std::vector<print_row> thinned(std::vector<print_row> r) const;
    int day_position() const;
    xbase::table* window_admi() const;

    xbase::session& s_;
    admi& a_;
    option_store& store_;
    settings& o_;
    site_report_document doc_;
    statement_env env_;
    std::string kind_;
};

} // namespace tarnok
