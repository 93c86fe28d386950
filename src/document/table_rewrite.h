#pragma once
// A structure change of a document table that cannot leave it half written: the new
// table is written beside the old one and put in its place only when it is complete.

#include "platform/xbase/session.h"

#include <functional>
#include <string_view>
#include <vector>

namespace tarnok::document {

// Rewrites the table open under `alias` with the fields `fields` in the older variant;
// values are taken over by field name and converted by kind (a narrower character field
// is cut). Deleted rows are left out. `fill`, when given, runs on the new table
// positioned on each record in turn, before the new table is put in place.
//
// On success the table is open again under `alias` in `mode`, selected, without index
// tags (its index file is gone: the caller rebuilds the tags). Any failure before the
// swap leaves the old files untouched and the table open as it was, and is thrown on.
void rewrite_beside(xbase::session& s, std::string_view alias,
                    const std::vector<xbase::field_def>& fields,
                    const std::function<void(xbase::table& fresh)>& fill, xbase::open_mode mode);

// The record number that row `n` of `t` gets from a rewrite, which leaves deleted rows
// out: asked before the rewrite. A deleted row answers the live row after it.
long recno_after_rewrite(xbase::table& t, long n);

} // namespace tarnok::document
