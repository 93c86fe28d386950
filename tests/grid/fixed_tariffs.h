#pragma once
// The document's tariffs fixed as "Fixeren" fixes them when the user answers Yes.

#include "../fixed_tariffs.h"
#include "recording_window.h"

#include <filesystem>

inline void fix_tariffs(recording_window& w, const std::filesystem::path& folder)
{
    fix_tariffs(w.session(), w.host().name(), w.getlocals(), folder);
}
