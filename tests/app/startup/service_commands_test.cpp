// The program's web-service commands and components step on an application object: the
// Help menu's stored commands run through the command table to the client and the forms,
// and the initialisation's components step writes the ODBC source, the controls' answers
// and the file types.
#include "../../platform/net/loopback_server.h"
#include "app/helpwindows/frmhulpopafstand.h"
#include "app/helpwindows/frmreleasenotes.h"
#include "app/startup/components.h"
#include "app/startup/view_components.h"
#include "app/startup/web_service.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_prompter.h"
#include "service_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace tarnok;

// The base class has already made the globals and bound the commands, so a test only has to choose
// its client. The help window is the base's recording one.
class service_commands : public app_test::service_fixture
{
protected:
    // A client whose service cannot be reached (no connection).
    void offline_service(bool beheerder = true)
    {
        // What makes the client offline is the connected callback that offline_service_at sets,
        // which answers false. The address adds a second barrier: port 1 of this machine, not a
        // real service.
        offline_service_at("https://127.0.0.1:1/tarnokservice/service1.asmx?wsdl",
                           "https://standaard.test/wiki/Tarnok_Main_Page");
        // Writes through app_->global, so it relies on the globals made in SetUp.
        app_->global->isbeheerder = beheerder;
    }
};

TEST_F(service_commands, the_help_menus_commands_reach_the_client)
{
    offline_service();
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope(prompter);
    // Two answers for three commands: the wiki command asks nothing, the other two each show one
    // message. The scripted prompter throws on a question it has no answer for.
    prompter.answer(ui::button::ok);
    prompter.answer(ui::button::ok);
    const struct
    {
        const char* command;
        std::string asked; // title|text of what the user is told; empty: nothing
    } cases[] = {
        {"oapp.tarnokservice.wiki", ""},
        {"oapp.tarnokservice.updatenotes",
         "Update-notes|Er is geen internet-verbinding.\nDe update-notes kunnen nu niet "
         "opgeroepen worden."},
        {"OAPP.TarnokService.CheckUpdate(.f.)",
         "Controle op updates|Er is geen internet-verbinding."},
    };
    // Counts the messages already checked. It stays 0 after the wiki command, is 1 after the
    // update notes and 2 after the update check, so a stray message in a silent case changes the
    // size and fails there.
    std::size_t seen = 0;
    for (const auto& c : cases) {
        const auto r = app_->commands().run(c.command);
        // Stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(r) << c.command;
        EXPECT_EQ(*r, commandbar::argument(true)) << c.command;
        if (c.asked.empty()) {
            EXPECT_EQ(prompter.questions.size(), seen) << c.command;
            continue;
        }
        ASSERT_EQ(prompter.questions.size(), seen + 1) << c.command;
        const auto& q = prompter.questions[seen++];
        EXPECT_EQ(q.title + "|" + q.text, c.asked) << c.command;
    }
    // One entry after all three commands: the wiki command opened the help once and the other two
    // did not open it.
    EXPECT_EQ(help_, std::vector<std::string>{"https://standaard.test/wiki/Tarnok_Main_Page"})
        << "the help window through the form manager, on the default address";
}

// A manual check that finds a newer version asks in the release-notes window; "Nee"
// installs nothing.
TEST_F(service_commands, a_newer_version_is_offered_in_the_release_notes_window)
{
    net_test::loopback server;
    tarnokservice_settings s = service_settings(*app_);
    s.url = server.url("/tarnokservice/service1.asmx?wsdl");
    s.ca_file = server.ca_file();
    // Answers for the connection check, so the outcome does not depend on the network of the
    // machine that runs the test. The request itself goes to the loopback server, whose
    // certificate is checked against the CA file given above.
    s.connected = [] { return true; };
    // Older than the 8.1.2 that the question below must name, so the check has something to offer.
    s.versie = "8.0.60";
    app_->tarnokservice = std::make_unique<tarnokservice>(s);
    app_->global->isbeheerder = true;
    app_->global->isvgplan = false;
    app_->global->versie = "8.0.60";
    std::string question, notes;
    QTimer poll; // until the window shows
    poll.setInterval(10);
    // The command blocks while the modal window is open, so the window can only be read and closed
    // from a timer that its event loop serves. Ticks before the window appears find no such widget
    // and return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<frmreleasenotes*>(QApplication::activeModalWidget());
        if (!w) return;
        // Stopped before the click, so that no later tick handles the window a second time.
        poll.stop();
        question = w->findChild<QLabel*>("question")->text().toStdString();
        notes = w->findChild<QPlainTextEdit*>("notes")->toPlainText().toStdString();
        w->findChild<QPushButton*>("Nee")->click();
    });
    poll.start();
    ui::scripted_prompter prompter; // the window asks, not the question box
    ui::scoped_prompter scope(prompter);
    // Returns only after the timer has clicked the window away, so question and notes are filled
    // by the time they are checked.
    EXPECT_TRUE(app_->commands().run("oapp.tarnokservice.checkupdate(.f.)"));
    EXPECT_NE(question.find("De meeste recente versie is 8.1.2."), std::string::npos) << question;
    EXPECT_NE(question.find("Wilt u deze nieuwe versie downloaden en installeren?"),
              std::string::npos);
    EXPECT_EQ(notes, "Nieuw\nBeter");
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(service_commands, a_periodic_check_through_the_command_is_silent)
{
    offline_service();
    ui::scripted_prompter prompter; // any question would throw
    ui::scoped_prompter scope(prompter);
    // The argument .t. makes the check periodic. The same offline client with .f. tells the user
    // that there is no connection, as the menu test above expects.
    EXPECT_TRUE(app_->commands().run("oapp.tarnokservice.checkupdate(.t.)"));
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(service_commands, remote_support_opens_modally_through_the_form_manager)
{
    bool shown_modal = false;
    // Queued before the command runs, since the modal form does not return until it is closed. The
    // call fires once the form's event loop turns. If another widget or none is modal then,
    // shown_modal stays false.
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<frmhulpopafstand*>(QApplication::activeModalWidget());
        shown_modal = w != nullptr;
        if (w) w->findChild<QPushButton*>("Annuleren")->click();
    });
    EXPECT_TRUE(app_->commands().run("oapp.doform('frmhulpopafstand')"));
    EXPECT_TRUE(shown_modal);
    EXPECT_EQ(app_->isformactive("frmhulpopafstand"), nullptr) << "modal: not kept open";
}

using components_step = app_test::app_object_test;

TEST_F(components_step, writes_the_odbc_source_the_controls_and_the_file_types)
{
    const fs::path program = app_->program_folder();
    // The control libraries must lie in the program folder before the components step runs, as the
    // step looks for them while it fills the flags checked below.
    fs::copy_file(ZPEDIT_LIBRARY, program / "zpedit.so");
    fs::copy_file(ZPVIEWER_LIBRARY, program / "zpviewer.so");
    std::ofstream(program / "libmdbodbc.so") << "driver";
    // Only the presence of this file matters, so it is created empty and closed at once.
    std::ofstream(program / "geenComdlg32.tmp").close();
    std::ofstream(program / "tarnokv8") << "program";
    // This fixture does not make the globals in its set-up as the service fixture does, and the
    // step's answers are read from them.
    make_globals();
    // Inside the test's program folder, so that the desktop entry is not written among the user's
    // own applications.
    const fs::path data_home = program / "share";
    initialise_components(*app_, {program / "tarnokv8", data_home});

    EXPECT_TRUE(app_->viewlib() && app_->viewlib()->edit());
    EXPECT_TRUE(app_->global->zpedit);
    EXPECT_FALSE(app_->global->comdlg32) << "the marker file switches the dialog off";
    EXPECT_TRUE(app_->global->zip) << "the container layer is built in";
    EXPECT_TRUE(app_->global->vsview) << "the print surface is built in";
    EXPECT_TRUE(app_->global->pdf);
    // 210 mm / 25.4 is about 8.268 inches, and at 1440 units to the inch that gives about 11905.5.
    EXPECT_NEAR(print_page_width(), 210 / 25.4 * 1440, 1e-6) << "A4 whatever printer";
    EXPECT_FALSE(app_->global->isnietgeziptopslaan);

    registry::store reg;
    const auto driver = reg.read_string(registry::hive::current_user,
                                        "Software\\ODBC\\ODBC.INI\\oaccess", "Driver");
    // The value is optional and is dereferenced below, so the test ends here when the source was
    // not written.
    ASSERT_TRUE(driver);
    EXPECT_FALSE(driver->empty());
    EXPECT_TRUE(fs::exists(*driver)) << *driver;

    std::ifstream desktop(data_home / "applications" / "tarnokv8.desktop");
    std::stringstream entry;
    entry << desktop.rdbuf();
    // The quotes keep a program path with spaces together as one word, and %f is where the desktop
    // puts the file that the user opens.
    EXPECT_NE(entry.str().find("Exec=\"" + (program / "tarnokv8").string() + "\" %f"),
              std::string::npos)
        << entry.str();
}

} // namespace
