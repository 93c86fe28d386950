#pragma once
// The open document window with the program's command handler bound, so that a test runs
// the Edit menu's commands (undo, redo) as the menus do.

#include "../app/sample_data_lock.h"
#include "open_window_fixture.h"

#include "app/commands/state.h"
#include "app/datafolder/tabellenopenen.h"
#include "app/shell/qt_form_host.h"
#include "content/bestek_content.h"
#include "document/locals.h"
#include "grid/sheet.h"
#include "masterdata/data.h"
#include "program/parts/masterdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace window_test {

// Copies of sample master tables in `folder`, each opened in `s` under its alias (one open
// before is closed); the element look-up over them, for the application's `data`.
inline std::shared_ptr<tarnok::data>
master_copies(xbase::session& s, const fs::path& folder,
              const std::vector<std::pair<std::string, std::string>>& tables)
{
    fs::create_directories(folder);
    for (const auto& [stem, alias] : tables) {
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (stem + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (stem + ext), folder / (stem + ext),
                              fs::copy_options::overwrite_existing);
        if (s.used(alias)) s.close(alias);
        s.open(folder / (stem + ".dbf"), alias);
    }
    return std::make_shared<tarnok::data>(s, folder);
}

class command_window_test : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        state_ = std::make_unique<tarnok::_state>(host_, [](const tarnok::runtime_error&) {});
        tarnok::gcStatehandler = state_.get();
        state_->bind(app_->commands());
    }
    void TearDown() override
    {
        if (replaced_data_) app_->data = kept_data_;
        open_window_test::TearDown();
        tarnok::gcStatehandler = nullptr;
        state_.reset();
    }
    void run(const char* command) { ASSERT_TRUE(app_->commands().run(command)) << command; }
    // The window in the estimate with its build-up lines shown (as the switch shows them)
    // and the columns `columns` ("id;id;") chosen in the column chooser.
    void into_estimate(tarnok::frmbestek& w, const std::string& columns)
    {
        w.mychangefoldmode("CALC");
        choose_columns_on(w, columns);
    }
    // Copies of sample master tables, each opened in the program's session under its alias
    // (one open before is closed), and the element look-up over them; restored at TearDown.
    void open_master_copies(const std::vector<std::pair<std::string, std::string>>& tables)
    {
        if (!replaced_data_) kept_data_ = app_->data;
        app_->data = master_copies(app_->session(), temp_ / "stam", tables);
        replaced_data_ = true;
    }

    // Chapter 01 "Hoofdstuk een" of the provisions with a paragraph, article 010101 and its
    // clause 01010101, added by the provision commands on the title row of the one before,
    // the article's title and the clause's words typed.
    void add_provisions(tarnok::frmbestek& w)
    {
        auto& c = dynamic_cast<tarnok::bestek_content&>(*w.content());
        ASSERT_TRUE(c.insertbepaling("01", "Hoofdstuk een"));
        for (const auto& [key, level] : std::vector<std::pair<const char*, int>>{
                 {"01000000", 2}, {"01010000", 3}, {"01010100", 4}}) {
            show_row(w, title_row(w, key));
            ASSERT_TRUE(c.insertbepaling(level)) << key;
        }
        show_row(w, title_row(w, "01010100"));
        open_cell(w, w.grid_sheet()->tekstkolom);
        w.grid().cursor.xpos = 1;
        type(w, "Artikel een");
        w.grid_rtfedit()->flush();
        write_text(w, "30", "01010101", 1, "Tekst van het lid");
    }
    // The title row of a provision, where the user stands: its layout row above it is not
    // one the window shows.
    long title_row(tarnok::frmbestek& w, const std::string& key)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "30" &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("opmaakcode").as_string()) != "L")
                return t.recno();
        ADD_FAILURE() << key;
        return 0;
    }
    // The master tables and the 2015 conversion's tables as the program's start opens
    // them, on copies of the sample's (a case may change them), and `oapp.data` made over
    // them as the program makes it, so that a window opened afterwards gets the calculation
    // engine a user's window gets. Restored at TearDown.
    void open_program_master_data()
    {
        const fs::path folder = temp_ / "stam";
        fs::create_directories(folder);
        {
            const sample_data_lock copying;
            for (const char* stem : {"_element", "_koppeling", "calcsets", "subsets", "prijsidx",
                                     "ptari", "Conv2015", "Conv1015"})
                for (const char* ext : {".dbf", ".fpt", ".cdx"})
                    if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext)))
                        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string(stem) + ext),
                                      folder / (std::string(stem) + ext),
                                      fs::copy_options::overwrite_existing);
        }
        tarnok::tabellen_context c;
        c.data_folder = folder;
        c.temp_folder = temp_;
        tarnok::tabellenopenen(app_->session(), c);
        if (!replaced_data_) kept_data_ = app_->data;
        tarnok::register_masterdata(*app_);
        replaced_data_ = true;
    }

    tarnok::qt_form_host host_;
    std::unique_ptr<tarnok::_state> state_;
    std::shared_ptr<tarnok::master_data> kept_data_;
    bool replaced_data_ = false;
};

} // namespace window_test
