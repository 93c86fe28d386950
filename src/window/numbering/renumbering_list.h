#pragma once
// The list of the renumbering dialog: the items and headings of part "23", the paragraphs
// of parts "10", "11" and "21" or the chapters, paragraphs and articles of part "30", each with
// its number in the document and the new number the user gives it. The list lives in
// memory, so the program's own clipboard is left alone; the document changes only when
// the list is applied, in one undo step.

#include "window/numbering/numbering.h"

#include <string>
#include <vector>

namespace tarnok {

struct renumber_entry
{
    std::string nieuw, origineel; // two characters (parts 10, 11, 21) or six, blank-padded
    std::string tekstrtf, omschr;
};

class renumbering_list
{
public:
    // The entries of the part of the document's current row, in the order of their
    // numbers; the current row stays.
    renumbering_list(xbase::table& doc, const tarnok::locals& l);

    // The refusal to open: a definitive administration keeps its rows under the numbers.
    static std::string refusal(const tarnok::locals& l);

    // "10", "11", "21", "30" or "23" (any other part lists the items).
    const std::string& part() const noexcept { return part_; }
    std::string title() const;
    // The digits the new number of the entry may have.
    int width(const renumber_entry& e) const;

    // The new number typed for entry `i`: false (with the message shown) when refused,
    // the entry keeping its number. A shorter number may carry the entries under the old
    // one along, when the user agrees.
    bool set_new(std::size_t i, const std::string& typed);
    // Numbers the items under `prefix` ("-1": all) consecutively in the order of their new
    // numbers; false, the list unchanged, when a level would need more digits.
    bool opeenvolgend(const std::string& prefix);
    // Writes the list into the document in one undo step; false, nothing changed, when a
    // new number occurs twice (said).
    bool apply(numbering_context& c);

    std::vector<renumber_entry> entries;

private:
    std::string part_;
};

} // namespace tarnok
