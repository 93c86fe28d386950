#include "platform/net/connection.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace net {

bool connected()
{
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = all; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        const int family = i->ifa_addr->sa_family;
        found = up && (family == AF_INET || family == AF_INET6);
    }
    ::freeifaddrs(all);
    return found;
}

} // namespace net
