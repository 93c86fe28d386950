/*
 * Finds or appends a settings row by key and treats its `tekst` as a fixed-position record,
 * padding before each read or write so that positions stay put.
 */
#include "document/settings_rows.h"
#include "document/settings_rows_p.h"

#include "document/document_table.h"
#include "platform/text/strings.h"

namespace tarnok::document {

bool find_settings_row(xbase::table& t, std::string_view key)
{
    return seek_row(t, key);
}

void ensure_settings_row(xbase::table& t, std::string_view key)
{
    if (find_settings_row(t, key)) return;
    // "03020005" splits into part "03" and line code "020005", giving line number 1; a line code
    // starting "000004" gives 0.
    const std::string part = text::left(key, 2);
    const std::string line = text::substr(key, 3);
    t.append_blank();
    t.set("bestekdeel", part);
    t.set("indicatief", line);
    // Rows of part "03" carry line 1, except the project row.
    const bool zero = part != "03" || text::left(line, 6) == "000004";
    t.set("regelnr", zero ? 0.0 : 1.0);
}

std::string settings_text(const xbase::table& t, long start, long count)
{
    // Padded first, so a range past the end of a short text reads as blanks.
    return text::substr(text::padr(t.get("tekst").as_string(), start + count), start, count);
}

void put_settings_text(xbase::table& t, long start, long count, std::string_view value)
{
    // Padding to the full width puts `value` at `start` even in a short text; the last cut keeps
    // the result within the field.
    const int width = t.field(t.require_field("tekst")).width;
    std::string s = text::padr(t.get("tekst").as_string(), width);
    s = text::stuff(s, start, count, text::left(text::padr(value, count), count));
    t.set("tekst", text::left(s, width));
}

} // namespace tarnok::document

namespace tarnok::document::detail {

std::string text_of(const xbase::table& t, std::string_view field)
{
    return text::rtrim(t.get(field).as_string());
}

int digit(std::string_view s)
{
    // Only the first non-blank character counts: " 25" gives 2.
    const std::string d = text::alltrim(s);
    if (d.empty() || d[0] < '0' || d[0] > '9') return 0;
    return d[0] - '0';
}

} // namespace tarnok::document::detail
