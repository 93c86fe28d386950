#pragma once
// The machine's connection state: whether any network interface other than loopback is
// up, running and has an address. It says nothing about a particular host.

namespace net {

bool connected();

} // namespace net
