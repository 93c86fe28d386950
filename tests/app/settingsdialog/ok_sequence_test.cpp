/*
 * Runs the application's initialisation on temporary folders and follows what OK in the settings
 * dialog and the import of a settings file do to the store, the settings in memory and the open
 * tables. Two data folders hold the same files, so a change of folder shows only in which one the
 * tables are opened from. The data_folder_tables hook notes that folder in reopened_from_, which
 * is therefore also the sign that initialisation ran again. It is filled by the first init as
 * well, so a test clears it before a step that may leave it empty.
 */
#include "../../settings_store/settings_fixture.h"
#include "../qt_app.h"
#include "app/procedures/error_resume.h"
#include "app/settings/ini_file.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/pages.h"
#include "app/settingsdialog/settings_exchange.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/table.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using xbase::value;

// A window whose close the user cancels (a changed document kept open).
class refusing_window : public QWidget
{
protected:
    // Ignoring the event makes close() return false and leaves the window visible.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// The real initialisation on a data folder of its own, then the settings dialog's OK
// with the folder page.
class ok_sequence_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        test_application();
        temp_folder_test::SetUp();
        data_ = root_ / "data";
        other_ = root_ / "other";
        for (const fs::path& d : {data_, other_}) {
            fs::create_directories(d);
            for (const auto& f : fs::directory_iterator(SAMPLE_DATA_DIR)) {
                const std::string stem = f.path().stem().string();
                // Copies just the tables named here, with whatever extensions they have, into both
                // folders.
                if (stem == "dbstk" || stem == "insbestek2013")
                    fs::copy_file(f.path(), d / f.path().filename());
            }
            std::ofstream(d / "sjabloon_bestek.xml") << "<x/>";
        }
        std::ofstream(root_ / "tarnok.ini") << "[diversen]\n";
        tarnok::set_rawini_file(root_ / "tarnok.ini");
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        {
            // The store works on this session, so it is declared after it and destroyed before it.
            // The block ends both before a test starts the application.
            xbase::session s;
            tarnok::default_store_options o;
            o.start_folder = root_;
            tarnok::default_store store(s, o);
            // Stored before any init, so that the application starts in data_. The login name jan
            // set below belongs to the user ZPTjan in the store.
            store.setkey("ZPTjan", "algemeen", "DataDirectory", value(data_.string()));
        }
        hooks_.login_name = [] { return std::string("jan"); };
        hooks_.program_version = [] { return std::string("8.0.1"); };
        hooks_.start_folder = root_;
        // Called on the first init and again on re-initialisation. It captures the fixture, which
        // outlives the applications because these are local to the test bodies.
        hooks_.data_folder_tables = [this](tarnok::application& a) {
            reopened_from_ = a.global->datadirectory;
            a.session().open(fs::path(a.global->datadirectory) / "dbstk.dbf", "dbstk");
        };
    }
    void TearDown() override
    {
        // The ini path and the environment variable outlast a single test, so both are put back.
        tarnok::set_rawini_file({});
        ::unsetenv("XDG_CACHE_HOME");
        temp_folder_test::TearDown();
    }

    fs::path data_, other_;
    tarnok::application_hooks hooks_;
    ui::scripted_prompter prompter_;
    std::string reopened_from_;
};

TEST_F(ok_sequence_test, ok_stores_the_folders_and_re_initialises_only_on_a_real_change)
{
    // `stored` tells whether the typed folder reaches the store, `reinitialised` whether the
    // program also moves to it. They differ when the folder is the same but for its spelling, and
    // when a window stays open; force.net in the data folder prevents both.
    struct row
    {
        const char* reason;
        bool force_net;
        bool refusing_window;
        std::string typed;
        bool stored;
        bool reinitialised;
    } rows[] = {
        {"force.net", true, false, other_.string(), false, false},
        {"letter case only", false, false, text::upper(data_.string()), true, false},
        {"trailing separator", false, false, data_.string() + "/ ", true, false},
        {"a window refuses to close", false, true, other_.string(), true, false},
        {"a real change", false, false, other_.string(), true, true},
    };
    ui::scoped_prompter installed(prompter_);
    for (const auto& r : rows) {
        tarnok::main_window window;
        tarnok::application app(window, root_, hooks_);
        ASSERT_TRUE(app.init()) << r.reason;
        // The rows share one store, so the folder a previous row left there is put back, in the
        // store and in memory.
        app.default_->setkey("ZPTjan", "algemeen", "DataDirectory", value(data_.string()));
        app.global->datadirectory = data_.string();
        // The file made for the first row would otherwise block the later ones too.
        fs::remove(data_ / "force.net");
        if (r.force_net) std::ofstream(data_ / "force.net") << "";
        // Made for each row but shown only where it has to refuse. QPointer turns null if the
        // window is deleted elsewhere, and deleting null does nothing.
        QPointer<refusing_window> keeps = new refusing_window;
        if (r.refusing_window) keeps->show();
        // A second alias on the same table, which the hook does not open. Still in use after OK,
        // it shows that the tables were not closed.
        app.session().open(data_ / "dbstk.dbf", "oud");
        // init() has just filled it; without this each row would look re-initialised.
        reopened_from_.clear();

        tarnok::frmdefault d(app, [] {
            std::vector<std::unique_ptr<tarnok::settings_page>> v;
            v.push_back(tarnok::make_locaties_page());
            return v;
        }());
        ASSERT_TRUE(d.open_dialog());
        d.show();
        d.findChild<QLineEdit*>("txtDataDir")->setText(QString::fromStdString(r.typed));
        d.ok();

        EXPECT_FALSE(d.isVisible()) << r.reason;
        const std::string in_store =
            app.default_->getkey("ZPTjan", "algemeen", "DataDirectory", value(), "C").as_string();
        // Blanks are trimmed but a trailing separator is stored as typed: the data folder followed
        // by "/ " is kept with its slash.
        EXPECT_EQ(in_store, r.stored ? text::alltrim(r.typed) : data_.string()) << r.reason;
        EXPECT_EQ(!reopened_from_.empty(), r.reinitialised) << r.reason;
        if (r.reinitialised) {
            EXPECT_EQ(reopened_from_, other_.string());
            EXPECT_FALSE(app.session().used("oud")) << "every table was closed";
            EXPECT_TRUE(app.session().used("dbstk"));
        } else {
            EXPECT_TRUE(app.session().used("oud")) << r.reason;
        }
        // The window has no parent and ignores being closed, so left alive it would still be there
        // to refuse in the next row.
        delete keeps.data();
    }
}

std::string bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ok_sequence_test, settings_travel_through_the_exchange_file_and_take_effect_at_once)
{
    ui::scoped_prompter installed(prompter_);
    std::vector<std::string> errors;
    // The handler writes to the local `errors`, so the previous one is put back before the test
    // ends.
    tarnok::error_handler previous = tarnok::set_error_handler(
        [&](const tarnok::runtime_error& e) { errors.push_back(e.what()); });
    tarnok::main_window window;
    tarnok::application app(window, root_, hooks_);
    ASSERT_TRUE(app.init());
    app.default_->setkey("ZPTjan", "algemeen", "IsAutoOpslaan", value(true));

    // A name typed with another extension is saved as .rbf, the extension supplied in lower
    // case.
    prompter_.answer_file(ui::file_choice{(root_ / "x.txt").string()});
    // Answers the message that confirms the export, which is raised inside exp_settings().
    prompter_.answer(ui::button::ok);
    tarnok::exp_settings(app);
    ASSERT_TRUE(fs::exists(root_ / "x.rbf"));
    EXPECT_FALSE(fs::exists(root_ / "x.txt"));
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].text,
              "De instellingen zijn opgeslagen in het bestand \n" + (root_ / "x.rbf").string());

    // Cancel: nothing.
    prompter_.answer_file(std::nullopt);
    tarnok::imp_settings(app);
    EXPECT_EQ(prompter_.questions.size(), 1u);

    // Another user's file: it becomes ZPTjan's, and the program reads it at once.
    app.default_->setkey("ZPTpiet", "algemeen", "IsAutoOpslaan", value(false));
    // Both values differ from those stored for ZPTjan, so the import can be told from doing
    // nothing. The other folder also makes the tables open anew, which reopened_from_ shows.
    app.default_->setkey("ZPTpiet", "algemeen", "DataDirectory", value(other_.string()));
    ASSERT_TRUE(app.default_->export_settings("ZPTpiet", root_ / "piet.RBF"));
    prompter_.answer_file(ui::file_choice{(root_ / "piet.RBF").string()});
    prompter_.answer(ui::button::ok);
    tarnok::imp_settings(app);
    ASSERT_EQ(prompter_.questions.size(), 2u);
    EXPECT_EQ(prompter_.questions[1].text, "De instellingen zijn ingelezen.");
    EXPECT_FALSE(app.global->isautoopslaan);
    EXPECT_EQ(reopened_from_, other_.string());
    EXPECT_TRUE(errors.empty());

    // A file that is no table: the error handler, no confirmation, nothing changed.
    std::ofstream(root_ / "kapot.RBF") << "geen tabel";
    // The settings table is compared byte for byte, so even a partly done import would show.
    const std::string before = bytes(app.default_->cdefaulttable());
    // Still holds the other folder from the import before; emptied, it proves that the failed
    // import did not initialise again.
    reopened_from_.clear();
    prompter_.answer_file(ui::file_choice{(root_ / "kapot.RBF").string()});
    tarnok::imp_settings(app);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(prompter_.questions.size(), 2u);
    EXPECT_TRUE(reopened_from_.empty());
    EXPECT_EQ(bytes(app.default_->cdefaulttable()), before);
    tarnok::set_error_handler(previous);
}

} // namespace
