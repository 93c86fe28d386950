#pragma once
// The auto-correct pairs (`acl` of the application object): read from the program's
// auto-correct file, one "#V#" line per pair, in code page 1252.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tarnok {

// (text to replace, replacement), both trimmed of blanks.
using autocorrect_pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs of a file, in file order: lines that begin with "#V#" and hold a tab within
// their first 100 characters; other lines are passed over. Empty when it cannot be read.
autocorrect_pairs read_autocorrect_file(const std::filesystem::path& file);

// `autocorrectie`: "ZPTarnok/Tarnok.acl" of the documents folder when it exists, else
// "Tarnok.acl" of the program folder, else "Tarnok.act" there; sorted on the text to
// replace. Always at least one row: two empty texts when nothing was loaded.
autocorrect_pairs autocorrectie(const std::filesystem::path& program_folder,
                                const std::filesystem::path& documents_folder);

} // namespace tarnok
