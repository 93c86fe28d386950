/*
 * Reads the first worksheet of an .xls file through freexl into cell texts and cell types.
 * read_xls opens the file, selects sheet 0 and walks its cells, with number_text writing the
 * doubles; each step runs only while `error` is FREEXL_OK, so the first failure is the one kept.
 * Rows read before a failure stay in the result, so look at `error` first.
 */
#pragma once
// A worksheet read back with freexl: the first sheet as rows of cell texts (numbers
// written with up to six decimals, trailing zeros dropped), or the freexl error.

#include <freexl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace office_test {

struct sheet
{
    int error = FREEXL_OK;
    std::string name;
    std::vector<std::vector<std::string>> rows;
    // Runs parallel to `rows`: kinds[r][c] is the type of the cell whose text is rows[r][c].
    std::vector<std::vector<int>> kinds; // FREEXL_CELL_…
};

// 12.5 is printed as "12.500000" and becomes "12.5"; 100 becomes "100." and then "100", as the
// point stops the loop before the zeros of the whole part.
inline std::string number_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

inline sheet read_xls(const std::filesystem::path& file)
{
    sheet out;
    const void* h = nullptr;
    out.error = freexl_open(file.c_str(), &h);
    if (out.error == FREEXL_OK) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((out.error = freexl_get_worksheet_name(h, 0, &name)) == FREEXL_OK) out.name = name;
        if (out.error == FREEXL_OK) out.error = freexl_select_active_worksheet(h, 0);
        if (out.error == FREEXL_OK) out.error = freexl_worksheet_dimensions(h, &rows, &columns);
        for (unsigned int r = 0; out.error == FREEXL_OK && r < rows; ++r) {
            out.rows.emplace_back();
            out.kinds.emplace_back();
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                // Leaves the inner loop only; the outer loop ends on its own test of `error`.
                if ((out.error = freexl_get_cell_value(h, r, c, &v)) != FREEXL_OK) break;
                out.kinds.back().push_back(v.type);
                switch (v.type) {
                case FREEXL_CELL_INT:
                    out.rows.back().push_back(std::to_string(v.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    out.rows.back().push_back(number_text(v.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    out.rows.back().push_back(v.value.text_value);
                    break;
                // An empty cell and a type not handled above, such as a date, both give an empty
                // text; `kinds` tells them apart.
                default:
                    out.rows.back().push_back("");
                }
            }
        }
    }
    freexl_close(h);
    return out;
}

} // namespace office_test
