#pragma once
// Program and data versions as dotted numbers ("8.0.60").

#include <string_view>

namespace tarnok {

// -1, 0 or 1 as version text a is below, equal to or above b, part by part as numbers
// ("7.2" is "7.2.0", 8.1.2 above 8.0.60); a text that is not a version is below every
// version.
int compare_versions(std::string_view a, std::string_view b);

} // namespace tarnok
