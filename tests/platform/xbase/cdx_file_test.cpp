/*
 * Tests that write index files through write_cdx, read them back through cdx_file, and compare the
 * result with the entries put in. One group covers whole files and foreign page layouts, one
 * damages bytes and expects err_index_missing or usable entries, and one changes tags in place
 * beside an in-memory model. Tests that change a tag give the handle its key kind first, through
 * set_kind or load, and call flush or close the handle before another reader looks at the finished
 * file. The fixed offsets used here rest on 512-byte pages and 1024-byte headers.
 */
#include "cdx_test_support.h"

#include "platform/text/strings.h"
#include "platform/xbase/cdx_page.h"
#include "platform/xbase/error.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>

namespace xbase {
namespace {

using testing::cdx_folder;
using testing::entry;
using testing::expect_same_entries;
using testing::make_key;
using testing::make_tag;

// Gives 0 when f throws nothing, so a test that expects an error number also fails if the call
// succeeds. Exceptions of other types pass through and fail the test on their own.
int error_number(const std::function<void()>& f)
{
    try {
        f();
    } catch (const error& e) {
        return e.number();
    }
    return 0;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are in place before a test opens the path again.
void write_bytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- Whole files -----------------------------------------------------------------------

using cdx_file_round_trip = cdx_folder;

TEST_F(cdx_file_round_trip, every_key_kind_and_flag_across_many_pages)
{
    // Serves as the entry count of the large tags and as the record count given to open, which has
    // to cover every record number loaded.
    constexpr std::size_t n = 100000;
    std::vector<cdx_tag> tags;
    // The numbers are key length, entry count and count of distinct keys. With 100000 entries over
    // 4000 keys, keys repeat and the record number decides the order among equals.
    tags.push_back(make_tag("code", cdx_key_kind::character, 24, n, 4000));
    tags.push_back(make_tag("code_d", cdx_key_kind::character, 24, n, 4000, false, true));
    tags.push_back(make_tag("code_u", cdx_key_kind::character, 24, n, 40000, true, false,
                            "!DELETED() .AND. versie_rb <> \"*\""));
    tags.push_back(make_tag("long", cdx_key_kind::character, 240, 3000, 2500));
    tags.push_back(make_tag("bedrag", cdx_key_kind::number, 8, n, 9000, false, true));
    tags.push_back(
        make_tag("datum", cdx_key_kind::date, 8, n, 30000, false, false, "datum > {^2020-01-01}"));
    tags.push_back(make_tag("vlag", cdx_key_kind::logical, 1, n, 2));
    tags.push_back(make_tag("leeg", cdx_key_kind::character, 10, 0, 1));
    const auto path = file("bestek.cdx");
    write_cdx(path, tags);

    auto f = cdx_file::open(path, n);
    ASSERT_EQ(f->tags().size(), tags.size());
    for (const cdx_tag& t : tags) {
        SCOPED_TRACE(t.def.name);
        // Tags are looked up by name, so the test does not depend on the order the directory keeps
        // them in. The kind sits in cdx_tag beside def, and load has to be told it.
        const int i = f->find_tag(t.def.name);
        ASSERT_GE(i, 0);
        const cdx_tag_def& d = f->tags()[i];
        EXPECT_EQ(d.name, text::upper_ascii(t.def.name));
        EXPECT_EQ(d.key_expression, t.def.key_expression);
        EXPECT_EQ(d.filter_expression, t.def.filter_expression);
        EXPECT_EQ(d.unique, t.def.unique);
        EXPECT_EQ(d.descending, t.def.descending);
        EXPECT_EQ(d.key_length, t.def.key_length);
        expect_same_entries(f->load(i, t.kind), t.entries);
    }
    // Lookup ignores case, and an unknown name gives -1, which must not be used as an index into
    // tags().
    EXPECT_EQ(f->find_tag("Bedrag"), f->find_tag("BEDRAG"));
    EXPECT_EQ(f->find_tag("nope"), -1);
}

// Each name costs at least one stored byte plus its entry field. At only four bytes each, 150
// names take 600 bytes, more than the 488 left after the 24-byte head of a 512-byte leaf, so the
// directory has to split.
TEST_F(cdx_file_round_trip, directory_spanning_several_pages)
{
    std::vector<cdx_tag> tags;
    for (int i = 0; i < 150; ++i)
        tags.push_back(make_tag("t" + std::to_string(i), cdx_key_kind::number, 8, 20, 5));
    write_cdx(file("many.cdx"), tags);
    auto f = cdx_file::open(file("many.cdx"), 20);
    ASSERT_EQ(f->tags().size(), tags.size());
    for (const cdx_tag& t : tags)
        expect_same_entries(f->load(f->find_tag(t.def.name), t.kind), t.entries);
}

TEST_F(cdx_file_round_trip, rejects_bad_input_and_keeps_the_old_file)
{
    const auto path = file("t.cdx");
    std::vector<cdx_tag> good{make_tag("naam", cdx_key_kind::character, 12, 500, 50)};
    write_cdx(path, good);
    const std::string before = read_bytes(path);

    // Every case changes its own copy of good, so each list has one thing wrong and the cases do
    // not add up.
    auto with = [&](auto change) {
        std::vector<cdx_tag> tags = good;
        change(tags);
        return tags;
    };
    // The first four cases are names that are empty, eleven characters long, led by a digit, or
    // hold a hyphen. The later ones break the agreement between kind, key length, expressions,
    // flags and entries.
    const std::vector<std::vector<cdx_tag>> bad = {
        with([](auto& t) { t[0].def.name = ""; }),
        with([](auto& t) { t[0].def.name = "elevenchars"; }),
        with([](auto& t) { t[0].def.name = "1abc"; }),
        with([](auto& t) { t[0].def.name = "a-b"; }),
        with([](auto& t) {
            // Two tags whose names differ only in case count as duplicates, in line with find_tag
            // ignoring case. Appending an element of the vector to itself is allowed even when the
            // storage moves.
            t.push_back(t[0]);
            t[1].def.name = "NAAM";
        }),
        with([](auto& t) { t[0].kind = cdx_key_kind::number; }),
        with([](auto& t) { t[0].def.key_length = 13; }),
        with([](auto& t) { t[0].def.key_expression.clear(); }),
        with([](auto& t) { t[0].def.key_expression = std::string(600, 'x'); }),
        with([](auto& t) { t[0].def.unique = true; }), // keys repeat
        with([](auto& t) {
            // The keys have the right length, so only their order is wrong. The add calls run
            // while the list is built, outside EXPECT_THROW, so add has to accept this order and
            // write_cdx has to refuse it.
            cdx_entries e(12);
            e.add(cdx_character_key("B", 12), 1);
            e.add(cdx_character_key("A", 12), 2);
            t[0].entries = e;
        }),
        with([](auto& t) {
            // Record numbers start at 1, so an entry for record 0 is refused.
            cdx_entries e(12);
            e.add(cdx_character_key("A", 12), 0);
            t[0].entries = e;
        }),
    };
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(write_cdx(path, bad[i]), std::invalid_argument) << "case " << i;
    // A refused write must leave the earlier file as it was, byte for byte.
    EXPECT_EQ(read_bytes(path), before);
    // One directory entry means that no half-written helper file stays behind after the refusals.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

    // A folder that is not there is a failed write, not refused access.
    EXPECT_EQ(error_number([&] { write_cdx(dir_ / "missing" / "t.cdx", good); }), 1105);
    // The length is checked as a key is added: five bytes do not fit entries made for eleven.
    cdx_entries wrong(11);
    EXPECT_THROW(wrong.add("short", 1), std::invalid_argument);
}

// A second write_cdx replaces the whole file rather than merging: the old tag is gone, and the
// folder again holds one file.
TEST_F(cdx_file_round_trip, rewrite_replaces_the_old_tags)
{
    const auto path = file("t.cdx");
    write_cdx(path, std::vector<cdx_tag>{make_tag("oud", cdx_key_kind::number, 8, 100, 10)});
    std::vector<cdx_tag> now{make_tag("nieuw", cdx_key_kind::character, 10, 200, 30)};
    write_cdx(path, now);
    auto f = cdx_file::open(path, 200);
    ASSERT_EQ(f->tags().size(), 1u);
    EXPECT_EQ(f->tags()[0].name, "NIEUW");
    expect_same_entries(f->load(0, cdx_key_kind::character), now[0].entries);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// Leaves laid out as other writers may do it: wider record number fields than needed,
// keys stored without their shared prefix or trailing blanks compressed; and header fields
// that other writers fill differently.
TEST_F(cdx_file_round_trip, reads_other_valid_layouts)
{
    constexpr int kl = 12;
    const auto path = file("t.cdx");
    write_cdx(path, std::vector<cdx_tag>{make_tag("t", cdx_key_kind::character, kl, 0, 1)});
    std::vector<entry> model;
    {
        // Random inserts leave the leaves partly empty, with room for wider layouts.
        auto f = cdx_file::open(path, 0, true);
        // The tag is empty and the handle new, so the kind is set by hand here; load would set it
        // as well.
        f->set_kind(0, cdx_key_kind::character);
        std::mt19937 rng(3);
        for (std::uint32_t r = 1; r <= 3000; ++r) {
            model.emplace_back(make_key(cdx_key_kind::character, kl, rng() % 900), r);
            ASSERT_TRUE(f->insert(0, model.back().first, r));
        }
    }
    // The block above has ended and closed the handle, so the inserts are in the file without a
    // call to flush.
    std::string bytes = read_bytes(path);

    // Says how one leaf is laid out again: how many bytes each entry field gets beyond the need,
    // and whether shared prefixes and trailing blanks are left out of the stored key. Where they
    // are not, the count is 0 and the bytes are stored in full.
    struct layout
    {
        int extra_bytes;
        bool prefix;
        bool trail;
    };
    int rewritten = 0;
    const layout layouts[] = {
        {1, true, true}, {0, false, true}, {0, true, false}, {2, false, false}};
    // The tag's pages begin at 2560, after the 1024-byte file header, one 512-byte directory page
    // and the 1024-byte tag header. The index i also counts interior pages, which the loop skips.
    for (std::size_t at = 1024 + 512 + 1024, i = 0; at < bytes.size(); at += 512, ++i) {
        auto* page = reinterpret_cast<std::uint8_t*>(bytes.data() + at);
        if (!(page[0] & detail::cdx_leaf)) continue;
        detail::cdx_node n;
        detail::cdx_decode(page, static_cast<std::uint32_t>(at), kl, ' ', 3000, n);
        const layout l = layouts[i % std::size(layouts)];
        // An entry field packs the record number in the low bits, then the prefix count, then the
        // trailing count, at four bits each. Four bits reach 15, enough for a 12-byte key. With nb
        // at 3 the record number gets 24 - 8 = 16 bits.
        const int nb = detail::cdx_entry_bytes(kl, n.max_recno) + l.extra_bytes;
        const int cbits = 4, rbits = 8 * nb - 2 * cbits;
        std::uint8_t out[512] = {};
        // Bytes 0 to 11 are carried over unchanged; bytes 12 to 23 describe the layout and are all
        // set again below.
        std::memcpy(out, page, 12);
        // Key bytes fill the page from its end downwards while entry fields grow upwards from byte
        // 24. The two may meet at floor but must not cross.
        std::size_t pos = 512;
        const std::size_t floor = 24 + n.count() * static_cast<std::size_t>(nb);
        bool fits = true;
        for (std::size_t e = 0; e < n.count() && fits; ++e) {
            const std::uint8_t* k = n.key(e, kl);
            int trail = 0, dup = 0;
            while (l.trail && trail < kl && k[kl - 1 - trail] == ' ')
                ++trail;
            // The limit keeps prefix and trailing blanks from overlapping. For "AB" and ten blanks
            // after an equal key, trail is 10 and dup stops at 2, so nothing is stored; without
            // the limit dup would reach 12 and the length would be -10.
            while (l.prefix && e > 0 && dup < kl - trail && n.key(e - 1, kl)[dup] == k[dup])
                ++dup;
            const std::size_t stored = static_cast<std::size_t>(kl - dup - trail);
            // Tested before the subtraction because pos is unsigned and would wrap around rather
            // than go negative.
            if (pos < floor + stored) {
                fits = false;
                break;
            }
            pos -= stored;
            std::memcpy(out + pos, k + dup, stored);
            // With rbits 16, record 5, dup 2 and trail 10 give 0xA20005, written below as the
            // bytes 05 00 A2, lowest first.
            const std::uint64_t v = n.recnos[e] | (std::uint64_t(dup) << rbits) |
                                    (std::uint64_t(trail) << (rbits + cbits));
            for (int b = 0; b < nb; ++b)
                out[24 + e * nb + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
        // A leaf too full for its wider layout keeps its old bytes, which are still valid, so the
        // file ends up with a mix of layouts.
        if (!fits) continue;
        // Free space is the gap between the last entry field and the lowest key byte.
        detail::put_le(out + 12, static_cast<std::uint32_t>(pos - floor), 2);
        // An nb of 5 makes rbits 32, and shifting a 32-bit value by 32 is undefined, so the full
        // mask is written out.
        detail::put_le(out + 14, rbits >= 32 ? 0xFFFFFFFFu : (1u << rbits) - 1, 4);
        out[18] = out[19] = 0x0F;
        out[20] = static_cast<std::uint8_t>(rbits);
        out[21] = out[22] = cbits;
        out[23] = static_cast<std::uint8_t>(nb);
        // page points into bytes, so this changes the image in memory; the file itself changes
        // only at write_bytes below.
        std::memcpy(page, out, 512);
        ++rewritten;
    }
    // Guards against a test that passes because hardly any leaf took a new layout.
    ASSERT_GT(rewritten, 10);
    // No free list (0 instead of -1), a version count, the structural flag left out, and no
    // room counted for an absent filter.
    bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0;
    bytes[8] = 77;
    bytes[14] = static_cast<char>(detail::cdx_opt_compact | detail::cdx_opt_compound);
    // 1536 is 1024 + 512, the start of the tag's header, so this byte belongs to the tag and not
    // to the file header.
    bytes[1536 + 506] = 0;
    write_bytes(path, bytes);

    auto f = cdx_file::open(path, 3000);
    EXPECT_EQ(f->tags()[0].filter_expression, "");
    // The model is in insertion order. Pairs compare by key and then by record number, which is
    // the order the tag keeps.
    std::sort(model.begin(), model.end());
    expect_same_entries(f->load(0, cdx_key_kind::character),
                        testing::to_entries(model, kl, false));
}

// ---- Damage ------------------------------------------------------------------------------

using cdx_file_damage = cdx_folder;

TEST_F(cdx_file_damage, missing_file_mismatched_kind_and_records_beyond_the_table)
{
    // A file that is absent and one with no bytes give the same error number.
    EXPECT_EQ(error_number([&] { cdx_file::open(file("none.cdx"), 10); }), err_index_missing);
    write_bytes(file("empty.cdx"), "");
    EXPECT_EQ(error_number([&] { cdx_file::open(file("empty.cdx"), 10); }), err_index_missing);

    std::vector<cdx_tag> tags{make_tag("naam", cdx_key_kind::character, 12, 1000, 100)};
    write_cdx(file("t.cdx"), tags);
    // Opening with a count one short of the 1000 records succeeds, because the limit is applied
    // when entries are loaded.
    auto f = cdx_file::open(file("t.cdx"), 999);
    EXPECT_EQ(error_number([&] { f->load(0, cdx_key_kind::character); }), err_index_missing);
    // Twelve-byte keys do not fit the number kind, whose keys are 8 bytes long in these tests.
    EXPECT_EQ(error_number([&] { f->set_kind(0, cdx_key_kind::number); }), err_index_missing);
    // The refused load and set_kind leave this handle usable: once the count covers record 1000,
    // the same load succeeds.
    f->set_reccount(1000);
    expect_same_entries(f->load(0, cdx_key_kind::character), tags[0].entries);
}

// Every damaged variant of a small file either reports the index missing or gives entries
// that are in order and within the table; run under the sanitizers, none may crash.
TEST_F(cdx_file_damage, truncated_and_flipped_bytes)
{
    // Above the 300 records of the largest tag, so a damaged record number from 301 to 400 is
    // wrong but still within the table and may load.
    constexpr std::uint32_t reccount = 400;
    std::vector<cdx_tag> tags{make_tag("naam", cdx_key_kind::character, 12, 300, 40),
                              make_tag("bedrag", cdx_key_kind::number, 8, 250, 60, true),
                              make_tag("lang", cdx_key_kind::character, 100, 12, 12)};
    const auto path = file("t.cdx");
    write_cdx(path, tags);
    const std::string good = read_bytes(path);
    const auto damaged = file("damaged.cdx");

    int reported = 0, unchanged = 0, runs = 0;
    // Runs one damaged file through open and load. The ASSERT macros in here return from the
    // lambda only, so the caller has to ask HasFatalFailure.
    auto attempt = [&](const std::string& bytes) {
        write_bytes(damaged, bytes);
        ++runs;
        try {
            auto f = cdx_file::open(damaged, reccount);
            bool same = f->tags().size() == tags.size();
            for (std::size_t i = 0; i < f->tags().size(); ++i) {
                const cdx_tag_def& d = f->tags()[i];
                const int want = f->find_tag(d.name);
                cdx_key_kind kind = cdx_key_kind::character;
                // A damaged name or length makes the number tag load as character. That load too
                // must give ordered entries or the index error.
                if (d.key_length == 8 && d.name == "BEDRAG") kind = cdx_key_kind::number;
                const cdx_entries e = f->load(static_cast<int>(i), kind);
                for (std::size_t j = 0; j < e.size(); ++j) {
                    ASSERT_GE(e.recno(j), 1u);
                    ASSERT_LE(e.recno(j), reccount);
                    if (j > 0) {
                        // Strictly rising by key and then record number, so the same pair twice
                        // fails as well.
                        ASSERT_TRUE(e.key(j - 1) < e.key(j) ||
                                    (e.key(j - 1) == e.key(j) && e.recno(j - 1) < e.recno(j)));
                    }
                }
                // The test of i comes before tags[i] is read, since a damaged directory may list
                // more tags than were written.
                same = same && want == static_cast<int>(i) && i < tags.size() &&
                       e.keys() == tags[i].entries.keys() &&
                       e.recnos() == tags[i].entries.recnos();
            }
            unchanged += same;
            if (runs % 5 == 0) {
                // What loads cleanly can be changed: a few entries in and out of every tag.
                f.reset();
                auto w = cdx_file::open(damaged, reccount, true);
                for (int i = 0; i < static_cast<int>(w->tags().size()); ++i) {
                    const cdx_tag_def& d = w->tags()[i];
                    const cdx_key_kind kind =
                        d.name == "BEDRAG" ? cdx_key_kind::number : cdx_key_kind::character;
                    cdx_entries e = w->load(i, kind);
                    for (std::uint32_t r = 1; r <= 40; ++r) {
                        std::string key = make_key(kind, d.key_length, r * 7);
                        // A unique tag throws std::invalid_argument for a key it already holds,
                        // which the catch below does not take, so these keys start beyond one
                        // million to stay clear of the written ones.
                        if (d.unique) key = cdx_number_key(1e6 + r);
                        // A flipped flag can make a character tag unique, and the number key made
                        // above does not suit it.
                        if (d.unique && kind != cdx_key_kind::number) continue;
                        w->insert(i, key, r);
                        // e is the list from before the changes. With 12 entries, r of 1 and 13
                        // both pick entry 1, so an erase may find nothing; the result is ignored
                        // on purpose.
                        if (!e.empty()) w->erase(i, e.key(r % e.size()), e.recno(r % e.size()));
                    }
                }
                // The changed file is flushed, closed and read by a new handle, so a change that
                // spoils the tree shows up as a failed load or a crash.
                w->flush();
                w.reset();
                auto again = cdx_file::open(damaged, reccount);
                for (int i = 0; i < static_cast<int>(again->tags().size()); ++i)
                    again->load(i, again->tags()[i].name == "BEDRAG" ? cdx_key_kind::number
                                                                     : cdx_key_kind::character);
            }
        } catch (const error& e) {
            // Damage may be reported under this one number only; another number fails the test.
            ASSERT_EQ(e.number(), err_index_missing) << e.what();
            ++reported;
        }
    };

    // Read back in the order written, names in capitals.
    for (auto& t : tags)
        t.def.name = text::upper_ascii(t.def.name);

    // 97 shares no factor with 512, so the cuts fall at shifting places within the pages. Length 0
    // tries the empty file.
    for (std::size_t len = 0; len < good.size(); len += 97)
        attempt(good.substr(0, len));
    // Each byte is damaged twice, with all its bits turned and with only the lowest, always
    // starting from the good file.
    for (std::size_t pos = 0; pos < good.size(); ++pos)
        for (unsigned char flip : {0xFFu, 0x01u}) {
            std::string bytes = good;
            bytes[pos] = static_cast<char>(bytes[pos] ^ flip);
            attempt(bytes);
            if (HasFatalFailure()) return;
        }
    // Both counts guard the test itself: damage has to be noticed often enough, and some of it has
    // to be harmless.
    EXPECT_GT(reported, runs / 10);
    EXPECT_GT(unchanged, 0); // flips in unused bytes change nothing
}

TEST_F(cdx_file_damage, pages_linked_into_a_cycle_or_shared)
{
    std::vector<cdx_tag> tags{make_tag("naam", cdx_key_kind::character, 12, 3000, 300)};
    const auto path = file("t.cdx");
    write_cdx(path, tags);
    std::string bytes = read_bytes(path);
    // The tag's root (an interior node) points to itself and to a sibling child twice.
    const std::uint32_t tag_at = 1024 + 512;
    // The offset is stored lowest byte first, and three bytes are enough for a file this small.
    // The casts to unsigned char keep bytes of 0x80 and above from turning into negative numbers.
    const auto root = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[tag_at])) |
                      static_cast<unsigned char>(bytes[tag_at + 1]) << 8 |
                      static_cast<unsigned char>(bytes[tag_at + 2]) << 16;
    ASSERT_EQ(bytes[root] & 2, 0) << "root should be interior";
    // An interior entry is the 12-byte key, a 4-byte record number and a 4-byte child offset, 20
    // bytes in all, after a 12-byte page head. The child offset is stored highest byte first,
    // unlike the root offset in the header.
    const std::size_t first_child = root + 12 + 12 + 4;
    const std::size_t second_child = first_child + 20;
    // Here 0 is no offset but selects the second case, where two entries name the same child. That
    // tree has no cycle, yet a page reached twice must be reported too.
    for (const std::uint32_t target : {root, 0u}) {
        std::string b = bytes;
        if (target == root) {
            for (int i = 0; i < 4; ++i)
                b[first_child + i] = static_cast<char>((root >> (24 - 8 * i)) & 0xFF);
        } else {
            for (int i = 0; i < 4; ++i)
                b[second_child + i] = b[first_child + i];
        }
        write_bytes(path, b);
        // Opening still succeeds, as the header and the directory are intact; the fault in the
        // tree comes out in load.
        auto f = cdx_file::open(path, 3000);
        EXPECT_EQ(error_number([&] { f->load(0, cdx_key_kind::character); }), err_index_missing);
    }
}

// ---- Keeping tags current ----------------------------------------------------------------

using cdx_file_maintenance = cdx_folder;

// One parameter set: initial entries are drawn from distinct keys, and operations random changes
// follow.
struct maintenance_case
{
    const char* name;
    cdx_key_kind kind;
    int key_length;
    std::size_t initial;
    long distinct;
    // Must be at least 5, because the test takes a remainder by operations / 5.
    int operations;
};

class cdx_file_random_changes : public cdx_folder,
                                public ::testing::WithParamInterface<maintenance_case>
{
};

// Random inserts and deletes against a model, reopened now and then; the file must always
// load as exactly the model's entries.
TEST_P(cdx_file_random_changes, keep_order_and_survive_reopen)
{
    const maintenance_case c = GetParam();
    cdx_tag t = make_tag("t", c.kind, c.key_length, c.initial, c.distinct);
    std::vector<entry> model;
    for (std::size_t i = 0; i < t.entries.size(); ++i)
        model.emplace_back(std::string(t.entries.key(i)), t.entries.recno(i));
    const auto path = file("t.cdx");
    // The second tag is never changed, so check can show that page splits and merges in the first
    // leave it alone.
    write_cdx(path, std::vector<cdx_tag>{t, make_tag("other", cdx_key_kind::number, 8, 50, 9)});

    std::mt19937 rng(1234);
    // Starts at 50 or more so that the 50 entries of the other tag are within the table even when
    // the changed tag begins empty.
    auto recno = static_cast<std::uint32_t>(std::max<std::size_t>(c.initial, 50));
    auto f = cdx_file::open(path, recno, true);
    f->load(f->find_tag("T"), c.kind);
    // Reopens with the grown record count, as load refuses record numbers above it, and compares
    // both tags with what they should hold. Loading also gives the new handle the kinds it needs
    // for later changes.
    auto check = [&] {
        f->flush();
        f.reset();
        f = cdx_file::open(path, recno, true);
        std::vector<entry> sorted = model;
        std::sort(sorted.begin(), sorted.end());
        expect_same_entries(f->load(f->find_tag("T"), c.kind),
                            testing::to_entries(sorted, c.key_length, false));
        expect_same_entries(f->load(f->find_tag("OTHER"), cdx_key_kind::number),
                            make_tag("other", cdx_key_kind::number, 8, 50, 9).entries);
    };
    const int tag = f->find_tag("T");
    for (int op = 0; op < c.operations; ++op) {
        // Out of ten draws, six insert, three erase and one tries changes that must do nothing, so
        // the tag grows by about three entries in ten operations. An empty model always inserts.
        const unsigned r = rng() % 10;
        if (r < 6 || model.empty()) {
            const std::string key =
                make_key(c.kind, c.key_length, static_cast<long>(rng() % c.distinct));
            // The record number is new each time, so the pair cannot exist yet and insert has to
            // return true, even for a repeated key.
            ASSERT_TRUE(f->insert(tag, key, ++recno));
            model.emplace_back(key, recno);
        } else if (r < 9) {
            const std::size_t i = rng() % model.size();
            ASSERT_TRUE(f->erase(tag, model[i].first, model[i].second));
            // Overwriting with the last element avoids shifting the vector; the order this loses
            // is restored by the sort in check.
            model[i] = model.back();
            model.pop_back();
        } else {
            // Entries that are there, or not, already.
            if (!model.empty()) {
                EXPECT_FALSE(f->insert(tag, model[0].first, model[0].second));
            }
            // recno + 1 has not been given out, so this pair cannot be in the tag whatever its
            // key.
            EXPECT_FALSE(f->erase(tag, make_key(c.kind, c.key_length, 1), recno + 1));
        }
        // With 30000 operations this checks at 0, 6000, 12000, 18000 and 24000; the call after the
        // loop covers the end.
        if (op % (c.operations / 5) == 0) {
            check();
            if (HasFailure()) return;
        }
    }
    check();
    // Emptied completely, the tag shrinks to one empty page and grows again.
    const int t2 = f->find_tag("T");
    for (const auto& [k, r] : model)
        ASSERT_TRUE(f->erase(t2, k, r));
    model.clear();
    check();
    const std::string k = make_key(c.kind, c.key_length, 5);
    ASSERT_TRUE(f->insert(f->find_tag("T"), k, ++recno));
    model.emplace_back(k, recno);
    check();
}

INSTANTIATE_TEST_SUITE_P(
    cdx, cdx_file_random_changes,
    ::testing::Values(maintenance_case{"character", cdx_key_kind::character, 20, 20000, 3000,
                                       30000},
                      maintenance_case{"from_empty", cdx_key_kind::character, 10, 0, 50, 20000},
                      maintenance_case{"long_keys", cdx_key_kind::character, 240, 300, 200, 3000},
                      maintenance_case{"number", cdx_key_kind::number, 8, 5000, 700, 20000},
                      maintenance_case{"logical", cdx_key_kind::logical, 1, 1000, 2, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

// A page offset with what is needed to decode it. The directory flag matters because record
// numbers there are offsets of tag headers.
struct page_in_use
{
    std::uint32_t at;
    int key_length;
    std::uint8_t pad;
    bool directory;
};

// Every page reachable from the file's directory, with the key length and pad of its tag.
std::vector<page_in_use> pages_in_use(const std::string& bytes,
                                      const std::map<std::string, std::uint8_t>& pads)
{
    using namespace detail;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::vector<page_in_use> out;
    // Held in a std::function so that it can call itself, down through interior pages and from a
    // directory leaf into each tag's root. Leaves of ordinary tags end the descent.
    const std::function<void(std::uint32_t, int, std::uint8_t, bool)> walk =
        [&](std::uint32_t at, int kl, std::uint8_t pad, bool directory) {
            cdx_node n;
            cdx_decode(b + at, at, kl, pad, 0xFFFFFFFFu, n);
            out.push_back({at, kl, pad, directory});
            for (std::size_t i = 0; i < n.count(); ++i) {
                if (!n.leaf()) {
                    walk(n.children[i], kl, pad, directory);
                } else if (directory) {
                    std::string name(reinterpret_cast<const char*>(n.key(i, kl)),
                                     static_cast<std::size_t>(kl));
                    // Strips the padding from the name. The length 2 is needed for the zero byte
                    // to count as one of the characters. A name missing from pads makes at()
                    // throw.
                    name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
                    const std::uint32_t header = n.recnos[i];
                    walk(get_le(b + header + cdx_at_root, 4),
                         static_cast<int>(get_le(b + header + cdx_at_key_length, 2)),
                         pads.at(name), false);
                }
            }
        };
    // The file header keeps its root and key length at the same offsets as a tag header, so the
    // directory is walked like a tag with blank-padded names.
    walk(get_le(b + cdx_at_root, 4), static_cast<int>(get_le(b + cdx_at_key_length, 2)), ' ',
         true);
    return out;
}

// Random inserts and deletes over several tags, with splits, merges and emptied pages,
// flushed now and then with the file open: every page in the file must be byte for byte
// what encoding its keys afresh gives, and the tags must hold what was put in.
TEST_F(cdx_file_maintenance, written_pages_are_fresh_encodings)
{
    struct tag_case
    {
        const char* name;
        cdx_key_kind kind;
        int key_length;
        long distinct;
    };
    // Shared prefixes and trailing blanks; two keys a page; pad 0 bytes; one-byte keys.
    const tag_case cases[] = {{"C20", cdx_key_kind::character, 20, 400},
                              {"LONG", cdx_key_kind::character, 240, 300},
                              {"NUM", cdx_key_kind::number, 8, 900},
                              {"LOG", cdx_key_kind::logical, 1, 2}};
    std::vector<cdx_tag> tags;
    std::map<std::string, std::uint8_t> pads;
    for (const tag_case& c : cases) {
        tags.push_back(make_tag(c.name, c.kind, c.key_length, 600, c.distinct));
        // The names in cases are in capitals because pages_in_use looks them up as the file stores
        // them.
        pads[c.name] = cdx_pad_byte(c.kind);
    }
    const auto path = file("t.cdx");
    write_cdx(path, tags);
    std::vector<std::vector<entry>> model(tags.size());
    for (std::size_t t = 0; t < tags.size(); ++t)
        for (std::size_t i = 0; i < tags[t].entries.size(); ++i)
            model[t].emplace_back(std::string(tags[t].entries.key(i)), tags[t].entries.recno(i));

    // Each tag starts with 600 entries; all four then draw new record numbers from this one
    // counter.
    std::uint32_t recno = 600;
    auto f = cdx_file::open(path, recno, true);
    const auto open_all = [&] {
        for (const tag_case& c : cases)
            f->load(f->find_tag(c.name), c.kind);
    };
    open_all();
    // Reads the file while f is still open, so flush alone has to bring every page up to date.
    const auto check = [&](bool reopen) {
        f->flush();
        const std::string bytes = read_bytes(path);
        for (const page_in_use& p : pages_in_use(bytes, pads)) {
            const auto* page = reinterpret_cast<const std::uint8_t*>(bytes.data() + p.at);
            detail::cdx_node n;
            // Directory entries hold header offsets, which can be far above the record count, so
            // that limit applies to the other pages only.
            detail::cdx_decode(page, p.at, p.key_length, p.pad, p.directory ? 0xFFFFFFFFu : recno,
                               n);
            std::uint8_t fresh[detail::cdx_page_size];
            detail::cdx_encode(n, p.key_length, p.pad, fresh);
            // Compares all 512 bytes, so leftovers of earlier content in the free part of a page
            // fail too. A failure returns from the lambda only, hence the HasFailure test in the
            // loop.
            ASSERT_EQ(std::memcmp(fresh, page, sizeof fresh), 0) << "page at " << p.at;
        }
        if (reopen) {
            f.reset();
            f = cdx_file::open(path, recno, true);
            open_all();
        }
        // Without a reopen, this handle has to load record numbers above the count it was opened
        // with.
        for (std::size_t t = 0; t < tags.size(); ++t)
            expect_same_entries(f->load(f->find_tag(cases[t].name), cases[t].kind),
                                testing::to_entries(model[t], cases[t].key_length, false));
    };

    std::mt19937 rng(77);
    // Grow, shrink, grow again.
    for (const int insert_share : {7, 2, 7}) {
        for (int op = 0; op < 4000; ++op) {
            const std::size_t t = rng() % tags.size();
            const tag_case& c = cases[t];
            std::vector<entry>& m = model[t];
            // Each phase gives a tag about 1000 operations: at 7 it gains around 400 entries, at 2
            // it loses around 600, so sizes run near 600, 1000, 400 and 800. Below three entries
            // it always inserts.
            if (static_cast<int>(rng() % 10) < insert_share || m.size() < 3) {
                const std::string key =
                    make_key(c.kind, c.key_length, static_cast<long>(rng() % c.distinct));
                ASSERT_TRUE(f->insert(f->find_tag(c.name), key, ++recno));
                m.emplace_back(key, recno);
            } else {
                const std::size_t i = rng() % m.size();
                ASSERT_TRUE(f->erase(f->find_tag(c.name), m[i].first, m[i].second));
                m[i] = m.back();
                m.pop_back();
            }
            // Checks after operations 699, 1399, 2099, 2799 and 3499 of each phase; only the one
            // at 2099 reopens the file.
            if (op % 700 == 699) {
                check(op % 2100 == 2099);
                if (HasFailure()) return;
            }
        }
    }
    check(true);
}

// Appends with rising keys, past the record numbers that fit in 16 bits, fill the pages
// about as well as a bulk build does.
TEST_F(cdx_file_maintenance, appends_at_the_end_fill_pages)
{
    // Passes 65535, so the record number field in the leaves has to grow beyond 16 bits on the
    // way.
    constexpr std::uint32_t n = 70000;
    const auto path = file("t.cdx");
    write_cdx(path, std::vector<cdx_tag>{make_tag("t", cdx_key_kind::number, 8, 0, 1)});
    {
        auto f = cdx_file::open(path, 0, true);
        f->set_kind(0, cdx_key_kind::number);
        for (std::uint32_t r = 1; r <= n; ++r)
            ASSERT_TRUE(f->insert(0, cdx_number_key(r), r));
    }
    cdx_tag bulk = make_tag("t", cdx_key_kind::number, 8, 0, 1);
    for (std::uint32_t r = 1; r <= n; ++r)
        bulk.entries.add(cdx_number_key(r), r);
    // Done before the rewrite below, since both files use the same path.
    expect_same_entries(cdx_file::open(path, n)->load(0, cdx_key_kind::number), bulk.entries);
    const auto grown = std::filesystem::file_size(path);
    write_cdx(path, std::vector<cdx_tag>{bulk});
    const auto built = std::filesystem::file_size(path);
    // At most a tenth larger than the bulk build. Splitting full pages in half on every append
    // would leave them about half full and the file near twice the size.
    EXPECT_LT(grown, built + built / 10);
}

TEST_F(cdx_file_maintenance, unflushed_changes_leave_the_file_marked_and_read_only_refuses)
{
    std::vector<cdx_tag> tags{make_tag("t", cdx_key_kind::character, 10, 100, 20)};
    const auto path = file("t.cdx");
    write_cdx(path, tags);
    {
        auto ro = cdx_file::open(path, 100);
        // Setting the kind is allowed on a read-only handle; it is the insert that is refused.
        ro->set_kind(0, cdx_key_kind::character);
        EXPECT_EQ(
            error_number([&] { ro->insert(0, make_key(cdx_key_kind::character, 10, 1), 101); }),
            err_read_only);
    }
    auto f = cdx_file::open(path, 100, true);
    f->set_kind(0, cdx_key_kind::character);
    const std::string key = make_key(cdx_key_kind::character, 10, 7);
    ASSERT_TRUE(f->insert(0, key, 101));
    // What a process that dies now leaves behind.
    write_bytes(file("crashed.cdx"), read_bytes(path));
    // The insert has marked the file on disk before any flush, so a copy taken in between is
    // refused at open.
    EXPECT_EQ(error_number([&] { cdx_file::open(file("crashed.cdx"), 101); }), err_index_missing);
    // Flushing clears the mark, and a second handle can then open the file while f is still open.
    f->flush();
    auto again = cdx_file::open(path, 101);
    const cdx_entries e = again->load(0, cdx_key_kind::character);
    EXPECT_EQ(e.size(), tags[0].entries.size() + 1);
    EXPECT_THROW(f->insert(0, "short", 102), std::invalid_argument);
}

TEST_F(cdx_file_maintenance, unique_tags_refuse_a_second_entry_for_a_key)
{
    cdx_tag t = make_tag("u", cdx_key_kind::character, 16, 6000, 2500, true);
    const auto path = file("t.cdx");
    write_cdx(path, std::vector<cdx_tag>{t});
    auto f = cdx_file::open(path, 6000, true);
    f->set_kind(0, cdx_key_kind::character);
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
        const std::uint32_t r = t.entries.recno(i);
        // The existing entry for the key sorts before the new pair here and after it in the r - 1
        // case below, so the duplicate has to be found on either side, also across a page
        // boundary.
        EXPECT_THROW(f->insert(0, t.entries.key(i), r + 10000), std::invalid_argument);
        // For r of 1 the lower number would be 0, which is no record.
        if (r > 1) {
            EXPECT_THROW(f->insert(0, t.entries.key(i), r - 1), std::invalid_argument);
        }
    }
    // The refusals leave the handle working and the tag unchanged.
    f->flush();
    expect_same_entries(f->load(0, cdx_key_kind::character), t.entries);
}

// A damaged page met halfway through changes stops all writing: the file keeps its mark and
// the next open reports it missing instead of serving a tree with half a change.
TEST_F(cdx_file_maintenance, damage_found_during_a_change_keeps_the_file_marked)
{
    cdx_tag t = make_tag("t", cdx_key_kind::number, 8, 3000, 3000);
    const auto path = file("t.cdx");
    write_cdx(path, std::vector<cdx_tag>{t});
    auto f = cdx_file::open(path, 3000, true);
    f->set_kind(0, cdx_key_kind::number);
    // A change made before the damage, so the file is already marked; the large key is meant for
    // the far end of the tree, away from the first leaf.
    ASSERT_TRUE(f->insert(0, cdx_number_key(1e9), 3001));
    {
        // The first leaf, right after the tag's header, gets an unknown node kind.
        std::fstream io(path, std::ios::in | std::ios::out | std::ios::binary);
        // Opening for both input and output keeps the rest of the file, so only the byte at 2560
        // changes.
        io.seekp(1024 + 512 + 1024);
        io.put(7);
    }
    // The low key sorts to the front and leads into the damaged leaf.
    EXPECT_EQ(error_number([&] { f->insert(0, cdx_number_key(-1e9), 3002); }), err_index_missing);
    // This key belongs at the undamaged end, yet it is refused: after a failed change the handle
    // rejects later inserts, flush and load alike.
    EXPECT_EQ(error_number([&] { f->insert(0, cdx_number_key(1e10), 3003); }), err_index_missing);
    EXPECT_EQ(error_number([&] { f->flush(); }), err_index_missing);
    EXPECT_EQ(error_number([&] { f->load(0, cdx_key_kind::number); }), err_index_missing);
    // Closing must not clear the mark either, which the open below confirms.
    f.reset();
    EXPECT_EQ(error_number([&] { cdx_file::open(path, 3003); }), err_index_missing);
}

} // namespace
} // namespace xbase
