#include "platform/net/connection.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace net {

namespace {

// A link-local address (169.254/16, fe80::/10) comes by itself with a link: no network.
bool routable(const sockaddr* a)
{
    if (a->sa_family == AF_INET) {
        const auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr);
        return (ip >> 16) != 0xA9FE;
    }
    if (a->sa_family == AF_INET6) {
        const auto& ip = reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&ip);
    }
    return false;
}

} // namespace

bool connected()
{
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = all; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        found = up && routable(i->ifa_addr);
    }
    ::freeifaddrs(all);
    return found;
}

} // namespace net
