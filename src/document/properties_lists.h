#pragma once
// The two keyed lists of part "03" that the properties dialog edits: the extra
// information ("info" rows) and the formula parameters ("para" rows). The dialog edits a
// copy in memory; OK replaces the document's rows by it, numbered from "0000" in the
// order shown, and recomputes the formulas of changed and removed parameters.

#include "document/calc_interface.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct keyed_entry
{
    int regelnr = 0;        // the sequence ("Volgnr"); 0 for parameters
    std::string indicatief; // the key the row had when loaded
    std::string kenmerk;    // the name, at most 24 characters
    std::string inhoud;     // the content or value, without CR and LF
    bool vast = false;      // a fixed row
};

// The "info" rows in key order, numbered 1, 2, ...; one empty row with "nieuw" when there
// are none. The table's filter must be clear.
std::vector<keyed_entry> read_extra_info(xbase::table& t);
// The "para" rows in key order, as they are.
std::vector<keyed_entry> read_parameters(xbase::table& t);

// The "info" rows replaced by the named entries, in sequence order.
void write_extra_info(xbase::table& t, const std::vector<keyed_entry>& entries);
// The "para" rows replaced by the named entries, the first of a name only. When the page
// was edited (`wijzigparameters`) the formulas of every stored name are recomputed, and
// in any case those of names that went; each with the table at `record` first.
void write_parameters(xbase::table& t, const std::vector<keyed_entry>& entries,
                      bool wijzigparameters, long record, calc_interface& calc);

} // namespace tarnok
