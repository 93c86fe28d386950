#pragma once
// What the statement computations share: the print line table's layout and the reading
// rules of item rows, units and the administration's item records.

#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <map>
#include <string>
#include <vector>

namespace tarnok::detail {

// Item numbers of the fixed tail items.
inline constexpr const char* item_korting = "918870";
inline constexpr const char* item_som91 = "919990";
inline constexpr const char* item_uitvoering = "929990";
inline constexpr const char* item_algemeen = "939990";
inline constexpr const char* item_winst = "949990";

std::string trimmed(const xbase::table& t, std::string_view field);
std::string item_of(const xbase::table& t);
bool is_variation(const xbase::table& t);
// A unit whose text contains "GLD" or "EUR" in any case.
bool is_money_unit(std::string_view unit);
// `x` passes `c`: beyond it, away from zero.
inline bool passes(double x, double c)
{
    return (x > c && c >= 0) || (x < c && c < 0);
}

// The print line table: the document's columns the statement carries (those `zp` has),
// then the administration columns; unit price and amount at 5 decimals when the
// document has more than 2 price decimals. `final_account` gives the final account's
// column order and `c10perc` in place of `admivorig`, `dategereed` and `werksoort`.
std::vector<xbase::field_def> rawtemp_fields(const xbase::table& zp, int prijs_decimals,
                                             bool final_account);
// Makes `_rawtemp` anew with `fields`, open exclusively under its name, tag zp1 built
// later by `order_rawtemp`.
xbase::table& create_rawtemp(xbase::session& s, const std::vector<xbase::field_def>& fields);
void order_rawtemp(xbase::table& raw);
// Copies the columns `raw` shares with `zp` from zp's current row into a new line.
void append_line_from(xbase::table& raw, const xbase::table& zp);

// What a gathering of executed quantities takes: its span, or every date with the
// completion marks whatever their date; which lines it lists beyond those with
// quantities (headings too, and the surcharge items 929990 to 949990); the final
// account's layout; the expected quantities of a forecast; budget lines in place of
// the statement's.
struct gather_request
{
    text::date start, end;
    bool whole = false;
    bool list_all = true, headings = true, tail_items = false;
    bool final_account = false, forecast = false, budgets = false;
};
// Makes `_rawtemp` from the print copies `zp` and `admi` and leaves it selected, in
// order zp1; blanks the variation marks of `admi` that are not "*".
void gather(xbase::session& s, const locals& l, const gather_request& g);

// The administration's item record of an item (no date): its changed price and the
// date text beside it.
struct item_record
{
    double prijs = 0;
    std::string afspraken;
    bool gereed = false;
    text::date dategereed;
};
// By item number followed by "*" for a variation or a blank.
std::map<std::string, item_record> item_records(xbase::table& admi);

} // namespace tarnok::detail
