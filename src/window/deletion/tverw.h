#pragma once
// `tverw`, the delete procedure of a document window: removes the element at the current
// row of the document table (a part's content, a paragraph, a provision, an item with
// its deficodes and calculation lines, a heading, a deficode, a calculation line group)
// after its refusals and questions, records the before-image in the journal, takes
// priced items out of the totals and leaves the table on the row after the element.
//
// What callers rely on: with "yes" it asks (caption "Verwijderen") and opens its own undo
// step; with "no" it asks nothing and records into the caller's open step, except the
// emptying of a part, which makes a step of its own. False: refused or answered No,
// nothing changed, the caller sets its filter again. True: the filter of entry is set
// again and blanked rows are deleted.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/xbase/table.h"

#include <string_view>

namespace tarnok {

struct tverw_context
{
    xbase::table& doc;
    const tarnok::locals& l;
    undo_interface& journal;
    calc_interface& calc;
    // `oapp.global.v_isbestek` (a RAW catalogue is installed) and `issap`.
    bool v_isbestek = true;
    bool issap = false;
    // The ask mode of the references to deleted items, for one command (1: ask once).
    int verwijzingen = 1;
};

bool tverw(tverw_context& c, std::string_view talk = "yes");

// The name of a part in the caption of its emptying ("Deel 2.2" …, "Bestekdeel").
std::string part_name(std::string_view part, int catalogue_year);

} // namespace tarnok
