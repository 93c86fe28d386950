#pragma once
// The other administration kinds of the print dialog: the tender prices
// (`inschrijfprijzen`), their variance analysis (`verschilanalyse`), the item book
// (`postenboek`), the extra claims (`extradeclaraties`), the risk settlement's base data
// (`risicobasis`) and settlement (`risicoregeling`, `risicoregelingraam`), the budgets
// (`admibudget`) and the cost split (`kostenverdeling`). Opening loads the kind's options
// and period choice; "Afdrukken" leaves the print line table and the print-run values.

#include "document/admi.h"
#include "print/dialog/postcalc_print.h"
#include "print/dialog/statement_print.h"

#include <functional>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

class option_store;
struct settings;
struct print_rows;
struct report_context;

// What these kinds read of the document window.
struct admin_kinds_document
{
    std::string alias;    // the window's table; its administration table is alias + "admi"
    bool s_admin = false; // the administration is definitive
    int postext = 0;      // an item carries an alternative item number
};

struct admin_kinds_page
{
    period_page period;              // the period choice of the claims and budgets
    std::vector<std::string> groups; // `cboPeriode`: the risk settlement's groups
    int group = 0;                   // the chosen group (1 the first)
    bool budget_choices = true;      // `opgBudget` options 2 to 4 enabled
    std::string voorblad;
};

bool admin_kinds_kind(const std::string& kind);

// The risk settlement's groups of three periods up to the last fixed period n.
std::vector<std::string> risk_groups(int n);

class admin_kinds_print
{
public:
    admin_kinds_print(xbase::session& s, admi& a, option_store& store, settings& options,
                      admin_kinds_document doc, statement_env env);

    bool open(const std::string& kind);
    void choose_period(int number);
    void choose_week(int week);
    bool prepare(const std::string& kind, report_context& run, print_rows& rows);

    admin_kinds_page page;
    admi& administration() { return a_; }

private:
    bool open_risk();
    void set_range(bool whole_to_today);
    void run_values(report_context& run) const;
    void prepare_kostenverdeling(report_context& run, print_rows& rows);
    text::date today() const;
    xbase::table* window_admi() const;

    xbase::session& s_;
    admi& a_;
    option_store& store_;
    settings& o_;
    admin_kinds_document doc_;
    statement_env env_;
};

} // namespace tarnok
