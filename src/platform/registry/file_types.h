#pragma once
// File-type associations on a Linux desktop: a .desktop entry for the program and a
// shared-mime-info package for its types, written under the user's XDG data folder.

#include <filesystem>
#include <string>
#include <vector>

namespace registry {

// One file type the program opens. Several types may share a MIME type (.bst and .zpd).
struct file_type
{
    std::string extension;   // without the dot: "bst"
    std::string mime_type;   // "application/x-tarnok-document"
    std::string description; // shown by file managers: "Z&P Tarnok-document"
    std::string icon;        // an icon name from the icon theme; empty for none
};

// The program the types open with.
struct program_entry
{
    std::string id;                // file name of the entry and the package: "tarnokv8"
    std::string name;              // shown name
    std::filesystem::path program; // absolute path of the program file
    std::string icon;              // icon name or absolute path of an icon file; may be empty
};

// $XDG_DATA_HOME, or ~/.local/share.
std::filesystem::path default_data_home();

// Writes <data home>/applications/<id>.desktop and <data home>/mime/packages/<id>.xml, each
// replaced in one step. False when the entry is unusable (empty id or name, a relative program
// path, a type without extension or MIME type) or a file cannot be written. Desktops see the
// new types after refresh_desktop_databases() or their own next scan.
bool associate(const program_entry& program, const std::vector<file_type>& types,
               const std::filesystem::path& data_home = default_data_home());

// Runs update-mime-database on the data home, and update-desktop-database when installed (its
// cache is optional); false when the MIME database could not be updated.
bool refresh_desktop_databases(const std::filesystem::path& data_home = default_data_home());

} // namespace registry
