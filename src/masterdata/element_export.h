#pragma once
// The element exports of the element window: the program's master-data exchange file
// (root `tarnok-impex-v2.3`) of one calculation set over every level, and the classic .xls
// spreadsheet of the elements a filter shows. Both are written to a temporary file that
// replaces the target only when complete; a failure keeps the old file.

#include "platform/text/date.h"

#include <filesystem>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

// Shared with the reader of the exchange file.
extern const char* const exchange_namespace;
extern const char* const exchange_schema_location;

struct exchange_options
{
    bool prices = true; // false: no `prijs`, `brutoKostprijs`, `kostprijsOpslag`
    bool erp = false;   // the `vrijeVelden` of the ERP fields
    text::date today = text::date::today();
};

// Writes the exchange file of the set from `tari`, `pm`, `calcsets` and `nivo` of the
// session; `tari`'s filter and position are kept. The error text when it failed.
std::string write_exchange_file(xbase::session& s, double calcset,
                                const std::filesystem::path& file,
                                const exchange_options& options = {});

// The spreadsheet of the elements `tari` shows, in number order, with the column names
// as its first row. The error text when it failed.
std::string write_element_sheet(xbase::session& s, const std::filesystem::path& file);

// The columns of the spreadsheet, in their order.
const std::vector<std::string>& element_sheet_columns(bool with_sapartike2);

} // namespace tarnok
