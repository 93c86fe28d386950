#include "explorer/tree_fields.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok::tree_fields {

std::string field(const xbase::table& t, std::string_view name)
{
    const int i = t.field_index(name);
    if (i < 0 || t.is_null(i)) return {};
    const xbase::field_def& f = t.field(i);
    using xbase::field_type;
    // The value only for numbers: a text is read once, below, not as a value first.
    switch (f.type) {
    case field_type::numeric:
    case field_type::floating:
        return text::str(t.get(i).as_number(), f.width, f.decimals);
    case field_type::integer:
    case field_type::currency:
    case field_type::double_:
        return text::str(t.get(i).as_number(), 11, f.decimals);
    case field_type::character:
    case field_type::memo:
        break;
    default:
        return {};
    }
    std::string out;
    t.get_text(i, out);
    return out;
}

std::string trimmed(const xbase::table& t, std::string_view field_name)
{
    return text::alltrim(field(t, field_name));
}

std::string first_line(std::string_view s)
{
    // A text box of the program breaks lines with LF alone; older files with CR LF.
    return text::alltrim(s.substr(0, s.find_first_of("\r\n")));
}

std::string description(const xbase::table& t)
{
    return first_line(field(t, t.has_field("opmerking") ? "opmerking" : "omschrijf"));
}

bool begins_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

std::string calcset_text(double set)
{
    return text::str(set, 6);
}

} // namespace tarnok::tree_fields
