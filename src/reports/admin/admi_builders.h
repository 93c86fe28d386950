#pragma once
// The administration report builders of the frame and what they share: the cover page,
// the plain item texts and the signature page. Each builder draws from the current print
// position on the run's job.

#include "reports/admin/admi_report.h"

#include <string>

namespace tarnok {

struct print_rows;

// The typed cover text (part "10" rows, `a_voorblad`): the heading of part "00", its
// lines in the text column, each followed by `gap` empty lines; the rows are deleted
// afterwards and a new page begins. Nothing without a cover.
void voorblad(admi_report_run& run, int gap);

// Every row of part "23" or higher gets as text the first 50 characters of its rich
// text's plain text, tabs as three blanks; the first row becomes current.
void converttekst(print_rows& rows);

// The signature page: a new page under the report code `lcafdruk` (empty: the current
// one) with the blocks of `lnondertekening` (1 to 7), or the document's own text of its
// "OPM" record. It and any page after it carry no footer lines.
void ondertekening(admi_report_run& run, int lnondertekening, const std::string& lcafdruk);

void admi_eindafrekening(admi_report_run& run);
void admi_verschilanalyse(admi_report_run& run);

} // namespace tarnok
