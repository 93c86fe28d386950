#include "app/search_path.h"

#include "app/application.h"
#include "files/folders.h"
#include "files/lookup.h"

#include <string>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

std::vector<fs::path> search_path()
{
    std::vector<fs::path> out;
    auto add = [&out](const fs::path& p) {
        if (!p.empty()) out.push_back(p);
    };
    if (oapp && oapp->global) {
        add(oapp->global->datadirectory);
        add(oapp->global->bestekdirectory);
        add(oapp->program_folder());
    } else {
        add(files::data_folder());
        add(files::program_folder());
    }
    return out;
}

std::optional<fs::path> find_on_search_path(std::string_view name)
{
    const fs::path file{std::string(name)};
    std::error_code ec;
    if (const fs::path here = fs::current_path(ec); !ec)
        if (auto found = files::find_nocase(here / file)) return found;
    for (const fs::path& folder : search_path())
        if (auto found = files::find_nocase(folder / file)) return found;
    return std::nullopt;
}

} // namespace tarnok
