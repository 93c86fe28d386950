#pragma once
// An open xBase table (.dbf with its .fpt memo file and its index tags) with a current
// record: navigation, typed field access, appends, deletion, pack, zap, tags and seek,
// structure changes. Deleted records are invisible to navigation and seek but reachable
// with go(n). Record numbers are physical (1-based) and stable until pack or zap.
//
// A file opened twice in one process (two aliases) shares one storage: records, memos
// and tags; each table object keeps its own position, order and filter. Changes are
// written through to the file at once, except appended records, which are buffered
// until flush(), close, a move of the record pointer, or a full buffer; closing syncs
// what was written to the disk. In shared use the index file's pages of a run of changes
// are written once, before the index lock goes to another user (at most about a
// millisecond after the run) and at flush() or close; until then the file carries the
// mark of a change in progress, so that a writer that dies leaves an index that is
// rebuilt.

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/scope.h"
#include "platform/xbase/value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xbase {

namespace detail {
class table_store;
class tag;
} // namespace detail

enum class open_mode { shared, exclusive };

// An index tag as its definition gives it. Key and filter are engine expressions over
// the table's fields.
struct tag_def
{
    tag_def() = default;
    tag_def(std::string name, std::string key, std::string filter = {}, bool unique = false,
            bool descending = false)
        : name(std::move(name)), key(std::move(key)), filter(std::move(filter)), unique(unique),
          descending(descending)
    {
    }

    std::string name; // compared without regard to case
    std::string key;
    std::string filter;  // empty: every record
    bool unique = false; // one entry per key: the first (lowest) live record
    bool descending = false;
};

struct open_options
{
    open_mode mode = open_mode::shared;
    bool read_only = false; // such an open holds the file as shared use does

    // Open a file this process already holds exclusively once more, sharing that hold
    // (USE ... AGAIN). Without it that is `err_file_in_use` (3).
    bool again = false;
    // Built in memory when the table opens; a tag whose key does not compile is an error.
    // They are not stored in the index file.
    std::vector<tag_def> tags{};
    // Tags the index file must hold: one it lacks is added to the file, a damaged file is
    // made again from them, and when the file cannot be written they are held in memory
    // as `tags` are.
    std::vector<tag_def> index_tags{};
    // Leave the index file unread (to rebuild it with replace_tags): without it an index
    // file that is damaged, does not match the table, or has a tag whose key or filter
    // does not compile makes open fail with err_index_missing.
    bool ignore_index = false;
};

struct seek_options
{
    bool exact = false; // the whole key must match (search value blank-padded)
    bool near = false;  // a miss stays on the next higher key (eof when none)
};

// A field of a new structure and where its values come from.
struct restructure_field
{
    field_def def;
    std::string source; // field of the current structure; empty: a new blank field
};

class table;

// A test of the record's own fields that hides rows on top of the filter hook for a
// while (see table::narrow_filter). Made once as a static object: its address names it,
// so the visible counts can be kept for the narrowed hook too.
struct filter_narrowing
{
    bool (*hides)(const table&);
    std::vector<std::string> fields_read;
};

class table : public eval_scope
{
public:
    // Throws xbase::error: `err_file_not_found` (1), `err_not_a_table` (15),
    // `err_memo_damaged` (41, missing memo file), `err_file_in_use` (3, held exclusively
    // by this process), `err_access_denied` (1705, held elsewhere: a lock conflict).
    static std::unique_ptr<table> open(const std::filesystem::path& file,
                                       const open_options& options = {});
    // Creates (overwrites) an empty table and, when it has memo fields, its memo file.
    // The older variant accepts C N F L D M only, without null-allowed fields.
    static void create(const std::filesystem::path& file, std::span<const field_def> fields,
                       table_variant variant = table_variant::older);

    ~table() override;
    table(const table&) = delete;
    table& operator=(const table&) = delete;

    // Writes buffered appends and the header (record count, date). Also on destruction.
    void flush();
    // What was written need not reach the disk when the file closes: for a caller that keeps
    // a synced copy of its own (a document's working copy, saved into its container).
    void skip_sync_at_close() noexcept;

    const std::filesystem::path& path() const noexcept;
    table_variant variant() const noexcept;
    std::uint8_t code_page() const noexcept;
    open_mode mode() const noexcept;
    bool read_only() const noexcept;
    // The alias the session gave (also what find_field accepts as alias); may be empty.
    const std::string& alias() const noexcept { return alias_; }
    void set_alias(std::string alias) { alias_ = std::move(alias); }

    // Structure (without the _NullFlags system field).
    const std::vector<field_def>& fields() const noexcept;
    int field_count() const noexcept;
    int field_index(std::string_view name) const noexcept; // -1 when absent
    // Changes whenever this process may have changed the field in any record of the file
    // (-1: the deleted flag) or records came or went; never repeats, so what was derived
    // from the fields stays valid while their stamps are those it was made with. In shared
    // use other users' writes go unseen, so it changes on every call.
    std::uint64_t field_stamp(int field) const;
    // Changes whenever this process wrote any record of the file or records came or went,
    // in shared use too, where what other users write is not counted.
    std::uint64_t own_write_stamp() const noexcept;
    bool has_field(std::string_view name) const noexcept { return field_index(name) >= 0; }
    const field_def& field(int index) const;
    // Throws `err_field_not_found` (12) naming the field.
    int require_field(std::string_view name) const;

    // Navigation. recno() is reccount() + 1 at eof (and on an empty table).
    long recno() const noexcept { return recno_; }
    long reccount() const noexcept;
    bool bof() const noexcept { return bof_; }
    bool eof() const noexcept { return eof_; }
    bool found() const noexcept { return found_; }
    // Positions on record n even when deleted or filtered out; `err_record_out_of_range` (5)
    // outside 1..reccount.
    void go(long n);
    void go_top();
    void go_bottom();
    // Moves n visible records in the current order; past the ends gives bof/eof.
    void skip(long n = 1);
    bool deleted() const;

    // The filter hook: records for which it returns false are hidden from go_top,
    // go_bottom, skip and seek. It runs with the table positioned on the candidate.
    void set_filter(std::function<bool()> predicate);
    void clear_filter();
    bool has_filter() const noexcept { return static_cast<bool>(filter_); }
    // The installed hook (empty when none), so that it can be put back later.
    const std::function<bool()>& filter() const noexcept { return filter_; }
    // A filter hook evaluating `condition`, an expression over this table's fields,
    // compiled against it (throws what expression::compile throws). As its result depends
    // on the candidate's fields alone, the counts below survive changes of other fields,
    // also after the hook is put back through filter() and set_filter.
    void set_filter_condition(std::string_view condition);
    // The filter hook narrowed: records `by.hides` says yes to are hidden as well (the hook
    // before is asked first; a hook narrowed by `by` already stays as it is). Over no hook,
    // a condition's or another narrowing, the counts below are kept for the narrowed hook
    // as for a condition; over any other hook they are counted at every call.
    void narrow_filter(const filter_narrowing& by);
    // Whether the current record passes the filter hook and is not deleted.
    bool visible() const;
    // The visible records before the current one in the current order (all of them at
    // eof), and all visible records. The counts are kept, so that a call costs a lookup,
    // while the order's entries, the filter and the fields it reads stay as they were;
    // any change of those has them counted again once. Counted at every call under a hook
    // of set_filter (its inputs are not known), with buffering on, or in shared use.
    long visible_before();
    long visible_count();

    // Field access. Character fields come blank-padded to their width in characters,
    // memos whole, numbers as double (blank is 0), dates (blank is empty), null only for
    // null-allowed fields. Throws `err_field_not_found` (12) for an unknown name,
    // `err_type_mismatch` (9) for a value of the wrong kind on set, `err_numeric_overflow`
    // (39) for a number that does not fit, `err_null_not_allowed` (1581) for null in a
    // field without nulls, `err_read_only` (111) on a read-only table. At eof reads give
    // the blank record and set throws `err_record_out_of_range` (5).
    value get(int field) const;
    value get(std::string_view name) const { return get(require_field(name)); }
    bool is_null(int field) const;
    // Into a buffer the caller reuses (character and memo fields only; else
    // `err_type_mismatch`, 9).
    void get_text(int field, std::string& out) const;
    // The field's bytes as stored in the record (not converted).
    std::string_view raw(int field) const;
    // The bytes a blank record holds in the field (as append_blank and blank write them).
    std::string_view blank_raw(int field) const;
    void set(int field, const value& v);
    void set(std::string_view name, const value& v) { set(require_field(name), v); }
    // Several fields of the current record set as set() sets each, in one write of the
    // record (its keys computed once). `lenient`: a value set() would refuse leaves its
    // field as it was and the others are written; else the first refusal throws what
    // set() throws, with nothing written.
    void set_fields(std::span<const std::pair<int, value>> values, bool lenient = false);
    // Puts back bytes that raw() gave, such as a blank number that no value writes. Not for
    // memo and general fields, whose bytes point into the memo file (`err_type_mismatch`,
    // 9, as for bytes of another width); a null flag stays as it is.
    void set_raw(int field, std::string_view bytes);

    // Appends a blank record and makes it current (tags see it at once).
    void append_blank();
    // Blanks every field of the current record, memos included; not deleted.
    void blank();
    void remove(); // marks the current record deleted
    void recall();
    // Exclusive only (`err_exclusive_required`, 110): removes deleted records, compacts the memo
    // file, rebuilds the tags, and goes top.
    void pack();
    void zap();

    // Optimistic buffering of this table object: what set, blank, remove and recall do to a
    // row is held here, seen only through this object, until a commit writes it; no record
    // lock is taken meanwhile. An appended row reaches the file at once, blank, and what is
    // put into it is held as any change. Tags, orders and other users see a held row as it
    // is stored. Held rows are dropped by pack, zap and a structure change, and when the
    // table closes; switching buffering off writes them first, as commit(true) does.
    void set_buffering(bool on);
    bool buffering() const noexcept { return buffered_; }
    // The rows that hold changes, in record order.
    std::vector<long> held_rows() const;
    bool held(long n = 0) const; // 0: the current row
    // Writes the held current row (all: every held row), forced: a row another user
    // changed meanwhile is overwritten. Answers the rows that could not be written (a
    // record lock another user holds, a failed write); they stay held, the others are
    // written all the same.
    std::vector<long> commit(bool all = false);
    // Drops what the current row holds; a row appended since the last commit is deleted.
    void revert();
    // Exclusive only (error 110): marks the table with another code page (header byte
    // 29); the data are not converted.
    void mark_code_page(std::uint8_t code_page);

    // Tags. add_tag builds (or rebuilds, by name) a tag over all records; throws what
    // compiling the key or filter throws. set_order("") is physical order; an unknown
    // tag is `err_tag_not_found` (1683). The order's descending flag is the tag's, reversed when
    // asked.
    //
    // Tags live in the table's compound index file (<stem>.cdx, found without regard to
    // case), read at open and kept current on every change; add_tag, drop_tag and
    // drop_all_tags rewrite it at once. In shared use the file is what all users share:
    // each writes its key changes into it at once, under the index lock, and the others
    // read the tags again from it when its change counter moved (see refresh).
    void add_tag(const tag_def& def);
    void drop_tag(std::string_view name);
    void drop_all_tags();
    // Builds every tag of `defs` in memory, writes them to a new index file beside the
    // old one and renames it over it; only then the table's tags are replaced (tags the
    // caller gave in open_options::tags included). Any failure (a key that does not
    // compile, a full disk) leaves the old tags and file as they were.
    void replace_tags(const std::vector<tag_def>& defs);
    // The same, but in exclusive use the new file is written (and synced) by a worker
    // thread while the caller goes on with the new tags: every later use of the file (a
    // keyed change, a tag change, pack, close) waits for it first. A failed write leaves
    // the index to be written whole at the next flush, and wait_for_index() throws it.
    void replace_tags_meanwhile(const std::vector<tag_def>& defs);
    // Waits until the index file of replace_tags_meanwhile is in place; throws what its
    // write threw (`err_access_denied`, 1705, or 1105 for a full disk).
    void wait_for_index();
    std::vector<tag_def> tags() const;
    bool has_tag(std::string_view name) const;
    void set_order(std::string_view tag, bool descending = false);
    // Name of the current order's tag; empty for physical order.
    std::string order() const;
    // Whether the current order runs against its tag's own direction.
    bool order_reversed() const noexcept;
    // Searches the current order (`err_no_order`, 26, without one). Character search values use
    // the partial-key rule: they compare as far as they reach, unless exact. Numbers,
    // dates and logicals match the whole key. Found: positioned there. Missed: eof, or
    // with near on the next higher key. Skips deleted and filtered records.
    bool seek(const value& key, const seek_options& options = {});
    // The key value of the current record for a tag, as its expression gives it, and
    // as the tag stores it (cp1252 blank-padded, or the order-preserving number bytes);
    // also for a record the tag's filter leaves out.
    value key_value(std::string_view tag) const;
    std::string key_bytes(std::string_view tag) const;

    // Shared use across processes: region locks at the offsets FoxPro uses. lock_record
    // (RLOCK) locks the current record or record n, lock_table (FLOCK) the table; both
    // return false at once when another user holds a conflicting lock. Locks are kept
    // until unlock(). A replace, remove or recall in shared use locks the record for
    // the write unless held already (`err_record_locked`, 109, when another user holds it);
    // appends take the header lock, so that two users appending at once lose no row, and
    // lock the new record until the record pointer moves, flush, unlock or close.
    bool lock_record(long n = 0);
    bool lock_table();
    bool record_locked(long n = 0) const; // by this table's storage
    void unlock(long n = 0);              // 0: every lock
    // Takes in what other users appended since, and their changes of the tags (also
    // done by go_top, go_bottom, go past the last record and seek in shared use; a skip
    // in tag order takes in the tags' changes).
    void refresh();

    // Structure changes (exclusive only): the table is rewritten with the new fields,
    // values converted by kind (C<->N<->L<->D<->M as text), in `variant` (default: the
    // table's own, or Visual FoxPro when a field needs it: null allowed, I Y T B G).
    // A new null-allowed field is null in the existing records; deleted records stay.
    // Tags are rebuilt; one whose key no longer compiles is dropped. The record pointer
    // goes top. rewrite() maps I to N(11), Y to N(20,4), B to N(20), T to C(14) for the
    // older variant and leaves G fields out.
    void restructure(std::span<const restructure_field> fields,
                     std::optional<table_variant> variant = std::nullopt);
    void add_field(const field_def& def);
    // Changes type, width or null option of a field, keeping its name unless def.name
    // differs (then it is a rename as well).
    void alter_field(std::string_view name, const field_def& def);
    void rename_field(std::string_view from, std::string_view to);
    void drop_field(std::string_view name);
    void rewrite(table_variant variant);

    // eval_scope over this table: handles are field indexes; alias must be empty or equal
    // to alias() (case-insensitive).
    int find_field(std::string_view alias, std::string_view name) const override;
    value field_value(int handle) const override { return get(handle); }
    // Character and memo text appended without the copy field_value makes.
    bool append_field_text(int handle, std::string& out) const override;
    long recno(std::string_view alias) const override { return recno_; }
    bool deleted(std::string_view alias) const override { return deleted(); }

private:
    explicit table(std::shared_ptr<detail::table_store> store, open_mode mode);
    friend long append_from(table&, table&, const std::function<bool(const table&)>&);

    struct order_state;
    struct visible_counts;
    const std::uint8_t* record() const; // current record bytes (blank at eof)
    void position(long n);              // current record without visibility tests
    void set_eof();
    void set_bof();
    void go_end(bool top);
    bool passes() const; // not deleted, and the filter hook says yes
    void skip_physical(long n);
    void skip_ordered(long n);
    detail::tag* order_tag() const;
    void check_structure();
    void structure_changed(); // the cold part of check_structure
    bool entry_visible(std::size_t i);
    bool seek_entry(std::size_t start, int step);
    std::size_t current_entry(bool& exact);
    void writable_record(std::vector<std::uint8_t>& buf);
    void release_append_lock();
    struct counted;
    counted& current_counts(); // counted again when stale
    void count_visible(counted& c);

    struct held_row
    {
        std::vector<std::uint8_t> bytes;
        bool appended = false;
    };
    std::uint8_t* held_record(); // the current row's held bytes, made when needed

    std::shared_ptr<detail::table_store> store_;
    open_mode mode_;
    std::map<long, held_row> held_;
    bool buffered_ = false;
    std::string alias_;
    long recno_ = 1;
    long append_locked_ = 0; // the record append_blank locked, until the pointer moves
    bool bof_ = false;
    bool eof_ = true;
    bool found_ = false;
    std::function<bool()> filter_;
    std::unique_ptr<order_state> order_;
    std::unique_ptr<visible_counts> counts_;
    mutable const std::uint8_t* rec_ = nullptr;
    mutable std::uint64_t rec_gen_ = ~0ull;
    std::uint64_t seen_structure_ = 0;
    mutable std::vector<field_def> fields_;
    mutable std::uint64_t fields_gen_ = 0;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::uint8_t> field_scratch_;
};

// Copies between tables. Records are taken in the source's current order, visible
// records only (deleted and filtered ones are left out); the source position is kept.
struct copy_options
{
    std::vector<std::string> fields;      // empty: all fields
    std::function<bool()> condition;      // evaluated with the source on the candidate
    std::optional<table_variant> variant; // default: the source's
};
// Writes a new table (overwrites); returns the number of records copied.
long copy_to(table& source, const std::filesystem::path& dest, const copy_options& options = {});
void copy_structure(const table& source, const std::filesystem::path& dest,
                    const std::vector<std::string>& fields = {},
                    std::optional<table_variant> variant = std::nullopt);
// Appends the visible records of the table file `source` meeting `condition` (evaluated
// with the source table positioned, passed in) into `dest`, field by field name with
// conversion by kind; fields absent on either side are left blank. Returns the count.
long append_from(table& dest, const std::filesystem::path& source,
                 const std::function<bool(const table& source)>& condition = {});
// The same from a table already open.
long append_from(table& dest, table& source,
                 const std::function<bool(const table& source)>& condition = {});

namespace testing {
// Holds every index file written meanwhile this long before it is written (0: not), so
// that a test sees what comes first after replace_tags_meanwhile wait for it.
void delay_index_writes(int milliseconds);
} // namespace testing

} // namespace xbase
