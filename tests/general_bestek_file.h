#pragma once
// A document saved as the general bestek file and opened from there as the window's start
// opens a file: its start protects that file (`protect_general_bestek_file`), so the
// settings object it is handed becomes read-only as a user's does.

#include "document/document_settings.h"
#include "document/locals.h"
#include "document/start_tables.h"
#include "platform/xbase/table.h"

#include <filesystem>

// The document of `t` (table and memo) saved in `folder` as "abb-2010-12.bst", the newest
// name of the general bestek file the program looks for, or as "bestek.bst" without
// `general_file`, and opened from `folder` as the data folder: the answer says whether the
// start protected `l`.
inline bool opened_from_folder(tarnok::locals& l, xbase::table& t,
                               const std::filesystem::path& folder, bool general_file = true)
{
    namespace fs = std::filesystem;
    const fs::path original = folder / (general_file ? "abb-2010-12.bst" : "bestek.bst");
    t.flush();
    fs::copy_file(t.path(), original, fs::copy_options::overwrite_existing);
    const fs::path memo = fs::path(t.path()).replace_extension(".fpt");
    if (fs::exists(memo))
        fs::copy_file(memo, fs::path(original).replace_extension(".fpt"),
                      fs::copy_options::overwrite_existing);
    tarnok::document_settings settings;
    settings.data_folder = folder;
    return tarnok::protect_general_bestek_file(l, original.string(), settings);
}
