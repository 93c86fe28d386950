#pragma once
// The tender parts "39" and "40" of a drop: their rows from the program's template tables
// instead of the source, the tender-form version "1.5" and the tender rules' name.

#include "content/clipboard_window.h"

#include <filesystem>
#include <string>

namespace tarnok {

// `_rawcopytemp` made from the template rows of `part`; false (nothing made) when the
// template table is missing.
bool tender_parts(clipboard_window& w, const std::filesystem::path& data_folder,
                  const std::string& part);

// The rules name written into a rule row's plain text: what stands before its first "{",
// that "{", the name, and the text from its first "}" on.
std::string with_rules_name(const std::string& plain, const std::string& rules);

} // namespace tarnok
