#include "platform/office/workbook_reader.h"

#include "platform/text/number.h"
#include "platform/xml/document.h"

#include <freexl.h>
#include <zip.h>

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

class zip_handle
{
public:
    explicit zip_handle(const std::filesystem::path& file)
    {
        int error = 0;
        za_ = zip_open(file.c_str(), ZIP_RDONLY, &error);
    }
    ~zip_handle()
    {
        if (za_) zip_discard(za_);
    }
    zip_handle(const zip_handle&) = delete;
    zip_handle& operator=(const zip_handle&) = delete;
    bool open() const { return za_ != nullptr; }
    // A member's bytes; none when it is not there.
    std::optional<std::string> member(const std::string& name) const
    {
        zip_stat_t st;
        if (zip_stat(za_, name.c_str(), 0, &st) != 0) return std::nullopt;
        zip_file_t* f = zip_fopen(za_, name.c_str(), 0);
        if (!f) return std::nullopt;
        std::string data(st.size, '\0');
        const zip_int64_t read = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (read < 0 || static_cast<zip_uint64_t>(read) != st.size) return std::nullopt;
        return data;
    }
    std::string first_worksheet() const
    {
        if (member("xl/worksheets/sheet1.xml")) return "xl/worksheets/sheet1.xml";
        const zip_int64_t n = zip_get_num_entries(za_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const std::string name = zip_get_name(za_, i, 0);
            if (name.starts_with("xl/worksheets/") && name.ends_with(".xml")) return name;
        }
        return {};
    }

private:
    zip_t* za_ = nullptr;
};

bool is_zip(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    return in && magic[0] == 'P' && magic[1] == 'K';
}

// "AD12" -> column 29.
int column_of(const std::string& reference)
{
    int column = 0;
    for (char ch : reference) {
        if (ch < 'A' || ch > 'Z') break;
        column = column * 26 + (ch - 'A' + 1);
    }
    return column - 1;
}

std::optional<sheet> read_xlsx(const std::filesystem::path& file, std::string* error)
{
    const auto fail = [&](const std::string& why) -> std::optional<sheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    zip_handle z(file);
    const std::string unreadable =
        "Het bestand " + file.string() + " is geen leesbaar Excel-bestand.";
    if (!z.open()) return fail(unreadable);
    std::vector<std::string> shared;
    try {
        if (const auto strings = z.member("xl/sharedStrings.xml"))
            for (const auto& si : xml::document::parse_text(*strings).root().elements("si"))
                shared.push_back(si.text());
        const std::string name = z.first_worksheet();
        const auto data = name.empty() ? std::nullopt : z.member(name);
        if (!data) return fail(unreadable);
        const xml::document doc = xml::document::parse_text(*data);
        sheet out;
        std::size_t width = 0;
        const std::optional<xml::node> rows = doc.root().child("sheetData");
        if (rows)
            for (const auto& row : rows->elements("row")) {
                const std::size_t r =
                    static_cast<std::size_t>(text::val(row.attribute("r").value_or("0"))) - 1;
                if (r >= 1048576) continue;
                if (out.rows.size() <= r) out.rows.resize(r + 1);
                for (const auto& c : row.elements("c")) {
                    const int column = column_of(c.attribute("r").value_or(""));
                    if (column < 0) continue;
                    auto& cells = out.rows[r];
                    if (cells.size() <= std::size_t(column)) cells.resize(column + 1);
                    width = std::max(width, cells.size());
                    const std::string type = c.attribute("t").value_or("n");
                    const auto v = c.child("v");
                    sheet_cell& cell = cells[column];
                    if (type == "inlineStr") {
                        if (const auto is = c.child("is")) cell = {true, false, is->text(), 0};
                    } else if (type == "s" && v) {
                        const std::size_t i = static_cast<std::size_t>(text::val(v->text()));
                        if (i < shared.size()) cell = {true, false, shared[i], 0};
                    } else if ((type == "str" || type == "e") && v) {
                        cell = {true, false, v->text(), 0};
                    } else if (v) {
                        // Numbers, logicals and formulas: the value the file stores.
                        cell = {false, false, {}, text::val(v->text())};
                    }
                    if (const auto f = c.child("f")) cell.formula = f->text();
                }
            }
        for (auto& row : out.rows)
            row.resize(width);
        return out;
    } catch (const xml::parse_error&) {
        return fail(unreadable);
    }
}

} // namespace

std::optional<sheet> read_first_sheet(const std::filesystem::path& file, std::string* error)
{
    if (is_zip(file)) return read_xlsx(file, error);
    const auto fail = [&](const std::string& why) -> std::optional<sheet> {
        if (error) *error = why;
        return std::nullopt;
    };
    xls_handle h;
    if (freexl_open(file.c_str(), h.out()) != FREEXL_OK)
        return fail("Het bestand " + file.string() + " is geen leesbaar Excel-bestand.");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(h.get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(h.get(), &rows, &columns) != FREEXL_OK)
        return fail("Het eerste werkblad van " + file.string() + " kon niet worden gelezen.");
    sheet out;
    out.rows.assign(rows, std::vector<sheet_cell>(columns));
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK) continue;
            sheet_cell& cell = out.rows[r][c];
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell = {false, false, {}, double(v.value.int_value)};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {false, false, {}, v.value.double_value};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = {true, false, v.value.text_value ? v.value.text_value : "", 0};
                break;
            default:
                break;
            }
        }
    return out;
}

} // namespace office
