#pragma once
// The cell rules of the day registration (`pgProjUren`), without the page: a value typed
// in a cell of the current work-table row is checked against the master tables, the row
// filled from the employee, machine or tariff it names and marked changed for
// `store_projuren`. The page and whoever else types day rows store through here.

#include "platform/xbase/table.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

class calc_interface;

// What the day rows look up in; a table left out checks nothing.
struct day_lookups
{
    xbase::table* ukrb = nullptr; // the latest own price of a tariff
    xbase::table* medew = nullptr;
    xbase::table* machine = nullptr;
    // The prices of tariffs (none: only the master tariffs price) and the master tables:
    // tariffs (`tari`, order `tari_c`), suppliers and work kinds.
    calc_interface* calc = nullptr;
    xbase::table* tari = nullptr;
    xbase::table* reken = nullptr;
    xbase::table* werksrt = nullptr;
    xbase::table* document = nullptr; // whose items the rows name
    std::string project;
};

// A tariff of the master data: set written 6 wide, then the number.
struct master_tariff
{
    std::string opmerking, eenheid, leverancr;
    double bedrag = 0;
};
std::optional<master_tariff> tariff_in(xbase::table* tari, double set, const std::string& number);

// The live master row whose `nummer` is the value: trimmed text, or a number for a
// numeric `nummer` (work kinds).
bool find_master(xbase::table& m, const std::string& value);

// The item of the row in the document: found, its work kind (not 0) into the row.
bool day_item_rule(const day_lookups& env, xbase::table& t, const std::string& item);

// The empty row the page's append adds below the work table's rows, left current for its
// cells to be typed.
void append_day_row(xbase::table& ukraw);

// `typed` in `field` of the work table's current row by the cell's rule; false when the
// rule refused it (the row unchanged, `refused` says why when there is a note).
bool store_day_cell(const day_lookups& env, xbase::table& ukraw, std::string_view field,
                    const std::string& typed, std::string* refused = nullptr);

} // namespace tarnok
