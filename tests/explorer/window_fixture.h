#pragma once
// The explorer window over a copy of the sample data folder, with a document window that
// records what the explorer hands to its drop.

#include "app/settings/rawglobals.h"
#include "document/master_data.h"
#include "explorer/catalogus.h"
#include "explorer/explorer_sources.h"
#include "explorer/oletree2.h"
#include "platform/commandbar/command_bars.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "test_app.h"

#include <functional>

#include <QComboBox>
#include <QKeyEvent>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace explorer_window_test {

namespace fs = std::filesystem;
using strings = std::vector<std::string>;
using tarnok::catalogus;
using tarnok::oletree2;

// A document window as the explorer meets it: its module and catalogue year, and a drop
// that records what the explorer handed over.
class recording_document : public QWidget, public tarnok::explorer_drop
{
public:
    recording_document(const char* module, int year)
    {
        setProperty("module", module);
        setProperty("s_versie", year);
    }
    void drop_from_explorer(tarnok::explorer_source& s) override
    {
        drops.push_back(s.currentalias() + ":" + s.nodx_text());
        handed.push_back(s.control() + ":" + s.defipos() + ":" + s.defiinh());
        if (on_drop) on_drop(s);
    }
    strings drops;
    // The control and the deficode position and content at the drop.
    strings handed;
    std::function<void(tarnok::explorer_source&)> on_drop;
};

struct with_app
{
    with_app() { test_app(); }
};

class explorer_window : public ::testing::Test, protected with_app
{
protected:
    explorer_window() : globals_("ABCjan", {}) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        fs::copy(SAMPLE_DATA_DIR, data_, fs::copy_options::recursive);
        s_.open(data_ / "calcsets.dbf", "calcsets");
        s_.open(data_ / "nivo.dbf", "nivo");
        s_.open(data_ / "_element.dbf", "tari");
    }
    void TearDown() override
    {
        document_ = nullptr; // the test's documents are gone by now
        window_.reset();
        s_.close_all();
    }

    tarnok::source_context context(std::optional<std::string> module = std::nullopt,
                                   int year = 2015)
    {
        tarnok::source_context c{s_, globals_, data_};
        c.module = module;
        c.catalogue_year = year;
        c.ini = [this](const std::string& key) {
            return key == "referentie2" ? ini_reference_ : std::string();
        };
        return c;
    }
    static strings captions(const std::vector<tarnok::source_row>& rows)
    {
        strings out;
        for (const auto& r : rows)
            out.push_back(r.caption);
        return out;
    }

    catalogus& open(std::vector<std::string> params = {})
    {
        tarnok::explorer_env env{s_, globals_, data_lookup_, data_, ICONS_DIR};
        env.active_document = [this] { return document_; };
        env.open_windows = [this] { return windows_; };
        env.noactivatecat = &noactivatecat_;
        env.store_setting = [this](const std::string& key, double v) {
            stored_.emplace_back(key, v);
        };
        window_ = std::make_unique<catalogus>(std::move(env));
        EXPECT_TRUE(window_->Init(params));
        window_->show();
        return *window_;
    }

    QTemporaryDir dir_;
    const fs::path data_ = fs::path(dir_.path().toStdString()) / "data";
    xbase::session s_;
    tarnok::rawglobals globals_;
    tarnok::neutral_master_data data_lookup_;
    std::string ini_reference_;
    QWidget* document_ = nullptr;
    std::vector<QWidget*> windows_; // the program's open windows
    bool noactivatecat_ = false;
    std::vector<std::pair<std::string, double>> stored_;
    std::unique_ptr<catalogus> window_;
};

} // namespace explorer_window_test
