#pragma once
// Internal: gives up the index locks that shared stores keep after a change (see
// table_store::index_lock), once a store has left its lock unused for `hold`. One
// thread per process does it; it never waits for a store that is busy, so a kept lock
// ends within about `hold` of its last use whatever the store's own thread does.

#include <chrono>

namespace xbase::detail {

class table_store;

class index_lock_keeper
{
public:
    using clock = std::chrono::steady_clock;
    static constexpr clock::duration hold = std::chrono::milliseconds(1);

    // The store keeps its index lock from now on; called with the store's index mutex
    // held.
    static void watch(table_store* s);
    // Before the store goes: not called with its index mutex held.
    static void forget(table_store* s);
};

} // namespace xbase::detail
