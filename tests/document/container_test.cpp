/*
 * Packs working sets into single-file containers with zipfll, unpacks them again, and checks both
 * the files that appear and the files that must not. A set is a table with its index and memo,
 * plus up to three companions of three files each, all sharing one stem. inpakken goes from a
 * working stem to a document name and uitpakken goes back to a stem; outcome() then tells why a
 * name came back empty. The fixture works in scratch folders, of which temp takes the unpacked
 * files and docs the containers.
 */
#include "document/container.h"

#include "file_set.h"
#include "platform/xbase/table.h"
#include "platform/zip/archive.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

namespace {

using namespace doc_test;
using tarnok::unpack_outcome;
using tarnok::zipfll;

class container : public scratch
{
protected:
    // The forced failure is a global switch, so it is lifted here even when a test stops halfway;
    // otherwise packing in later tests would fail as well.
    void TearDown() override
    {
        zipfile::testing::fail_add_after(-1);
        scratch::TearDown();
    }

    // Unpacking goes through a folder whose name starts with RAWDATA; one still in temp means that
    // it was not cleared up.
    bool no_extraction_folder_left() const
    {
        for (auto& name : listing(temp))
            if (name.rfind("RAWDATA", 0) == 0) return false;
        return true;
    }

    // Keeps the outcome, the count and the file list of its last call, so check them before the
    // next one.
    zipfll zip;
};

TEST_F(container, working_sets_travel_through_every_kind_of_container)
{
    struct row
    {
        const char* why;
        std::vector<std::string> companions;
        bool template_flag;
        std::string ext; // argument of inpakken
        std::string file;
        std::string members;
    };
    // Members carry the working stem, not the document's name, and the table is stored as .bst
    // even in a template.
    const std::string all = "_WORK0001.bst\n_WORK0001.cdx\n_WORK0001.fpt\n"
                            "_WORK0001admi.bwk\n_WORK0001admi.cdx\n_WORK0001admi.fpt\n"
                            "_WORK0001versie.bwk\n_WORK0001versie.cdx\n_WORK0001versie.fpt\n"
                            "_WORK0001wrap.bwk\n_WORK0001wrap.cdx\n_WORK0001wrap.fpt\n";
    // An empty ext lets the flag choose between .bst and .zpd; a given one, such as .zpr, decides
    // the ending itself.
    const row rows[] = {
        {"document with every companion", {"admi", "versie", "wrap"}, false, "", "Weg.bst", all},
        {"template", {"admi", "versie", "wrap"}, true, "", "Weg.zpd", all},
        {"backup", {"admi", "versie", "wrap"}, false, ".zpr", "Weg.zpr", all},
        {"no companions: three members at most",
         {},
         false,
         "",
         "Weg.bst",
         "_WORK0001.bst\n_WORK0001.cdx\n_WORK0001.fpt\n"},
    };
    for (auto& r : rows) {
        make_set(work(), r.companions);
        ASSERT_TRUE(zip.inpakken(work(), doc(), r.template_flag, r.ext)) << r.why;
        EXPECT_EQ(zip_members(docs / r.file), r.members) << r.why;

        // Another stem than the one packed, so that unpacking has to rename every member.
        const std::string back = work("_BACK0001");
        EXPECT_EQ(zip.uitpakken((docs / r.file).string(), back, r.template_flag),
                  back + (r.template_flag ? ".zpd" : ".bst"))
            << r.why;
        EXPECT_EQ(zip.outcome(), unpack_outcome::unpacked);
        EXPECT_EQ(read_set(back), read_set(work())) << r.why;
        // With three companions this is 3 + 3 * 3 = 12 files, with none it is 3.
        EXPECT_EQ(zip.aantal, static_cast<int>(3 + 3 * r.companions.size())) << r.why;
        EXPECT_TRUE(no_extraction_folder_left()) << r.why;
        // Both folders start empty for the next row, so that files left by this one cannot make
        // its checks pass.
        fs::remove_all(temp);
        fs::remove_all(docs);
        fs::create_directories(temp);
        fs::create_directories(docs);
    }
}

TEST_F(container, members_of_the_zip_tool_with_foreign_stems_unpack_by_suffix)
{
    fs::path src = root / "foreign";
    fs::create_directory(src);
    spit(src / "Project 12-03-2024.bst", "table");
    spit(src / "Project 12-03-2024admi.bwk", "admi");
    spit(src / "Project 12-03-2024admi.cdx", "admi index");
    spit(src / "X.zpd", "template table");
    // Needs the zip command on the machine. The names are quoted because they contain blanks.
    std::string cmd = "cd '" + src.string() +
                      "' && zip -q ../project.bst 'Project 12-03-2024.bst' "
                      "'Project 12-03-2024admi.bwk' 'Project 12-03-2024admi.cdx'"
                      " && zip -q ../x.zip X.zpd";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const std::string w = work();
    // What follows the foreign stem is kept: "Project 12-03-2024admi.bwk" becomes the working stem
    // with "admi.bwk".
    ASSERT_EQ(zip.uitpakken((root / "project.bst").string(), w), w + ".bst");
    EXPECT_EQ(slurp(w + ".bst"), "table");
    EXPECT_EQ(slurp(w + "admi.bwk"), "admi");
    EXPECT_EQ(slurp(w + "admi.cdx"), "admi index");
    EXPECT_EQ(zip.abestanden.size(), 3u);

    const std::string w2 = work("_WORK0002");
    // Without the template flag the table lands as .bst, although the member is called X.zpd.
    ASSERT_EQ(zip.uitpakken((root / "x.zip").string(), w2), w2 + ".bst");
    EXPECT_EQ(slurp(w2 + ".bst"), "template table");
}

TEST_F(container, a_name_without_a_container_ending_gets_bst_or_zpd)
{
    make_set(work(), {});
    // ".v2" is not a container ending, so it counts as part of the name and .bst is added after
    // it: the file is Weg.v2.bst.
    ASSERT_TRUE(zip.inpakken(work(), doc("Weg.v2"), false));
    ASSERT_TRUE(zip.inpakken(work(), doc("Sjabloon"), true));
    EXPECT_FALSE(zip.uitpakken(doc("Weg.v2"), work("_A0000001")).empty());
    EXPECT_FALSE(zip.uitpakken(doc("Sjabloon"), work("_A0000002"), true).empty());
    EXPECT_TRUE(zip.uitpakken(doc("Sjabloon"), work("_A0000003"), false).empty());
    EXPECT_EQ(zip.outcome(), unpack_outcome::plain); // Sjabloon.bst does not exist
}

TEST_F(container, openbestand_gives_a_plain_table_itself_and_a_container_unpacked)
{
    const auto fields = xbase::parse_field_list("bestekdeel C(2)");
    const fs::path plain = docs / "Plain.bst";
    xbase::table::create(plain, fields);
    // A plain table is used where it lies: its own path comes back and no copy is made.
    EXPECT_EQ(zip.openbestand(plain.string()), plain.string());
    EXPECT_EQ(zip.outcome(), unpack_outcome::plain);

    make_set(work(), {"admi"});
    ASSERT_TRUE(zip.inpakken(work(), doc()));
    const std::string copy = zip.openbestand(doc() + ".bst");
    EXPECT_EQ(fs::path(copy).parent_path(), temp);
    EXPECT_EQ(fs::path(copy).extension(), ".bst");
    EXPECT_EQ(fs::path(copy).stem().string().size(), 9u); // "_" and eight
    EXPECT_EQ(slurp(copy), slurp(work() + ".bst"));
    EXPECT_TRUE(fs::exists(fs::path(copy).replace_extension().string() + "admi.bwk"));

    // The same for readers that take a path.
    EXPECT_EQ(tarnok::openbestand(plain), plain);
    // This form returns an optional: the path itself for a plain table, the unpacked copy for a
    // container, and nothing for a damaged one.
    auto unpacked = tarnok::openbestand(doc() + ".bst");
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(slurp(*unpacked), slurp(work() + ".bst"));
    // The first four bytes are the zip signature, so the file is taken for a container and fails
    // as one, instead of passing as a plain table.
    spit(docs / "broken.bst", "PK\x03\x04 and nothing more");
    EXPECT_EQ(tarnok::openbestand(docs / "broken.bst"), std::nullopt);
}

TEST_F(container, damaged_containers_are_refused_and_leave_nothing)
{
    // Each archive is made with libzip directly, so that any member name can be tried.
    auto archive = [&](const std::string& file, std::vector<std::pair<std::string, bool>> names) {
        fs::path p = root / file;
        int err = 0;
        zip_t* za = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // libzip reads this buffer at zip_close and, with the last argument 0, does not free it,
        // so it has to live until then.
        static const char bytes[] = "evil bytes";
        for (auto& [name, link] : names) {
            zip_source_t* src = zip_source_buffer(za, bytes, sizeof bytes, 0);
            zip_int64_t i = zip_file_add(za, name.c_str(), src, 0);
            // The Unix file mode sits in the upper 16 bits of the attributes; S_IFLNK there makes
            // the member a symbolic link.
            if (link)
                zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
        }
        EXPECT_EQ(zip_close(za), 0);
        return p;
    };
    make_set(work("_GOOD0001"), {"admi"});
    ASSERT_TRUE(zip.inpakken(work("_GOOD0001"), doc("Good")));
    const std::string good = slurp(docs / "Good.bst");
    // The closing record of a zip without a comment takes 22 bytes, so cutting 40 removes it whole
    // and part of the member list before it.
    spit(root / "truncated.bst", good.substr(0, good.size() - 40));
    fs::remove(work("_GOOD0001") + ".bst");

    struct row
    {
        const char* why;
        fs::path file;
    };
    // One bad member is enough to refuse the whole archive. A name may not hold any folder part,
    // even one that stays inside, such as a/b.bst.
    const row rows[] = {
        {"parent folder", archive("up.bst", {{"../x.bst", false}, {"../xadmi.bwk", false}})},
        {"absolute", archive("abs.bst", {{"/tmp/x_doc_slip.bst", false}})},
        {"folder part", archive("sub.bst", {{"a/b.bst", false}})},
        {"link", archive("link.bst", {{"x.bst", true}})},
        {"no table member", archive("notable.bst", {{"xadmi.bwk", false}, {"x.fpt", false}})},
        {"truncated", root / "truncated.bst"},
    };
    for (auto& r : rows) {
        // The listings are taken anew for each row, so a file left behind is charged to the
        // archive that caused it.
        const auto before_temp = listing(temp);
        const auto before_root = listing(root);
        EXPECT_EQ(zip.uitpakken(r.file.string(), work()), "") << r.why;
        EXPECT_EQ(zip.outcome(), unpack_outcome::damaged) << r.why;
        EXPECT_EQ(listing(temp), before_temp) << r.why;
        EXPECT_EQ(listing(root), before_root) << r.why;
        EXPECT_FALSE(fs::exists(root.parent_path() / "x.bst")) << r.why;
        EXPECT_FALSE(fs::exists("/tmp/x_doc_slip.bst")) << r.why;
        EXPECT_EQ(zip.openbestand(r.file.string()), "") << r.why;
    }
}

TEST_F(container, a_failed_pack_keeps_the_previous_document_and_its_side_files)
{
    make_set(doc(), {"admi"}, "previous");
    const auto previous = read_set(doc());
    make_set(work(), {"admi", "wrap"});
    // The working set has nine files, so a failure after two breaks the pack off in the middle.
    zipfile::testing::fail_add_after(2);
    EXPECT_FALSE(zip.inpakken(work(), doc()));
    EXPECT_EQ(read_set(doc()), previous);
    EXPECT_EQ(listing(docs).size(), previous.size()); // no temporary file left

    zipfile::testing::fail_add_after(-1);
    // The same call without the forced failure. Now the old table is replaced and its index, memo
    // and admi files are removed, as they belong to nothing any more.
    ASSERT_TRUE(zip.inpakken(work(), doc()));
    // The unpacked leftovers of the previous plain document are gone after success.
    EXPECT_EQ(listing(docs), std::vector<std::string>{"Weg.bst"});
}

TEST_F(container, side_files_of_a_plain_table_of_the_same_stem_stay)
{
    // Weg.zpd is a plain table that still uses Weg.cdx and Weg.fpt, so packing to Weg.bst must not
    // clear them away as leftovers.
    make_set(doc(), {}, "plain template", ".zpd");
    make_set(work(), {});
    ASSERT_TRUE(zip.inpakken(work(), doc()));
    EXPECT_TRUE(fs::exists(doc() + ".cdx"));
    EXPECT_TRUE(fs::exists(doc() + ".fpt"));
}

TEST(working_stem, new_stems_are_unique_and_free)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fs::path folder = dir.path().toStdString();
    std::set<std::string> seen;
    // The loop creates no files under these stems, so the 200 names must differ by themselves and
    // not because a name is already taken on disk.
    for (int i = 0; i < 200; ++i) {
        fs::path p = tarnok::new_working_stem(folder);
        EXPECT_EQ(p.parent_path(), folder);
        std::string s = p.filename().string();
        // Stops the test on a wrong length, before the characters are read by position.
        ASSERT_EQ(s.size(), 9u);
        EXPECT_EQ(s[0], '_');
        EXPECT_TRUE(std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isalnum(c); }));
        EXPECT_TRUE(seen.insert(s).second);
    }
}

} // namespace
