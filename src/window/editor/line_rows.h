#pragma once
// Inserting and deleting rows of a line group: the rows of one part, `indicatief`,
// `hoofdcode`, `defi_inh` and `wpakket` (part 40 leaves `defi_inh` out), numbered by
// `regelnr` from 0 (head row) and 1 (first text row). Where an item's user rows follow
// its fixed rows, only the free rows (`aard_regel` "9", a tariff line's "W") move.

#include "platform/xbase/table.h"

namespace tarnok::line_rows {

// Inserts row n+1 into the group of the current row of `t`, moving the rows numbered n+1
// and up one further. `layered`: the document's calculation has levels. The table's
// filter and current record are put back.
void regelinvoegen(xbase::table& t, double n, bool layered);

// Deletes the current row, numbered n, and closes the gap in its group; the record
// pointer goes back to the deleted record.
void regelwissen(xbase::table& t, double n);

} // namespace tarnok::line_rows
