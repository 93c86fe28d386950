#pragma once
// The timing log: lines with the time of day and the milliseconds since the line before,
// kept in `gclog` while `gllog` is on. Nothing switches it on but a developer's build.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnok {

extern std::string gclog;
extern bool gllog;         // off at start
extern std::int64_t gnlog; // tick count (ms) of the previous line

// One line "hh:mm:ss  text", the previous line first closed with "   (ms)".
void setlog(std::string_view text);

} // namespace tarnok
