#pragma once
// The numbering of a document window: proposing the number of a new item (part "23") or
// provision (part "30"), making room for it by shifting the numbers after it, and moving
// an item or heading to another number with everything that hangs on it (its rows, the
// references to it in texts, its formulas, prices and quantities).
//
// What callers rely on: every operation leaves the document table on the row, with the
// order and filter, it found; the caller opens the undo step and these operations add
// their actions to it, so that undoing the step restores every row. No number ever ends
// up on two items: a move or shift that would do so is refused before anything changes.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/xbase/table.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarnok {

struct numbering_context
{
    xbase::table& doc;
    const tarnok::locals& l;
    undo_interface& journal;
    calc_interface& calc;
    // `testforeditobject`: true while an in-place cell editor stays open.
    std::function<bool()> editor_open = [] { return false; };
    // The number dialog (proposal, width): the number chosen, empty when cancelled; asked
    // only while `ispostnummervragen` is on.
    bool ispostnummervragen = false;
    std::function<std::string(const std::string&, int)> frmpostnummer{};
    // The grid's input column holds a new entry not stored yet (`kolom.nieuw`).
    bool adding = false;
    int cursor_top = 0;
    // The RAW catalogue of the document's year (order `cat_h` on `hoofdcode`); may be null.
    xbase::table* cat = nullptr;
    std::function<std::string()> createguid{};
    // The repaint of the window (`mypaint`) and whether Escape was the last key pressed.
    std::function<void()> mypaint{};
    bool last_key_escape = false;
};

// `getnewpostnr`: the proposed number of a new item (sub-item with `follow_on`); empty
// when the number dialog was cancelled.
std::string getnewpostnr(numbering_context& c, bool follow_on = false);
// `insertpost`: room made at `start` by moving the items from there up by `step`. False
// only while a cell editor stays open.
bool insertpost(numbering_context& c, const std::string& start, int step);
// `insertpost` at each (number, step) in turn where some item is in use at the number
// then, as a paste of a run of items does; the document ends as after those calls, each
// item moved once from its old number to its last.
bool insertposts(numbering_context& c, const std::vector<std::pair<std::string, int>>& places);
// `omnummer`: 1 done (or nothing to do), 2 refused or declined.
int omnummer(numbering_context& c, bool no_paint, const std::string& old_number,
             const std::string& new_number, const std::string& nota_key = {},
             bool new_item = false);
// Re-points the formula of the current row when it belongs to a sub-item: every reference
// in braces names the line identifier of the main item's head row (the formula is emptied
// when there is no main item).
void repoint_formula(numbering_context& c);

// `getnewbepalingnr`: the proposed article number (six digits).
std::string getnewbepalingnr(numbering_context& c);
// `frmbestek.insertbepaling` and `insertlid`: room made at an article or clause. False
// only while a cell editor stays open.
bool insertbepaling(numbering_context& c, const std::string& start, int step);
bool insertlid(numbering_context& c, const std::string& start, int step);
// `getnewtussenbepalingnr`: a free number of two (chapter) or four (paragraph) digits for
// the pasted chapter or paragraph key; empty when there is none.
std::string getnewtussenbepalingnr(numbering_context& c, const std::string& pasted_key);

} // namespace tarnok
