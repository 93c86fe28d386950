/*
 * Reads a stored quantity, which `berekenhvhtarief` also returns by default.
 */
#include "document/calc_interface.h"

#include "platform/xbase/table.h"

namespace tarnok {

double calc_interface::getpakkhvh(xbase::table& document)
{
    // A table without this column gives 0.
    return document.has_field("hoeveelhd") ? document.get("hoeveelhd").as_number() : 0;
}

} // namespace tarnok
