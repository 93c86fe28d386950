#include "platform/office/workbook_reader.h"

#include "platform/office/xlsx_stream_p.h"
#include "platform/office/zip_package_p.h"

#include "platform/text/number.h"
#include "platform/xml/document.h"

#include <freexl.h>

#include <fstream>
#include <map>

namespace office {

namespace {

class xls_handle
{
public:
    ~xls_handle()
    {
        if (h_) freexl_close(h_);
    }
    const void** out() { return &h_; }
    const void* get() const { return h_; }

private:
    const void* h_ = nullptr;
};

// The first worksheet of a package: sheet1 where it is, else the first one listed.
std::string first_worksheet(const detail::zip_package& z)
{
    if (z.member("xl/worksheets/sheet1.xml")) return "xl/worksheets/sheet1.xml";
    for (const std::string& name : z.names())
        if (name.starts_with("xl/worksheets/") && name.ends_with(".xml")) return name;
    return {};
}

bool is_zip(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    return in && magic[0] == 'P' && magic[1] == 'K';
}

// freexl lays out each sheet's cells at the opening as its dimensions record claims, a
// record any file may fill: the claims of all sheets are bounded first, from an opening
// that reads no cells.
bool claims_within_bounds(const std::filesystem::path& file)
{
    xls_handle h;
    if (freexl_open_info(file.c_str(), h.out()) != FREEXL_OK) return false;
    unsigned int count = 0;
    if (freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return false;
    std::size_t cells = 0;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(h.get(), static_cast<unsigned short>(i)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h.get(), &rows, &columns) != FREEXL_OK)
            return false;
        cells += std::size_t(rows) * columns;
        if (cells > detail::max_cells) return false;
    }
    return true;
}

std::string part_of(const std::string& target)
{
    if (target.starts_with('/')) return target.substr(1);
    // "worksheets/../worksheets/sheet1.xml" and the like.
    return std::filesystem::path("xl/" + target).lexically_normal().generic_string();
}

// `sheet_name` empty: the first worksheet.
std::optional<sheet> read_xlsx(const std::filesystem::path& file, const std::string& sheet_name,
                               std::string* error)
{
    const auto fail = [&](const std::string& why) -> std::optional<sheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    const detail::zip_package z(file);
    const std::string unreadable =
        "Het bestand " + file.string() + " is geen leesbaar Excel-bestand.";
    if (!z.open()) return fail(unreadable);
    try {
        std::string name;
        if (sheet_name.empty()) {
            name = first_worksheet(z);
        } else {
            for (const detail::listed_sheet& l : detail::listed_sheets(z))
                if (l.name == sheet_name) name = l.part;
            if (name.empty())
                return fail("Het bestand " + file.string() + " heeft geen werkblad " + sheet_name +
                            ".");
        }
        detail::shared_strings shared;
        sheet out;
        if (name.empty() || !shared.read(z) || !detail::read_worksheet(z, name, shared, out))
            return fail(unreadable);
        return out;
    } catch (const xml::parse_error&) {
        return fail(unreadable);
    }
}

} // namespace

std::vector<detail::listed_sheet> detail::listed_sheets(const zip_package& package)
{
    const auto wb = package.member("xl/workbook.xml");
    if (!wb) throw xml::parse_error(0, 0, "geen werkmap");
    const xml::document d = xml::document::parse_text(*wb);
    std::map<std::string, std::string> targets;
    if (const auto rels = package.member("xl/_rels/workbook.xml.rels")) {
        const xml::document r = xml::document::parse_text(*rels);
        for (const auto& e : r.root().elements("Relationship"))
            targets[e.attribute("Id").value_or("")] = e.attribute("Target").value_or("");
    }
    std::vector<listed_sheet> out;
    if (const auto sheets = d.root().child("sheets"))
        for (const auto& s : sheets->elements("sheet")) {
            const auto target = targets.find(s.attribute("id").value_or(""));
            out.push_back({s.attribute("name").value_or(""), s.attribute("state").value_or(""),
                           target != targets.end() && !target->second.empty()
                               ? part_of(target->second)
                               : std::string()});
        }
    return out;
}

std::optional<sheet> read_first_sheet(const std::filesystem::path& file, std::string* error)
{
    return read_sheet(file, {}, error);
}

std::optional<sheet> read_sheet(const std::filesystem::path& file, const std::string& name,
                                std::string* error)
{
    if (is_zip(file)) return read_xlsx(file, name, error);
    const auto fail = [&](const std::string& why) -> std::optional<sheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    xls_handle h;
    if (!claims_within_bounds(file) || freexl_open(file.c_str(), h.out()) != FREEXL_OK)
        return fail("Het bestand " + file.string() + " is geen leesbaar Excel-bestand.");
    unsigned int rows = 0;
    unsigned short columns = 0;
    unsigned short index = 0;
    if (!name.empty()) {
        unsigned int count = 0;
        freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &count);
        index = static_cast<unsigned short>(count);
        for (unsigned short i = 0; i < count; ++i) {
            const char* n = nullptr;
            if (freexl_get_worksheet_name(h.get(), i, &n) == FREEXL_OK && n && name == n)
                index = i;
        }
        if (index == count)
            return fail("Het bestand " + file.string() + " heeft geen werkblad " + name + ".");
    }
    if (freexl_select_active_worksheet(h.get(), index) != FREEXL_OK ||
        freexl_worksheet_dimensions(h.get(), &rows, &columns) != FREEXL_OK)
        return fail("Het eerste werkblad van " + file.string() + " kon niet worden gelezen.");
    sheet out;
    out.rows.assign(rows, std::vector<sheet_cell>(columns));
    // A shared string counts for every cell that shows it.
    std::size_t text_bytes = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK) continue;
            sheet_cell& cell = out.rows[r][c];
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell = {false, false, {}, double(v.value.int_value), {}, false};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {false, false, {}, v.value.double_value, {}, false};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = {true, false, v.value.text_value ? v.value.text_value : "", 0, {}, false};
                text_bytes += cell.text.size();
                if (text_bytes > detail::max_text_bytes)
                    return fail("Het bestand " + file.string() +
                                " is geen leesbaar Excel-bestand.");
                break;
            default:
                break;
            }
        }
    return out;
}

} // namespace office
