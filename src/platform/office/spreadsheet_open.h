#pragma once
// A workbook file handed to the user's spreadsheet program to look at: the desktop's
// default application for `application/vnd.ms-excel`, else LibreOffice Calc. Never the
// handler of the file's own type (an XML spreadsheet would open as source text).

#include <filesystem>

namespace office {

// Started without waiting; false, known before the start, when no program that can show it
// is there (a desktop entry whose program is missing, a LibreOffice without its window
// system), or when it could not start.
bool open_in_spreadsheet_program(const std::filesystem::path& file);

// Whether the LibreOffice program `soffice` can show a workbook: its Calc with a window
// system plugin beside it (the "nogui" packages have none: they start only to fail).
bool shows_workbooks(const std::filesystem::path& soffice);

} // namespace office
