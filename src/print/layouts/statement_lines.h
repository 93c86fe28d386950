#pragma once
// The body lines of the administration's statements: the progress statement and weekly
// report (`termijnregel`, its part totals and closing amounts), the final account
// (`afrekenregel`, its totals and amount block) and the overview of periods and
// payments. Each prints at the job's current y in the column table `settabs` prepared
// for the report kind and leaves y there, except that a text too wide for its column
// goes on one line lower, where y then stands. The record lines read the current print
// row. Styles are switched off afterwards; the VAT code is drawn but not recorded.

#include "print/layouts/admi_line_rules.h"

#include <string>

namespace tarnok {

class print_job;

// One item, heading, overrun, extra claim or discount of the progress statement or the
// weekly report, in the full or (`a_samenvatting`) the summary layout.
void termijnregel(print_job& job);
// The part's caption at stop 2 and its total, bold, or a rule, in the part's column.
void termijnregeltotaal(print_job& job, const std::string& tekst, const bedrag_of_streep& bedrag,
                        const std::string& deel);
// A caption and the amounts before, in and up to the period in columns 2 to 4.
void termijnbedragregel(print_job& job, const std::string& tekst, const bedrag_of_streep& voor,
                        const bedrag_of_streep& in, const bedrag_of_streep& tm,
                        bool nul_tonen = false);
// One line of the final account, more and less work apart.
void afrekenregel(print_job& job);
void afrekenregeltotaal(print_job& job, const std::string& tekst, const bedrag_of_streep& meer,
                        const bedrag_of_streep& minder, const std::string& deel);
// A caption and one amount in column 2 (inner) or 3 (outer).
void afrekenbedragregel(print_job& job, const std::string& tekst, const bedrag_of_streep& bedrag,
                        int kolom, bool nul_tonen = false);

// One line of the overview of periods and payments: type 1 a period (year in bold when
// given, number, dates), 2 a total, 3 a settlement line whose `nummer` is its amount.
struct overzicht_bedragen
{
    double subtotaal = 0, staart = 0, meerwerk = 0, wijzigingen = 0, declaraties = 0,
           kortingen = 0;
};
void overzichttermijnregel(print_job& job, int type, const std::string& tekst, double nummer,
                           const std::string& vantm, const overzicht_bedragen& bedragen,
                           bool vet = false, bool streep = false);

} // namespace tarnok
