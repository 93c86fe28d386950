#pragma once
// A document window saved as a KPD bestek database by the window's writer, as a user without
// an ODBC source saves it: the data folder's shipped template, the user's registry layer under
// the test's own configuration folder, the shipped samples opened in the window.

#include "kpd_writer_call.h"
#include "window_fixture.h"

#include "platform/registry/registry.h"

#include <filesystem>
#include <string>

namespace window_test {

class kpd_save_fixture : public window_fixture
{
protected:
    // The registry layer lies under the test's own configuration folder.
    void SetUp() override
    {
        window_fixture::SetUp();
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        data_ = root_ / "data";
        fs::create_directories(data_);
        shipped_template();
    }
    void TearDown() override
    {
        window_fixture::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // The data folder's template as the program ships it.
    void shipped_template()
    {
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "export.gbb", data_ / "export.gbb",
                      fs::copy_options::overwrite_existing);
    }
    // `Driver` of the user's data source "oaccess".
    static void oaccess_driver(const std::string& driver)
    {
        registry::store().write_string(registry::hive::current_user,
                                       "Software\\ODBC\\ODBC.INI\\oaccess", "Driver", driver);
    }

    // A sample document of the data folder, copied into the documents folder.
    fs::path sample(const std::string& stem, std::string as = {})
    {
        if (as.empty()) as = stem;
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (stem + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), docs_ / (as + ext),
                              fs::copy_options::overwrite_existing);
        return docs_ / (as + ".bst");
    }

    void open(const fs::path& p) { app_->doform("bestek1", {p.string()}); }

    bool save_as(const fs::path& target)
    {
        return call_kpd_writer(*app_->global, *active(), "exp_gwwbestek", data_, target);
    }

    fs::path data_;
};

} // namespace window_test
