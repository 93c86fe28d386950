/*
 * Tests the application object from opening forms to shutting down. One fixture skips init: it
 * registers two small form makers and drives doform, the document getters, the command texts and
 * the event loop against the registry app.forms. The other builds a data folder with tables and an
 * ini file and runs init on it, then checks settings, menus, search path, table conventions and
 * autosave. Shutting down takes two stages in a fixed order: cleanup asks the forms to close and
 * can be refused, and cleanup2 follows it.
 */
#include "../../settings_store/settings_fixture.h"
#include "../qt_app.h"
#include "../settings/collected_translations.h"
#include "app/procedures/questions.h"
#include "app/procedures/search_path.h"
#include "app/settings/ini_file.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "app/shell/rtfbox.h"
#include "menus/kelm.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/table.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarnok::application;
using tarnok::form_argument;

// A form whose close query answers as told.
class query_form : public QWidget
{
public:
    explicit query_form(bool agrees) : agrees_(agrees) {}
    // Public, so that a test can change the answer while the form is already open, as the event
    // loop test does.
    bool agrees_;

protected:
    // An ignored event keeps the form open, and that is how it refuses the shutdown.
    void closeEvent(QCloseEvent* e) override { agrees_ ? e->accept() : e->ignore(); }
};

struct with_app
{
    with_app() { test_application(); }
};

// The application gets a folder that does not exist, which is enough here because these tests
// never call init. The makers run inside doform and read the members below at that moment, so a
// flag must be set before the call it should affect.
class form_manager_test : public testing::Test, with_app
{
protected:
    form_manager_test() : app(window, "/nonexistent")
    {
        // Registered in lower case, while the tests also ask for frmMaster and FRMMASTER: the name
        // is matched without regard to case.
        app.register_form("frmmaster", [this](const std::vector<form_argument>& a) {
            ++made;
            auto* f = new query_form(true);
            f->setObjectName("FRMMASTER");
            last_args = a;
            return f;
        });
        app.register_form("bestek1", [this](const std::vector<form_argument>& a) -> QWidget* {
            // Recorded before the refusal, so a test can read the arguments even when no window
            // was made.
            last_args = a;
            if (refuse_document) return nullptr;
            auto* f = new query_form(document_agrees);
            // This property makes the widget count as a document for is_document and the getters.
            f->setProperty("locals", true);
            // The counter is shared with the master form: with a master opened first, the first
            // document is called _DOC2.
            f->setObjectName(QString("_DOC%1").arg(++made));
            f->setWindowTitle(new_document ? QString::fromStdString(app.getnewbestek()) : "x");
            return f;
        });
    }

    // Counts the rows that still have a form, so a row whose form has gone does not add to the
    // number.
    int live_rows() const
    {
        int n = 0;
        for (const auto& r : app.forms)
            n += r.form ? 1 : 0;
        return n;
    }

    tarnok::main_window window;
    application app;
    int made = 0;
    bool refuse_document = false;
    bool document_agrees = true;
    bool new_document = false;
    std::vector<form_argument> last_args;
};

TEST_F(form_manager_test, an_open_master_form_is_reactivated_and_the_new_arguments_ignored)
{
    app.doform("frmMaster", {std::string("a")});
    app.doform("FRMMASTER", {std::string("b")});
    // The second call did not run the maker, which is why the recorded argument is still the first
    // one, "a".
    EXPECT_EQ(made, 1);
    EXPECT_EQ(live_rows(), 1);
    EXPECT_EQ(commandbar::text_argument(last_args, 0), "a");
    EXPECT_EQ(app.isformactive("frmmaster"), app.forms.back().form.data());
    EXPECT_EQ(app.isformactive("nothing"), nullptr);
}

TEST_F(form_manager_test, document_windows_are_always_new_and_a_refusal_leaves_no_row)
{
    app.doform("bestek1", {std::string("/tmp/a b, 'c'.bst")});
    app.doform("bestek1", {std::string("/tmp/x.bst"), true});
    EXPECT_EQ(live_rows(), 2);
    ASSERT_EQ(last_args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(last_args[0]), "/tmp/x.bst");
    EXPECT_TRUE(std::get<bool>(last_args[1]));

    refuse_document = true;
    app.doform("bestek1", {std::string("/tmp/y.bst")});
    app.doform("frmmaster");
    // Two documents and the master form make three; the refused document in between added nothing.
    EXPECT_EQ(live_rows(), 3);
    for (const auto& r : app.forms)
        EXPECT_TRUE(r.form) << "a refused form keeps no row";

    // An empty argument text counts as none.
    app.doform("bestek1", {std::string()});
    // The maker still refuses here, but it ran and recorded its arguments, so the empty list is
    // from this call.
    EXPECT_TRUE(last_args.empty());
    // An unknown form opens nothing.
    app.doform("frmonbekend");
    EXPECT_EQ(live_rows(), 3);
}

TEST_F(form_manager_test, getactivebestek_by_recorded_or_current_name)
{
    EXPECT_EQ(app.getactivebestek(), nullptr);
    app.doform("bestek1", {std::string("/tmp/a.bst")});
    QWidget* doc = app.forms.back().form;
    ASSERT_TRUE(application::is_document(doc));
    app.activebestek = "_DOC1";
    EXPECT_EQ(app.getactivebestek(), doc);
    // The registry row keeps the name recorded at opening, _DOC1. Mode 0 goes by that name and
    // finds nothing, mode 1 goes by the widget's current name and finds the document, and mode 2
    // finds nothing.
    doc->setObjectName("_RENAMED");
    app.activebestek = "_RENAMED";
    EXPECT_EQ(app.getactivebestek(0), nullptr);
    EXPECT_EQ(app.getactivebestek(1), doc);
    EXPECT_EQ(app.getactivebestek(2), nullptr);
    delete doc;
    EXPECT_EQ(app.getactivebestek(1), nullptr);
}

TEST_F(form_manager_test, getnextbestek_cycles_through_the_documents_in_registry_order)
{
    EXPECT_EQ(app.getnextbestek(), nullptr);
    // The master takes number 1, so the documents are _DOC2 to _DOC4. It also stands first in the
    // registry, where the cycle has to pass it over when it wraps from _DOC4 to _DOC2.
    app.doform("frmmaster");
    for (const char* f : {"/tmp/a.bst", "/tmp/b.bst", "/tmp/c.bst"})
        app.doform("bestek1", {std::string(f)});
    std::vector<std::string> visited;
    app.activebestek = "_DOC2";
    for (int i = 0; i < 4; ++i) {
        QWidget* next = app.getnextbestek();
        ASSERT_NE(next, nullptr);
        app.activebestek = next->objectName().toStdString();
        visited.push_back(app.activebestek);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"_DOC3", "_DOC4", "_DOC2", "_DOC3"}));

    // Ctrl+Tab in the text column types a tab instead.
    int typed = 0;
    // Returning true reports the tab as typed, so keytab leaves the active document at _DOC3.
    app.set_tab_typist([&](QWidget&) { return ++typed > 0; });
    app.keytab();
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(app.activebestek, "_DOC3");
}

TEST_F(form_manager_test, getnewbestek_counts_the_new_documents_open)
{
    new_document = true;
    EXPECT_EQ(app.getnewbestek(), "NIEUW: 1");
    app.doform("bestek1", {std::string("new")});
    app.doform("bestek1", {std::string("new")});
    EXPECT_EQ(app.getnewbestek(), "NIEUW: 3");
    // Removes the older of the two new documents. One is left, and one more than that gives 2.
    delete app.forms[app.forms.size() - 2].form.data();
    EXPECT_EQ(app.getnewbestek(), "NIEUW: 2");
}

TEST_F(form_manager_test, a_refusing_form_keeps_the_program_running_unless_after_an_error)
{
    app.doform("frmmaster");
    document_agrees = false;
    app.doform("bestek1", {std::string("/tmp/a.bst")});
    // These pointers turn null when the widget is deleted, so they show which forms are gone
    // without touching freed memory.
    QPointer<QWidget> master = app.forms[0].form.data();
    QPointer<QWidget> doc = app.forms[1].form.data();
    for (const auto& r : app.forms)
        r.form->show();

    // The forms are asked in registry order: the master agrees and closes, then the document
    // refuses and cleanup returns false.
    EXPECT_FALSE(app.cleanup());
    // The closed forms are deleted later, through an event. No event loop runs in this test, so
    // that event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(master.isNull()) << "the forms asked before the refusal are closed";
    EXPECT_FALSE(doc.isNull());

    // With true, as after an error, the refusal no longer counts and the document is closed as
    // well.
    EXPECT_TRUE(app.cleanup(true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(doc.isNull());
}

TEST_F(form_manager_test, bound_commands_open_forms_and_end_through_both_stages)
{
    // The command text goes through the same doform: the quoted name picks the form and the 5
    // arrives as its first argument, a number.
    EXPECT_TRUE(app.commands().run("oapp.doform('frmMaster', 5)"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(commandbar::number_argument(last_args, 0), 5);
    // "Afsluiten" runs the application's destruction operation once the click that asked
    // for it has returned: the menu bar it deletes holds the item clicked.
    EXPECT_TRUE(app.commands().run("oApp.Destroy()"));
    // run has returned but nothing is cleaned up yet; the work waits in the event queue until
    // processEvents.
    EXPECT_FALSE(app.isclean);
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.isclean);
}

TEST_F(form_manager_test, the_event_loop_ends_on_the_close_box_after_the_two_stages)
{
    // The close box merely ends the wait; do_loop then tries the shutdown and goes on waiting if a
    // form refuses.
    window.on_close_request = [this] { app.end_wait(); };
    document_agrees = false;
    int closes = 0;
    // The first close is refused by the document; the second, after it agrees, ends.
    QTimer::singleShot(0, &window, [&] {
        app.doform("bestek1", {std::string("/tmp/a.bst")});
        window.close();
        QTimer::singleShot(0, &window, [&] {
            ++closes;
            EXPECT_FALSE(app.isclean);
            static_cast<query_form*>(app.forms.back().form.data())->agrees_ = true;
            window.close();
        });
    });
    app.do_loop();
    // Shows that the second step ran once: the loop survived the first close and ended on the
    // second.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(app.isclean);
    EXPECT_EQ(tarnok::goKelm, nullptr);
}

// The initialisation on a data folder of its own.
class init_test : public settings_test::temp_folder_test, with_app
{
protected:
    void SetUp() override
    {
        // Must come first, since everything below is built under root_.
        temp_folder_test::SetUp();
        data_ = root_ / "data";
        fs::create_directories(data_);
        // The template sjabloon_bestek.xml is left out on purpose: the first test needs it
        // missing, and the others write it themselves before init.
        for (const char* f : {"dbstk.dbf", "insbestek2013.dbf"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / f, data_ / f);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is named as the ini file.
        std::ofstream(root_ / "tarnok.ini") << "[zoekpaden]\ndata=" << data_.string() << "\n";
        tarnok::set_rawini_file(root_ / "tarnok.ini");
        // The temp folder lies in the user's cache folder.
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        // Fixed answers make the results predictable: the login jan becomes the user ZPTjan, and
        // version 8.0.1 shows as 8.0 in the caption.
        hooks_.login_name = [] { return std::string("jan"); };
        hooks_.program_version = [] { return std::string("8.0.1"); };
    }
    void TearDown() override
    {
        // The ini path and the cache variable point into the temp folder, so both are reset before
        // the base class clears up.
        tarnok::set_rawini_file({});
        ::unsetenv("XDG_CACHE_HOME");
        temp_folder_test::TearDown();
    }

    fs::path data_;
    tarnok::application_hooks hooks_;
    ui::scripted_prompter prompter_;
};

TEST_F(init_test, a_data_folder_without_the_template_ends_the_start_with_the_message)
{
    ui::scoped_prompter installed(prompter_);
    // The answer is queued beforehand, because init asks its question and takes the reply within
    // the one call.
    prompter_.answer(ui::button::ok);
    tarnok::main_window window;
    application app(window, root_, hooks_);
    EXPECT_FALSE(app.init());
    ASSERT_EQ(prompter_.questions.size(), 1u);
    EXPECT_EQ(prompter_.questions[0].title, "Z&P Tarnok");
    EXPECT_EQ(prompter_.questions[0].code, 64);
    EXPECT_NE(prompter_.questions[0].text.find("De sjablonen ontbreken."), std::string::npos);
}

TEST_F(init_test, a_complete_data_folder_gives_a_usable_object_with_its_caption_and_menus)
{
    ui::scoped_prompter installed(prompter_);
    // The smallest content will do: init succeeds with this single empty element in the file.
    std::ofstream(data_ / "sjabloon_bestek.xml") << "<x/>";
    tarnok::main_window window;
    {
        // The block ends the application's life before the test opens the settings store through a
        // session of its own.
        application app(window, root_, hooks_);
        ASSERT_TRUE(app.init());
        EXPECT_EQ(window.windowTitle().toStdString(), "Z&P Tarnok 8.0");
        EXPECT_EQ(app.username, "ZPTjan");
        EXPECT_EQ(fs::path(app.global->datadirectory), data_);
        EXPECT_EQ(app.settings->text("Username"), "ZPTjan");
        EXPECT_TRUE(prompter_.questions.empty());
        // The hidden rich-text box is there, and the search path starts with the data folder.
        ASSERT_NE(app.rtfbox, nullptr);
        // The markup would come back unchanged without a box, so the bare word proves that init
        // made one.
        EXPECT_EQ(tarnok::rtf2tekst("{\\rtf1 Hallo}"), "Hallo");
        ASSERT_FALSE(tarnok::search_path(app.search_path_folders()).empty());
        EXPECT_EQ(tarnok::search_path(app.search_path_folders()).front(), data_);
        EXPECT_EQ(tarnok::search_path(app.search_path_folders()).back(), root_);

        app.domenu(true);
        ASSERT_NE(tarnok::goKelm, nullptr);
        app.domenu(false);
        EXPECT_NE(tarnok::goKelm->omenupad(1), nullptr);
        EXPECT_EQ(window.statusBar(), tarnok::goKelm->status());
        app.cleanup();
        app.cleanup2();
        EXPECT_EQ(tarnok::goKelm, nullptr);
    }
    // The recent-file list was stored: the nine keys exist, empty.
    xbase::session s;
    // A store opened afresh from the same start folder sees what was really saved, not what the
    // application held in memory.
    tarnok::default_store_options o;
    o.start_folder = root_;
    tarnok::default_store store(s, o);
    EXPECT_TRUE(store.keyexist("ZPTjan", "history", "recent9"));
}

// The page width comes from a print surface made for the moment; when that fails the
// nominal width stands.
TEST_F(init_test, the_page_width_is_the_print_surface_s_or_the_nominal_one)
{
    ui::scoped_prompter installed(prompter_);
    std::ofstream(data_ / "sjabloon_bestek.xml") << "<x/>";
    struct row
    {
        std::function<double()> probe;
        double width;
    };
    // The three ways it can go: the probe gives a width, the probe throws, or there is no probe.
    // The last two both end at 11904.
    const row rows[] = {
        {[] { return 11905.5; }, 11905.5},
        {[]() -> double { throw tarnok::runtime_error(1426, "geen printer"); }, 11904},
        {nullptr, 11904},
    };
    for (const row& r : rows) {
        // The hooks are handed over in the constructor, so each row needs an application of its
        // own, made after this assignment.
        hooks_.print_page_width = r.probe;
        tarnok::main_window window;
        application app(window, root_, hooks_);
        ASSERT_TRUE(app.init());
        EXPECT_EQ(app.global->pagewidth, r.width);
        app.cleanup();
        app.cleanup2();
    }
}

// The conventions every part relies on hold once the initialisation has run, on tables the
// program opens through its own session and expressions compiled over it.
TEST_F(init_test, after_init_the_engine_conventions_hold)
{
    ui::scoped_prompter installed(prompter_);
    std::ofstream(data_ / "sjabloon_bestek.xml") << "<x/>";
    // The test's folders go at its end: the current folder must not stay in one.
    struct leave_test_folders
    {
        // Declared before the application, so it runs after the application is destroyed, and
        // still before TearDown clears the folder.
        ~leave_test_folders() { fs::current_path(fs::temp_directory_path()); }
    } keep;
    const fs::path elsewhere = root_ / "elders";
    fs::create_directories(elsewhere);
    hooks_.start_folder = elsewhere;
    tarnok::main_window window;
    application app(window, root_, hooks_);
    ASSERT_TRUE(app.init());
    ASSERT_NE(app.oEnvironment, nullptr);
    EXPECT_EQ(app.oEnvironment->start_folder(), elsewhere);

    // A table of the engine's own: the conventions are the engine's, whatever layout.
    xbase::table::create(root_ / "conv.dbf", xbase::parse_field_list("tekst C(10); dag D"));
    // Opened through the application's session, because the conventions under test are the ones
    // init has set there.
    xbase::table& t = app.session().open(root_ / "conv.dbf", "conv");
    for (const char* word : {"aap", "druif"}) {
        t.append_blank();
        t.set("tekst", xbase::value(word));
    }
    t.replace_tags({xbase::tag_def{"tekst", "tekst"}});
    t.set_order("tekst");
    // In the order aap, druif the key "c" falls between the two rows and matches neither.
    EXPECT_FALSE(t.seek(xbase::value("c")));
    EXPECT_TRUE(t.eof()) << "a missed seek is past the end";
    EXPECT_TRUE(t.seek(xbase::value("dr"))) << "a partial key finds";
    const auto holds = [&](const char* source) {
        return xbase::expression::compile(source, app.session()).evaluate_logical(app.session());
    };
    EXPECT_TRUE(holds("tekst = 'dr'")) << "= as far as the right-hand text reaches";
    // Now the right-hand text is the longer one, "druif" with its padding, and 'dr' does not reach
    // its end, so the two differ.
    EXPECT_FALSE(holds("'dr' = tekst"));
    // 28 cannot be a month, so a month-first reading could not bring this date back.
    EXPECT_TRUE(holds("dtoc(ctod('28-12-2026')) = '28-12-2026'")) << "dates dd-mm-yyyy";
    xbase::session other;
    EXPECT_NO_THROW(other.open(root_ / "conv.dbf", "again")) << "tables open shared";
    // Record 1 is "aap", the first one appended. Once it is deleted, go_top lands on "druif",
    // padded with five blanks to the field width of 10.
    t.go(1);
    t.remove();
    t.go_top();
    EXPECT_EQ(t.get("tekst").as_string(), "druif     ") << "deleted rows are hidden";

    // The end puts the start's current folder back.
    app.cleanup();
    app.cleanup2();
    EXPECT_EQ(fs::current_path(), elsewhere);
}

// A changed document window for the autosave timer.
class changed_document : public QWidget, public tarnok::dispatch_document
{
public:
    // Changed and with a file name, so the autosave timer has a reason to back it up; the test
    // then reads the number of backups.
    changed_document()
    {
        setObjectName("_ABCD1234");
        originalfilename = "/bestekken/werk.bst";
        ischanged = true;
    }
    std::string name() const override { return "_ABCD1234"; }
    // The command table stays empty: the interface demands one, but this test sends the document
    // no commands.
    const tarnok::command_table& methods() const override { return methods_; }
    const tarnok::command_table* member(std::string_view) const override { return nullptr; }
    const tarnok::document_locals& locals() const override { return locals_; }
    void reservekopie() override { ++backups; }
    void failure_notice(const tarnok::runtime_error&) override {}
    int backups = 0;

private:
    tarnok::command_table methods_;
    tarnok::document_locals locals_;
};

TEST_F(init_test, environment_autosave_timer_and_translator_come_with_the_initialisation)
{
    ui::scoped_prompter installed(prompter_);
    std::ofstream(data_ / "sjabloon_bestek.xml") << "<x/>";
    // Appended, so the data path that SetUp wrote into the file is kept.
    std::ofstream(root_ / "tarnok.ini", std::ios::app) << "[taal]\ntaal=en\n";
    ASSERT_TRUE(collect_translations(root_, {{"Bestand opslaan?", "Save file?"}}));
    hooks_.start_folder = root_;
    // Shrinks the autosave minute to 50 milliseconds, so an interval of 1 below passes within the
    // test.
    hooks_.autosave_minute = std::chrono::milliseconds(50);
    tarnok::main_window window;
    {
        application app(window, root_, hooks_);
        ASSERT_TRUE(app.init());
        ASSERT_NE(app.oEnvironment, nullptr);
        ASSERT_NE(app.tmrOpslaan, nullptr);
        EXPECT_FALSE(app.tmrOpslaan->enabled()) << "autosave is off by default";

        // The questions speak the installation's language.
        prompter_.answer(ui::button::yes);
        // Asked in Dutch and seen by the prompter in English: the translation happens on the way,
        // from the table collected before init.
        tarnok::xakkoord("Bestand opslaan?", "Opslaan", 36);
        ASSERT_EQ(prompter_.questions.size(), 1u);
        EXPECT_EQ(prompter_.questions[0].text, "Save file?");

        auto* doc = new changed_document;
        // Registered by hand, since the timer looks for changed documents among the application's
        // forms.
        app.forms.push_back({doc, "_ABCD1234", "bestek1", 0});
        app.global->isautoopslaan = true;
        app.global->autoopslaantijd = 1;
        // The changed settings take effect with this call, which sets the timer anew from them.
        app.tmrOpslaan->instellen();
        QElapsedTimer waited;
        waited.start();
        // The timer fires only while events are processed. The loop stops at the first backup or
        // after two seconds, so a failure cannot hang the test.
        while (doc->backups == 0 && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_GE(doc->backups, 1);

        // "reset" reads the settings again, where autosave is off: the timer follows.
        ASSERT_TRUE(app.init("reset"));
        EXPECT_FALSE(app.tmrOpslaan->enabled());

        // Forced, so that the document still marked as changed cannot hold up the end.
        app.cleanup(true);
        app.cleanup2();
        EXPECT_EQ(fs::current_path(), root_) << "the folder found at the start";
    }
    // The current folder is still root_, which TearDown is about to clear, so the process moves
    // out of it first.
    fs::current_path(fs::temp_directory_path());
}

} // namespace

namespace {

// The text-box popup's entries type a Ctrl key stroke into the widget with the focus.
TEST_F(form_manager_test, the_keyboard_command_types_a_control_key_into_the_focused_box)
{
    QWidget box_window;
    auto* box = new QLineEdit("knip dit", &box_window);
    box_window.show();
    box_window.activateWindow();
    box->setFocus();
    QApplication::processEvents();
    // The command types into whichever widget has the focus, so without it the rest would prove
    // nothing.
    ASSERT_EQ(QApplication::focusWidget(), box);
    // Five characters, "knip" and the blank after it, which leaves "dit" after the cut.
    box->setSelection(0, 5);
    EXPECT_EQ(app.commands().run("keyboard('{CTRL+X}')"), commandbar::argument(true));
    // The key stroke is delivered as an event, so the box is read after the queue has been
    // handled.
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "dit");
    EXPECT_EQ(QApplication::clipboard()->text(), "knip ");
    // Back to the start, so that pasting "knip " before "dit" restores the original text.
    box->setCursorPosition(0);
    app.commands().run("keyboard('{CTRL+V}')");
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "knip dit");
    // F5 is no Ctrl combination, and the command reports false for it.
    EXPECT_EQ(app.commands().run("keyboard('{F5}')"), commandbar::argument(false));
}

} // namespace
