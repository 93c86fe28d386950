#pragma once
// Internal: the error an index write that failed gives its caller.

#include "platform/xbase/error.h"

#include <cerrno>
#include <filesystem>
#include <string>

namespace xbase::detail {

// The error of a write to the index `file` that failed with `err` (an errno): a refused
// access (1705) naming the file where it may not be written, else 1105, told as a full
// disk where it is one.
inline error index_write_error(int err, const std::filesystem::path& file,
                               const std::string& message)
{
    const bool refused = err == EACCES || err == EPERM || err == EROFS;
    error e(refused ? err_access_denied : err_write_failed, message);
    if (refused) e.naming(file);
    if (err == ENOSPC || err == EDQUOT) e.set_disk_full();
    return e;
}

} // namespace xbase::detail
