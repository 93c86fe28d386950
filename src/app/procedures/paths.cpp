#include "app/procedures/paths.h"

#include "platform/files/folders.h"
#include "platform/files/properties.h"

#include <filesystem>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

std::string without_separator(const fs::path& p)
{
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

std::string gettemppad()
{
    return without_separator(files::temp_folder());
}

std::string getmydocuments()
{
    return without_separator(files::documents_folder());
}

void renamefile(std::string_view source, std::string_view target)
{
    std::error_code ec;
    const fs::path from{std::string(source)};
    const fs::path to{std::string(target)};
    if (fs::exists(to, ec)) fs::remove(to, ec);
    if (!fs::exists(from, ec)) return;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (fs::exists(to, ec)) fs::remove(from, ec);
}

std::string createguid()
{
    return files::new_guid();
}

} // namespace tarnok
