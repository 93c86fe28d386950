// The Help menu as the program builds it on an application object: its items under the
// installation's roles and switches, and each item run through the real builder and the
// command table to the window, the client or the desktop it names.
#include "app/helpwindows/frmhulpopafstand.h"
#include "app/settings/ini_file.h"
#include "app/startup/web_service.h"
#include "app/windows/frmsplash.h"
#include "app/windows/work_areas.h"
#include "menus/kelm.h"
#include "platform/commandbar/bound_commands.h"
#include "platform/ui/scripted_prompter.h"
#include "service_fixture.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace tarnok;

// Receives what the desktop is asked to open.
class opened_urls : public QObject
{
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name as text, so it must stay a slot called "open"
    // taking one QUrl.
    void open(const QUrl& url) { urls.push_back(url); }
};

class help_menu_commands : public app_test::service_fixture
{
protected:
    void SetUp() override
    {
        // The URL handlers hold for the whole process, not for one test. TearDown takes the same
        // three schemes off again, before desktop_ is destroyed with the fixture.
        service_fixture::SetUp();
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::setUrlHandler(scheme, &desktop_, "open");
    }
    void TearDown() override
    {
        for (const char* scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(scheme);
        // The menus go before the base fixture is torn down, because they were built on app_'s
        // main window and their run callback uses app_.
        menus_.reset();
        set_rawini_file({});
        service_fixture::TearDown();
    }

    void write_ini(const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the file is named as the INI file. Each call replaces the earlier contents;
        // an empty text leaves an empty file.
        std::ofstream(root_ / "tarnok.ini") << text;
        set_rawini_file(root_ / "tarnok.ini");
    }
    void service(const std::string& wsdl)
    {
        offline_service_at(wsdl, "https://standaard.test/wiki/Hoofdpagina");
    }
    // Builds the menus from the settings as they are now, so the INI file, the service and the
    // role flags must be set before the call. The returned pad belongs to menus_ and is valid
    // until the next build or TearDown.
    commandbar::pad& build()
    {
        kelm_env e;
        // An item's command text goes to the application's own command table, so running an item
        // here takes the program's route.
        e.run = [this](const std::string& c) { app_->commands().run(c); };
        e.icons_folder = (root_ / "icons").string();
        menus_ = std::make_unique<kelm>(app_->mainwindow(), e);
        add_help_menu(*menus_, help_menu_of(*app_));
        menus_->initmenu();
        return *menus_->omenupad(7);
    }
    static std::string names(const commandbar::pad& p)
    {
        std::string out;
        for (const auto& i : p.items())
            out += (out.empty() ? "" : " ") + i->name();
        return out;
    }
    // Runs the item while `answer` waits for the modal window it opens and closes it.
    template <class Window, class F> bool run_modal(commandbar::item& item, F answer)
    {
        // run() does not return while the modal window is open, so the timer does its work inside
        // that window's event loop. With no modal window, or one of another type, the cast gives
        // null and polling goes on. The timer stops before `answer` is called, so one window is
        // answered once; `answer` must close it or run() stays blocked. False means that run()
        // came back without such a window having been seen.
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<Window*>(QApplication::activeModalWidget());
            if (!w) return;
            poll.stop();
            seen = true;
            answer(*w);
        });
        poll.start();
        EXPECT_TRUE(item.run()) << item.name();
        return seen;
    }

    std::unique_ptr<kelm> menus_;
    opened_urls desktop_;
};

TEST_F(help_menu_commands, the_installation_decides_the_items_and_each_command_is_bound)
{
    // The expected names follow from the switches together. mnuUpdate needs an administrator and
    // an https service, while mnuNotes needs only the service. tabellen=1 gives mnuTabellen2 and
    // mnuTabellen1, and mnuTabellen0 wants debug=1 as well: with tabellen=0 and debug=1 none of
    // the three appears.
    const struct
    {
        const char* why;
        const char* ini;
        const char* wsdl;
        bool beheerder, sap;
        const char* items;
    } cases[] = {
        {"an administrator with the service and both switches",
         "[diversen]\ntabellen=1\ndebug=1\n", "https://dienst.test/service1.asmx?wsdl", true,
         false,
         "mnuRawHelp mnuWeb mnuUpdate mnuNotes mnuTeamViewer mnuInfo mnuTabellen2 "
         "mnuTabellen1 mnuTabellen0"},
        {"a user: the update check is for administrators", "[diversen]\ntabellen=1\n",
         "https://dienst.test/service1.asmx?wsdl", false, false,
         "mnuRawHelp mnuWeb mnuNotes mnuTeamViewer mnuInfo mnuTabellen2 mnuTabellen1"},
        {"a service that is not https cannot be made", "[diversen]\ntabellen=0\ndebug=1\n",
         "http://dienst.test/service1.asmx?wsdl", true, false,
         "mnuRawHelp mnuWeb mnuTeamViewer mnuInfo"},
        {"the ERP link without its manual in the program folder", "", "", false, true,
         "mnuRawHelp mnuWeb mnuTeamViewer mnuInfo"},
    };
    for (const auto& c : cases) {
        write_ini(c.ini);
        service(c.wsdl);
        app_->global->isbeheerder = c.beheerder;
        app_->global->issap = c.sap;
        const commandbar::pad& help = build();
        EXPECT_EQ(names(help), c.items) << c.why;
        for (const auto& i : help.items()) {
            if (i->name() == "mnuWeb") continue; // no web site in these INI files
            // The command is only parsed and its name looked up, not run, so no window opens while
            // the items are checked.
            const auto call = commandbar::parse_call(i->command());
            ASSERT_TRUE(call) << i->name() << ": " << i->command();
            EXPECT_TRUE(app_->commands().bound(call->name)) << i->name() << ": " << call->name;
        }
    }
}

TEST_F(help_menu_commands, the_items_reach_the_help_the_desktop_and_the_windows)
{
    write_ini("[diversen]\ntabellen=1\ndebug=1\n[tarnokservice]\nweb=https://www.maker.test/\n");
    // mnuKramel is there only when this document exists and issap is set, so both come before
    // build().
    std::ofstream(root_ / "Vorad Gebruiksinstructie.doc") << "handleiding";
    service("https://127.0.0.1:1/tarnokservice/service1.asmx?wsdl");
    app_->global->issap = true;
    app_->global->versie = "8.1.2";
    commandbar::pad& help = build();
    ui::scripted_prompter prompter;
    ui::scoped_prompter scope(prompter);

    ASSERT_TRUE(help.find("mnuRawHelp")->run());
    EXPECT_EQ(help_, std::vector<std::string>{"https://standaard.test/wiki/Hoofdpagina"});

    ASSERT_TRUE(help.find("mnuWeb")->run());
    ASSERT_TRUE(help.find("mnuKramel")->run());
    // Two addresses, not three: the help page went to the fixture's own record in help_ and did
    // not pass through the desktop handler.
    ASSERT_EQ(desktop_.urls.size(), 2u);
    EXPECT_EQ(desktop_.urls[0].toString(), "https://www.maker.test/");
    EXPECT_EQ(desktop_.urls[1], QUrl::fromLocalFile(QString::fromStdString(
                                    (root_ / "Vorad Gebruiksinstructie.doc").string())));

    // The item, and a stored command that gives the mode as text, open the info window.
    for (const bool item : {true, false}) {
        if (item) {
            // Both routes must end in the same start mode: the stored command passes '1' as text,
            // and startmode() still gives the number 1.
            ASSERT_TRUE(help.find("mnuInfo")->run());
        } else
            ASSERT_TRUE(app_->commands().run("oapp.doform('frmsplash', '1')"));
        auto* info = dynamic_cast<frmsplash*>(app_->isformactive("frmsplash"));
        ASSERT_NE(info, nullptr) << item << ": the info window is kept by the form manager";
        EXPECT_EQ(info->startmode(), 1);
        EXPECT_TRUE(info->isVisible());
        EXPECT_TRUE(info->version_line().contains("8.1.2")) << info->version_line().toStdString();
        EXPECT_TRUE(info->steps().isEmpty()) << "no start-up steps in the info window";
        info->close();
        // Closing only posts the deletion, and no event loop runs here to carry it out. Sending
        // the deferred deletes by hand makes the form manager let go of the window, so the second
        // round cannot find the first round's window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app_->isformactive("frmsplash"), nullptr);
    }

    EXPECT_TRUE(run_modal<frmhulpopafstand>(*help.find("mnuTeamViewer"), [](QDialog& w) {
        w.findChild<QPushButton*>("Annuleren")->click();
    }));

    // The work areas of the program's session, the selected one marked.
    ASSERT_FALSE(app_->session().aliases().empty()) << "the settings store has its table open";
    // Selecting an area first makes sure that one row has a mark to show.
    app_->session().select(app_->session().aliases().front());
    std::vector<std::string> rows;
    EXPECT_TRUE(run_modal<work_areas>(*help.find("mnuTabellen0"), [&](work_areas& w) {
        // Column 0 holds the alias and column 5 the mark. With areas a and b and a selected, the
        // rows read "a|ja" and "b|".
        for (int r = 0; r < w.list().rowCount(); ++r)
            rows.push_back(w.list().item(r, 0)->text().toStdString() + "|" +
                           w.list().item(r, 5)->text().toStdString());
        w.reject();
    }));
    // Built from the session after the window has closed, so the comparison also fails if showing
    // the list changed the selection or the open areas.
    std::vector<std::string> expected;
    const xbase::session& session = app_->session();
    for (const std::string& alias : session.aliases())
        expected.push_back(alias + "|" + (alias == session.selected_alias() ? "ja" : ""));
    EXPECT_EQ(rows, expected);
    // None of the items run above may have put a question to the user.
    EXPECT_TRUE(prompter.questions.empty());
}

} // namespace

#include "help_menu_commands_test.moc"
