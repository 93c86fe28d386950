#pragma once
// `imp_ravendul`: a bill of quantities (ZNP or CSV: item number, quantity, unit, text)
// applied to the window's bestek on a mother bestek that the user chooses each time.
// Items the document holds get the bill's text and quantity; items it lacks are copied
// with their sub-items and missing headings from the mother; items neither holds are
// added as free items. The mother is only read (a packed one through a private copy that
// goes afterwards), so its files stay as they were and a colleague may have it open.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

class backup_host;
class calc_interface;

namespace estimates {

struct bill_context
{
    // frmcommondialog action 15 ("Kies het moederbestek"): the chosen path, "" when
    // cancelled.
    std::function<std::string()> choose_mother{};
    // Remembers the choice program-wide and in the user setting `moederbestekravendul`.
    std::function<void(const std::string&)> remember_mother{};
    // oapp.global.defaultcode_aanw: the settlement code of a free item.
    std::string defaultcode_aanw = "V";
    // oapp.global.isundo, off while the bill is applied; nullptr: none.
    bool* isundo = nullptr;
};

// A quantity the engine carries through an item: the item's text row, from old to new.
struct quantity_change
{
    long recno = 0;
    double old_quantity = 0, new_quantity = 0;
};

// Nothing, after "Het moederbestek bestaat niet.", when no existing mother is chosen; the
// document is then as it was. With an engine on the window the quantities are carried
// through at once; without one (a document still opening) they are handed back for
// `carry_quantities` once the engine is there.
std::optional<std::vector<quantity_change>> imp_ravendul(const bill_context& c,
                                                         backup_host& window,
                                                         const std::filesystem::path& bill,
                                                         bool new_document);

void carry_quantities(xbase::table& document, calc_interface& calc,
                      const std::vector<quantity_change>& changes);

} // namespace estimates
} // namespace tarnok
