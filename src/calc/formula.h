#pragma once
// Quantity formulas. A formula text is data: one small evaluator reads numbers, the four
// operators, unary signs, parentheses and blanks, and nothing else; any other text is an
// invalid formula, whose value is 0.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok::formula {

// pi as formulas know it, ten decimals.
inline constexpr double pi = 3.1415926536;
// A larger result counts as 0.
inline constexpr double largest = 999999999;

// The value of an arithmetic text; nullopt when it lies outside the grammar, nests deeper
// than a fixed bound, divides by zero or gives no finite number.
std::optional<double> evaluate(std::string_view text);

// A formula text whose references are filled in: "pi" put in, evaluated, 0 when invalid
// or too large, else rounded to `decimals`.
double value_of(std::string text, int decimals);

// The quantity of a line under its informative-quantity formula (`excelname`) after the
// base went from `old_base` to `new_base`; a line with a variable formula keeps
// `quantity`.
double informative_quantity(std::string_view excelname, std::string_view formule, double old_base,
                            double new_base, double quantity);

// The decimals of a variable formula's rounding code ("1" whole number … "4" three
// decimals; empty two).
int decimals_of(std::string_view formulea);

// What a variable formula's references stand for: a parameter's value text, a line's
// quantity; nullopt when there is none of that name.
struct sources
{
    std::function<std::optional<std::string>(const std::string& name)> parameter;
    std::function<std::optional<double>(const std::string& id)> line_quantity;
};

// A variable formula (`formule`) with its references filled in and evaluated, rounded
// by `formulea`; 0 when invalid or too large.
double variable_quantity(std::string_view formule, std::string_view formulea, const sources& s);

} // namespace tarnok::formula
