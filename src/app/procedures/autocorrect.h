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

// Where `schrijfautocorrectie` writes: "ZPTarnok/Tarnok.acl" of the documents folder when
// that folder exists (ZPTarnok is made when missing), else "Tarnok.acl" of the program
// folder.
std::filesystem::path autocorrect_target(const std::filesystem::path& program_folder,
                                         const std::filesystem::path& documents_folder);

// The file text of the pairs in their order: "#V#", the text, a tab, the replacement and
// CR LF per pair, in code page 1252.
std::string autocorrect_text(const autocorrect_pairs& pairs);

// Writes the file whole (a new file renamed over the old one); false when it failed and
// the old file is as it was.
bool write_autocorrect_file(const std::filesystem::path& file, const autocorrect_pairs& pairs);

// Why a pair cannot be kept in the file (it would not read back as entered); empty when
// it can: a tab or line break, a character outside code page 1252, or a line beyond the
// 100 characters that are read.
std::string autocorrect_refusal(const std::string& text, const std::string& replacement);

} // namespace tarnok
