// Document containers that a user may be handed: a bomb, a hundred thousand members, a
// liar, a cut archive, members in capitals. Each opens whole or is refused with the
// damaged-file message, the process stays small, and the temp folder is left empty.

#include "app/settings/recent_files.h"
#include "document/open_document.h"
#include "open_save_fixture.h"
#include "tests/platform/zip/test_archives.h"

#include <sys/resource.h>

#include <functional>

namespace {

using namespace doc_test;

constexpr std::uint64_t mib = 1024 * 1024;
constexpr std::uint64_t gib = 1024 * mib;
const std::string damaged = "Dit bestand is beschadigd en kan niet worden geopend.";

class hostile_container : public open_save
{
protected:
    // A real document table with one item row, and its memo file.
    void SetUp() override
    {
        open_save::SetUp();
        const std::string set = make_set("_SRC", "origineel");
        table = zip_test::slurp(set + ".bst");
        memo = zip_test::slurp(set + ".fpt");
    }

    std::size_t temp_entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(temp), {}));
    }

    // Opens `document` in a child process: whether it opened, the questions asked, and the
    // entries left in the temp folder.
    zip_test::child_run open_in_child(const fs::path& document,
                                      const std::function<void()>& limit = nullptr)
    {
        return zip_test::in_child(temp, [&] {
            auto w = window();
            prompts.answer(ui::button::ok);
            if (limit) limit();
            const bool opened = tarnok::openbestek(w, document.string());
            std::string report = std::string(opened ? "opened" : "refused");
            for (const auto& q : prompts.questions)
                report += " [" + q.text + "]";
            return report + " left=" + std::to_string(temp_entries());
        });
    }

    std::string table, memo;
};

TEST_F(hostile_container, members_named_in_capitals_open_as_their_lower_case_names)
{
    zip_test::write_archive(docs / "Project.bst", {{"PROJECT.BST", table}, {"PROJECT.FPT", memo}});
    auto w = window();
    ASSERT_TRUE(tarnok::openbestek(w, "Project"));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(marker_of(w.working + ".bst"), "origineel");
    EXPECT_EQ(zip_test::slurp(w.working + ".fpt"), memo);
    start(w);
    EXPECT_TRUE(w.s.get(w.alias).has_tag("zp1"));

    // Companions and templates in capitals take their places in the working set alike.
    zip_test::write_archive(
        docs / "SJABLOON.ZPD",
        {{"SJABLOON.ZPD", table}, {"SJABLOONADMI.BWK", "admi"}, {"SJABLOONVERSIE.FPT", "versie"}});
    tarnok::zipfll zip;
    const std::string work = (temp / "_CAPITALS").string();
    EXPECT_EQ(zip.uitpakken((docs / "SJABLOON.ZPD").string(), work, true), work + ".zpd");
    EXPECT_EQ(zip_test::slurp(work + ".bst"), table);
    EXPECT_EQ(zip_test::slurp(work + "admi.bwk"), "admi");
    EXPECT_EQ(zip_test::slurp(work + "versie.fpt"), "versie");
}

TEST_F(hostile_container, a_container_that_cannot_be_unpacked_whole_is_refused_and_leaves_nothing)
{
    // A good container and one without a table opened here first: the road works both
    // ways, and the sanitizer has made its type checks of the unpack's threads and of the
    // message before a child without file handles needs them (it cannot make them there).
    zip_test::write_archive(docs / "Goed.bst", {{"_X.bst", table}, {"_X.fpt", memo}});
    zip_test::write_archive(docs / "zonder tabel.bst", {{"_X.fpt", "memo"}});
    {
        auto w = window();
        tarnok::open_trace trace;
        ASSERT_TRUE(tarnok::openbestek(w, "Goed", &trace));
        tarnok::discard_open(w, trace);
        prompts.answer(ui::button::ok);
        EXPECT_FALSE(tarnok::openbestek(w, "zonder tabel"));
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_NE(prompts.questions[0].text.find(damaged), std::string::npos);
        prompts.questions.clear();
        ASSERT_EQ(temp_entries(), 0u);
    }

    zip_test::write_archive(docs / "bom.bst", {{"_X.fpt", "", gib}, {"_X.bst", table}});
    zip_test::spit(docs / "leugen.bst",
                   zip_test::with_first_member_headers(zip_test::slurp(docs / "bom.bst"), 0,
                                                       -static_cast<std::int64_t>(gib - mib)));
    // Python's zip module writes so many members in a second; libzip takes half a minute.
    zip_test::spit(build / "table.bst", table);
    const std::string many = "/usr/bin/python3 -c \"import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                             "z.write(sys.argv[2], '_X.bst')\n"
                             "for i in range(100001): z.writestr('m%d.fpt' % i, 'x')\n"
                             "z.close()\" '" +
                             (docs / "veel.bst").string() + "' '" +
                             (build / "table.bst").string() + "'";
    ASSERT_EQ(std::system(many.c_str()), 0);
    const std::string good = zip_test::slurp(docs / "Goed.bst");
    zip_test::spit(docs / "afgebroken.bst", good.substr(0, good.size() - 30));
    zip_test::spit(docs / "geen zip.bst", "PK\x03\x04 geen zip" + std::string(200, '\0'));
    zip_test::write_archive(docs / "drie.bst",
                            {{"_X.bst", table}, {"_X.fpt", memo}, {"_Xadmi.bwk", "admi"}});

    struct row
    {
        const char* file;
        const char* why;
        std::function<void()> limit;
    };
    const std::vector<row> rows = {
        {"bom.bst", "a member of a gigabyte", nullptr},
        {"leugen.bst", "a member that inflates past the megabyte its headers give", nullptr},
        {"veel.bst", "a hundred thousand members", nullptr},
        {"veel.bst", "a hundred thousand members with 1024 file handles",
         [] {
             const rlimit handles{1024, 1024};
             ::setrlimit(RLIMIT_NOFILE, &handles);
         }},
        {"drie.bst", "no file handle left for a member", zip_test::leave_one_file_handle},
        {"afgebroken.bst", "an archive cut short", nullptr},
        {"geen zip.bst", "no ZIP archive behind its signature", nullptr},
        {"zonder tabel.bst", "no document table among the members", nullptr},
    };
    for (const auto& r : rows) {
        const fs::path document = docs / r.file;
        const auto run = open_in_child(document, r.limit);
        EXPECT_EQ(run.report, "refused [" + tarnok::padnaaminkorten(document.string(), 30) + "\r" +
                                  damaged + "] left=0")
            << r.why;
        EXPECT_LT(run.peak_kb, 300u * 1024) << r.why;
        EXPECT_LT(run.peak_folder_bytes, 4 * mib) << r.why;
        EXPECT_EQ(temp_entries(), 0u) << r.why;
        fs::remove_all(temp);
        fs::create_directory(temp);
    }
}

} // namespace
