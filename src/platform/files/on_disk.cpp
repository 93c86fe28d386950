/*
 * Opens a file or folder by its path, calls fsync on it and closes it again.
 */
#include "platform/files/on_disk.h"

#include <fcntl.h>
#include <unistd.h>

namespace files {

bool on_disk(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // The close stands first, so a failed fsync cannot skip it and leak the descriptor.
    return ::close(fd) == 0 && ok;
}

void sync_folder(const std::filesystem::path& folder)
{
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace files
