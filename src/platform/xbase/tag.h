#pragma once
// Internal: one index tag held in memory: its definition, compiled key and filter,
// and its entries sorted by key bytes and then record number. Keys are fixed-length
// bytes in the form a persistent compound index stores them: character keys as
// cp1252 blank-padded to the key length, numbers, dates and date-times as 8
// order-preserving bytes of an IEEE double, logicals as 'T'/'F'.

#include "platform/xbase/expression.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase::detail {

enum class key_kind { character, number, logical };

// Key changes that wait with their owner (a store filling a row it appended): brought
// into the tag before anything reads it.
class waiting_keys
{
public:
    virtual void bring_in() = 0;

protected:
    ~waiting_keys() = default;
};

// Eight bytes that compare (as unsigned bytes) in the order of the numbers.
void append_number_key(std::string& out, double d);
double number_from_key(const std::uint8_t* p);

class tag
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    tag(tag_def def, expression key, std::optional<expression> filter, key_kind kind,
        int key_length);

    const tag_def& def() const noexcept { return def_; }
    const expression& key() const noexcept { return key_; }
    const expression* filter() const noexcept { return filter_ ? &*filter_ : nullptr; }
    key_kind kind() const noexcept { return kind_; }
    int key_length() const noexcept { return key_length_; }
    // Bumps on every change of the entries, so that cursors know their position is stale.
    std::uint64_t version() const
    {
        if (waiting) waiting->bring_in();
        return version_;
    }
    bool dropped() const noexcept { return dropped_; }
    void mark_dropped() noexcept { dropped_ = true; }

    // Fields of the table copied as they are: set when the key is a sum of character
    // fields, so that building it needs no evaluation.
    std::vector<std::pair<int, int>> raw_fields; // (offset in record, width)
    // Key and filter cannot fail on any record (see expression::total), so that a write
    // need not compute them to learn that.
    bool cannot_fail = false;
    // Stored in the table's index file (not only in memory).
    bool persisted = false;
    // The fields (by index) that key and filter read, ascending: a change of another
    // field leaves the record's key and whether the tag holds it as they were.
    std::vector<int> fields_read;
    bool reads(int field) const noexcept
    {
        return std::binary_search(fields_read.begin(), fields_read.end(), field);
    }
    // Key and filter evaluate on the blank record (checked once; not for keys that read
    // the record number, which differs from one appended record to the next).
    bool blank_checked = false;
    bool reads_record_number = false;
    // Set while key changes of this tag wait there; cleared by bring_in.
    waiting_keys* waiting = nullptr;

    std::size_t size() const
    {
        settle();
        return count_;
    }
    const std::uint8_t* key_at(std::size_t i) const
    {
        settle();
        return entry(i);
    }
    long recno_at(std::size_t i) const;

    // First entry whose key, compared on the first prefix.size() bytes, is not below
    // `prefix`; and the first that is above it.
    std::size_t lower_bound(std::string_view prefix) const;
    std::size_t upper_bound(std::string_view prefix) const;
    // The entry of (key, recno); npos when absent.
    std::size_t find(std::string_view key, long recno) const;
    // An entry is held once: inserting one that is there, or erasing one that is not,
    // changes nothing.
    void insert(std::string_view key, long recno);
    // Adds many entries at once: `keys` (count * key_length bytes) of `recnos`, merged
    // in one pass.
    void insert_many(const std::string& keys, const std::vector<std::uint32_t>& recnos);
    void erase(std::string_view key, long recno);
    // erase(old_key) and insert(new_key).
    void move(std::string_view old_key, std::string_view new_key, long recno);
    // The same for a record the caller appended itself and has changed only through this
    // tag's insert, erase and move since: a key changed again before the entries are
    // read replaces the one waiting, instead of adding two changes.
    void move_appended(std::string_view old_key, std::string_view new_key, long recno);
    // Replaces all entries by `keys` (count * key_length bytes) of the records `recnos`,
    // sorted here.
    void build(std::string_view keys, const std::vector<std::uint32_t>& recnos);
    // Replaces all entries by ones given in strictly ascending order, as an index file's
    // checked walk hands them over a page at a time, without a copy of them all on the
    // way: add() each run, then finish().
    class sorted_filler
    {
    public:
        // `expected`: about how many entries will come (room is made for them at once).
        sorted_filler(tag& t, std::size_t expected);
        // `count` keys of key_length() bytes one after the other, and their records.
        void add(const std::uint8_t* keys, const std::uint32_t* recnos, std::size_t count);
        void finish();

    private:
        tag& tag_;
        std::vector<std::uint8_t> out_;
        std::size_t count_ = 0;
    };
    // Replaces all entries by those of `all` (a tag of the same key length) whose record
    // number n has `bit` set in keep[n]: tags sharing one key are sorted once.
    void build_subset(const tag& all, const std::vector<std::uint8_t>& keep, std::uint8_t bit);
    void clear();
    // Takes the entries of `other`, a tag of the same key length, as one change.
    void take_entries(tag& other);
    // The same tag, without entries, for keys of another length.
    tag resized(int key_length) const;

private:
    const std::uint8_t* entry(std::size_t i) const noexcept
    {
        return entries_.data() + i * entry_size_;
    }
    std::size_t search(const std::uint8_t* e) const; // first >= e
    // The entries where the first entry whose first n bytes are not below (upper: are
    // above) `probe` can be: all of them, or, through the fence, a stretch of about
    // fence_stride entries when the first eight bytes decide.
    std::pair<std::size_t, std::size_t> search_range(const std::uint8_t* probe, std::size_t n,
                                                     bool upper) const;
    bool fence_current() const;
    void make_entry(std::string_view key, long recno, std::uint8_t* out) const;
    // Indexes from..count of `keys` and `recnos` (as build takes them), in key order.
    std::vector<std::uint32_t> sorted_indexes(std::string_view keys,
                                              const std::vector<std::uint32_t>& recnos,
                                              std::size_t from) const;
    // Single changes wait in `pending_` and are merged into the entries in one pass when
    // the entries are read next (or many have gathered): writes to scattered records
    // then shift the entries once, not once per key.
    void add_pending(std::string_view key, long recno, bool insert);
    void settle() const
    {
        if (waiting) waiting->bring_in();
        // The entries are the tag's own state, made current here on the way to a read.
        if (pending_count_ != 0) const_cast<tag*>(this)->merge_pending();
    }
    void merge_pending();
    void drop_pending() noexcept
    {
        pending_.clear();
        pending_count_ = 0;
    }

    tag_def def_;
    expression key_;
    std::optional<expression> filter_;
    key_kind kind_;
    int key_length_;
    int entry_size_;
    std::vector<std::uint8_t> entries_;
    std::size_t count_ = 0;
    // Per change its entry and 1 (insert) or 0 (erase), in the order made.
    std::vector<std::uint8_t> pending_;
    std::size_t pending_count_ = 0;
    std::vector<std::uint8_t> spare_; // the entries before the last merge, as room for the next
    std::vector<std::uint32_t> order_scratch_; // a merge's order of changes, kept for the next
    std::uint64_t version_ = 0;
    bool dropped_ = false;
    // The first eight key bytes (big-endian) of every fence_stride-th entry, so that a
    // search of a large tag runs in a small array that stays in the cache instead of
    // missing it at every step over the entries. Made once enough searches met the
    // entries unchanged to pay for it (fence_version_: the entries it was made of).
    static constexpr std::size_t fence_stride = 16;
    mutable std::vector<std::uint64_t> fence_;
    mutable std::vector<std::uint64_t> crown_; // every fence_stride-th of the fence
    mutable std::uint64_t fence_version_ = ~std::uint64_t{0};
    mutable std::uint64_t unfenced_version_ = ~std::uint64_t{0};
    mutable std::size_t unfenced_searches_ = 0;
};

} // namespace xbase::detail
