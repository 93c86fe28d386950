#pragma once
// `_rawreport`, the report cells of a print job for the spreadsheet output: sheet markers
// (only `tab_name`) and one row per recorded text. The print dialog empties and opens it
// before a job; while it is closed nothing is recorded.

#include <string>
#include <vector>

namespace tarnok {

struct report_cell
{
    std::string tab_name{};
    double xpos = 0;
    int xkolom = 0;
    int page = 0;
    double ypos = 0;
    std::string type{}, value{};
    double width = 0;
    std::string fontname{};
    double fontsize = 0;
    bool fontbold = false, fontunderline = false, fontitalic = false;
};

struct report_cells
{
    bool open = false;
    std::vector<report_cell> rows;
};

} // namespace tarnok
