#pragma once
// The column choice of the current document part and module, as the column chooser
// (`frmkolommen`) lists and stores it: which columns may be offered, which are shown,
// and where the choice is saved in `locals` (per part 80, module and view).

#include <string>
#include <vector>

namespace tarnok {

class sheet;
class schermmanager;

struct kolomkeuze_item
{
    std::string id;    // the column id, the item's tag
    std::string tekst; // its caption in one line
    bool shown = false;
    bool grey = false; // the item number and text columns: always shown, not switched
};

// Goes to the record of the current screen line, lets the grid choose its layout again
// and lists the columns the part and module can show, in the module's order.
std::vector<kolomkeuze_item> kolommen_lijst(sheet& grid, schermmanager& scm);
// Stores the ids (each followed by ";") for the current part and module, then the grid
// chooses its layout again and the window repaints. Nothing is stored where the part
// and module keep no choice.
void kolommen_ok(sheet& grid, schermmanager& scm, const std::vector<std::string>& checked);
// Clears the saved choice and widths of the current part and module, then as OK.
void kolommen_standaard(sheet& grid, schermmanager& scm);

} // namespace tarnok
