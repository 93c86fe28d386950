#include "platform/xbase/index_lock_keeper.h"

#include "platform/xbase/table_store.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#include <vector>

namespace xbase::detail {

namespace {

struct keeper_state
{
    std::mutex m;
    // Made anew in a forked child, which must not inherit the parent's thread waiting on it.
    std::condition_variable wake;
    std::vector<table_store*> stores;
    bool running = false; // this process's thread (a forked child starts its own)
};

keeper_state& state();

void after_fork_in_child()
{
    keeper_state& k = state();
    // The thread stayed behind, and so did the locks: they belong to the parent's open
    // files, which the parent gives up.
    for (table_store* s : k.stores)
        s->forget_kept_index_lock();
    k.stores.clear();
    k.running = false;
    new (&k.wake) std::condition_variable;
    k.m.unlock();
}

keeper_state& state()
{
    // Never destroyed: the thread may outlive the program's static objects.
    static keeper_state* const s = [] {
        auto* k = new keeper_state;
        ::pthread_atfork([] { state().m.lock(); }, [] { state().m.unlock(); },
                         after_fork_in_child);
        return k;
    }();
    return *s;
}

void run()
{
    keeper_state& k = state();
    std::unique_lock lock(k.m);
    for (;;) {
        const auto now = index_lock_keeper::clock::now();
        auto next = now + index_lock_keeper::hold;
        for (auto it = k.stores.begin(); it != k.stores.end();) {
            index_lock_keeper::clock::time_point until;
            if ((*it)->give_up_idle_index_lock(now, until)) {
                next = std::min(next, until);
                ++it;
            } else {
                it = k.stores.erase(it);
            }
        }
        if (k.stores.empty())
            k.wake.wait(lock, [&] { return !k.stores.empty(); });
        else
            k.wake.wait_until(lock, next);
    }
}

} // namespace

void index_lock_keeper::watch(table_store* s)
{
    keeper_state& k = state();
    std::lock_guard lock(k.m);
    if (std::find(k.stores.begin(), k.stores.end(), s) == k.stores.end()) k.stores.push_back(s);
    if (!k.running) {
        std::thread(run).detach();
        k.running = true;
    }
    k.wake.notify_one();
}

void index_lock_keeper::forget(table_store* s)
{
    keeper_state& k = state();
    std::lock_guard lock(k.m);
    k.stores.erase(std::remove(k.stores.begin(), k.stores.end(), s), k.stores.end());
}

} // namespace xbase::detail
