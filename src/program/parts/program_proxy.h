#pragma once
// The request options of the program's proxy settings (`oapp.global`), for every outside
// service the program calls; read at each call, so a setting changed meanwhile counts.

#include "app/procedures/tarnokservice.h"
#include "app/settings/rawglobals.h"

namespace tarnok {

inline net::options program_request_options(const rawglobals& g, bool automatic = false)
{
    return request_options(
        {g.proxy == 1, g.proxyauto, g.proxyserver, g.proxyname, [&g] { return g.proxypassword; }},
        automatic);
}

} // namespace tarnok
