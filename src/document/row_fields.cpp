/*
 * Compares records with rows given as field and value pairs and appends such rows, so that a
 * caller can leave records alone that already hold the right content.
 */
#include "document/row_fields_p.h"

#include "platform/text/strings.h"

#include <algorithm>

namespace tarnok::document::detail {

namespace {

// Works on the raw bytes, since a blank record differs by type: zero bytes for the binary types,
// 'F' for a logical, blanks for the others.
bool blank_bytes(const xbase::field_def& f, std::string_view bytes)
{
    char fill = ' ';
    switch (f.type) {
    case xbase::field_type::integer:
    case xbase::field_type::currency:
    case xbase::field_type::datetime:
    case xbase::field_type::double_:
        fill = 0;
        break;
    case xbase::field_type::logical:
        fill = 'F';
        break;
    default:
        break;
    }
    return std::all_of(bytes.begin(), bytes.end(), [&](char c) { return c == fill; });
}

} // namespace

bool holds(const xbase::table& t, const row_fields& row)
{
    // Maps each table field to its index in `row`, -1 where none is given. A field given twice
    // keeps the last value, as the writes of `append_row` do.
    std::vector<int> given(static_cast<std::size_t>(t.field_count()), -1);
    for (std::size_t i = 0; i < row.size(); ++i)
        given[static_cast<std::size_t>(t.require_field(row[i].first))] = static_cast<int>(i);
    for (int f = 0; f < t.field_count(); ++f) {
        const xbase::field_def& def = t.field(f);
        const int g = given[static_cast<std::size_t>(f)];
        if (g >= 0) {
            const xbase::value now = t.get(f);
            const xbase::value& want = row[static_cast<std::size_t>(g)].second;
            // Stored text is padded to the field width, so "ab" must equal "ab   "; a memo is not
            // padded and is compared whole.
            const bool same = def.type == xbase::field_type::memo ||
                                      now.kind() != xbase::value_kind::character ||
                                      want.kind() != xbase::value_kind::character
                                  ? now == want
                                  : text::rtrim(now.as_string()) == text::rtrim(want.as_string());
            if (!same) return false;
        } else if (def.type == xbase::field_type::memo) {
            if (!t.get(f).as_string().empty()) return false;
        } else if (!blank_bytes(def, t.raw(f)) || (def.nullable && t.is_null(f)))
            return false;
    }
    return true;
}

void append_row(xbase::table& t, const row_fields& row)
{
    t.append_blank();
    for (const auto& [field, v] : row)
        t.set(field, v);
}

bool hold_exactly(xbase::table& t, const std::vector<long>& recs,
                  const std::vector<row_fields>& rows)
{
    if (recs.size() != rows.size()) return false;
    // Each row can be used once: two equal records need two equal rows, and a single one leaves
    // the second record unmatched.
    std::vector<bool> matched(rows.size(), false);
    for (long rec : recs) {
        t.go(rec);
        bool found = false;
        for (std::size_t i = 0; i < rows.size() && !found; ++i)
            if (!matched[i] && holds(t, rows[i])) matched[i] = found = true;
        if (!found) return false;
    }
    return true;
}

} // namespace tarnok::document::detail
