#pragma once
// The calculation reports of the preview's action 4: `maakrapportcalc` runs the builder of
// the report code of the job's options ("controlecalc", "budget", ...) on the job's
// document window and numbers its pages. The builders read the document table and never
// change it; the options they write (title, tariff breakdown) stay in the job's options.

#include "print/dialog/report_builders.h"

#include <string>

namespace tarnok {

class print_job;

// The driver: nothing is started when the document has an item twice (its check has told
// the user); the document table's order, filter and record are as before afterwards.
void maakrapportcalc(print_job& job);

// The builders the driver runs on the started document.
void calc_controle(print_job& job);
void calc_budgetten(print_job& job);
void calc_samenvatting(print_job& job);
void calc_tarievensamenvatting(print_job& job);
void calc_dekking(print_job& job);
// The tariff overview of the job's breakdown, for the business unit of row `unit` of
// `opslagen` (0: none); false when that unit has no calculation lines.
bool calc_tarieven(print_job& job, int unit = 0);
void calc_kostenoverzichtvorad(print_job& job);
void calc_vorda(print_job& job);

// The page-number pass of the calculation reports: one range, "Bladnr. n [van m]" at the
// right margin of every page, then the logo and the duplex mode.
void number_calc_pages(print_job& job);

class calc_report_builders : public report_builders
{
public:
    explicit calc_report_builders(report_builders* next = nullptr) : next_(next) {}
    void build(int action, print_job& job, const std::string& memo,
               const std::string& title) override;

private:
    report_builders* next_;
    no_report_builders neutral_;
};

} // namespace tarnok
