// Two real starts of the program: the second hands its file to the first and ends; the
// first records what it received through the observer its test build links in
// (handover.log in its temp folder).

#include "../qt_app.h"
#include "../sample_data_lock.h"
#include "app/startup/startup.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/named_mutex.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class handover_process_test : public testing::Test
{
protected:
    void SetUp() override
    {
        test_application();
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        for (const char* d : {"home", "config", "cache", "runtime", "tmp", "caller"})
            fs::create_directories(root_ / d);
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("HOME", path("home"));
        env_.insert("XDG_CONFIG_HOME", path("config"));
        env_.insert("XDG_CACHE_HOME", path("cache"));
        env_.insert("XDG_RUNTIME_DIR", path("runtime"));
        // The hand-over socket lies in the temp folder: one of its own per test.
        env_.insert("TMPDIR", path("tmp"));
        env_.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override
    {
        if (first_.state() != QProcess::NotRunning) {
            first_.kill();
            first_.waitForFinished();
        }
    }

    QString path(const char* sub) const { return QString::fromStdString((root_ / sub).string()); }
    fs::path log_file() const { return root_ / "cache" / "tarnok" / "temp" / "handover.log"; }

    std::string log() const
    {
        std::ifstream in(log_file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Waits for a line to appear in the log, as long as the process runs.
    bool wait_for_log(const std::string& line)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (log().find(line + "\n") != std::string::npos) return true;
            if (first_.state() == QProcess::NotRunning) return false;
            first_.waitForFinished(100);
        }
        return false;
    }

    // Both starts are made in the caller's folder "caller".
    void start_first(const QStringList& args = {})
    {
        first_.setProcessEnvironment(env_);
        first_.setWorkingDirectory(path("caller"));
        first_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first_.start(TARNOK_OBSERVED_PATH, args);
        ASSERT_TRUE(first_.waitForStarted());
        ASSERT_TRUE(wait_for_log("listening")) << log();
    }

    int run_second(const QStringList& args)
    {
        QProcess second;
        second.setProcessEnvironment(env_);
        second.setWorkingDirectory(path("caller"));
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(TARNOK_OBSERVED_PATH, args);
        EXPECT_TRUE(second.waitForFinished(60000));
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    int end_first()
    {
        ::kill(static_cast<pid_t>(first_.processId()), SIGTERM);
        EXPECT_TRUE(first_.waitForFinished(60000));
        return first_.exitStatus() == QProcess::NormalExit ? first_.exitCode() : -1;
    }

    sample_data_lock lock_; // first: held until the processes below are gone
    QTemporaryDir dir_;     // removed with the fixture
    fs::path root_;
    QProcessEnvironment env_;
    QProcess first_;
};

// The real start adds the Help menu to the menu builder, with the items of the start
// folder's installation: no service address there, so no update check or release notes.
TEST_F(handover_process_test, the_start_builds_the_help_menu)
{
    start_first();
    EXPECT_TRUE(wait_for_log("menu|Help|mnuRawHelp mnuWeb mnuTeamViewer mnuInfo ")) << log();
    EXPECT_EQ(end_first(), 0);
}

TEST_F(handover_process_test, a_second_start_hands_its_file_over_and_ends)
{
    start_first();
    const std::string caller = path("caller").toStdString();

    struct second_start
    {
        QStringList args;
        std::string request; // expected in the first's log; empty: only the raise
        std::string doform;
    };
    const second_start starts[] = {
        {{"/w/Mijn bestek.bst"},
         "request|bst:/w/Mijn bestek.bst|1",
         "doform|bestek1|/w/Mijn bestek.bst"},
        {{"/w/sjabloon.zpd"},
         "request|oApp.doform('bestek1','\"/w/sjabloon.zpd\", .t.')|1",
         "doform|bestek1|/w/sjabloon.zpd|.T."},
        {{"sub/Mijn bestek.bst"},
         "request|bst:" + caller + "/sub/Mijn bestek.bst|1",
         "doform|bestek1|" + caller + "/sub/Mijn bestek.bst"},
        // A bare name is placed by the running one's open.
        {{"Mijn bestek.bst"}, "request|bst:Mijn bestek.bst|1", "doform|bestek1|Mijn bestek.bst"},
        {{"/w/notes.txt"}, "", ""},
        {{}, "", ""},
    };
    for (const auto& s : starts) {
        fs::remove(log_file());
        EXPECT_EQ(run_second(s.args), 0);
        const std::string got = log();
        if (!s.request.empty()) {
            EXPECT_NE(got.find(s.request + "\n"), std::string::npos) << got;
            EXPECT_NE(got.find(s.doform + "\n"), std::string::npos) << got;
        } else {
            EXPECT_EQ(got.find("doform|"), std::string::npos) << got;
        }
        // Every second start asks the running one to come forward.
        EXPECT_NE(got.find("request|INITIATE|1\n"), std::string::npos) << got;
        EXPECT_EQ(got.find("listening"), std::string::npos) << "the second start went on";
    }

    // Any other text is refused.
    fs::remove(log_file());
    qputenv("TMPDIR", path("tmp").toUtf8());
    qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
    const std::string service = ipc::user_scoped_name(std::string(tarnok::handover_service));
    EXPECT_FALSE(ipc::send_request(service, "oApp.Destroy()"));
    EXPECT_FALSE(ipc::send_request(service, "/w/a.bst"));
    qunsetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(log().find("doform|"), std::string::npos) << log();

    EXPECT_EQ(end_first(), 0);
    EXPECT_NE(log().find("ended\n"), std::string::npos) << log();
}

// The program works in its temp folder: a relative path means the caller's folder, a bare
// name the document folder (here named by the INI file of the second argument).
TEST_F(handover_process_test, the_start_up_argument_is_opened_as_a_template_start)
{
    const fs::path caller = root_ / "caller";
    const fs::path docs = root_ / "docs";
    fs::create_directories(caller / "sub");
    fs::create_directories(docs);
    const fs::path ini = root_ / "eigen.ini";
    std::ofstream(ini) << "[zoekpaden]\ndata=" << SAMPLE_DATA_DIR << "\nbestek=" << docs.string()
                       << "\n";
    struct start_case
    {
        std::string argument;
        fs::path file; // made before the start, and the path the window is asked to open
    };
    const start_case cases[] = {
        {(root_ / "Eerste.BST").string(), root_ / "Eerste.BST"},
        {"./Eerste.BST", caller / "Eerste.BST"},
        {"sub/Tweede.bst", caller / "sub" / "Tweede.bst"},
        {"../Eerste.BST", root_ / "Eerste.BST"},
        {"Derde.bst", docs / "Derde.bst"},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.argument);
        std::ofstream(c.file) << "";
        fs::remove(log_file());
        start_first({QString::fromStdString(c.argument), "INI=" + QString::fromStdString(ini)});
        EXPECT_TRUE(wait_for_log("doform|bestek1|" + c.file.string() + "|.T.")) << log();
        EXPECT_EQ(end_first(), 0);
    }
}

TEST_F(handover_process_test, imp_sap_ends_without_the_event_loop)
{
    first_.setProcessEnvironment(env_);
    first_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first_.start(TARNOK_OBSERVED_PATH, {"imp_sap"});
    ASSERT_TRUE(first_.waitForFinished(60000));
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    EXPECT_EQ(log().find("listening"), std::string::npos) << log();
}

} // namespace
