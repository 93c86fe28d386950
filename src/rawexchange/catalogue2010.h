#pragma once
// `imp_raw2010`: the RAW catalogue of 2010, delivered as a folder of XML files (cat_*.xml,
// one per work category), converted into the table `tempcat` in the program's catalogue
// layout. A file that does not parse, lacks an element the conversion needs, or holds a
// code longer than two characters is named with its reason and left out whole.

#include "platform/xbase/session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok::raw {

struct raw2010_context
{
    xbase::session& session;
    // Where `tempcat` is written: the temp folder.
    std::filesystem::path temp_folder;
    // The folder dialog ("Selecteer de map met de RAW-catalogus 2010", title
    // "RAW-catalogus"); nothing when none is chosen.
    std::function<std::optional<std::filesystem::path>()> choose_folder{};
    // The date of the version row; empty: today.
    text::date today{};
};

struct raw2010_result
{
    bool converted = false;            // false: no folder chosen, tempcat untouched
    std::vector<std::string> read;     // file names converted, in order
    std::vector<std::string> problems; // "file: reason" of each file left out
};

// Also shows the problems in one message when there are any.
raw2010_result imp_raw2010(raw2010_context& ctx);

} // namespace tarnok::raw
