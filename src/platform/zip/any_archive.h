#pragma once
// Archives of any format libarchive reads (RAR, 7-Zip, ZIP, tar and its compressions),
// recognised by their content, unpacked under the same rules as unpack_all: plain member
// names only, no links or folders, within the limits, nothing left on failure.

#include "platform/zip/archive.h"

#include <filesystem>

namespace zipfile {

// As unpack_all, for every format libarchive reads: `not_zip` when the file is no archive
// at all. An existing file of a member's name is replaced.
unpack_result unpack_any(const std::filesystem::path& archive, const std::filesystem::path& folder,
                         const unpack_limits& limits = {});

} // namespace zipfile
