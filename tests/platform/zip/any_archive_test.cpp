/*
 * Builds small archives with libarchive, unpacks them through zipfile::unpack_any and checks both
 * the reported status and what is on disk afterwards. The tests write their input below a
 * temporary root and unpack into 'uit'; 'buiten' beside it shows whether anything escaped.
 * Folders, links and members with a folder part are refused while the plain member still comes
 * out. Input that is no archive, is cut short or passes a limit leaves the folder empty.
 */
#include "platform/zip/any_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct entry
{
    std::string name{}, content{};
    unsigned type = AE_IFREG;
    std::string link{}; // a symbolic link's target
};

// Returns void because the ASSERT inside needs that. A failed ASSERT leaves this function but not
// the test that called it.
void make(const fs::path& file, int format, const std::vector<entry>& entries)
{
    archive* a = archive_write_new();
    archive_write_set_format(a, format);
    ASSERT_EQ(archive_write_open_filename(a, file.c_str()), ARCHIVE_OK);
    for (const entry& m : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.name.c_str());
        archive_entry_set_filetype(e, m.type);
        archive_entry_set_perm(e, 0644);
        if (!m.link.empty()) archive_entry_set_symlink(e, m.link.c_str());
        // The size belongs to the entry's header, so it has to be set before archive_write_header;
        // the data that follows has exactly that length.
        archive_entry_set_size(e, static_cast<la_int64_t>(m.content.size()));
        archive_write_header(a, e);
        archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class any_archive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(out_);
        fs::create_directories(outside_);
    }
    std::vector<std::string> written() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_))
            names.push_back(e.path().filename().string());
        // The directory iterator gives no fixed order, so the names are sorted before a test
        // compares them.
        std::sort(names.begin(), names.end());
        return names;
    }
    QTemporaryDir dir_;
    // The order of declaration counts: root_ is made from dir_, and the two folders from root_, so
    // each must stand after the one it uses.
    const fs::path root_ = dir_.path().toStdString();
    const fs::path out_ = root_ / "uit";
    const fs::path outside_ = root_ / "buiten";
};

TEST_F(any_archive, every_format_is_read_by_content_and_only_plain_members_come_out)
{
    // One member that may come out and five that may not: a parent path, an absolute path, a
    // folder part, a folder and a link. The count of 5 refusals below follows from this list.
    const std::vector<entry> hostile = {
        {"a.xml", "<a/>"},
        {"../boven.txt", "x"},
        {"/tmp/absoluut.txt", "x"},
        {"map/in.txt", "x"},
        {"map", "", AE_IFDIR},
        {"link", "", AE_IFLNK, "../buiten/doel"},
    };
    for (const int format : {ARCHIVE_FORMAT_7ZIP, ARCHIVE_FORMAT_ZIP, ARCHIVE_FORMAT_TAR_PAX_RESTRICTED}) {
        // Emptied for each format, or an a.xml from the previous round could pass for this one's.
        fs::remove_all(out_);
        fs::create_directories(out_);
        // The name says nothing: the content decides.
        const fs::path file = root_ / "Reed.rar";
        make(file, format, hostile);
        const zipfile::unpack_result r = zipfile::unpack_any(file, out_);
        EXPECT_EQ(r.status, zipfile::unpack_status::ok) << format;
        EXPECT_EQ(written(), std::vector<std::string>{"a.xml"}) << format;
        EXPECT_EQ(slurp(out_ / "a.xml"), "<a/>");
        EXPECT_EQ(r.refused.size(), 5u) << format;
        EXPECT_TRUE(fs::is_empty(outside_));
        EXPECT_FALSE(fs::exists(root_ / "boven.txt"));
    }
}

TEST_F(any_archive, a_planted_link_is_replaced_not_written_through)
{
    const fs::path file = root_ / "a.7z";
    make(file, ARCHIVE_FORMAT_7ZIP, {{"a.xml", "nieuw"}});
    std::ofstream(outside_ / "doel") << "van buiten";
    // The link sits at the very path where the member will land, so writing through it would
    // change the file outside.
    fs::create_symlink(outside_ / "doel", out_ / "a.xml");
    EXPECT_EQ(zipfile::unpack_any(file, out_).status, zipfile::unpack_status::ok);
    EXPECT_EQ(slurp(outside_ / "doel"), "van buiten");
    EXPECT_FALSE(fs::is_symlink(out_ / "a.xml"));
    EXPECT_EQ(slurp(out_ / "a.xml"), "nieuw");
}

TEST_F(any_archive, no_archive_a_damaged_one_or_one_over_its_limits_leaves_nothing)
{
    std::ofstream(root_ / "tekst.rar") << "dit is geen archief";
    EXPECT_EQ(zipfile::unpack_any(root_ / "tekst.rar", out_).status, zipfile::unpack_status::not_zip);
    EXPECT_EQ(zipfile::unpack_any(root_ / "ontbreekt.rar", out_).status,
              zipfile::unpack_status::not_zip);

    // Two members of this size make 400000 bytes: over the total of 300000 set below, although the
    // first alone would fit.
    const std::string big(200000, 'x');
    const fs::path whole = root_ / "heel.tar";
    make(whole, ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, {{"een.txt", big}, {"twee.txt", big}});
    const std::string bytes = slurp(whole);
    // Half the length lies past the end of the first member, so een.txt can be read in full before
    // the damage shows. Even then no file may stay behind.
    std::ofstream(root_ / "kapot.tar", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ(zipfile::unpack_any(root_ / "kapot.tar", out_).status, zipfile::unpack_status::damaged);
    EXPECT_TRUE(written().empty());

    zipfile::unpack_limits small;
    small.total_size = 300000;
    EXPECT_EQ(zipfile::unpack_any(whole, out_, small).status, zipfile::unpack_status::damaged);
    EXPECT_TRUE(written().empty());
    // Back to the default limits, so that the member count alone can refuse the archive.
    small = {};
    small.members = 1;
    EXPECT_EQ(zipfile::unpack_any(whole, out_, small).status, zipfile::unpack_status::damaged);
    EXPECT_TRUE(written().empty());
    // The same archive unpacks under the defaults, which shows that the two refusals above came
    // from the limits.
    EXPECT_EQ(zipfile::unpack_any(whole, out_).status, zipfile::unpack_status::ok);
    EXPECT_EQ(written(), (std::vector<std::string>{"een.txt", "twee.txt"}));
}

} // namespace
