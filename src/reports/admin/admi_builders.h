#pragma once
// The administration report builders of the frame and what they share: the cover page,
// the plain item texts and the signature page. Each builder draws from the current print
// position on the run's job.

#include "platform/text/date.h"
#include "print/layouts/statement_lines.h"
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

// The period of a progress statement as the overview lists it: its dates and amounts
// from the statement, not from its record.
struct overzicht_termijn
{
    int nummer = 0;
    text::date start, eind;
    overzicht_bedragen bedragen;
};

// The overview of periods and payments: periods 1 to the last saved one, or, inside a
// progress statement, 1 to the statement's period. Without a start of work it says so and
// draws nothing.
void admi_overzichttermijnen(admi_report_run& run, const overzicht_termijn* termijn = nullptr);
// The progress statement of the job's period: its item pages (unless only the amount page
// is asked), the amount page, the overview up to the period and the signature page.
void admi_termijnstaat(admi_report_run& run);
// The settlement statement; it sets the run's page count to the pages up to its signature
// page, so that its VAT explanation after them is not numbered.
void admi_afrekenstaat(admi_report_run& run);
void admi_eindafrekening(admi_report_run& run);
void admi_verschilanalyse(admi_report_run& run);

// The general data of the contract and, unless only they are asked, the tender-price
// table rebuilt from the live document, its contract sum and VAT and a signature box.
void admi_inschrijfprijzen(admi_report_run& run);
// Every item of the live document with the quantities its day records booked, by date and
// week, its remarks and its total.
void admi_postenboek(admi_report_run& run);
// The budget items of the dialog's print lines: budget, quantities booked, the unit price
// that follows and the amount used, with their totals.
void admi_budgetten(admi_report_run& run);
// The cost-split rows of the live document by cost centre and cost kind, in one of the
// four views (`a_budgetuitdraai`), with their totals.
void admi_kostenverdeling(admi_report_run& run);
// The weekly report of the dialog's week (or day): the front sheet of the day texts, the
// items part by part with their totals, the back sheet and the signature page.
void admi_weekrapport(admi_report_run& run);
// The items with a day record on the dialog's day, after the day's texts; every page is
// numbered.
void admi_dagrapport(admi_report_run& run);
// The site's form: every item with a writing line, after six sections of writing lines.
void admi_invullijst(admi_report_run& run);
// The extra claims of the dialog's range with their total; other rows are removed.
void admi_declaraties(admi_report_run& run);
// The site hut's week from the work-report table at the top of the weekly report's
// front sheet; the report code is "week" again afterwards.
void admi_weekrapportkeet(admi_report_run& run);
// The post-calculation of the dialog's work table: budgeted against actual cost per
// tariff, item or work kind, the résumé, or one supplier's voucher; the table is deleted.
void admi_nacalculatie(admi_report_run& run);
// The risk shares agreed for the contract, grouped by index product or by item.
void admi_basisgegevensrisicoregeling(admi_report_run& run);
// The settlement of one risk period from the rows its preparation left in `_rawtemp`:
// per product, share, period and month, with totals and the tail-cost surcharge.
void admi_risicoregeling(admi_report_run& run);

} // namespace tarnok
