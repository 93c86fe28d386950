#pragma once
// A for, while or where condition over the current record(s): an engine expression
// compiled once against a scope, or a C++ predicate. Also the table filter installed
// from one, which (unlike a hook set with table::set_filter) can be read back.

#include "platform/xbase/scope.h"

#include <concepts>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

namespace xbase {

class table;

class condition
{
public:
    condition() = default; // none: every record meets it
    // Compiles `text` (throws what expression::compile throws); `scope` (a table or a
    // session) must outlive the condition. A null result counts as false.
    condition(std::string_view text, const eval_scope& scope);
    template <class F>
    requires(std::is_invocable_r_v<bool, F&> && !std::same_as<std::remove_cvref_t<F>, condition>)
        condition(F predicate)
        : test_(std::move(predicate))
    {
    }

    bool empty() const noexcept { return !test_; }
    // Whether the current record meets it; throws what evaluating throws.
    bool operator()() const { return !test_ || test_(); }

private:
    std::function<bool()> test_;
};

// SET FILTER TO: installs `c` as the table's filter hook. An empty condition clears
// the filter.
void apply_filter(table& t, condition c);
// The same for an expression compiled against the table.
void apply_filter(table& t, std::string_view text);

} // namespace xbase
