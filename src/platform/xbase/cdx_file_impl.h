#pragma once
// Internal: the state of an open compound index file, shared by its reading part
// (cdx_file.cpp) and its in-place changes (cdx_tree.cpp).

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/cdx_page.h"
#include "platform/xbase/error.h"
#include "platform/xbase/index_write_error_p.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace xbase {

namespace detail {

constexpr int max_depth = 32;
constexpr std::size_t cache_limit = 1u << 16; // pages kept after a flush

struct tag_state
{
    cdx_tag_def def;
    std::uint32_t header = 0;
    std::uint32_t root = 0;
    bool kind_set = false;
    std::uint8_t pad = ' ';
    bool header_dirty = false;
};

struct cached
{
    cdx_node node;
    int tag;
    std::uint32_t generation = 0; // of the flush since which it is in `touched`
};

struct step
{
    cdx_node* node;
    std::size_t index;
};

} // namespace detail

// Only the index file's own sources include this header.
using namespace detail;

struct cdx_file::impl
{
    std::filesystem::path path;
    int fd = -1;
    bool writable = false;
    std::uint32_t reccount = 0;
    std::uint32_t file_end = 0;
    std::uint32_t version = 0;
    bool pending = false;
    // A change stopped halfway by damage: nothing more is written, the mark stays.
    bool broken = false;
    std::vector<cdx_tag_def> defs;
    std::vector<tag_state> tags;
    // Decoded pages by page number; `touched` lists those handed out since the last flush,
    // so that a flush need not look at the others.
    std::vector<std::unique_ptr<cached>> cache;
    std::size_t cached_pages = 0;
    std::vector<std::uint32_t> touched;
    std::uint32_t generation = 1;
    std::vector<std::uint32_t> free_pages;

    // The file as it was opened, mapped for reading (writes show in it); pages added
    // since are read through the window. Null when the system cannot map it.
    // A writable map is made again, larger, once pages written past its end do not fit.
    mutable const std::uint8_t* mapped = nullptr;
    mutable std::uint64_t mapped_length = 0; // what the file holds of the map
    mutable std::uint64_t map_capacity = 0;
    bool map_writable = false;
    // The header's first page: the change counter of a file shared with others is read
    // from it without a system call; null when the system cannot map it.
    mutable const std::uint8_t* head = nullptr;

    ~impl()
    {
        if (mapped) ::munmap(const_cast<std::uint8_t*>(mapped), map_capacity);
        if (fd >= 0) ::close(fd);
    }

    std::uint32_t stored(int at) const
    {
        std::uint8_t word[4] = {};
        if (head) {
            // Another process writes it: read it anew each time.
            const volatile std::uint8_t* p = head + at;
            for (int i = 0; i < 4; ++i)
                word[i] = p[i];
        } else if (::pread(fd, word, 4, at) != 4) {
            cdx_damaged("short read");
        }
        return get_le(word, 4);
    }

    // Pages are read through a window of the file: loading a tag walks its leaves,
    // which a one-pass writer lays out one after the other.
    static constexpr std::uint32_t window_size = 64 * 1024;
    mutable std::vector<std::uint8_t> window;
    mutable std::uint64_t window_at = 0;

    void read(std::uint32_t at, std::uint8_t* out, std::uint32_t n) const
    {
        if (at < cdx_header_size && at != 0) cdx_damaged("page inside the header");
        if (static_cast<std::uint64_t>(at) + n > file_end) cdx_damaged("page beyond the end");
        if (static_cast<std::uint64_t>(at) + n <= mapped_length) {
            // A walk of a tree goes back and forth between its leaves and the nodes above
            // them, which a window would read again each time.
            std::memcpy(out, mapped + at, n);
            return;
        }
        if (n <= window_size) {
            if (at < window_at || at + static_cast<std::uint64_t>(n) > window_at + window.size()) {
                const std::uint64_t want = std::min<std::uint64_t>(window_size, file_end - at);
                window.resize(static_cast<std::size_t>(want));
                window_at = at;
                std::size_t got = 0;
                while (got < want) {
                    ssize_t r =
                        ::pread(fd, window.data() + got, want - got, static_cast<off_t>(at + got));
                    if (r < 0 && errno == EINTR) continue;
                    if (r <= 0) break;
                    got += static_cast<std::size_t>(r);
                }
                window.resize(got);
                if (got < n) {
                    window.clear();
                    cdx_damaged("short read");
                }
            }
            std::memcpy(out, window.data() + (at - window_at), n);
            return;
        }
        std::uint32_t done = 0;
        while (done < n) {
            ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) cdx_damaged("short read");
            done += static_cast<std::uint32_t>(r);
        }
    }

    void write(std::uint32_t at, const std::uint8_t* p, std::uint32_t n) const
    {
        window.clear();
        window_at = 0;
        if (map_writable && static_cast<std::uint64_t>(at) + n <= mapped_length) {
            std::memcpy(const_cast<std::uint8_t*>(mapped) + at, p, n);
            // Others see the stores in this order (the halfway mark before the pages).
            std::atomic_thread_fence(std::memory_order_seq_cst);
            return;
        }
        std::uint32_t done = 0;
        while (done < n) {
            ssize_t w = ::pwrite(fd, p + done, n - done, static_cast<off_t>(at + done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                const int err = w < 0 ? errno : EIO;
                throw index_write_error(err, path,
                                        "Cannot write index file " + path.string() + ": " +
                                            std::strerror(err) + ".");
            }
            done += static_cast<std::uint32_t>(w);
        }
        // The file holds it now: a page added at the end comes into the map.
        if (mapped && static_cast<std::uint64_t>(at) + n <= map_capacity)
            mapped_length = std::max<std::uint64_t>(mapped_length, at + n);
        else if (map_writable)
            grow_map(static_cast<std::uint64_t>(at) + n);
    }

    void grow_map(std::uint64_t length) const
    {
        const std::uint64_t capacity = length + length / 4 + (1u << 20);
        void* m = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED) return; // the old one still serves what it holds
        ::munmap(const_cast<std::uint8_t*>(mapped), map_capacity);
        mapped = static_cast<const std::uint8_t*>(m);
        head = mapped;
        map_capacity = capacity;
        mapped_length = std::max(mapped_length, length);
    }

    // A page of tag `tag` (-1: the directory) as the tree currently is: from the cache when
    // changed or touched, else read into `scratch`.
    const cdx_node& peek(int tag, const tag_state& t, std::uint32_t at, cdx_node& scratch,
                         std::uint32_t max_recno) const
    {
        if (const cached* c = find(at)) {
            if (c->tag != tag) cdx_damaged("page shared by two tags");
            return c->node;
        }
        std::uint8_t page[cdx_page_size];
        read(at, page, cdx_page_size);
        cdx_decode(page, at, t.def.key_length, t.pad, max_recno, scratch, false);
        return scratch;
    }

    cdx_node& node_at(int tag, std::uint32_t at)
    {
        if (cached* c = find(at)) {
            if (c->tag != tag) cdx_damaged("page shared by two tags");
            touch(*c, at);
            return c->node;
        }
        std::uint8_t page[cdx_page_size];
        read(at, page, cdx_page_size);
        auto c = std::make_unique<cached>();
        c->tag = tag;
        cdx_decode(page, at, tags[tag].def.key_length, tags[tag].pad, reccount, c->node);
        return keep(at, std::move(c));
    }

    cached* find(std::uint32_t at) const
    {
        const std::size_t i = at / cdx_page_size;
        return i < cache.size() ? cache[i].get() : nullptr;
    }

    void touch(cached& c, std::uint32_t at)
    {
        if (c.generation == generation) return;
        c.generation = generation;
        touched.push_back(at);
    }

    cdx_node& keep(std::uint32_t at, std::unique_ptr<cached> c)
    {
        const std::size_t i = at / cdx_page_size;
        if (i >= cache.size())
            cache.resize(std::max<std::size_t>(i + 1, file_end / cdx_page_size));
        touch(*c, at);
        cache[i] = std::move(c);
        ++cached_pages;
        return cache[i]->node;
    }

    void forget(std::uint32_t at)
    {
        const std::size_t i = at / cdx_page_size;
        if (i < cache.size() && cache[i]) {
            cache[i].reset();
            --cached_pages;
        }
    }

    cdx_node& allocate(int tag, std::uint16_t attributes)
    {
        std::uint32_t at;
        if (!free_pages.empty()) {
            at = free_pages.back();
            free_pages.pop_back();
        } else {
            if (file_end > 0xFFFFFFFFu - 2 * cdx_page_size)
                throw error(err_access_denied, "Index file " + path.string() + " is full.");
            at = file_end;
            file_end += cdx_page_size;
        }
        auto c = std::make_unique<cached>();
        c->tag = tag;
        c->node.offset = at;
        c->node.attributes = attributes;
        c->node.dirty = true;
        forget(at);
        return keep(at, std::move(c));
    }

    void release(std::uint32_t at)
    {
        forget(at);
        free_pages.push_back(at);
    }

    void begin_change()
    {
        if (!writable)
            throw error(err_read_only, "Index file " + path.string() + " is read-only.");
        if (pending) return;
        std::uint8_t mark[4];
        put_le(mark, 1, 4);
        write(cdx_at_pending, mark, 4);
        pending = true;
    }

    tag_state& tag_for_change(int tag, std::string_view key)
    {
        if (tag < 0 || static_cast<std::size_t>(tag) >= tags.size())
            throw std::out_of_range("cdx: no such tag");
        tag_state& t = tags[tag];
        if (!t.kind_set) throw std::logic_error("cdx: key kind of the tag not set");
        if (broken) cdx_damaged("a change failed halfway");
        if (key.size() != static_cast<std::size_t>(t.def.key_length))
            throw std::invalid_argument("cdx: key of the wrong length");
        return t;
    }

    void walk(int tag, const tag_state& t, std::uint32_t max_recno, bool unique,
              const cdx_entry_run& visit) const;
    void load_directory(const std::uint8_t* header);

    // Maintenance.
    // The path from the root to the leaf, in a buffer kept for the next change.
    std::vector<step> path_scratch;
    std::vector<step>& descend(int tag, const std::uint8_t* key, std::uint32_t recno,
                               bool for_erase, cdx_node*& leaf);
    void split_leaf(int tag, std::vector<step>& path, cdx_node* n, std::size_t pos);
    void split_interior(int tag, std::vector<step>& path, cdx_node* n, std::size_t pos);
    void add_parts(int tag, std::vector<step>& path, const std::vector<cdx_node*>& parts);
    void link_parts(int tag, const std::vector<cdx_node*>& parts, std::uint32_t old_right);
    void remove_node(int tag, std::vector<step>& path, cdx_node* n);
    void unlink(int tag, cdx_node* n);
    void merge_right(int tag, std::vector<step>& path, cdx_node* n);
    void collapse_root(int tag);
    bool insert(int tag, std::string_view key, std::uint32_t recno);
    bool erase(int tag, std::string_view key, std::uint32_t recno);
    // Writes the changed pages (flush).
    void write_pages();
    std::vector<std::uint8_t> run_scratch;
    std::vector<cdx_node*> run_nodes;
};

} // namespace xbase
