#include "calc/rows_p.h"

#include "document/row_plain_text.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <cmath>
#include <optional>

namespace tarnok::calc_rows {

std::string trimmed_text(const xbase::table& t, std::string_view field)
{
    const int i = t.field_index(field);
    if (i < 0 || t.is_null(i)) return {};
    if (t.field(i).type == xbase::field_type::character) {
        // The engine reads a field for every row it passes: the blanks are cut from the
        // stored bytes, before the letters are converted (a blank converts to itself and
        // no other byte to one).
        const std::string_view stored = t.raw(i);
        const auto last = stored.find_last_not_of(' ');
        if (last == std::string_view::npos) return {};
        return text::from_cp1252(stored.substr(0, last + 1));
    }
    return text::rtrim(t.get(i).as_string());
}

double numeric(const xbase::table& t, std::string_view field)
{
    const int i = t.field_index(field);
    if (i < 0 || t.is_null(i)) return 0;
    return t.get(i).as_number();
}

bool logical_of(const xbase::table& t, std::string_view field)
{
    const int i = t.field_index(field);
    if (i < 0 || t.is_null(i)) return false;
    return t.get(i).as_logical() == true;
}

std::string part(const xbase::table& t)
{
    return trimmed_text(t, "bestekdeel");
}

std::string indicatief(const xbase::table& t)
{
    return trimmed_text(t, "indicatief");
}

std::string item_of(const xbase::table& t)
{
    return text::rtrim(text::left(t.get("indicatief").as_string(), 6));
}

std::string position(const xbase::table& t)
{
    return text::right(indicatief(t), 2);
}

int regelnr(const xbase::table& t)
{
    return static_cast<int>(numeric(t, "regelnr"));
}

bool is_tabs(const xbase::table& t)
{
    // Every filtered walk asks this of each row: a plain text field is read as stored.
    const int f = t.field_index("tekst");
    if (f >= 0 && t.field(f).type == xbase::field_type::character)
        return t.raw(f).starts_with("TABS");
    return text::left(t.get("tekst").as_string(), 4) == "TABS";
}

namespace {

// The stored bytes of a character field without trailing blanks; nothing for another kind
// of field, which is read as text instead.
std::optional<std::string_view> stored_text(const xbase::table& t, int f)
{
    if (f < 0 || t.field(f).type != xbase::field_type::character || t.is_null(f)) return {};
    std::string_view v = t.raw(f);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return v;
}

// Part and position of a row compared as stored: a code of plain letters and digits reads
// the same in bytes as in characters, as every byte is one character.
bool is_row_of(const xbase::table& t, std::string_view part_code, std::string_view pos, int line)
{
    const auto stored_part = stored_text(t, t.field_index("bestekdeel"));
    const auto stored_code = stored_text(t, t.field_index("indicatief"));
    if (stored_part && *stored_part != part_code) return false;
    if (stored_code && !stored_code->ends_with(pos)) return false;
    if (!stored_part && part(t) != part_code) return false;
    if (!stored_code && position(t) != pos) return false;
    return regelnr(t) == line;
}

} // namespace

bool is_build_up_line(const xbase::table& t)
{
    return is_row_of(t, "23", "CC", 1);
}

std::string build_up_description(const xbase::table& t)
{
    const std::string stored = t.get("tekst").as_string();
    return text::alltrim(stored.substr(0, stored.find_first_of("\r\n")));
}

bool is_package_head(const xbase::table& t)
{
    return is_build_up_line(t) && trimmed_text(t, "aard_regel") == "W";
}

bool is_head_row(const xbase::table& t)
{
    return is_row_of(t, "23", "00", 0);
}

bool is_variation(const xbase::table& t)
{
    return trimmed_text(t, "versie_rb") == "*";
}

bool is_main_item(std::string_view item)
{
    return text::len(item) == 6 && text::substr(item, 6, 1) == "0";
}

bool is_sub_item(std::string_view item)
{
    if (text::len(item) != 6) return false;
    const std::string c = text::substr(item, 6, 1);
    return c >= "1" && c <= "9";
}

bool starts_with_any(const std::string& item, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (item.starts_with(p)) return true;
    return false;
}

bool lump_sum(const xbase::table& t)
{
    const std::string unit = text::upper(trimmed_text(t, "eenheid"));
    return unit == "GLD" || unit == "EUR";
}

std::string level_of(const xbase::table& t)
{
    const std::string n = trimmed_text(t, "nivo");
    return n.empty() ? "00" : n;
}

int price_decimals(int stored)
{
    return stored == 3 || stored == 5 ? stored : 2;
}

void set_if(xbase::table& t, std::string_view field, const xbase::value& v)
{
    if (t.has_field(field)) t.set(field, v);
}

void set_number(xbase::table& t, std::string_view field, double v)
{
    const int i = t.require_field(field);
    if (!t.is_null(i)) {
        const xbase::value stored = t.get(i);
        if (stored.kind() == xbase::value_kind::number && stored.as_number() == v) return;
    }
    t.set(i, v);
}

void set_number_if(xbase::table& t, std::string_view field, double v)
{
    if (t.has_field(field)) set_number(t, field, v);
}

long long mills(double amount)
{
    return std::llround(amount * 1000.0);
}

double from_mills(long long m)
{
    return static_cast<double>(m) / 1000.0;
}

std::string item_text(xbase::table& t, const std::string& key)
{
    xbase::position_guard keep(t);
    for (t.seek(xbase::value("23" + key)); !t.eof() && indicatief(t) == text::rtrim(key);
         t.skip(1))
        if (std::string s = text::rtrim(document::row_plain_text(t)); !text::alltrim(s).empty())
            return s;
    return {};
}

bool seek_head(xbase::table& t, const std::string& key)
{
    if (!t.seek(xbase::value("23" + key))) return false;
    // The rows of a key sort by their codes before their line numbers.
    for (; !t.eof() && part(t) == "23" && indicatief(t) == text::rtrim(key); t.skip(1))
        if (regelnr(t) == 0) return true;
    return false;
}

} // namespace tarnok::calc_rows
