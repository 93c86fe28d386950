#pragma once
// What the weekly report shares with the daily report and the fill-in list: the front
// sheet of the day texts and the remark block of an item.

#include "reports/admin/admi_report.h"

#include <functional>

namespace tarnok {
struct print_row;
}

namespace tarnok::detail {

void set_section(print_job& job, const std::string& name);
// Units "GLD" and "EUR" (and, with `tail_amounts`, the units of the keys beginning "91")
// become the document's currency name.
void week_currency(print_job& job, bool tail_amounts = false);

// The part-21 rows under the page heading of part "00": with `work_administration` the
// captions and lines in column 1, otherwise each caption after its section number and
// every line in column 2.
void front_sheet(admi_report_run& run, bool work_administration);

// How an item's remark block is entered and what it gathers.
struct remark_rules
{
    bool flag_counts = true; // the remark flag alone enters the block
    bool day_remarks = true; // the remarks of the day records of the range follow
};
// The remark of the row's item record in italics in column 2, `page_when_full` before
// each piece; nothing without the record or when the rules keep it out.
void week_remark(admi_report_run& run, const print_row& row, remark_rules rules,
                 const std::function<void()>& page_when_full);

} // namespace tarnok::detail
