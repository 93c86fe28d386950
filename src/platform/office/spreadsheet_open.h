#pragma once
// A workbook file handed to the user's spreadsheet program to look at: the desktop's
// default application for `application/vnd.ms-excel`, else LibreOffice Calc. Never the
// handler of the file's own type (an XML spreadsheet would open as source text).

#include <filesystem>

namespace office {

// Started without waiting; false when no such program is there or it could not start.
bool open_in_spreadsheet_program(const std::filesystem::path& file);

} // namespace office
