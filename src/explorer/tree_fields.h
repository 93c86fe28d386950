#pragma once
// Field texts of the shared tables as the explorer's trees show them.

#include <string>
#include <string_view>

namespace xbase {
class table;
}

namespace tarnok::tree_fields {

// The field as text: characters as stored, numbers as STR gives them in the field's width
// and decimals, a null or a missing field empty.
std::string field(const xbase::table& t, std::string_view name);
std::string trimmed(const xbase::table& t, std::string_view field_name);
// The text before the first line break, trimmed.
std::string first_line(std::string_view s);
// The description of an element or norm: the remark memo when the table has one, else
// `omschrijf`, up to the first line break.
std::string description(const xbase::table& t);
bool begins_with(std::string_view s, std::string_view prefix);
// The calculation set as the start of an element tag: right-aligned in six characters.
std::string calcset_text(double set);

} // namespace tarnok::tree_fields
