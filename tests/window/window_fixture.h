#pragma once
// An application object on the sample data folder with the document window registered,
// the edit build of the view control loaded, a document folder and a temp folder of the
// test's own, and a scripted prompter.

#include "../app/app_object_fixture.h"
#include "../chosen_settings.h"
#include "../started_document.h"
#include "app/datafolder/index_rebuild.h"
#include "app/settings/rawglobals.h"
#include "app/settings/recent_files.h"
#include "app/settings/settings_access.h"
#include "app/startup/view_components.h"
#include "document/admi_check.h"
#include "document/container.h"
#include "document/fixed_document_host.h"
#include "platform/files/folders.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/session.h"
#include "program/parts/window.h"
#include "window/frmbestek.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace window_test {

namespace fs = std::filesystem;

// The template of a new bestek in the new-document dialog ("Nieuw bestek").
inline const std::string new_bestek_template = "2015 bestek.zps";
// The empty document the program copies when it reads a client's RSX, DSX or CCB file.
inline const std::string received_file_table = "dbstk2010";
// The empty document the program copies when it reads a client's NSX or NSU notice.
inline const std::string received_notice_table = "dnota";
// The empty estimate the program copies when it opens another party's estimate file; the
// document becomes a stand-alone estimate only by `received_estimate` reading a bill into it.
inline const std::string received_estimate_table = "dcalcraw";

class window_fixture : public app_test::app_object_test
{
protected:
    void SetUp() override
    {
        app_object_test::SetUp();
        docs_ = root_ / "docs";
        // The temp folder lies in the user's cache folder.
        temp_ = root_ / "cache" / "tarnok" / "temp";
        build_ = root_ / "build";
        for (const auto& d : {docs_, temp_, build_})
            fs::create_directories(d);
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        data_folder_ = SAMPLE_DATA_DIR;
        run_settings(make_globals());
        files::set_data_folder(SAMPLE_DATA_DIR);
        app_->username = "ABCjan";
        app_->settings =
            std::make_unique<tarnok::settings_access>(*app_->default_, [] { return "ABCjan"; });
        app_->arecent = std::make_unique<tarnok::recent_files>(files::temp_folder());
        app_->arecent->load(*app_->settings);
        std::shared_ptr<tarnok::view_library> lib =
            tarnok::view_library::load(ZPEDIT_LIBRARY, true);
        ASSERT_NE(lib, nullptr);
        app_->set_viewlib(lib);
        tarnok::register_document_window(*app_);
    }
    void TearDown() override
    {
        // Windows left open are closed without their question.
        for (auto& row : app_->forms)
            delete row.form.data();
        app_object_test::TearDown();
        ::unsetenv("XDG_CACHE_HOME");
    }

    // The program's settings read again as the program reads them at its start: the
    // installer's tarnok.ini and the options of `chosen` stored for the running user. The
    // windows opened afterwards take them.
    void start_with_settings(const chosen_settings& chosen)
    {
        app_->global = std::make_unique<tarnok::rawglobals>(
            "ABCjan", written_settings(chosen, root_, *app_->default_, "ABCjan"));
        run_settings(*app_->global);
    }

    // A copy of the sample data folder in the test's own folder, made the program's data
    // folder: for a test that writes into its data folder or adds files to it.
    fs::path own_data_folder(const std::string& name)
    {
        const fs::path folder = root_ / name;
        fs::copy(SAMPLE_DATA_DIR, folder, fs::copy_options::recursive);
        app_->global->datadirectory = folder.string();
        data_folder_ = folder.string();
        files::set_data_folder(folder);
        return folder;
    }

    // A document container `docs/<stem>.bst` with an administration companion. `templ` a
    // template of the new-document dialog (".zps", the 2015 bestek unless named): the new
    // document "Nieuw bestek" makes of it, started as the window starts one. Else an empty
    // document of the sample data folder copied (a full path without extension names a table
    // the program wrote elsewhere, with its memo and index). `written` writes to its file
    // first, then `fill` adds rows to its table.
    fs::path make_document(const std::string& stem,
                           const std::function<void(xbase::table&)>& fill = {},
                           const std::string& templ = new_bestek_template,
                           const std::function<void(const fs::path&)>& written = {})
    {
        const std::string set = (build_ / ("_SET" + stem)).string();
        if (fs::path(templ).extension() == ".zps") {
            started_document::new_of_template(templ, SAMPLE_DATA_DIR, set + ".bst");
        } else {
            const fs::path from = fs::path(templ).is_absolute()
                                      ? fs::path(templ)
                                      : fs::path(SAMPLE_DATA_DIR) / templ;
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                fs::copy_file(from.string() + ext,
                              set + (std::string(ext) == ".dbf" ? ".bst" : ext));
        }
        if (written) written(set + ".bst");
        {
            xbase::session s;
            xbase::open_options ex;
            ex.mode = xbase::open_mode::exclusive;
            xbase::table& t = s.open(set + ".bst", "_SET", ex);
            if (fill) fill(t);
            tarnok::indexbst(s, tarnok::index_folders{SAMPLE_DATA_DIR, {}});
            t.set_order("zp1");
            tarnok::fixed_document_host host;
            host.alias = "_SET";
            host.temporary = set;
            tarnok::document_settings settings;
            settings.data_folder = SAMPLE_DATA_DIR;
            tarnok::createadmitable(s, host, settings);
        }
        tarnok::zipfll zip;
        EXPECT_TRUE(zip.inpakken(set, (docs_ / stem).string()));
        return docs_ / (stem + ".bst");
    }

    // The table of a document that `make_document` made, as direct access opens it: the
    // table itself under the document's name instead of its container.
    fs::path as_direct_table(const std::string& stem)
    {
        const std::string set = (build_ / ("_SET" + stem)).string();
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(set + ext))
                fs::copy_file(set + ext, docs_ / (stem + ext),
                              fs::copy_options::overwrite_existing);
        return docs_ / (stem + ".bst");
    }

    // The document window the form manager holds for the active document.
    tarnok::frmbestek* active() const
    {
        return qobject_cast<tarnok::frmbestek*>(app_->getactivebestek());
    }

    // The working files of the temp folder (copies, companions, snapshots); the view
    // control's state icons beside them are no part of a document.
    std::vector<std::string> temp_files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(temp_))
            if (e.path().filename().string().rfind("_", 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }

    // The window's estimate fixed (or, `fixed` false, released) by the command of the Edit
    // menu's "Fixeren", the user saying yes to its question.
    void fix_estimate(tarnok::frmbestek& w, bool fixed = true)
    {
        ASSERT_NE(!w.window_locals().s_tari_aut, fixed) << "already so";
        prompts_.answer(ui::button::yes);
        ASSERT_TRUE(w.member("calc")->run("fixeren()").has_value());
        ASSERT_EQ(!w.window_locals().s_tari_aut, fixed);
    }

    fs::path docs_, temp_, build_;
    std::string data_folder_;
    ui::scripted_prompter prompts_;
    ui::scoped_prompter use_prompts_{prompts_};

private:
    // The run's folders and switches, the same whichever settings the program read.
    void run_settings(tarnok::rawglobals& g)
    {
        g.datadirectory = data_folder_;
        g.bestekdirectory = docs_.string();
        g.zip = true;
        // The common-dialog control is there, as in a program folder without the marker.
        g.comdlg32 = true;
        // Its default asks on every close; the tests that close unchanged windows ask nothing.
        g.isaltijdbewaren = false;
    }
};

} // namespace window_test
