/*
 * Encodes values as fixed-width character fields and decodes quantities and settlement codes from
 * them. The functions keep no state, so a written line reads back only because both directions
 * follow the same rules. Numbers are scaled by 100 to avoid a decimal point, asterisks replace
 * what cannot be shown, and a settlement letter becomes its position in a list.
 */
#include "rawexchange/records.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <cmath>

namespace tarnok::raw {

char kind_letter(rsu_kind k)
{
    return k == rsu_kind::nsu ? 'N' : k == rsu_kind::zsu ? 'Z' : 'B';
}

std::string kind_name(rsu_kind k)
{
    return k == rsu_kind::nsu ? "NSU" : k == rsu_kind::zsu ? "ZSU" : "RSU";
}

rsu_kind kind_of_extension(std::string_view extension)
{
    std::string e = text::upper(text::alltrim(extension));
    if (!e.empty() && e.front() == '.') e.erase(0, 1);
    if (e == "NSU") return rsu_kind::nsu;
    if (e == "ZSU") return rsu_kind::zsu;
    return rsu_kind::rsu;
}

std::string quantity_field(double quantity)
{
    const double hundredths = text::round(quantity * 100, 0);
    // The marker needs its own test: times 100 it is 999999999, which still fits nine characters
    // and would otherwise be written as a number.
    if (quantity == quantity_not_stated || std::fabs(hundredths) > 999999999.0)
        return std::string(9, '*');
    return text::str(hundredths, 9, 0);
}

double read_quantity(std::string_view field)
{
    if (field.find('*') != std::string_view::npos) return quantity_not_stated;
    return text::round(text::val(field) / 100, 2);
}

std::string amount_field(double amount, int width)
{
    return text::str(text::round(amount * 100, 0), width, 0);
}

std::string digits(long number, int width)
{
    std::string s = std::to_string(number < 0 ? -number : number);
    // A negative number has no form here and gives asterisks too: width 3 turns 7 into "007", 1234
    // and -7 into "***".
    if (number < 0 || static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

namespace {
constexpr std::string_view head_codes = "VNMOA";
constexpr std::string_view line_codes = "LTI";
} // namespace

std::string settlement_digit(std::string_view code, bool head_row)
{
    const std::string c = text::upper(text::alltrim(code));
    if (c.empty()) return " ";
    const auto list = head_row ? head_codes : line_codes;
    const auto at = list.find(c.front());
    return std::string(1, at == std::string_view::npos ? '0' : static_cast<char>('0' + at));
}

std::string settlement_code(std::string_view digit, bool head_row)
{
    const auto list = head_row ? head_codes : line_codes;
    if (digit.size() != 1 || digit[0] < '0' ||
        static_cast<std::size_t>(digit[0] - '0') >= list.size())
        return " ";
    return std::string(1, list[static_cast<std::size_t>(digit[0] - '0')]);
}

std::string text_field(std::string_view text, long width)
{
    return text::padr(text::left(text, width), width);
}

bool only_of(std::string_view field, std::string_view allowed)
{
    for (char c : field)
        if (c != ' ' && allowed.find(c) == std::string_view::npos) return false;
    return true;
}

} // namespace tarnok::raw
