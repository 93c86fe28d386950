#include "platform/office/workbook_reader.h"

#include <freexl.h>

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

} // namespace

std::optional<sheet> read_first_sheet(const std::filesystem::path& file, std::string* error)
{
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
