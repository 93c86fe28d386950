#pragma once
// What the start writes into the desktop and the machine's registry: `setshortcut`
// associates the program's document and exchange types with it (a .desktop entry and a
// MIME package under the XDG data home), `odbcaccess` sets up the ODBC source "oaccess"
// through which the desktop-database exchanges connect.

#include "app/procedures/search_path.h"

#include <filesystem>

namespace registry {
class store;
}

namespace tarnok {

struct shortcut_context
{
    std::filesystem::path program_file; // the running program
    search_folders folders;             // where "test.txt" is looked for
    std::filesystem::path data_home;    // the XDG data home
};

// The icon the types show: "Tarnokv7.ico" in the program folder, else a file named after
// the program's stem with ".ico" there, else the program file itself.
std::filesystem::path shortcut_icon(const std::filesystem::path& program_file);

// Writes the nine types (.bst .zpd .rsx .nsx .zsx .dsx .znp with the program's icon, .gbb
// .gcb without), opened by the program with the file as its one argument. Nothing when
// "test.txt" is in the current folder or on the search path. Failures are not reported.
void setshortcut(const shortcut_context& context);

// The ODBC source "oaccess" of the current user, written only when its `Driver` is empty or
// names neither an existing file nor a driver unixODBC knows: the user's own driver, one
// that writes, stays. The driver written is MDB Tools' ODBC driver: `drivers` lists where
// it may lie, first found wins; none found writes nothing. Always true.
bool odbcaccess(registry::store& reg, const std::vector<std::filesystem::path>& drivers);

// The places of MDB Tools' ODBC driver (odbc-mdbtools) on Debian, then the program folder.
std::vector<std::filesystem::path> mdbtools_drivers(const std::filesystem::path& program_folder);

} // namespace tarnok
