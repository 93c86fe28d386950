/*
 * Saves small file sets through `bestekopslaan` and compares the bytes and names in the target
 * folder with what was there before and what was in the working set. Faults are injected into
 * packing and copying through process-wide switches, which have to be set just before a save and
 * cleared after it. Messages to the user land in a list instead of a dialog, so a test can also
 * require silence. The last test checks on its own how the target's extension is chosen.
 */
#include "document/writer.h"

#include "document/container.h"
#include "file_set.h"

#include "../read_only_at_rename.h"
#include "platform/zip/archive.h"

#include <gtest/gtest.h>

namespace {

using namespace doc_test;
using tarnok::bestekopslaan;

class writer : public scratch
{
protected:
    void SetUp() override
    {
        scratch::SetUp();
        env.zip = true;
        env.datadirectory = root / "data";
        // Joins text, title and code with bars, so that one string comparison covers the whole
        // message.
        env.xakkoord = [this](const std::string& text, const std::string& title, int code) {
            asked.push_back(text + "|" + title + "|" + std::to_string(code));
        };
    }
    void TearDown() override
    {
        // An exception out of a save skips the resets in the test body; without these a fault
        // still armed would hit the next test.
        zipfile::testing::fail_add_after(-1);
        tarnok::document_testing::fail_copy_after(-1);
        scratch::TearDown();
    }

    // Searching backwards from position 0 can match only at the very start, so "PK" further on in
    // a plain table does not count, and an empty file is no container.
    bool is_container(const fs::path& p) const { return slurp(p).rfind("PK", 0) == 0; }
    std::vector<std::string> baks() const
    {
        std::vector<std::string> v;
        // The length test keeps the subtraction from wrapping on names shorter than the suffix.
        for (auto& n : listing(docs))
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".bak") == 0) v.push_back(n);
        return v;
    }

    tarnok::save_environment env;
    tarnok::zipfll zip;
    std::vector<std::string> asked;
};

const std::string failure_message = "Het opslaan is mislukt.\r\nProbeer het bestek onder een "
                                    "andere naam op te slaan.|Bestek opslaan|48";

// Ten rows, each over a plain and over a packed previous set: twenty saves. A failed save must
// leave the old bytes, a successful one exactly the working set, and neither a .bak file.
TEST_F(writer, faults_leave_the_previous_file_set_as_it_was)
{
    struct row
    {
        const char* why;
        bool packed;
        int zip_fail_after; // -1: the container is written
        // Counts the copies let through: 0 fails the first one, the main table, and -1 switches
        // the fault off.
        int copy_fail_after;
        int action;
        bool saved;
        // Not simply the opposite of `saved`: a failed mail copy, action 3, returns false without
        // a message.
        bool message;
        bool container_result; // when saved
    };
    // In the second row packing breaks off after two entries, yet the save succeeds: the set is
    // copied plain, so `saved` is true and `container_result` false.
    const row rows[] = {
        {"container", true, -1, -1, 1, true, false, true},
        {"container fails, plain copy serves", true, 2, -1, 1, true, false, false},
        {"container and copy fail, save", true, 2, 2, 1, false, true, false},
        {"container and copy fail, save as", true, 2, 2, 2, false, true, false},
        {"container and copy fail, mail copy", true, 2, 2, 3, false, false, false},
        {"plain", false, -1, -1, 1, true, false, false},
        {"plain copy fails on the main table", false, -1, 0, 1, false, true, false},
        {"plain copy fails on a companion, save", false, -1, 4, 1, false, true, false},
        {"plain copy fails on a companion, save as", false, -1, 4, 2, false, true, false},
        {"plain copy fails on a companion, mail", false, -1, 4, 3, false, false, false},
    };
    for (auto& r : rows) {
        for (bool previous_packed : {false, true}) {
            // All passes write under the same name, so files left by the last one would blur the
            // comparison.
            fs::remove_all(docs);
            fs::create_directories(docs);
            asked.clear();
            // The previous set has an administration and a work-report table; the new
            // one an administration and registration-form versions.
            make_set(doc(), {"admi", "wrap"}, "previous");
            // Packed from a set under another stem, so the working set of this pass plays no part
            // in the previous container.
            if (previous_packed) {
                make_set(work("_PREV0001"), {"admi", "wrap"}, "previous");
                ASSERT_TRUE(zip.inpakken(work("_PREV0001"), doc()));
            }
            const auto before = read_set(doc());
            const auto before_bytes = slurp(doc() + ".bst");
            // The companions differ on purpose: a "wrap" left over after a plain save, or a
            // "versie" left behind by a failed one, shows up as a difference.
            make_set(work(), {"admi", "versie"});

            zipfile::testing::fail_add_after(r.zip_fail_after);
            tarnok::document_testing::fail_copy_after(r.copy_fail_after);
            const bool saved = bestekopslaan(&zip, work(), doc(), false, r.packed, r.action, env);
            // Cleared before the checks, since unpacking here and packing in the next pass must
            // work normally.
            zipfile::testing::fail_add_after(-1);
            tarnok::document_testing::fail_copy_after(-1);

            const std::string why =
                std::string(r.why) + (previous_packed ? " over a container" : " over plain files");
            EXPECT_EQ(saved, r.saved) << why;
            EXPECT_EQ(asked, r.message ? std::vector<std::string>{failure_message}
                                       : std::vector<std::string>{})
                << why;
            EXPECT_TRUE(baks().empty()) << why;
            if (!r.saved) {
                EXPECT_EQ(read_set(doc()), before) << why;
                EXPECT_EQ(slurp(doc() + ".bst"), before_bytes) << why;
                continue;
            }
            EXPECT_EQ(is_container(doc() + ".bst"), r.container_result) << why;
            // Container or plain files, the result is brought under one stem in the work folder,
            // so that a single comparison serves both.
            const std::string back = work("_BACK0001");
            if (r.container_result) {
                ASSERT_FALSE(zip.uitpakken(doc() + ".bst", back).empty()) << why;
            } else
                for (auto& [suffix, bytes] : read_set(doc()))
                    spit(back + suffix, bytes);
            EXPECT_EQ(read_set(back), read_set(work())) << why;
            // A companion left here would be read as part of the next pass's result.
            for (auto& [suffix, bytes] : read_set(back))
                fs::remove(back + suffix);
        }
    }
}

// The folder turns read-only once the previous table is set aside: neither the copy nor
// the way back can be written. "Het opslaan is mislukt." alone left the user without the
// document under its name; the message says where it is.
TEST_F(writer, a_previous_file_that_cannot_come_back_is_said_with_where_it_is)
{
    make_set(doc(), {"admi"}, "previous");
    make_set(work(), {"admi"});
    const auto before = slurp(doc() + ".bst");
    // Rules out the container, so the save has to take the road of setting aside and copying.
    env.zip = false;
    bool turned = false;
    {
        read_only_at_rename share(docs, doc() + ".bst", read_only_at_rename::moment::after);
        if (!share.armed()) GTEST_SKIP() << "a folder turned read-only needs root and ptrace";
        EXPECT_FALSE(bestekopslaan(&zip, work(), doc(), false, false, 1, env));
        // Read out while `share` still exists; the check itself waits until the block has ended.
        turned = share.turned();
    }
    ASSERT_TRUE(turned) << "the table was never set aside";
    const std::string table = doc() + ".bst";
    EXPECT_EQ(asked,
              std::vector<std::string>{"Het opslaan is mislukt.\r\nProbeer het bestek "
                                       "onder een andere naam op te slaan.\r\nHet bestand " +
                                       table +
                                       " kan niet worden teruggezet. Zoals het was, staat "
                                       "het in " +
                                       table + ".bak.|Bestek opslaan|48"});
    // The message is only of use if the file it names holds the old document unchanged.
    EXPECT_EQ(slurp(table + ".bak"), before);
}

TEST_F(writer, a_plain_template_save_sets_the_previous_set_aside_and_drops_it)
{
    make_set(doc(), {"admi"}, "previous", ".zpd");
    make_set(work(), {});
    ASSERT_TRUE(bestekopslaan(&zip, work(), doc(), true, false, 1, env));
    // The exact listing shows that the old set's administration is gone along with any .bak file,
    // as the new set has none.
    EXPECT_EQ(listing(docs), (std::vector<std::string>{"Weg.cdx", "Weg.fpt", "Weg.zpd"}));
    // The working table is named .bst even for a template; only the target gets .zpd.
    EXPECT_EQ(slurp(doc() + ".zpd"), slurp(work() + ".bst"));
}

// A plain template "Weg.zpd" and the document "Weg.bst" would share "Weg.fpt" and the
// companions: the document's plain save leaves the template's files whole.
TEST_F(writer, a_plain_save_keeps_the_side_files_of_another_document_of_the_stem)
{
    make_set(doc(), {"admi"}, "sjabloon", ".zpd");
    make_set(work(), {"admi"});
    const auto template_files = read_set(doc(), ".zpd");
    // Packed when the container can be written.
    ASSERT_TRUE(bestekopslaan(&zip, work(), doc(), false, false, 1, env));
    // A plain save was asked for, but a container is a single file and leaves the template's
    // Weg.fpt alone.
    EXPECT_TRUE(is_container(doc() + ".bst"));
    EXPECT_EQ(read_set(doc(), ".zpd"), template_files);
    EXPECT_TRUE(baks().empty());
    EXPECT_TRUE(asked.empty());
    // Not at all when it cannot: said, and the template untouched.
    fs::remove(doc() + ".bst");
    env.zip = false;
    EXPECT_FALSE(bestekopslaan(&zip, work(), doc(), false, false, 1, env));
    EXPECT_EQ(asked, std::vector<std::string>{failure_message});
    EXPECT_FALSE(fs::exists(doc() + ".bst"));
    EXPECT_EQ(read_set(doc(), ".zpd"), template_files);
    EXPECT_TRUE(baks().empty());
    // A container template owns no side files: the plain save goes as asked.
    fs::remove(doc() + ".zpd");
    // `env.zip` is still off here. It governs the save only, so packing directly through the
    // member works.
    ASSERT_TRUE(zip.inpakken(work(), doc("Weg"), true));
    ASSERT_TRUE(is_container(doc() + ".zpd"));
    // Success with the container switched off means that the plain copy was allowed this time.
    ASSERT_TRUE(bestekopslaan(&zip, work(), doc(), false, false, 1, env));
    EXPECT_FALSE(is_container(doc() + ".bst"));
    EXPECT_EQ(slurp(doc() + ".fpt"), slurp(work() + ".fpt"));
}

TEST_F(writer, a_packed_save_removes_what_killed_saves_of_the_document_left)
{
    make_set(work(), {});
    // Two shapes of leftover name, one with a further ending after ".part"; both have to go.
    for (const char* n : {".Weg.bst.tarnok-ab12cd34.part", ".Weg.bst.tarnok-0000zzzz.part.a1B2c3"})
        spit(docs / n, "PK");
    // Belongs to another document, whose save might still be running, so it has to stay.
    spit(docs / ".Ander.bst.tarnok-ab12cd34.part", "PK");
    ASSERT_TRUE(bestekopslaan(&zip, work(), doc(), false, true, 1, env));
    EXPECT_EQ(listing(docs),
              (std::vector<std::string>{".Ander.bst.tarnok-ab12cd34.part", "Weg.bst"}));
}

TEST_F(writer, without_the_zip_switch_or_member_the_set_is_copied)
{
    make_set(work(), {});
    env.zip = false;
    ASSERT_TRUE(bestekopslaan(&zip, work(), doc(), false, true, 1, env));
    EXPECT_FALSE(is_container(doc() + ".bst"));
    env.zip = true;
    // Saved under another name, so the plain file from the first half cannot pass for this result.
    ASSERT_TRUE(bestekopslaan(nullptr, work(), doc("Other"), false, true, 1, env));
    EXPECT_FALSE(is_container(doc("Other") + ".bst"));
}

TEST(document_extension, by_target_folder_and_template_flag)
{
    const fs::path data = "/srv/Data";
    struct row
    {
        const char* why;
        std::string target;
        bool sjabloon;
        std::string ext;
    };
    // The registration forms come before the template flag: the fourth row sets it and still
    // expects .dbf, with the path matched regardless of case. The folder alone is not enough, as
    // the last row shows.
    const row rows[] = {
        {"document", "/home/u/Weg", false, ".bst"},
        {"template", "/home/u/Weg", true, ".zpd"},
        {"registration forms", "/srv/Data/Registratieformulieren", false, ".dbf"},
        {"registration forms in other case", "/SRV/DATA/registratieformulieren", true, ".dbf"},
        {"other folder of the data folder", "/srv/Data/Weg", false, ".bst"},
    };
    for (auto& r : rows)
        EXPECT_EQ(tarnok::document_extension(r.target, r.sjabloon, data), r.ext) << r.why;
}

} // namespace
