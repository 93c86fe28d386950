#include "platform/zip/archive.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

class zip_archive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        out = root / "out";
        fs::create_directory(out);
    }
    void TearDown() override
    {
        zipfile::testing::fail_add_after(-1);
    }

    // Everything below root except the given paths.
    std::vector<fs::path> files_outside(const fs::path& keep) const
    {
        std::vector<fs::path> found;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (!e.is_directory() && e.path().string().rfind(keep.string(), 0) != 0)
                found.push_back(e.path());
        return found;
    }

    // An archive written with libzip directly, so that names the writer never makes
    // (folders, "..", links) can be tried on the reader.
    struct member
    {
        std::string name;
        std::string bytes;
        bool link = false;
    };
    fs::path raw_archive(const std::string& file, const std::vector<member>& members)
    {
        fs::path p = root / file;
        int err = 0;
        zip_t* za = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(za, nullptr);
        for (auto& m : members) {
            // The library reads the bytes at zip_close, while `members` still lives.
            zip_source_t* src = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
            zip_int64_t i = zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(i, 0) << m.name;
            if (m.link)
                zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        }
        EXPECT_EQ(zip_close(za), 0);
        return p;
    }

    QTemporaryDir dir; // removed with the fixture
    fs::path root, out;
};

TEST_F(zip_archive, members_go_in_under_bare_names_and_come_out_equal)
{
    fs::create_directory(root / "src");
    spit(root / "src" / "_AB12CD34.bst", std::string("\x03table\0bytes", 12));
    spit(root / "src" / "_AB12CD34.fpt", std::string(1000, 'm'));
    spit(root / "src" / "_AB12CD34admi.bwk", "admi");
    auto w = zipfile::writer::create(root / "Weg.bst");
    ASSERT_TRUE(w);
    for (auto name : {"_AB12CD34.bst", "_AB12CD34.fpt", "_AB12CD34admi.bwk"})
        ASSERT_TRUE(w->add(root / "src" / name));
    ASSERT_TRUE(w->close());

    auto r = zipfile::unpack_all(root / "Weg.bst", out);
    ASSERT_EQ(r.status, zipfile::unpack_status::ok);
    ASSERT_EQ(r.files.size(), 3u);
    EXPECT_EQ(r.files[0].filename(), "_AB12CD34.bst");
    for (auto& f : r.files)
        EXPECT_EQ(slurp(f), slurp(root / "src" / f.filename())) << f;
    // The unzip tool sees plain top-level members, and no temporary file is left.
    std::string cmd =
        "unzip -Z1 '" + (root / "Weg.bst").string() + "' > '" + (root / "list.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(slurp(root / "list.txt"), "_AB12CD34.bst\n_AB12CD34.fpt\n_AB12CD34admi.bwk\n");
    for (auto& e : fs::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos);
}

TEST_F(zip_archive, target_is_replaced_only_by_a_closed_archive)
{
    spit(root / "a.bst", "new table");
    spit(root / "Weg.bst", "previous document");
    {
        auto w = zipfile::writer::create(root / "Weg.bst");
        ASSERT_TRUE(w->add(root / "a.bst"));
        // destroyed without close: an abandoned write
    }
    EXPECT_EQ(slurp(root / "Weg.bst"), "previous document");

    zipfile::testing::fail_add_after(1);
    auto w = zipfile::writer::create(root / "Weg.bst");
    EXPECT_TRUE(w->add(root / "a.bst"));
    EXPECT_FALSE(w->add(root / "a.bst"));
    zipfile::testing::fail_add_after(-1);
    EXPECT_FALSE(w->add(root / "missing.fpt"));
    EXPECT_TRUE(w->close());
    EXPECT_NE(slurp(root / "Weg.bst"), "previous document");
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(root))
        if (e.is_regular_file()) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Weg.bst", "a.bst"}));
}

TEST_F(zip_archive, an_archive_without_members_or_folder_fails)
{
    auto w = zipfile::writer::create(root / "Weg.bst");
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(fs::exists(root / "Weg.bst"));
    EXPECT_EQ(zipfile::writer::create(root / "no such folder" / "Weg.bst"), nullptr);
}

TEST_F(zip_archive, a_process_that_dies_while_writing_leaves_the_target_alone)
{
    spit(root / "a.bst", std::string(100000, 'x'));
    spit(root / "Weg.bst", "previous document");
    pid_t pid = fork();
    if (pid == 0) {
        auto w = zipfile::writer::create(root / "Weg.bst");
        w->add(root / "a.bst");
        _exit(0); // no close, no destructor
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(slurp(root / "Weg.bst"), "previous document");
}

TEST_F(zip_archive, plain_files_and_missing_files_are_no_zip)
{
    spit(root / "plain.bst", std::string("\x03\x7c\x0c\x1b", 4) + std::string(60, '\0'));
    EXPECT_EQ(zipfile::unpack_all(root / "plain.bst", out).status,
              zipfile::unpack_status::not_zip);
    EXPECT_EQ(zipfile::unpack_all(root / "missing.bst", out).status,
              zipfile::unpack_status::not_zip);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(zip_archive, truncated_and_corrupt_archives_are_damaged)
{
    fs::path good = raw_archive(
        "good.bst", {{"a.bst", std::string(5000, 'a')}, {"a.fpt", std::string(5000, 'b')}});
    std::string bytes = slurp(good);
    spit(root / "truncated.bst", bytes.substr(0, bytes.size() / 2));
    std::string flipped = bytes;
    flipped[60] ^= 0x55; // inside the first member's data: its CRC no longer holds
    spit(root / "flipped.bst", flipped);
    for (auto name : {"truncated.bst", "flipped.bst"}) {
        fs::path f = out / name;
        fs::create_directory(f);
        EXPECT_EQ(zipfile::unpack_all(root / name, f).status, zipfile::unpack_status::damaged)
            << name;
    }
}

TEST_F(zip_archive, members_that_would_leave_the_folder_are_never_written)
{
    struct row
    {
        const char* why;
        member m;
    };
    const row rows[] = {
        {"parent folder", {"../x.bst", "evil"}},
        {"absolute path", {"/tmp/x_zip_slip.bst", "evil"}},
        {"folder part", {"a/b.bst", "evil"}},
        {"backslash folder", {"a\\b.bst", "evil"}},
        {"drive", {"C:x.bst", "evil"}},
        {"dots alone", {"..", "evil"}},
        {"link", {"x.bst", "/etc/passwd", true}},
        {"folder entry", {"sub/", ""}},
    };
    for (auto& r : rows) {
        fs::path a = raw_archive("evil.zip", {r.m, {"ok.fpt", "fine"}});
        fs::path f = out / "x";
        fs::create_directory(f);
        auto res = zipfile::unpack_all(a, f);
        EXPECT_EQ(res.status, zipfile::unpack_status::ok) << r.why;
        ASSERT_EQ(res.refused.size(), 1u) << r.why;
        EXPECT_EQ(res.files, std::vector<fs::path>{f / "ok.fpt"}) << r.why;
        EXPECT_EQ(files_outside(out), std::vector<fs::path>{a}) << r.why;
        EXPECT_FALSE(fs::exists("/tmp/x_zip_slip.bst"));
        fs::remove_all(f);
    }
}

TEST_F(zip_archive, an_existing_file_or_planted_link_is_not_written_through)
{
    spit(root / "victim", "keep");
    fs::path a = raw_archive("c.zip", {{"a.bst", "new"}, {"b.bst", "new"}});
    spit(out / "a.bst", "old");
    fs::create_symlink(root / "victim", out / "b.bst");
    auto res = zipfile::unpack_all(a, out);
    EXPECT_EQ(res.refused, (std::vector<std::string>{"a.bst", "b.bst"}));
    EXPECT_EQ(slurp(out / "a.bst"), "old");
    EXPECT_EQ(slurp(root / "victim"), "keep");
}

TEST_F(zip_archive, a_link_stored_by_the_zip_tool_is_refused)
{
    spit(root / "target.txt", "secret");
    fs::create_symlink(root / "target.txt", root / "link.bst");
    spit(root / "real.bst", "table");
    std::string cmd = "cd '" + root.string() + "' && zip -q -y tool.zip link.bst real.bst";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto res = zipfile::unpack_all(root / "tool.zip", out);
    EXPECT_EQ(res.status, zipfile::unpack_status::ok);
    EXPECT_EQ(res.refused, std::vector<std::string>{"link.bst"});
    EXPECT_EQ(res.files, std::vector<fs::path>{out / "real.bst"});
}

TEST(zip_member_names, plain_names_only)
{
    EXPECT_TRUE(zipfile::plain_member_name("Project 12-03-2024admi.bwk"));
    EXPECT_TRUE(zipfile::plain_member_name("X.zpd"));
    EXPECT_FALSE(zipfile::plain_member_name(""));
    EXPECT_FALSE(zipfile::plain_member_name("."));
    EXPECT_FALSE(zipfile::plain_member_name("a..bst"));
}

} // namespace
