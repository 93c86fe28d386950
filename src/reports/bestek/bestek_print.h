#pragma once
// The builders of the bestek family that the preview's action 1 runs: `maakrapport`
// draws the bestek ("bestek"), the estimate ("calculatie") or the estimate per
// business unit ("calculatievorad") of the job's document window and numbers its pages;
// `bstk_bestek` is one pass over a selection of the document. They read the document
// table of the job's host and never change it: what a print writes of the document lies
// in the window's `locals` (the framework totals, each business unit's last page). The
// print copy is the job's `rawtemp`; it is empty again when the driver returns.

#include <string>

namespace tarnok {

class print_job;

// The page totals of the numbering pass: `lntotaal1` to `lntotaal3` end the numbering
// ranges, `lntotaal0` the free part before the estimate per business unit.
struct page_totals
{
    int lntotaal0 = 0, lntotaal1 = 0, lntotaal2 = 0, lntotaal3 = 0, lntotaal4 = 0;
};

// What a report leaves for the preview window: the contents pages, moved to the front by
// the driver. Whether the spreadsheet output is offered is the job's `exceluitvoer`.
struct bestek_window_state
{
    int inhoudeerste = 0, inhoudlaatste = 0;
};

// Draws the report of `afdruk` of the job's options and numbers its pages; a code other
// than the three above draws nothing. Options, the document table and its record are as
// before afterwards, but for `c_geenprijspereenheid`, the tenderers and the report code
// that the builders write.
void maakrapport(print_job& job, bestek_window_state& window);

// One pass: the selection `lcselectie` ("", "vrijvoor", a business unit, "vrijna") of the
// document printed behind what the job holds, a new page first when `llnewpage`. True
// when a line was printed.
bool bstk_bestek(print_job& job, page_totals& totals, bestek_window_state& window, bool llnewpage,
                 const std::string& lcselectie);

// The page-number pass over the finished document (see `maakrapport`), for the drivers of
// other reports too.
void number_pages(print_job& job, const page_totals& totals, const bestek_window_state& window);

// The tender documents ("inschrijfstaat"): the tender form, the schedule's cover, the
// schedule and the contribution form. `lntotaal1` ends 0, `lntotaal2` at the tender form's
// last page, `lntotaal3` and `lntotaal4` at the last page printed.
void bstk_inschrijfdocumenten(print_job& job, page_totals& totals);

// The materials list ("bouwstoffen") and the error report ("foutrapport") of part "23";
// `lntotaal1` ends at the last page.
void bstk_bouwstoffen(print_job& job, page_totals& totals);
void bstk_foutrapport(print_job& job, page_totals& totals);

// What the inspection-plan builders tell each other: `eerstepagina` is true until a section
// of the job has printed something.
struct plan_state
{
    bool eerstepagina = true;
};
// The inspection plan ("keuringsplan..."), the plan within the bestek
// ("keuringsplanbestek") and the plan's documents of part "68" behind either; each leaves
// `lntotaal1` at the last page (the documents, when switched off, leave it alone).
void kp_keuringsplan(print_job& job, page_totals& totals, plan_state& state);
void kp_keuringsplanbestek(print_job& job, page_totals& totals, plan_state& state);
void kp_documenten(print_job& job, page_totals& totals, plan_state& state);

} // namespace tarnok
