#pragma once
// What the plan operations share inside the library.

#include "plans/plan_window.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <functional>

namespace tarnok {

// The window's busy pointer for the span of an operation.
class busy_pointer_guard
{
public:
    explicit busy_pointer_guard(plan_window& w) : w_(w) { w_.set_busy(true); }
    ~busy_pointer_guard() { w_.set_busy(false); }
    busy_pointer_guard(const busy_pointer_guard&) = delete;
    busy_pointer_guard& operator=(const busy_pointer_guard&) = delete;

private:
    plan_window& w_;
};

// The run of rows around the current one for which `in_run` holds, in the table's order,
// blanked, and then every free row of the table removed (order and filter kept). The
// row before the run (0 when it began the table).
long remove_run(xbase::table& t, const std::function<bool()>& in_run);

// The unpacked copy of a container and its companions (the files of its stem) removed.
void remove_unpacked(const std::filesystem::path& copy);

} // namespace tarnok
