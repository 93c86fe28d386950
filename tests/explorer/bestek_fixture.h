#pragma once
// The document of a window open under the alias "bestek1" in order zp1: the shipped sample
// or a new document of a shipped template, with the content object's and the plans'
// writers; and a host that records what the trees ask of the window.

#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "explorer/bestektree.h"
#include "explorer/bestektree_host.h"
#include "explorer/treeimageskelm.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include "../app/sample_data_lock.h"
#include "../quiet_content_window.h"
#include "../shipped_tables.h"
#include "../started_document.h"
#include "writing_windows.h"
#include "content/bestek_content.h"
#include "plans/plans.h"
#include "test_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace explorer_test {

namespace fs = std::filesystem;

struct no_document : tarnok::document_host
{
    std::string name() const override { return "bestek1"; }
    std::string originalfilename() const override { return original; }
    std::string temporyfilename() const override { return {}; }
    bool ischanged() const override { return false; }
    void set_ischanged(bool) override {}
    std::string fontname() const override { return "Arial"; }
    void set_fontname(const std::string&) override {}
    double fontsize() const override { return 9; }
    void set_fontsize(double) override {}
    bool font_installed(std::string_view) const override { return true; }
    void set_uitversie7(bool) override {}
    void sheet_startedit(std::string_view) override {}
    void scm_verversen() override {}
    std::string original;
};

struct recording_window : tarnok::bestektree_host
{
    recording_window(xbase::session& s, tarnok::locals& l) : s_(s), l_(l) {}
    xbase::session& session() override { return s_; }
    std::string name() const override { return alias; }
    tarnok::locals& locals() override { return l_; }
    std::string originalfilename() const override { return file; }
    fs::path bestekdirectory() const override { return folder; }
    void eigenschappen() override { calls.push_back("eigenschappen"); }
    void enable_pane() override { ++enabled; }
    void disable_pane() override { enabled = 0; }
    void show_current() override { shown.push_back(s_.find(alias)->recno()); }
    void select_in_current(long start, long length) override
    {
        selected.push_back({s_.find(alias)->recno(), start, length});
    }
    void documentopenen(const fs::path& p, bool reg) override
    {
        calls.push_back("open " + p.string() + (reg ? " reg" : ""));
    }
    void deldocument(const fs::path& p, const std::string& n) override
    {
        calls.push_back("del " + p.filename().string() + " " + n);
    }
    void message(const std::string& text, const std::string&) override { calls.push_back(text); }

    struct selection
    {
        long record, start, length;
        bool operator==(const selection&) const = default;
    };
    std::string alias = "bestek1";
    std::string file = "/tmp/x/werk.bst";
    fs::path folder;
    std::vector<std::string> calls;
    std::vector<long> shown;
    std::vector<selection> selected;
    int enabled = 0;

private:
    xbase::session& s_;
    tarnok::locals& l_;
};

struct app_first
{
    app_first() { test_app(); }
};

class bestek_fixture : public ::testing::Test, protected app_first
{
protected:
    bestek_fixture() : locals_(s_, document_, settings_), window_(s_, locals_)
    {
        window_.folder = dir_.path().toStdString();
    }

    // The shipped sample document copied into the temp folder, open as "bestek1" in zp1 and
    // read by the document's locals as a window opening it does; the catalogue of its year
    // beside it as "cat", for the content object's writers.
    xbase::table& open_sample()
    {
        const fs::path folder = dir_.path().toStdString();
        copy_shipped_tables(folder, {"cat2015"});
        copy_sample_files("voorbeeld", folder, "voorbeeld");
        settings_.data_folder = folder;
        xbase::table& t = s_.open(folder / "voorbeeld.bst", "bestek1");
        t.set_order(tarnok::document::tag_zp1);
        locals_.Init();
        s_.open(folder / "cat2015.dbf", "cat");
        s_.select("bestek1");
        t.go_top();
        return t;
    }

    // A new document that "Nieuw bestek" makes of the data folder's template `templ` and the
    // window starts, open as "bestek1" in zp1 and read by the locals; the catalogue of its
    // year beside it as "cat" where the data folder has it. The master tables the plans read
    // are the shipped data folder's.
    xbase::table& new_document(const std::string& templ = "2015 bestek.zps")
    {
        return made_document([&templ](const fs::path& file) {
            started_document::new_of_template(templ, SAMPLE_DATA_DIR, file);
        });
    }
    // The document that `make` puts at the file it is given (a client's file read in and
    // started as the window starts it), open as `new_document` opens a new one.
    xbase::table& made_document(const std::function<void(const fs::path&)>& make)
    {
        s_.close("bestek1");
        content_.reset();
        const fs::path file =
            fs::path(dir_.path().toStdString()) / ("nieuw" + std::to_string(++made_) + ".bst");
        {
            sample_data_lock lock;
            make(file);
        }
        settings_.data_folder = SAMPLE_DATA_DIR;
        document_.original = file.string();
        xbase::table& t = s_.open(file, "bestek1");
        t.set_order(tarnok::document::tag_zp1);
        locals_.Init();
        s_.close("cat");
        // As the window opens it: the data folder may lack the catalogue of an older year.
        const fs::path cat =
            fs::path(SAMPLE_DATA_DIR) / ("cat" + std::to_string(locals_.s_versie) + ".dbf");
        if (fs::exists(cat)) s_.open(cat, "cat");
        s_.select("bestek1");
        t.go_top();
        return t;
    }

    // The content object of the window on the open document, as its new-item command and
    // the explorer's catalogue drop write through it; with its plans, as the window makes
    // it, on the shipped master tables with the registration forms in use.
    tarnok::bestek_content& content() { return plans(); }
    tarnok::plans& plans()
    {
        if (!content_) {
            tarnok::document_settings plan_settings = settings_;
            plan_settings.data_folder = SAMPLE_DATA_DIR;
            plan_settings.isregistratie2 = true;
            content_ = std::make_unique<tarnok::plans>(s_, document_, locals_, content_window_,
                                                       plan_window_, plan_settings);
        }
        return *content_;
    }

    std::vector<std::string> texts(const treeview::node* parent) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < parent->childCount(); ++i)
            out.push_back(treeview::tree_view::text(parent->child(i)));
        return out;
    }

    QTemporaryDir dir_;
    xbase::session s_;
    no_document document_;
    tarnok::document_settings settings_;
    tarnok::locals locals_;
    recording_window window_;
    tarnok::treeimageskelm images_{ICONS_DIR};
    writing_window content_window_;
    writing_plan_window plan_window_{s_, document_, content_window_};
    std::unique_ptr<tarnok::plans> content_;
    int made_ = 0;
};

} // namespace explorer_test
