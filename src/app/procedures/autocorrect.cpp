/*
 * Loads, sorts, checks and writes the list of text replacements. Loading tries three places in
 * turn and takes each pair from one marked line; saving builds the whole text in memory and
 * replaces the file in one go. The reader, the writer and the refusal check share one line layout
 * and one length limit, so a change to one must be made in the others. Run the refusal check
 * before writing, since the writer takes the pairs as they are.
 */
#include "app/procedures/autocorrect.h"

#include "platform/files/lookup.h"
#include "platform/files/replace.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <fstream>
#include <system_error>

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
        // The search starts behind the marker. Only the first tab splits the line; a later one
        // stays in the replacement.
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
    // Stable, so pairs with the same text to replace keep their file order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (pairs.empty()) pairs.emplace_back();
    return pairs;
}

fs::path autocorrect_target(const fs::path& program_folder, const fs::path& documents_folder)
{
    std::error_code ec;
    if (documents_folder.empty() || !fs::is_directory(documents_folder, ec))
        return program_folder / "Tarnok.acl";
    const fs::path folder = files::resolve_nocase(documents_folder / "ZPTarnok");
    // A failure is not reported here; it shows when the write to the returned path fails.
    fs::create_directories(folder, ec);
    return files::resolve_nocase(folder / "Tarnok.acl");
}

std::string autocorrect_text(const autocorrect_pairs& pairs)
{
    std::string out;
    for (const auto& [from, to] : pairs)
        out += "#V#" + text::to_cp1252(from) + "\t" + text::to_cp1252(to) + "\r\n";
    return out;
}

bool write_autocorrect_file(const fs::path& file, const autocorrect_pairs& pairs)
{
    return files::replace_file(file, autocorrect_text(pairs));
}

std::string autocorrect_refusal(const std::string& from, const std::string& replacement)
{
    const std::string both = from + replacement;
    if (both.find_first_of("\t\r\n") != std::string::npos)
        return "Een tab of regelovergang kan niet in de auto-correctie bewaard worden.";
    if (!text::fits_cp1252(both))
        return "Deze tekst bevat tekens die niet in de auto-correctie bewaard kunnen worden.";
    // The marker takes 3 and the tab 1, which leaves 96 for both texts: 50 and 46 characters fit
    // (100), 50 and 47 do not (101). The code page check comes first, so that each character
    // counted is one byte in the file.
    if (3 + text::len(from) + 1 + text::len(replacement) > 100)
        return "De tekst en de vervanging zijn samen te lang (ten hoogste 96 tekens).";
    return {};
}

} // namespace tarnok
