#pragma once
// A text typed into a detail box or list cell of a master-data window, stored without the
// window: into a field of the table's current row, by the field's kind. The window's own
// checks of a value come first; this adds the one rule every such window shares.

#include <string>

namespace xbase {
class table;
}

namespace tarnok {

struct typed_text_result
{
    bool stored = false;
    std::string refusal; // what the user is told, when the refusal has a message
};

// `typed` stored in `field` of the current row of `t` (figures as read, a logical from
// "J", a date as dd-mm-yyyy, else the text). With `unique_numbers`, a `nummer` that
// another row has is refused with "Dit nummer komt al een keer voor.". Nothing is stored
// past the last row or into a field the table lacks. The record pointer is kept.
typed_text_result store_typed_text(xbase::table& t, const std::string& field,
                                   const std::string& typed, bool unique_numbers);

} // namespace tarnok
