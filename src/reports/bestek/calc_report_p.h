#pragma once
// What the calculation reports' builders share: the rows they count, an item's amount as
// they count it, the text of a group number and the part of the window's current row.

#include "print/engine/print_rows.h"

#include <string>

namespace tarnok {

class print_job;
struct document_copy;

// An item head row of part "23" (line number 0, position "00"), and one of a main item.
bool head_row(const print_row& r);
bool main_head_row(const print_row& r);
// The amount of a main item's head row as the summaries add it: an amount-only item (unit
// EUR, GLD, an ending of these or none) with amount 0 counts its quantity.
double counted_amount(const print_row& r);
// The text (50 characters, plain) of the first row in the main order whose key begins
// with part "23" and `number`, or of the next row; empty past the end.
std::string group_text(const document_copy& doc, const std::string& number);
// `gettariefbedrag` of the window's engine for a tariff of set, number, element level
// and supplier, with `price` where the tariff is found nowhere, asked with the document
// on the line `recno` the tariff comes from: the engine takes the current row's own price
// and surcharges, which must be the line's, not whatever row the window stands on.
double tariff_price(const print_job& job, long recno, double calcset, const std::string& number,
                    const std::string& nivo, const std::string& levnr, double price);
// The part of the row the document window stands on, for the first page's header.
std::string window_part(const print_job& job);

} // namespace tarnok
