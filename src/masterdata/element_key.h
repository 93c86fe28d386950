#pragma once
// The keys of the element and build-up orders: the calculation set written 6 wide, the
// level in two characters (empty counts as "00") and the number.

#include "platform/xbase/value.h"

#include <string>
#include <string_view>

namespace xbase {
class table;
}

namespace tarnok {

std::string set_key(double calcset);
std::string level_key(std::string_view level);
// Set, level and the number without its trailing blanks: what a partial-key seek takes.
std::string element_key(double calcset, std::string_view level, std::string_view number);

// A numeric field read as a number; null (an older row) counts as 0.
double number_of(const xbase::table& t, std::string_view field);
// A character field without its trailing blanks.
std::string trimmed(const xbase::table& t, std::string_view field);

// Sets a table's order for a span and puts back the order it had, also on an exception;
// the record pointer is left where the span put it.
class order_scope
{
public:
    order_scope(xbase::table& t, std::string_view order);
    ~order_scope();
    order_scope(const order_scope&) = delete;
    order_scope& operator=(const order_scope&) = delete;

private:
    xbase::table& t_;
    std::string order_;
    bool reversed_;
};

} // namespace tarnok
