#pragma once
// The File menu (pad 1, "Bestand") and the Window menu (pad 6, "Venster"): their items,
// the nine recent-file entries and the fifteen window slots, made once at the build and
// filled, shown and hidden by the refreshes. Without a document window the File menu
// shows only the items that make or open one, the recent files and "Afsluiten".

#include "menus/kelm.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// A row of the recent-file list: the path and its display name (ampersands doubled).
struct recent_row
{
    std::string path, display;
};

// A document window as the Window menu lists it.
struct window_row
{
    std::string name;             // the window's name, which `oapp.activatewindow` takes
    std::string originalfilename; // empty: not listed
};

// The document window whose state the File menu's refresh shows.
struct file_menu_window
{
    bool s_overeenkomst = false; // a framework agreement
    int s_versie = 0;            // its catalogue year
};

// What the two menus read of the program around them.
struct file_menu_env
{
    std::function<std::vector<recent_row>()> arecent{};
    // The main window's document windows in its own order.
    std::function<std::vector<window_row>()> document_windows{};
    std::function<bool()> visi_screen_open{};
    bool tarnokproject = false; // the VISI project store is configured
    bool isssk = false, issap = false, zip = false, pdf = false;
};

inline constexpr int recent_items = 9;
inline constexpr int window_slots = 15;

// Registers both menus as menu parts of pads 1 and 6 and refreshes them whenever the
// document menus are shown or hidden (`menusvisible`). The builder keeps the env.
void add_file_and_window_menus(kelm& k, file_menu_env env);

// The refresh of the File menu (build false): `enabled` false is the state without a
// document window; `window` the document window shown.
void menu_bestand(kelm& k, bool enabled, const std::optional<file_menu_window>& window = {});
// The command that opens a document's path in a window of its own.
std::string open_command(const std::string& path);

// The refresh of the Window menu's list.
void menu_venster(kelm& k);

} // namespace tarnok
