#pragma once
// The estimate's print compares each built-up item's tender price with the cost of its
// lines and tells in a message, before the preview, of an item where they differ much: the
// sample's item 010010 is built up at the master's tariffs and has no tender price taken
// over.

#include "label_ink.h"
#include "real_program.h"
#include "x_screen.h"

#include <QString>

#include <filesystem>

// The message shown naming `item`, closed with Enter; false when it did not show or named
// another item. `folder` takes the drawn label.
inline bool price_check_answered(real_program& p, const QString& item,
                                 const std::filesystem::path& folder)
{
    if (!p.keyboard_in("Tarnok")) return false;
    const QRect box = x_screen::geometry_of(x_screen::window_of(p.pid(), "Tarnok", 0));
    const bool named =
        shows(x_screen::settled(), box, label_ink("van bestekspost " + item + ".", folder));
    x_screen::press({"Return"});
    return named;
}
