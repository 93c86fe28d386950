#pragma once
// `testocx`: whether an outside control of the original program is present. Here our own
// layers stand in the controls' place, so the answer says whether that layer can serve:
// the common dialog (unless the marker file "geenComdlg32.tmp" lies in the program
// folder), the common controls always, the spelling control when hunspell-nl is
// installed, the print, PDF, spreadsheet-grid and ZIP layers as the start reports them
// (all built in), the view control through its library; the calculation-file reader, the
// token maker and the maker's COM clients never. Other names: the file lies in the
// program folder.

#include <filesystem>
#include <functional>
#include <string_view>

namespace tarnok {

class rawglobals;

struct control_layers
{
    std::filesystem::path program_folder;
    // Whether each layer is present; the start sets those the program is built with, a
    // layer left false counts as not installed.
    bool print_surface = false, pdf = false, sheet_grid = false, zip = false;
    // The view control's library loads (filled by the view control's loading).
    std::function<bool()> zpedit;
    // The Dutch dictionary is installed; by default asked of the spelling layer.
    std::function<bool()> dictionary;
};

// The name is compared in upper case; the first marker it contains decides.
bool testocx(std::string_view file, const control_layers& layers);

// The initialisation's step: every control in its order, the answers into the global
// switches and their consequences (no ZIP: documents saved unpacked; no spreadsheet grid:
// `isadmi3` and `meetstaat` off; `pdf` only with `vsview`).
void testcontrols(rawglobals& global, const control_layers& layers);

} // namespace tarnok
