#pragma once
// Which empty template an opened RAW XML file (RSX, NSX, ZSX, DSX) is read into.

#include <filesystem>
#include <optional>
#include <string>

namespace tarnok::raw {

// By the file's root and its format version: a file whose first part names format version
// 1.6 or 1.71 goes into a template of catalogue 2015 ("dinschr2015" for a bid form, "dnota"
// for a notice, "dbstk2015" for every other root), any other into the 2010 one of its root.
// Nothing when the file does not parse or its root holds nothing: its reader says why.
std::optional<std::string> rsx_template(const std::filesystem::path& file);

} // namespace tarnok::raw
