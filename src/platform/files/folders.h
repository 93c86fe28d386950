#pragma once
// The folders the program works in: its own folder, the data folder, the temp
// folder and the user's documents folder.

#include <filesystem>

namespace files {

// The folder of the running program file.
std::filesystem::path program_folder();
// The data folder the application chose (empty until it is set).
std::filesystem::path data_folder();
void set_data_folder(std::filesystem::path folder);
// The program's temporary folder: one per user under the user's cache folder and
// kept between runs, so the working copy of a crashed run can still be found.
// Made (private to the user) when missing. It follows XDG_CACHE_HOME, as the user's
// cache folder does.
std::filesystem::path temp_folder();
// The user's own data folder of the program, `$XDG_DATA_HOME/tarnokv8` (not made here):
// it keeps the per-user tables when the program folder may not be written.
std::filesystem::path user_data_folder();
// The user's documents folder.
std::filesystem::path documents_folder();

} // namespace files
