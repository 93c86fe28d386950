#include "platform/xbase/table_store.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/record_scope_p.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

#include <sys/stat.h>

namespace xbase::detail {

namespace {

constexpr std::size_t append_flush_bytes = 1024 * 1024;

std::atomic<std::uint64_t> last_stamp{0};
std::uint64_t next_stamp()
{
    return ++last_stamp;
}

std::mutex registry_mutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<table_store>>& registry()
{
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<table_store>> r;
    static const bool forks_open_anew = [] {
        // A forked child is another user: the stores it inherited share the parent's
        // open files and hence its locks, which would not keep the two apart.
        ::pthread_atfork([] { registry_mutex.lock(); }, [] { registry_mutex.unlock(); },
                         [] {
                             registry().clear();
                             registry_mutex.unlock();
                         });
        return true;
    }();
    (void)forks_open_anew;
    return r;
}

using text::upper_ascii;

// Whether an expression may call RECNO() (a name of four letters or more abbreviates).
bool reads_record_number(std::string_view source)
{
    return upper_ascii(source).find("RECN") != std::string::npos;
}

} // namespace

std::filesystem::path memo_path_for(const std::filesystem::path& p)
{
    // Names are looked up as written, then upper case (files made on a case-blind
    // system); a dBASE III table may have its memos in a .dbt file.
    std::error_code ec;
    for (const char* ext : {".fpt", ".FPT", ".dbt", ".DBT"}) {
        auto m = p;
        m.replace_extension(ext);
        if (std::filesystem::exists(m, ec)) return m;
    }
    auto m = p;
    m.replace_extension(".fpt");
    return m;
}

namespace {

// The fields of a key "a+b+c" when every one is a character field: their bytes then
// are the key, without evaluation.
std::vector<std::pair<int, int>> raw_key_fields(const table_layout& l, std::string_view key)
{
    std::vector<std::pair<int, int>> out;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t plus = key.find('+', start);
        std::string_view part = key.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        int f = l.find(part);
        if (f < 0 || l.fields[f].def.type != field_type::character || l.fields[f].null_bit >= 0)
            return {};
        out.emplace_back(l.fields[f].offset, l.fields[f].def.width);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return out;
}

} // namespace

std::shared_ptr<table_store> table_store::open(const std::filesystem::path& file,
                                               const open_options& options)
{
    table_file f(file, !options.read_only);
    std::unique_lock lock(registry_mutex);
    auto key = std::make_pair(f.device(), f.inode());
    if (auto it = registry().find(key); it != registry().end()) {
        if (auto existing = it->second.lock()) {
            bool compatible = existing->mode_ == open_mode::shared
                                  ? options.mode == open_mode::shared
                                  : options.again;
            if (!compatible) throw error(err_file_in_use, "File is in use: " + file.string());
            return existing;
        }
    }
    const bool exclusive = options.mode == open_mode::exclusive;
    // A shared user checking whether it is alone holds the exclusive lock for a moment.
    bool locked = f.lock_open_mode(exclusive);
    for (int i = 0; !locked && !exclusive && i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        locked = f.lock_open_mode(false);
    }
    if (!locked)
        throw error(err_access_denied, "File access is denied: " + file.string()).naming(file);
    std::shared_ptr<table_store> s(new table_store(file, std::move(f), options));
    // Unlocked: a store that fails here takes the lock again as it goes.
    lock.unlock();
    s->open_index(options);
    lock.lock();
    registry()[key] = s;
    return s;
}

table_store::table_store(const std::filesystem::path& file, table_file f,
                         const open_options& options)
    : path_(file), file_(std::move(f)), mode_(options.mode), read_only_(options.read_only)
{
    load_layout();
}

bool table_store::is_open(const std::filesystem::path& file)
{
    struct stat st
    {
    };
    if (::stat(file.c_str(), &st) != 0) return false;
    std::lock_guard lock(registry_mutex);
    auto it = registry().find(std::make_pair(st.st_dev, st.st_ino));
    return it != registry().end() && !it->second.expired();
}

table_store::~table_store()
{
    {
        std::lock_guard guard(index_mutex_);
        keep_index_lock_ = false;
    }
    index_lock_keeper::forget(this);
    settle_index_write();
    try {
        flush();
        unlock_all();
        // What was written reaches the disk before the table counts as closed.
        if (written_ && sync_at_close_) {
            file_.sync();
            if (memo_) memo_->sync();
        }
    } catch (...) {
        // A failing disk at close cannot be reported from a destructor.
    }
    // Tags may outlive the store (held by an order): nothing waits with it any more.
    for (const auto& t : waiting_.tags)
        t->waiting = nullptr;
    std::lock_guard lock(registry_mutex);
    auto key = std::make_pair(file_.device(), file_.inode());
    if (auto it = registry().find(key); it != registry().end() && it->second.expired())
        registry().erase(it);
}

std::uint64_t table_store::field_stamp(int f) const
{
    if (mode_ == open_mode::shared) return next_stamp();
    const std::size_t i = static_cast<std::size_t>(f + 1);
    return i < field_stamps_.size() ? std::max(field_stamps_[i], all_stamp_) : all_stamp_;
}

void table_store::stamp_all()
{
    all_stamp_ = next_stamp();
    own_stamp_ = all_stamp_;
}

// Marks the fields a write of record n changes. Without a named field the bytes are
// compared; memo contents can change behind an unchanged block number, so memo fields
// count as changed then.
void table_store::stamp_fields(long n, const std::uint8_t* bytes, int changed_field)
{
    if (field_stamps_.size() != layout_.fields.size() + 1)
        field_stamps_.assign(layout_.fields.size() + 1, 0);
    const std::uint64_t now = next_stamp();
    own_stamp_ = now;
    if (changed_field >= 0) {
        if (static_cast<std::size_t>(changed_field) < layout_.fields.size())
            field_stamps_[static_cast<std::size_t>(changed_field) + 1] = now;
        return;
    }
    if (n < 1 || n > count_) return;
    const std::uint8_t* old =
        n > disk_count_ ? appended_.data() +
                              static_cast<std::size_t>(n - disk_count_ - 1) * layout_.record_length
                        : record(n);
    if (old == bytes) {
        all_stamp_ = now;
        return;
    }
    if (layout_.nullflags_offset >= 0 &&
        std::memcmp(old + layout_.nullflags_offset, bytes + layout_.nullflags_offset,
                    static_cast<std::size_t>(layout_.nullflags_width)) != 0) {
        all_stamp_ = now;
        return;
    }
    if (old[0] != bytes[0]) field_stamps_[0] = now;
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const field_layout& f = layout_.fields[i];
        if (f.def.type == field_type::memo || f.def.type == field_type::general ||
            std::memcmp(old + f.offset, bytes + f.offset, static_cast<std::size_t>(f.def.width)) !=
                0)
            field_stamps_[i + 1] = now;
    }
}

void table_store::load_layout()
{
    stamp_all();
    std::vector<std::uint8_t> head(32);
    std::size_t got = file_.read_at(0, head.data(), 32);
    if (got < 32) throw error(err_not_a_table, "Not a table: " + path_.string());
    int header_length = head[8] | (head[9] << 8);
    head.resize(std::max(32, header_length));
    got = file_.read_at(0, head.data(), head.size());
    head.resize(got);
    try {
        layout_ = parse_layout(head);
    } catch (const error&) {
        throw error(err_not_a_table, "Not a table: " + path_.string());
    }
    std::uint64_t size = file_.size();
    long stated = static_cast<long>(head[4] | (head[5] << 8) | (head[6] << 16) |
                                    (static_cast<std::uint32_t>(head[7]) << 24));
    std::uint64_t body = size > static_cast<std::uint64_t>(layout_.header_length)
                             ? size - layout_.header_length
                             : 0;
    long available = static_cast<long>(body / layout_.record_length);
    // Trust the header unless the file cannot hold that many records (a crash after the
    // header was written, or a damaged count): then what is there counts.
    count_ = std::clamp(stated, 0L, available);
    if (stated < 0) count_ = available;
    // Every record begins with its deletion flag: anything else where the first one
    // should be is a header length that puts the records at another place than their
    // writer did (one short over a header with a spare byte, which the layout cannot tell).
    if (count_ > 0) {
        std::uint8_t flag = 0;
        if (file_.read_at(layout_.header_length, &flag, 1) != 1 || (flag != ' ' && flag != '*'))
            throw error(err_not_a_table, "Not a table: " + path_.string());
    }
    disk_count_ = count_;
    blank_.assign(layout_.record_length, ' ');
    blank_record(layout_, blank_.data());
    unmap();
    appended_.clear();
    pending_keys_.clear();
    pending_in_.clear();
    memo_.reset();
    memo_path_ = memo_path_for(path_);
    if (layout_.has_memo)
        memo_.emplace(memo_path_, !read_only_, mode_ == open_mode::shared && !read_only_);
    ++gen_;
}

const std::uint8_t* table_store::record_elsewhere(long n)
{
    const std::size_t rl = layout_.record_length;
    if (n > disk_count_)
        return appended_.data() + static_cast<std::size_t>(n - disk_count_ - 1) * rl;
    const std::uint64_t offset = layout_.header_length + static_cast<std::uint64_t>(n - 1) * rl;
    if (offset + rl > mapped_) {
        // The file grew by flushed appends (or was never mapped). The map reaches past the
        // end, so that rows appended one by one come into it without mapping again.
        std::uint64_t size = file_.size();
        if (map_ && size <= map_capacity_) {
            mapped_ = size;
        } else {
            unmap();
            const std::uint64_t capacity = size + size / 4 + (1u << 20);
            const bool writable = mode_ == open_mode::shared && !read_only_;
            if (size >= offset + rl && (map_ = file_.map(capacity, writable))) {
                mapped_ = size;
                map_capacity_ = capacity;
                map_writable_ = writable && file_.writable();
            }
        }
    }
    if (offset + rl <= mapped_) return map_ + offset;
    auto& buf = fallback_[next_fallback_];
    next_fallback_ = (next_fallback_ + 1) % 4;
    buf.assign(blank_.begin(), blank_.end());
    file_.read_at(offset, buf.data(), rl);
    ++gen_;
    return buf.data();
}

void table_store::unmap()
{
    file_.unmap();
    map_ = nullptr;
    map_writable_ = false;
    mapped_ = 0;
    map_capacity_ = 0;
    ++gen_;
}

void table_store::put_bytes(std::uint64_t offset, const void* bytes, std::size_t n)
{
    if (map_writable_ && index_shared() && offset + n <= mapped_) {
        std::memmove(map_ + offset, bytes, n);
        return;
    }
    file_.write_at(offset, bytes, n);
}

long table_store::stated_count() const
{
    std::uint8_t c[4];
    if (map_ && mapped_ >= 8)
        std::memcpy(c, map_ + 4, 4);
    else if (file_.read_at(4, c, 4) != 4)
        return -1;
    return static_cast<long>(c[0] | (c[1] << 8) | (c[2] << 16) |
                             (static_cast<std::uint32_t>(c[3]) << 24));
}

void table_store::require_writable() const
{
    if (read_only_) throw error(err_read_only, "Cannot update the cursor, since it is read-only.");
}

void table_store::require_exclusive(const char* what) const
{
    if (mode_ != open_mode::exclusive)
        throw error(err_exclusive_required,
                    std::string("File must be opened exclusively (") + what + ").");
    require_writable();
}

void table_store::write_record(long n, const std::uint8_t* bytes, int changed_field)
{
    require_writable();
    stamp_fields(n, bytes, changed_field);
    // The memos it may point at reach the file first.
    if (n <= disk_count_ && memo_) memo_->flush();
    // In shared use a record is written under its lock: the caller's, or one taken here.
    const bool lock_here = mode_ == open_mode::shared && !record_locked(n);
    if (lock_here && !lock_record(n))
        throw error(err_record_locked, "Record is in use by another user.");
    struct unlock_at_end
    {
        table_store* s;
        long n;
        ~unlock_at_end()
        {
            if (s) s->unlock_record(n);
        }
    } unlock{lock_here ? this : nullptr, n};
    written_ = true;
    // In shared use the index file changes with the record, under the index lock, from
    // the tags as the other users left them.
    std::optional<index_lock> shared_index;
    const bool keyed = std::any_of(tags_.begin(), tags_.end(), [&](const auto& t) {
        return changed_field < 0 || t->reads(changed_field);
    });
    if (index_shared() && n <= disk_count_ && keyed) {
        shared_index.emplace(*this, true, true);
        sync_index();
    }
    // Keys that wait are brought in first, unless this write may leave them waiting: the
    // idle writer may have ended that since, and the tags then change from what they hold.
    if (waiting_.any && keyed && !(shared_index && keys_may_wait(n, changed_field))) bring_in();
    auto& deferred = deferred_scratch_; // tag, slot: see defer_keys
    deferred.clear();
    const std::size_t rl = layout_.record_length;
    // Every key is computed before anything changes, so that a key that fails to
    // evaluate (or a failing write) leaves record and tags as they were.
    struct change
    {
        tag* t;
        bool was_in, is_in;
        std::string was, is;
    };
    std::vector<change> changes;
    // Keys of this write (in written_next_) for written_keys_, when it succeeds.
    bool keys_known = false;
    if (!tags_.empty() && n <= disk_count_) {
        written_keys& next = written_next_;
        next.tags.clear();
        keys_known = true;
        std::vector<std::uint8_t>& old_copy = record_scratch_;
        old_copy.assign(record(n), record(n) + rl);
        const std::uint8_t* old = old_copy.data();
        written_keys& last = written_keys_;
        const bool known = last.recno == n && last.tags.size() == tags_.size() &&
                           std::equal(tags_.begin(), tags_.end(), last.tags.begin(),
                                      [](const auto& a, const tag* b) { return a.get() == b; }) &&
                           std::memcmp(last.bytes.data(), old, rl) == 0;
        next.recno = n;
        next.bytes.assign(bytes, bytes + rl);
        next.in.assign(tags_.size(), 0);
        next.keys.resize(tags_.size());
        for (std::size_t i = 0; i < tags_.size(); ++i) {
            tag* t = tags_[i].get();
            next.tags.push_back(t);
            const bool cached = known && last.in[i] != 0;
            if (changed_field >= 0 && !t->reads(changed_field)) {
                if (cached) {
                    next.in[i] = last.in[i];
                    next.keys[i] = std::move(last.keys[i]);
                }
                continue;
            }
            if (shared_index) {
                const int slot = deferrable_slot(*t, n, changed_field);
                if (slot >= 0 && (cached || waiting_.waits[static_cast<std::size_t>(slot)])) {
                    deferred.push_back({i, static_cast<std::size_t>(slot)});
                    continue;
                }
            }
            change c{t, false, false, {}, {}};
            if (cached) {
                c.was_in = last.in[i] == 1;
                c.was = std::move(last.keys[i]);
            } else {
                c.was_in = key_for(*t, old, n, c.was);
            }
            c.is_in = key_for(*t, bytes, n, c.is);
            if (!reads_memo(*t)) {
                next.in[i] = c.is_in ? 1 : 2;
                next.keys[i] = c.is;
            }
            if (c.was_in == c.is_in && (!c.was_in || c.was == c.is)) continue;
            changes.push_back(std::move(c));
        }
        // Taken from; set again once this write succeeded.
        last.recno = 0;
    }
    if (n > disk_count_) {
        // Still in the append buffer, hence in no tag yet: its keys are taken when the
        // buffer is written; computed here only so that a failing key fails this write,
        // for the tags whose key or filter reads what changed.
        // They are kept for then once this write succeeded.
        const std::size_t count = tags_.size();
        const std::size_t at = static_cast<std::size_t>(n - disk_count_ - 1) * count;
        if (key_scratch_.size() != count) key_scratch_.resize(count);
        in_scratch_.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const tag& t = *tags_[i];
            if (!t.cannot_fail && (changed_field < 0 || t.reads(changed_field)))
                in_scratch_[i] = key_for(t, bytes, n, key_scratch_[i]) ? 1 : 2;
        }
        if (pending_in_.size() >= at + count) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!in_scratch_[i]) continue;
                pending_in_[at + i] = in_scratch_[i];
                std::swap(pending_keys_[at + i], key_scratch_[i]);
            }
        }
        std::uint8_t* dest = appended_.data() + static_cast<std::size_t>(n - disk_count_ - 1) * rl;
        if (dest != bytes) std::memcpy(dest, bytes, rl);
        ++gen_;
        return;
    } else {
        if (!deferred.empty() || std::any_of(changes.begin(), changes.end(),
                                             [](const change& c) { return c.t->persisted; }))
            before_keyed_write();
        // The map shows what is written here.
        if (mode_ == open_mode::shared) before_own_write();
        put_bytes(layout_.header_length + static_cast<std::uint64_t>(n - 1) * rl, bytes, rl);
        header_dirty_ = true;
        if (mode_ == open_mode::shared) note_own_write();
        if (n == waiting_.recno) waiting_.bytes.assign(bytes, bytes + rl);
        if (!deferred.empty()) defer_keys(deferred, bytes);
    }
    for (auto& c : changes) {
        if (c.was_in && c.is_in && n == appended_last_)
            c.t->move_appended(c.was, c.is, n);
        else if (c.was_in && c.is_in)
            c.t->move(c.was, c.is, n);
        else if (c.was_in)
            c.t->erase(c.was, n);
        else
            c.t->insert(c.is, n);
        if (held_key_change(*c.t, n, c.is_in, c.is)) continue;
        if (c.was_in) index_changed(*c.t, false, c.was, n);
        if (c.is_in) index_changed(*c.t, true, c.is, n);
    }
    if (shared_index) finish_shared_change();
    if (keys_known) swap(written_keys_, written_next_);
    ++gen_;
}

bool table_store::reads_memo(const tag& t) const
{
    return std::any_of(t.fields_read.begin(), t.fields_read.end(), [&](int f) {
        const field_type ft = layout_.fields[f].def.type;
        return ft == field_type::memo || ft == field_type::general;
    });
}

long table_store::append(const std::uint8_t* bytes, bool keep_locked)
{
    require_writable();
    if (mode_ == open_mode::shared) {
        append_shared(bytes, keep_locked);
        own_stamp_ = next_stamp();
        return count_;
    }
    const long n = count_ + 1;
    {
        // A failing key fails the append; the tags take the record when it is written.
        const bool blank = std::memcmp(bytes, blank_.data(), blank_.size()) == 0;
        std::string k;
        for (auto& t : tags_) {
            if (t->cannot_fail || (blank && t->blank_checked)) continue;
            key_for(*t, bytes, n, k);
            if (blank && !t->reads_record_number) t->blank_checked = true;
        }
    }
    if (appended_.size() >= append_flush_bytes) flush_appends();
    appended_.insert(appended_.end(), bytes, bytes + layout_.record_length);
    pending_keys_.resize(pending_keys_.size() + tags_.size());
    pending_in_.resize(pending_in_.size() + tags_.size(), 0);
    count_ = n;
    written_ = true;
    ++gen_;
    stamp_all();
    return n;
}

void table_store::flush_appends()
{
    if (appended_.empty()) return;
    // Keys of the buffered records, all tags at once. A key that fails now (it worked
    // when the record was written) leaves the record out of that tag.
    const std::size_t rl = layout_.record_length;
    const std::size_t count = tags_.size();
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> keys(count);
    const bool known =
        pending_in_.size() == static_cast<std::size_t>(count_ - disk_count_) * count;
    std::string k;
    for (long n = disk_count_ + 1; n <= count_; ++n) {
        const std::size_t row = static_cast<std::size_t>(n - disk_count_ - 1);
        const std::uint8_t* rec = appended_.data() + row * rl;
        for (std::size_t i = 0; i < count; ++i) {
            if (const std::uint8_t in = known ? pending_in_[row * count + i] : 0) {
                if (in == 1) {
                    keys[i].first += pending_keys_[row * count + i];
                    keys[i].second.push_back(static_cast<std::uint32_t>(n));
                }
                continue;
            }
            try {
                if (!key_for(*tags_[i], rec, n, k)) continue;
            } catch (const error&) {
                continue;
            }
            keys[i].first += k;
            keys[i].second.push_back(static_cast<std::uint32_t>(n));
        }
    }
    if (std::any_of(keys.begin(), keys.end(), [](const auto& k) { return !k.second.empty(); }))
        before_keyed_write();
    if (memo_) memo_->flush();
    appended_.push_back(0x1A);
    file_.write_at(layout_.header_length +
                       static_cast<std::uint64_t>(disk_count_) * layout_.record_length,
                   appended_.data(), appended_.size());
    appended_.clear();
    pending_keys_.clear();
    pending_in_.clear();
    disk_count_ = count_;
    std::uint8_t h[8] = {layout_.version};
    put_count_and_date(h, count_);
    file_.write_at(1, h + 1, 7);
    header_dirty_ = false;
    ++gen_;
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        tag& t = *tags_[i];
        t.insert_many(keys[i].first, keys[i].second);
        // A file that is written whole at flush takes no key by key changes.
        if (!t.persisted || (index_stale_ && !index_shared())) continue;
        const std::size_t kl = static_cast<std::size_t>(t.key_length());
        for (std::size_t j = 0; j < keys[i].second.size(); ++j)
            index_changed(t, true, keys[i].first.substr(j * kl, kl), keys[i].second[j]);
    }
}

void table_store::flush()
{
    if (read_only_) return;
    if (mode_ == open_mode::shared) {
        std::lock_guard guard(index_mutex_);
        after_failed_keeper_write();
        write_kept_change(false);
    }
    if (!appended_.empty()) {
        flush_appends();
    } else if (header_dirty_) {
        // Others may have appended since: their count stands.
        const bool shared = mode_ == open_mode::shared && !table_locked_;
        if (shared) lock_header();
        if (mode_ == open_mode::shared) {
            before_own_write();
            refresh();
        }
        std::uint8_t h[8] = {layout_.version};
        put_count_and_date(h, count_);
        put_bytes(1, h + 1, 7);
        header_dirty_ = false;
        if (mode_ == open_mode::shared) note_own_write();
        if (shared) file_.unlock_region(table_file::header_lock_offset, 1);
    }
    if (memo_) memo_->flush();
    flush_index(false);
    // A flush ends a run of changes: the others need not wait for the keeper.
    give_up_kept_index_lock();
}

std::string table_store::memo_bytes(const field_layout& f, const std::uint8_t* rec) const
{
    if (!memo_) return {};
    return memo_->read(memo_block(f, rec));
}

std::uint32_t table_store::write_memo(std::string_view bytes)
{
    require_writable();
    if (!memo_) throw error(err_memo_damaged, "Memo file is missing or is invalid.");
    return memo_->write(bytes);
}

value table_store::field_value(int field, const std::uint8_t* rec) const
{
    const field_layout& f = layout_.fields[field];
    if (f.def.type == field_type::memo || f.def.type == field_type::general ||
        f.def.type == field_type::general) {
        if (f.null_bit >= 0 && is_null(layout_, f, rec)) return value();
        std::string b = memo_bytes(f, rec);
        if (f.def.type == field_type::general) return value(std::move(b));
        return value(text::from_cp1252(b));
    }
    return decode(layout_, f, rec);
}

std::shared_ptr<tag> table_store::find_tag(std::string_view name) const
{
    // Asked at every change of order, often several times a look-up: without copies.
    for (const auto& t : tags_)
        if (t->def().name.size() == name.size() && text::same_nocase_ascii(t->def().name, name))
            return t;
    return nullptr;
}

std::shared_ptr<tag> table_store::compile_tag(const tag_def& def)
{
    record_scope scope(*this, blank_.data(), 0);
    field_recorder compiling(scope);
    expression key = expression::compile(def.key, compiling);
    std::optional<expression> filter;
    std::string trimmed = text::alltrim(def.filter);
    if (!trimmed.empty()) filter = expression::compile(trimmed, compiling);
    value_kind vk = key.result_kind();
    value sample = key.evaluate(scope);
    if (vk == value_kind::null) vk = sample.kind();
    key_kind kind = key_kind::character;
    int length = 0;
    switch (vk) {
    case value_kind::number:
    case value_kind::date:
    case value_kind::datetime:
        kind = key_kind::number;
        length = 8;
        break;
    case value_kind::logical:
        kind = key_kind::logical;
        length = 1;
        break;
    default:
        kind = key_kind::character;
        if (sample.kind() == value_kind::character)
            length = static_cast<int>(text::to_cp1252(sample.as_string()).size());
        break;
    }
    auto t = std::make_shared<tag>(def, std::move(key), std::move(filter), kind, length);
    if (kind == key_kind::character) t->raw_fields = raw_key_fields(layout_, def.key);
    t->fields_read = std::move(compiling.fields);
    std::sort(t->fields_read.begin(), t->fields_read.end());
    t->fields_read.erase(std::unique(t->fields_read.begin(), t->fields_read.end()),
                         t->fields_read.end());
    t->reads_record_number = reads_record_number(def.key) || reads_record_number(trimmed);
    const value_kind rk = t->key().result_kind();
    const bool kind_fits =
        kind == key_kind::character ? rk == value_kind::character
        : kind == key_kind::logical
            ? rk == value_kind::logical
            : rk == value_kind::number || rk == value_kind::date || rk == value_kind::datetime;
    t->cannot_fail = !t->raw_fields.empty() ||
                     (kind_fits && t->key().total() &&
                      (!t->filter() || (t->filter()->result_kind() == value_kind::logical &&
                                        t->filter()->total())));
    return t;
}

bool table_store::key_for(const tag& t, const std::uint8_t* rec, long recno, std::string& out,
                          bool apply_filter) const
{
    record_scope scope(*this, rec, recno);
    if (apply_filter && t.filter() && !t.filter()->evaluate_logical(scope)) return false;
    out.clear();
    if (!t.raw_fields.empty()) {
        for (auto [off, w] : t.raw_fields)
            out.append(reinterpret_cast<const char*>(rec + off), w);
    } else {
        switch (t.kind()) {
        case key_kind::character: {
            t.key().evaluate_text(scope, out);
            // Plain ASCII is its own cp1252: no conversion needed for most keys.
            for (unsigned char c : out) {
                if (c >= 0x80) {
                    out = text::to_cp1252(out);
                    break;
                }
            }
            break;
        }
        case key_kind::number: {
            value v = t.key().evaluate(scope);
            double d = 0;
            if (v.kind() == value_kind::number)
                d = v.as_number();
            else if (v.kind() == value_kind::date)
                d = static_cast<double>(v.as_date().julian());
            else if (v.kind() == value_kind::datetime)
                d = v.as_datetime().empty() ? 0.0
                                            : static_cast<double>(v.as_datetime().day().julian()) +
                                                  v.as_datetime().seconds_of_day() / 86400.0;
            else if (!v.is_null())
                throw error(err_type_mismatch, "Operator/operand type mismatch.");
            append_number_key(out, d);
            break;
        }
        case key_kind::logical: {
            value v = t.key().evaluate(scope);
            out.push_back(!v.is_null() && v.as_logical() ? 'T' : 'F');
            break;
        }
        }
    }
    if (t.kind() == key_kind::character) out.resize(t.key_length(), ' ');
    return true;
}

std::string table_store::search_bytes(const tag& t, const value& v) const
{
    std::string out;
    switch (t.kind()) {
    case key_kind::character:
        if (v.kind() != value_kind::character)
            throw error(err_type_mismatch, "Operator/operand type mismatch.");
        return text::to_cp1252(v.as_string());
    case key_kind::number:
        if (v.kind() == value_kind::number)
            append_number_key(out, v.as_number());
        else if (v.kind() == value_kind::date)
            append_number_key(out, static_cast<double>(v.as_date().julian()));
        else if (v.kind() == value_kind::datetime)
            append_number_key(out, v.as_datetime().empty()
                                       ? 0.0
                                       : static_cast<double>(v.as_datetime().day().julian()) +
                                             v.as_datetime().seconds_of_day() / 86400.0);
        else
            throw error(err_type_mismatch, "Operator/operand type mismatch.");
        return out;
    case key_kind::logical:
        if (v.kind() != value_kind::logical)
            throw error(err_type_mismatch, "Operator/operand type mismatch.");
        return v.as_logical() ? "T" : "F";
    }
    return out;
}

void table_store::add_memory_tag(const tag_def& def)
{
    // Buffered rows are keyed when written: written first, they are built in once.
    flush_pending();
    if (def.name.empty() || def.name.size() > 10)
        throw error(err_invalid_structure, "Invalid tag name '" + def.name + "'.");
    auto t = compile_tag(def);
    build_tag(*t);
    for (auto& old : tags_) {
        if (upper_ascii(old->def().name) == upper_ascii(def.name)) {
            t->persisted = old->persisted;
            if (t->persisted) index_stale_ = true;
            old->mark_dropped();
            old = t;
            foreign_.clear();
            return;
        }
    }
    tags_.push_back(t);
    foreign_.clear();
}

void table_store::add_tag(const tag_def& def)
{
    // Buffered rows are keyed when written: written first, they are built in once.
    flush_pending();
    // In shared use the file is written from the tags as the other users left them.
    index_lock lock(*this, true);
    sync_index();
    if (def.name.empty() || def.name.size() > 10)
        throw error(err_invalid_structure, "Invalid tag name '" + def.name + "'.");
    auto t = compile_tag(def);
    build_tag(*t);
    t->persisted = true;
    // The file is written first: when that fails, the tags stay as they were.
    auto next = tags_;
    bool replaced = false;
    for (auto& old : next) {
        if (upper_ascii(old->def().name) == upper_ascii(def.name)) {
            old = t;
            replaced = true;
        }
    }
    if (!replaced) next.push_back(t);
    if (!read_only_) write_index(next);
    for (auto& old : tags_)
        if (upper_ascii(old->def().name) == upper_ascii(def.name)) old->mark_dropped();
    tags_ = std::move(next);
    foreign_.clear();
}

void table_store::drop_tag(std::string_view name)
{
    // The keys kept for buffered records are per tag.
    flush_pending();
    // In shared use the file is written from the tags as the other users left them.
    index_lock lock(*this, true);
    sync_index();
    std::string u = upper_ascii(name);
    for (auto it = tags_.begin(); it != tags_.end(); ++it) {
        if (upper_ascii((*it)->def().name) == u) {
            auto next = tags_;
            next.erase(next.begin() + (it - tags_.begin()));
            if ((*it)->persisted && !read_only_) write_index(next);
            (*it)->mark_dropped();
            tags_ = std::move(next);
            foreign_.clear();
            return;
        }
    }
    throw error(err_tag_not_found, "Index tag " + std::string(name) + " is not found.");
}

void table_store::drop_all_tags()
{
    // The keys kept for buffered records are per tag.
    flush_pending();
    // In shared use the file is written from the tags as the other users left them.
    index_lock lock(*this, true);
    sync_index();
    bool persisted = false;
    for (auto& t : tags_)
        persisted = persisted || t->persisted;
    if (persisted && !read_only_) write_index({});
    for (auto& t : tags_)
        t->mark_dropped();
    tags_.clear();
    foreign_.clear();
}

void table_store::mark_code_page(std::uint8_t code_page)
{
    require_exclusive("mark_code_page");
    write_code_page(path_, code_page);
    layout_.code_page = code_page;
}

void table_store::zap()
{
    require_exclusive("zap");
    appended_.clear();
    pending_keys_.clear();
    pending_in_.clear();
    count_ = disk_count_ = 0;
    unmap();
    file_.truncate(layout_.header_length);
    std::uint8_t eof = 0x1A;
    file_.write_at(layout_.header_length, &eof, 1);
    std::uint8_t h[8] = {layout_.version};
    put_count_and_date(h, 0);
    file_.write_at(1, h + 1, 7);
    header_dirty_ = false;
    if (layout_.has_memo) {
        int bs = memo_ ? memo_->block_size() : memo_file::default_block_size;
        memo_.reset();
        memo_file::create(memo_path_, bs);
        memo_.emplace(memo_path_, true, false);
    }
    bool persisted = false;
    for (auto& t : tags_) {
        t->clear();
        persisted = persisted || t->persisted;
    }
    if (persisted) write_index(tags_);
    ++gen_;
    ++structure_gen_;
    stamp_all();
}

void table_store::pack()
{
    require_exclusive("pack");
    std::vector<restructure_field> same;
    for (const auto& f : layout_.fields)
        same.push_back({f.def, f.def.name});
    restructure(same, layout_.variant, true);
}

void table_store::replace_contents(const std::filesystem::path& temp_dbf)
{
    // The file is overwritten through the descriptor that holds the open-mode lock, so
    // no other process can slip in between; the temporary copy stays until this is done.
    table_file src(temp_dbf, false);
    const std::uint64_t size = src.size();
    unmap();
    // Over the old contents, then cut to length: the file's pages in the cache are
    // written again instead of dropped and made anew.
    file_.copy_from(src, size);
    file_.truncate(size);
    file_.sync();
}

} // namespace xbase::detail
