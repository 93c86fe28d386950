#pragma once
// The calculation's one interface for readers of outside files, which belong to the
// exchange with other packages; the document window installs them (`calc_window::
// readers`). Without one, the calculation says the reader is not in this version.

#include "calc/calc.h"

#include <optional>
#include <string>
#include <vector>

namespace xbase {
class session;
}

namespace tarnok {

class master_data;

// A material list read for one item: its elements as build-up lines, and the codes that
// matched no element ("Tarief <code> is niet gevonden in de stamgegevens", one a line).
struct material_list
{
    std::vector<cost_line> lines;
    std::string log;
};

class outside_readers
{
public:
    virtual ~outside_readers() = default;
    // `imp_materiaallijst`: the elements of the list `file` looked up in the master
    // elements of calculation set `calcset` at level "00", for an item of quantity
    // `item_quantity`. Nothing when the file is no readable material list.
    virtual std::optional<material_list> imp_materiaallijst(const std::string& file,
                                                            double item_quantity, double calcset,
                                                            master_data& data) = 0;
    // `imp_excel`: the workbook `file` in the build-up layout into the open table `alias`,
    // elements of calculation set `calcset`; false when the workbook cannot be read.
    virtual bool imp_excel(xbase::session& s, const std::string& alias, const std::string& file,
                           double calcset, master_data& data) = 0;
};

} // namespace tarnok
