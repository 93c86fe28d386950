#pragma once
// What the plan operations share inside the library.

#include "document/container.h"
#include "plans/plan_window.h"
#include "platform/xbase/session.h"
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

// A table read from a template or another document (unpacked when it is a container),
// open read-only under `alias`, closed and its unpacked copy removed however the work ends.
class plan_source_table
{
public:
    plan_source_table(xbase::session& s, const std::filesystem::path& file, std::string alias,
                      bool ignore_index = false)
        : s_(s), alias_(std::move(alias))
    {
        const std::optional<std::filesystem::path> table_file = openbestand(file);
        if (!table_file) return;
        // Set before the open: a table that cannot be opened leaves no copy behind.
        if (*table_file != file) unpacked_.path = *table_file;
        xbase::open_options o;
        o.read_only = true;
        o.ignore_index = ignore_index;
        if (s_.used(alias_)) s_.close(alias_);
        table_ = &s_.open(*table_file, alias_, o);
    }
    ~plan_source_table()
    {
        if (table_ && s_.used(alias_)) s_.close(alias_);
    }
    plan_source_table(const plan_source_table&) = delete;
    plan_source_table& operator=(const plan_source_table&) = delete;
    xbase::table* get() const { return table_; }

private:
    // A member, so that its removal runs also when the constructor throws.
    struct unpacked_copy
    {
        std::filesystem::path path;
        unpacked_copy() = default;
        ~unpacked_copy()
        {
            if (!path.empty()) remove_unpacked(path);
        }
        unpacked_copy(const unpacked_copy&) = delete;
        unpacked_copy& operator=(const unpacked_copy&) = delete;
    };

    xbase::session& s_;
    std::string alias_;
    unpacked_copy unpacked_;
    xbase::table* table_ = nullptr;
};

} // namespace tarnok
