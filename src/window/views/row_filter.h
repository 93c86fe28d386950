#pragma once
// The row filter of a document window: which rows of the document table the grid shows
// in the current module and view. The filter is an engine expression over the table, so
// that it is stored in `fold_scope` as text and every walk through the table honours it.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <string>

namespace tarnok::views {

// What of the document table, besides the view flags, the filter depends on.
struct table_traits
{
    bool has_verborgen = false;    // a numeric column `verborgen` (layered calculation)
    bool calculation_only = false; // `defi_inh` three wide
};
table_traits traits_of(const xbase::table& t);

// The filter expression for the module and view flags of `l`; empty shows every row.
std::string scope_filter(const tarnok::locals& l, const table_traits& traits);

// Builds the filter, stores it in `fold_scope`, sets it on `t` and leaves `t` on a visible
// row: the current row's zp1 key when it still shows, else the first visible row of the
// same part with the same six, then two, first characters of `indicatief`, then of the
// part, then of part "05"; a head row found so is passed for the row after it.
// The filler rows are the caller's (they are rebuilt before this).
void apply_scope(xbase::table& t, tarnok::locals& l);

} // namespace tarnok::views
