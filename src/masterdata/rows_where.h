#pragma once
// The visible rows of a table meeting a condition, in record order, found before anything
// changes them; the table's order and record are back afterwards.

#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <functional>
#include <vector>

namespace tarnok {

inline std::vector<long> rows_where(xbase::table& t, const std::function<bool()>& pred)
{
    xbase::position_guard keep(t);
    t.set_order("");
    std::vector<long> out;
    for (t.go_top(); !t.eof(); t.skip(1))
        if (pred()) out.push_back(t.recno());
    return out;
}

} // namespace tarnok
