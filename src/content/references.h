#pragma once
// Content operations that keep a document consistent after items change:
// `verwijzingenomnummeren` rewrites references to a renumbered or deleted item in the
// texts of parts "23" and "30"; `gelijk60` keeps the three variation registration
// forms ("10", "15", "20") equal. Both work on the document table at its current row
// and leave it there, with its order and filter.

#include "document/undo_interface.h"
#include "platform/xbase/table.h"

#include <string_view>

namespace tarnok {

// Ask modes of `verwijzingenomnummeren`: passed by reference so one command asks once.
enum verwijzing_vragen { verwijzing_niet = 0, verwijzing_vragen = 1, verwijzing_vervangen = 2 };

// Replaces every six-character reference to `tcoud` (not touching a digit on either
// side) by `tcnieuw`, or by "******" for a deleted item, in `tekstrtf` of the rows of
// parts "23" and "30" the table's filter shows, except calculation, plan, filler and
// cost-split rows. Before the first replacement in a row the open undo step records
// the row's item or article ("VERVANGTEKST"). With mode 1 and stars it first asks
// "Moeten verwijzingen ... vervangen worden door sterretjes (******)?": yes makes the mode
// 2, anything else 0 and nothing more is rewritten. Headings (fewer than six
// characters) and empty numbers are never rewritten.
void verwijzingenomnummeren(xbase::table& doc, undo_interface& journal, std::string_view tcoud,
                            std::string_view tcnieuw, int& tnomnummeren);
void verwijzingenomnummeren(xbase::table& doc, undo_interface& journal, std::string_view tcoud,
                            std::string_view tcnieuw);

// On a row of form "10", "15" or "20" of part "60": the lines (line number 1 and up) of
// the other two forms are replaced by copies of this form's lines; their head rows stay.
// The open undo step records both forms' rows first, and a form that gains a line under a
// new key as a new form, so undoing restores all three.
// Any other row: nothing.
void gelijk60(xbase::table& doc, undo_interface& journal);

} // namespace tarnok
