#include "exchange/forms/lorvik_listing_start.h"

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "exchange/lorvik_listing.h"

namespace tarnok::estimates {

bool implorvikcalc()
{
    if (!oapp) return false;
    // The global settings are what the initialisation makes first.
    if (!oapp->global && !oapp->init()) return false;
    const rawglobals& g = *oapp->global;
    return implorvikcalc(listing_context{oapp->session(), g.datadirectory, g.bestekdirectory});
}

} // namespace tarnok::estimates
