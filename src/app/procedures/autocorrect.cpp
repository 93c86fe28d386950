#include "app/procedures/autocorrect.h"

#include "platform/files/lookup.h"
#include "platform/text/cp1252.h"

#include <algorithm>
#include <fstream>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

std::string trim_blanks(std::string s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

} // namespace

autocorrect_pairs read_autocorrect_file(const fs::path& file)
{
    autocorrect_pairs pairs;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A code page 1252 byte is one character.
        line = line.substr(0, std::min(line.find('\r'), std::size_t{100}));
        if (!line.starts_with("#V#")) continue;
        const auto tab = line.find('\t', 3);
        if (tab == std::string::npos) continue;
        pairs.emplace_back(trim_blanks(text::from_cp1252(line.substr(3, tab - 3))),
                           trim_blanks(text::from_cp1252(line.substr(tab + 1))));
    }
    return pairs;
}

autocorrect_pairs autocorrectie(const fs::path& program_folder, const fs::path& documents_folder)
{
    std::optional<fs::path> file;
    if (!documents_folder.empty())
        file = files::find_nocase(documents_folder / "ZPTarnok" / "Tarnok.acl");
    if (!file) file = files::find_nocase(program_folder / "Tarnok.acl");
    if (!file) file = files::find_nocase(program_folder / "Tarnok.act");
    autocorrect_pairs pairs = file ? read_autocorrect_file(*file) : autocorrect_pairs{};
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (pairs.empty()) pairs.emplace_back();
    return pairs;
}

} // namespace tarnok
