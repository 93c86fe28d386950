/*
 * Returns the version text that the build defines as TARNOK_VERSION.
 */
#include "app/startup/program_version.h"

namespace tarnok {

std::string build_version()
{
    return TARNOK_VERSION;
}

} // namespace tarnok
