// The registration workbooks: a document's numbered copies of the form templates, in
// the folder "Registratieformulieren" of the document folder.

#include "plans/plans.h"

#include "app/procedures/questions.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <set>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr const char* forms_title = "Registratieformulieren";
constexpr const char* folder_name = "Registratieformulieren";

bool workbook_extension(const fs::path& p)
{
    const std::string ext = text::lower(p.extension().string());
    return ext == ".xls" || ext == ".xlsx";
}

// A name from the document or the folder that could lead out of the folder, or match
// more than itself, makes no copy.
bool safe_name(const std::string& name)
{
    return !text::alltrim(name).empty() && name.find_first_of("/\\*?") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string version_of(long n)
{
    return text::padl(std::to_string(n), 3, U'0');
}

// The template of a form (its stem in any case), of either kind.
std::optional<fs::path> template_of(const fs::path& folder, const std::string& name)
{
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(folder, e))
        if (entry.is_regular_file(e) && workbook_extension(entry.path()) &&
            text::lower(entry.path().stem().string()) == name)
            return entry.path();
    return std::nullopt;
}

} // namespace

std::vector<std::string> registration_templates(const fs::path& data_folder)
{
    std::set<std::string> names;
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(data_folder / folder_name, e))
        if (entry.is_regular_file(e) && workbook_extension(entry.path()))
            names.insert(text::lower(entry.path().stem().string()));
    return {names.begin(), names.end()};
}

std::map<long, fs::path> plans::workbook_copies(const std::string& name)
{
    std::map<long, fs::path> out;
    const fs::path folder = fs::path(pw_.bestekdirectory()) / folder_name;
    const std::string head = text::lower(l_.regformid + " " + name + " v");
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(folder, e)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file(e) || !workbook_extension(p)) continue;
        const std::string stem = text::lower(p.stem().string());
        if (stem.size() != head.size() + 3 || !stem.starts_with(head)) continue;
        const std::string digits = stem.substr(head.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out[std::stol(digits)] = p;
    }
    return out;
}

void plans::insertregistratiedocument()
{
    const std::string name =
        pw_.frmregistratiedocumenten(registration_templates(settings_.data_folder));
    if (text::alltrim(name).empty()) return;
    if (text::alltrim(l_.regformid).empty()) {
        const std::string original = host_.originalfilename();
        l_.regformid = original.starts_with("NIEUW: ") ? pw_.createguid()
                                                       : fs::path(original).stem().string();
        host_.set_ischanged(true);
    }
    if (!safe_name(l_.regformid) || !safe_name(name)) return;
    std::error_code e;
    fs::create_directories(fs::path(pw_.bestekdirectory()) / folder_name, e);
    if (!workbook_copies(name).empty()) {
        nieuweversieregistratiedocument(name, true);
        return;
    }
    if (const std::optional<fs::path> made = copy_workbook(name, false)) {
        pw_.bestektree_bijwerken();
        registratiedocumentopenen(made->string());
        host_.set_ischanged(true);
    }
}

void plans::nieuweversieregistratiedocument(const std::string& name, bool present)
{
    const std::string form = text::lower(text::alltrim(name));
    if (!safe_name(form) || !safe_name(l_.regformid)) return;
    if (xakkoord(std::string(present ? "Dit formulier is al in het bestek opgenomen.\r" : "") +
                     "Moet een nieuwe versie van het formulier " + form + " gemaakt worden?",
                 forms_title, 36) != "J")
        return;
    bool previous = false;
    if (!workbook_copies(form).empty())
        previous = xakkoord("Moet de inhoud van de vorige versie overgenomen worden?", forms_title,
                            36) == "J";
    if (const std::optional<fs::path> made = copy_workbook(form, previous)) {
        pw_.bestektree_bijwerken();
        registratiedocumentopenen(made->string());
    }
}

// The next free version made from the template or the highest copy; created exclusively,
// so that another user's new version is never overwritten. Nothing past version 999.
std::optional<fs::path> plans::copy_workbook(const std::string& name, bool previous)
{
    const std::map<long, fs::path> copies = workbook_copies(name);
    std::optional<fs::path> source;
    if (previous && !copies.empty())
        source = copies.rbegin()->second;
    else
        source = template_of(settings_.data_folder / folder_name, name);
    if (!source) return std::nullopt;
    const fs::path folder = fs::path(pw_.bestekdirectory()) / folder_name;
    for (long v = copies.empty() ? 1 : copies.rbegin()->first + 1; v <= 999; ++v) {
        const fs::path copy = folder / (l_.regformid + " " + name + " v" + version_of(v) +
                                        text::lower(source->extension().string()));
        std::error_code e;
        if (fs::copy_file(*source, copy, fs::copy_options::none, e)) return copy;
        if (!fs::exists(copy)) return std::nullopt;
    }
    xakkoord("Er kan geen volgnummer meer worden toegevoegd.", forms_title, 48);
    return std::nullopt;
}

// A copy opens unfilled through the desktop: filling its named cells needs the
// spreadsheet application, which is not built yet.
void plans::registratiedocumentopenen(const std::string& path)
{
    std::error_code e;
    if (fs::is_regular_file(path, e)) pw_.starthelp(path);
}

} // namespace tarnok
