#pragma once
// A table of plain values that expressions can be compiled and evaluated against:
// one alias, named fields, rows with deleted flags, a current row.

#include "platform/text/strings.h"
#include "platform/xbase/scope.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace xbase::testing {

class test_scope : public eval_scope
{
public:
    struct row
    {
        std::vector<value> values;
        bool deleted = false;
    };

    test_scope(std::string alias, std::vector<std::string> fields)
        : alias_(std::move(alias)), fields_(std::move(fields))
    {
    }

    void add_row(std::vector<value> values, bool deleted = false)
    {
        rows_.push_back({std::move(values), deleted});
    }
    void go(std::size_t recno) { current_ = recno - 1; }
    std::size_t count() const { return rows_.size(); }
    // How often a field was read, to see that evaluation is lazy where it should be.
    mutable int reads = 0;

    int find_field(std::string_view alias, std::string_view name) const override
    {
        if (!alias.empty() && !same(alias, alias_)) return -1;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (same(name, fields_[i])) return static_cast<int>(i);
        return -1;
    }
    value field_value(int handle) const override
    {
        ++reads;
        return rows_.at(current_).values.at(static_cast<std::size_t>(handle));
    }
    long recno(std::string_view alias) const override
    {
        return alias.empty() || same(alias, alias_) ? static_cast<long>(current_ + 1) : 0;
    }
    bool deleted(std::string_view alias) const override
    {
        return (alias.empty() || same(alias, alias_)) && rows_.at(current_).deleted;
    }

private:
    static bool same(std::string_view a, std::string_view b)
    {
        return text::same_nocase_ascii(a, b);
    }

    std::string alias_;
    std::vector<std::string> fields_;
    std::vector<row> rows_;
    std::size_t current_ = 0;
};

} // namespace xbase::testing

namespace xbase {

// Readable values in test failures.
inline void PrintTo(const value& v, std::ostream* os)
{
    switch (v.kind()) {
    case value_kind::null:
        *os << ".NULL.";
        break;
    case value_kind::character:
        *os << '"' << v.as_string() << '"';
        break;
    case value_kind::number:
        *os << v.as_number();
        break;
    case value_kind::logical:
        *os << (v.as_logical() ? ".T." : ".F.");
        break;
    case value_kind::date:
        *os << "{" << v.as_date().dmy() << "}";
        break;
    case value_kind::datetime:
        *os << "{" << v.as_datetime().dmy() << "}";
        break;
    }
}

} // namespace xbase
