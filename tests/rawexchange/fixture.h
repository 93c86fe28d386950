#pragma once
// A data folder made of the sample tables, document tables made from its templates, a
// scripted prompter and an exchange context whose dialogs and clipboard answer from
// the test.

#include "rawexchange/exchange_context.h"
#include "rawexchange/reader.h"
#include "rawexchange/writer.h"

#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rawexchange_test {

namespace fs = std::filesystem;
using xbase::value;

inline void ensure_gui_app()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "rawexchange_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

class exchange_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_gui_app();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        data_ = root_ / "data";
        fs::create_directories(data_);
        for (const auto& entry : fs::directory_iterator(SAMPLE_DATA_DIR)) {
            const std::string stem = entry.path().stem().string();
            if (stem == "index" || stem.rfind("cat", 0) == 0 || stem == "dbstk" ||
                stem == "dnota" || stem.rfind("dinschr", 0) == 0 ||
                stem.rfind("dbstk20", 0) == 0 || stem.rfind("ins", 0) == 0)
                fs::copy_file(entry.path(), data_ / entry.path().filename());
        }
    }
    void TearDown() override { session_.close_all(); }

    tarnok::raw::exchange_context& context()
    {
        if (!ctx_) {
            ctx_ = std::make_unique<tarnok::raw::exchange_context>(
                tarnok::raw::exchange_context{.session = session_, .data_folder = data_});
            ctx_->crowlicentienr = "77";
            ctx_->today = text::date::from_ymd(2026, 12, 27);
            ctx_->frmzsu = [this] { return zsu_answer; };
            ctx_->get_clipboard = [this] { return clipboard; };
            ctx_->set_clipboard = [this](const std::string& t) { clipboard = t; };
            ctx_->pick_rsu_part = [this](const fs::path&) { return next_part; };
        }
        return *ctx_;
    }

    // The template `stem` copied to `<alias>.dbf` (with memo and index), opened exclusively.
    xbase::table& from_template(const std::string& stem, const std::string& alias)
    {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(data_ / (stem + ext)))
                fs::copy_file(data_ / (stem + ext), root_ / (alias + ext),
                              fs::copy_options::overwrite_existing);
        return session_.open(root_ / (alias + ".dbf"), alias,
                             {.mode = xbase::open_mode::exclusive});
    }

    // The working copy `alias` that opening a RAW text file reads into, made by the reader's
    // own first step from the template `stem` of its kind ("dbstk", "dnota", "dinschr"): parts
    // 01 to 04 and the rows with no key.
    xbase::table& stripped(const std::string& stem, const std::string& alias)
    {
        using tarnok::raw::rsu_kind;
        const rsu_kind kind = stem == "dnota"     ? rsu_kind::nsu
                              : stem == "dinschr" ? rsu_kind::zsu
                                                  : rsu_kind::rsu;
        if (stem != "dbstk" && kind == rsu_kind::rsu)
            throw std::invalid_argument("no RAW text file reads into " + stem);
        tarnok::raw::prepare_working_copy(context(), kind, root_ / alias);
        xbase::table& t = session_.select(alias);
        t.set_order("zp1");
        return t;
    }

    fs::path path(const std::string& name) const { return root_ / name; }
    std::string target_of(const std::string& alias) const { return (root_ / alias).string(); }

    static std::string bytes_of(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The target and whatever a write left beside it under a name made from the target's.
    static std::vector<std::string> beside(const fs::path& target)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            if (e.path().filename().string().find(target.filename().string()) != std::string::npos)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void write_bytes(const fs::path& p, const std::string& bytes)
    {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    QTemporaryDir dir_;
    fs::path root_, data_;
    xbase::session session_;
    ui::scripted_prompter prompter_;
    ui::scoped_prompter prompter_guard_{prompter_};
    std::unique_ptr<tarnok::raw::exchange_context> ctx_;
    int zsu_answer = 1;
    std::string clipboard;
    std::optional<fs::path> next_part;
};

} // namespace rawexchange_test
