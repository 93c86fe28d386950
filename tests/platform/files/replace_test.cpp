#include "platform/files/replace.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned mode_of(const fs::path& p)
{
    struct stat s
    {
    };
    ::stat(p.c_str(), &s);
    return s.st_mode & 07777;
}

std::size_t entries(const fs::path& folder)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The new content takes the old file's place with the old file's permissions, a new file
// gets what the umask allows, and a failure leaves the old file and no temporary file.
TEST(replace_file, KeepsThePermissionsAndLeavesNothingOnFailure)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    for (unsigned mode : {0600u, 0640u, 0604u, 0444u}) {
        SCOPED_TRACE(mode);
        const fs::path file = root / "werk.rsu";
        fs::remove(file);
        std::ofstream(file) << "oud";
        ::chmod(file.c_str(), mode);
        ASSERT_TRUE(files::replace_file(file, "nieuw"));
        EXPECT_EQ(read(file), "nieuw");
        EXPECT_EQ(mode_of(file), mode);
        EXPECT_EQ(entries(root), 1u);
    }
    const mode_t mask = ::umask(027);
    const fs::path fresh = root / "nieuw.rsx";
    ASSERT_TRUE(files::replace_file(fresh, "inhoud"));
    ::umask(mask);
    EXPECT_EQ(mode_of(fresh), 0640u);

    // A folder in the target's place, and a folder that is not there.
    fs::create_directories(root / "map.rsx" / "inhoud");
    EXPECT_FALSE(files::replace_file(root / "map.rsx", "x"));
    EXPECT_TRUE(fs::is_directory(root / "map.rsx" / "inhoud"));
    EXPECT_FALSE(files::replace_file(root / "weg" / "x.rsx", "x"));
    EXPECT_EQ(entries(root), 3u);
}

} // namespace

namespace {

// A new file never takes the place of one that is there, and leaves nothing behind when
// it cannot be made.
TEST(create_new_file, NeverReplacesAndLeavesNothingOnFailure)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path file = root / "calc20260304050607.cvs";
    EXPECT_EQ(files::create_new_file(file, "eerste"), files::new_file_result::created);
    EXPECT_EQ(files::create_new_file(file, "tweede"), files::new_file_result::exists);
    EXPECT_EQ(read(file), "eerste");
    EXPECT_EQ(entries(root), 1u);
    EXPECT_EQ(files::create_new_file(root / "weg" / "x.cvs", "x"), files::new_file_result::failed);
    EXPECT_EQ(entries(root), 1u);
}

} // namespace
