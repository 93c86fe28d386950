/*
 * Turns table records into text and back. Writing goes through `row_imager`, which prepares the
 * field heads once and reuses a field's text while its bytes repeat; reading splits an image with
 * `image_rows` and then takes one value with `row_field` or a whole record with `restore_row`.
 * Escaping keeps the three control bytes out of the values, so both directions can cut on the raw
 * marks without looking at the contents.
 */
#include "window/journal/row_image.h"

#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::journal {

namespace {

constexpr char field_mark = '\0';
constexpr char row_end = '\1';
constexpr char escape_mark = '\2';

void append_escaped(std::string& out, std::string_view v)
{
    for (char c : v) {
        if (c == field_mark || c == row_end || c == escape_mark) {
            out += escape_mark;
            // Byte 1 becomes byte 2 and "1". No byte 0 or 1 is left in the value, which the
            // searches for row and field ends depend on.
            out += char('0' + c);
        } else {
            out += c;
        }
    }
}

std::string unescaped(std::string_view v)
{
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // An escape mark that is last, or is followed by something other than "0" to "2", is kept
        // as an ordinary byte.
        if (v[i] == escape_mark && i + 1 < v.size() && v[i + 1] >= '0' && v[i + 1] <= '2') {
            out += char(v[i + 1] - '0');
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::string field_value_text(const xbase::table& t, int f)
{
    using xbase::field_type;
    const xbase::value v = t.get(f);
    switch (t.field(f).type) {
    case field_type::character:
    case field_type::memo:
        // A value whose kind does not fit the field type is written as the type's default: empty
        // text here, "0", blanks or zero below.
        return v.kind() == xbase::value_kind::character ? text::rtrim(v.as_string()) : "";
    case field_type::logical:
        return v.kind() == xbase::value_kind::logical && v.as_logical() ? "-1" : "0";
    case field_type::date:
        return v.kind() == xbase::value_kind::date ? v.as_date().dtos() : std::string(8, ' ');
    case field_type::datetime:
        return v.kind() == xbase::value_kind::datetime ? v.as_datetime().ttos()
                                                       : std::string(14, ' ');
    case field_type::general:
        return {};
    default:
        // 12.5 becomes "12.50000" with seven blanks before it.
        return text::str(v.kind() == xbase::value_kind::number ? v.as_number() : 0, 15, 5);
    }
}

xbase::value value_from_text(xbase::field_type type, const std::string& s)
{
    using xbase::field_type;
    switch (type) {
    case field_type::character:
    case field_type::memo:
        return xbase::value(s);
    case field_type::logical:
        return xbase::value(s == "-1");
    case field_type::date:
        return xbase::value(text::date::from_dtos(s));
    case field_type::datetime: {
        const text::date d = text::date::from_dtos(text::left(s, 8));
        // Positions count from 1 and the date fills the first eight. A time part "083015" gives 8
        // * 3600 + 30 * 60 + 15 = 30615 seconds.
        const int hms = int(text::val(text::substr(s, 9, 2))) * 3600 +
                        int(text::val(text::substr(s, 11, 2))) * 60 +
                        int(text::val(text::substr(s, 13, 2)));
        return xbase::value(text::datetime(d, hms));
    }
    default:
        return xbase::value(text::val(s));
    }
}

// The image's name of a field: its name in capitals.
bool is_upper_of(std::string_view image_name, std::string_view name)
{
    if (image_name.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (image_name[i] != text::upper_ascii(name[i])) return false;
    return true;
}

} // namespace

void append_row_image(const xbase::table& t, std::string& out)
{
    // Builds all field heads for this one row; a loop over many rows should keep one `row_imager`
    // instead.
    row_imager(t).append(t, out);
}

row_imager::row_imager(const xbase::table& t)
{
    for (int f = 0; f < t.field_count(); ++f) {
        const xbase::field_def& def = t.field(f);
        if (def.type == xbase::field_type::general) continue;
        std::string head(1, field_mark);
        head += text::upper_ascii(def.name);
        head += '=';
        // An empty `blank` switches off the shortcut in `append`, so a field that allows null goes
        // through the null check there.
        std::string blank = def.nullable ? std::string() : std::string(t.blank_raw(f));
        fields_.push_back({f,
                           def.type == xbase::field_type::memo,
                           std::move(head),
                           std::move(blank),
                           {},
                           false,
                           false,
                           {}});
    }
}

// `t` must have the structure of the table given to the constructor, because the fields are
// reached by their stored index.
void row_imager::append(const xbase::table& t, std::string& out)
{
    for (field& f : fields_) {
        const std::string_view raw = t.raw(f.index);
        out += f.head;
        // The head is already written, so a blank field is present with an empty value, and
        // `row_field` returns an empty string for it rather than nullopt. The remembered text
        // stays valid for a later row.
        if (!f.blank.empty() && raw == f.blank) continue;
        // A memo's bytes are its block number: its text is read each time.
        if (f.memo) {
            append_escaped(out, field_value_text(t, f.index));
            continue;
        }
        const bool null = t.is_null(f.index);
        // The null state is compared beside the bytes, as two rows can hold equal bytes while just
        // one of them is null.
        if (!f.known || null != f.null || raw != f.raw) {
            f.raw.assign(raw);
            f.null = null;
            f.known = true;
            f.text.clear();
            append_escaped(f.text, field_value_text(t, f.index));
        }
        out += f.text;
    }
    out += row_end;
}

std::vector<std::string_view> image_rows(std::string_view image)
{
    std::vector<std::string_view> rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (image[i] != row_end) continue;
        // The views point into `image`, which must outlive them. Text after the last closing byte
        // is not returned.
        rows.push_back(image.substr(start, i - start));
        start = i + 1;
    }
    return rows;
}

std::optional<std::string> row_field(std::string_view row, std::string_view name)
{
    // The name is searched with its mark in front and "=" behind, so "POS" finds neither "RPOS"
    // nor "POSX".
    std::string mark(1, field_mark);
    mark += text::upper_ascii(name);
    mark += '=';
    const std::size_t at = row.find(mark);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + mark.size();
    const std::size_t to = row.find(field_mark, from);
    return unescaped(
        row.substr(from, to == std::string_view::npos ? row.size() - from : to - from));
}

void restore_row(xbase::table& t, std::string_view row)
{
    // The row's fields, read once.
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    for (std::size_t at = row.find(field_mark); at != std::string_view::npos;) {
        // The first "=" ends the name; later ones belong to the value.
        const std::size_t equals = row.find('=', at + 1);
        if (equals == std::string_view::npos) break;
        const std::size_t next = row.find(field_mark, equals + 1);
        const std::size_t end = next == std::string_view::npos ? row.size() : next;
        fields.emplace_back(row.substr(at + 1, equals - at - 1),
                            row.substr(equals + 1, end - equals - 1));
        at = next;
    }
    // Each image field finds its table field from where the last one was found: images
    // are written in the table's field order, so this is mostly the next one.
    const std::vector<xbase::field_def>& defs = t.fields();
    const std::size_t count = defs.size();
    std::vector<std::pair<int, xbase::value>> values;
    values.reserve(fields.size());
    std::vector<bool> taken(count);
    std::size_t next = 0;
    for (const auto& [name, text] : fields) {
        for (std::size_t n = 0; n < count; ++n) {
            // The search wraps round. With fields A, B, C and an image of C then A, C is found at
            // index 2, `next` becomes 3, and A is found at 3 % 3 = 0.
            const std::size_t f = (next + n) % count;
            if (taken[f] || defs[f].type == xbase::field_type::general ||
                !is_upper_of(name, defs[f].name))
                continue;
            // An empty value is a blank field: it keeps the bytes blank() gave it.
            if (!text.empty())
                values.emplace_back(int(f), value_from_text(defs[f].type, unescaped(text)));
            // Marked even when the value was empty, so a name that comes twice in the row cannot
            // overwrite the first.
            taken[f] = true;
            next = f + 1;
            break;
        }
    }
    // Blanking must come before the write: it clears what the record held, also in fields the row
    // does not name.
    t.blank();
    t.set_fields(values);
}

} // namespace tarnok::journal
