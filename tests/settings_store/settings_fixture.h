#pragma once
// A temp folder as program folder, and the crypto key kept inside it, for the tests of
// the settings store and of the code that reads through it.

#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace settings_test {

namespace fs = std::filesystem;

class temp_folder_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override
    {
        if (old_config_.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    }

    // One row of settings.dbf as stored.
    struct raw_row
    {
        std::string username, group, key, waardekort, waardelang, type;
        bool deleted = false;
    };
    static std::vector<raw_row> raw_rows(const fs::path& dbf)
    {
        xbase::open_options o;
        o.read_only = true;
        auto t = xbase::table::open(dbf, o);
        std::vector<raw_row> rows;
        for (long n = 1; n <= t->reccount(); ++n) {
            t->go(n);
            rows.push_back({t->get("username").as_string(), t->get("group").as_string(),
                            t->get("key").as_string(), t->get("waardekort").as_string(),
                            t->get("waardelang").as_string(), t->get("type").as_string(),
                            t->deleted()});
        }
        return rows;
    }

    QTemporaryDir dir_; // removed with the fixture
    fs::path root_;
    std::string old_config_;
};

} // namespace settings_test
