#pragma once
// A window's program settings as the program reads them at its start: the options dialog's
// choices in the program's own settings store, written as the dialog's controls write them,
// and the installer's tarnok.ini; read by the program's settings reader and handed to the
// window as the document window takes them when it opens.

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

// `chosen` written where the program finds it: the options in `store` for `user`, the ini
// as tarnok.ini in the program folder `folder`; what the program's reader reads them through.
inline tarnok::rawglobals_env written_settings(const chosen_settings& chosen,
                                               const std::filesystem::path& folder,
                                               tarnok::default_store& store,
                                               const std::string& user)
{
    const std::filesystem::path ini = folder / "tarnok.ini";
    std::ofstream(ini) << chosen.ini;
    for (const auto& [key, v] : chosen.options)
        store.setkey(user, "algemeen", key, v);
    tarnok::rawglobals_env env;
    env.store = &store;
    env.program_folder = folder;
    env.ini = [ini](std::string_view section, std::string_view key) {
        return tarnok::leesrawini(ini, section, key);
    };
    return env;
}

// `chosen` read as the program reads it for user "common", handed to `take` while the
// settings store it was written to is still open.
template <class Take> void read_chosen_settings(const chosen_settings& chosen, Take take)
{
    const std::string user = "common";
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    xbase::session s;
    tarnok::default_store_options o;
    o.start_folder = root;
    tarnok::default_store store(s, o);
    take(tarnok::rawglobals(user, written_settings(chosen, root, store, user)));
}

// The grid's program settings read from `chosen`, as the document window takes them.
inline void take_chosen_settings(tarnok::grid_globals& to, const chosen_settings& chosen)
{
    read_chosen_settings(
        chosen, [&](const tarnok::rawglobals& read) { tarnok::take_program_settings(to, read); });
}
