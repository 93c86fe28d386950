#pragma once
// The amount an item carries on its head row. Documents of the older layout and those the
// RAW text reader fills keep it as text at characters 51 to 60 of `tekst`; the program's
// own documents (and the XML bid forms) keep it in a field of the row only.

#include "platform/xbase/table.h"

#include <string_view>

namespace tarnok::document {

// Whether characters 51 to 60 of `tekst` hold a written amount (a plain decimal number).
bool text_carries_amount(std::string_view tekst);

// The amount at characters 51 to 60 of `tekst` where it carries one, else `stored`;
// rounded to 2 decimals.
double head_row_amount(std::string_view tekst, double stored);

// The same at the current head row of `t`, `field` (such as `calcbedrag` or `admibedrag`)
// being the stored amount; 0 where the table has no such field.
double head_row_amount(const xbase::table& t, std::string_view field);

} // namespace tarnok::document
