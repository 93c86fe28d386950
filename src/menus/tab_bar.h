#pragma once
// The tab bar of open documents ("ToolbarBestanden"): one button per open document window,
// its caption the file's stem cut to 160 pixels, a close button and the recent files. It
// is shown only while the tab-bar option is on.

#include "menus/file_menus.h"
#include "menus/kelm.h"

#include <functional>
#include <vector>

namespace tarnok {

struct tab_bar_env
{
    std::function<bool()> tabbalk; // the tab-bar option
    std::function<std::vector<window_row>()> document_windows;
    std::function<std::vector<recent_row>()> arecent;
};

inline constexpr int tab_slots = 15;

// Registers the bar's build with the builder's toolbars.
void add_tab_bar(kelm& k, tab_bar_env env);

// Mode 1 builds the bar (done by the builder's build), 0 refreshes its buttons and recent
// entries, 2 shows it when the option is on and hides it otherwise.
void toolbar_bestanden(kelm& k, int mode);

} // namespace tarnok
