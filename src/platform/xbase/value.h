#pragma once
// A value of a field or an expression: character (UTF-8), number, logical, date,
// date-time, or null. Character values of fields are blank-padded to the width.

#include "platform/text/date.h"

#include <string>
#include <variant>

namespace xbase {

enum class value_kind { null, character, number, logical, date, datetime };

class value
{
public:
    value() = default; // null
    value(std::string s) : v_(std::move(s)) {}
    value(const char* s) : v_(std::string(s)) {}
    value(double n) : v_(n) {}
    value(int n) : v_(static_cast<double>(n)) {}
    value(long n) : v_(static_cast<double>(n)) {}
    value(bool b) : v_(b) {}
    value(text::date d) : v_(d) {}
    value(text::datetime t) : v_(t) {}

    value_kind kind() const noexcept { return static_cast<value_kind>(v_.index()); }
    bool is_null() const noexcept { return v_.index() == 0; }

    // Typed access; throws `err_type_mismatch` (9, "data type mismatch") on the wrong kind.
    const std::string& as_string() const;
    double as_number() const;
    bool as_logical() const;
    text::date as_date() const;
    text::datetime as_datetime() const;

    bool operator==(const value&) const = default;

private:
    std::variant<std::monostate, std::string, double, bool, text::date, text::datetime> v_;
};

} // namespace xbase
