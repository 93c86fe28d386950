/*
 * Converts compound index pages between their packed bytes and a cdx_node, which holds whole keys.
 * Leaf keys are compressed: the bytes shared with the key before and the trailing pad bytes are
 * left out, and small bit-packed entries record how many of each. A node carries this packing with
 * its running totals, so the size of a leaf is known without encoding it. Whoever changes the keys
 * must bring packing and totals up to date before cdx_encode, which writes what they say. Decoding
 * checks each length and link before using it and throws on a damaged page.
 */
#include "platform/xbase/cdx_page.h"

#include "platform/xbase/error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace xbase::detail {

// Always throws. The checks below rely on that: the code after them uses the tested value with no
// further guard.
void cdx_damaged(const std::string& what)
{
    throw error(err_index_missing, "Index file is damaged: " + what + ".");
}

namespace {

// Width of a field that can hold any count from 0 to key_length inclusive. A key length of 10
// gives 4 bits.
int count_bits(int key_length)
{
    return std::bit_width(static_cast<unsigned>(key_length));
}

// The case for 32 is separate because shifting a 32-bit value by its full width is undefined in
// C++.
std::uint32_t mask_of(int bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

// Eight bytes at a time: every change of a shared index encodes its pages again.
static_assert(std::endian::native == std::endian::little);

// memcpy allows p to have any alignment, as key starts seldom fall on multiples of eight. The
// caller must have eight readable bytes there.
std::uint64_t word_at(const std::uint8_t* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The leading bytes a and b share, at most n.
int common_prefix(const std::uint8_t* a, const std::uint8_t* b, int n)
{
    int i = 0;
    // In a little-endian word the first byte in memory is the lowest, so the low zero bits of the
    // XOR count equal leading bytes. A first difference at byte 3 gives 24 to 31 zero bits, and 3
    // after the division.
    for (; i + 8 <= n; i += 8)
        if (const std::uint64_t d = word_at(a + i) ^ word_at(b + i))
            return i + std::countr_zero(d) / 8;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The trailing bytes of k[0, n) that are `pad`.
int trailing_pad(const std::uint8_t* k, int n, std::uint8_t pad)
{
    const std::uint64_t pads = 0x0101010101010101ull * pad;
    int t = 0;
    // Walks backwards from the end of the key. The last byte is the highest of its word, so here
    // the leading zero bits count the matches.
    for (; t + 8 <= n; t += 8)
        if (const std::uint64_t d = word_at(k + n - t - 8) ^ pads)
            return t + std::countl_zero(d) / 8;
    while (t < n && k[n - 1 - t] == pad)
        ++t;
    return t;
}

} // namespace

// Each entry holds a record number and two counts, rounded up to whole bytes. Key length 10 and
// highest record 1000 need 10 + 4 + 4 = 18 bits, hence 3 bytes. An empty leaf has a maximum of 0
// and still gets one bit, since cdx_decode refuses a width of zero.
int cdx_entry_bytes(int key_length, std::uint32_t max_recno)
{
    int need = std::max(1, static_cast<int>(std::bit_width(max_recno)));
    return (need + 2 * count_bits(key_length) + 7) / 8;
}

// Pad bytes are counted first and the prefix search stops short of them, so dup + trail never
// exceeds key_length. With blanks as pad and length 10, "SMITH" after "SMITHSON" has trail 5 and
// dup 5 and stores no bytes at all. A null prev marks the first key, which can share nothing.
cdx_packing cdx_pack(const std::uint8_t* prev, const std::uint8_t* key, int key_length,
                     std::uint8_t pad)
{
    const int trail = trailing_pad(key, key_length, pad);
    const int dup = prev ? common_prefix(prev, key, key_length - trail) : 0;
    return {static_cast<std::uint8_t>(dup), static_cast<std::uint8_t>(trail)};
}

// Entries plus stored key bytes, without the 24-byte page header. Right only while stored and
// max_recno match the keys.
int cdx_leaf_bytes(const cdx_node& n, int key_length)
{
    return static_cast<int>(n.count()) * cdx_entry_bytes(key_length, n.max_recno) + n.stored;
}

void cdx_recount(cdx_node& n, int key_length, std::uint8_t pad)
{
    n.packing.resize(n.count());
    for (std::size_t i = 0; i < n.count(); ++i)
        n.packing[i] = cdx_pack(i ? n.key(i - 1, key_length) : nullptr, n.key(i, key_length),
                                key_length, pad);
    cdx_total(n, key_length);
}

// Trusts packing as it stands and only sums it. The maximum is searched afresh, so it can also
// fall after a record is removed.
void cdx_total(cdx_node& n, int key_length)
{
    n.stored = 0;
    n.max_recno = 0;
    for (std::size_t i = 0; i < n.count(); ++i) {
        n.stored += key_length - n.packing[i].dup - n.packing[i].trail;
        n.max_recno = std::max(n.max_recno, n.recnos[i]);
    }
}

// For a key whose predecessor has changed, as after an insertion or removal just before it. Its
// trail depends on the key alone and must already be right. If dup falls from 5 to 2, stored grows
// by 3; max_recno is left alone.
void cdx_repack_dup(cdx_node& n, std::size_t i, int key_length)
{
    cdx_packing& p = n.packing[i];
    const int dup =
        i ? common_prefix(n.key(i - 1, key_length), n.key(i, key_length), key_length - p.trail)
          : 0;
    n.stored += p.dup - dup;
    p.dup = static_cast<std::uint8_t>(dup);
}

// Fills out from the page at p, replacing its former contents; after a throw it may be half
// filled. Without measure a leaf gets no packing and its totals are not refreshed, so cdx_encode
// refuses it if it holds keys.
void cdx_decode(const std::uint8_t* p, std::uint32_t offset, int key_length, std::uint8_t pad,
                std::uint32_t max_recno, cdx_node& out, bool measure)
{
    const auto kl = static_cast<std::size_t>(key_length);
    out.offset = offset;
    out.attributes = static_cast<std::uint16_t>(get_le(p, 2));
    const std::uint32_t count = get_le(p + 2, 2);
    out.left = get_le(p + 4, 4);
    out.right = get_le(p + 8, 4);
    out.keys.clear();
    out.recnos.clear();
    out.children.clear();
    out.packing.clear();
    out.dirty = false;
    out.written = 0;
    if (out.attributes > (cdx_root | cdx_leaf)) cdx_damaged("unknown node kind");
    // A link is either cdx_none or the offset of another page: page-aligned, past the file header
    // and not this node itself.
    for (std::uint32_t link : {out.left, out.right})
        if (link != cdx_none &&
            (link % cdx_page_size != 0 || link < cdx_header_size || link == offset))
            cdx_damaged("bad sibling link");

    if (!out.leaf()) {
        const std::uint32_t entry = key_length + 8;
        if (count == 0 || count > static_cast<std::uint32_t>(cdx_interior_capacity(key_length)))
            cdx_damaged("bad key count in an interior node");
        out.keys.resize(count * kl);
        out.recnos.resize(count);
        out.children.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Interior keys are stored whole. The record number and child offset after each are
            // big-endian, unlike the little-endian header fields.
            const std::uint8_t* e = p + 12 + i * entry;
            std::memcpy(out.keys.data() + i * kl, e, kl);
            out.recnos[i] = get_be32(e + kl);
            out.children[i] = get_be32(e + kl + 4);
            if (out.children[i] < cdx_header_size || out.children[i] % cdx_page_size != 0 ||
                out.children[i] == offset)
                cdx_damaged("bad child pointer");
        }
        return;
    }

    const std::uint32_t free_space = get_le(p + 12, 2);
    const std::uint32_t recno_mask = get_le(p + 14, 4);
    const int rbits = p[20], dbits = p[21], tbits = p[22], nb = p[23];
    // The widths come from the page, so they are proved consistent before any shift uses them. An
    // entry of at most 8 bytes fits the 64-bit v below, and each mask must agree with its width.
    if (nb < 1 || nb > 8 || rbits < 1 || rbits > 32 || dbits > 8 || tbits > 8 ||
        rbits + dbits + tbits > 8 * nb || recno_mask != mask_of(rbits) ||
        p[18] != mask_of(dbits) || p[19] != mask_of(tbits))
        cdx_damaged("bad leaf layout");
    if (free_space > static_cast<std::uint32_t>(cdx_leaf_room) ||
        count * static_cast<std::uint32_t>(nb) > static_cast<std::uint32_t>(cdx_leaf_room))
        cdx_damaged("bad key count in a leaf");
    if (count == 0 && !out.root()) cdx_damaged("empty leaf");
    out.keys.resize(count * kl);
    out.recnos.resize(count);
    // Entries grow upwards from byte 24 and key bytes downwards from the page end. floor is the
    // end of the entries, which key bytes must not cross.
    const std::size_t floor = 24 + static_cast<std::size_t>(count) * nb;
    std::size_t pos = cdx_page_size;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + 24 + static_cast<std::size_t>(i) * nb;
        std::uint64_t v = 0;
        for (int b = nb - 1; b >= 0; --b)
            v = (v << 8) | e[b];
        const auto recno = static_cast<std::uint32_t>(v & recno_mask);
        const auto dup = static_cast<std::size_t>((v >> rbits) & mask_of(dbits));
        const auto trail = static_cast<std::size_t>((v >> (rbits + dbits)) & mask_of(tbits));
        // A larger sum would make the unsigned subtraction below wrap round, and a first key with
        // dup would copy from before the start of keys.
        if (dup + trail > kl || (i == 0 && dup != 0)) cdx_damaged("bad key compression");
        const std::size_t stored = kl - dup - trail;
        // Compared as a sum because pos - stored could wrap below zero.
        if (pos < floor + stored) cdx_damaged("leaf keys overlap");
        pos -= stored;
        std::uint8_t* k = out.keys.data() + i * kl;
        // The previous key is already rebuilt in full, so its prefix can be copied even if it was
        // itself compressed.
        if (dup) std::memcpy(k, k - kl, dup);
        std::memcpy(k + dup, p + pos, stored);
        std::memset(k + dup + stored, pad, trail);
        if (recno == 0 || recno > max_recno) cdx_damaged("record number out of range");
        out.recnos[i] = recno;
    }
    // The packing is worked out again instead of taken from the page, which may have been packed
    // less tightly than cdx_pack would do it.
    if (measure) cdx_recount(out, key_length, pad);
}

namespace {

// Debug builds check the kept packing against the keys at every encoding.
void check_packing([[maybe_unused]] const cdx_node& n, [[maybe_unused]] int key_length,
                   [[maybe_unused]] std::uint8_t pad)
{
#ifndef NDEBUG
    // Only keys and record numbers are copied, so the comparison owes nothing to the packing under
    // test.
    cdx_node fresh;
    fresh.keys = n.keys;
    fresh.recnos = n.recnos;
    cdx_recount(fresh, key_length, pad);
    bool same = n.packing.size() == n.count() && fresh.stored == n.stored &&
                fresh.max_recno == n.max_recno;
    for (std::size_t i = 0; same && i < n.count(); ++i)
        same = fresh.packing[i].dup == n.packing[i].dup &&
               fresh.packing[i].trail == n.packing[i].trail;
    if (!same) throw std::logic_error("cdx: kept packing of a leaf out of date");
#endif
}

// Debug builds check a page written over its last encoding against a whole one.
void check_encoding([[maybe_unused]] const cdx_node& n, [[maybe_unused]] int key_length,
                    [[maybe_unused]] std::uint8_t pad, [[maybe_unused]] const std::uint8_t* p)
{
#ifndef NDEBUG
    std::uint8_t whole[cdx_page_size];
    cdx_node fresh = n;
    cdx_recount(fresh, key_length, pad);
    cdx_encode(fresh, key_length, pad, whole);
    if (std::memcmp(whole, p, cdx_page_size) != 0)
        throw std::logic_error("cdx: leaf written over its last encoding differs");
#endif
}

} // namespace

// For a leaf, written is the number of leading entries that p still holds unchanged from its last
// encoding; they are skipped. Zero writes the whole leaf. Interior nodes ignore it and are written
// in full.
void cdx_encode(const cdx_node& n, int key_length, std::uint8_t pad, std::uint8_t* p,
                std::size_t written)
{
    const auto kl = static_cast<std::size_t>(key_length);
    if (!n.leaf()) {
        if (n.count() > static_cast<std::size_t>(cdx_interior_capacity(key_length)))
            throw std::logic_error("cdx: interior node overfull");
        put_le(p, n.attributes, 2);
        put_le(p + 2, static_cast<std::uint32_t>(n.count()), 2);
        put_le(p + 4, n.left, 4);
        put_le(p + 8, n.right, 4);
        for (std::size_t i = 0; i < n.count(); ++i) {
            std::uint8_t* e = p + 12 + i * (kl + 8);
            std::memcpy(e, n.key(i, key_length), kl);
            put_be32(e + kl, n.recnos[i]);
            put_be32(e + kl + 4, n.children[i]);
        }
        const std::size_t end = 12 + n.count() * (kl + 8);
        std::memset(p + end, 0, cdx_page_size - end);
        return;
    }
    check_packing(n, key_length, pad);
    const int nb = cdx_entry_bytes(key_length, n.max_recno);
    const int cbits = std::bit_width(static_cast<unsigned>(key_length));
    // Bits left over from rounding go to the record number. Key length 10 with 3-byte entries
    // gives 24 - 8 = 16 bits, so the layout holds until record 65536 makes entries 4 bytes and
    // rbits 24. The cap matters for short keys: length 1 with 32-bit records has 38 bits to spare.
    const int rbits = std::min(32, 8 * nb - 2 * cbits);
    const std::size_t floor = 24 + n.count() * static_cast<std::size_t>(nb);
    // Checked before the first store: the page may be the file's own, in its map.
    if (floor + static_cast<std::size_t>(n.stored) > cdx_page_size ||
        n.packing.size() != n.count())
        throw std::logic_error("cdx: leaf overfull");
    // Wider record numbers move every entry.
    if (written && (p[20] != rbits || p[23] != nb)) written = 0;
    // The leaf may have lost entries since it was last encoded.
    written = std::min(written, n.count());
    std::size_t pos = cdx_page_size;
    // Steps over the key bytes of the kept entries to find where the next key goes.
    for (std::size_t i = 0; i < written; ++i)
        pos -= kl - n.packing[i].dup - n.packing[i].trail;
    for (std::size_t i = written; i < n.count(); ++i) {
        const std::uint8_t* k = n.key(i, key_length);
        const cdx_packing c = n.packing[i];
        const auto stored = kl - c.dup - c.trail;
        if (pos < floor + stored) throw std::logic_error("cdx: leaf overfull");
        pos -= stored;
        std::memcpy(p + pos, k + c.dup, stored);
        const std::uint64_t v = std::uint64_t{n.recnos[i]} |
                                (static_cast<std::uint64_t>(c.dup) << rbits) |
                                (static_cast<std::uint64_t>(c.trail) << (rbits + cbits));
        std::uint8_t* e = p + 24 + i * static_cast<std::size_t>(nb);
        for (int b = 0; b < nb; ++b)
            e[b] = static_cast<std::uint8_t>((v >> (8 * b)) & 0xFF);
    }
    // Clears what earlier, longer contents left in the gap, so the page depends on the node alone.
    // The byte-for-byte comparison in check_encoding needs this.
    std::memset(p + floor, 0, pos - floor);
    put_le(p, n.attributes, 2);
    put_le(p + 2, static_cast<std::uint32_t>(n.count()), 2);
    put_le(p + 4, n.left, 4);
    put_le(p + 8, n.right, 4);
    put_le(p + 12, static_cast<std::uint32_t>(pos - floor), 2);
    put_le(p + 14, mask_of(rbits), 4);
    p[18] = static_cast<std::uint8_t>(mask_of(cbits));
    p[19] = static_cast<std::uint8_t>(mask_of(cbits));
    p[20] = static_cast<std::uint8_t>(rbits);
    p[21] = static_cast<std::uint8_t>(cbits);
    p[22] = static_cast<std::uint8_t>(cbits);
    p[23] = static_cast<std::uint8_t>(nb);
    if (written) check_encoding(n, key_length, pad, p);
}

// Size the leaf would have with one more key, changing nothing. A larger record number can widen
// all entries: at key length 10, five entries up to record 1000 plus record 70000 cost 6 * 4 bytes
// of entries, not 6 * 3.
int cdx_leaf_packer::bytes_with(cdx_packing p, std::uint32_t recno) const noexcept
{
    return static_cast<int>(count() + 1) *
               cdx_entry_bytes(key_length_, std::max(max_recno_, recno)) +
           stored_ + key_length_ - p.dup - p.trail;
}

// Makes no check for room; bytes_with gives the size beforehand. p must be the packing of key
// against the one added before it.
void cdx_leaf_packer::add(const std::uint8_t* key, cdx_packing p, std::uint32_t recno)
{
    stored_ += key_length_ - p.dup - p.trail;
    max_recno_ = std::max(max_recno_, recno);
    // Keeps the pointer, not the bytes, so the key must stay in place for as long as last_ is
    // used.
    last_ = key;
    packing_.push_back(p);
}

} // namespace xbase::detail
