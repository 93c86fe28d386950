/*
 * Runs the mkdata program as a child process and checks what its caller sees: exit status, printed
 * text and written files. Each test puts together a command line and hands it to `run`, which goes
 * through the shell and returns the status with both output streams merged. Tests that need
 * folders get their paths from `scratch` and remove them before and after use. The expected
 * statuses are 0 for a good run, 1 for a fault in the data and 2 for wrong arguments.
 */
#include "folder_contents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct run_result
{
    int status;
    std::string out;
};

// Test processes may run side by side, so every scratch path is the process's own.
fs::path scratch(const std::string& name)
{
    return fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
}

// `env` is put in front of the command, so the shell sets it for that one child only.
run_result run(const std::string& args, const std::string& env = {})
{
    const auto log = scratch("mkdata_tool.log");
    const int rc = std::system(
        (env + " " + std::string(MKDATA_EXE) + " " + args + " >'" + log.string() + "' 2>&1")
            .c_str());
    std::ifstream in(log);
    // A child ended by a signal has no exit status and gives -1, which no test expects.
    run_result r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, {std::istreambuf_iterator<char>(in), {}}};
    fs::remove(log);
    return r;
}

TEST(MkdataTool, BuildsTheShippedFolder)
{
    const auto out = scratch("mkdata_tool_out");
    fs::remove_all(out);
    const auto r = run(std::string("'") + TARNOK_DATA_DIR + "' '" + out.string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(out / "index.dbf"));
    EXPECT_EQ(run(std::string("--check '") + TARNOK_DATA_DIR + "'").status, 0);
    fs::remove_all(out);
}

TEST(MkdataTool, TwoRunsGiveTheSameBytes)
{
    const auto one = scratch("mkdata_tool_one"), two = scratch("mkdata_tool_two");
    fs::remove_all(one);
    fs::remove_all(two);
    // Time zones a day apart: a date of the day of writing would differ.
    const std::string source = std::string("'") + TARNOK_DATA_DIR + "' '";
    // The sign in these zone names is inverted: GMT+12 is UTC-12 and GMT-14 is UTC+14. They lie 26
    // hours apart, so the local dates always differ.
    ASSERT_EQ(run(source + one.string() + "'", "TZ=Etc/GMT+12").status, 0);
    ASSERT_EQ(run(source + two.string() + "'", "TZ=Etc/GMT-14").status, 0);
    const auto first = folder_contents(one), second = folder_contents(two);
    fs::remove_all(one);
    fs::remove_all(two);
    EXPECT_EQ(first.size(), second.size());
    int indexes = 0;
    for (const auto& [name, bytes] : first) {
        if (fs::path(name).extension() == ".cdx") ++indexes;
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_TRUE(bytes == second.at(name)) << name << " differs between two runs";
    }
    // Without an index among the files the comparison would say nothing about them.
    EXPECT_GT(indexes, 0);
}

TEST(MkdataTool, FaultNamesFileAndLineAndFails)
{
    const auto dir = scratch("mkdata_tool_bad");
    fs::remove_all(dir);
    fs::create_directories(dir / "tables");
    std::ofstream(dir / "tables/nivo.txt")
        << "file nivo.dbf\nvariant vfp\nfield nummer N 2\nrows\n"
           "1\nabc\n";
    const auto r = run("--check '" + dir.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("nivo.txt:6:"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(MkdataTool, WrongArgumentsShowUsage)
{
    const auto r = run("only-one");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("usage"), std::string::npos);
}

} // namespace
