#pragma once
// Reading the rows of a document table as the engine needs them: trimmed texts, numbers
// (null counts as 0), the kinds of rows of part "23" and the item numbers they carry.

#include "platform/xbase/table.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnok::calc_rows {

// A character field without trailing blanks; empty when the table lacks the field.
std::string trimmed_text(const xbase::table& t, std::string_view field);
// A numeric field; 0 for null or a missing field.
double numeric(const xbase::table& t, std::string_view field);
bool logical_of(const xbase::table& t, std::string_view field);

std::string part(const xbase::table& t);
std::string indicatief(const xbase::table& t);
// The six-character item number (shorter for a heading).
std::string item_of(const xbase::table& t);
// The last two characters of the line code.
std::string position(const xbase::table& t);
int regelnr(const xbase::table& t);

bool is_tabs(const xbase::table& t);
// Part "23", position "CC" and line number 1.
bool is_build_up_line(const xbase::table& t);
bool is_package_head(const xbase::table& t);
// A build-up line's description: its `tekst` up to the carriage return that closes it
// (the factor and measure code follow after it), trimmed.
std::string build_up_description(const xbase::table& t);
// Part "23", position "00", line number 0.
bool is_head_row(const xbase::table& t);
bool is_variation(const xbase::table& t);
// A six-character item number whose sixth character is "0".
bool is_main_item(std::string_view item);
bool is_sub_item(std::string_view item);

// Whether the item number begins with one of the prefixes.
bool starts_with_any(const std::string& item, std::initializer_list<const char*> prefixes);

// The unit "EUR" or "GLD": a lump sum.
bool lump_sum(const xbase::table& t);

// The level of a build-up line ("00" when empty).
std::string level_of(const xbase::table& t);

// The decimals of unit prices: 2, 3 or 5; any other value reads as 2.
int price_decimals(int stored);

// The head row (line number 0) of the rows of part "23" with the key, in the order zp1;
// false leaves the table where the seek left it.
bool seek_head(xbase::table& t, const std::string& key);

// The plain text of the item with the key, without trailing blanks: that of its first row
// with text. The table's position is kept.
std::string item_text(xbase::table& t, const std::string& key);

// Sets a field only when the table has it.
void set_if(xbase::table& t, std::string_view field, const xbase::value& v);
// Writes a number unless the field holds it already: a pass that finds the amounts as they
// were writes nothing. `set_number_if` only when the table has the field.
void set_number(xbase::table& t, std::string_view field, double v);
void set_number_if(xbase::table& t, std::string_view field, double v);

// Money in whole thousandths, so that sums are exact to the last stored decimal.
long long mills(double amount);

// A tariff number split after the width of `indicatief`: the padded base and the rest.
struct tariff_key
{
    std::string base, rest;
};
tariff_key split_tariff(const xbase::table& t, const std::string& number);
// A free tariff: its number ends in "99".
bool free_tariff(const std::string& number);
// The number of the document tariff on the current row (`indicatief` + `wpakket`).
std::string list_number(const xbase::table& t);
// The document price of a document tariff (`prijs`, else `hoeveelhd`), and both written.
double document_price(const xbase::table& t);
void set_document_price(xbase::table& t, double price);
double from_mills(long long m);

} // namespace tarnok::calc_rows
