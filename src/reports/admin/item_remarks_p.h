#pragma once
// The remarks of the statements' items: the item's first record in the window's live
// administration table (order `pd`, the item number and its variation flag), and a
// remark printed in italics in the text column.

#include "reports/admin/admi_report.h"

#include <functional>
#include <string>

namespace xbase {
class table;
}

namespace tarnok {
struct print_row;
}

namespace tarnok::detail {

// Calls `found` positioned on the item's record; nothing when there is none. The table's
// position is kept.
void with_item_record(admi_report_run& run, const print_row& row,
                      const std::function<void(xbase::table&)>& found);
// One line per piece that fits the text column; `page_when_full` before each.
void print_remark(print_job& job, const std::string& remark,
                  const std::function<void()>& page_when_full);

} // namespace tarnok::detail
