#pragma once
// The parts of a query result that do not depend on how the rows were found: the order
// of values, the field a column's values need, and writing rows into a table.

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/value.h"

#include <cstddef>
#include <string>
#include <vector>

namespace xbase {

class table;

namespace detail {

// A total order of values: null first, then by kind; character values blank-padded in
// the machine collation (so trailing blanks do not count).
int compare_values(const value& a, const value& b) noexcept;

struct row_less
{
    bool operator()(const std::vector<value>& a, const std::vector<value>& b) const noexcept;
};
struct value_less
{
    bool operator()(const value& a, const value& b) const noexcept
    {
        return compare_values(a, b) < 0;
    }
};

// Learns the field that holds every value of a column.
class field_probe
{
public:
    explicit field_probe(std::string name) : name_(std::move(name)) {}
    // Throws `err_type_mismatch` (9) when the column mixes kinds. A null makes the field allow
    // nulls, unless it is only a sample (the blank record's value, learnt from but not stored).
    void add(const value& v, bool sample = false);
    // The field; `fallback` is the kind when no value told it, `min_decimals` a floor
    // for numbers (the decimals of the field a sum adds up).
    field_def result(value_kind fallback = value_kind::null, int min_decimals = 0) const;

private:
    std::string name_;
    value_kind kind_ = value_kind::null;
    bool nulls_ = false;
    std::size_t chars_ = 0;
    int decimals_ = 0;
    int int_digits_ = 1;
    bool negative_ = false;
};

// older, unless a field allows nulls or is of a kind only the newer variant has.
table_variant variant_for(const std::vector<field_def>& fields);

// Appends the rows; a null goes into a field without nulls as a blank. Ends at the top.
void write_rows(table& t, const std::vector<std::vector<value>>& rows);

} // namespace detail
} // namespace xbase
