#include "app/commands/environment.h"

#include <system_error>

namespace tarnok {

environment::environment(std::filesystem::path start_folder)
    : start_folder_(std::move(start_folder))
{
}

environment::~environment()
{
    reset();
}

void environment::set()
{
    // The engine and the text layer keep these conventions by design; there is no
    // run-time switch to turn.
}

void environment::reset()
{
    std::error_code ec;
    if (!start_folder_.empty() && std::filesystem::is_directory(start_folder_, ec))
        std::filesystem::current_path(start_folder_, ec);
}

} // namespace tarnok
