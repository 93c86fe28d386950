#pragma once
// `winversie`: the Windows version as the short name that usage and error reports carry
// and that the auto-correct folder is chosen by.

#include <string>

namespace tarnok {

// The name for a platform (1 the 9x family, 2 the NT family) and its version: "95",
// "98", "ME", "NT351", "NT4", "2000", "XP", "2003", "Vista"; empty for anything else.
std::string winversie(int platform, int major, int minor);
// The running system's: it is no Windows, so the text is empty.
std::string winversie();

} // namespace tarnok
