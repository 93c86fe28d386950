#pragma once
// A cost kind added to a data folder's kostsoort as a user adds one: in the window
// "Stamgegevens kostensoorten", "Nieuw", its number and description typed on the details.
// The window writes every change at once.

#include "masterdata/forms/simple_tables.h"

#include "master_window_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cost_kind_entry {

inline void enter_cost_kind(const std::filesystem::path& data, const std::string& number,
                            const std::string& description)
{
    const tarnok::simple_table* layout = nullptr;
    for (const auto& t : tarnok::simple_tables())
        if (t.form == "frmkostensoorten") layout = &t;
    ASSERT_NE(layout, nullptr);
    master_window_host host;
    tarnok::frmsimpel w(host.menus, master_env(data), *layout);
    ASSERT_TRUE(w.Init());
    w.cmdNew();
    EXPECT_TRUE(w.store_typed("nummer", number));
    EXPECT_TRUE(w.store_typed("omschrijf", description));
    EXPECT_TRUE(w.cmdClose());
    host.expect_no_questions();
}

} // namespace cost_kind_entry
