#pragma once
// The table engine's one exception type: an engine error number and its text.

#include "platform/base/runtime_error.h"

#include <filesystem>

namespace xbase {

// Error numbers as the program's procedures test them.
enum errno_code : int {
    err_file_not_found = 1,
    err_type_mismatch = 9,
    err_syntax = 10,
    err_field_not_found = 12,
    err_alias_not_found = 13,
    err_not_a_table = 15,
    err_function_unknown = 1999,
    err_record_out_of_range = 5,
    err_no_table = 52,
    err_alias_in_use = 24,
    err_file_in_use = 3,      // in use by this program
    err_access_denied = 1705, // in use elsewhere
    err_index_missing = 1707, // structural index file not found
    err_tag_not_found = 1683,
    err_unique_violation = 1884,
    err_record_locked = 109,
    err_memo_damaged = 41,
    err_table_damaged = 2091,
    err_no_order = 26, // table has no index order set
    err_numeric_overflow = 39,
    err_exclusive_required = 110, // file must be opened exclusively
    err_read_only = 111,          // cannot update the cursor
    err_null_not_allowed = 1581,
    err_invalid_structure = 1112, // a field definition the variant cannot hold
    err_write_failed = 1105,
    err_division_by_zero = 1307,
};

class error : public tarnok::runtime_error
{
public:
    using tarnok::runtime_error::runtime_error;

    // A write refused for want of room on its disk (`err_write_failed`, 1105, with the
    // disk full or the user's quota spent), which a caller may tell the user as such.
    bool disk_full() const noexcept { return disk_full_; }
    error& set_disk_full()
    {
        disk_full_ = true;
        return *this;
    }

    // The file the error is about, as its parameter: a refusal says which file it refused.
    error& naming(const std::filesystem::path& file)
    {
        with_parameter(file.string());
        return *this;
    }

private:
    bool disk_full_ = false;
};

} // namespace xbase
