/*
 * Turns the take-off sheet's raw input, a pasted measuring line, cell texts and a formula, into
 * one rounded total and its text. The functions keep no state: the caller supplies the sums,
 * `shown_total` picks one or works out the formula over them, and `shown_text` writes the result
 * out. Measured values go through `number_of`, so a comma and a point both serve as the decimal
 * sign.
 */
#include "calc/takeoff.h"

#include "calc/formula.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::takeoff {

namespace {

constexpr std::string_view marker = "TARNOK";

// Only these four capitals start a value; on null the scan treats the character as part of the
// value being read.
double* slot(measuring_line& m, char letter)
{
    switch (letter) {
    case 'A':
        return &m.count;
    case 'L':
        return &m.length;
    case 'O':
        return &m.area;
    case 'I':
        return &m.volume;
    default:
        return nullptr;
    }
}

} // namespace

double number_of(std::string_view text)
{
    return text::val(text::strtran(text, ",", "."));
}

std::optional<measuring_line> read_measuring_line(std::string_view text)
{
    if (!text.starts_with(marker)) return std::nullopt;
    // The marker has to go before the scan, because its own A and O would be taken for value
    // letters.
    std::string rest = text::strtran(text, marker, "");
    measuring_line m;
    if (rest.starts_with('#')) {
        const std::size_t second = rest.find('#', 1);
        if (second == std::string::npos) {
            rest.erase(0, 1);
        } else {
            // "#Wall#A2L3,5" gives the label "Wall", count 2 and length 3.5; with a single "#"
            // only that sign is dropped.
            m.label = rest.substr(1, second - 1);
            rest.erase(0, second + 1);
        }
    }
    double* current = nullptr;
    std::string value;
    const auto take = [&] {
        // A letter with nothing behind it leaves its figure unchanged, and a repeated letter with
        // a value overwrites the earlier one.
        if (current && !value.empty()) *current = number_of(value);
        value.clear();
    };
    for (char ch : rest) {
        if (double* next = slot(m, ch)) {
            take();
            current = next;
        } else if (current) {
            value += ch;
        }
    }
    take();
    return m;
}

double formula_total(std::string_view text, const sums& s)
{
    std::string f(text);
    const std::array<std::pair<const char*, double>, 4> tokens = {
        {{"a", s[0]}, {"l", s[1]}, {"o", s[2]}, {"i", s[3]}}};
    for (const auto& [letter, sum] : tokens) {
        const std::string written = text::alltrim(text::str(sum, 30, 5));
        f = text::strtran(f, std::string("<") + letter + ">", written);
        f = text::strtran(f, "<" + text::upper(letter) + ">", written);
    }
    // Comes after the sums are filled in, so decimal commas typed in the formula itself are read
    // as points too.
    f = text::strtran(f, ",", ".");
    const std::optional<double> v = formula::evaluate(f);
    if (!v || *v > largest) return 0;
    return *v;
}

double shown_total(int choice, const sums& s, std::string_view formula)
{
    switch (choice) {
    case count:
        return text::round(s[0], 0);
    case length:
    case area:
    case volume:
        // The choices start at 1 and the sums at 0, so `length` (2) reads s[1].
        return text::round(s[std::size_t(choice - 1)], 2);
    default:
        return text::round(formula_total(formula, s), 2);
    }
}

std::string shown_text(int choice, double value)
{
    const int decimals = choice == count ? 0 : 2;
    return text::strtran(text::alltrim(text::str(value, 30, decimals)), ".", ",");
}

int choice_by_unit(std::string_view unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    if (u == "M" || u == "KM" || u == "MM") return length;
    if (u == "M2" || u == "ARE") return area;
    if (u == "M3" || u == "LTR" || u == "L" || u == "TON") return volume;
    return count;
}

std::string caption(std::string_view indicatief, std::string_view tekst)
{
    std::string t(tekst);
    // These characters go before the text is cut, so they do not use up any of the 50.
    for (const char* c : {"\r", "\n", "{", "}"})
        t = text::strtran(t, c, "");
    return "Meetstaat " + text::left(indicatief, 6) + " " + text::rtrim(text::left(t, 50));
}

} // namespace tarnok::takeoff
