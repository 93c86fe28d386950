#pragma once
// The rows that hang on an element besides its own build-up: the build-up rows that use it
// (its where-used list) and its supplier prices in `levprijs` (order `nummer`: the element
// key followed by the supplier). Every change is written at once.

#include "masterdata/element_rules.h"

#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

// The build-up rows whose component is the element, in component-key order.
std::vector<long> component_rows(xbase::table& pm, const element_key_parts& component);

// Deletes the current row of `t` when it is one of `rows` (an element's rows in their
// order) and stands on the row before it among them, else after it (eof when none); false
// when it is not one of them.
bool delete_row_among(xbase::table& t, const std::vector<long>& rows);

// The supplier prices of the element, sorted by supplier; the position is kept.
std::vector<long> supplier_rows(xbase::table& levprijs, const element_key_parts& element);
// Appends a supplier price of the element: supplier "nieuw", no external number, price 0.
long add_supplier_price(xbase::table& levprijs, const element_key_parts& element);
// Deletes the current supplier price when it is the element's, and stands on the price of
// the same element before it, else after it (eof when none); false when it was not.
bool delete_supplier_price(xbase::table& levprijs, const element_key_parts& element);

} // namespace tarnok
