/*
 * Stores a typed text in a field of the current row, after an optional check that a number is not
 * in use yet. The check walks the whole table under a guard and runs before the write, so a
 * refusal changes nothing and the write still meets the row the caller stood on.
 */
#include "masterdata/typed_text.h"

#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// Another row of `t` has the number: as a figure in a numeric field (an empty one is 0),
// else as text without trailing blanks.
bool number_taken(xbase::table& t, const std::string& typed)
{
    const long here = t.recno();
    const bool numeric = t.field(t.require_field("nummer")).type != xbase::field_type::character;
    const xbase::position_guard keep(t);
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip(1)) {
        // The current row is left out, so typing its own number again is no duplicate.
        if (t.recno() == here) continue;
        // In a numeric field "007" equals 7. In a text field leading blanks and zeros do count.
        const bool same = numeric ? number_of(t, "nummer") == text::val(typed)
                                  : text::rtrim(t.get("nummer").as_string()) == text::rtrim(typed);
        if (same) return true;
    }
    return false;
}

} // namespace

typed_text_result store_typed_text(xbase::table& t, const std::string& field,
                                   const std::string& typed, bool unique_numbers)
{
    // This refusal has no message: the caller sees stored false with an empty text.
    if (t.eof() || !t.has_field(field)) return {};
    if (unique_numbers && field == "nummer" && number_taken(t, typed))
        return {false, "Dit nummer komt al een keer voor."};
    store_by_kind(t, field, typed,
                  [](std::string_view d) { return text::date::from_dmy(text::alltrim(d)); });
    return {true, {}};
}

} // namespace tarnok
