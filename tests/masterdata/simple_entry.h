#pragma once
// A row added to one of the simple master tables (employees, machines, suppliers ...) as a
// user adds one: in the window of `form`, "Nieuw", each value typed into its field on the
// details, and the window closed. The window writes every change at once.

#include "masterdata/forms/simple_tables.h"

#include "master_window_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace simple_entry {

using typed_fields = std::vector<std::pair<std::string, std::string>>;

inline void enter_row(const std::filesystem::path& data, const std::string& form,
                      const typed_fields& typed)
{
    const tarnok::simple_table* layout = nullptr;
    for (const auto& t : tarnok::simple_tables())
        if (t.form == form) layout = &t;
    ASSERT_NE(layout, nullptr) << form;
    master_window_host host;
    tarnok::frmsimpel w(host.menus, master_env(data), *layout);
    ASSERT_TRUE(w.Init());
    w.cmdNew();
    for (const auto& [field, value] : typed)
        EXPECT_TRUE(w.store_typed(field, value)) << field;
    EXPECT_TRUE(w.cmdClose());
    host.expect_no_questions();
}

} // namespace simple_entry
