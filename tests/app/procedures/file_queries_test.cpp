/*
 * Puts real files in a temporary folder and compares what the file queries say about them with
 * what was written. The helper write makes each file with a chosen number of bytes, which matters
 * in the space test, where the sizes add up to exactly the limit. Free space comes from a callback
 * there, so the outcome does not depend on the disk the tests run on.
 */
#include "app/procedures/file_queries.h"

#include "platform/files/properties.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

struct file_queries_test : ::testing::Test
{
    QTemporaryDir dir;
    // Initialised from dir, so it must stay declared after it.
    fs::path root = dir.path().toStdString();

    void write(const fs::path& p, std::size_t bytes)
    {
        // An ofstream makes no folders, and without them the write would fail without a word.
        fs::create_directories(p.parent_path());
        std::ofstream(p) << std::string(bytes, 'x');
    }
};

TEST_F(file_queries_test, attributes_as_letters)
{
    const fs::path f = root / "bestek.bst";
    write(f, 1);
    EXPECT_EQ(tarnok::getfileattrib(f), "A");
    ASSERT_TRUE(files::set_read_only(f, true));
    EXPECT_EQ(tarnok::getfileattrib(f), "RA");
    files::set_read_only(f, false);
    // The leading dot alone gives the H; no attribute is set on this file.
    write(root / ".verborgen", 1);
    EXPECT_EQ(tarnok::getfileattrib(root / ".verborgen"), "HA");
    EXPECT_EQ(tarnok::getfileattrib(root), "D");
    EXPECT_EQ(tarnok::getfileattrib(root / "missing"), "");
}

TEST_F(file_queries_test, file_times_as_texts)
{
    // Six different texts, so a failing call that touches or swaps one of them shows in the joined
    // string.
    std::string s[6] = {"a", "b", "c", "d", "e", "f"};
    EXPECT_FALSE(tarnok::getfiletime(root / "missing", s[0], s[1], s[2], s[3], s[4], s[5]));
    EXPECT_FALSE(tarnok::getfiletime("", s[0], s[1], s[2], s[3], s[4], s[5]));
    EXPECT_EQ(s[0] + s[1] + s[2] + s[3] + s[4] + s[5], "abcdef") << "left unchanged";

    const fs::path f = root / "x.bst";
    write(f, 3);
    ASSERT_TRUE(tarnok::getfiletime(f, s[0], s[1], s[2], s[3], s[4], s[5]));
    const std::regex date(R"(\d\d-\d\d-\d{4})"), time(R"(\d\d:\d\d:\d\d\.\d{3})");
    // The texts come in pairs: a date at the even index, its time at the odd one after it.
    for (int i = 0; i < 6; i += 2) {
        EXPECT_TRUE(std::regex_match(s[i], date)) << s[i];
        EXPECT_TRUE(std::regex_match(s[i + 1], time)) << s[i + 1];
    }
    EXPECT_EQ(s[4], QDateTime::currentDateTime().toString("dd-MM-yyyy").toStdString());
}

TEST_F(file_queries_test, short_names_are_the_paths_themselves)
{
    write(root / "Lang bestand.bst", 1);
    EXPECT_EQ(tarnok::getdosname(root / "Lang bestand.bst"), (root / "Lang bestand.bst").string());
    EXPECT_EQ(tarnok::getdosname(root / "weg.bst"), "");
}

TEST_F(file_queries_test, a_document_fits_when_free_and_replaced_space_hold_it)
{
    const fs::path temp = root / "temp", target = root / "docs" / "brug.bst";
    write(temp / "w123.dbf", 600);
    write(temp / "w123.fpt", 300);
    write(temp / "w123admi.dbf", 100); // the companion counts
    write(temp / "w1234.dbf", 5000);   // another working copy does not
    // Differs in case from the target brug.bst, yet its 400 bytes count as replaced: 400 + 100 =
    // 500.
    write(root / "docs" / "BRUG.bst", 400);
    write(root / "docs" / "brugadmi.dbf", 100);
    std::int64_t free = 0;
    // Captures free by reference, so each assignment below changes what the same t is told.
    tarnok::save_target t{temp, "w123", target, [&](const fs::path&) { return free; }};
    // Needed 1000 + 100; replaced 500.
    free = 601;
    // 601 + 500 = 1101, more than the 1100 wanted; with 600 both sides are 1100 and the document
    // no longer fits.
    EXPECT_TRUE(tarnok::pastbestekopdisk(t));
    free = 600;
    EXPECT_FALSE(tarnok::pastbestekopdisk(t)) << "needed plus 100 must be less";
    t.target = root / "docs" / "NIEUW: 3.bst";
    free = 1000;
    // 1000 is less than 1100; were the 500 of the earlier target still counted, this would fit.
    EXPECT_FALSE(tarnok::pastbestekopdisk(t)) << "an unsaved document replaces nothing";
    free = -1;
    EXPECT_TRUE(tarnok::pastbestekopdisk(t)) << "the free space cannot be asked";
}

} // namespace
