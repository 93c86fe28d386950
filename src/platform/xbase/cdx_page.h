#pragma once
// Internal: the pages of a compound index file decoded into nodes and encoded back.
// Integers in headers and node heads are little-endian; record numbers and child
// pointers of interior nodes big-endian. A leaf packs per entry the record number,
// the count of bytes shared with the previous key and the count of trailing pad bytes
// into a few bytes, and stores the rest of each key from the end of the page backwards.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace xbase::detail {

constexpr std::uint32_t cdx_page_size = 512;
constexpr std::uint32_t cdx_header_size = 1024;
constexpr int cdx_leaf_room = 488;     // after the 24 bytes of a leaf's head
constexpr int cdx_interior_room = 500; // after the 12 bytes of an interior node's head
constexpr int cdx_max_key_length = 240;
constexpr std::uint16_t cdx_root = 1;
constexpr std::uint16_t cdx_leaf = 2;
constexpr std::uint32_t cdx_none = 0xFFFFFFFFu; // no sibling

// Header offsets and option bits.
constexpr int cdx_at_root = 0, cdx_at_free = 4, cdx_at_version = 8, cdx_at_key_length = 12,
              cdx_at_options = 14, cdx_at_signature = 15, cdx_at_pending = 16, cdx_at_order = 502,
              cdx_at_for_length = 506, cdx_at_key_pool_length = 510, cdx_at_pool = 512;
constexpr std::uint8_t cdx_opt_unique = 0x01, cdx_opt_for = 0x08, cdx_opt_compact = 0x20,
                       cdx_opt_compound = 0x40, cdx_opt_structural = 0x80;

[[noreturn]] void cdx_damaged(const std::string& what);

inline std::uint32_t get_le(const std::uint8_t* p, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
inline void put_le(std::uint8_t* p, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i, v >>= 8)
        p[i] = static_cast<std::uint8_t>(v & 0xFF);
}
inline std::uint32_t get_be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
inline void put_be32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Order of entries: key bytes, then record number. Eight bytes at a time as big-endian
// words: every level of every change searches its page with it.
inline int cdx_compare(const std::uint8_t* a, std::uint32_t ra, const std::uint8_t* b,
                       std::uint32_t rb, int key_length)
{
    static_assert(std::endian::native == std::endian::little);
    int i = 0;
    for (; i + 8 <= key_length; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
    for (; i < key_length; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

inline int cdx_interior_capacity(int key_length)
{
    return cdx_interior_room / (key_length + 8);
}
// Bytes per leaf entry for record numbers up to `max_recno`.
int cdx_entry_bytes(int key_length, std::uint32_t max_recno);
// How a leaf stores one key: the leading bytes it shares with the key before it (none for
// a page's first) and its trailing pad bytes are left out.
struct cdx_packing
{
    std::uint8_t dup = 0;
    std::uint8_t trail = 0;
};

// The packing of `key` after `prev` (nullptr for a page's first key).
cdx_packing cdx_pack(const std::uint8_t* prev, const std::uint8_t* key, int key_length,
                     std::uint8_t pad);

// A decoded page. Interior nodes hold per child its highest entry (the separator).
struct cdx_node
{
    std::uint32_t offset = 0;
    std::uint16_t attributes = 0;
    std::uint32_t left = cdx_none;
    std::uint32_t right = cdx_none;
    std::vector<std::uint8_t> keys; // count * key_length
    std::vector<std::uint32_t> recnos;
    std::vector<std::uint32_t> children; // interior only
    // Leaves: per entry, kept current by every change, so that encoding need not look
    // at the keys again.
    std::vector<cdx_packing> packing;
    // Leaves: key bytes stored by the packing, and the highest record number.
    int stored = 0;
    std::uint32_t max_recno = 0;
    bool dirty = false;
    // Leaves: the leading entries that the page in the file holds as they are now, as
    // this node's last encoding wrote them; every change of an entry lowers it.
    std::size_t written = 0;

    bool leaf() const noexcept { return (attributes & cdx_leaf) != 0; }
    bool root() const noexcept { return (attributes & cdx_root) != 0; }
    std::size_t count() const noexcept { return recnos.size(); }
    const std::uint8_t* key(std::size_t i, int key_length) const noexcept
    {
        return keys.data() + i * static_cast<std::size_t>(key_length);
    }
};

// Bytes the entries of a leaf take (must stay within cdx_leaf_room).
int cdx_leaf_bytes(const cdx_node& n, int key_length);
// Recomputes the packing, stored and max_recno of a leaf from its keys.
void cdx_recount(cdx_node& n, int key_length, std::uint8_t pad);
// Stored and max_recno of a leaf from its kept packing.
void cdx_total(cdx_node& n, int key_length);
// Packs entry `i` of a leaf again after the entry before it changed, keeping stored.
void cdx_repack_dup(cdx_node& n, std::size_t i, int key_length);

// Decodes and checks one page on its own. Throws err_index_missing. Without `measure`
// a leaf's packing, stored and max_recno are left unset: enough for a page that is only
// read.
void cdx_decode(const std::uint8_t* page, std::uint32_t offset, int key_length, std::uint8_t pad,
                std::uint32_t max_recno, cdx_node& out, bool measure = true);
// Writes all 512 bytes of `page` from the kept packing. With `written`, `page` holds the
// node's last encoding and the leaf's first `written` entries are left as they are when
// their layout stays.
void cdx_encode(const cdx_node& n, int key_length, std::uint8_t pad, std::uint8_t* page,
                std::size_t written = 0);

// Grows a run of sorted entries, tells what size a leaf of them would take and keeps
// each entry's packing for that leaf.
class cdx_leaf_packer
{
public:
    cdx_leaf_packer(int key_length, std::uint8_t pad) : key_length_(key_length), pad_(pad) {}
    void reset() noexcept { packing_.clear(), stored_ = 0, max_recno_ = 0, last_ = nullptr; }
    // The packing of `key` after the run's last entry.
    cdx_packing pack(const std::uint8_t* key) const noexcept
    {
        return cdx_pack(last_, key, key_length_, pad_);
    }
    // Bytes of the run with one more entry, packed as `p`.
    int bytes_with(cdx_packing p, std::uint32_t recno) const noexcept;
    void add(const std::uint8_t* key, cdx_packing p, std::uint32_t recno);
    std::size_t count() const noexcept { return packing_.size(); }
    const std::vector<cdx_packing>& packing() const noexcept { return packing_; }

private:
    int key_length_;
    std::uint8_t pad_;
    std::vector<cdx_packing> packing_;
    int stored_ = 0;
    std::uint32_t max_recno_ = 0;
    const std::uint8_t* last_ = nullptr;
};

} // namespace xbase::detail
