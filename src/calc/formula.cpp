/*
 * Turns a formula text into a rounded quantity, by substitution first and arithmetic second:
 * references become plain decimal numbers, and a recursive descent parser computes the finished
 * text while reading it. Failure travels up as an empty optional and becomes 0 only in the last
 * step, where the size limit and the rounding are applied too. The parser knows only the decimal
 * point, so the functions that take stored formulas turn commas into points before evaluating.
 * Nothing is kept between calls.
 */
#include "calc/formula.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tarnok::formula {

namespace {

// Recursive descent over the text; `depth` bounds the nesting of parentheses and signs.
class parser
{
public:
    explicit parser(std::string_view s) : s_(s) {}

    std::optional<double> whole()
    {
        const std::optional<double> v = expression();
        skip_blanks();
        // Text left over makes the whole formula invalid: "2 3" stops after the 2 and gives no
        // value.
        if (!v || at_ < s_.size()) return std::nullopt;
        return v;
    }

private:
    static constexpr int max_depth = 200;

    void skip_blanks()
    {
        while (at_ < s_.size() && s_[at_] == ' ')
            ++at_;
    }
    char peek()
    {
        skip_blanks();
        return at_ < s_.size() ? s_[at_] : '\0';
    }

    // Loops over the terms instead of recursing to the right, so operators group from the left:
    // "10-4-3" gives 3, not 9.
    std::optional<double> expression()
    {
        std::optional<double> v = term();
        while (v) {
            const char op = peek();
            if (op != '+' && op != '-') break;
            ++at_;
            const std::optional<double> r = term();
            if (!r) return std::nullopt;
            v = op == '+' ? *v + *r : *v - *r;
        }
        return v;
    }

    std::optional<double> term()
    {
        std::optional<double> v = factor();
        while (v) {
            const char op = peek();
            if (op != '*' && op != '/') break;
            ++at_;
            const std::optional<double> r = factor();
            if (!r || (op == '/' && *r == 0)) return std::nullopt;
            v = op == '*' ? *v * *r : *v / *r;
        }
        return v;
    }

    std::optional<double> factor()
    {
        // Every sign and parenthesis re-enters here, so this count bounds the call stack. The
        // early return leaves the count raised, which changes nothing: the empty result ends the
        // whole parse.
        if (++depth_ > max_depth) return std::nullopt;
        std::optional<double> v;
        const char c = peek();
        if (c == '+' || c == '-') {
            ++at_;
            // A sign may follow an operator, which references need: a quantity of -5 put into
            // "2-{id}" gives "2--5.000", hence 7.
            v = factor();
            if (v && c == '-') v = -*v;
        } else if (c == '(') {
            ++at_;
            v = expression();
            if (v && peek() == ')')
                ++at_;
            else
                v = std::nullopt;
        } else {
            v = number();
        }
        --depth_;
        return v;
    }

    std::optional<double> number()
    {
        const std::size_t from = at_;
        bool digits = false, point = false;
        // ".5" and "5." are numbers; an exponent is not read. A second point ends the number, so
        // "1.2.3" leaves ".3" behind and whole() rejects it.
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (std::isdigit(static_cast<unsigned char>(c)))
                digits = true;
            else if (c == '.' && !point)
                point = true;
            else
                break;
            ++at_;
        }
        if (!digits) return std::nullopt;
        return std::strtod(std::string(s_.substr(from, at_ - from)).c_str(), nullptr);
    }

    std::string_view s_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

std::string written(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The result of a formula as stored: 0 when invalid or too large, else rounded.
double settled(std::optional<double> v, int decimals)
{
    if (!v || *v > largest) return 0;
    return text::round(*v, decimals);
}

} // namespace

std::optional<double> evaluate(std::string_view text)
{
    const std::optional<double> v = parser(text).whole();
    // Finite operands can still overflow to infinity in a product or a quotient.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

double value_of(std::string text, int decimals)
{
    return settled(evaluate(text::strtran(text, "pi", written(pi, 10))), decimals);
}

double informative_quantity(std::string_view excelname, std::string_view formule, double old_base,
                            double new_base, double quantity)
{
    // Trimmed first, so that a field holding only blanks counts as no variable formula.
    if (!text::rtrim(std::string(formule)).empty()) return quantity;
    std::string f = text::upper(text::rtrim(std::string(excelname)));
    f = text::strtran(f, ",", ".");
    int decimals = 2;
    if (const std::size_t bar = f.find('|'); bar != std::string::npos) {
        // The digits after the bar are the decimals plus one: "|1" gives 0, "|2" gives 1, "|3" and
        // higher give 2. The bound on n keeps a long run of digits from overflowing the int.
        int n = 0;
        for (std::size_t i = bar + 1;
             i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])) && n < 100; ++i)
            n = n * 10 + (f[i] - '0');
        decimals = std::clamp(n - 1, 0, 2);
    }
    // By ratio: a quantity of 4 on a base that goes from 10 to 15 becomes 4 / 10 * 15 = 6. An old
    // base of 0 gives no ratio, so the quantity is only rounded.
    if (f.empty() || f == "|1" || f == "|2")
        return old_base != 0 ? text::round(quantity / old_base * new_base, decimals)
                             : text::round(quantity, decimals);
    if (f.front() == 'N') return quantity;
    // With a new base of 4, "3,5*<hr>|2" has become "3.5*<HR>|2" above and is evaluated here as
    // "3.5*4.00": 14, rounded to one decimal.
    const std::string expression =
        text::strtran(f.substr(0, f.find('|')), "<HR>", written(new_base, 2));
    return settled(evaluate(expression), decimals);
}

int decimals_of(std::string_view formulea)
{
    const std::string code = text::alltrim(std::string(formulea));
    if (code.empty() || !std::isdigit(static_cast<unsigned char>(code.front()))) return 2;
    // Only the first digit counts, and it is clamped: "0" gives 0 decimals, "9" gives 3.
    return std::clamp(code.front() - '0' - 1, 0, 3);
}

double variable_quantity(std::string_view formule, std::string_view formulea, const sources& s)
{
    std::string f = text::rtrim(std::string(formule));
    // Parameters, leftmost first; a value put in is not searched again.
    for (std::size_t open = f.find('['); open != std::string::npos; open = f.find('[', open)) {
        const std::size_t close = f.find(']', open);
        if (close == std::string::npos) break;
        // Skips the bracket and the one-letter prefix: "[Phoogte]" asks for "hoogte". The length
        // test gives "[]" and "[P]" an empty name.
        const std::string name =
            text::rtrim(close > open + 2 ? f.substr(open + 2, close - open - 2) : std::string());
        std::string value;
        // An unknown parameter puts in nothing, so "2*[Px]" becomes "2*", which is invalid and
        // ends as 0.
        if (auto v = s.parameter ? s.parameter(name) : std::nullopt)
            value = text::strtran(text::rtrim(*v), ",", ".");
        f.replace(open, close - open + 1, value);
        open += value.size();
    }
    f = text::strtran(f, ",", ".");
    // Runs after the parameters, so a "{...}" inside a parameter's value is resolved here as well.
    for (std::size_t open = f.find('{'); open != std::string::npos; open = f.find('{', open)) {
        const std::size_t close = f.find('}', open);
        if (close == std::string::npos) break;
        std::string value;
        if (auto q = s.line_quantity ? s.line_quantity(f.substr(open + 1, close - open - 1))
                                     : std::nullopt)
            value = written(*q, 3);
        f.replace(open, close - open + 1, value);
        open += value.size();
    }
    return value_of(std::move(f), decimals_of(formulea));
}

} // namespace tarnok::formula
