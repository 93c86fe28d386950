#pragma once
// A price-index code added to a data folder's stanpl50 as a user adds one: in the window
// of the price-risk scheme, "Nieuw" (the lowest free code), its names typed on the
// details. The window writes every change at once.

#include "masterdata/forms/frmstanpl.h"
#include "platform/text/strings.h"

#include "master_window_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace index_code_entry {

// The code the window gave the new entry, or empty when it could not be entered.
inline std::string enter_index_code(const std::filesystem::path& data, const std::string& kort,
                                    const std::string& lang)
{
    master_window_host host;
    tarnok::frmstanpl w(host.menus, master_env(data));
    if (!w.Init()) return {};
    w.cmdNew();
    const std::string code = text::rtrim(w.selected().get("indexcode").as_string());
    EXPECT_TRUE(w.store_typed("kort", kort));
    EXPECT_TRUE(w.store_typed("lang", lang));
    EXPECT_TRUE(w.cmdClose());
    host.expect_no_questions();
    return code;
}

} // namespace index_code_entry
