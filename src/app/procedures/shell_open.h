#pragma once
// `shellexec`: a document, a folder or a web link opened by the desktop's open action.
// A program is never started this way: files that the desktop would run (programs,
// scripts, launchers) and links other than web and mail links are passed over.

#include <string_view>

namespace tarnok {

// The action is always "open" (the default "Open"); the parameters are not passed on, as
// a document opened by the desktop takes none. A relative file is found in `folder` when
// one is given. Every failure is ignored.
void shellexec(std::string_view action, std::string_view file, std::string_view parameters = {},
               std::string_view folder = {});

} // namespace tarnok
