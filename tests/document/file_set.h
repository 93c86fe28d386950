#pragma once
// Working sets and document file sets of distinct bytes in a scratch folder, and their
// comparison file by file.

#include "document/container.h"
#include "tests/platform/zip/test_archives.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace doc_test {

namespace fs = std::filesystem;

using zip_test::slurp;
using zip_test::spit;

// Writes stem + suffix for the table's three files and the three of each companion named;
// each file's bytes name the file and `tag`, so that sets can be told apart.
inline void make_set(const std::string& stem, const std::vector<std::string>& companions,
                     const std::string& tag = "work", const std::string& main_ext = ".bst")
{
    for (auto s : {".cdx", ".fpt"})
        spit(stem + s, tag + s + std::string(300, 'x'));
    spit(stem + main_ext, tag + main_ext + std::string(3000, 't'));
    for (auto& c : companions)
        for (auto s : {".bwk", ".cdx", ".fpt"})
            spit(stem + c + s, tag + c + s);
}

// The files of a set by suffix ("" for none present).
inline std::map<std::string, std::string> read_set(const std::string& stem,
                                                   const std::string& main_ext = ".bst")
{
    std::map<std::string, std::string> m;
    for (auto& s : tarnok::working_set_suffixes()) {
        fs::path p = s == ".bst" ? fs::path(stem + main_ext) : fs::path(stem + s);
        if (fs::exists(p)) m[s] = slurp(p);
    }
    return m;
}

// Names in a folder, sorted.
inline std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> v;
    for (auto& e : fs::directory_iterator(folder))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

inline std::string zip_members(const fs::path& archive)
{
    fs::path list = fs::path(archive).concat(".list");
    std::string cmd = "unzip -Z1 '" + archive.string() + "' > '" + list.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string s = slurp(list);
    fs::remove(list);
    return s;
}

class scratch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        // The temp folder lies in the user's cache folder.
        temp = root / "cache" / "tarnok" / "temp";
        docs = root / "docs";
        fs::create_directories(temp);
        fs::create_directories(docs);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    }

    std::string work(const std::string& stem = "_WORK0001") const
    {
        return (temp / stem).string();
    }
    std::string doc(const std::string& stem = "Weg") const { return (docs / stem).string(); }

    QTemporaryDir dir; // removed with the fixture
    fs::path root, temp, docs;
};

} // namespace doc_test
