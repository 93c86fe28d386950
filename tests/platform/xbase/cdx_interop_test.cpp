// Files we write, read by an outside reader: index_dump of Perl's XBase::Index
// (Debian package libdbd-xbase-perl). Skipped when it is not installed.

#include "../../needed_tool.h"
#include "cdx_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace xbase {
namespace {

using testing::cdx_folder;
using testing::make_key;
using testing::make_tag;

constexpr const char* reader = "/usr/bin/index_dump";

// Lines "key recno" as the reader prints them; keys lose their trailing blanks.
std::vector<std::pair<std::string, std::uint32_t>>
outside_read(const std::filesystem::path& p, const std::string& tag, const char* type)
{
    // The path stands in single quotes, but the type and the tag go to the shell bare, so a tag
    // name must be one plain word and the path must hold no single quote. The reader's own
    // messages are dropped: if it fails, the caller sees too few lines.
    const std::string cmd =
        std::string(reader) + " -type=" + type + " '" + p.string() + "' " + tag + " 2>/dev/null";
    // pclose as the deleter closes the pipe on each way out, also when stoul below throws on a
    // line that does not end in a number. The reader's exit status is not looked at.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(cmd.c_str(), "r"), ::pclose);
    std::vector<std::pair<std::string, std::uint32_t>> out;
    if (!pipe) return out;
    std::string all;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe.get()))
        all.append(buf, n);
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        // Split at the last blank, since a key may hold blanks itself: "K 5 12" gives key "K 5"
        // and record 12.
        const auto sp = line.rfind(' ');
        if (sp == std::string::npos) continue;
        out.emplace_back(line.substr(0, sp),
                         static_cast<std::uint32_t>(std::stoul(line.substr(sp + 1))));
    }
    return out;
}

// A failed ASSERT returns from this helper only, so the caller still goes on to its next tag.
void expect_read_alike(const std::filesystem::path& p, const cdx_tag& t)
{
    SCOPED_TRACE(t.def.name);
    const bool character = t.kind == cdx_key_kind::character;
    // Dates are read as "num" too, because their key is a day number in the number form.
    auto got = outside_read(p, t.def.name, character ? "char" : "num");
    // Equal sizes are settled first; the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), t.entries.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].second, t.entries.recno(i)) << "entry " << i;
        std::string key(t.entries.key(i));
        if (character) {
            while (!key.empty() && key.back() == ' ')
                key.pop_back();
            ASSERT_EQ(got[i].first, key) << "entry " << i;
        } else {
            // No tolerance: the printed text must convert back to exactly the double the key
            // holds.
            ASSERT_EQ(std::strtod(got[i].first.c_str(), nullptr), cdx_number_from_key(key))
                << "entry " << i;
        }
    }
}

class cdx_interop : public cdx_folder
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(reader)) {
            SKIP_WITHOUT("index_dump (libdbd-xbase-perl)");
        }
        cdx_folder::SetUp();
    }
};

TEST_F(cdx_interop, outside_reader_reads_what_we_build)
{
    std::vector<cdx_tag> tags{
        make_tag("CODE", cdx_key_kind::character, 24, 70000, 3000),
        make_tag("UNIEK", cdx_key_kind::character, 12, 5000, 9000, true, true, "a > 1"),
        make_tag("BEDRAG", cdx_key_kind::number, 8, 70000, 9000),
        make_tag("DATUM", cdx_key_kind::date, 8, 3000, 800),
        make_tag("LEEG", cdx_key_kind::character, 10, 0, 1),
    };
    const auto path = file("t.cdx");
    write_cdx(path, tags);
    for (const cdx_tag& t : tags)
        expect_read_alike(path, t);
}

TEST_F(cdx_interop, outside_reader_reads_what_we_changed_in_place)
{
    std::vector<cdx_tag> tags{make_tag("CODE", cdx_key_kind::character, 20, 4000, 500),
                              make_tag("BEDRAG", cdx_key_kind::number, 8, 4000, 300)};
    const auto path = file("t.cdx");
    write_cdx(path, tags);
    // The fixed seed gives the same erasures and keys on each run.
    std::mt19937 rng(7);
    {
        auto f = cdx_file::open(path, 4000, true);
        for (int i = 0; i < 2; ++i) {
            cdx_tag& t = tags[i];
            f->set_kind(f->find_tag(t.def.name), t.kind);
            // What the file should hold after the changes: the entries not erased, then the
            // inserted ones.
            std::vector<testing::entry> v;
            for (std::size_t j = 0; j < t.entries.size(); ++j)
                if (rng() % 3 != 0)
                    v.emplace_back(std::string(t.entries.key(j)), t.entries.recno(j));
                else
                    ASSERT_TRUE(
                        f->erase(f->find_tag(t.def.name), t.entries.key(j), t.entries.recno(j)));
            // 5000 inserts draw from at most 700 key values, so a key comes about seven times and
            // its entries differ in record number alone.
            for (std::uint32_t r = 4001; r <= 9000; ++r) {
                std::string k = make_key(t.kind, t.def.key_length, static_cast<long>(rng() % 700));
                ASSERT_TRUE(f->insert(f->find_tag(t.def.name), k, r));
                v.emplace_back(std::move(k), r);
            }
            // The comparison goes position by position, so the mixed list in v has to become
            // entries in the file's order first.
            t.entries = testing::to_entries(std::move(v), t.def.key_length, false);
        }
    }
    for (const cdx_tag& t : tags)
        expect_read_alike(path, t);
}

} // namespace
} // namespace xbase
