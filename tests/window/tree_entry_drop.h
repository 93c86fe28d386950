#pragma once
// An entry of the explorer's tree of elements dragged onto a document window, as the
// user lets it go over a screen line: the window's own drop builds it in.

#include "app/settings/rawglobals.h"
#include "tests/window/explorer_entry_double.h"
#include "window/frmbestek.h"

#include <algorithm>
#include <string>
#include <utility>

namespace window_test {

// An element (level "01") or a tariff (level "00") of calculation set `set` (the sample's
// set 0 unless named), let go at the pixel row `y` of the view; nothing is checked in the
// tree.
inline void drop_tree_entry(tarnok::frmbestek& w, tarnok::rawglobals* globals,
                            const std::string& number, const std::string& level, int y,
                            int set = 0)
{
    tariff_tree source;
    source.globals = globals;
    source.alias = "TARI";
    source.caption_ = "Elementen";
    source.level = level;
    const std::string set_key = std::to_string(set);
    source.tag = std::string(6 - std::min<std::size_t>(set_key.size(), 6), ' ') + set_key + number;
    source.text = number;
    source.checked.clear();
    w.DragDrop(source, std::pair<int, int>{40, y});
}

// Point `number` of the inspection plan the explorer shows as `alias` ("PLANOPZ", "PLANDIR"),
// let go at the pixel row `y`; the plan's table must be open under that alias.
inline void drop_plan_point(tarnok::frmbestek& w, tarnok::rawglobals* globals,
                            const std::string& alias, const std::string& number, int y)
{
    tariff_tree source;
    source.globals = globals;
    source.alias = alias;
    source.key = number + "_";
    w.DragDrop(source, std::pair<int, int>{40, y});
}

} // namespace window_test
