/*
 * Gives one user's cursor over a table whose bytes, tags, locks and file writes belong to a shared
 * store. Moves end in position() or set_eof(), which keep the record number, the eof flag, the
 * cached record pointer and the append lock in step; reads go through record(), which picks blank,
 * held or stored bytes. Writes go to the store at once or, with buffering on, into held rows that
 * wait for commit() or revert(). The store counts its changes in generation numbers, and
 * check_structure() compares them so that held rows and tag positions of an old structure are
 * dropped before use.
 */
#include "platform/xbase/table.h"

#include "platform/text/cp1252.h"
#include "platform/xbase/dbf_layout.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table_p.h"
#include "platform/xbase/table_store.h"

#include <algorithm>
#include <cstring>

namespace xbase {

using detail::tag;

namespace {

// Tries three ways in turn. The table is opened with its index and lacking tags are added; if the
// index file is missing, it is opened without one and all wanted tags are built anew; if adding or
// building fails, it is reopened with the wanted tags as memory tags.
std::unique_ptr<table> open_with_index_tags(const std::filesystem::path& file,
                                            const open_options& options)
{
    open_options plain = options;
    // With the list emptied, table::open() takes its direct path; otherwise it would come back
    // here without end.
    plain.index_tags.clear();
    std::unique_ptr<table> t;
    try {
        t = table::open(file, plain);
    } catch (const error& e) {
        // A missing index is the one failure worth a second try; other errors go to the caller.
        if (e.number() != err_index_missing) throw;
        plain.ignore_index = true;
        t = table::open(file, plain);
    }
    try {
        if (plain.ignore_index) {
            t->replace_tags(options.index_tags);
            return t;
        }
        for (const tag_def& def : options.index_tags)
            if (!t->has_tag(def.name)) t->add_tag(def);
    } catch (const error&) {
        // The first table gives up its share of the store before the file is opened again. An
        // ignore_index set above stays set for this open too.
        t.reset();
        plain.tags.insert(plain.tags.end(), options.index_tags.begin(), options.index_tags.end());
        t = table::open(file, plain);
    }
    return t;
}

} // namespace

// The returned table stands on its first visible record, or at eof if there is none. A tag name
// the store already knows keeps its definition there, and the caller's is passed over.
std::unique_ptr<table> table::open(const std::filesystem::path& file, const open_options& options)
{
    if (!options.index_tags.empty()) return open_with_index_tags(file, options);
    auto store = detail::table_store::open(file, options);
    // Tags asked for by a second opener join those of the shared storage.
    for (const auto& def : options.tags)
        if (!store->find_tag(def.name)) store->add_memory_tag(def);
    // The mode comes from the store, not from options, so the table agrees with the storage it
    // shares.
    std::unique_ptr<table> t(new table(store, store->mode()));
    t->go_top();
    return t;
}

// The layout is made before create_files() runs, so fields refused by make_layout() cost no
// existing file.
void table::create(const std::filesystem::path& file, std::span<const field_def> fields,
                   table_variant variant)
{
    detail::create_files(file, detail::make_layout(fields, variant));
    // An index file of the table this one replaces would not match it.
    std::error_code ec;
    const auto index = detail::index_path_for(file);
    if (std::filesystem::exists(index, ec)) std::filesystem::remove(index, ec);
}

table::table(std::shared_ptr<detail::table_store> store, open_mode mode)
    : store_(std::move(store)), mode_(mode), order_(std::make_unique<order_state>())
{
    // Starting from the store's present generation keeps the first check_structure() from taking
    // the table for a changed one.
    seen_structure_ = store_->structure_generation();
}

// Other tables may keep the store alive, so the append lock has to be given back here and not left
// to the store's end.
table::~table()
{
    release_append_lock();
}

// Zero means no lock, as record numbers start at 1. Clearing the number makes a second call
// harmless.
void table::release_append_lock()
{
    if (append_locked_ == 0) return;
    store_->release_append_lock(append_locked_);
    append_locked_ = 0;
}

void table::flush()
{
    release_append_lock();
    store_->flush();
}

void table::skip_sync_at_close() noexcept
{
    store_->skip_sync_at_close();
}

const std::filesystem::path& table::path() const noexcept
{
    return store_->path();
}
table_variant table::variant() const noexcept
{
    return store_->layout().variant;
}
std::uint8_t table::code_page() const noexcept
{
    return store_->layout().code_page;
}
open_mode table::mode() const noexcept
{
    return mode_;
}
bool table::read_only() const noexcept
{
    return store_->read_only();
}

// The list is a cached copy of the layout's definitions, rebuilt when the structure generation has
// moved on. A reference kept across a structure change shows new contents after the next call.
const std::vector<field_def>& table::fields() const noexcept
{
    if (fields_gen_ != store_->structure_generation()) {
        fields_.clear();
        for (const auto& f : store_->layout().fields)
            fields_.push_back(f.def);
        fields_gen_ = store_->structure_generation();
    }
    return fields_;
}

int table::field_count() const noexcept
{
    return static_cast<int>(store_->layout().fields.size());
}

int table::field_index(std::string_view name) const noexcept
{
    return store_->layout().find(name);
}

// Indexes count from 0 but messages from 1: index 5 in a table of five fields reports field number
// 6.
const field_def& table::field(int index) const
{
    if (index < 0 || index >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(index + 1) + " is not found.");
    return store_->layout().fields[index].def;
}

int table::require_field(std::string_view name) const
{
    int i = field_index(name);
    if (i < 0)
        throw error(err_field_not_found, "Variable '" + std::string(name) + "' is not found.");
    return i;
}

long table::reccount() const noexcept
{
    return store_->count();
}

// An empty alias means this table. A foreign alias gives -1, the same answer as an unknown field
// name.
int table::find_field(std::string_view alias, std::string_view name) const
{
    if (!alias.empty() && !detail::name_equal(alias, alias_)) return -1;
    return field_index(name);
}

// Adds to out without clearing it, unlike get_text(). A null field returns false and leaves out as
// it was; types other than character and memo, and handles out of range, go to the base class.
bool table::append_field_text(int handle, std::string& out) const
{
    const auto& l = store_->layout();
    if (handle < 0 || handle >= field_count()) return eval_scope::append_field_text(handle, out);
    const auto& f = l.fields[handle];
    const std::uint8_t* rec = record();
    if (f.def.type != field_type::character && f.def.type != field_type::memo)
        return eval_scope::append_field_text(handle, out);
    if (f.null_bit >= 0 && detail::is_null(l, f, rec)) return false;
    // Character text is taken at its full width, trailing blanks included: "AB" in a field of
    // width 10 adds ten characters.
    if (f.def.type == field_type::character)
        text::append_from_cp1252(
            out, std::string_view(reinterpret_cast<const char*>(rec + f.offset), f.def.width));
    else
        text::append_from_cp1252(out, store_->memo_bytes(f, rec));
    return true;
}

// ---- position

const std::uint8_t* table::record() const
{
    // Off the table the blank record stands in, so callers can read fields at eof without a test
    // of their own. A held row comes next, ahead of the stored bytes, so this table sees its
    // uncommitted changes.
    if (eof_ || recno_ < 1 || recno_ > store_->count()) return store_->blank();
    if (!held_.empty()) [[unlikely]] {
        if (auto it = held_.find(recno_); it != held_.end()) return it->second.bytes.data();
    }
    // rec_ points into the store's memory and holds for one generation only; after a change the
    // pointer must be fetched again, even for the same record.
    if (rec_gen_ != store_->generation()) {
        rec_ = store_->record(recno_);
        rec_gen_ = store_->generation();
    }
    return rec_;
}

void table::check_structure()
{
    if (seen_structure_ != store_->structure_generation()) [[unlikely]]
        structure_changed();
}

// Held rows are laid out by the old structure, so they are discarded along with their uncommitted
// changes. If the order's tag has no successor of the same name, the table falls back to physical
// order.
void table::structure_changed()
{
    seen_structure_ = store_->structure_generation();
    held_.clear();
    order_->pos = tag::npos;
    if (order_->t && order_->t->dropped()) {
        // A rebuilt tag of the same name keeps the order.
        order_->t = store_->find_tag(order_->t->def().name);
    }
    // The table may have shrunk: at record 50 with 10 records left, the cursor goes to eof at 11.
    if (recno_ > store_->count()) set_eof();
}

// Leaving the record just appended ends its lock, while positioning on it again keeps it. Neither
// range nor visibility is tested here; callers do that. order_->pos is left alone, so callers must
// set or clear it.
void table::position(long n)
{
    if (n != append_locked_) release_append_lock();
    recno_ = n;
    eof_ = false;
    bof_ = false;
    rec_ = store_->record(n);
    rec_gen_ = store_->generation();
}

// eof is one past the last record: 11 in a table of 10. bof_ is not touched, which lets an empty
// table show both flags.
void table::set_eof()
{
    release_append_lock();
    recno_ = store_->count() + 1;
    eof_ = true;
    rec_ = nullptr;
    if (order_) order_->pos = tag::npos;
}

// The filter takes no arguments and may read the table's current fields, so a record has to be
// positioned on before it is tested. Deleted records are refused before the filter runs.
bool table::passes() const
{
    if (record()[0] == '*') return false;
    return !filter_ || filter_();
}

bool table::deleted() const
{
    return !eof_ && record()[0] == '*';
}

bool table::visible() const
{
    return !eof_ && passes();
}

// Goes to a record by number whatever the filter, deletion mark or order say. A number past the
// known count first prompts a refresh, since another user may have appended. The range test
// precedes position(), so the call to move is not made for a refused number.
void table::go(long n)
{
    store_->flush_pending();
    check_structure();
    if (n > store_->count()) store_->refresh();
    if (n < 1 || n > store_->count())
        throw error(err_record_out_of_range, "Record is out of range.");
    position(n);
    // The record's place in the tag is not known yet; current_entry() finds it when a skip needs
    // it.
    order_->pos = tag::npos;
}

// Null means physical order. A dropped tag is replaced by the store's present one of the same
// name, so callers should take the pointer from here after anything that may rebuild tags.
detail::tag* table::order_tag() const
{
    if (!order_->t) return nullptr;
    if (order_->t->dropped()) {
        order_->t = store_->find_tag(order_->t->def().name);
        order_->pos = tag::npos;
    }
    return order_->t.get();
}

// Going before the first record leaves the cursor on the first visible one. The flag is set last
// because position() clears it.
void table::set_bof()
{
    go_top();
    bof_ = true;
}

void table::go_top()
{
    go_end(true);
}

void table::go_bottom()
{
    go_end(false);
}

// The first (top) or last visible record of the current order.
void table::go_end(bool top)
{
    // Pending writes go out and others' changes come in before the structure check, so that the
    // count and tag used below are current.
    store_->flush_pending();
    store_->refresh();
    check_structure();
    found_ = false;
    if (tag* t = order_tag()) {
        order_->pos = tag::npos;
        // An empty tag must leave here, as size() - 1 below would wrap around.
        if (t->size() == 0) {
            set_eof();
            bof_ = true;
            return;
        }
        // A descending order walks the tag from its far end.
        const bool from_front = top != order_->descending;
        const std::size_t start = from_front ? 0 : t->size() - 1;
        if (!seek_entry(start, from_front ? 1 : -1)) bof_ = true;
        return;
    }
    const long count = store_->count();
    for (long i = 0; i < count; ++i) {
        // With 3 records the top walk visits 1, 2, 3 and the bottom walk 3, 2, 1.
        position(top ? i + 1 : count - i);
        if (passes()) return;
    }
    set_eof();
    bof_ = true;
}

void table::skip(long n)
{
    store_->flush_pending();
    check_structure();
    // Others' changes of the keys move records in tag order.
    if (order_tag()) store_->sync_index();
    // The tag is asked for again, in case sync_index() has dropped the one seen before.
    if (order_tag())
        skip_ordered(n);
    else
        skip_physical(n);
}

// Counts visible records only. With record 3 deleted, skip(2) from record 2 passes 4 and ends on
// 5. Running off the end gives eof, running off the start gives the first visible record with bof
// set.
void table::skip_physical(long n)
{
    if (n >= 0) {
        if (eof_) return;
        long r = recno_;
        for (long i = 0; i < n; ++i) {
            for (;;) {
                ++r;
                if (r > store_->count()) {
                    set_eof();
                    return;
                }
                position(r);
                if (passes()) break;
            }
        }
        // A skip of 0 stays put but takes the record pointer anew and clears bof_.
        if (n == 0) position(recno_);
        return;
    }
    // From eof the walk starts one past the end, so skip(-1) lands on the last visible record.
    long r = eof_ ? store_->count() + 1 : recno_;
    for (long i = 0; i < -n; ++i) {
        for (;;) {
            --r;
            if (r < 1) {
                set_bof();
                return;
            }
            position(r);
            if (passes()) break;
        }
    }
}

// Moves the cursor to entry i as part of the test, and leaves it there even when the answer is
// false. Callers must go on to another entry or to eof, and must record order_->pos themselves on
// success.
bool table::entry_visible(std::size_t i)
{
    tag* t = order_->t.get();
    position(t->recno_at(i));
    if (!passes()) return false;
    if (t->def().unique) {
        // One entry per key: the first live record of the key in ascending order.
        const std::uint8_t* k = t->key_at(i);
        // Suppose key A stands for records 2, 5 and 7, with 2 deleted. Record 5 is shown, as only
        // a deleted one precedes it; 7 is hidden behind 5. The filter has no say in this: a live
        // record outside it still hides the later ones.
        for (std::size_t j = i; j-- > 0;) {
            if (std::memcmp(t->key_at(j), k, t->key_length()) != 0) break;
            if (store_->record(t->recno_at(j))[0] != '*') return false;
        }
        // The loop has read other records through the store, so the pointer to this one is taken
        // again.
        position(t->recno_at(i));
    }
    return true;
}

// Looks from start in the direction of step (1 or -1) for a visible entry. The position is saved
// with the tag's version, since an entry number means nothing after the tag changes. Without a
// visible entry the cursor ends at eof.
bool table::seek_entry(std::size_t start, int step)
{
    tag* t = order_->t.get();
    for (std::size_t i = start; i < t->size(); i += step) {
        if (entry_visible(i)) {
            order_->pos = i;
            order_->version = t->version();
            return true;
        }
        // The index is unsigned, so a downward walk must stop at 0 before the step wraps it.
        if (step < 0 && i == 0) break;
    }
    set_eof();
    return false;
}

// Finds where the current record stands in the tag. exact tells whether the result is the record's
// own entry or just the place its key would take; npos is returned at eof.
std::size_t table::current_entry(bool& exact)
{
    tag* t = order_->t.get();
    exact = false;
    if (eof_) return tag::npos;
    // The saved entry is used only if the tag has kept its version and the entry still names this
    // record, as go() or an append may have moved the cursor meanwhile.
    if (order_->pos != tag::npos && order_->version == t->version() && order_->pos < t->size() &&
        t->recno_at(order_->pos) == recno_) {
        exact = true;
        return order_->pos;
    }
    std::string k;
    if (store_->key_for(*t, record(), recno_, k)) {
        // The key is built from record(), held changes included, so a held row with a changed key
        // may have no entry here; the lower bound then serves as its place.
        std::size_t i = t->find(k, recno_);
        if (i != tag::npos) {
            exact = true;
            return i;
        }
    } else {
        store_->key_for(*t, record(), recno_, k, false);
    }
    // A record outside the tag (its filter leaves it out): continue from where its key
    // would stand.
    return t->lower_bound(k);
}

// Steps over visible entries of the tag. The direction within the tag combines the sign of n with
// the order: skip(1) in a descending order goes down the entries.
void table::skip_ordered(long n)
{
    tag* t = order_->t.get();
    const int dir = order_->descending ? -1 : 1;
    if (n == 0) return;
    if (eof_ && n > 0) return;
    bool exact = false;
    std::size_t cur = current_entry(exact);
    const long steps = n > 0 ? n : -n;
    const int step = (n > 0 ? 1 : -1) * dir;
    // i is set so that the first step lands on the first entry to visit. From eof with 5 entries,
    // an ascending order starts at 5 and goes down to 4; a descending one starts at the largest
    // size_t, which ++i wraps to 0. cur - 1 with cur 0 relies on the same wrap.
    std::size_t i;
    long left = steps;
    if (cur == tag::npos) {
        if (n > 0) return;
        // From eof backwards: the last entry counts as the first step.
        i = step < 0 ? t->size() : static_cast<std::size_t>(-1);
    } else if (!exact) {
        // cur is where the key would stand: one step forward lands on it.
        i = step > 0 ? cur - 1 : cur;
    } else {
        i = cur;
    }
    for (; left > 0; --left) {
        for (;;) {
            if (step > 0) {
                ++i;
                if (i >= t->size()) {
                    // The sign of n picks the end, not the direction in the tag: a forward skip in
                    // descending order that runs past entry 0 is at eof.
                    if (n > 0) {
                        set_eof();
                    } else {
                        set_bof();
                    }
                    return;
                }
            } else {
                if (i == 0 || i == static_cast<std::size_t>(-1)) {
                    if (n > 0) {
                        set_eof();
                    } else {
                        set_bof();
                    }
                    return;
                }
                --i;
            }
            if (entry_visible(i)) break;
        }
    }
    // entry_visible() has already moved the cursor to entry i; saving i spares the next skip a key
    // search.
    order_->pos = i;
    order_->version = t->version();
}

// Only stores the predicate. The cursor stays where it is, even on a record the new filter
// rejects, until the next move.
void table::set_filter(std::function<bool()> predicate)
{
    filter_ = std::move(predicate);
}

void table::clear_filter()
{
    filter_ = nullptr;
}

// ---- fields

value table::get(int field) const
{
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    // At eof this reads the blank record, so the caller gets a blank field's value and no error.
    return store_->field_value(field, record());
}

bool table::is_null(int field) const
{
    const auto& l = store_->layout();
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    return detail::is_null(l, l.fields[field], record());
}

// Replaces the contents of out, which is already empty when a type mismatch is thrown. Null flags
// are not consulted.
void table::get_text(int field, std::string& out) const
{
    const auto& l = store_->layout();
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    const auto& f = l.fields[field];
    const std::uint8_t* rec = record();
    out.clear();
    if (f.def.type == field_type::character) {
        text::append_from_cp1252(
            out, std::string_view(reinterpret_cast<const char*>(rec + f.offset), f.def.width));
    } else if (f.def.type == field_type::memo) {
        text::append_from_cp1252(out, store_->memo_bytes(f, rec));
    } else {
        throw error(err_type_mismatch, "Operator/operand type mismatch.");
    }
}

// The view points straight at the record's bytes without a copy. Copy it before moving the cursor
// or changing the row.
std::string_view table::raw(int field) const
{
    const auto& l = store_->layout();
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    const auto& f = l.fields[field];
    return std::string_view(reinterpret_cast<const char*>(record() + f.offset), f.def.width);
}

std::string_view table::blank_raw(int field) const
{
    const auto& l = store_->layout();
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    const auto& f = l.fields[field];
    return std::string_view(reinterpret_cast<const char*>(store_->blank() + f.offset),
                            f.def.width);
}

// Hands out a copy of the current row, held changes included. Callers edit the copy and pass it to
// write_record(), so an edit that throws midway leaves the stored record bytes unchanged.
void table::writable_record(std::vector<std::uint8_t>& buf)
{
    check_structure();
    if (store_->read_only())
        throw error(err_read_only, "Cannot update the cursor, since it is read-only.");
    if (eof_ || recno_ < 1 || recno_ > store_->count())
        throw error(err_record_out_of_range, "Record is out of range.");
    const std::uint8_t* rec = record();
    buf.assign(rec, rec + store_->layout().record_length);
}

void table::set(int field, const value& v)
{
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    check_structure();
    if (buffered_) {
        std::uint8_t* rec = held_record();
        const auto& f = store_->layout().fields[field];
        // A held memo gets a block of its own: the stored row keeps its text until the commit.
        if (f.def.type == field_type::memo && recno_ <= store_->count()) {
            // Equal bytes mean that the held row still refers to the stored memo, so the reference
            // is blanked before writing. After an earlier set() they differ, and the row's own
            // block reference is left in place.
            const std::uint8_t* stored = store_->record(recno_) + f.offset;
            if (std::memcmp(rec + f.offset, stored, f.def.width) == 0)
                std::memcpy(rec + f.offset, store_->blank() + f.offset, f.def.width);
        }
        store_->put_field(field, rec, v);
        return;
    }
    // The shortcut edits the store's buffer without a copy. Any tag, eof or a null from
    // pending_record() leads to the copying path below.
    if (std::uint8_t* rec = store_->tags().empty() && !eof_ && recno_ <= store_->count()
                                ? store_->pending_record(recno_)
                                : nullptr) {
        // Nothing needs the old bytes of a record still in the append buffer.
        store_->put_field(field, rec, v);
        store_->write_record(recno_, rec, field);
        return;
    }
    writable_record(scratch_);
    store_->put_field(field, scratch_.data(), v);
    store_->write_record(recno_, scratch_.data(), field);
}

// Changes several fields with one write. All indexes are checked before any byte changes. Without
// lenient, the first refused value throws before the row is written; with it, refused fields keep
// their old contents and the others go through.
void table::set_fields(std::span<const std::pair<int, value>> values, bool lenient)
{
    for (const auto& [field, v] : values)
        if (field < 0 || field >= field_count())
            throw error(err_field_not_found,
                        "Field number " + std::to_string(field + 1) + " is not found.");
    check_structure();
    const auto& layout = store_->layout();
    auto put_all = [&](std::uint8_t* rec) {
        for (const auto& [field, v] : values) {
            if (!lenient) {
                store_->put_field(field, rec, v);
                continue;
            }
            const auto& f = layout.fields[static_cast<std::size_t>(field)];
            // A refused value leaves the field's bytes and the null flags as they were.
            field_scratch_.assign(rec + f.offset, rec + f.offset + f.def.width);
            // The flags are saved behind the field's bytes, as put_field() may touch both. For a
            // field of width 10 and one flag byte, bytes 0 to 9 hold the field and byte 10 the
            // flags. A negative offset means the layout has no flags.
            if (layout.nullflags_offset >= 0)
                field_scratch_.insert(field_scratch_.end(), rec + layout.nullflags_offset,
                                      rec + layout.nullflags_offset + layout.nullflags_width);
            try {
                store_->put_field(field, rec, v);
            } catch (const error&) {
                std::memcpy(rec + f.offset, field_scratch_.data(), f.def.width);
                if (layout.nullflags_offset >= 0)
                    std::memcpy(rec + layout.nullflags_offset, field_scratch_.data() + f.def.width,
                                layout.nullflags_width);
            }
        }
    };
    if (buffered_) {
        std::uint8_t* rec = held_record();
        for (const auto& [field, v] : values) {
            const auto& f = layout.fields[static_cast<std::size_t>(field)];
            // As set(): a held memo gets a block of its own.
            if (f.def.type == field_type::memo && recno_ <= store_->count()) {
                const std::uint8_t* stored = store_->record(recno_) + f.offset;
                if (std::memcmp(rec + f.offset, stored, f.def.width) == 0)
                    std::memcpy(rec + f.offset, store_->blank() + f.offset, f.def.width);
            }
        }
        // Into a copy first, so that a refusal leaves the held row as it was.
        scratch_.assign(rec, rec + layout.record_length);
        put_all(scratch_.data());
        std::memcpy(rec, scratch_.data(), layout.record_length);
        return;
    }
    writable_record(scratch_);
    put_all(scratch_.data());
    // A single change names its field to the store; several are passed as -1.
    store_->write_record(recno_, scratch_.data(), values.size() == 1 ? values[0].first : -1);
}

// Puts bytes in place without conversion, so they must fill the field exactly: 9 bytes for a width
// of 10 are refused, not padded. Memo and general fields are barred, as their record bytes only
// refer to data kept elsewhere.
void table::set_raw(int field, std::string_view bytes)
{
    if (field < 0 || field >= field_count())
        throw error(err_field_not_found,
                    "Field number " + std::to_string(field + 1) + " is not found.");
    const auto& f = store_->layout().fields[field];
    if (f.def.type == field_type::memo || f.def.type == field_type::general ||
        bytes.size() != static_cast<std::size_t>(f.def.width))
        throw error(err_type_mismatch, "Data type mismatch.");
    check_structure();
    if (buffered_) {
        std::memcpy(held_record() + f.offset, bytes.data(), bytes.size());
        return;
    }
    writable_record(scratch_);
    std::memcpy(scratch_.data() + f.offset, bytes.data(), bytes.size());
    store_->write_record(recno_, scratch_.data(), field);
}

void table::append_blank()
{
    check_structure();
    // In shared use the append itself ends the earlier append's lock, with its header lock.
    if (mode_ == open_mode::shared)
        append_locked_ = 0;
    else
        release_append_lock();
    // The blank row goes to the store at once, even with buffering on, so that it has a record
    // number to be held under.
    long n = store_->append(store_->blank(), true);
    position(n);
    // The appended mark tells revert() that the stored row itself came from this append.
    if (buffered_) {
        const std::uint8_t* b = store_->blank();
        held_[n] = held_row{{b, b + store_->layout().record_length}, true};
    }
    // The number is remembered so that position() can release the lock as soon as the cursor
    // leaves the new record.
    if (mode_ == open_mode::shared && store_->record_locked(n)) append_locked_ = n;
    order_->pos = tag::npos;
}

// Clears the fields but keeps byte 0, the deletion mark: a deleted record stays deleted.
void table::blank()
{
    if (buffered_) {
        std::uint8_t* rec = held_record();
        const std::uint8_t deleted_flag = rec[0];
        std::memcpy(rec, store_->blank(), store_->layout().record_length);
        rec[0] = deleted_flag;
        return;
    }
    writable_record(scratch_);
    const std::uint8_t deleted_flag = scratch_[0];
    std::memcpy(scratch_.data(), store_->blank(), scratch_.size());
    scratch_[0] = deleted_flag;
    store_->write_record(recno_, scratch_.data());
}

// Only marks the row; its fields and number stay, and recall() can undo it. The cursor is not
// moved, so it may stand on a record that no longer counts as visible.
void table::remove()
{
    if (buffered_) {
        held_record()[0] = '*';
        return;
    }
    writable_record(scratch_);
    // A row already marked is not written again.
    if (scratch_[0] == '*') return;
    scratch_[0] = '*';
    store_->write_record(recno_, scratch_.data());
}

void table::recall()
{
    if (buffered_) {
        held_record()[0] = ' ';
        return;
    }
    writable_record(scratch_);
    if (scratch_[0] != '*') return;
    scratch_[0] = ' ';
    store_->write_record(recno_, scratch_.data());
}

// The first change to a row copies it into held_, and later changes work on that same copy. At eof
// writable_record() throws, so no row is held under the number past the end.
std::uint8_t* table::held_record()
{
    check_structure();
    if (auto it = held_.find(recno_); it != held_.end() && !eof_) return it->second.bytes.data();
    writable_record(scratch_);
    return held_.emplace(recno_, held_row{scratch_, false}).first->second.bytes.data();
}

void table::set_buffering(bool on)
{
    // Held rows are committed while buffering is still on; after that, changes go straight to the
    // store.
    if (!on && buffered_) commit(true);
    buffered_ = on;
}

std::vector<long> table::held_rows() const
{
    std::vector<long> out;
    for (const auto& [n, row] : held_)
        out.push_back(n);
    return out;
}

// 0 stands for the current record, and at eof nothing is held.
bool table::held(long n) const
{
    if (n == 0) {
        if (eof_) return false;
        n = recno_;
    }
    return held_.contains(n);
}

// Returns the rows that could not be written. They stay held, to be tried again or reverted, and
// do not stop the rest: with 3, 7 and 9 held and 7 refused, the result is 7 alone. The structure
// check comes first, so rows of an old layout are never written.
std::vector<long> table::commit(bool all)
{
    check_structure();
    std::vector<long> rows;
    // The numbers are collected first because the loop below erases from held_.
    if (all)
        rows = held_rows();
    else if (held())
        rows.push_back(recno_);
    std::vector<long> failed;
    for (long n : rows) {
        try {
            store_->write_record(n, held_.at(n).bytes.data());
            held_.erase(n);
        } catch (const error&) {
            failed.push_back(n);
        }
    }
    return failed;
}

// Drops the current row's changes only. A row appended under buffering already exists in the
// store, so it is marked deleted as well.
void table::revert()
{
    check_structure();
    if (!held()) return;
    const bool appended = held_.at(recno_).appended;
    // The held copy must go before writable_record() is called, or record() would hand back the
    // very changes being dropped.
    held_.erase(recno_);
    if (!appended) return;
    writable_record(scratch_);
    scratch_[0] = '*';
    store_->write_record(recno_, scratch_.data());
}

// Record numbers may mean other rows after packing, so the old position is given up and the cursor
// goes to the top.
void table::pack()
{
    store_->pack();
    check_structure();
    go_top();
}

void table::mark_code_page(std::uint8_t code_page)
{
    store_->mark_code_page(code_page);
}

void table::zap()
{
    store_->zap();
    check_structure();
    go_top();
}

// ---- tags

void table::add_tag(const tag_def& def)
{
    store_->add_tag(def);
}

// If the tag was this table's order, the table returns to physical order at once, without looking
// for another tag of that name.
void table::drop_tag(std::string_view name)
{
    store_->drop_tag(name);
    if (order_->t && order_->t->dropped()) {
        order_->t.reset();
        order_->pos = tag::npos;
    }
}

void table::replace_tags(const std::vector<tag_def>& defs)
{
    store_->replace_tags(defs);
    order_->pos = tag::npos;
    // Called for its effect: the order moves from the dropped tag to the new one of the same name,
    // or ends if there is none.
    order_tag();
}

void table::replace_tags_meanwhile(const std::vector<tag_def>& defs)
{
    store_->replace_tags(defs, true);
    order_->pos = tag::npos;
    order_tag();
}

void table::wait_for_index()
{
    store_->wait_for_index();
}

// 0 means the current record. At eof that is the number past the end, so the call throws.
bool table::lock_record(long n)
{
    if (n == 0) n = recno_;
    if (n < 1 || n > store_->count())
        throw error(err_record_out_of_range, "Record is out of range.");
    return store_->lock_record(n);
}

bool table::lock_table()
{
    return store_->lock_table();
}

bool table::record_locked(long n) const
{
    return store_->record_locked(n == 0 ? recno_ : n);
}

void table::unlock(long n)
{
    // The remembered append lock is forgotten if this call gives it up; otherwise a later move
    // would release it a second time.
    if (n == 0 || n == append_locked_) append_locked_ = 0;
    if (n == 0)
        store_->unlock_all();
    else
        store_->unlock_record(n);
}

void table::refresh()
{
    store_->refresh();
}

void table::drop_all_tags()
{
    store_->drop_all_tags();
    order_->t.reset();
    order_->pos = tag::npos;
}

std::uint64_t table::field_stamp(int field) const
{
    return store_->field_stamp(field);
}

std::uint64_t table::own_write_stamp() const noexcept
{
    return store_->own_write_stamp();
}

std::vector<tag_def> table::tags() const
{
    std::vector<tag_def> r;
    for (const auto& t : store_->tags())
        r.push_back(t->def());
    return r;
}

bool table::has_tag(std::string_view name) const
{
    return store_->find_tag(name) != nullptr;
}

// order_->descending holds the direction of the walk, so comparing it with the tag's own direction
// gives back the flag passed to set_order().
bool table::order_reversed() const noexcept
{
    const detail::tag* t = order_tag();
    return t && order_->descending != t->def().descending;
}

// An empty name selects physical order. An unknown tag throws and leaves the present order in
// force. The current record stays the same in each case.
void table::set_order(std::string_view name, bool descending)
{
    check_structure();
    if (name.empty()) {
        order_->t.reset();
        order_->pos = tag::npos;
        return;
    }
    auto t = store_->find_tag(name);
    if (!t) throw error(err_tag_not_found, "Index tag " + std::string(name) + " is not found.");
    order_->t = t;
    // Entries are walked as stored, in ascending order, so the two flags combine: a descending tag
    // asked for in reverse is walked upwards.
    order_->descending = t->def().descending != descending;
    order_->pos = tag::npos;
}

std::string table::order() const
{
    tag* t = order_tag();
    return t ? t->def().name : std::string();
}

// Returns true on a visible match. On a miss, near leaves the cursor on the next visible entry in
// the order's direction, still returning false; without near, or with nothing left, the cursor
// goes to eof.
bool table::seek(const value& key, const seek_options& options)
{
    store_->flush_pending();
    store_->refresh();
    check_structure();
    tag* t = order_tag();
    if (!t) throw error(err_no_order, "Table has no index order set.");
    std::string k = store_->search_bytes(*t, key);
    bool beyond = false; // the search text is longer than the key and not only by blanks
    if (t->kind() == detail::key_kind::character) {
        if (k.size() > static_cast<std::size_t>(t->key_length())) {
            // For a key length of 5, "ABCDEFG" is cut to "ABCDE" and can match nothing, as "FG" is
            // lost; "ABC" followed by four blanks is cut as well but may still match.
            beyond = k.find_first_not_of(' ', t->key_length()) != std::string::npos;
            k.resize(t->key_length());
        } else if (options.exact) {
            // Padding turns a prefix search into a full one: with length 5, exact "AB" becomes
            // "AB" and three blanks and no longer matches "ABC".
            k.resize(t->key_length(), ' ');
        }
    }
    const std::size_t len = k.size();
    auto matches = [&](std::size_t i) {
        return !beyond && std::memcmp(t->key_at(i), k.data(), len) == 0;
    };
    found_ = false;
    if (!order_->descending) {
        // A text longer than the key sorts after entries equal to its cut form, so the walk starts
        // behind them.
        std::size_t i = beyond ? t->upper_bound(k) : t->lower_bound(k);
        for (; i < t->size(); ++i) {
            // Past the last matching key no visible entry can be found: without `near` a
            // run of deleted entries after it need not be walked.
            if (!options.near && !matches(i)) break;
            if (!entry_visible(i)) continue;
            order_->pos = i;
            order_->version = t->version();
            if (matches(i)) {
                found_ = true;
                return true;
            }
            if (options.near) return false;
            break;
        }
    } else {
        // Descending: the first match is the last ascending one; a miss goes to the next
        // key in descending order, the highest one below.
        std::size_t i = t->upper_bound(k);
        // The test precedes the decrement, so the body sees the entry below the bound and the loop
        // ends after entry 0 without using a wrapped index.
        while (i-- > 0) {
            if (!options.near && !matches(i)) break;
            if (!entry_visible(i)) continue;
            order_->pos = i;
            order_->version = t->version();
            if (matches(i)) {
                found_ = true;
                return true;
            }
            if (options.near) return false;
            break;
        }
    }
    set_eof();
    return false;
}

// Evaluates the tag's key expression with this table as its scope, for the current record. The tag
// need not be the current order.
value table::key_value(std::string_view name) const
{
    auto t = store_->find_tag(name);
    if (!t) throw error(err_tag_not_found, "Index tag " + std::string(name) + " is not found.");
    return t->key().evaluate(*this);
}

// The last argument asks for the key even if the tag's filter leaves the record out.
std::string table::key_bytes(std::string_view name) const
{
    auto t = store_->find_tag(name);
    if (!t) throw error(err_tag_not_found, "Index tag " + std::string(name) + " is not found.");
    std::string k;
    store_->key_for(*t, record(), recno_, k, false);
    return k;
}

// ---- structure

void table::restructure(std::span<const restructure_field> fields,
                        std::optional<table_variant> variant)
{
    // With no variant given the table keeps its own, unless an older table gets a nullable field
    // or a type outside the list below. An explicit variant is passed on as it is.
    table_variant v = variant.value_or(store_->layout().variant);
    if (!variant && v == table_variant::older) {
        // As ALTER TABLE does: a field the older variant cannot hold makes the table a
        // Visual FoxPro table.
        for (const auto& f : fields) {
            const char t = static_cast<char>(f.def.type);
            if (f.def.nullable || std::string_view("CNFLDM").find(t) == std::string_view::npos)
                v = table_variant::visual_foxpro;
        }
    }
    // Held rows do not survive the structure check that follows, so they should be committed
    // before a restructure.
    store_->restructure(fields, v);
    check_structure();
    go_top();
}

void table::add_field(const field_def& def)
{
    std::vector<restructure_field> f;
    for (const auto& d : fields())
        f.push_back({d, d.name});
    // Each entry pairs a definition with the name of the field its data comes from; the empty name
    // marks a new field with no source.
    f.push_back({def, {}});
    restructure(f);
}

void table::alter_field(std::string_view name, const field_def& def)
{
    int i = require_field(name);
    std::vector<restructure_field> f;
    for (const auto& d : fields())
        f.push_back({d, d.name});
    // The right side is built before the entry is overwritten, so the old name is still there as
    // the source: renaming A to B gives definition B with data from A.
    f[i] = {def, f[i].def.name};
    restructure(f);
}

void table::rename_field(std::string_view from, std::string_view to)
{
    int i = require_field(from);
    field_def d = field(i);
    d.name = std::string(to);
    alter_field(from, d);
}

void table::drop_field(std::string_view name)
{
    int i = require_field(name);
    std::vector<restructure_field> f;
    for (const auto& d : fields())
        f.push_back({d, d.name});
    // A field is dropped by leaving it out of the list.
    f.erase(f.begin() + i);
    restructure(f);
}

// Carries the fields over to variant v, which is passed on explicitly so that restructure() does
// not choose another. For the older variant, a field that as_older_field() refuses is left out,
// and its data with it.
void table::rewrite(table_variant v)
{
    std::vector<restructure_field> f;
    for (auto d : fields()) {
        // The stored name is kept before d is adapted, so the data is still found whatever becomes
        // of d.
        const std::string source = d.name;
        if (v == table_variant::older && !detail::as_older_field(d)) continue;
        // Memo references differ in width between the variants, so the old width is not carried
        // over.
        if (d.type == field_type::memo) d.width = 0;
        f.push_back({d, source});
    }
    restructure(f, v);
}

} // namespace xbase
