#include "app/procedures/amounts.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <cmath>
#include <cstdio>

namespace tarnok {

std::string getalnaartekstinteger(long long n)
{
    static const char* const units[] = {"nul",  "een", "twee",  "drie", "vier",
                                        "vijf", "zes", "zeven", "acht", "negen"};
    static const char* const teens[] = {"tien",     "elf",      "twaalf",  "dertien",
                                        "veertien", "vijftien", "zestien", "zeventien",
                                        "achttien", "negentien"};
    static const char* const tens[] = {"",        "",       "twintig",  "dertig",  "veertig",
                                       "vijftig", "zestig", "zeventig", "tachtig", "negentig"};
    if (n < 0 || n > 99) return {};
    if (n < 10) return units[n];
    if (n < 20) return teens[n - 10];
    const std::string unit = n % 10 == 0 ? "" : units[n % 10];
    if (unit.empty()) return tens[n / 10];
    return unit + (unit.back() == 'e' ? "\xc3\xabn" : "en") + tens[n / 10];
}

std::string getalnaartekstlong(long long number)
{
    static const char* const group_words[] = {"",        "duizend", "miljoen",
                                              "miljard", "biljoen", "biljard"};
    if (number < 0 || number > 999'999'999'999'999'999LL) return {};
    if (number == 0) return "nul";
    const std::string digits = std::to_string(number);
    const std::size_t groups = (digits.size() + 2) / 3;
    const std::size_t first = digits.size() - (groups - 1) * 3;
    std::string result;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::string group =
            g == 0 ? digits.substr(0, first) : digits.substr(first + (g - 1) * 3, 3);
        const int value = std::stoi(group);
        if (value == 0) continue;
        std::string words;
        if (group.size() == 3 && group[0] > '0') {
            if (group[0] >= '2') words += getalnaartekstinteger(group[0] - '0');
            words += "honderd";
        }
        const int last_two = value % 100;
        if (group.size() < 3 || last_two != 0) words += getalnaartekstinteger(last_two);
        words += group_words[groups - 1 - g];
        if (!result.empty()) result += ' ';
        result += words;
    }
    return result;
}

std::string getalnaartekst(double amount, std::string_view currency_word,
                           std::string_view cent_word)
{
    std::string result = amount < 0 ? "min " : "";
    // Counting in whole cents carries a fraction that rounds to 100 cents.
    const double all_cents = text::round(std::fabs(amount) * 100, 0);
    if (!(all_cents < 1e20)) return {};
    const long long whole = static_cast<long long>(std::floor(all_cents / 100));
    const long long cents = static_cast<long long>(all_cents - static_cast<double>(whole) * 100);
    result += getalnaartekstlong(whole);
    if (!currency_word.empty()) result += ' ' + std::string(currency_word);
    if (cents > 0) result += ' ' + getalnaartekstinteger(cents) + ' ' + std::string(cent_word);
    return result;
}

std::string geteenheid(std::string_view unit, std::string_view currency)
{
    const std::string upper = text::upper(text::rtrim(unit));
    const std::string code = text::rtrim(currency);
    const bool is_money = upper == "GLD" || upper == "EUR" || upper == text::upper(code);
    return text::padr(is_money ? code : text::rtrim(unit), 4);
}

namespace {

// The character at a 1-based position; a blank past the end, as in a padded field.
std::string char_at(std::string_view s, long position)
{
    const std::string c = text::substr(s, position, 1);
    return c.empty() ? " " : c;
}

bool blank(std::string_view s)
{
    return text::alltrim(s).empty();
}

} // namespace

void getfixexehc(const amount_row& row, const amount_row* previous, std::string& unit,
                 std::string_view currency, double& quantity, std::string& code)
{
    const std::string& ind = row.indicatief;
    const std::string sixth = char_at(ind, 6);
    const bool text_or_head = row.regelnr <= 1 && text::right(text::rtrim(ind), 2) == "00";

    if (text_or_head) {
        if (sixth == "0") {
            const amount_row& head = row.regelnr == 1 && previous ? *previous : row;
            unit = geteenheid(head.eenheid, currency);
            quantity = head.hoeveelhd;
            code = head.code_hvh;
        } else if (sixth > "0" && row.hoeveelhd != 0) {
            unit = geteenheid(row.eenheid, currency);
            quantity = row.hoeveelhd;
            code = "I";
        }
    } else if (!blank(row.eenheid) && row.hoeveelhd != 0 && !blank(row.code_hvh)) {
        unit = geteenheid(row.eenheid, currency);
        quantity = row.hoeveelhd;
        code = row.code_hvh;
    }

    const std::string money = geteenheid(currency, currency);
    const bool money_unit = text::same_nocase(unit, currency, text::trimming::right);
    if (text_or_head && (money_unit || text::left(ind, 1) == "9")) {
        if (text::left(ind, 2) == "91" && text::left(ind, 3) != "919") {
            unit = "    ";
            quantity = 0;
            code = " ";
        } else if (sixth > "0") {
            if (quantity != 0) {
                unit = money;
                code = "I";
            }
        } else if (text::left(ind, 2) == "95") {
            code = "V";
        } else {
            unit = money;
            quantity = 0;
            code = "N";
        }
    }

    const bool nine_wide_heading = text::len(ind) == 9 && char_at(ind, 7) == "0" &&
                                   text::right(text::rtrim(row.hoofdcode), 2) == "99" &&
                                   (quantity == 0 || blank(unit));
    if (sixth == " " || nine_wide_heading) {
        unit = "    ";
        quantity = 0;
        code = " ";
    }
}

void ccalcverr(xbase::session& s, double total)
{
    xbase::table& zp = s.get("zp");
    if (zp.eof()) zp.seek(xbase::value(std::string("05")), {.near = true});
    // Taken after the move above, so that the print copy comes back to that row.
    xbase::position_guard back(s, {"zp"});
    s.select("zp");
    const auto tail = [&](const char* item) {
        return zp.seek(xbase::value(std::string("23") + item)) ? zp.get("calcbedrag").as_number()
                                                               : 0.0;
    };
    const double execution = tail("929990"), general = tail("939990"), profit = tail("949990");
    const auto percentage = [total](double part) {
        return total == 0 ? 0.0 : text::round(part / total * 100, 1);
    };
    rv_uitv = percentage(execution);
    rv_ak = percentage(general);
    rv_winst = percentage(profit);
    rv_verrekn = percentage(general + profit);
    rv_uawtermijn = percentage(execution + general + profit);
}

} // namespace tarnok
