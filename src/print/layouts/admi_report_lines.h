#pragma once
// The body lines of the administration's site and cost reports: the day report, the
// fill-in list with its writing line, the item book, the variance analysis against the
// estimate, the risk-settlement base data and the cost split. Each prints at the job's
// current y in the column table `settabs` prepared for the report kind and leaves y
// there, except where a text goes on on the next lines (then y stands on the last).
// The day report, fill-in list and variance analysis read the current print row; the
// others print what they are given. Styles are switched off afterwards.

#include <string>

namespace tarnok {

class print_job;

void dagrapportregel(print_job& job);
void invullijstregel(print_job& job);
// Type 1 the item line, 2 a production row (week and quantity), 3 the item's total
// (`verwerkt` the total).
void postenboekregel(print_job& job, int type, const std::string& nummer,
                     const std::string& tekst, const std::string& eenheid, double hoeveelheid,
                     const std::string& code, const std::string& gereed,
                     const std::string& week, double verwerkt);
// Action 1 on an item's first text row (the row before it its head row): the item line,
// its amounts added to the caller's totals (not for the total item 919990); action 2 the
// total line of those totals.
void verschilanalyseregel(print_job& job, int actie, double& admitotaal, double& calctotaal);
// Types 1 and 2 grouped by index product (heading, item), 3 and 4 by item (heading,
// product).
void risicobasisregel(print_job& job, const std::string& nummer, const std::string& tekst,
                      const std::string& datum, double inschrijving, double product,
                      double percentage, int type);
// Level 1 bold, 2 italic, 0 and 3 plain; the columns follow `a_budgetuitdraai`.
void admibudgetregel(print_job& job, int niveau, const std::string& nummer,
                     const std::string& tekst, double bedrag, double bedrag2, bool totaalregel,
                     double bedrag3 = 0);

} // namespace tarnok
