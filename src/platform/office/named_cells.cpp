/*
 * Finds the cells that a workbook's defined names refer to and writes texts into them. The
 * workbook part yields the names and the sheet order; each name's reference is parsed into areas
 * with rows and columns counted from 0. For writing, each sheet concerned is parsed once, edited
 * in memory and serialised into a map from member name to new content. Only after that is the
 * source copied, the map's members put into the copy, and the copy renamed over the target, so a
 * workbook that can't be read fails before anything is written.
 */
#include "platform/office/named_cells.h"

#include "platform/office/xlsx_writer.h"
#include "platform/office/zip_package_p.h"
#include "platform/xml/document.h"

#include <zip.h>

#include <map>
#include <random>

namespace office {

namespace fs = std::filesystem;

namespace {

constexpr const char* workbook_part = "xl/workbook.xml";
constexpr const char* workbook_rels = "xl/_rels/workbook.xml.rels";
constexpr const char* calc_chain = "xl/calcChain.xml";
constexpr const char* content_types = "[Content_Types].xml";

std::string unreadable(const fs::path& file)
{
    return "Het bestand " + file.string() + " is geen leesbaar Excel-bestand.";
}

using package = detail::zip_package;

// "$C$5" or "AD12": row and column from 0; false for anything else.
bool parse_cell(std::string_view s, int& row, int& column)
{
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') ++i;
    // Letters count in base 26 with A as 1, so there is no zero digit: "AD" is 1 * 26 + 4 = 30,
    // which becomes column 29 below.
    long c = 0;
    const std::size_t letters = i;
    // At most three letters and, below, seven digits are taken, so neither number can overflow. A
    // fourth letter stands where the digits should begin and so makes the reference fail.
    while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z' && i - letters < 3)
        c = c * 26 + (s[i++] - 'A' + 1);
    if (i == letters) return false;
    if (i < s.size() && s[i] == '$') ++i;
    long r = 0;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - digits < 7)
        r = r * 10 + (s[i++] - '0');
    // The whole text must be used up, and the cell must lie within the 1048576 rows and 16384
    // columns of a sheet. A whole column such as "A:A" fails here for want of digits. The outputs
    // are written only after this check.
    if (i == digits || i != s.size() || r < 1 || r > 1048576 || c > 16384) return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(c - 1);
    return true;
}

// One area of a reference ("Blad1!$C$5", "'Mijn blad'!$C$5:$D$6", "$A$1" on the name's
// own sheet); nothing for another workbook's cells, a lost range or a constant.
std::optional<cell_area> parse_area(std::string_view s, const std::string& own_sheet)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    cell_area a;
    std::string_view cells;
    if (!s.empty() && s.front() == '\'') {
        // Inside quotes a doubled quote stands for one, so 'Jan''s blad' gives Jan's blad; a
        // single quote ends the name and leaves i on it.
        std::size_t i = 1;
        for (; i < s.size(); ++i) {
            if (s[i] != '\'') {
                a.sheet += s[i];
            } else if (i + 1 < s.size() && s[i + 1] == '\'') {
                a.sheet += '\'';
                ++i;
            } else {
                break;
            }
        }
        // Without a closing quote i has reached the end, and the length test returns before s[i]
        // is read.
        if (i + 1 >= s.size() || s[i] != '\'' || s[i + 1] != '!') return std::nullopt;
        cells = s.substr(i + 2);
    } else if (const std::size_t bang = s.rfind('!'); bang != std::string_view::npos) {
        // The last exclamation mark divides sheet from cells, so "Blad1!#REF!" leaves no cells and
        // is refused by parse_cell.
        a.sheet = std::string(s.substr(0, bang));
        cells = s.substr(bang + 1);
    } else {
        a.sheet = own_sheet;
        cells = s;
    }
    // Square brackets mark another workbook and a colon a span of sheets, neither of which is a
    // single sheet here. The sheet is also empty when an unqualified reference has no own sheet to
    // fall back on.
    if (a.sheet.empty() || a.sheet.find_first_of("[]:") != std::string::npos) return std::nullopt;
    const std::size_t colon = cells.find(':');
    if (!parse_cell(cells.substr(0, colon), a.first_row, a.first_column)) return std::nullopt;
    a.last_row = a.first_row;
    a.last_column = a.first_column;
    if (colon != std::string_view::npos &&
        !parse_cell(cells.substr(colon + 1), a.last_row, a.last_column))
        return std::nullopt;
    // The corners may come in either order; after the swaps first <= last holds, which the loops
    // that fill an area need.
    if (a.last_row < a.first_row) std::swap(a.first_row, a.last_row);
    if (a.last_column < a.first_column) std::swap(a.first_column, a.last_column);
    return a;
}

// The areas of a reference, split at commas outside a quoted sheet name.
std::vector<cell_area> parse_areas(std::string_view ref, const std::string& own_sheet)
{
    std::vector<cell_area> out;
    bool quoted = false;
    std::size_t start = 0;
    // The index runs one past the end so that the last piece is closed like those before a comma.
    // A doubled quote flips the flag twice and leaves it as it was.
    for (std::size_t i = 0; i <= ref.size(); ++i) {
        if (i < ref.size() && ref[i] == '\'') quoted = !quoted;
        if (i == ref.size() || (ref[i] == ',' && !quoted)) {
            // A piece that is no plain area is passed over, and the other pieces still count.
            if (auto a = parse_area(ref.substr(start, i - start), own_sheet)) out.push_back(*a);
            start = i + 1;
        }
    }
    return out;
}

// What names_of and the writing need: a sheet's position resolves a name's own sheet, and its name
// leads to the member holding its cells.
struct workbook_parts
{
    xml::document workbook;
    std::vector<std::string> sheet_names;     // in the workbook's order
    std::map<std::string, std::string> parts; // sheet name -> its member in the package
};

workbook_parts read_workbook(const package& p)
{
    const auto wb = p.member(workbook_part);
    // A missing workbook part is reported as a parse error, so the callers handle it in the same
    // catch as malformed XML.
    if (!wb) throw xml::parse_error(0, 0, "geen werkmap");
    workbook_parts out{xml::document::parse_text(*wb), {}, {}};
    for (const detail::listed_sheet& s : detail::listed_sheets(p)) {
        // A sheet without a part still takes its place in the list, since localSheetId counts
        // positions in it.
        out.sheet_names.push_back(s.name);
        if (!s.part.empty()) out.parts[s.name] = s.part;
    }
    return out;
}

std::vector<defined_name> names_of(const workbook_parts& wb)
{
    std::vector<defined_name> out;
    const auto names = wb.workbook.root().child("definedNames");
    if (!names) return out;
    for (const auto& n : names->elements("definedName")) {
        std::string own;
        if (const auto local = n.attribute("localSheetId")) {
            // The attribute is a 0-based position: 1 means the second sheet. A negative number
            // turns into a huge one and fails the range check, leaving the name without an own
            // sheet.
            const std::size_t i = static_cast<std::size_t>(std::atol(local->c_str()));
            if (i < wb.sheet_names.size()) own = wb.sheet_names[i];
        }
        const std::string reference = n.text();
        out.push_back({n.attribute("name").value_or(""), reference, parse_areas(reference, own)});
    }
    return out;
}

// A child's place from its "r" attribute, else the one after the previous child's.
template <class place_of>
xml::node place_child(xml::node parent, const char* name, int wanted, place_of place,
                      const std::string& r)
{
    // Children are expected in ascending order, and a new one keeps that order. With rows 1 and 3
    // present and place 1 wanted, row 3 is at place 2, so row 2 is inserted before it; if no later
    // child exists, the new one is appended.
    int previous = -1;
    for (xml::node c : parent.elements(name)) {
        const std::optional<std::string> attr = c.attribute("r");
        const int at = attr ? place(*attr) : previous + 1;
        if (at == wanted) return c;
        if (at > wanted) {
            xml::node made = c.insert_element_before(name);
            made.set_attribute("r", r);
            return made;
        }
        previous = at;
    }
    xml::node made = parent.append_element(name);
    made.set_attribute("r", r);
    return made;
}

// The "r" of a row counts from 1, so "5" gives 4; text that is no number gives -1, which is never
// a wanted place.
int row_place(const std::string& r)
{
    return std::atoi(r.c_str()) - 1;
}

// The cell's value, formula and text replaced by `text` as an inline string; true when
// a formula went.
bool set_text(xml::node sheet_data, int row, int column, const std::string& text)
{
    xml::node r = place_child(sheet_data, "row", row, row_place, std::to_string(row + 1));
    xml::node c =
        place_child(r, "c", column, detail::column_of, xlsx_writer::cell_name(row, column));
    bool formula = false;
    for (xml::node child : c.children()) {
        const std::string name = child.local_name();
        if (name == "f" || name == "v" || name == "is") {
            formula = formula || name == "f";
            child.remove();
        }
    }
    // The type has to match the new content, or the text would be read as the kind of value the
    // cell held before. The cell's other attributes, its style among them, stay.
    c.set_attribute("t", "inlineStr");
    xml::node t = c.prepend_element("is").append_element("t");
    // Keeps spaces at the start and end of the text from being dropped.
    t.set_attribute("xml:space", "preserve");
    t.append_text(text);
    return formula;
}

// The package's parts that name the calculation chain, without it: a chain that names a
// cell whose formula is gone makes the workbook damaged in the spreadsheet program, and
// the program builds a missing chain again.
void drop_calc_chain(const package& p, std::map<std::string, std::string>& changed)
{
    if (const auto types = p.member(content_types)) {
        xml::document d = xml::document::parse_text(*types);
        // Part names in the content types start with a slash, while the package's member names do
        // not.
        for (xml::node o : d.root().elements("Override"))
            if (o.attribute("PartName").value_or("") == "/" + std::string(calc_chain)) o.remove();
        changed[content_types] = d.serialise();
    }
    // Starts from the version already in `changed`, if there is one, so that an earlier edit of
    // this part isn't lost.
    std::string rels = changed.count(workbook_rels) ? changed[workbook_rels]
                                                     : p.member(workbook_rels).value_or("");
    if (!rels.empty()) {
        xml::document d = xml::document::parse_text(rels);
        for (xml::node r : d.root().elements("Relationship"))
            if (r.attribute("Type").value_or("").ends_with("/calcChain")) r.remove();
        changed[workbook_rels] = d.serialise();
    }
}

// The source copied beside the target under a name no other file has, the changed
// members replaced and the dropped one removed, then put in the target's place.
bool store(const fs::path& source, const fs::path& target,
           const std::map<std::string, std::string>& changed, bool without_chain,
           std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::string cannot = "Het bestand " + target.string() + " kan niet worden opgeslagen.";
    std::mt19937_64 random{std::random_device{}()};
    fs::path temp;
    std::error_code e;
    // copy_file without options fails on an existing file, so a taken name leads to another
    // attempt, up to 20. The copy lies in the target's own directory so that the rename stays
    // within one file system.
    for (int attempt = 0; attempt < 20 && temp.empty(); ++attempt) {
        fs::path candidate = target.parent_path() / ("~" + std::to_string(random() % 100000000) +
                                                     target.filename().string());
        if (fs::copy_file(source, candidate, fs::copy_options::none, e)) temp = candidate;
    }
    if (temp.empty()) return fail(cannot);
    int code = 0;
    zip_t* za = zip_open(temp.c_str(), 0, &code);
    bool ok = za != nullptr;
    for (const auto& [name, data] : changed) {
        if (!ok) break;
        // The buffer is not copied by libzip, which reads it when the archive is closed; `changed`
        // has to live until then.
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t at = zip_name_locate(za, name.c_str(), 0);
        ok = src && (at >= 0 ? zip_file_replace(za, at, src, 0) == 0
                             : zip_file_add(za, name.c_str(), src, 0) >= 0);
        // A source belongs to the archive once it is added or replaced; only after a failure must
        // it be freed here.
        if (!ok && src) zip_source_free(src);
    }
    if (ok && without_chain) {
        const zip_int64_t at = zip_name_locate(za, calc_chain, 0);
        ok = at < 0 || zip_delete(za, at) == 0;
    }
    if (ok) {
        ok = zip_close(za) == 0;
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        if (!ok) zip_discard(za);
    } else if (za) {
        zip_discard(za);
    }
    // The target is touched only here, after the copy is complete; any failure before this leaves
    // it as it was.
    if (ok) fs::rename(temp, target, e);
    if (!ok || e) {
        fs::remove(temp, e);
        return fail(cannot);
    }
    return true;
}

} // namespace

// Without an own sheet, a reference must name its sheet: "Blad1!$C$5" gives row 4, column 2, while
// "$C$5" alone gives nothing.
std::vector<cell_area> reference_areas(std::string_view reference)
{
    return parse_areas(reference, {});
}

// A package that won't open and one with malformed XML both end in the same message; a workbook
// without names gives an empty list, not nothing.
std::optional<std::vector<defined_name>> defined_names(const fs::path& workbook,
                                                       std::string* error)
{
    const package p(workbook);
    try {
        if (p.open()) return names_of(read_workbook(p));
    } catch (const xml::parse_error&) {
    }
    if (error) *error = unreadable(workbook);
    return std::nullopt;
}

// Fills every cell of a name's areas with its text, so $C$5:$D$6 gets it four times. Names that
// the workbook lacks and areas on unknown sheets are skipped without an error; if nothing matches,
// the target is a plain copy of the source.
bool write_named_cells(const fs::path& source, const fs::path& target,
                       const std::vector<std::pair<std::string, std::string>>& texts,
                       std::string* error)
{
    std::map<std::string, std::string> changed;
    bool formula_gone = false;
    {
        // The block ends the package's life before store copies the source, which may be the same
        // file as the target.
        const package p(source);
        try {
            if (!p.open()) throw xml::parse_error(0, 0, "geen pakket");
            const workbook_parts wb = read_workbook(p);
            std::map<std::string, std::vector<cell_area>> by_name;
            // A name defined more than once keeps the areas of its last definition.
            for (defined_name& n : names_of(wb))
                by_name[n.name] = std::move(n.areas);
            std::map<std::string, xml::document> sheets; // by member
            for (const auto& [name, text] : texts) {
                const auto found = by_name.find(name);
                if (found == by_name.end()) continue;
                for (const cell_area& a : found->second) {
                    const auto part = wb.parts.find(a.sheet);
                    if (part == wb.parts.end()) continue;
                    // One document per sheet member gathers the edits of all texts; parsing it
                    // again for a later name would lose the earlier ones.
                    auto sheet = sheets.find(part->second);
                    if (sheet == sheets.end()) {
                        const auto data = p.member(part->second);
                        if (!data) continue;
                        sheet = sheets.emplace(part->second, xml::document::parse_text(*data))
                                    .first;
                    }
                    std::optional<xml::node> data = sheet->second.root().child("sheetData");
                    if (!data) continue;
                    for (int r = a.first_row; r <= a.last_row; ++r)
                        for (int c = a.first_column; c <= a.last_column; ++c)
                            formula_gone = set_text(*data, r, c, text) || formula_gone;
                }
            }
            for (const auto& [member, doc] : sheets)
                changed[member] = doc.serialise();
            // From here the flag tells store whether to delete the chain, so it is cleared when
            // the package has none.
            if (formula_gone && p.member(calc_chain)) drop_calc_chain(p, changed);
            else formula_gone = false;
        } catch (const xml::parse_error&) {
            if (error) *error = unreadable(source);
            return false;
        }
    }
    return store(source, target, changed, formula_gone, error);
}

} // namespace office
