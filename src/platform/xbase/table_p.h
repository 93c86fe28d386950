#pragma once
// Internal to the table: its order, the hook of a filter condition, and the counts of
// visible records kept for a scroll bar's place.

#include "platform/xbase/expression.h"
#include "platform/xbase/table.h"
#include "platform/xbase/tag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xbase {

struct table::order_state
{
    std::shared_ptr<detail::tag> t;
    bool descending = false;
    std::size_t pos = detail::tag::npos; // entry of the current record, when `version` is current
    std::uint64_t version = 0;
};

namespace detail {

// What set_filter_condition installs. Copies share the compiled condition, which tells
// a hook put back through filter() from any other.
struct condition_hook
{
    struct compiled
    {
        expression condition;
        std::vector<int> fields_read;  // ascending
        bool reads_only_fields = true; // false when the result can change without the table
    };
    std::shared_ptr<const compiled> what;
    const table* on = nullptr;

    bool operator()() const { return what->condition.evaluate_logical(*on); }
};

// What narrow_filter installs: the hook before, then the narrowing.
struct narrowed_hook
{
    std::function<bool()> before;
    const filter_narrowing* by = nullptr;
    const table* on = nullptr;

    bool operator()() const { return (!before || before()) && !by->hides(*on); }
};

} // namespace detail

// Whether each entry of the order (each record, in physical order) is visible, summed in
// a Fenwick tree, and what they were counted under.
struct table::counted
{
    std::shared_ptr<detail::tag> tag; // null: physical order
    std::uint64_t tag_version = 0;
    // The condition counted under (null: none), held so that no other takes its address,
    // and the narrowings on top of it, innermost first.
    std::shared_ptr<const void> filter;
    std::vector<const filter_narrowing*> narrowings;
    std::vector<std::uint64_t> stamps; // of the deleted flag and the fields the filter reads

    std::vector<std::uint32_t> tree; // 1-based
    long total = 0;

    void build(const std::vector<std::uint8_t>& visible);
    // The visible entries among the first n.
    long among_first(std::size_t n) const;
};

// A few counts are kept, most recent first: a step that narrows the hook for a while
// redraws under both hooks.
struct table::visible_counts
{
    static constexpr std::size_t most = 2;
    std::vector<counted> kept;
    // Under an unknown hook or with buffering on: counted at every call, never looked up.
    counted scratch;
};

} // namespace xbase
