/*
 * Finds a record for an answer typed by the user, trying the quick way first. zoekstam trims the
 * answer and lets by_key seek it in the current order; if that fails, text_search reads the
 * records from the top. A repetition skips the key and reads on from the next record. The helpers
 * move the record pointer freely, and zoekstam alone puts it back after a failure.
 */
#include "masterdata/search.h"

#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cctype>

namespace tarnok {

using xbase::field_type;
using xbase::table;
using xbase::value;

namespace {

// Without this test an empty answer would be found in a table that has no text fields, because an
// empty text occurs in an empty text.
bool has_text_fields(const table& t)
{
    for (const auto& f : t.fields())
        if (f.type == field_type::character || f.type == field_type::memo) return true;
    return false;
}

bool numeric_key(const table& t, const std::string& tag)
{
    return !tag.empty() && t.key_value(tag).kind() == xbase::value_kind::number;
}

// A whole number text: digits with an optional sign and decimal point, nothing else.
bool reads_as_number(const std::string& s)
{
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            digits = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is needed: "-12.5" and "5." pass, while "-", "." and "1.2.3" do not.
    return digits;
}

bool text_search(table& t, const std::string& answer, bool from_next)
{
    if (!has_text_fields(t)) return false;
    const std::string needle = text::lower(answer);
    if (from_next)
        t.skip(1);
    else
        t.go_top();
    for (; !t.eof(); t.skip(1))
        if (text::lower(search_text(t)).find(needle) != std::string::npos) return true;
    return false;
}

// Needs a current order to seek in. The key with the calculation set goes first, and a miss there
// still leaves the seek by number. At the end of the table there is no row to read the set from,
// so 0 is used.
bool by_key(table& t, const std::string& answer)
{
    if (t.order().empty()) return false;
    if (t.has_field("calcset") && t.field(t.field_index("calcset")).type == field_type::numeric) {
        const double set = t.eof() ? 0 : number_of(t, "calcset");
        if (t.seek(value(set_key(set) + answer))) return true;
    }
    const std::vector<xbase::tag_def> tags = t.tags();
    // The seek runs in the current order, so that key has to be numeric as well as the first
    // tag's.
    if (!tags.empty() && reads_as_number(answer) && numeric_key(t, tags.front().name) &&
        numeric_key(t, t.order()))
        return t.seek(value(text::val(answer)));
    return false;
}

} // namespace

std::string search_text(const table& t)
{
    std::string joined;
    for (int i = 0; i < t.field_count(); ++i) {
        const field_type k = t.field(i).type;
        if (k != field_type::character && k != field_type::memo) continue;
        joined += t.get(i).as_string();
        // The line break keeps a match from running across two fields: "AB" followed by "CD" does
        // not answer to "bc".
        joined += '\n';
    }
    return joined;
}

bool zoekstam(table& t, const std::string& typed, bool repetition)
{
    const std::string answer = text::alltrim(typed);
    const long here = t.recno();
    const bool was_eof = t.eof();
    bool found = repetition ? text_search(t, answer, true)
                            : by_key(t, answer) || text_search(t, answer, false);
    if (!found) {
        // The end of the table is not a record to go to, so it is reached again by stepping past
        // the last one.
        if (was_eof)
            t.go_bottom(), t.skip(1);
        else
            t.go(here);
    }
    return found;
}

} // namespace tarnok
