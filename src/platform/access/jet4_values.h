#pragma once
// A value's text (as `jet4::value` gives it) read as its column's kind holds it; a text
// the kind cannot hold is refused naming the table and the column.

#include "platform/access/jet4_writer.h"

#include <cstdint>
#include <string>

namespace jet4::detail {

[[noreturn]] void refuse_value(const table& t, const column& c, const std::string& v,
                               const char* what);
// A whole number from `low` to `high`.
std::int64_t whole(const table& t, const column& c, const std::string& v, std::int64_t low,
                   std::int64_t high);
double real(const table& t, const column& c, const std::string& v);
// A currency in ten-thousandths.
std::int64_t money(const table& t, const column& c, const std::string& v);
// A null is no.
bool yes(const table& t, const column& c, const value& v);
// A date as Jet keeps it: days since 30 December 1899, the time as the day's fraction.
double jet_date(const table& t, const column& c, const std::string& v);

} // namespace jet4::detail
