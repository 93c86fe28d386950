#include "app/settings/outside_controls.h"

#include "app/settings/rawglobals.h"
#include "platform/files/lookup.h"
#include "platform/spell/checker.h"
#include "platform/text/strings.h"

#include <array>
#include <string>

namespace tarnok {

namespace {

enum class control {
    comdlg32,
    common_controls,
    zip,
    wspell,
    vsprint8,
    vspdf8,
    flexcell,
    never, // RAWBOOT, BCCOM, TARNOKNET: components that only the maker has
    zpedit
};

struct marker
{
    const char* text;
    control what;
};

// In the order of the original table: "MSCOMCT2" must not be taken for "MSCOMCTL".
constexpr std::array<marker, 13> markers = {{{"COMDLG32", control::comdlg32},
                                             {"MSCOMCTL", control::common_controls},
                                             {"COMCTL32", control::common_controls},
                                             {"MSCOMCT2", control::common_controls},
                                             {"POLARZIPLIGHT", control::zip},
                                             {"WSPELL", control::wspell},
                                             {"VSPRINT8", control::vsprint8},
                                             {"VSPDF8", control::vspdf8},
                                             {"FLEXCELL", control::flexcell},
                                             {"RAWBOOT", control::never},
                                             {"BCCOM", control::never},
                                             {"ZPEDIT", control::zpedit},
                                             {"TARNOKNET", control::never}}};

} // namespace

bool testocx(std::string_view file, const control_layers& layers)
{
    const std::string name = text::upper(file);
    for (const marker& m : markers) {
        if (name.find(m.text) == std::string::npos) continue;
        switch (m.what) {
        case control::comdlg32:
            return !files::exists_nocase(layers.program_folder / "geenComdlg32.tmp");
        case control::common_controls:
            return true;
        case control::zip:
            return layers.zip;
        case control::wspell:
            return layers.dictionary ? layers.dictionary() : spell::dutch_dictionary().has_value();
        case control::vsprint8:
            return layers.print_surface;
        case control::vspdf8:
            return layers.pdf;
        case control::flexcell:
            return layers.sheet_grid;
        case control::never:
            return false;
        case control::zpedit:
            return layers.zpedit && layers.zpedit();
        }
    }
    return !file.empty() && files::exists_nocase(layers.program_folder / std::string(file));
}

void testcontrols(rawglobals& g, const control_layers& layers)
{
    g.comdlg32 = testocx("COMDLG32.OCX", layers);
    for (const char* f : {"COMCTL32.OCX", "MSCOMCTL.OCX", "MSCOMCT2.OCX"})
        testocx(f, layers);
    g.wspell = testocx("WSPELL.OCX", layers);
    g.vsview = testocx("VSPRINT8.OCX", layers);
    g.pdf = g.vsview && testocx("VSPDF8.OCX", layers);
    g.zip = testocx("POLARZIPLIGHT.DLL", layers);
    if (!g.zip) g.isnietgeziptopslaan = true;
    g.flexcell = testocx("FLEXCELL.OCX", layers);
    if (!g.flexcell) g.isadmi3 = g.meetstaat = false;
    g.zpedit = testocx("ZPEDIT.OCX", layers);
    g.isbootinlezen = testocx("RAWBOOT.DLL", layers);
}

} // namespace tarnok
