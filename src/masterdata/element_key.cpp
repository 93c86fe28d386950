/*
 * Builds the text keys by which elements and their build-up rows are sought, reads fields in the
 * form those keys need, and switches a table's order for a span.
 */
#include "masterdata/element_key.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok {

std::string set_key(double calcset)
{
    // Right-aligned: set 1, an empty level and number "A10" make five blanks followed by "100A10".
    return text::str(calcset, 6);
}

std::string level_key(std::string_view level)
{
    // Padding is on the right, so "1" becomes "1" and a blank, not "01".
    if (text::alltrim(level).empty()) return "00";
    return text::padr(level, 2);
}

std::string element_key(double calcset, std::string_view level, std::string_view number)
{
    return set_key(calcset) + level_key(level) + text::rtrim(number);
}

double number_of(const xbase::table& t, std::string_view field)
{
    const xbase::value v = t.get(field);
    return v.is_null() ? 0 : v.as_number();
}

std::string trimmed(const xbase::table& t, std::string_view field)
{
    return text::rtrim(t.get(field).as_string());
}

order_scope::order_scope(xbase::table& t, std::string_view order)
    : t_(t), order_(t.order()), reversed_(t.order_reversed())
{
    // An order that is already active is left alone, its direction included.
    if (!text::same_nocase_ascii(order_, order)) t_.set_order(order);
}

order_scope::~order_scope()
{
    try {
        if (t_.order() != order_ || t_.order_reversed() != reversed_)
            t_.set_order(order_, reversed_);
    } catch (...) {
        // A tag dropped meanwhile leaves the order as the span left it.
    }
}

} // namespace tarnok
