#include "app/settings/calcset_name.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

std::string getcalcdirname(const rawglobals& global, xbase::session& s, double set)
{
    set = calcset_number(global, set);
    xbase::table* calcsets = s.find("calcsets");
    if (!global.iscalcsets || set <= 0 || !calcsets) return {};
    xbase::position_guard guard(s, {"calcsets"});
    // The data folder's tag keys the set as STR(nummer,6).
    calcsets->set_order("nummer");
    if (!calcsets->seek(xbase::value(text::str(set, 6)))) return {};
    return text::ltrim(text::str(set)) + " " +
           text::alltrim(calcsets->get("omschrijf").as_string());
}

} // namespace tarnok
