/*
 * Starts small shell scripts through startbestekservice and hands documents and links to
 * shellexec, to see what is started, passed on or refused. A script reports its working folder and
 * arguments in args.txt beside itself, and written waits for that file because the start does not
 * wait for the program. For refusals the absence of the file is the proof. The desktop is replaced
 * at two levels: URL handlers inside the process, and a script named xdg-open at the front of
 * PATH. Both settings hold for the whole process, so the tests undo them.
 */
#include "../datafolder_fixture.h"
#include "app/procedures/service_start.h"
#include "app/procedures/shell_open.h"
#include "gui_application.h"
#include "platform/ui/scripted_prompter.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using tarnok::startbestekservice;

// A service folder with a program that writes its working folder and its arguments,
// one a line, beside itself.
class service_start : public datafolder_test::datafolder
{
protected:
    void SetUp() override
    {
        datafolder::SetUp();
        service_ = root_ / "Service";
        fs::create_directories(service_ / "fabr");
        // First the folder the programs must lie in, then the one where gwwindex.dbf is looked up.
        folders_ = {service_, data_};
        program(service_ / "fabr" / "start.exe");
    }

    void program(const fs::path& file)
    {
        const fs::path out = file.parent_path() / "args.txt";
        // The script writes to args.txt.tmp and renames it as its last step, so args.txt appears
        // complete or not at all. The first line is the working folder; each argument follows on a
        // line of its own. The extension exe has no meaning here, as the system goes by the line
        // that starts with #!.
        std::ofstream(file) << "#!/bin/sh\npwd > '" << out.string() << ".tmp'\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                            << out.string() << ".tmp'\nmv '" << out.string() << ".tmp' '"
                            << out.string() << "'\n";
        // The owner's execute right is needed, or the system would refuse to start the script.
        fs::permissions(file, fs::perms::owner_all | fs::perms::group_read,
                        fs::perm_options::replace);
    }

    // The lines the program wrote; empty when it did not run within a while.
    std::vector<std::string> written(const fs::path& folder)
    {
        const fs::path out = folder / "args.txt";
        QElapsedTimer t;
        t.start();
        // Looks every 20 ms for at most 15 seconds. That the file exists is enough, thanks to the
        // rename at the end of the script.
        while (!fs::exists(out) && t.elapsed() < 15000)
            QThread::msleep(20);
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }

    fs::path service_;
    tarnok::bestekservice_folders folders_;
};

TEST_F(service_start, program_inside_the_folder_gets_its_arguments_one_by_one)
{
    // The leading \prg\bestekservice stands for the service folder, the backslashes for slashes,
    // and FABR\Start.exe finds fabr/start.exe despite its case. The double quotes keep $(rm y)
    // together as one argument and are themselves removed, which makes four arguments and, with
    // the working folder, five lines.
    ASSERT_TRUE(startbestekservice(
        folders_, "", "\\prg\\bestekservice\\FABR\\Start.exe /x \"$(rm y)\" a;b `id`"));
    const auto lines = written(service_ / "fabr");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(fs::path(lines[0]), service_ / "fabr") << "working folder";
    EXPECT_EQ(lines[1], "/x");
    EXPECT_EQ(lines[2], "$(rm y)");
    EXPECT_EQ(lines[3], "a;b");
    EXPECT_EQ(lines[4], "`id`");
}

TEST_F(service_start, unquoted_shell_text_stays_literal)
{
    // No shell comes in between: the text is split at the blanks alone, so $(rm x) becomes two
    // arguments and $HOME is not expanded. Three arguments and the working folder make four lines.
    ASSERT_TRUE(startbestekservice(folders_, "", "fabr\\start.exe $(rm x) $HOME"));
    const auto lines = written(service_ / "fabr");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "$(rm");
    EXPECT_EQ(lines[2], "x)");
    EXPECT_EQ(lines[3], "$HOME");
}

TEST_F(service_start, manufacturer_code_takes_the_command_of_gwwindex)
{
    // Hand-made: gwwindex.dbf comes with the manufacturers' services; the program only
    // reads it.
    make("gwwindex", "fabr_code C(10); hfdcode1 C(6); hfdcode2 C(6); opstart_cd C(80)",
         {{"ACME", "711010", "", "\\prg\\bestekservice\\elders.exe"},
          {"ACME", "", "", "\\prg\\bestekservice\\fabr\\start.exe"}});
    // Both rows have the code ACME. The one to run is the second, whose two hfdcode columns are
    // empty; the first names elders.exe, which does not exist in the service folder.
    ASSERT_TRUE(startbestekservice(folders_, "ACME", ""));
    EXPECT_EQ(written(service_ / "fabr").size(), 1u) << "no parameters split off";
    EXPECT_FALSE(startbestekservice(folders_, "ANDERS", ""));
}

TEST_F(service_start, programs_outside_the_folder_are_refused)
{
    fs::create_directories(root_ / "outside");
    program(root_ / "outside" / "evil.exe");
    // By name these two links lie inside the service folder, but they lead out of it. A check on
    // the text of the path alone would let them through.
    fs::create_symlink(root_ / "outside" / "evil.exe", service_ / "link.exe");
    fs::create_symlink(root_ / "outside", service_ / "linked");
    const std::string outside = (root_ / "outside" / "evil.exe").string();
    // In order: climbing out with and without the prefix, a linked program, a program in a linked
    // folder, a full path, a missing program, a folder and an empty command.
    for (const std::string& command :
         {std::string("\\prg\\bestekservice\\..\\outside\\evil.exe"),
          std::string("..\\outside\\evil.exe a"), std::string("link.exe"),
          std::string("linked\\evil.exe"), outside, std::string("geen.exe"), std::string("fabr"),
          std::string("")}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(startbestekservice(folders_, "", command));
    }
    // Without a service folder there is nothing a program could lie inside, so even the command
    // for an existing program is refused.
    tarnok::bestekservice_folders none{{}, data_};
    EXPECT_FALSE(startbestekservice(none, "", "fabr\\start.exe"));
    // A program that was started after all runs on its own, so it gets a moment to write its file
    // before the absence is checked.
    QThread::msleep(200);
    EXPECT_FALSE(fs::exists(root_ / "outside" / "args.txt"));
    EXPECT_FALSE(fs::exists(service_ / "fabr" / "args.txt"));
}

// Receives what shellexec hands to the desktop.
class url_sink : public QObject
{
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // Found by its name: the text "open" passed to setUrlHandler must equal the name of this slot.
    void open(const QUrl& url) { opened.push_back(url); }
};

// The desktop's opener of the test: records what it is given and ends with `code`, on the
// path while it lives.
class stand_in_opener
{
public:
    stand_in_opener(const fs::path& folder, int code)
        : opened_(folder / "geopend.txt"), path_(qgetenv("PATH"))
    {
        fs::create_directories(folder / "bin");
        std::ofstream(folder / "bin" / "xdg-open")
            << "#!/bin/sh\necho \"$1\" >> '" << opened_.string() << "'\nexit " << code << "\n";
        fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString((folder / "bin").string()) + ":" + path_);
    }
    ~stand_in_opener() { qputenv("PATH", path_); }
    stand_in_opener(const stand_in_opener&) = delete;
    stand_in_opener& operator=(const stand_in_opener&) = delete;
    // One line for each time the script ran; empty when it never did.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> lines;
        std::ifstream in(opened_);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }

private:
    fs::path opened_;
    QByteArray path_;
};

TEST_F(service_start, shellexec_opens_documents_folders_and_web_links_only)
{
    test_gui_application();
    url_sink sink;
    // Also catches ftp and smb, which must not be opened: if one were passed on, it would land in
    // the sink and spoil the count instead of reaching the real desktop.
    for (const char* scheme : {"file", "https", "http", "mailto", "ftp", "smb"})
        QDesktopServices::setUrlHandler(scheme, &sink, "open");
    std::ofstream(root_ / "doc.txt") << "tekst";
    std::ofstream(root_ / "run.desktop") << "[Desktop Entry]\nType=Application\nExec=true\n";

    // A relative name is taken from the folder in the last argument, so this and the next call
    // must give the same URL.
    tarnok::shellexec("Open", "doc.txt", "", root_.string());
    tarnok::shellexec("Open", (root_ / "doc.txt").string());
    tarnok::shellexec("Open", root_.string());
    tarnok::shellexec("Open", "https://www.example.nl/help");
    // Without a scheme an address that starts with www is opened as http.
    tarnok::shellexec("Open", "www.example.nl");
    tarnok::shellexec("Open", "mailto:info@example.nl");
    // Programs, launchers and other links are passed over.
    tarnok::shellexec("Open", "fabr/start.exe", "/x", service_.string());
    // This file does exist, as does start.exe above, so they are passed over for their kind;
    // geen.txt is passed over because it is missing.
    tarnok::shellexec("Open", "run.desktop", "", root_.string());
    tarnok::shellexec("Open", "ftp://example.nl/x");
    tarnok::shellexec("Open", "smb://server/share");
    tarnok::shellexec("Open", "geen.txt", "", root_.string());

    // Taken off before the checks, since a failing ASSERT leaves the test at once.
    for (const char* scheme : {"file", "https", "http", "mailto", "ftp", "smb"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(sink.opened.size(), 6u);
    EXPECT_EQ(sink.opened[0],
              QUrl::fromLocalFile(QString::fromStdString((root_ / "doc.txt").string())));
    EXPECT_EQ(sink.opened[1], sink.opened[0]);
    EXPECT_EQ(sink.opened[2], QUrl::fromLocalFile(QString::fromStdString(root_.string())));
    EXPECT_EQ(sink.opened[3].toString(), "https://www.example.nl/help");
    EXPECT_EQ(sink.opened[4].scheme(), "http");
    EXPECT_EQ(sink.opened[5].scheme(), "mailto");
    EXPECT_FALSE(fs::exists(service_ / "fabr" / "args.txt"));
}

// An opener that finds no program for the file (xdg-open's "no method available", 3) or
// whose program fails (4): the user is told where the file is.
TEST_F(service_start, a_file_the_desktop_cannot_open_is_said_with_its_place)
{
    test_gui_application();
    tarnok::desktop_file_handler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
    std::ofstream(root_ / "werkmap.xlsx") << "x";
    {
        const stand_in_opener opener(root_ / "opener0", 0);
        tarnok::shellexec("open", (root_ / "werkmap.xlsx").string());
        // Runs the event loop long enough for a message to appear, as its absence is what is being
        // checked.
        QTest::qWait(1500);
        EXPECT_EQ(opener.opened(), std::vector<std::string>{(root_ / "werkmap.xlsx").string()});
        EXPECT_TRUE(prompts.questions.empty()) << "shown: nothing to say";
    }
    for (int code : {3, 4}) {
        SCOPED_TRACE(code);
        const stand_in_opener opener(root_ / ("opener" + std::to_string(code)), code);
        // The prompter serves both rounds, so the question of the first must go before the second
        // is counted. The answer is put ready beforehand because the question comes up while the
        // test is waiting.
        prompts.questions.clear();
        prompts.answer(ui::button::ok);
        tarnok::shellexec("open", (root_ / "werkmap.xlsx").string());
        QElapsedTimer waited;
        waited.start();
        // Waits with qWait and not with a sleep, so the event loop keeps running and the end of
        // the opener can be handled.
        while (prompts.questions.empty() && waited.elapsed() < 10000)
            QTest::qWait(50);
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].text,
                  (root_ / "werkmap.xlsx").string() +
                      "\rDit kan op deze computer niet worden geopend: er is geen programma "
                      "voor ingesteld.");
        EXPECT_EQ(prompts.questions[0].title, "Openen");
        EXPECT_EQ(opener.opened().size(), 1u);
    }
    QDesktopServices::unsetUrlHandler("file");
}

} // namespace

#include "service_start_test.moc"
