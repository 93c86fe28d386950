/*
 * Checks the decisions taken at program start by calling the start-up functions directly, without
 * starting a second process. The command line is split into an INI file, a command word and a
 * document, and a document's path is settled against the caller's folder or the document folder.
 * For a running instance, handover_request writes the text that dotopic and handle_handover accept
 * on the other side, so the formats expected in both groups of tests must stay equal. The last
 * tests cover the guard against a second start and the status text, which depends on the global
 * goKelm.
 */
#include "../qt_app.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "app/startup/startup.h"
#include "menus/kelm.h"
#include "menus/statusbar.h"
#include "platform/ui/scripted_prompter.h"

#include <QStatusBar>

#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tarnok::command_word;

// One command line and what must come out of it. An empty ini means that the default INI file
// stays in use, an empty document that none is opened.
struct command_line_case
{
    std::vector<std::string> args;
    std::string ini; // expected gctarnokini
    command_word word;
    std::string document;
};

class command_line_test : public testing::TestWithParam<command_line_case>
{
};

TEST_P(command_line_test, follows_the_rules_of_the_two_arguments)
{
    // The parser asks the callback whether a file exists, so these two names count as present
    // without touching the disk. Any other INI path, such as /opt/none.ini, counts as missing.
    const std::set<fs::path> existing = {"/opt/a.ini", "/opt/b.ini"};
    const auto& c = GetParam();
    const auto cl = tarnok::parse_command_line(
        c.args, [&](const fs::path& p) { return existing.count(p) > 0; });
    EXPECT_EQ(cl.gctarnokini, fs::path(c.ini));
    EXPECT_EQ(cl.word, c.word);
    EXPECT_EQ(cl.document, c.document);
}

// Command words are matched whole, without regard to case or surrounding blanks: " BEHEERDER "
// counts and "BEHEERDERS" does not. They count only as first argument, so "x" followed by
// "BEHEERDER" gives none. The endings .st and .sx are pieces of known extensions and must not
// match.
INSTANTIATE_TEST_SUITE_P(
    cases, command_line_test,
    testing::Values(
        command_line_case{{}, "", command_word::none, ""},
        command_line_case{{"INI=/opt/a.ini"}, "/opt/a.ini", command_word::none, ""},
        command_line_case{{"ini=/opt/a.ini"}, "/opt/a.ini", command_word::none, ""},
        // A missing file leaves the default INI file.
        command_line_case{{"INI=/opt/none.ini"}, "", command_word::none, ""},
        // With both, the second decides, also when its file is missing.
        command_line_case{
            {"INI=/opt/a.ini", "INI=/opt/b.ini"}, "/opt/b.ini", command_word::none, ""},
        command_line_case{{"INI=/opt/a.ini", "INI=/opt/none.ini"}, "", command_word::none, ""},
        // A document as second argument is not opened.
        command_line_case{{"INI=/opt/a.ini", "/w/x.bst"}, "/opt/a.ini", command_word::none, ""},
        command_line_case{
            {"/w/x.bst", "INI=/opt/b.ini"}, "/opt/b.ini", command_word::none, "/w/x.bst"},
        command_line_case{{"beheerder"}, "", command_word::beheerder, ""},
        command_line_case{{" BEHEERDER "}, "", command_word::beheerder, ""},
        command_line_case{{"BEHEERDERS"}, "", command_word::none, ""},
        command_line_case{{"imp_sap"}, "", command_word::imp_sap, ""},
        command_line_case{{"test"}, "", command_word::test, ""},
        command_line_case{{"Dev"}, "", command_word::dev, ""},
        command_line_case{{"ACC"}, "", command_word::acc, ""},
        command_line_case{{"x", "BEHEERDER"}, "", command_word::none, ""},
        command_line_case{{"/w/Plan.ZPD"}, "", command_word::none, "/w/Plan.ZPD"},
        command_line_case{{"/w/a.gcb"}, "", command_word::none, "/w/a.gcb"},
        command_line_case{{"/w/a.st"}, "", command_word::none, ""},
        command_line_case{{"/w/a.sx"}, "", command_word::none, ""},
        command_line_case{{"/w/a.txt"}, "", command_word::none, ""}));

TEST(document_files, the_twelve_extensions_whole_and_in_any_case)
{
    for (const char* ext :
         {"bst", "RSX", "nsx", "ZSX", "dsx", "RSU", "zsu", "NSU", "zpd", "GBB", "gcb", "Znp"})
        EXPECT_TRUE(tarnok::is_document_file(std::string("/a/b.") + ext)) << ext;
    // Near misses: an extension cut short, one with a letter too many, a name without a dot and a
    // dot with nothing after it.
    for (const char* name : {"/a/b.bs", "/a/b.bstx", "/a/bst", "/a/b.", "/a/b.txt", "/a/b.ini"})
        EXPECT_FALSE(tarnok::is_document_file(name)) << name;
}

// The program works in its temp folder: what the caller's folder means must be settled
// before, and a bare name is the document folder's.
TEST(start_document_path, a_folder_from_the_caller_a_bare_name_from_the_document_folder)
{
    struct path_case
    {
        const char* argument;
        std::string document_folder;
        std::string path;
    };
    // Any folder part, even "./", ties the path to the caller's folder, and ".." is resolved:
    // "../samen" leaves werk for the folder beside it. A bare name goes to the document folder, or
    // stays bare when that is empty. An absolute path is kept.
    const path_case cases[] = {
        {"voorbeeld.bst", "/docs", "/docs/voorbeeld.bst"},
        {"voorbeeld.bst", "", "voorbeeld.bst"},
        {"./voorbeeld.bst", "/docs", "/home/anna/werk/voorbeeld.bst"},
        {"build/data/voorbeeld.bst", "/docs", "/home/anna/werk/build/data/voorbeeld.bst"},
        {"../samen/Mijn bestek.bst", "", "/home/anna/samen/Mijn bestek.bst"},
        {"/w/voorbeeld.bst", "/docs", "/w/voorbeeld.bst"},
    };
    for (const path_case& c : cases)
        EXPECT_EQ(tarnok::start_document_path(c.argument, "/home/anna/werk", c.document_folder),
                  c.path)
            << c.argument;
}

TEST(handover_request, by_the_extension_of_the_first_argument)
{
    EXPECT_EQ(tarnok::handover_request("/w/my doc.bst"), "bst:/w/my doc.bst");
    EXPECT_EQ(tarnok::handover_request("/w/a.RSX"), "bst:/w/a.RSX");
    // The path stands in double quotes inside a single-quoted argument, and the .t. belongs to
    // that same string. dotopic takes this exact form apart again.
    EXPECT_EQ(tarnok::handover_request("/w/plan.zpd"),
              "oApp.doform('bestek1','\"/w/plan.zpd\", .t.')");
    EXPECT_FALSE(tarnok::handover_request("/w/a.txt"));
    EXPECT_FALSE(tarnok::handover_request(""));
}

// One request to a running instance. Empty doform_args covers both a refused request and an
// accepted one that opens nothing, so accepted has to tell them apart.
struct topic_case
{
    const char* action;
    std::string data;
    bool accepted;
    std::vector<tarnok::form_argument> doform_args; // empty: no doform
};

class dotopic_test : public testing::TestWithParam<topic_case>
{
protected:
    // Qt needs its application object before any widget exists, and the test body builds a main
    // window.
    dotopic_test() { test_application(); }
};

TEST_P(dotopic_test, accepts_only_the_two_requests_and_the_conversation_actions)
{
    const auto& c = GetParam();
    tarnok::main_window window;
    tarnok::application app(window, "/nonexistent");
    std::vector<std::vector<tarnok::form_argument>> calls;
    // Records each form call, so that the test sees what a request led to as well as whether it
    // was accepted.
    app.set_doform_observer(
        [&](const std::string& form, const std::vector<tarnok::form_argument>& a) {
            EXPECT_EQ(form, "bestek1");
            calls.push_back(a);
        });
    EXPECT_EQ(tarnok::dotopic(app, c.action, c.data), c.accepted) << c.action << " " << c.data;
    if (c.doform_args.empty()) {
        EXPECT_TRUE(calls.empty());
    } else {
        // Must hold before calls[0] is read; it also catches a request that opens the form twice.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.doform_args);
    }
}

using tarnok::form_argument;
// The path with an apostrophe, a comma and double quotes must arrive whole, so its end cannot be
// found at the first quote or comma. The fixed parts are matched exactly, including case: "BST:"
// and "oapp.doform" are refused, as is a path without its inner double quotes.
INSTANTIATE_TEST_SUITE_P(
    requests, dotopic_test,
    testing::Values(
        topic_case{"EXECUTE", "bst:/w/a b.bst", true, {form_argument(std::string("/w/a b.bst"))}},
        topic_case{"EXECUTE",
                   "oApp.doform('bestek1','\"/w/it's, \"x\".zpd\", .t.')",
                   true,
                   {form_argument(std::string("/w/it's, \"x\".zpd")), form_argument(true)}},
        topic_case{"INITIATE", "", true, {}}, topic_case{"TERMINATE", "", true, {}},
        topic_case{"POKE", "bst:/w/a.bst", false, {}},
        topic_case{"EXECUTE", "BST:/w/a.bst", false, {}},
        topic_case{"EXECUTE", "/w/a.bst", false, {}},
        topic_case{"EXECUTE", "oapp.doform('bestek1','\"/w/a.zpd\", .t.')", false, {}},
        topic_case{"EXECUTE", "oApp.doform('bestek1','/w/a.zpd', .t.')", false, {}},
        topic_case{"EXECUTE", "oApp.doform('frmx')", false, {}},
        topic_case{"EXECUTE", "oApp.Destroy()", false, {}}, topic_case{"EXECUTE", "", false, {}}));

TEST(dotopic, requests_while_a_document_is_being_opened_are_accepted_and_dropped)
{
    test_application();
    tarnok::main_window window;
    tarnok::application app(window, "/nonexistent");
    int calls = 0;
    app.set_doform_observer(
        [&](const std::string&, const std::vector<tarnok::form_argument>&) { ++calls; });
    {
        // While this object lives, a document counts as being opened. Even "anything" is then
        // accepted, though outside the block unknown text is refused.
        tarnok::document_open_scope opening;
        EXPECT_TRUE(tarnok::dotopic(app, "EXECUTE", "bst:/w/a.bst"));
        EXPECT_TRUE(tarnok::dotopic(app, "EXECUTE", "anything"));
    }
    // Still 0 after the block, so the requests were dropped and not kept for later. Of the three
    // below only the bst: request opens a form, which brings the count to 1.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tarnok::handle_handover(app, "bst:/w/a.bst"));
    EXPECT_FALSE(tarnok::handle_handover(app, "hello"));
    EXPECT_TRUE(tarnok::handle_handover(app, "INITIATE"));
    EXPECT_EQ(calls, 1);
}

TEST(mutex_guard, a_second_guard_finds_the_name_taken_and_tells_the_user_when_none_answers)
{
    // The process id keeps test runs at the same time from taking each other's name.
    const std::string caption = "Z&P Tarnok test " + std::to_string(::getpid());
    tarnok::mutex_guard first(caption);
    EXPECT_FALSE(first.already_exists());
    // first must still be alive here, as it is what holds the name.
    tarnok::mutex_guard second(caption);
    EXPECT_TRUE(second.already_exists());
    EXPECT_EQ(second.cformcaption, caption);

    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    prompter.answer(ui::button::ok);
    // No instance listens under this name, so the request cannot be delivered and the user gets
    // the message instead.
    second.displayinstance("tarnok-nobody-" + std::to_string(::getpid()));
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].title, "Programma kan maar een keer starten");
    EXPECT_EQ(prompter.questions[0].text,
              "U heeft dit programma al een keer gestart.\n\nControleer de taakbalk van Windows");
    EXPECT_EQ(prompter.questions[0].code, 64);
}

TEST(status_text, goes_to_the_message_panel_once_the_menus_are_built)
{
    test_application();
    tarnok::main_window window;
    // No kelm object is set yet, so the text goes to the window's own status bar.
    tarnok::status_text(window, "voor");
    EXPECT_EQ(window.statusBar()->currentMessage(), "voor");
    {
        tarnok::kelm k(window, {});
        // The test sets the global itself but never clears it. The check after the block shows
        // that it is null again once k is gone, so a later status_text does not reach a dead
        // object.
        tarnok::goKelm = &k;
        k.initmenu();
        tarnok::status_text(window, "Nieuw bestek aanmaken");
        EXPECT_EQ(k.status()->panel_text(1), "Nieuw bestek aanmaken");
        tarnok::status_text(window, "");
        EXPECT_EQ(k.status()->panel_text(1), "");
    }
    EXPECT_EQ(tarnok::goKelm, nullptr);
}

} // namespace
