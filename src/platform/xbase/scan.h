#pragma once
// LOCATE / CONTINUE and SCAN ... ENDSCAN over a table in its current order, with FOR
// and WHILE conditions. Deleted and filtered-out records are passed over, as the
// table's navigation hides them.

#include "platform/xbase/query_condition.h"

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace xbase {

class session;
class table;

enum class scan_range {
    all, // from the top of the current order
    rest // from the current record
};

struct scan_options
{
    condition for_condition{};   // the records that count; empty: every record
    condition while_condition{}; // the walk stops at the first record failing it
    // Default: all, or rest when there is a while condition (as xBase commands do).
    std::optional<scan_range> range{};
};

// LOCATE FOR ... WHILE ... and CONTINUE. Found: the table stands on the record.
// Not found: at eof, or on the first record that failed the while condition.
class locator
{
public:
    locator(table& t, scan_options options);

    bool locate();      // searches the range from its start; returns found()
    bool continue_on(); // the next match after the current record, while condition too
    bool found() const noexcept { return found_; }

private:
    bool search();

    table& table_;
    scan_options options_;
    bool found_ = false;
};

// LOCATE without CONTINUE; the text form compiles `for_text` against the table.
bool locate(table& t, const scan_options& options);
bool locate(table& t, std::string_view for_text);

namespace detail {
long scan(table& t, const scan_options& options, const std::function<bool()>& body);
long scan(session& s, std::string_view alias, const scan_options& options,
          const std::function<bool()>& body);

template <class F> std::function<bool()> scan_body(F&& body)
{
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
        return [&body] {
            body();
            return true;
        };
    else
        return [&body]() -> bool { return body(); };
}
} // namespace detail

// SCAN: runs `body` on each record of the range that meets the for condition, until a
// record fails the while condition or `body` returns false (EXIT). Before moving on, the
// record pointer goes back to the scanned record, wherever the body left it. Ends at
// eof, on the record that failed the while condition, or on the record of the EXIT.
// Returns how many records `body` ran on.
template <class F> long scan(table& t, const scan_options& options, F&& body)
{
    return detail::scan(t, options, detail::scan_body(body));
}
template <class F> long scan(table& t, F&& body)
{
    return scan(t, scan_options{}, std::forward<F>(body));
}
// The same over the table under `alias`, which is selected again before each record
// and at the end (ENDSCAN does that), whatever the body selected.
template <class F>
long scan(session& s, std::string_view alias, const scan_options& options, F&& body)
{
    return detail::scan(s, alias, options, detail::scan_body(body));
}

} // namespace xbase
