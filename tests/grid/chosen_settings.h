#pragma once
// The grid test window's program settings read from a chosen ini and options.

#include "../chosen_settings.h"
#include "recording_window.h"

#include <string>
#include <utility>
#include <vector>

// `w`'s program settings read from `chosen`, with the auto-correct pairs the program read at
// its start; the window answers the grid's edit colour from the same settings.
inline void take_chosen_settings(
    recording_window& w, const chosen_settings& chosen,
    const std::vector<std::pair<std::string, std::string>>& autocorrect_pairs = {})
{
    read_chosen_settings(chosen, [&](const tarnok::rawglobals& read) {
        tarnok::take_program_settings(w.global, read, autocorrect_pairs);
        w.edit_text = read.fcedittekst;
    });
}
