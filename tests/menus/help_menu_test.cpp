#include "menus/help_menu.h"

#include "gui_app.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tarnok::help_menu_env;
using tarnok::kelm;

class help_menu_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(help_menu_env env)
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        env.checksoap = [this] {
            ++soap_asked;
            return soap;
        };
        tarnok::add_help_menu(*k, std::move(env));
        k->initmenu();
        return k;
    }

    static std::string names(const commandbar::pad& p)
    {
        std::string out;
        for (const auto& i : p.items())
            out += (out.empty() ? "" : " ") + std::string(i->begin_group() ? "|" : "") + i->name();
        return out;
    }

    QMainWindow window;
    bool soap = true;
    int soap_asked = 0;
    std::vector<std::string> ran;
};

// Which items exist under which switches; "|" marks an item that begins a group.
TEST_F(help_menu_test, the_items_follow_the_roles_the_service_and_the_switches)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // Stored on a case-blind system: any case of the manual's name counts.
    std::ofstream(program.filePath("VORAD Gebruiksinstructie.doc").toStdString()) << "doc";
    QTemporaryDir empty;
    const std::string with_manual = program.path().toStdString();
    const std::string without_manual = empty.path().toStdString();
    const struct
    {
        const char* why;
        bool beheerder, sap, soap, tabellen, debug;
        std::string folder;
        const char* items;
    } cases[] = {
        {"a plain user with the service", false, false, true, false, false, with_manual,
         "mnuRawHelp |mnuWeb mnuNotes mnuTeamViewer |mnuInfo"},
        {"an administrator also checks for updates", true, false, true, false, false, with_manual,
         "mnuRawHelp |mnuWeb mnuUpdate mnuNotes mnuTeamViewer |mnuInfo"},
        {"no service client: neither update nor notes", true, false, false, false, false,
         with_manual, "mnuRawHelp |mnuWeb mnuTeamViewer |mnuInfo"},
        {"the ERP link with its manual", false, true, true, false, false, with_manual,
         "mnuRawHelp mnuKramel |mnuWeb mnuNotes mnuTeamViewer |mnuInfo"},
        {"the ERP link without its manual", false, true, true, false, false, without_manual,
         "mnuRawHelp |mnuWeb mnuNotes mnuTeamViewer |mnuInfo"},
        {"the table views without debug", false, false, true, true, false, with_manual,
         "mnuRawHelp |mnuWeb mnuNotes mnuTeamViewer |mnuInfo |mnuTabellen2 mnuTabellen1"},
        {"the table views with debug", false, false, true, true, true, with_manual,
         "mnuRawHelp |mnuWeb mnuNotes mnuTeamViewer |mnuInfo |mnuTabellen2 mnuTabellen1 "
         "mnuTabellen0"},
        {"debug alone shows no table view", false, false, true, false, true, with_manual,
         "mnuRawHelp |mnuWeb mnuNotes mnuTeamViewer |mnuInfo"},
    };
    for (const auto& c : cases) {
        soap = c.soap;
        soap_asked = 0;
        help_menu_env env;
        env.isbeheerder = c.beheerder;
        env.issap = c.sap;
        env.tabellen = c.tabellen;
        env.debug = c.debug;
        env.program_folder = c.folder;
        auto k = build(env);
        ASSERT_NE(k->omenupad(7), nullptr) << c.why;
        EXPECT_EQ(k->omenupad(7)->caption(), "Help");
        EXPECT_EQ(names(*k->omenupad(7)), c.items) << c.why;
        EXPECT_EQ(soap_asked, 1) << c.why << ": the service is asked once, at the build";
    }
}

TEST_F(help_menu_test, every_item_runs_its_command_with_its_caption_and_picture)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    std::ofstream(program.filePath("vorad gebruiksinstructie.doc").toStdString()) << "doc";
    help_menu_env env;
    env.isbeheerder = env.issap = env.tabellen = env.debug = true;
    env.program_folder = program.path().toStdString();
    env.web_address = "https://www.voorbeeld.test/";
    auto k = build(env);
    const commandbar::pad& help = *k->omenupad(7);
    const struct
    {
        const char* name;
        const char* caption;
        std::string command;
        const char* picture;
    } items[] = {
        {"mnuRawHelp", "Z&&P Tarnok Help", "oapp.tarnokservice.wiki", "kelm_help2.bmp"},
        {"mnuKramel", "VORAD gebruiksinstructie",
         "shellexec('Open', 'vorad gebruiksinstructie.doc', '', '" + env.program_folder + "')",
         ""},
        {"mnuWeb", "Zandrel && Pormis op het web",
         "shellexec('Open', 'https://www.voorbeeld.test/')", "kelm_Internet.bmp"},
        {"mnuUpdate", "Controle op updates...", "oapp.tarnokservice.checkupdate(.f.)",
         "updates.ico"},
        {"mnuNotes", "Release notes", "oapp.tarnokservice.updatenotes", ""},
        {"mnuTeamViewer", "Hulp op afstand...", "oapp.doform('frmhulpopafstand')", ""},
        {"mnuInfo", "Info", "oapp.doform('frmsplash', 1)", ""},
        {"mnuTabellen2", "Onderwaterscherm", "oapp.onderwaterscherm(2)", ""},
        {"mnuTabellen1", "Onderwaterscherm Admi", "oapp.onderwaterscherm(1)", ""},
        {"mnuTabellen0", "Tabellen", "oapp.show_work_areas()", ""},
    };
    ASSERT_EQ(help.items().size(), std::size(items));
    for (const auto& expected : items) {
        commandbar::item* i = help.find(expected.name);
        ASSERT_NE(i, nullptr) << expected.name;
        EXPECT_EQ(i->caption(), expected.caption) << expected.name;
        const std::string picture =
            i->icon().empty() ? "" : i->icon().substr(i->icon().rfind('/') + 1);
        EXPECT_EQ(picture, expected.picture) << expected.name;
        EXPECT_EQ(i->shortcut_text(), std::string(expected.name) == "mnuRawHelp" ? "F1" : "")
            << expected.name;
        ran.clear();
        ASSERT_TRUE(i->run()) << expected.name;
        EXPECT_EQ(ran, std::vector<std::string>{expected.command}) << expected.name;
    }
    // The tooltip is the caption as the menu shows it.
    EXPECT_EQ(help.find("mnuRawHelp")->tooltip(), "Z&P Tarnok Help");
    EXPECT_EQ(help.find("mnuWeb")->tooltip(), "Zandrel & Pormis op het web");
}

TEST_F(help_menu_test, a_web_site_that_is_no_web_address_opens_nothing)
{
    for (const char* address : {"", "file:///etc/passwd", "/usr/bin/xterm", "ftp://x.test/"}) {
        help_menu_env env;
        env.web_address = address;
        auto k = build(env);
        commandbar::item* web = k->omenupad(7)->find("mnuWeb");
        ASSERT_NE(web, nullptr) << address << ": the item is always there";
        EXPECT_EQ(web->command(), "") << address;
        ran.clear();
        EXPECT_FALSE(web->run()) << address;
        EXPECT_TRUE(ran.empty()) << address;
    }
}

} // namespace
