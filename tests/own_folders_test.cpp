// The folders every test process is given before its tests: six of its own under one root,
// the user's alone but for the temp folder, the program's temp folder among them; a process
// started without them makes them in the temp folder it was given and removes them at its
// end, one started by a test process keeps those it was handed.

#include "platform/files/folders.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 6> variables{
    "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};

// Set by the test below for its child runs: the folder the child's root must lie in, and
// for a child handed its folders, the working folder it must have kept.
constexpr const char* expected_base = "OWN_FOLDERS_EXPECTED_BASE";
constexpr const char* expected_work = "OWN_FOLDERS_EXPECTED_WORK";

TEST(own_folders, this_process_has_six_private_folders_under_one_root)
{
    const char* root = std::getenv("TARNOK_OWN_FOLDERS");
    ASSERT_NE(root, nullptr);
    std::set<fs::path> seen;
    for (const char* v : variables) {
        const char* value = std::getenv(v);
        ASSERT_NE(value, nullptr) << v;
        const fs::path folder(value);
        EXPECT_EQ(folder.parent_path(), fs::path(root)) << v;
        EXPECT_TRUE(fs::is_directory(folder)) << v;
        const fs::perms mode = fs::status(folder).permissions();
        if (std::string_view(v) == "TMPDIR")
            EXPECT_EQ(mode, fs::perms::all | fs::perms::sticky_bit) << v << ": as the system's";
        else
            EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_all) << v << ": the user's alone";
        EXPECT_TRUE(seen.insert(folder).second) << v << " shares its folder";
    }
    const std::string cache = std::getenv("XDG_CACHE_HOME");
    EXPECT_TRUE(files::temp_folder().string().starts_with(cache + "/"))
        << files::temp_folder() << " is not in the own cache folder";
    EXPECT_EQ(QDir::tempPath().toStdString(), std::getenv("TMPDIR"));
    if (const char* base = std::getenv(expected_base)) {
        EXPECT_EQ(fs::path(root).parent_path(), fs::path(base));
    }
    // A file named without a folder stays this process's own.
    const char* kept = std::getenv(expected_work);
    EXPECT_EQ(fs::current_path(), kept ? fs::path(kept) : fs::path(root) / "work");
}

struct child_case
{
    const char* why;
    bool handed;       // started with a test process's folders
    bool folders_stay; // what lies in the base after the run
};

TEST(own_folders, a_run_removes_the_folders_it_made_and_keeps_those_it_was_handed)
{
    for (const child_case& c : {child_case{"a process of its own", false, false},
                                child_case{"a process a test started", true, true}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path base = dir.path().toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("TARNOK_OWN_FOLDERS");
        env.insert("TMPDIR", dir.path());
        if (c.handed) {
            // Folders as a parent test process hands them on.
            const fs::path handed = base / "handed";
            for (const char* v : variables) {
                fs::create_directories(handed / v);
                fs::permissions(handed / v, std::string_view(v) == "TMPDIR"
                                                ? fs::perms::all | fs::perms::sticky_bit
                                                : fs::perms::owner_all);
                env.insert(v, QString::fromStdString((handed / v).string()));
            }
            env.insert("TARNOK_OWN_FOLDERS", QString::fromStdString(handed.string()));
            env.insert(expected_base, QString::fromStdString(base.string()));
            env.insert(expected_work, QString::fromStdString(fs::current_path().string()));
        } else {
            env.insert(expected_base, dir.path());
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                    {"--gtest_filter=own_folders.this_process_*"});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.why;
        EXPECT_EQ(child.exitCode(), 0) << c.why << ":\n"
                                       << child.readAllStandardOutput().toStdString();
        EXPECT_EQ(fs::is_empty(base), !c.folders_stay) << c.why;
    }
}

} // namespace
