#pragma once
// Internal: the storage of one open table file, shared by every table object (alias)
// of this process that has the file open: layout, records (read through a few large
// windows, appends buffered), memo file, tags kept current on every write.

#include "platform/xbase/cdx_file.h"
#include "platform/xbase/dbf_layout.h"
#include "platform/xbase/index_lock_keeper.h"
#include "platform/xbase/memo_file.h"
#include "platform/xbase/row_keys.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_file.h"
#include "platform/xbase/tag.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace xbase::detail {

// Writes an empty table file with `layout` (and its memo file when it has memo fields).
void create_files(const std::filesystem::path& file, const table_layout& layout);
std::filesystem::path memo_path_for(const std::filesystem::path& table_file);
// The table's compound index file: <stem>.cdx, found without regard to case.
std::filesystem::path index_path_for(const std::filesystem::path& table_file);

// The kind of a tag's keys as the index file's pages need it.
inline cdx_key_kind index_file_kind(key_kind k)
{
    switch (k) {
    case key_kind::number:
        return cdx_key_kind::number;
    case key_kind::logical:
        return cdx_key_kind::logical;
    default:
        return cdx_key_kind::character;
    }
}

class table_store : public std::enable_shared_from_this<table_store>, private waiting_keys
{
public:
    // One store per file and process; opening again shares it (see open_options::again).
    static std::shared_ptr<table_store> open(const std::filesystem::path& file,
                                             const open_options& options);
    ~table_store();
    // Whether this process has the file open.
    static bool is_open(const std::filesystem::path& file);

    const std::filesystem::path& path() const noexcept { return path_; }
    const table_layout& layout() const noexcept { return layout_; }
    open_mode mode() const noexcept { return mode_; }
    bool read_only() const noexcept { return read_only_; }
    long count() const noexcept { return count_; }
    // Changes whenever record bytes handed out earlier may have moved or changed.
    std::uint64_t generation() const noexcept { return gen_; }
    // Bumps on a rewrite of the structure (pack, zap, restructure).
    std::uint64_t structure_generation() const noexcept { return structure_gen_; }
    // Changes whenever this process may have changed field f of any record (f = -1: the
    // deleted flag), or records came or went. Values never repeat within the process, across
    // stores too. In shared use another user's write goes unseen, so there it changes on
    // every call.
    std::uint64_t field_stamp(int f) const;
    // Changes whenever this process wrote a record or records came or went; what other users
    // write is not counted, in shared use neither.
    std::uint64_t own_write_stamp() const noexcept { return own_stamp_; }

    // Record n (1..count): valid until the generation changes.
    const std::uint8_t* record(long n)
    {
        // Most reads are of records the map already holds.
        const std::uint64_t offset =
            layout_.header_length +
            static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(layout_.record_length);
        if (n <= disk_count_ &&
            offset + static_cast<std::uint64_t>(layout_.record_length) <= mapped_)
            return map_ + offset;
        return record_elsewhere(n);
    }
    const std::uint8_t* blank() const noexcept { return blank_.data(); }

    // An appended record not yet written, to change in place and hand to write_record
    // (only without tags, which need the record as it was); null for records in the file.
    std::uint8_t* pending_record(long n)
    {
        if (n <= disk_count_) return nullptr;
        return appended_.data() +
               static_cast<std::size_t>(n - disk_count_ - 1) * layout_.record_length;
    }
    // Writes record n (tags kept current); throws `err_read_only` (111) when read-only.
    // `changed_field`: the only field that differs from the record as stored, or -1 (any, the
    // deleted flag included).
    void write_record(long n, const std::uint8_t* bytes, int changed_field = -1);
    // Appends; returns its number. keep_locked: in shared use the new record is locked
    // with the header, as an automatic lock that release_append_lock ends (APPEND BLANK
    // holds it until the record pointer moves).
    long append(const std::uint8_t* bytes, bool keep_locked = false);
    void flush();
    void skip_sync_at_close() noexcept { sync_at_close_ = false; }
    // Writes buffered appends, if any (a move of a record pointer does, so that a row
    // added interactively is in the file once the user moves on).
    void flush_pending()
    {
        if (!appended_.empty()) flush_appends();
    }

    // Memo bytes of field `f` (cp1252) in a record; empty for none or a damaged pointer.
    std::string memo_bytes(const field_layout& f, const std::uint8_t* rec) const;
    std::uint32_t write_memo(std::string_view bytes);

    // Field value of a record, memos included.
    value field_value(int field, const std::uint8_t* rec) const;

    // Tags.
    const std::vector<std::shared_ptr<tag>>& tags() const noexcept { return tags_; }
    std::shared_ptr<tag> find_tag(std::string_view name) const;
    // add_tag, drop_tag, drop_all_tags and replace_tags change the index file as well;
    // add_memory_tag builds a tag that lives in memory only (open_options::tags).
    void add_tag(const tag_def& def);
    void add_memory_tag(const tag_def& def);
    void drop_tag(std::string_view name);
    void drop_all_tags();
    // `meanwhile`: in exclusive use the file is written by a worker thread while the
    // caller goes on (see table::replace_tags_meanwhile).
    void replace_tags(const std::vector<tag_def>& defs, bool meanwhile = false);
    // Waits for an index file a worker is writing; throws what writing it threw.
    void wait_for_index();
    const std::filesystem::path& index_path() const noexcept { return cdx_path_; }

    // Shared use: locks of this store (see table_file). A record lock is kept until
    // unlocked; a write to a record this store has not locked locks it for the write.
    bool lock_record(long n);
    bool lock_table();
    void unlock_record(long n);
    void unlock_all();
    bool record_locked(long n) const;
    bool table_locked() const noexcept { return table_locked_; }
    // Ends the automatic lock of record n taken by append, unless it was locked
    // explicitly since (or already released).
    void release_append_lock(long n);
    // Takes in rows other processes appended (shared use): reads the header's record
    // count and indexes the new records, and reads the tags again from the index file
    // when another user changed it. Cheap when nothing changed.
    void refresh();
    // Only the second part of refresh().
    void sync_index();
    // The key of a record for a tag; false when the tag's filter leaves it out.
    // Without the filter: the key it would have.
    bool key_for(const tag& t, const std::uint8_t* rec, long recno, std::string& out,
                 bool apply_filter = true) const;
    // The search bytes of a seek value for a tag (cp1252 for character keys).
    std::string search_bytes(const tag& t, const value& v) const;

    // For index_lock_keeper: gives up the index lock this store keeps once it has been
    // unused for index_lock_keeper::hold; false when the store keeps none any more, else
    // `until` tells when to look again. Does not wait for a busy store.
    bool give_up_idle_index_lock(index_lock_keeper::clock::time_point now,
                                 index_lock_keeper::clock::time_point& until);
    // In a forked child: the kept lock is the parent's to give up.
    void forget_kept_index_lock() noexcept;

    // Stores a value into field `field` of record bytes `rec` (a memo goes to the memo
    // file, reusing the block the record held). Lenient: a number that does not fit is
    // stored as asterisks instead of failing (structure conversions).
    void put_field(int field, std::uint8_t* rec, const value& v, bool lenient = false);
    // A value of field kind `from` as field kind `to` takes it (text through str()/val(),
    // dates through yyyymmdd); null stays null.
    static value convert(const value& v, const field_def& from, const field_def& to);
    // Fills `dest` (blank, of this store) from a record of `src`: for each pair
    // (field here, field there) the value converted.
    void fill_from(std::uint8_t* dest, const table_store& src, const std::uint8_t* src_rec,
                   const std::vector<std::pair<int, int>>& mapping);

    // Rewrites the file: pack drops deleted records and compacts the memo file;
    // restructure converts every record to the new fields (deleted flags kept).
    void pack();
    void zap();
    // Exclusive only: the header's code-page mark (byte 29); the data stay as they are.
    void mark_code_page(std::uint8_t code_page);
    void restructure(std::span<const restructure_field> fields, table_variant variant,
                     bool drop_deleted = false);

private:
    table_store(const std::filesystem::path& file, table_file f, const open_options& options);
    void load_layout();
    void build_tag(tag& t);
    // Builds the tags; tags with one fixed-length key expression evaluate it once a row
    // and sort once.
    void build_tags(const std::vector<std::shared_ptr<tag>>& tags);
    bool build_shared_key(const std::vector<tag*>& group);
    // Groups of tags of one fixed-length text key each (see build_shared_key) in one pass
    // over the records, in which a term that keys share ("a+b+c") is evaluated once and a
    // text field is copied as stored. False, with nothing built, when one fails.
    bool build_in_one_pass(const std::vector<std::vector<tag*>>& groups);
    // Keys of all records by `keyer` (false: no entry), in record order, over threads.
    // How many threads may read the records at once for keys (1: this one only).
    unsigned key_threads();
    using keyer = std::function<bool(const std::uint8_t* rec, long recno, std::string& out)>;
    bool build_keys_in_parallel(const keyer& key, std::size_t key_length, std::string& keys,
                                std::vector<std::uint32_t>& recnos);
    void flush_appends();
    const std::uint8_t* record_elsewhere(long n); // appended, past the map, or unmapped
    void replace_contents(const std::filesystem::path& temp_dbf);
    void require_exclusive(const char* what) const;
    void require_writable() const;
    void unmap();
    std::shared_ptr<tag> compile_tag(const tag_def& def);

    // The index file (cdx_link.cpp).
    void open_index(const open_options& options);
    // The index file's tags, their pages walked side by side (cdx_file::visit_many):
    // compiled and checked against the definitions (prepare), filled, then checked against
    // the records (finish); what fails is reported for the first such tag in the file.
    std::vector<std::shared_ptr<tag>> load_index_tags(cdx_file& c);
    std::shared_ptr<tag> prepare_index_tag(cdx_file& c, int i);
    void finish_index_tag(cdx_file& c, int i, tag& t);
    void write_index(const std::vector<std::shared_ptr<tag>>& tags, bool meanwhile = false);
    // Waits for the index file a worker writes; a failed write leaves the index stale
    // (written whole at the next flush) and its error for wait_for_index. Every use of
    // the file in exclusive use comes after it.
    void settle_index_write() noexcept;
    void before_keyed_write();
    void index_changed(const tag& t, bool added, const std::string& key, long recno);
    void flush_index(bool closing);
    void go_stale();
    bool ensure_mirror();
    void set_index_flag(bool on);
    void note_own_write();
    void before_own_write();
    bool written_by_others() const;
    std::uint64_t region_start() const;
    void append_shared(const std::uint8_t* bytes, bool keep_locked);
    std::vector<std::pair<tag*, std::string>> append_keys_; // within append_shared
    // Writes bytes the file already holds: in shared use with the shared index file as
    // a store into the writable map (no system call; the file's time is not asked
    // then), otherwise through the file.
    void put_bytes(std::uint64_t offset, const void* bytes, std::size_t n);
    // The record count the header states (through the map when there is one).
    long stated_count() const;
    void take_in(long new_count);
    void rekey_foreign();

    // The index file as the shared truth in shared use (cdx_shared.cpp): every user
    // writes its key changes into the file under the index lock and bumps its change
    // counter; the others read the tags again when the counter moved.
    class index_lock;
    bool index_shared() const noexcept { return mode_ == open_mode::shared && cdx_ != nullptr; }
    std::unique_ptr<cdx_file> open_index_file();
    void open_shared_index();
    void reload_index();
    void reread_count();
    void shared_index_changed(const tag& t, bool added, const std::string& key, long recno);
    // Ends a change of the shared index file: written at once, or, while this user keeps
    // the write lock, when the lock is given up (write_kept_change).
    void finish_shared_change();
    // From the keeper (`keeper`) a failure only discards the change: the file keeps its
    // mark and the store's own thread leaves the shared index (after_failed_keeper_write).
    void write_shared_change(bool keeper);
    void fail_shared_change(bool keeper);
    // With index_mutex_ held: writes what finish_shared_change left for the end of the
    // lock.
    void write_kept_change(bool keeper);
    // The store's own thread, with index_mutex_ held: after the keeper's write failed.
    void after_failed_keeper_write();
    void leave_shared_index();
    void announce_replacement();

    std::filesystem::path path_;
    std::filesystem::path memo_path_;
    table_file file_;
    std::optional<memo_file> memo_;
    open_mode mode_;
    bool read_only_;
    table_layout layout_;
    long count_ = 0;      // records, appended ones included
    long disk_count_ = 0; // records in the file
    bool header_dirty_ = false;
    bool written_ = false; // synced to disk at close
    bool sync_at_close_ = true;
    std::vector<std::uint8_t> blank_;
    std::vector<std::uint8_t> appended_;
    // Per buffered record and tag (record-major): the key as its last write computed it,
    // so that writing the buffer need not compute it again. pending_in_: 0 not known,
    // 1 in the tag with pending_keys_' key, 2 left out by the filter.
    std::vector<std::string> pending_keys_;
    std::vector<std::uint8_t> pending_in_;
    std::vector<std::string> key_scratch_;
    std::vector<std::uint8_t> record_scratch_; // one record's bytes within a write
    // Keys of the blank row (in the tag, key) for tags whose key does not vary with the
    // record number: key_for of a blank row n, without evaluating it each time.
    struct blank_key
    {
        std::weak_ptr<tag> t;
        bool in;
        std::string key;
    };
    std::vector<blank_key> blank_keys_;
    bool blank_key_for(const std::shared_ptr<tag>& t, long n, std::string& out);
    std::vector<std::uint8_t> in_scratch_;
    std::uint8_t* map_ = nullptr; // the file, read through a map
    bool map_writable_ = false;
    std::uint64_t mapped_ = 0;              // of it, what the file holds
    std::uint64_t map_capacity_ = 0;        // the map's length, past the end of the file
    std::vector<std::uint8_t> fallback_[4]; // records read one by one when mapping fails
    int next_fallback_ = 0;
    std::uint64_t gen_ = 1;
    std::uint64_t structure_gen_ = 1;
    // By field, the deleted flag first; all_stamp_ counts for every field.
    std::vector<std::uint64_t> field_stamps_;
    std::uint64_t all_stamp_ = 0;
    std::uint64_t own_stamp_ = 0;
    void stamp_all();
    void stamp_fields(long n, const std::uint8_t* bytes, int changed_field);
    std::vector<std::shared_ptr<tag>> tags_;

    std::filesystem::path cdx_path_;
    // Kept current key by key: in exclusive use a mirror of the tags, in shared use the
    // file every user reads and writes.
    std::unique_ptr<cdx_file> cdx_;
    std::uint32_t index_seen_ = 0; // the file's change counter as the tags reflect it
    bool shared_changed_ = false;  // a tag changed since the last bump of the counter
    // A write lock on the index outlives its last scope by up to index_lock_keeper::hold
    // (kept), so that a run of changes takes it once; this mutex guards the lock's state
    // against the keeper's thread.
    std::mutex index_mutex_;
    // The mutex for the lock's state, or nothing while this thread holds a scope of the
    // lock: the keeper's thread then leaves that state alone (give_up_idle_index_lock).
    std::unique_lock<std::mutex> guard_index_state();
    int index_lock_depth_ = 0;
    bool index_lock_shared_ = false;
    bool index_lock_kept_ = false;
    bool index_lock_watched_ = false; // known to the keeper
    bool keep_index_lock_ = true;     // not while closing
    index_lock_keeper::clock::time_point index_lock_used_;
    // Under the kept write lock nobody else reads or changes the index file, so its pages
    // are written once, before the lock goes; until then it carries the halfway mark.
    bool index_deferred_ = false;
    bool index_write_failed_ = false; // by the keeper: seen by the store's own thread
    bool index_reread_ = false;       // a forked child's copy: the file is read again
    index_lock_keeper::clock::time_point index_deferred_since_;
    // When the last change under the current write lock ended, for that lock's last use.
    std::optional<index_lock_keeper::clock::time_point> change_time_;
    // The row this user appended last, while the kept write lock lasts: its entries wait
    // for the end of the change, so that the replaces that fill it change these keys
    // instead of the file's tree. Per tag of the file that takes them (its number there):
    // whether the row is in it, and its key.
    struct appended_row
    {
        long recno = 0;
        std::uint32_t reccount = 0;
        std::vector<std::shared_ptr<tag>> tags;
        std::vector<int> file_tags;
        std::vector<std::uint8_t> in;
        std::vector<std::string> keys;
        // Per tag: the key is not computed since the row last changed (see waiting_row);
        // it is computed from `bytes`, the row as written, when the entries go in.
        std::vector<std::uint8_t> stale;
        std::vector<std::uint8_t> bytes;
    } appended_row_;
    // The same row for the tags in memory (this thread's only): for tags whose key cannot
    // fail and reads no memo, replaces that fill the row leave the key uncomputed, and
    // it is computed once, when a tag is read or the row is done. Per tag of
    // appended_row_: whether its change waits, and the entry the tag holds meanwhile.
    struct waiting_row
    {
        long recno = 0;
        bool any = false;
        std::vector<std::uint8_t> bytes; // the row as last written
        std::vector<std::shared_ptr<tag>> tags;
        row_keys keys; // of `tags`
        std::vector<std::uint8_t> deferrable;
        std::vector<std::uint8_t> waits;
        std::vector<std::uint8_t> held_in;
        std::vector<std::string> held;
    } waiting_;
    // Brings the waiting changes into the tags in memory (waiting_keys).
    void bring_in() override;
    // Whether a change of record n's field `field` may leave its keys waiting: only while
    // appended_row_ holds the row, which the idle writer ends when it gives up the lock.
    bool keys_may_wait(long n, int field) const;
    // The slot in appended_row_ of tag t when a change of record n's field `field` may wait.
    int deferrable_slot(const tag& t, long n, int field) const;
    // After the row (`bytes`) is written: the key changes of tags_[tag] in appended_row_'s
    // `slot` wait, for each (tag, slot), with the index lock held.
    void defer_keys(const std::vector<std::pair<std::size_t, std::size_t>>& deferred,
                    const std::uint8_t* bytes);
    std::vector<std::pair<std::size_t, std::size_t>> deferred_scratch_; // within a write
    long appended_last_ = 0; // its tags in memory change through tag::move_appended
    // Starts appended_row_ for record n, in no tag yet, when its change can wait.
    bool hold_appended_keys(long n);
    // Whether appended_row_'s tags (and waiting_'s) are still those of tags_ and the file.
    bool same_held_tags() const;
    // For the row just appended (`bytes`), held by hold_appended_keys: tag t takes its
    // entry when the row is read or done, as the row is then, instead of its key now
    // followed by the key it is filled with; false when t's change cannot wait.
    bool wait_for_fill(tag& t, const std::uint8_t* bytes);
    // Whether a key change of tag t for record n went to appended_row_.
    bool held_key_change(const tag& t, long n, bool in, const std::string& key);
    // Puts the waiting entries into the file's tree (`keeper`: see write_shared_change).
    void put_appended_keys(bool keeper);
    // Before waiting for another lock, since nobody waits while holding the index lock.
    void give_up_kept_index_lock();
    // The header lock, waiting for it when another user holds it.
    void lock_header();
    // Gives up the header lock and the record lock of an earlier append (`previous`,
    // 0 for none) together.
    void unlock_header_with(long previous);
    bool index_stale_ = false; // the file lags the persisted tags: rewrite it
    // The writer of replace_tags_meanwhile and what it threw (see settle_index_write).
    std::thread index_file_writer_;
    std::exception_ptr index_file_error_;
    bool mirror_failed_ = false;
    long mirrored_changes_ = 0;  // since the last flush
    std::int64_t own_mtime_ = 0; // the table file's time after this store's last write
    bool had_company_ = false;   // another user may have written: rebuild before storing
    // Rows other users appended, with the keys taken in for them: they are keyed again
    // when the file changes, as appending a blank row and filling it are two writes.
    struct foreign_row
    {
        long recno;
        std::vector<std::pair<bool, std::string>> keys; // per tag: in it, key
    };
    std::vector<foreign_row> foreign_;
    std::int64_t seen_mtime_ = 0;
    // The keys of the record written last, per tag as tags_ held them then (0 not
    // known, 1 in the tag with `keys`' key, 2 left out): its next write need not compute
    // the old keys again while its bytes are as written (not for keys reading a memo).
    struct written_keys
    {
        long recno = 0;
        std::vector<std::uint8_t> bytes;
        std::vector<const tag*> tags;
        std::vector<std::uint8_t> in;
        std::vector<std::string> keys;
        // Member by member: a write hands its keys over at every write.
        friend void swap(written_keys& a, written_keys& b) noexcept
        {
            std::swap(a.recno, b.recno);
            a.bytes.swap(b.bytes);
            a.tags.swap(b.tags);
            a.in.swap(b.in);
            a.keys.swap(b.keys);
        }
    } written_keys_, written_next_;
    bool reads_memo(const tag& t) const;
    std::vector<long> record_locks_;
    long append_lock_ = 0; // of record_locks_, the one append took automatically
    bool table_locked_ = false;
};

// The index lock of a store (see table_file.h) for the span of a scope: read to load the
// index file, write to change it. Nested holds of one store share the outermost; nothing
// in exclusive use. Only a hold for a change of records (`record_change`) goes on from
// pages left unwritten under the kept lock; any other first writes them.
class table_store::index_lock
{
public:
    index_lock(table_store& s, bool write, bool record_change = false);
    ~index_lock();
    index_lock(const index_lock&) = delete;
    index_lock& operator=(const index_lock&) = delete;

private:
    table_store& s_;
    bool held_ = false;
};

} // namespace xbase::detail
