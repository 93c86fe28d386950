#pragma once
// The lines of the reports that list an estimate's tariffs (the check report and the
// tariff overviews): `tariefregel` in one of twenty styles (tariff and item lines, group
// headings, subtotals and totals), `tariefregeluitgebreid` one row of the extended totals
// overview. They place texts in the column table `settabs` prepared for the report, at
// the current y; a description too wide for its column goes on one line lower, where y
// then stands. Bold is off afterwards.

#include <string>

namespace tarnok {

class print_job;

// One line in a style (0 when left out: tariff lines and group headings of the six-column
// overviews). Styles 14 to 20 also take the price excluding surcharge and whether the
// amount gets a rule.
void tariefregel(print_job& job, const std::string& nummer, const std::string& omschrijving,
                 const std::string& eenheid, double hoeveelheid, double prijs, double bedrag,
                 int stijl = 0, double prijsexcl = 0, bool streep = false);
// The current print row of the extended totals overview: a tariff kept in the document
// (part "80") with its base price and surcharges, or a free tariff of a build-up line.
void tariefregeluitgebreid(print_job& job, double hoeveelheid, double bedrag, double aandeel);

} // namespace tarnok
