/*
 * Tests the zip writer and reader of zipfile against real files in a temporary folder. Archives
 * come from the writer itself, from libzip directly, from the zip tool or from the helpers in
 * zip_test, and are then unpacked and compared byte for byte or checked for what was refused. A
 * writer must be closed before its target changes, so several tests drop or kill one halfway and
 * look at what is left. Tests of memory, disk use and process limits run the unpack in a child
 * process and read back a short text report.
 */
#include "platform/zip/archive.h"

#include "tests/platform/zip/test_archives.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using zip_test::slurp;
using zip_test::spit;
using zip_test::with_first_member_headers;

class zip_archive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty root.
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        out = root / "out";
        fs::create_directory(out);
    }
    // Switches the forced failure off again, also when a test stops at an ASSERT before doing so
    // itself; the setting lives outside the fixture and would reach the next test.
    void TearDown() override { zipfile::testing::fail_add_after(-1); }

    // Everything below root except the given paths.
    std::vector<fs::path> files_outside(const fs::path& keep) const
    {
        // The path to keep is compared as a text prefix, so passing 'out' leaves off that folder
        // and everything below it.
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
        bool stored = false;
    };
    // Uses EXPECT rather than ASSERT because it returns a value, and an ASSERT would need a void
    // function.
    fs::path raw_archive(const std::string& file, const std::vector<member>& members)
    {
        fs::path p = root / file;
        int err = 0;
        // ZIP_TRUNCATE starts from an empty archive, so a loop can reuse one file name without
        // keeping members of the previous round.
        zip_t* za = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(za, nullptr);
        for (auto& m : members) {
            // The library reads the bytes at zip_close, while `members` still lives.
            zip_source_t* src = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
            // Once added, the source belongs to the archive and is not freed here. The final 0
            // given to zip_source_buffer leaves the bytes themselves with the caller.
            zip_int64_t i = zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(i, 0) << m.name;
            if (m.stored) zip_set_file_compression(za, i, ZIP_CM_STORE, 0);
            // A link in a zip is a member whose data is the target path. The Unix mode in the
            // upper 16 bits of the external attributes is what marks it as a link.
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
    // The length is given because the text holds a zero byte; without it the string would end
    // after "table". It counts 1 + 5 + 1 + 5 = 12 bytes.
    spit(root / "src" / "_AB12CD34.bst", std::string("\x03table\0bytes", 12));
    spit(root / "src" / "_AB12CD34.fpt", std::string(1000, 'm'));
    spit(root / "src" / "_AB12CD34admi.bwk", "admi");
    auto w = zipfile::writer::create(root / "Weg.bst");
    ASSERT_TRUE(w);
    for (auto name : {"_AB12CD34.bst", "_AB12CD34.fpt", "_AB12CD34admi.bwk"})
        ASSERT_TRUE(w->add(root / "src" / name));
    ASSERT_TRUE(w->close());

    auto r = zipfile::unpack_all(root / "Weg.bst", out);
    // Asserted, as is the count below, because files[0] is read next.
    ASSERT_EQ(r.status, zipfile::unpack_status::ok);
    ASSERT_EQ(r.files.size(), 3u);
    EXPECT_EQ(r.files[0].filename(), "_AB12CD34.bst");
    for (auto& f : r.files)
        EXPECT_EQ(slurp(f), slurp(root / "src" / f.filename())) << f;
    // The unzip tool sees plain top-level members, and no temporary file is left.
    std::string cmd =
        "unzip -Z1 '" + (root / "Weg.bst").string() + "' > '" + (root / "list.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The listing has one name per line in the order of the add calls, without the "src" folder
    // the files came from.
    EXPECT_EQ(slurp(root / "list.txt"), "_AB12CD34.bst\n_AB12CD34.fpt\n_AB12CD34admi.bwk\n");
    for (auto& e : fs::directory_iterator(root))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos);
}

// A writer that dies before its close leaves its temporary file; the holder of the
// target removes it later, and only the writers' files of that target.
TEST_F(zip_archive, leftovers_of_a_dead_writer_are_removed_and_nothing_else)
{
    spit(root / "a.bst", "new table");
    spit(root / "Weg.bst", "previous document");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child reports through its exit code whether the add worked; the parent checks that
        // it is 0 before it looks for the leftover.
        auto w = zipfile::writer::create(root / "Weg.bst");
        if (!w || !w->add(root / "a.bst")) std::_Exit(1);
        std::_Exit(0); // gone without its destructor, as a killed save is
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(root))
        if (e.path().filename().string().ends_with(".part")) left.push_back(e.path().filename());
    // One add leaves one temporary file. Its name starts with a dot and the target's name, which
    // is how a later cleanup can tell whose it is.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".Weg.bst.tarnok-", 0), 0u) << left[0];

    // The cases vary name and content separately: under the earlier name form a file goes only if
    // its content could be a begun archive, so "download" stays while "PK.." goes.
    struct name_case
    {
        const char* why;
        std::string name, bytes;
        bool removed;
    };
    const name_case cases[] = {
        {"the library's file beside ours", ".Weg.bst.tarnok-ab12cd34.part.Xy9AbC", "PK", true},
        {"our earlier name, empty", ".Weg.bst.ab12cd34.part", "", true},
        {"our earlier name, an archive begun", ".Weg.bst.ab12cd34.part", "PK\x03\x04..", true},
        {"the earlier name holding something else", ".Weg.bst.ab12cd34.part", "download", false},
        {"another document's", ".Weg2.bst.tarnok-ab12cd34.part", "", false},
        {"a tag of another length", ".Weg.bst.tarnok-ab12cd3.part", "", false},
        {"a tag in capitals", ".Weg.bst.tarnok-AB12CD34.part", "", false},
        {"the document itself", "Weg.bst", "previous document", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path other = root / "zijmap";
        fs::create_directories(other);
        // The document exists in each case, so the cleanup runs beside a real target. The last row
        // writes this same file again and expects it to stay.
        spit(other / "Weg.bst", "previous document");
        spit(other / c.name, c.bytes);
        zipfile::remove_leftovers(other / "Weg.bst");
        EXPECT_EQ(fs::exists(other / c.name), !c.removed);
        fs::remove_all(other);
    }
    // Now the file that the killed child really left, with the document and the member's source
    // beside it as files that must survive.
    zipfile::remove_leftovers(root / "Weg.bst");
    EXPECT_FALSE(fs::exists(root / left[0]));
    EXPECT_EQ(slurp(root / "Weg.bst"), "previous document");
    EXPECT_EQ(slurp(root / "a.bst"), "new table");
}

// Follows a target through an abandoned write, failed adds and a close; the old content may go
// only at the close.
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

    // Lets one add succeed and makes the next fail, which matches the true and false expected
    // below.
    zipfile::testing::fail_add_after(1);
    auto w = zipfile::writer::create(root / "Weg.bst");
    EXPECT_TRUE(w->add(root / "a.bst"));
    EXPECT_FALSE(w->add(root / "a.bst"));
    // Switched off before the next add, so that its failure comes from the missing file and not
    // from the forced one.
    zipfile::testing::fail_add_after(-1);
    EXPECT_FALSE(w->add(root / "missing.fpt"));
    // Failed adds do not spoil the writer: the one member that went in is enough for a successful
    // close.
    EXPECT_TRUE(w->close());
    EXPECT_NE(slurp(root / "Weg.bst"), "previous document");
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(root))
        if (e.is_regular_file()) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // Sorted by byte value, capitals come before small letters. An exact list also proves that
    // neither writer left a temporary file.
    EXPECT_EQ(left, (std::vector<std::string>{"Weg.bst", "a.bst"}));
}

TEST_F(zip_archive, an_archive_without_members_or_folder_fails)
{
    auto w = zipfile::writer::create(root / "Weg.bst");
    // With no member added, close reports failure and creates no target. A missing parent folder
    // is reported earlier, by create returning null.
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(fs::exists(root / "Weg.bst"));
    EXPECT_EQ(zipfile::writer::create(root / "no such folder" / "Weg.bst"), nullptr);
}

TEST_F(zip_archive, a_process_that_dies_while_writing_leaves_the_target_alone)
{
    spit(root / "a.bst", std::string(100000, 'x'));
    spit(root / "Weg.bst", "previous document");
    // The fork gives the writer a process of its own to die in. _exit skips its destructor, so the
    // old document has to survive without any cleanup.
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
    // 64 bytes without a zip signature; the explicit length of 4 and the fill of zero bytes make
    // it a binary file, not text.
    spit(root / "plain.bst", std::string("\x03\x7c\x0c\x1b", 4) + std::string(60, '\0'));
    EXPECT_EQ(zipfile::unpack_all(root / "plain.bst", out).status,
              zipfile::unpack_status::not_zip);
    // A file that does not exist gives the same status as one that is no zip, so a caller cannot
    // tell the two apart by status.
    EXPECT_EQ(zipfile::unpack_all(root / "missing.bst", out).status,
              zipfile::unpack_status::not_zip);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(zip_archive, truncated_and_corrupt_archives_are_damaged)
{
    fs::path good = raw_archive(
        "good.bst", {{"a.bst", std::string(5000, 'a')}, {"a.fpt", std::string(5000, 'b')}});
    std::string bytes = slurp(good);
    // The directory of a zip stands at its end, so the first half has lost it while the signature
    // at the start is still there. That makes it damaged rather than not_zip.
    spit(root / "truncated.bst", bytes.substr(0, bytes.size() / 2));
    std::string flipped = bytes;
    flipped[60] ^= 0x55; // inside the first member's data: its CRC no longer holds
    spit(root / "flipped.bst", flipped);
    for (auto name : {"truncated.bst", "flipped.bst"}) {
        // Each archive gets a folder of its own, named after it, so what one unpack does cannot
        // affect the other.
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
    // Each bad member travels with a good one, ok.fpt: a refusal must skip that member alone and
    // leave the status ok.
    for (auto& r : rows) {
        fs::path a = raw_archive("evil.zip", {r.m, {"ok.fpt", "fine"}});
        fs::path f = out / "x";
        fs::create_directory(f);
        auto res = zipfile::unpack_all(a, f);
        EXPECT_EQ(res.status, zipfile::unpack_status::ok) << r.why;
        ASSERT_EQ(res.refused.size(), 1u) << r.why;
        EXPECT_EQ(res.files, std::vector<fs::path>{f / "ok.fpt"}) << r.why;
        // The archive is the one file expected outside 'out'.
        EXPECT_EQ(files_outside(out), std::vector<fs::path>{a}) << r.why;
        // Looked at in each round, though the row with the absolute path is the one that could
        // create it.
        EXPECT_FALSE(fs::exists("/tmp/x_zip_slip.bst"));
        // Removed so that the next row starts empty; ok.fpt would otherwise be there already and
        // be refused.
        fs::remove_all(f);
    }
}

// This reader refuses a member whose name is taken, be it by a file or a link, and keeps what is
// there. unpack_any differs: it replaces a planted link with the new file.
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
    // With -y the zip tool stores the link itself; without it the tool would follow the link and
    // pack the target's content as a plain file.
    std::string cmd = "cd '" + root.string() + "' && zip -q -y tool.zip link.bst real.bst";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto res = zipfile::unpack_all(root / "tool.zip", out);
    EXPECT_EQ(res.status, zipfile::unpack_status::ok);
    EXPECT_EQ(res.refused, std::vector<std::string>{"link.bst"});
    EXPECT_EQ(res.files, std::vector<fs::path>{out / "real.bst"});
}

// Bytes that shrink as tables do, with stretches that do not.
std::string table_like(std::size_t size)
{
    std::string s;
    // A fixed start value makes the bytes depend on the size alone, so a failing test can be
    // repeated with the same data.
    unsigned x = 12345;
    while (s.size() < size) {
        // The number runs from 10000 to 17918, so it has five digits throughout. A round adds 3 +
        // 5 + 60 bytes here and 8 below, 76 in all.
        s += " 23" + std::to_string(10000 + s.size() % 7919) + std::string(60, ' ');
        // Eight bytes that hardly compress. The shift by 24 takes the top byte of the 32-bit
        // state, because the low bits of such a generator repeat quickly.
        for (int i = 0; i < 8; ++i)
            s.push_back(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
    }
    // Whole rounds overshoot, so the end is cut: for a size of 100, two rounds give 152 bytes and
    // 52 go.
    s.resize(size);
    return s;
}

TEST_F(zip_archive, a_large_archive_is_one_that_other_zip_readers_take_and_we_read_theirs)
{
    fs::create_directory(root / "src");
    // The odd 777 bytes keep the size off any round block length, so the last piece handled is a
    // partial one.
    const std::string table = table_like(5 * 1024 * 1024 + 777);
    spit(root / "src" / "_W.bst", table);
    spit(root / "src" / "_W.fpt", std::string(1500000, 'm'));
    spit(root / "src" / "_W.cdx", "");
    auto w = zipfile::writer::create(root / "Weg.bst");
    for (auto name : {"_W.bst", "_W.fpt", "_W.cdx"})
        ASSERT_TRUE(w->add(root / "src" / name));
    ASSERT_TRUE(w->close());
    // The table has 5243657 bytes, so the archive must stay below 1310914. Only 8 of every 76
    // table bytes resist compression, which leaves ample room.
    EXPECT_LT(fs::file_size(root / "Weg.bst"), table.size() / 4) << "the members are deflated";

    const std::string archive = (root / "Weg.bst").string();
    // Exit code 0 means that unzip read each member and found its CRC right.
    EXPECT_EQ(std::system(("unzip -tqq '" + archive + "'").c_str()), 0);
    // Python's own reader checks the CRCs, that the members are deflated, and that the table
    // equals the source file passed as second argument.
    const std::string python = "/usr/bin/python3 -c \"import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "assert z.testzip() is None\n"
                               "assert all(i.compress_type == zipfile.ZIP_DEFLATED for i in "
                               "z.infolist())\n"
                               "assert z.read('_W.bst') == open(sys.argv[2], 'rb').read()\" '" +
                               archive + "' '" + (root / "src" / "_W.bst").string() + "'";
    EXPECT_EQ(std::system(python.c_str()), 0);

    // The zip tool's own deflate, at its default and best level, comes back as well.
    for (const char* level : {"-6", "-9"}) {
        // The zip tool updates an archive that already exists, so the one of the previous level
        // has to go first.
        fs::remove(root / "tool.zip");
        const std::string cmd = "cd '" + (root / "src").string() + "' && zip -q " + level + " '" +
                                (root / "tool.zip").string() + "' _W.bst _W.fpt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        for (const fs::path& a : {root / "Weg.bst", root / "tool.zip"}) {
            // Emptied before each unpack, since names that are already there would be refused.
            fs::remove_all(out);
            fs::create_directory(out);
            auto r = zipfile::unpack_all(a, out);
            ASSERT_EQ(r.status, zipfile::unpack_status::ok) << a << level;
            // Compared inside EXPECT_TRUE so that a difference does not print megabytes of
            // content.
            for (auto& f : r.files)
                EXPECT_TRUE(slurp(f) == slurp(root / "src" / f.filename())) << a << f;
        }
    }
}

TEST_F(zip_archive, a_member_that_does_not_match_its_crc_or_size_is_damaged)
{
    spit(root / "big.bst", table_like(2 * 1024 * 1024 + 5));
    {
        auto w = zipfile::writer::create(root / "ours.bst");
        ASSERT_TRUE(w->add(root / "big.bst"));
        ASSERT_TRUE(w->close());
    }
    // Stored without compression, so the checks are also tried on data that needs no inflating.
    // Its content is not kept as a file under root.
    raw_archive("stored.bst", {{"a.bst", table_like(70000), false, true}});
    // Members of one archive are inflated side by side: the damaged first one fails the
    // whole, and its file is not left.
    spit(root / "big.fpt", table_like(300000));
    spit(root / "big.cdx", table_like(100000));
    {
        auto w = zipfile::writer::create(root / "three.bst");
        for (const char* name : {"big.bst", "big.fpt", "big.cdx"})
            ASSERT_TRUE(w->add(root / name));
        ASSERT_TRUE(w->close());
    }
    struct row
    {
        const char* why;
        // Bits to flip in the CRC of the first member's headers; 0 leaves it as it is.
        std::uint32_t crc_xor;
        // Added to the size that the headers state; the data itself is not changed.
        int size_delta;
    };
    const row rows[] = {
        {"CRC off by a bit", 1, 0},
        {"size one byte short", 0, -1},
        {"size one byte long", 0, 1},
    };
    for (const char* archive : {"ours.bst", "stored.bst", "three.bst"}) {
        const std::string bytes = slurp(root / archive);
        fs::path f = out / "unchanged";
        fs::create_directory(f);
        // The unchanged archive must unpack first. Without that, a damaged status below could come
        // from the archive and not from the altered header.
        const auto whole = zipfile::unpack_all(root / archive, f);
        EXPECT_EQ(whole.status, zipfile::unpack_status::ok)
            << archive << ": the headers are read as written";
        // Compares the members that have a source file under root; a.bst of stored.bst has none
        // and is passed over.
        for (const auto& file : whole.files)
            if (fs::exists(root / file.filename())) {
                EXPECT_TRUE(slurp(file) == slurp(root / file.filename())) << archive << file;
            }
        for (auto& r : rows) {
            spit(root / "changed.bst", with_first_member_headers(bytes, r.crc_xor, r.size_delta));
            // Each altered copy starts in an empty folder, so a file of an earlier unpack cannot
            // be taken for one this run left.
            fs::remove_all(f);
            fs::create_directory(f);
            const auto damaged = zipfile::unpack_all(root / "changed.bst", f);
            EXPECT_EQ(damaged.status, zipfile::unpack_status::damaged) << archive << ": " << r.why;
            // Both unpacks use the same folder, so the first path of the good run is also where
            // the damaged member would have been written. It must be gone from disk and absent
            // from the result.
            if (!whole.files.empty()) {
                EXPECT_FALSE(fs::exists(whole.files.front())) << archive << ": " << r.why;
                EXPECT_TRUE(std::find(damaged.files.begin(), damaged.files.end(),
                                      whole.files.front()) == damaged.files.end());
            }
        }
        fs::remove_all(f);
    }
}

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t gib = 1024 * mib;

// What an unpack in a child process gave: its status, files, and what is left in `f`.
std::string unpack_report(const fs::path& archive, const fs::path& f,
                          const zipfile::unpack_limits& limits = {})
{
    // Outcome, file count and folder count go into one line of text, so that a child process can
    // hand them to its parent. The last number counts what is on disk, whatever the result claims.
    const auto r = zipfile::unpack_all(archive, f, limits);
    const char* status = r.status == zipfile::unpack_status::ok        ? "ok"
                         : r.status == zipfile::unpack_status::damaged ? "damaged"
                                                                       : "not_zip";
    return std::string(status) + " files=" + std::to_string(r.files.size()) +
           " left=" + std::to_string(std::distance(fs::directory_iterator(f), {}));
}

// The limits are checked against what the headers announce, before any member is opened for
// writing.
TEST_F(zip_archive, a_container_over_its_limits_is_refused_before_a_byte_is_written)
{
    struct row
    {
        const char* why;
        std::vector<zip_test::zip_member> members;
        zipfile::unpack_limits limits;
    };
    // Each row passes one limit. In the second, two members of 600 KiB fit one by one, but their
    // 1228800 bytes exceed the 1048576 allowed; in the third, four small members meet a limit of
    // three.
    const std::vector<row> rows = {
        {"a member of a gigabyte", {{"bomb.bst", "", gib}}, {}},
        {"members that pass the limit together",
         {{"a.bst", "", 600 * 1024}, {"a.fpt", "", 600 * 1024}},
         {mib, 1000}},
        {"more members than the limit",
         {{"a.bst", "1"}, {"b.bst", "2"}, {"c.bst", "3"}, {"d.bst", "4"}},
         {mib, 3}},
    };
    for (const auto& r : rows) {
        zip_test::write_archive(root / "bomb.zip", r.members);
        // The file itself stays small although it announces a gigabyte, so its size on disk gives
        // no reason to refuse it.
        EXPECT_LT(fs::file_size(root / "bomb.zip"), 8 * mib) << r.why;
        const auto run = zip_test::in_child(
            out, [&] { return unpack_report(root / "bomb.zip", out, r.limits); });
        EXPECT_EQ(run.report, "damaged files=0 left=0") << r.why;
        // The peak is measured during the run: 0 means that nothing was written even for a moment,
        // which the final count of files could not show.
        EXPECT_EQ(run.peak_folder_bytes, 0u) << r.why;
        EXPECT_LT(run.peak_kb, 300u * 1024) << r.why;
    }
}

TEST_F(zip_archive, members_stream_to_their_files_a_few_at_a_time)
{
    // A member of 400 MB and some small ones: never more than a few buffers in memory.
    std::vector<zip_test::zip_member> members = {{"big.bst", "", 400 * mib}};
    // Sizes run from 5000 to 5039, so each small member has a length of its own and m39.fpt can be
    // checked for exactly 5039 bytes.
    for (int i = 0; i < 40; ++i)
        members.push_back({"m" + std::to_string(i) + ".fpt", std::string(5000 + i, 'x')});
    zip_test::write_archive(root / "big.zip", members);
    const auto run = zip_test::in_child(out, [&] { return unpack_report(root / "big.zip", out); });
    // One big member and 40 small ones make 41. The default limits therefore have to admit 400
    // MiB, while the test above expects them to refuse a gigabyte.
    EXPECT_EQ(run.report, "ok files=41 left=41");
    // A quarter of the big member's size, so a reader that held it whole in memory would fail
    // here.
    EXPECT_LT(run.peak_kb, 100u * 1024);
    EXPECT_EQ(fs::file_size(out / "big.bst"), 400 * mib);
    EXPECT_EQ(slurp(out / "m39.fpt"), std::string(5039, 'x'));
}

TEST_F(zip_archive, a_member_that_inflates_past_its_headers_stops_there)
{
    zip_test::write_archive(root / "bomb.zip", {{"bomb.bst", "", gib}, {"a.fpt", "memo"}});
    // The headers promise a megabyte; the data holds a gigabyte.
    spit(root / "liar.zip", with_first_member_headers(slurp(root / "bomb.zip"), 0,
                                                      -static_cast<std::int64_t>(gib - mib)));
    // The stated size passes the check on limits, so the unpack really starts and has to notice
    // the excess while inflating.
    const auto run =
        zip_test::in_child(out, [&] { return unpack_report(root / "liar.zip", out); });
    EXPECT_EQ(run.report, "damaged files=0 left=0");
    // The headers now state 1 GiB - (1 GiB - 1 MiB) = 1 MiB. Twice that leaves room for the second
    // member and some slack, yet is far below the real gigabyte.
    EXPECT_LE(run.peak_folder_bytes, 2 * mib);
    EXPECT_LT(run.peak_kb, 300u * 1024);
}

TEST_F(zip_archive, a_member_that_cannot_be_written_fails_the_unpack_and_leaves_nothing)
{
    // The middle member, at 300000 bytes, is the one above the file size limit set below; the
    // other two, at 10000, stay under it.
    zip_test::write_archive(root / "set.zip", {{"a.bst", std::string(10000, 't')},
                                               {"a.fpt", table_like(300000)},
                                               {"a.cdx", std::string(10000, 'c')}});
    struct row
    {
        const char* why;
        std::function<void()> limit; // run in the child before the unpack
    };
    const row rows[] = {
        {"no file handle left for the members", zip_test::leave_one_file_handle},
        {"a member larger than the files this process may write",
         [] {
             // By default this signal ends the process when a file passes the limit. Ignored, it
             // lets the write fail with an error that the unpack can report.
             std::signal(SIGXFSZ, SIG_IGN);
             // Soft and hard limit are both lowered, to 100000 bytes.
             const rlimit small{100000, 100000};
             ::setrlimit(RLIMIT_FSIZE, &small);
         }},
    };
    // Unpacked whole first, which also leaves the sanitizer's type checks of the workers
    // done: in a child without handles it could not make them.
    fs::create_directory(root / "whole");
    EXPECT_EQ(unpack_report(root / "set.zip", root / "whole"), "ok files=3 left=3");
    for (const auto& r : rows) {
        // The limits hold for a whole process, so they are set in a child; set here they would
        // hamper the tests that follow.
        const auto run = zip_test::in_child(out, [&] {
            r.limit();
            return unpack_report(root / "set.zip", out);
        });
        EXPECT_EQ(run.report, "damaged files=0 left=0") << r.why;
    }
}

// Spaces, hyphens and digits are fine in a member name. Two dots in a row are refused even inside
// a name, as "a..bst" shows, though it holds no folder part.
TEST(zip_member_names, plain_names_only)
{
    EXPECT_TRUE(zipfile::plain_member_name("Project 12-03-2024admi.bwk"));
    EXPECT_TRUE(zipfile::plain_member_name("X.zpd"));
    EXPECT_FALSE(zipfile::plain_member_name(""));
    EXPECT_FALSE(zipfile::plain_member_name("."));
    EXPECT_FALSE(zipfile::plain_member_name("a..bst"));
}

} // namespace
