// The registration workbooks: a document's numbered copies of the form templates, in
// the folder "Registratieformulieren" of the document folder.

#include "plans/plans.h"

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "platform/files/folders.h"
#include "platform/office/named_cells.h"
#include "platform/office/spreadsheet_app.h"
#include "platform/office/workbook_names.h"
#include "platform/office/workbook_reader.h"
#include "platform/office/xls_patch.h"
#include "platform/printsurface/file_print.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <random>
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

struct standard_row
{
    std::string text, value;
};

// The standard data: the part-60 rows of form 05 that hold "{", in key order, each with
// its value (after the first "{", without line breaks and trailing blanks, every brace
// a blank).
std::vector<standard_row> standard_data(xbase::table& t)
{
    std::vector<standard_row> out;
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order(document::tag_zp1);
    for (bool at = document::seek_row(t, "6005"); at && !t.eof(); t.skip(1)) {
        if (document::field_text(t, "bestekdeel") != "60" ||
            text::left(t.get("indicatief").as_string(), 2) != "05")
            break;
        const std::string rich = t.has_field("tekstrtf") ? t.get("tekstrtf").as_string() : "";
        const std::string row = rich.empty() ? t.get("tekst").as_string() : rtf::rtf2tekst(rich);
        const std::size_t brace = row.find('{');
        if (brace == std::string::npos) continue;
        std::string value =
            text::strtran(text::strtran(row.substr(brace + 1), "\r", ""), "\n", "");
        value = text::rtrim(value);
        std::replace_if(
            value.begin(), value.end(), [](char c) { return c == '{' || c == '}'; }, ' ');
        out.push_back({row, value});
    }
    return out;
}

bool is_xlsx(const fs::path& p)
{
    return text::lower(p.extension().string()) == ".xlsx";
}

// A folder of its own under `temp` for a scratch copy; empty when none can be made.
fs::path scratch_folder(const fs::path& temp)
{
    std::mt19937_64 random{std::random_device{}()};
    std::error_code e;
    fs::create_directories(temp, e);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const fs::path folder = temp / ("werkmap-" + std::to_string(random() % 100000000));
        if (fs::create_directory(folder, e)) return folder;
    }
    return {};
}

} // namespace

office::spreadsheet_app& plan_window::rekenbladprogramma()
{
    static office::calc_spreadsheet_app installed(
        office::installed_calc(files::program_folder(), files::temp_folder()));
    return installed;
}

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
        pw_.frmregistratiedocumenten(registration_templates(data_folder_of(settings_)));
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
        source = template_of(data_folder_of(settings_) / folder_name, name);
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

std::optional<std::vector<std::pair<std::string, std::string>>>
plans::named_values(const fs::path& workbook, bool without_blanks)
{
    const auto names = office::defined_names(workbook);
    if (!names) return std::nullopt;
    std::vector<std::string> bare_names;
    for (const office::defined_name& n : *names)
        bare_names.push_back(n.name);
    return values_by_name(bare_names, without_blanks);
}

std::vector<std::pair<std::string, std::string>>
plans::values_by_name(const std::vector<std::string>& names, bool without_blanks)
{
    const std::vector<standard_row> rows = standard_data(s_.select(host_.name()));
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : names) {
        const std::string bare = text::upper(text::strtran(text::strtran(name, "[", ""), "]", ""));
        if (bare.empty()) continue;
        std::optional<std::string> value; // the last row in key order wins
        for (const standard_row& r : rows)
            if (text::upper(without_blanks ? text::strtran(r.text, " ", "") : r.text)
                    .starts_with(bare))
                value = r.value;
        if (value) out.emplace_back(name, *value);
    }
    return out;
}

bool plans::fill_xls(const fs::path& workbook, bool without_blanks)
{
    // The names come from the file itself: LibreOffice spells a dotted name with "_", so
    // its own list would match no "[Naam.werk]" row, and it would save the names so.
    const std::optional<office::workbook_names> found = office::read_workbook_names(workbook);
    if (!found) return false;
    std::vector<std::string> names;
    std::map<std::string, std::string> reference;
    for (const office::workbook_name& n : found->names) {
        names.push_back(n.name);
        reference[n.name] = n.reference;
    }
    // Every cell each name covers, in one batch with the save.
    office::spreadsheet_batch writing(workbook);
    for (const auto& [name, value] : values_by_name(names, without_blanks))
        for (const office::cell_area& a : office::reference_areas(reference[name])) {
            writing.select_sheet(a.sheet);
            for (int r = a.first_row; r <= a.last_row; ++r)
                for (int c = a.first_column; c <= a.last_column; ++c)
                    writing.set_value(office::column_letters(c + 1) + std::to_string(r + 1),
                                      value);
        }
    // Nothing to fill: the copy opens and prints as it is.
    if (writing.size() == 0) return false;
    writing.save();
    const office::batch_answer written = pw_.rekenbladprogramma().run(writing);
    if (!written.ok() || !std::all_of(written.steps.begin(), written.steps.end(),
                                      [](const office::step_answer& a) { return a.ok(); }))
        return false;
    // The filled copy stands even when its names keep LibreOffice's spelling.
    if (std::any_of(names.begin(), names.end(),
                    [](const std::string& n) { return n.find('.') != std::string::npos; }))
        office::patch_saved_xls(workbook, names, {});
    return true;
}

// A copy that cannot be filled opens as it is, as does an .xls without LibreOffice.
void plans::registratiedocumentopenen(const std::string& path)
{
    std::error_code e;
    if (!fs::is_regular_file(path, e)) return;
    bool filled = false;
    if (is_xlsx(path)) {
        if (const auto values = named_values(path, true))
            filled = office::write_named_cells(path, path, *values);
    } else {
        filled = fill_xls(path, true);
    }
    if (filled)
        pw_.starthelp(path);
    else
        documentopenen(path);
}

void plans::registratiedocumentafdrukken(const std::string& path)
{
    const printsurface::file_print_programs programs = pw_.afdrukprogrammas();
    if (programs.office.empty()) {
        xakkoord("Excel kan niet geopend worden. Afdrukken van dit document is niet mogelijk.",
                 "Afdrukken", 64);
        return;
    }
    std::optional<std::vector<std::pair<std::string, std::string>>> values;
    std::error_code e;
    const bool readable = fs::is_regular_file(path, e) &&
                          (is_xlsx(path) ? (values = named_values(path, false)).has_value()
                                         : office::read_first_sheet(path, nullptr).has_value());
    if (!readable) {
        xakkoord("Document kan niet geopend worden. Afdrukken van dit document is niet mogelijk.",
                 "Afdrukken", 64);
        return;
    }
    const std::optional<std::string> printer = pw_.kies_printer();
    if (!printer) return;
    // The filled cells go to a scratch copy under the copy's own name: the copy keeps what
    // it held when it was last opened. One that cannot be filled prints as it is.
    fs::path printed = path;
    const fs::path folder = scratch_folder(programs.temp);
    const fs::path scratch = folder.empty() ? fs::path() : folder / fs::path(path).filename();
    if (!folder.empty() && (values ? office::write_named_cells(path, scratch, *values)
                                   : fs::copy_file(path, scratch, e) && fill_xls(scratch, false)))
        printed = scratch;
    const bool done = printsurface::print_office_file(programs, printed, *printer) ==
                      printsurface::file_print_result::printed;
    if (!folder.empty()) fs::remove_all(folder, e);
    if (!done)
        xakkoord(path + "\rDocument kan niet geopend worden. Afdrukken van dit document is niet "
                        "mogelijk.",
                 "Afdrukken", 64);
}

} // namespace tarnok
