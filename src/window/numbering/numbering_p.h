#pragma once
// What the item and provision numbering share: reading keys as counts, finding rows
// whatever the window's filter, and giving rows a new number.

#include "window/numbering/numbering.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::numbering {

inline constexpr const char* no_free_numbers = "Geen vrije nummers meer beschikbaar...";

std::string part_of(const xbase::table& t);
std::string key_of(const xbase::table& t); // `indicatief`, blank-padded
double line_of(const xbase::table& t);
// The key is 9 wide: a notice of information (a version key after the number).
bool is_notice(const xbase::table& t);
// The position code of a part-"23" key ("00", "01" … "99", "CC", …).
std::string position_of(const xbase::table& t);
bool is_head_row(const xbase::table& t); // position "00", line number 0
// Makes the reference row of a proposal current: the current row, or the one above it
// when it is a head row (in the window's order and filter). False when there is none.
bool reference_row(xbase::table& t);

// The first `width` characters of a key with every blank read as a zero, as a count.
long count_of(std::string_view key, long width = 6);
std::string digits(long n, long width = 6);
// Six significant characters: an item; fewer: a heading.
bool is_item(std::string_view number);

// Some live row of `part` has a key that begins with `prefix`, whatever the filter.
bool in_use(xbase::table& t, std::string_view part, std::string_view prefix);
// Record numbers of the live rows of `part` whose key `take` accepts, in one pass in
// physical order, whatever the filter.
std::vector<long> rows_where(xbase::table& t, std::string_view part,
                             const std::function<bool(const std::string& key)>& take);
// The rows get `number` in place of their first characters (as many as it has).
void give_number(xbase::table& t, const std::vector<long>& rows, std::string_view number);

// Rewrites the references to an item in the texts, with the filter lifted, and marks the
// surcharge ranges that held the old number.
void follow_references(numbering_context& c, const std::string& old_item,
                       const std::string& new_item);

// Every run of exactly six digits in the texts of parts "23" and "30": the item numbers
// a reference may name.
std::set<std::string> numbers_in_texts(xbase::table& t);

// Records the rows of an item once per operation ("DIVERSE"), before they change.
class item_images
{
public:
    explicit item_images(numbering_context& c) : c_(c) {}
    void before_change(const std::string& item);

private:
    numbering_context& c_;
    std::set<std::string> recorded_;
};

// The formula of the current row re-pointed (as `repoint_formula`), the rows it changes
// recorded through `images`.
void repoint(numbering_context& c, item_images& images);

// Moving the current item (or its group) to `new_number`; 2 when refused.
int move_current_item(numbering_context& c, const std::string& new_number,
                      const std::string& nota_key, item_images& images);
// Prices and quantities after an item got its number.
void prices_and_quantities(numbering_context& c, const std::string& old_number,
                           const std::string& new_number, const std::string& noted_main,
                           item_images& images);

} // namespace tarnok::numbering
