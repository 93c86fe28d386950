#pragma once
// Compound index files (.cdx): a tag directory and, per tag, a B-tree of 512-byte pages
// with compressed leaves, in the layout other FoxPro-style tools read and write. A file
// is written whole in one pass by write_cdx, or opened to read its tags and to keep them
// current one key at a time. Every inconsistency found in a file (a missing file, a
// damaged header or page, record numbers beyond the table) is xbase::error
// err_index_missing, on which the caller rebuilds the index from its definitions.

#include "platform/xbase/cdx_key.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// A tag as the directory gives it. Keys are stored ascending by their bytes whatever
// `descending` says; it only tells the order in which the tag is walked.
struct cdx_tag_def
{
    std::string name; // 1-10 letters, digits, '_'; upper-case in the file
    std::string key_expression;
    std::string filter_expression; // empty: every record
    bool unique = false;           // the caller keeps one entry per key
    bool descending = false;
    int key_length = 0; // 1-240 bytes; 8 for number and date keys, 1 for logical ones
};

// Entries of one tag: keys of key_length() bytes and their record numbers, kept in the
// order they are added.
class cdx_entries
{
public:
    explicit cdx_entries(int key_length = 0) : key_length_(key_length) {}

    int key_length() const noexcept { return key_length_; }
    std::size_t size() const noexcept { return recnos_.size(); }
    bool empty() const noexcept { return recnos_.empty(); }
    std::string_view key(std::size_t i) const noexcept
    {
        return std::string_view(keys_).substr(i * key_length_, key_length_);
    }
    std::uint32_t recno(std::size_t i) const noexcept { return recnos_[i]; }

    // Throws std::invalid_argument when `key` is not key_length() bytes.
    void add(std::string_view key, std::uint32_t recno);
    void reserve(std::size_t n);
    // All keys one after the other, and the record numbers.
    const std::string& keys() const noexcept { return keys_; }
    const std::vector<std::uint32_t>& recnos() const noexcept { return recnos_; }

private:
    int key_length_;
    std::string keys_;
    std::vector<std::uint32_t> recnos_;
};

// `count` entries in ascending order: keys of key_length bytes one after the other, and
// their record numbers.
using cdx_entry_run =
    std::function<void(const std::uint8_t* keys, const std::uint32_t* recnos, std::size_t count)>;

struct cdx_tag
{
    cdx_tag_def def;
    cdx_key_kind kind = cdx_key_kind::character;
    // Strictly ascending by (key bytes, record number); for a unique tag each key once.
    cdx_entries entries;
};

// Writes a complete index file with `tags` (in any order) to a temporary file in the
// folder of `path`, syncs it and renames it over `path`, so that a failure leaves the old
// file as it was. Throws std::invalid_argument for a bad definition or unsorted entries,
// xbase::error err_access_denied when the file cannot be written. A cdx_file open on the
// old file goes on reading that one: reopen it.
void write_cdx(const std::filesystem::path& path, std::span<const cdx_tag> tags);

// An index file opened to read its tags and, when writable, to change them in place.
// Changed pages are held in memory and written by flush() (and on destruction); until
// then the file carries a mark that makes a later open report it missing, so that a
// process that dies halfway leaves an index that is rebuilt, not one that is wrong.
class cdx_file
{
public:
    // Record numbers above `reccount` count as damage. Throws err_index_missing when the
    // file is missing or its header or directory is damaged, err_access_denied when it
    // cannot be opened as asked.
    static std::unique_ptr<cdx_file> open(const std::filesystem::path& path,
                                          std::uint32_t reccount, bool writable = false);
    ~cdx_file();
    cdx_file(const cdx_file&) = delete;
    cdx_file& operator=(const cdx_file&) = delete;

    const std::filesystem::path& path() const noexcept;
    // In the order of the directory (by name).
    const std::vector<cdx_tag_def>& tags() const noexcept;
    // Compared without regard to case; -1 when absent.
    int find_tag(std::string_view name) const noexcept;

    // Tells the kind of a tag's keys (the file does not store it), which decoding and
    // encoding its pages need. Throws err_index_missing when the key length does not
    // fit the kind.
    void set_kind(int tag, cdx_key_kind kind);
    // Every entry of the tag in ascending order, after checking each of its pages
    // (bounds, node kinds, counts, sibling links, key order, record numbers). Sets the
    // kind as set_kind does.
    cdx_entries load(int tag, cdx_key_kind kind);
    // The same, handing the entries to `each` a page at a time instead of keeping them.
    void visit(int tag, cdx_key_kind kind, const cdx_entry_run& each);
    // visit() of several tags (tags[i] of kinds[i], to each[i]), side by side on threads
    // when the file is large and read through its map, where the walks share nothing.
    // What the visit of tags[i] threw is failed[i] (null when it went well).
    std::vector<std::exception_ptr> visit_many(const std::vector<int>& tags,
                                               const std::vector<cdx_key_kind>& kinds,
                                               const std::vector<cdx_entry_run>& each);
    void set_reccount(std::uint32_t reccount) noexcept;

    // Adds one entry (false when it is there already) or removes one (false when absent).
    // The tag's kind must be set, and its pages checked by load() first: only the pages on
    // the way are checked again. Keys must be key_length bytes, and a unique tag takes no
    // second entry for a key (std::invalid_argument). Throws err_index_missing on a
    // damaged page, after which the file takes no more changes and keeps its mark;
    // err_read_only when not writable.
    bool insert(int tag, std::string_view key, std::uint32_t recno);
    bool erase(int tag, std::string_view key, std::uint32_t recno);
    // Sets the mark now, as the first change would: a caller that changes the records a
    // change of keys belongs to sets it before them, so that dying in between is reported.
    // Throws err_read_only when not writable, err_index_missing after a failed change.
    void begin_change();
    // Writes the changed pages and clears the mark (without syncing: the mark guards
    // against a process that dies, not against a machine that does).
    void flush();

    // The change counter of the header, bumped by every flush that wrote a change (other
    // xBase tools bump it too): as this object last read or wrote it, and as the file
    // holds it now, with whether the file is marked halfway through a change. Users of
    // one file compare them to see that another user changed it.
    std::uint32_t version() const noexcept;
    std::uint32_t stored_version() const;
    bool stored_pending() const;
    // Bumps the counter in the file and nothing else, so that the other users read the
    // file again (one about to be replaced, or one that a failed change left marked).
    // Does nothing on a file opened for reading.
    void announce_change();
    // Gives up the changes not written yet: the file keeps its mark (when a change was
    // begun) and this object takes no more changes.
    void discard() noexcept;

private:
    struct impl;
    explicit cdx_file(std::unique_ptr<impl> d);
    std::unique_ptr<impl> d_;
};

} // namespace xbase
