#pragma once
// Which empty template an opened RAW XML file (RSX, NSX, ZSX, DSX) is read into.

#include <filesystem>
#include <optional>
#include <string>

namespace tarnok::raw {

// By the file's root and its format version: a file whose first part names format version
// 1.6 or 1.71 goes into a template of catalogue 2015, any other into one of 2010; a bid form
// ("raw.inschrijvingsstaat" and its framework and extra-and-less kinds) into "dinschr",
// every notice ("raw.nvi" and its kinds) into "dnota", any other root into "dbstk".
// Nothing when the file does not parse or its root holds nothing: its reader says why.
std::optional<std::string> rsx_template(const std::filesystem::path& file);

} // namespace tarnok::raw
