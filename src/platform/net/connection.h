#pragma once
// The machine's connection state: whether any network interface other than loopback is
// up, running and has an address beyond its own link (link-local ones come by themselves).
// It says nothing about a particular host.

namespace net {

bool connected();

} // namespace net
