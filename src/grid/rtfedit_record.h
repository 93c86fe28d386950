#pragma once
// The fields of a document row as the formatter and the screen lines read them; a field
// the table lacks reads as empty.

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace tarnok {

inline std::string field_memo(const xbase::table& t, std::string_view field)
{
    if (!t.has_field(field)) return {};
    const xbase::value v = t.get(field);
    return v.kind() == xbase::value_kind::character ? v.as_string() : std::string();
}

struct record_view
{
    explicit record_view(const xbase::table& t) : t(t) {}
    // The field's value, looked up once; nothing when the table lacks the field.
    std::optional<xbase::value> get(std::string_view field) const
    {
        const int f = t.field_index(field);
        if (f < 0) return std::nullopt;
        return t.get(f);
    }
    std::string text(std::string_view field) const
    {
        const auto v = get(field);
        if (!v || v->kind() != xbase::value_kind::character) return {};
        return text::rtrim(v->as_string());
    }
    // The character field without trimming (positions count).
    std::string raw(std::string_view field) const
    {
        const auto v = get(field);
        return v && v->kind() == xbase::value_kind::character ? v->as_string() : std::string();
    }
    double number(std::string_view field) const
    {
        const auto v = get(field);
        return v && v->kind() == xbase::value_kind::number ? v->as_number() : 0;
    }
    bool logical(std::string_view field) const
    {
        const auto v = get(field);
        return v && v->kind() == xbase::value_kind::logical && v->as_logical();
    }
    std::string part() const { return text("bestekdeel"); }
    std::string indicatief() const { return raw("indicatief"); }
    std::string position() const { return document::position_code(indicatief()); }
    std::string item() const { return document::item_number(indicatief()); }
    long regelnr() const { return long(number("regelnr")); }
    // The level of a calculation line (its `level`, or else `nivo`); 0 when neither.
    int level() const
    {
        if (t.has_field("level")) return int(number("level"));
        const std::string nivo = raw("nivo");
        return nivo.find_first_not_of(' ') == std::string::npos ? 0 : std::atoi(nivo.c_str());
    }
    // The n-th character (from 1) of indicatief; a blank beyond its end.
    char ind(std::size_t n) const
    {
        const std::string s = indicatief();
        return n <= s.size() ? s[n - 1] : ' ';
    }
    int field_width(std::string_view field) const
    {
        const int f = t.field_index(field);
        return f < 0 ? 0 : t.field(f).width;
    }

    const xbase::table& t;
};

} // namespace tarnok
