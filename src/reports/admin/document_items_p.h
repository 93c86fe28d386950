#pragma once
// What the reports that read the live document rather than the dialog's print lines share:
// the item rows of part "23" taken from the window's document table, the head rows'
// alternative numbers and heading texts handed to their first text lines, and memo texts
// cut into lines.

#include "reports/admin/admi_report.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok::detail {

std::string field_text(const xbase::table& t, std::string_view name);
double field_number(const xbase::table& t, std::string_view name);

// Heads (line 0) and first text lines (line 1) of the items and headings of part "23"
// with position code "00", without contract variations and sub-items, in order zp1, as
// the print line table (which is emptied first); with `variations` the contract variations
// too. The document table keeps its position.
void fill_item_rows(admi_report_run& run, bool variations = false);

// Every unit "GLD" or "EUR" of the print rows becomes the document's currency name.
void currency_units(print_rows& rows, const std::string& valuta_short);

bool is_heading(const print_row& r);

// Every row of a master table: the session's table under `alias` when open, else the file
// `file` of the data folder read once; nothing when neither is there.
void each_master_row(const admi_report_run& run, const std::string& alias,
                     const std::string& file, const std::function<void(xbase::table&)>& row);

// Every first text line's head row takes its alternative number; a heading's first text
// line takes the heading's rich text.
void take_heads(print_rows& rows);

// Word-wrapped lines of at most `width` characters (carriage returns and line feeds end
// a line); a word longer than the width is cut. An empty text is one empty line.
std::vector<std::string> memo_lines(std::string_view text, std::size_t width);

} // namespace tarnok::detail
