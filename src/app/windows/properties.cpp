/*
 * Turns the path text into a filesystem path for the platform's properties window.
 */
#include "app/windows/properties.h"

#include "platform/widgets/file_properties.h"

#include <string>

namespace tarnok {

void documenteigenschappen(std::string_view path)
{
    ui::show_file_properties(std::filesystem::path(std::string(path)));
}

} // namespace tarnok
