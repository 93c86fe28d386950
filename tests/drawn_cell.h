#pragma once
// What a cell shows when the sheet draws it now. The sheet leaves a column past the
// window's width undrawn and its text buffer as the last paint left it, so that buffer
// alone would pass for what the cell shows.

#include "grid/document_window.h"
#include "grid/kolom.h"
#include "grid/sheet.h"

#include <gtest/gtest.h>

#include <string>

inline std::string drawn_text(tarnok::sheet& g, tarnok::kolom& k, int row)
{
    const std::string undrawn = "(not drawn)";
    // An opened cell's buffer is its entry, which the paint keeps.
    if (!k.edit) k.afdruk = undrawn;
    g.afdrukken(row, k.kolomnr, true);
    EXPECT_NE(k.afdruk, undrawn) << k.id << " lies past the window's width";
    // A text starting past the window's right edge is kept but never put on screen.
    EXPECT_LE(g.kantlijn + k.x - g.margelinks, double(g.window().width))
        << k.id << " starts past the window's right edge";
    return k.afdruk;
}
