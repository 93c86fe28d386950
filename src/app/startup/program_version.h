#pragma once
// The product version of the program as the build gives it ("8.0.0"): the version of the
// CMake project, in place of the version resource of a Windows program file.

#include <string>

namespace tarnok {

std::string build_version();

} // namespace tarnok
