#pragma once
// The text of one deficode of an item as the context menu copies it to the clipboard.

#include <functional>
#include <string>

namespace xbase {
class table;
}

namespace tarnok {

// The plain texts of the visible part-"23" rows with exactly this key and content, in
// main order, joined by a carriage return: each without a leading "{", with every brace
// turned into a blank and without one trailing line break. `plain` turns a row's
// `tekstrtf` into plain text. The table is left on another record: callers guard it.
std::string deficode_text(xbase::table& t, const std::string& key, const std::string& content,
                          const std::function<std::string(const std::string&)>& plain);

} // namespace tarnok
