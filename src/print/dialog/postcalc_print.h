#pragma once
// The post-calculations of the print dialog: `nacalculatie`, worked out by the
// administration object, and `nacalculatie2`, whose work table the dialog fills. Opening
// sets up the period selection (billing period, week or the whole project) that the
// claims, budget and cost-split kinds share; "Afdrukken" sets the range, works out the
// revenue of the résumé and leaves the print-run values.

#include "document/admi.h"
#include "print/dialog/postcalc_table.h"
#include "platform/text/date.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

class option_store;
struct settings;
struct report_context;

// What the page "Nacalculatie" shows besides the options object.
struct period_page
{
    int termijn = 1; // `cmbTermijn`
    text::date startdatum, einddatum;
    std::vector<int> aweek;
    int week = 1; // `cmbWeek`
    text::date weekstart, weekeind;
    // The supplier choice of the second kind in the customer mode of the firm Pelgrun:
    // number and name of every row of the supplier table, in order of number.
    bool leverancier_shown = false;
    std::vector<std::pair<std::string, std::string>> leveranciers;
};

// Number and name of every row of the supplier table `reken`: the one open under that alias,
// else the file (none: no rows), in order of number.
std::vector<std::pair<std::string, std::string>> supplier_rows(xbase::session& s,
                                                               const std::filesystem::path& file);

// The period selection on the dialog's administration object, with the print copy `zp`
// selected: false when the administration refuses (it said why). Fills the period list,
// the default period and the week list of the page, counted to `today`.
// Without a day or week report yet the user is told so through `xakkoord` under `title`.
bool open_period_selection(
    xbase::session& s, admi& a, period_page& page, text::date today,
    const std::function<std::string(const std::string&, const std::string&, int)>& xakkoord,
    const std::string& title);
void choose_period(admi& a, period_page& page, int number);
void choose_week(admi& a, period_page& page, int week);

// The range of the period choice `nc_termijn` (1 the period, 2 the week, 3 the whole
// project from `whole_start` to `whole_end`) on the administration object.
void set_period_range(admi& a, const period_page& page, int nc_termijn, text::date whole_start,
                      text::date whole_end);
// The print-run values of the range: number, days and week texts.
void period_run_values(const admi& a, report_context& run);

bool postcalc_kind(const std::string& kind);

class postcalc_print
{
public:
    postcalc_print(xbase::session& s, admi& a, option_store& store, settings& options,
                   std::function<text::date()> today);

    bool open(const std::string& kind);
    void choose_period(int number);
    void choose_week(int week);
    // Choosing a supplier ticks "Alleen tarieven afdrukken van leverancier:".
    void choose_supplier(const std::string& number);
    bool prepare(const std::string& kind, report_context& run);

    period_page page;
    admi& administration() { return a_; }
    // The customer's relation database of the supplier voucher ("Pelgrun.mdb").
    std::filesystem::path relations;
    // What the work table of `nacalculatie2` reads.
    postcalc_sources sources;
    // The customer mode of the firm Pelgrun and its supplier table's file.
    bool pelgrun = false;
    std::filesystem::path reken;
    // Tells the user why the print stops (an information box).
    std::function<void(const std::string&)> inform;
    // The question box (text, title, style) for a refusal with its own title.
    std::function<std::string(const std::string&, const std::string&, int)> xakkoord;

private:
    double revenue();
    text::date today() const;

    xbase::session& s_;
    admi& a_;
    option_store& store_;
    settings& o_;
    std::function<text::date()> today_;
    postcalc_earned earned_;
};

} // namespace tarnok
