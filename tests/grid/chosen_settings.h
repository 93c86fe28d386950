#pragma once
// A window's program settings as the program reads them at its start: the options dialog's
// choices in the program's own settings store, written as the dialog's controls write them,
// and the installer's tarnok.ini; read by the program's settings reader and handed to the
// window as the document window takes them when it opens.

#include "recording_window.h"

#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "grid/document_window.h"
#include "settings_store/settings_store.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct chosen_settings
{
    // Options-dialog controls: the key (the control's name without its three-letter prefix,
    // "shpfcLockedText" stores "fcLockedText") and what it stores: a colour swatch its
    // colour number, a check box its logical.
    std::vector<std::pair<std::string, xbase::value>> options{};
    // The installer's tarnok.ini, which the program only reads.
    std::string ini{};
};

// `chosen` read as the program reads it for user "common", handed to `take` while the
// settings store it was written to is still open.
template <class Take> void read_chosen_settings(const chosen_settings& chosen, Take take)
{
    const std::string user = "common";
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    const std::filesystem::path ini = root / "tarnok.ini";
    std::ofstream(ini) << chosen.ini;
    xbase::session s;
    tarnok::default_store_options o;
    o.start_folder = root;
    tarnok::default_store store(s, o);
    for (const auto& [key, v] : chosen.options)
        store.setkey(user, "algemeen", key, v);
    tarnok::rawglobals_env env;
    env.store = &store;
    env.program_folder = root;
    env.ini = [ini](std::string_view section, std::string_view key) {
        return tarnok::leesrawini(ini, section, key);
    };
    take(tarnok::rawglobals(user, env));
}

// The grid's program settings read from `chosen`, as the document window takes them.
inline void take_chosen_settings(tarnok::grid_globals& to, const chosen_settings& chosen)
{
    read_chosen_settings(chosen,
                         [&](const tarnok::rawglobals& read) { tarnok::take_program_settings(to, read); });
}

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
