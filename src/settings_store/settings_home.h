#pragma once
// Where the per-user tables are kept: the settings table with its memo, index and lock,
// init.dbf beside them, and the rawdata folder that holds the table and the default data
// and document folders. In the program folder where its user may write them there;
// otherwise in the user's own folder, made once, at the first start, as a copy of what
// the program folder delivers (its rawdata folder and init.dbf).

#include <filesystem>

namespace tarnok {

// True when the user may write in `program_folder` what the settings store writes there:
// its rawdata folder (or the program folder, where rawdata is still to be made), the
// settings table's files that are there, and init.dbf (or the folder it is to be made in).
// The same holds of the user's folder that takes its place.
bool program_folder_writable(const std::filesystem::path& program_folder);

// `program_folder` when it is writable or `user_folder` is empty; else `user_folder`,
// made from the program folder's copies when it does not exist yet, after the side
// folders of starts killed while they made it are removed. When it cannot be made or its
// tables cannot be written, throws `runtime_error` 1705 whose parameter is that folder
// with a trailing separator.
std::filesystem::path settings_home(const std::filesystem::path& program_folder,
                                    const std::filesystem::path& user_folder);

} // namespace tarnok
