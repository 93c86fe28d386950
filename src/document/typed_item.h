#pragma once
// A number typed into the item-number column of part "23": the checks made before anything
// is asked or changed, and the two rows of a new item. The column decides what is asked and
// shifts items that are in the way; this is the part of it without a window.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::document {

// The entry the column works with: the first six characters typed, cut after a blank.
std::string item_entry(std::string_view typed);

// The refusal of `entry` (the text the user is told), or empty. Numbers the rules complete
// (929990, 919990) are written back into `entry`. `variation`: a contract variation is being
// added; `old` and `typed` (trimmed) when an item is renumbered.
std::string item_entry_refusal(xbase::table& t, const locals& l, bool variation,
                               std::string& entry, bool renumbering = false,
                               const std::string& old = {}, const std::string& typed = {});

// The first item head row of part "23" (all rows, filter lifted; with `variations_only` only
// variation items) whose key begins with `prefix`, in the table's order; 0 when none. The
// table stands where it stood.
long first_item_head(xbase::table& t, std::string_view prefix, bool variations_only = false);

// The refusal of the six-digit sub-item `entry` (sixth digit above 0) or empty: it needs the
// head row of its main item, or of the number two below (three below a sixth digit 2).
// `own` is the head row being renumbered, which is no main item of itself.
std::string sub_item_refusal(xbase::table& t, const std::string& entry,
                             const std::string& nota_key, long own = 0);

// The head row and the text row of the new item `number` (six characters or a tail's
// number; `key` the notice character or empty), taken from free rows: no text, the tail
// items in euro, the settlement code a calculation-only document or a budget gives.
void write_new_item(xbase::table& t, const std::string& number, const std::string& key);
// The same rows of a contract variation of item `number`, marked "*" and titled as one.
void write_variation_item(xbase::table& t, const std::string& number, const std::string& key);

// A new inspection point `number` of item `item` ("000000" the general points), as its
// sequence-number cell writes it on a new plan line; the refusal (the text the user is told)
// when the item has the number already, else empty and the point's row current.
std::string write_new_point(xbase::table& t, const std::string& item, const std::string& number);

} // namespace tarnok::document
