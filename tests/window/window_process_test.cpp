// Real starts of the program with the document window: a document named on the command
// line opens at start, one handed over by a second start opens in the running program,
// and the end closes both, leaving no lock behind.

#include "../app/sample_data_lock.h"
#include "document/lock_file.h"
#include "window_fixture.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace window_test;

// Runs the program as a separate process, so the tests see it only from outside: through its exit
// code and the lock files beside the documents.
class window_process_test : public window_fixture
{
protected:
    void SetUp() override
    {
        // The base class must go first: it provides root_ and sets XDG_CACHE_HOME in this process,
        // which the copy of the environment below takes over and then replaces with the run's own
        // folder.
        window_fixture::SetUp();
        for (const char* d : {"home", "config", "cache", "runtime", "tmp"})
            fs::create_directories(root_ / "run" / d);
        // The XDG rules want the runtime folder open to its owner only, and Qt checks its
        // permissions.
        fs::permissions(root_ / "run" / "runtime", fs::perms::owner_all);
        env_ = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, sub] : {std::pair{"HOME", "home"},
                                        {"XDG_CONFIG_HOME", "config"},
                                        {"XDG_CACHE_HOME", "cache"},
                                        {"XDG_RUNTIME_DIR", "runtime"},
                                        {"TMPDIR", "tmp"}})
            env_.insert(name, QString::fromStdString((root_ / "run" / sub).string()));
        // Lets the windows open without a display, whatever platform the caller's environment
        // names.
        env_.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test with the program still running; it is ended here before
        // the base class clears up.
        if (first_.state() != QProcess::NotRunning) {
            first_.kill();
            first_.waitForFinished();
        }
        window_fixture::TearDown();
    }

    // Waits while the program runs until `done` holds.
    bool wait_until(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(90000);
        while (!deadline.hasExpired()) {
            // Asked before the state of the process, so a condition that already holds counts even
            // if the program has just ended.
            if (done()) return true;
            if (first_.state() == QProcess::NotRunning) return false;
            // Serves as the pause between two looks, and lets QProcess notice the program's end,
            // as no event loop runs here.
            first_.waitForFinished(100);
        }
        return false;
    }

    static bool locked(const fs::path& doc) { return fs::exists(tarnok::lock_path(doc)); }

    sample_data_lock data_lock_;
    QProcessEnvironment env_;
    QProcess first_;
};

TEST_F(window_process_test, the_command_line_document_opens_and_a_second_start_hands_its_own_over)
{
    const fs::path first_doc = make_document("eerste");
    const fs::path second_doc = make_document("tweede");
    first_.setProcessEnvironment(env_);
    first_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first_.start(TARNOK_DOCUMENT_PROGRAM, {QString::fromStdString(first_doc.string())});
    ASSERT_TRUE(first_.waitForStarted());
    // The second start must wait for this; begun earlier, it could itself become the running
    // program.
    ASSERT_TRUE(wait_until([&] { return locked(first_doc); })) << "the start did not open it";

    QProcess second;
    second.setProcessEnvironment(env_);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(TARNOK_DOCUMENT_PROGRAM, {QString::fromStdString(second_doc.string())});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    // The second process may end before the first has opened the document, so the lock is waited
    // for, not looked up once.
    ASSERT_TRUE(wait_until([&] { return locked(second_doc); })) << "the hand-over did not open it";
    EXPECT_TRUE(locked(first_doc));

    ::kill(static_cast<pid_t>(first_.processId()), SIGTERM);
    ASSERT_TRUE(first_.waitForFinished(60000));
    // A SIGTERM left to its default action would show as CrashExit, so a normal exit with code 0
    // proves that the program handled the signal and closed itself.
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    // Looked up only after the process has ended, when it can no longer remove a lock.
    EXPECT_FALSE(locked(first_doc));
    EXPECT_FALSE(locked(second_doc));
}

} // namespace
