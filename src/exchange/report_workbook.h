#pragma once
// `report2xml`: the texts a print job recorded (`_rawreport`) as one workbook in the XML
// Spreadsheet 2003 format, a sheet per report section, opened in the desktop's spreadsheet
// program. Nothing of the document changes.

#include "print/engine/report_cells.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

// The workbook text in code page 1252. `text_width` measures a cell's text in pixels in the
// main window's font, for the column widths.
std::string report_workbook(const std::vector<report_cell>& cells,
                            const std::function<int(std::string_view utf8)>& text_width);

struct report_workbook_env
{
    std::filesystem::path temp_folder;
    std::function<int(std::string_view utf8)> text_width;
    std::function<void(const std::string& text)> clipboard;
    // The desktop's program for spreadsheet files started on the file; false when there is
    // none.
    std::function<bool(const std::filesystem::path& file)> open_spreadsheet;
    // A message to the user.
    std::function<void(const std::string& text)> tell;
};

// `report2excelxml`: the workbook written under a new name of its own in the temp folder,
// put on the clipboard and opened; the file, or nothing when it could not be made.
std::optional<std::filesystem::path> report2excelxml(const report_cells& cells,
                                                     const report_workbook_env& env);

} // namespace tarnok
