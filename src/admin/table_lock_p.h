#pragma once
// Private: the table lock of a shared table held for the span of a write, so that two
// users who seek and add the same records at once do not both add them.

#include "platform/xbase/table.h"

#include <chrono>
#include <thread>

namespace tarnok::detail {

// Holds the table lock of a shared table for the span of a write; another user's lock is
// waited for a few seconds. An exclusive table needs none.
class table_lock
{
public:
    explicit table_lock(xbase::table& t) : t_(t)
    {
        if (t_.mode() != xbase::open_mode::shared) {
            held_ = true;
            return;
        }
        for (int tries = 0; tries < 400 && !held_; ++tries) {
            held_ = t_.lock_table();
            if (!held_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        locked_ = held_;
    }
    ~table_lock()
    {
        if (locked_) {
            t_.flush();
            t_.unlock();
        }
    }
    table_lock(const table_lock&) = delete;
    table_lock& operator=(const table_lock&) = delete;
    bool held() const { return held_; }

private:
    xbase::table& t_;
    bool held_ = false, locked_ = false;
};

} // namespace tarnok::detail
