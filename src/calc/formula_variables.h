#pragma once
// What the formula dialogs show of a variable formula: the text with numbered
// placeholders ("<1>") in place of its references, and the variables they stand for,
// each named by a key: "P" and a parameter's name, "W" and an item number, "T" an item
// number and a tariff code, "M" an item number and a work-package code.

#include <optional>
#include <string>
#include <vector>

namespace xbase {
class table;
}
namespace tarnok {
class calc;
}

namespace tarnok::formula {

struct display
{
    std::string text;
    std::vector<std::string> keys;
};

// The stored formula of a line as the dialog shows it; references to no line are left
// out. `main_item` is the group's main item, offered as variable 1 when the formula is
// empty (none when empty).
display to_display(xbase::table& doc, const std::string& formule, const std::string& main_item);

// The row a key stands for in `doc` (an item's head row, a build-up line); nullopt for a
// parameter or when there is none.
std::optional<long> row_of(xbase::table& doc, const std::string& key);

// The description and value columns of a variable.
struct shown_variable
{
    std::string description, value;
};
shown_variable describe(xbase::table& doc, const std::string& key);

// The dialog's formula with each placeholder 1 … n replaced by its variable's value,
// evaluated and rounded to `decimals`; 0 when invalid or too large.
double compute(const std::string& text, const std::vector<std::string>& values, int decimals);

// The formula to store: each placeholder replaced by its variable's reference, a line
// without identifier given a new one; a placeholder whose line is gone stays.
std::string to_stored(xbase::table& doc, const std::string& text,
                      const std::vector<std::string>& keys);

// What the variable formula dialog's OK stores: the text with its placeholders, the
// variables, the rounding (decimals), whether the line stays tied and whether it follows
// by ratio (no formula).
struct formula_choice
{
    std::string text;
    std::vector<std::string> keys;
    int decimals = 0;
    bool tied = true, by_ratio = false;
};

// The dialog's OK on row `row`: the formula stored with its rounding, the line's quantity
// set to the result and carried on through `engine`. Called by the dialog only, so that a
// stored formula always comes this way.
void store_formula(xbase::table& doc, long row, calc& engine, const formula_choice& c);

// The production formula dialog's OK on build-up line `row`: the formula kept as the line's
// link, the line's production set to the formula's result (its own production when there
// is no formula) and the line's quantity carried on through `engine`. The document is the
// current table.
void store_production_formula(xbase::table& doc, long row, calc& engine,
                              const std::string& formula);

// What the informative formula dialog stores as a line's link: "N" when the line is not
// tied to its main item, else the formula (none: by ratio) with the rounding's mark
// ("|1" whole numbers, "|2" one decimal, none for two).
std::string informative_formula_text(bool tied, bool by_ratio, const std::string& formula,
                                     int rounding);

// The informative formula dialog's OK on row `row`: the link text stored and the row's
// quantity set to `quantity`; on an item's quantity row (a sub-item's head row too) it is
// carried on through `engine`.
void store_informative_formula(xbase::table& doc, long row, calc& engine,
                               const std::string& stored, double quantity);

// Variable `index` (from 0) removed: the placeholders above it move down one so that
// each still names its variable; those of the removed one become "<0>", which names
// nothing and makes the formula invalid until it is edited.
std::string without_variable(const std::string& text, std::size_t index, std::size_t count);

// The nearest main item at or above the current row of `doc` (six characters, sixth
// digit "0"); empty when none.
std::string main_item_above(xbase::table& doc);

} // namespace tarnok::formula
