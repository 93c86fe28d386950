/*
 * Joins and trims row texts and scans tables for the conversion steps. Both scans return record
 * numbers, so callers can change or delete rows afterwards without disturbing the walk.
 * `following_rows` goes back to the row it started from, while `rows_where` leaves the table at
 * its end.
 */
#include "document/conversion_steps_p.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok::document::detail {

namespace {

bool ends_with(const std::string& s, std::string_view end)
{
    return s.ends_with(end);
}

} // namespace

// "bouw-" and "werk" give "bouwwerk". After a line feed the two are parted by a blank, after a
// lone carriage return by CR LF. In the last case leading blanks of the next row are kept.
std::string join_line(std::string so_far, std::string_view row_text)
{
    if (ends_with(so_far, "-")) {
        so_far.pop_back();
        return so_far + text::alltrim(row_text);
    }
    if (ends_with(so_far, "-\n")) {
        so_far.resize(so_far.size() - 2);
        return so_far + text::alltrim(row_text);
    }
    if (ends_with(so_far, "\n")) {
        so_far.back() = ' ';
        return so_far + text::alltrim(row_text);
    }
    if (ends_with(so_far, "\r")) return so_far + "\n" + text::alltrim(row_text);
    return so_far + " " + text::rtrim(row_text);
}

std::string trim_end(std::string s)
{
    if (ends_with(s, "\r\n")) s.resize(s.size() - 2);
    if (ends_with(s, "\r")) s.pop_back();
    if (ends_with(s, "\n")) s.pop_back();
    return s;
}

// "a" followed by two CR LF pairs becomes "a" here, whereas `trim_end` leaves one CR behind it.
std::string trim_end_fully(std::string s)
{
    while (ends_with(s, "\r\n"))
        s.resize(s.size() - 2);
    while (ends_with(s, "\r"))
        s.pop_back();
    while (ends_with(s, "\n"))
        s.pop_back();
    return s;
}

std::vector<long> following_rows(xbase::table& t, const std::function<bool()>& same)
{
    std::vector<long> out;
    const long here = t.recno();
    // `same` is called with the table on the candidate row; the first refusal ends the run.
    for (t.skip(1); !t.eof() && same(); t.skip(1))
        out.push_back(t.recno());
    t.go(here);
    return out;
}

std::vector<long> rows_where(xbase::table& t, const std::function<bool()>& test)
{
    std::vector<long> out;
    for (t.go_top(); !t.eof(); t.skip(1))
        if (test()) out.push_back(t.recno());
    return out;
}

std::string tekst_of(const xbase::table& t)
{
    return text::rtrim(t.get("tekst").as_string());
}

std::string first50(const xbase::table& t)
{
    return text::rtrim(text::left(t.get("tekst").as_string(), 50));
}

std::string key_of(const xbase::table& t)
{
    return t.get("bestekdeel").as_string() + t.get("indicatief").as_string();
}

std::string remove_chars(std::string s, std::string_view chars)
{
    std::erase_if(s, [&](char c) { return chars.find(c) != std::string_view::npos; });
    return s;
}

} // namespace tarnok::document::detail
