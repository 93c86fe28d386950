// The link between a table's storage and its compound index file: loading the tags at
// open, keeping the file current, writing it whole, and the shared-use locks and
// appends that keep several users' rows and tags apart.

#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table_store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace xbase::detail {

namespace {

using text::upper_ascii;

[[noreturn]] void index_missing(const std::filesystem::path& p, const std::string& why)
{
    throw error(err_index_missing, "Structural index file " + p.string() + ": " + why);
}

// Records whose keys are compared with the file's at open: enough to tell a file of
// another table or one left behind by a crash, few enough to keep open fast.
constexpr long sample_records = 32;

} // namespace

std::filesystem::path index_path_for(const std::filesystem::path& p)
{
    std::error_code ec;
    const std::string stem = upper_ascii(p.stem().string());
    for (const char* ext : {".cdx", ".CDX"}) {
        auto c = p;
        c.replace_extension(ext);
        if (std::filesystem::exists(c, ec)) return c;
    }
    auto folder = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const auto name = e.path().filename();
        if (upper_ascii(name.stem().string()) == stem &&
            upper_ascii(name.extension().string()) == ".CDX")
            return e.path();
    }
    auto c = p;
    const auto ext = p.extension().string();
    c.replace_extension(!ext.empty() && ext == upper_ascii(ext) && ext != "." ? ".CDX" : ".cdx");
    return c;
}

std::shared_ptr<tag> table_store::prepare_index_tag(cdx_file& c, int i)
{
    const cdx_tag_def& d = c.tags()[i];
    tag_def def(d.name, d.key_expression, d.filter_expression, d.unique, d.descending);
    std::shared_ptr<tag> t;
    try {
        t = compile_tag(def);
    } catch (const std::exception& e) {
        index_missing(c.path(), "tag " + d.name + ": " + e.what());
    }
    const int want = t->kind() == key_kind::number ? 8 : t->kind() == key_kind::logical ? 1 : 0;
    if ((want && d.key_length != want) ||
        (!want && t->key_length() > 0 && t->key_length() != d.key_length))
        index_missing(c.path(), "tag " + d.name + " does not match its key");
    if (t->key_length() != d.key_length) {
        t = std::make_shared<tag>(t->resized(d.key_length));
    }
    t->persisted = true;
    return t;
}

void table_store::finish_index_tag(cdx_file& c, int i, tag& t)
{
    const cdx_tag_def& d = c.tags()[i];
    if (d.unique) {
        // The file holds one record per key; the tag in memory holds them all, so that
        // the next record of a key takes over when the first is deleted. In shared use
        // the file's pages are changed in place, so they are checked as well.
        if (mode_ == open_mode::shared)
            c.visit(i, index_file_kind(t.kind()),
                    [](const std::uint8_t*, const std::uint32_t*, std::size_t) {});
        build_tag(t);
        return;
    }
    if (!t.filter() && static_cast<long>(t.size()) != count_)
        index_missing(c.path(), "tag " + d.name + " does not cover the table");
    std::string k;
    const long step = std::max(1L, count_ / sample_records);
    for (long n = 1; n <= count_; n += step) {
        const bool in = key_for(t, record(n), n, k);
        if (in != (t.find(k, n) != tag::npos))
            index_missing(c.path(),
                          "tag " + d.name + " does not match record " + std::to_string(n));
    }
}

std::vector<std::shared_ptr<tag>> table_store::load_index_tags(cdx_file& c)
{
    const std::size_t n = c.tags().size();
    std::vector<std::shared_ptr<tag>> tags(n);
    std::vector<std::exception_ptr> failed(n);
    std::vector<std::optional<tag::sorted_filler>> fills(n);
    std::vector<int> walked;
    std::vector<cdx_key_kind> kinds;
    std::vector<cdx_entry_run> runs;
    for (std::size_t i = 0; i < n; ++i) {
        try {
            tags[i] = prepare_index_tag(c, static_cast<int>(i));
        } catch (...) {
            failed[i] = std::current_exception();
            continue;
        }
        if (c.tags()[i].unique) continue;
        auto& fill = fills[i].emplace(*tags[i], static_cast<std::size_t>(count_));
        walked.push_back(static_cast<int>(i));
        kinds.push_back(index_file_kind(tags[i]->kind()));
        runs.emplace_back([&fill](const std::uint8_t* keys, const std::uint32_t* recnos,
                                  std::size_t count) { fill.add(keys, recnos, count); });
    }
    const auto walks = c.visit_many(walked, kinds, runs);
    for (std::size_t j = 0; j < walked.size(); ++j)
        if (walks[j]) failed[static_cast<std::size_t>(walked[j])] = walks[j];
    // Checked in the file's order, so that the first tag that fails is the one reported.
    for (std::size_t i = 0; i < n; ++i) {
        if (failed[i]) std::rethrow_exception(failed[i]);
        if (fills[i]) fills[i]->finish();
        finish_index_tag(c, static_cast<int>(i), *tags[i]);
    }
    return tags;
}

void table_store::open_index(const open_options& options)
{
    cdx_path_ = index_path_for(path_);
    own_mtime_ = file_.mtime_ns();
    if (mode_ == open_mode::shared && !read_only_ && !file_.alone()) had_company_ = true;
    std::error_code ec;
    if (options.ignore_index || !std::filesystem::exists(cdx_path_, ec)) return;
    if (mode_ == open_mode::shared) {
        open_shared_index();
        return;
    }
    const bool mirror = mode_ == open_mode::exclusive && !read_only_;
    auto c = cdx_file::open(cdx_path_, static_cast<std::uint32_t>(count_), mirror);
    tags_ = load_index_tags(*c);
    if (mirror) cdx_ = std::move(c);
}

void table_store::set_index_flag(bool on)
{
    if (read_only_) return;
    const std::uint8_t flags =
        static_cast<std::uint8_t>(on ? (layout_.flags | 0x01) : (layout_.flags & ~0x01));
    if (flags == layout_.flags) return;
    layout_.flags = flags;
    file_.write_at(28, &flags, 1);
}

namespace {

std::atomic<int> index_write_delay{0};

void write_index_file(const std::filesystem::path& path, std::span<const cdx_tag> tags)
{
    try {
        write_cdx(path, tags);
    } catch (const std::invalid_argument& e) {
        throw error(err_invalid_structure, std::string("Index tag cannot be stored: ") + e.what());
    }
}

} // namespace

void table_store::write_index(const std::vector<std::shared_ptr<tag>>& tags, bool meanwhile)
{
    settle_index_write();
    require_writable();
    index_lock lock(*this, true);
    std::vector<cdx_tag> out;
    for (const auto& t : tags) {
        if (!t->persisted) continue;
        cdx_tag c;
        c.def = {upper_ascii(t->def().name),
                 t->def().key,
                 text::alltrim(t->def().filter),
                 t->def().unique,
                 t->def().descending,
                 t->key_length()};
        c.kind = index_file_kind(t->kind());
        c.entries = cdx_entries(t->key_length());
        c.entries.reserve(t->size());
        const std::size_t kl = static_cast<std::size_t>(t->key_length());
        for (std::size_t i = 0; i < t->size(); ++i) {
            std::string_view key(reinterpret_cast<const char*>(t->key_at(i)), kl);
            // Entries are sorted by key, then record: the first of a key is the lowest.
            if (t->def().unique && i > 0 && std::memcmp(t->key_at(i - 1), t->key_at(i), kl) == 0)
                continue;
            c.entries.add(key, static_cast<std::uint32_t>(t->recno_at(i)));
        }
        out.push_back(std::move(c));
    }
    // A shared file stays in use until its successor is complete.
    if (mode_ == open_mode::shared)
        announce_replacement();
    else
        cdx_.reset();
    mirror_failed_ = false;
    std::error_code ec;
    if (out.empty()) {
        cdx_.reset();
        std::filesystem::remove(cdx_path_, ec);
        set_index_flag(false);
    } else if (meanwhile && mode_ == open_mode::exclusive) {
        auto pages = std::make_shared<const std::vector<cdx_tag>>(std::move(out));
        try {
            index_file_writer_ = std::thread([this, path = cdx_path_, pages] {
                try {
                    if (const int ms = index_write_delay.load(); ms > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                    write_index_file(path, *pages);
                } catch (...) {
                    index_file_error_ = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: written here as any other.
            write_index_file(cdx_path_, *pages);
            set_index_flag(true);
        }
    } else {
        write_index_file(cdx_path_, out);
        set_index_flag(true);
        if (mode_ == open_mode::shared) {
            // The new file is the one all users change from now on.
            try {
                cdx_ = open_index_file();
                for (const auto& t : tags)
                    if (int i = t->persisted ? cdx_->find_tag(t->def().name) : -1; i >= 0)
                        cdx_->set_kind(i, index_file_kind(t->kind()));
                index_seen_ = cdx_->version();
            } catch (const error&) {
                cdx_.reset();
            }
        }
    }
    index_stale_ = false;
}

void table_store::settle_index_write() noexcept
{
    if (!index_file_writer_.joinable()) return;
    index_file_writer_.join();
    try {
        if (index_file_error_) {
            // An older file may be left: marked, it is rebuilt rather than trusted.
            index_stale_ = false;
            go_stale();
            return;
        }
        set_index_flag(true);
    } catch (...) {
        // Tried again, with the file, at the next flush.
        index_stale_ = true;
    }
}

void table_store::wait_for_index()
{
    settle_index_write();
    if (auto failed = std::exchange(index_file_error_, nullptr)) std::rethrow_exception(failed);
}

bool table_store::ensure_mirror()
{
    settle_index_write();
    if (cdx_) return true;
    if (mirror_failed_ || mode_ != open_mode::exclusive || read_only_) return false;
    try {
        auto c = cdx_file::open(cdx_path_, static_cast<std::uint32_t>(count_), true);
        for (const auto& t : tags_) {
            if (!t->persisted || t->def().unique) continue;
            int i = c->find_tag(t->def().name);
            if (i < 0) throw error(err_index_missing, "tag missing");
            if (c->load(i, index_file_kind(t->kind())).size() != t->size())
                throw error(err_index_missing, "tag differs");
        }
        cdx_ = std::move(c);
        return true;
    } catch (const std::exception&) {
        mirror_failed_ = true;
        return false;
    }
}

void table_store::go_stale()
{
    settle_index_write();
    if (index_stale_) return;
    index_stale_ = true;
    if (mode_ != open_mode::exclusive || read_only_) return;
    // Until it is written whole, the file carries the mark of a change stopped halfway,
    // so that a process that dies first leaves an index that is rebuilt.
    cdx_.reset();
    try {
        table_file f(cdx_path_, true);
        const std::uint8_t mark[4] = {1, 0, 0, 0};
        f.write_at(16, mark, 4);
    } catch (const error&) {
        // No file to mark: it is written at the next flush.
    }
}

void table_store::before_keyed_write()
{
    // Mark, records, keys, and the mark cleared: a process that dies anywhere in between
    // leaves an index that the next user rebuilds, never one that looks right and is not.
    if (read_only_ || index_stale_) return;
    if (index_shared()) {
        try {
            cdx_->begin_change();
        } catch (const std::exception&) {
            leave_shared_index();
        }
        return;
    }
    if (mode_ != open_mode::exclusive) return;
    if (std::none_of(tags_.begin(), tags_.end(), [](const auto& t) { return t->persisted; }))
        return;
    try {
        if (ensure_mirror()) {
            cdx_->begin_change();
            return;
        }
    } catch (const std::exception&) {
        cdx_.reset();
        mirror_failed_ = true;
    }
    go_stale();
}

void table_store::index_changed(const tag& t, bool added, const std::string& key, long recno)
{
    if (!t.persisted) return;
    if (index_shared()) {
        shared_index_changed(t, added, key, recno);
        return;
    }
    // Key by key for a few changes; for many (a batch of appends) the file is written
    // whole at flush, which is far faster than a page update per key.
    constexpr long mirrored_most = 256;
    if (t.def().unique || index_stale_ || ++mirrored_changes_ > mirrored_most ||
        !ensure_mirror()) {
        go_stale();
        return;
    }
    try {
        int i = cdx_->find_tag(t.def().name);
        if (i < 0) throw error(err_index_missing, "tag missing");
        cdx_->set_reccount(static_cast<std::uint32_t>(count_));
        if (added)
            cdx_->insert(i, key, static_cast<std::uint32_t>(recno));
        else
            cdx_->erase(i, key, static_cast<std::uint32_t>(recno));
    } catch (const std::exception&) {
        // The file keeps its damage mark; it is written whole from the tags instead.
        cdx_.reset();
        mirror_failed_ = true;
        go_stale();
    }
}

void table_store::flush_index(bool closing)
{
    if (read_only_) return;
    mirrored_changes_ = 0;
    // A shared file is written under its lock as each change ends.
    if (cdx_ && !index_stale_ && !index_shared()) {
        try {
            cdx_->flush();
        } catch (const std::exception&) {
            cdx_.reset();
            mirror_failed_ = true;
            index_stale_ = true;
        }
    }
    if (!index_stale_) return;
    if (mode_ == open_mode::shared) {
        // Users read the file at open only, so it may be replaced under them. When others
        // may have written, the tags are built again from the records, under the header
        // lock so that no append lands halfway.
        if (!had_company_ && !file_.alone()) had_company_ = true;
        if (had_company_ || written_by_others()) {
            const std::uint64_t header = table_file::header_lock_offset;
            const bool own_lock = table_locked_;
            if (!own_lock) lock_header();
            try {
                index_lock lock(*this, true);
                refresh();
                for (auto& t : tags_)
                    build_tag(*t);
                foreign_.clear();
                write_index(tags_);
            } catch (...) {
                if (!own_lock) file_.unlock_region(header, 1);
                throw;
            }
            if (!own_lock) file_.unlock_region(header, 1);
            return;
        }
    }
    (void)closing;
    write_index(tags_);
}

void table_store::note_own_write()
{
    // With the shared index file the others' changes are told by its counter and the
    // record count (see reload_index, take_in): the file's time is not asked then.
    own_mtime_ = index_shared() ? -1 : file_.mtime_ns();
}

void table_store::before_own_write()
{
    // A change of the file since this store's last write is another user's.
    if (mode_ == open_mode::shared && !index_shared() && file_.mtime_ns() != own_mtime_)
        had_company_ = true;
}

bool table_store::written_by_others() const
{
    // Not asked with the shared index file: others' changes set had_company_ there.
    return own_mtime_ != -1 && file_.mtime_ns() != own_mtime_;
}

void table_store::replace_tags(const std::vector<tag_def>& defs, bool meanwhile)
{
    // Buffered rows are keyed when written: written first, they are built in once.
    flush_pending();
    // In shared use the tags are built from the records as they are now, and no user
    // changes the file until its successor is in place.
    index_lock lock(*this, true);
    sync_index();
    std::vector<std::shared_ptr<tag>> built;
    for (const auto& def : defs) {
        if (def.name.empty() || def.name.size() > 10)
            throw error(err_invalid_structure, "Invalid tag name '" + def.name + "'.");
        for (const auto& b : built)
            if (upper_ascii(b->def().name) == upper_ascii(def.name))
                throw error(err_invalid_structure, "Tag " + def.name + " is given twice.");
        auto t = compile_tag(def);
        t->persisted = true;
        built.push_back(std::move(t));
    }
    build_tags(built);
    write_index(built, meanwhile);
    for (auto& t : tags_)
        t->mark_dropped();
    tags_ = std::move(built);
    foreign_.clear();
}

// ---- shared use

std::uint64_t table_store::region_start() const
{
    const std::uint64_t top = table_file::header_lock_offset;
    const std::uint64_t most = (top - static_cast<std::uint64_t>(layout_.header_length)) /
                               std::max<std::uint64_t>(1, layout_.record_length);
    return top - most;
}

bool table_store::record_locked(long n) const
{
    return table_locked_ ||
           std::find(record_locks_.begin(), record_locks_.end(), n) != record_locks_.end();
}

bool table_store::lock_record(long n)
{
    if (n == append_lock_) append_lock_ = 0; // now held until unlocked
    if (mode_ == open_mode::exclusive || record_locked(n)) return true;
    if (!file_.lock_region(table_file::header_lock_offset - static_cast<std::uint64_t>(n), 1,
                           false))
        return false;
    record_locks_.push_back(n);
    return true;
}

bool table_store::lock_table()
{
    if (mode_ == open_mode::exclusive || table_locked_) return true;
    const std::uint64_t start = region_start();
    if (!file_.lock_region(start, table_file::header_lock_offset - start + 1, false)) return false;
    table_locked_ = true;
    return true;
}

void table_store::release_append_lock(long n)
{
    if (n != 0 && n == append_lock_) unlock_record(n);
}

void table_store::unlock_record(long n)
{
    if (n == append_lock_) append_lock_ = 0;
    auto it = std::find(record_locks_.begin(), record_locks_.end(), n);
    if (it == record_locks_.end()) return;
    record_locks_.erase(it);
    if (!table_locked_)
        file_.unlock_region(table_file::header_lock_offset - static_cast<std::uint64_t>(n), 1);
}

void table_store::unlock_all()
{
    if (mode_ == open_mode::exclusive) return;
    if (table_locked_ || !record_locks_.empty()) {
        const std::uint64_t start = region_start();
        file_.unlock_region(start, table_file::header_lock_offset - start + 1);
    }
    record_locks_.clear();
    append_lock_ = 0;
    table_locked_ = false;
}

void table_store::take_in(long new_count)
{
    const long from = count_ + 1;
    count_ = disk_count_ = new_count;
    had_company_ = true;
    ++gen_;
    constexpr std::size_t kept_most = 65536;
    for (long n = from; n <= new_count; ++n) {
        const std::uint8_t* rec = record(n);
        foreign_row row{n, {}};
        for (auto& t : tags_) {
            std::string k;
            const bool in = key_for(*t, rec, n, k);
            if (in) {
                t->insert(k, n);
                // In the shared file the writer has put them (or will, under the lock).
                if (t->persisted && !index_shared()) index_stale_ = true;
            }
            row.keys.emplace_back(in, std::move(k));
        }
        foreign_.push_back(std::move(row));
    }
    if (foreign_.size() > kept_most)
        foreign_.erase(foreign_.begin(),
                       foreign_.begin() + static_cast<long>(foreign_.size() - kept_most));
}

void table_store::rekey_foreign()
{
    std::string k;
    for (auto& row : foreign_) {
        if (row.keys.size() != tags_.size()) continue; // the tags changed meanwhile
        const std::uint8_t* rec = record(row.recno);
        for (std::size_t i = 0; i < tags_.size(); ++i) {
            tag& t = *tags_[i];
            const bool in = key_for(t, rec, row.recno, k);
            auto& [was_in, was] = row.keys[i];
            if (in == was_in && (!in || k == was)) continue;
            if (was_in) t.erase(was, row.recno);
            if (in) t.insert(k, row.recno);
            was_in = in;
            was = k;
            if (t.persisted) index_stale_ = true;
        }
    }
    ++gen_;
}

void table_store::refresh()
{
    if (mode_ != open_mode::shared || !appended_.empty()) return;
    sync_index();
    const std::int64_t mtime = index_shared() ? seen_mtime_ : file_.mtime_ns();
    if (mtime != own_mtime_ && mtime != seen_mtime_) {
        seen_mtime_ = mtime;
        had_company_ = true;
        // Without a shared index file the rows others appended are keyed here again, as
        // appending a blank row and filling it are two writes.
        if (!foreign_.empty() && !index_shared()) rekey_foreign();
    }
    const long stated = stated_count();
    if (stated <= count_) return;
    // Only records the file holds whole: a writer updates the count after the record.
    const std::uint64_t size = file_.size();
    const long available =
        size > static_cast<std::uint64_t>(layout_.header_length)
            ? static_cast<long>((size - layout_.header_length) / layout_.record_length)
            : 0;
    take_in(std::min(stated, available));
}

bool table_store::blank_key_for(const std::shared_ptr<tag>& t, long n, std::string& out)
{
    // A key that cannot fail reads only fields and literals: the same for every blank row.
    if (!t->cannot_fail || t->reads_record_number) return key_for(*t, blank_.data(), n, out);
    for (const auto& b : blank_keys_) {
        // By owner, without taking a reference each time: a tag gone since does not match.
        if (b.t.owner_before(t) || t.owner_before(b.t)) continue;
        out = b.key;
        return b.in;
    }
    const bool in = key_for(*t, blank_.data(), n, out);
    std::erase_if(blank_keys_, [](const blank_key& b) { return b.t.expired(); });
    blank_keys_.push_back({t, in, out});
    return in;
}

void table_store::append_shared(const std::uint8_t* bytes, bool keep_locked)
{
    // The record pointer moves off the record an earlier append locked; that lock ends
    // with the header lock below when nothing waits between (one call for both).
    long previous = append_lock_;
    // Count and end of file belong to whoever holds the header lock: the count is read
    // again under it, so that two users appending at once both keep their rows.
    const std::uint64_t header = table_file::header_lock_offset;
    const bool own_lock = table_locked_;
    if (own_lock || !file_.lock_region(header, 1, false)) {
        release_append_lock(previous);
        previous = 0;
        if (!own_lock) lock_header();
    }
    long locked = 0; // the new record, for keep_locked
    try {
        index_lock lock(*this, true, true);
        before_own_write();
        refresh();
        // The row appended before this one takes its place in the file's tree.
        put_appended_keys(false);
        const long n = count_ + 1;
        // Locked before the count shows the record, so that no other user takes it first.
        if (keep_locked && !table_locked_ &&
            file_.lock_region(header - static_cast<std::uint64_t>(n), 1, false))
            locked = n;
        // The row's keys, in buffers that serve every append.
        auto& keys = append_keys_;
        std::size_t keyed = 0;
        const bool blank = std::memcmp(bytes, blank_.data(), layout_.record_length) == 0;
        for (auto& t : tags_) {
            if (keyed == keys.size()) keys.emplace_back();
            auto& [key_tag, k] = keys[keyed];
            if (!(blank ? blank_key_for(t, n, k) : key_for(*t, bytes, n, k))) continue;
            key_tag = t.get();
            ++keyed;
        }
        if (keyed != 0) before_keyed_write();
        const std::size_t rl = layout_.record_length;
        std::vector<std::uint8_t>& out = record_scratch_;
        out.assign(bytes, bytes + rl);
        out.push_back(0x1A);
        file_.write_at(layout_.header_length + static_cast<std::uint64_t>(n - 1) * rl, out.data(),
                       out.size());
        std::uint8_t h[8] = {layout_.version};
        put_count_and_date(h, n);
        // The record is in the file first: the map reaches it once it is.
        if (map_ && mapped_ < layout_.header_length + static_cast<std::uint64_t>(n) * rl + 1 &&
            map_capacity_ >= layout_.header_length + static_cast<std::uint64_t>(n) * rl + 1)
            mapped_ = layout_.header_length + static_cast<std::uint64_t>(n) * rl + 1;
        put_bytes(1, h + 1, 7);
        count_ = disk_count_ = n;
        written_ = true;
        header_dirty_ = false;
        note_own_write();
        // In place: its buffers serve every append.
        written_keys_.recno = n;
        written_keys_.bytes.assign(bytes, bytes + rl);
        written_keys_.tags.clear();
        written_keys_.in.assign(tags_.size(), 2);
        written_keys_.keys.resize(tags_.size());
        for (const auto& t : tags_)
            written_keys_.tags.push_back(t.get());
        const bool held = hold_appended_keys(n);
        appended_last_ = n;
        for (std::size_t j = 0; j < keyed; ++j) {
            tag* const t = keys[j].first;
            const std::string& k = keys[j].second;
            const bool waits = held && wait_for_fill(*t, bytes);
            if (!waits) t->insert(k, n);
            if (!held_key_change(*t, n, true, k)) index_changed(*t, true, k, n);
            const auto i = static_cast<std::size_t>(
                std::find(written_keys_.tags.begin(), written_keys_.tags.end(), t) -
                written_keys_.tags.begin());
            written_keys_.in[i] = reads_memo(*t) || waits ? 0 : 1;
            written_keys_.keys[i] = k;
        }
        for (std::size_t i = 0; i < tags_.size(); ++i)
            if (written_keys_.in[i] == 2 && reads_memo(*tags_[i])) written_keys_.in[i] = 0;
        finish_shared_change();
        if (locked != 0) {
            record_locks_.push_back(locked);
            append_lock_ = locked;
        }
        ++gen_;
    } catch (...) {
        if (locked != 0) file_.unlock_region(header - static_cast<std::uint64_t>(locked), 1);
        release_append_lock(previous);
        if (!own_lock) file_.unlock_region(header, 1);
        throw;
    }
    if (!own_lock) unlock_header_with(previous);
}

void table_store::unlock_header_with(long previous)
{
    const std::uint64_t header = table_file::header_lock_offset;
    const auto p = std::find(record_locks_.begin(), record_locks_.end(), previous);
    // One range from the record to the header, when this store holds nothing else in it.
    const bool alone = previous != 0 && p != record_locks_.end() &&
                       std::none_of(record_locks_.begin(), record_locks_.end(), [&](long r) {
                           return r != previous && r > 0 && r < previous;
                       });
    if (!alone) {
        if (previous != 0 && p != record_locks_.end()) unlock_record(previous);
        file_.unlock_region(header, 1);
        return;
    }
    record_locks_.erase(p);
    const auto from = header - static_cast<std::uint64_t>(previous);
    file_.unlock_region(from, header - from + 1);
}

} // namespace xbase::detail

namespace xbase::testing {

void delay_index_writes(int milliseconds)
{
    detail::index_write_delay = milliseconds;
}

} // namespace xbase::testing
