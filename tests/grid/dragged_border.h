#pragma once
// A column's border dragged in the header as the window's release hands it to the grid:
// the border right of the shown column `id`, released `pixels` right of its left edge.

#include "grid/column_widths.h"
#include "grid/kolom.h"
#include "grid/sheet.h"

#include <gtest/gtest.h>

#include <string>

inline bool drag_border(tarnok::sheet& s, const std::string& id, int pixels)
{
    for (int i = 1; i <= s.kolomaantal; ++i)
        if (s.kolom[std::size_t(i)]->id == id) {
            const int left = s.kantlijn + int(s.kolom[std::size_t(i)]->x) - s.margelinks;
            return tarnok::store_dragged_width(s, i, left + pixels);
        }
    ADD_FAILURE() << id << " is not shown";
    return false;
}
