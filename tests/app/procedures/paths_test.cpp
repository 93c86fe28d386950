/*
 * Checks the replacing of one file by another, the form of generated ids and the folders for
 * temporary files and documents. The rename tests work on real files in a temporary folder of
 * their own and read the content back, since a target that merely exists could still be the old
 * one.
 */
#include "app/procedures/paths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& content)
{
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // file before the function returns.
    std::ofstream(p) << content;
}

// A file that cannot be opened reads as an empty string.
std::string read(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(renamefile, moves_and_replaces_the_target)
{
    QTemporaryDir dir;
    const fs::path src = fs::path(dir.path().toStdString()) / "bestek.dbf";
    const fs::path dst = fs::path(dir.path().toStdString()) / "bestek.bak";
    write(src, "nieuw");
    write(dst, "oud");
    tarnok::renamefile(src.string(), dst.string());
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(read(dst), "nieuw");
}

TEST(renamefile, missing_source_only_removes_the_target)
{
    QTemporaryDir dir;
    const fs::path src = fs::path(dir.path().toStdString()) / "weg.dbf";
    const fs::path dst = fs::path(dir.path().toStdString()) / "weg.bak";
    write(dst, "oud");
    // The source was never made: the old target goes although nothing takes its place.
    tarnok::renamefile(src.string(), dst.string());
    EXPECT_FALSE(fs::exists(dst));
}

TEST(renamefile, keeps_the_source_when_the_copy_fails)
{
    QTemporaryDir dir;
    const fs::path src = fs::path(dir.path().toStdString()) / "blijft.dbf";
    write(src, "inhoud");
    // The folder geen/map does not exist, so no copy can be made there and the source is the one
    // copy left.
    tarnok::renamefile(src.string(), (fs::path(dir.path().toStdString()) / "geen/map/x").string());
    EXPECT_EQ(read(src), "inhoud");
}

TEST(createguid, upper_case_groups_without_braces)
{
    const std::string a = tarnok::createguid();
    const std::string b = tarnok::createguid();
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits: the dashes fall at 8, 8 + 1 + 4 = 13, 18 and 23, and
        // the length is 32 + 4 = 36.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = a[i];
        EXPECT_TRUE(dash ? c == '-' : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << a;
    }
    EXPECT_NE(a, b);
}

TEST(gettemppad, exists_without_trailing_separator)
{
    const std::string temp = tarnok::gettemppad();
    ASSERT_FALSE(temp.empty());
    EXPECT_NE(temp.back(), '/');
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_NE(tarnok::getmydocuments().back(), '/');
}

} // namespace
