/*
 * Opens a compound index file, checks its structure while reading, and hands out the sorted
 * entries of its tags. open maps the file and has load_directory read the tag directory, itself a
 * tree that walk goes through like a tag's; this fills defs and tags, whose positions are the tag
 * numbers. load, visit and visit_many set a tag's key kind first, then walk its tree and pass runs
 * of keys and record numbers to a callback.
 */
#include "platform/xbase/cdx_file_impl.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace xbase {

using namespace detail;

namespace {

using text::upper_ascii;

// The text ends at its first zero byte or after n bytes, whichever comes first: "NAAM" and a zero
// with n of 5 gives NAAM.
std::string pool_text(const std::uint8_t* p, std::size_t n)
{
    std::size_t len = 0;
    while (len < n && p[len] != 0)
        ++len;
    return text::from_cp1252(std::string_view(reinterpret_cast<const char*>(p), len));
}

} // namespace

// Goes down the tree depth first, left to right, so that visit gets the entries in key order, a
// leaf at a time. Damage further on is found only after visit has had the earlier leaves, so a
// caller must drop what it gathered when this fails.
void cdx_file::impl::walk(int tag, const tag_state& t, std::uint32_t max_recno, bool unique,
                          const cdx_entry_run& visit) const
{
    const int kl = t.def.key_length;
    struct level
    {
        std::uint32_t last = cdx_none;
        std::uint32_t right = cdx_none;
    };
    std::vector<level> levels(max_depth + 1);
    // A page read at one depth stays while the pages below it are read: one buffer per
    // depth, kept over the walk, spares copying nodes and allocating per page.
    std::vector<cdx_node> scratch(max_depth + 1);
    // One flag per page, so that a damaged link back to an earlier page ends the walk instead of
    // repeating it.
    std::vector<bool> seen(file_end / cdx_page_size);
    std::vector<std::uint8_t> prev(static_cast<std::size_t>(kl));
    std::uint32_t prev_recno = 0;
    bool have_prev = false;
    int leaf_depth = -1;

    // One end of the range a parent allows its child; a null key leaves that side open.
    struct bound
    {
        const std::uint8_t* key;
        std::uint32_t recno;
    };
    std::function<void(std::uint32_t, int, bound, bound)> go = [&](std::uint32_t at, int depth,
                                                                   bound low, bound high) {
        // This test and the next come before the indexing they guard: levels and scratch have
        // max_depth + 1 entries, seen has one per page.
        if (depth > max_depth) cdx_damaged("tree too deep");
        if (at / cdx_page_size >= seen.size()) cdx_damaged("page beyond the end");
        if (seen[at / cdx_page_size]) cdx_damaged("page used twice");
        seen[at / cdx_page_size] = true;
        const cdx_node& n = peek(tag, t, at, scratch[depth], max_recno);
        if (n.root() != (depth == 0)) cdx_damaged("root flag out of place");
        level& lv = levels[depth];
        // The first page met at a depth must have no left link. For a later one, the page before
        // must point right to it and it must point left to that page.
        if (lv.last == cdx_none ? n.left != cdx_none : (lv.right != at || n.left != lv.last))
            cdx_damaged("broken sibling links");
        lv.last = at;
        lv.right = n.right;
        // The lower bound is exclusive and the upper inclusive: with separators D and H in the
        // parent, the child under H may hold entry H but not entry D.
        auto within = [&](const std::uint8_t* k, std::uint32_t r) {
            if (low.key && cdx_compare(k, r, low.key, low.recno, kl) <= 0)
                cdx_damaged("key below its page's range");
            if (high.key && cdx_compare(k, r, high.key, high.recno, kl) > 0)
                cdx_damaged("key above its page's range");
        };
        if (n.leaf()) {
            if (leaf_depth < 0) leaf_depth = depth;
            if (leaf_depth != depth) cdx_damaged("leaves at different depths");
            const std::size_t count = n.count();
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* k = n.key(i, kl);
                // Keys ascend (checked next): when the first and the last are within the
                // page's range, all are.
                if (i == 0 || i + 1 == count) within(k, n.recnos[i]);
                // A leaf's first key is compared with the last key of the nonempty leaf before it,
                // kept in prev because that leaf's buffer is used again. The tag's very first
                // entry has nothing before it.
                const std::uint8_t* before = i           ? n.key(i - 1, kl)
                                             : have_prev ? prev.data()
                                                         : nullptr;
                if (before) {
                    const std::uint32_t before_recno = i ? n.recnos[i - 1] : prev_recno;
                    // The record number takes part in the order, so a key may repeat with
                    // ascending numbers; the test for unique tags looks at the key bytes alone.
                    const int c = cdx_compare(before, before_recno, k, n.recnos[i], kl);
                    if (c >= 0) cdx_damaged("keys out of order");
                    if (unique && std::memcmp(before, k, prev.size()) == 0)
                        cdx_damaged("a key twice in a unique tag");
                }
            }
            // Empty leaves are passed over and leave prev as it was. The arrays belong to the
            // node, so visit must copy what it wants to keep after the call.
            if (count) {
                visit(n.keys.data(), n.recnos.data(), count);
                std::memcpy(prev.data(), n.key(count - 1, kl), prev.size());
                prev_recno = n.recnos[count - 1];
                have_prev = true;
            }
            return;
        }
        for (std::size_t i = 0; i < n.count(); ++i) {
            const std::uint8_t* k = n.key(i, kl);
            within(k, n.recnos[i]);
            if (i && cdx_compare(n.key(i - 1, kl), n.recnos[i - 1], k, n.recnos[i], kl) >= 0)
                cdx_damaged("separators out of order");
            // The first child takes the parent's lower bound, a later one the separator before its
            // own. The upper bound is the child's own separator, which within has just held
            // against the parent's range.
            bound child_low = i ? bound{n.key(i - 1, kl), n.recnos[i - 1]} : low;
            go(n.children[i], depth + 1, child_low, bound{k, n.recnos[i]});
        }
    };
    go(t.root, 0, bound{nullptr, 0}, bound{nullptr, 0});
    // The last page met at each depth is the rightmost and must have no right link; depths never
    // reached are skipped.
    for (const level& lv : levels)
        if (lv.last != cdx_none && lv.right != cdx_none) cdx_damaged("broken sibling links");
}

// Reads the directory, a tree whose keys are tag names and whose record numbers are the offsets of
// the tags' headers, then the header of each tag. A tag's lengths and root are tested before it is
// added.
void cdx_file::impl::load_directory(const std::uint8_t* h)
{
    if ((h[cdx_at_options] & (cdx_opt_compact | cdx_opt_compound)) !=
        (cdx_opt_compact | cdx_opt_compound))
        cdx_damaged("not a compound index");
    if (get_le(h + cdx_at_pending, 4) != 0) cdx_damaged("left halfway through a change");
    version = get_le(h + cdx_at_version, 4);
    tag_state dir;
    dir.def.key_length = static_cast<int>(get_le(h + cdx_at_key_length, 2));
    dir.root = get_le(h + cdx_at_root, 4);
    dir.kind_set = true;
    if (dir.def.key_length < 1 || dir.def.key_length > cdx_max_key_length)
        cdx_damaged("bad directory key length");
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    const auto kl = static_cast<std::size_t>(dir.def.key_length);
    // The limit is file_end because the numbers here are file offsets, not records; -1 keeps the
    // directory apart from the tag numbers, which start at 0.
    walk(-1, dir, file_end, true,
         [&](const std::uint8_t* keys, const std::uint32_t* at, std::size_t count) {
             for (std::size_t i = 0; i < count; ++i) {
                 std::string name(reinterpret_cast<const char*>(keys + i * kl), kl);
                 while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
                     name.pop_back();
                 entries.emplace_back(std::move(name), at[i]);
             }
         });
    // Tags are listed in the order of their headers in the file: the order they were made.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    std::unordered_set<std::string> names;
    for (auto& [name, at] : entries) {
        // Names that differ only in case count as the same, since find_tag would reach only the
        // first of them.
        if (name.empty() || !names.insert(upper_ascii(name)).second)
            cdx_damaged("bad tag name in the directory");
        if (at % cdx_page_size != 0 || at < cdx_header_size) cdx_damaged("bad tag offset");
        std::uint8_t th[cdx_header_size];
        read(at, th, cdx_header_size);
        tag_state t;
        t.header = at;
        t.root = get_le(th + cdx_at_root, 4);
        t.def.name = name;
        t.def.key_length = static_cast<int>(get_le(th + cdx_at_key_length, 2));
        const std::uint8_t options = th[cdx_at_options];
        const std::uint32_t order = get_le(th + cdx_at_order, 2);
        const std::uint32_t key_pool = get_le(th + cdx_at_key_pool_length, 2);
        const std::uint32_t for_pool = get_le(th + cdx_at_for_length, 2);
        if (t.def.key_length < 1 || t.def.key_length > cdx_max_key_length)
            cdx_damaged("bad key length of tag " + name);
        // The filter text follows the key text in the header; together they must fit, or pool_text
        // below would read past th.
        if (!(options & cdx_opt_compact) || order > 1 ||
            key_pool + for_pool > cdx_header_size - cdx_at_pool)
            cdx_damaged("bad header of tag " + name);
        if (t.root % cdx_page_size != 0 || t.root < cdx_header_size || t.root >= file_end)
            cdx_damaged("bad root of tag " + name);
        t.def.unique = (options & cdx_opt_unique) != 0;
        t.def.descending = order == 1;
        t.def.key_expression = pool_text(th + cdx_at_pool, key_pool);
        if (options & cdx_opt_for)
            t.def.filter_expression = pool_text(th + cdx_at_pool + key_pool, for_pool);
        if (t.def.key_expression.empty()) cdx_damaged("no key expression in tag " + name);
        // defs and tags grow in step, so one tag number indexes both.
        defs.push_back(t.def);
        tags.push_back(std::move(t));
    }
}

cdx_file::cdx_file(std::unique_ptr<impl> d) : d_(std::move(d)) {}

cdx_file::~cdx_file()
{
    try {
        flush();
    } catch (...) {
        // Whoever needs to know calls flush() first; the mark stays and forces a rebuild.
    }
}

std::unique_ptr<cdx_file> cdx_file::open(const std::filesystem::path& path, std::uint32_t reccount,
                                         bool writable)
{
    auto d = std::make_unique<impl>();
    d->path = path;
    d->writable = writable;
    d->reccount = reccount;
    d->fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (d->fd < 0) {
        // Saved at once, as the calls that build the message may change errno.
        const int err = errno;
        if (err == EACCES || err == EPERM || err == EROFS)
            throw error(err_access_denied,
                        "Cannot open index file " + path.string() + ": " + std::strerror(err))
                .naming(path);
        throw error(err_index_missing, "Index file " + path.string() + " not found.");
    }
    struct stat st
    {
    };
    // The file must be a whole number of pages, hold at least a header and one page, and be small
    // enough for 32-bit offsets.
    if (::fstat(d->fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(cdx_header_size + cdx_page_size) ||
        st.st_size % cdx_page_size != 0 || st.st_size > static_cast<off_t>(0xFFFFFE00u))
        cdx_damaged("bad file size");
    d->file_end = static_cast<std::uint32_t>(st.st_size);
    // Writable: changes of pages and header words are stores into the shared pages, seen
    // by every user at once as a write would be, without a system call each.
    // It reaches past the end, so that pages added later come into it once written.
    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    const std::uint64_t capacity =
        writable ? d->file_end + d->file_end / 4 + (1u << 20) : d->file_end;
    if (void* m = ::mmap(nullptr, capacity, protection, MAP_SHARED, d->fd, 0); m != MAP_FAILED) {
        d->mapped = static_cast<const std::uint8_t*>(m);
        // The file's length at opening, not the capacity; visit_many compares it with file_end to
        // see whether the map still covers the file.
        d->mapped_length = d->file_end;
        d->map_capacity = capacity;
        d->head = d->mapped;
        d->map_writable = writable;
    }
    std::uint8_t header[cdx_header_size];
    d->read(0, header, cdx_header_size);
    d->load_directory(header);
    return std::unique_ptr<cdx_file>(new cdx_file(std::move(d)));
}

const std::filesystem::path& cdx_file::path() const noexcept
{
    return d_->path;
}

const std::vector<cdx_tag_def>& cdx_file::tags() const noexcept
{
    return d_->defs;
}

int cdx_file::find_tag(std::string_view name) const noexcept
{
    // Asked at every change of a key: without making upper-case copies.
    for (std::size_t i = 0; i < d_->defs.size(); ++i)
        if (text::same_nocase_ascii(d_->defs[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The kind decides the pad byte with which keys are decoded, so it must be set before a walk.
// Numbers and dates need keys of 8 bytes and logicals of 1; other kinds pass with the length they
// have.
void cdx_file::set_kind(int tag, cdx_key_kind kind)
{
    if (tag < 0 || static_cast<std::size_t>(tag) >= d_->tags.size())
        throw std::out_of_range("cdx: no such tag");
    tag_state& t = d_->tags[tag];
    const int kl = t.def.key_length;
    if (((kind == cdx_key_kind::number || kind == cdx_key_kind::date) && kl != 8) ||
        (kind == cdx_key_kind::logical && kl != 1))
        cdx_damaged("key length of tag " + t.def.name + " does not fit its key");
    const std::uint8_t pad = cdx_pad_byte(kind);
    if (t.kind_set && t.pad != pad) {
        // Pages decoded with the other pad byte hold wrong keys.
        for (std::size_t i = 0; i < d_->cache.size(); ++i)
            if (d_->cache[i] && d_->cache[i]->tag == tag) {
                // Forgetting a dirty page would lose its changes.
                if (d_->cache[i]->node.dirty)
                    throw std::logic_error("cdx: kind changed with changes unwritten");
                d_->forget(static_cast<std::uint32_t>(i * cdx_page_size));
            }
    }
    t.pad = pad;
    t.kind_set = true;
}

void cdx_file::set_reccount(std::uint32_t reccount) noexcept
{
    d_->reccount = reccount;
}

std::uint32_t cdx_file::version() const noexcept
{
    return d_->version;
}

std::uint32_t cdx_file::stored_version() const
{
    return d_->stored(cdx_at_version);
}

bool cdx_file::stored_pending() const
{
    return d_->stored(cdx_at_pending) != 0;
}

void cdx_file::announce_change()
{
    if (!d_->writable) return;
    std::uint8_t word[4];
    // Counts on from the number in the file, not the one in memory, so that changes announced by
    // others since opening stay counted.
    put_le(word, d_->stored(cdx_at_version) + 1, 4);
    d_->write(cdx_at_version, word, 4);
}

void cdx_file::begin_change()
{
    if (d_->broken) cdx_damaged("a change failed halfway");
    d_->begin_change();
}

// Gives up a change halfway: from then on begin_change, visit and load report damage, and
// visit_many returns a failure for each tag.
void cdx_file::discard() noexcept
{
    d_->broken = true;
    d_->touched.clear();
}

cdx_entries cdx_file::load(int tag, cdx_key_kind kind)
{
    // Tests the tag's range, so it must come before the indexing below. visit calls it again with
    // the same kind, which changes nothing.
    set_kind(tag, kind);
    cdx_entries out(d_->tags[tag].def.key_length);
    const auto kl = static_cast<std::size_t>(d_->tags[tag].def.key_length);
    visit(tag, kind,
          [&](const std::uint8_t* keys, const std::uint32_t* recnos, std::size_t count) {
              for (std::size_t i = 0; i < count; ++i)
                  out.add(std::string_view(reinterpret_cast<const char*>(keys + i * kl), kl),
                          recnos[i]);
          });
    return out;
}

void cdx_file::visit(int tag, cdx_key_kind kind, const cdx_entry_run& each)
{
    set_kind(tag, kind);
    if (d_->broken) cdx_damaged("a change failed halfway");
    const tag_state& t = d_->tags[tag];
    d_->walk(tag, t, d_->reccount, t.def.unique, each);
}

// Returns one place per tag, null where the walk succeeded, so a damaged tag does not stop the
// others. kinds and each must be at least as long as tags. The callbacks may run at the same time
// on different threads, so state they share needs its own guard.
std::vector<std::exception_ptr> cdx_file::visit_many(const std::vector<int>& tags,
                                                     const std::vector<cdx_key_kind>& kinds,
                                                     const std::vector<cdx_entry_run>& each)
{
    std::vector<std::exception_ptr> failed(tags.size());
    // Below this many records a thread costs more than the walk it takes over.
    constexpr std::uint32_t side_by_side_from = 4096;
    // Threads are used only when the map covers the whole file and no page is cached, so that the
    // walks have no cached pages in common.
    const bool apart = tags.size() > 1 && d_->reccount >= side_by_side_from &&
                       d_->mapped_length >= d_->file_end && d_->cache.empty();
    if (!apart) {
        for (std::size_t i = 0; i < tags.size(); ++i) {
            try {
                visit(tags[i], kinds[i], each[i]);
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
        return failed;
    }
    // The kinds are set first: a walk reads only the map and its own buffers.
    std::vector<std::uint8_t> ready(tags.size(), 0);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        try {
            set_kind(tags[i], kinds[i]);
            if (d_->broken) cdx_damaged("a change failed halfway");
            ready[i] = 1;
        } catch (...) {
            failed[i] = std::current_exception();
        }
    }
    // Catches everything, as an exception leaving a thread's function would end the program. Each
    // call writes only its own place in failed, so no lock is needed.
    const auto walk = [&](std::size_t i) {
        if (!ready[i]) return;
        try {
            const tag_state& t = d_->tags[tags[i]];
            d_->walk(tags[i], t, d_->reccount, t.def.unique, each[i]);
        } catch (...) {
            failed[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < tags.size(); ++i) {
        try {
            threads.emplace_back(walk, i);
        } catch (const std::system_error&) {
            walk(i); // no thread to be had: on this one
        }
    }
    walk(0);
    // The threads use this function's locals by reference, so they must end before it returns.
    for (auto& th : threads)
        th.join();
    return failed;
}

} // namespace xbase
