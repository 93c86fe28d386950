#pragma once
// `putfile`: the plain save box that a program without the common-dialog control shows:
// a prompt at the name field, a suggested name, and the extensions it allows, each an
// entry of the type list. Asked through the current ui::prompter.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// The chosen path as typed when its extension is one of `extensions` (without dots, in any
// case); otherwise it takes that of the entry chosen, in lower case. Empty when
// cancelled or no name was given. `folder` is where the box starts; empty: its own.
std::string putfile(std::string_view prompt, std::string_view name,
                    const std::vector<std::string>& extensions,
                    const std::filesystem::path& folder);

} // namespace tarnok
