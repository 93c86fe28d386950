#pragma once
// Mends an .xls after LibreOffice Calc saved it, in the file's workbook stream itself: the
// defined names get back the dots LibreOffice turned into "_", and a sheet becomes the
// active one with a cell selected (a batch run without a window keeps no view). The stream
// keeps its size and is written back into its own sectors, so every other stream and storage
// stays byte for byte (some readers, freexl among them, cannot read the compound file libgsf
// writes anew).

#include <filesystem>
#include <string>
#include <vector>

namespace office {

struct xls_view
{
    std::string sheet;       // empty: the views stay as they are
    int row = 0, column = 0; // from 0: C9 is row 8, column 2
};

// Rewrites `workbook`: a NAME record whose name equals one of `names` with each "." read as
// "_" (case ignored) gets those dots; `view` is made the active sheet with its cell the
// only selection. Empty when done; otherwise a Dutch message and the file as it was.
std::string patch_saved_xls(const std::filesystem::path& workbook,
                            const std::vector<std::string>& names, const xls_view& view);

} // namespace office
