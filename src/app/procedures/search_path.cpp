#include "app/procedures/search_path.h"

#include "platform/files/folders.h"
#include "platform/files/lookup.h"

#include <string>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

search_folders default_search_folders()
{
    return {files::data_folder(), {}, files::program_folder()};
}

std::vector<fs::path> search_path(const search_folders& folders)
{
    std::vector<fs::path> out;
    for (const fs::path* p : {&folders.data, &folders.bestek, &folders.program})
        if (!p->empty()) out.push_back(*p);
    return out;
}

std::optional<fs::path> find_on_search_path(std::string_view name, const search_folders& folders)
{
    const fs::path file{std::string(name)};
    std::error_code ec;
    if (const fs::path here = fs::current_path(ec); !ec)
        if (auto found = files::find_nocase(here / file)) return found;
    for (const fs::path& folder : search_path(folders))
        if (auto found = files::find_nocase(folder / file)) return found;
    return std::nullopt;
}

std::optional<std::size_t> first_on_search_path(const std::vector<std::string>& names,
                                                const search_folders& folders)
{
    std::vector<fs::path> where;
    std::error_code ec;
    if (fs::path here = fs::current_path(ec); !ec) where.push_back(std::move(here));
    for (fs::path& folder : search_path(folders))
        where.push_back(std::move(folder));
    std::vector<bool> found(names.size(), false);
    for (const fs::path& folder : where) {
        const auto each = files::find_nocase_each(folder, names);
        for (std::size_t i = 0; i < names.size(); ++i)
            found[i] = found[i] || each[i].has_value();
        if (!found.empty() && found[0]) break; // none comes before it
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (found[i]) return i;
    return std::nullopt;
}

} // namespace tarnok
