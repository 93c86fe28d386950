// The compound index file as the shared truth of several users (shared use): a writer
// changes the file in place under the index lock (see table_file.h) and bumps the change
// counter of its header; a reader compares that counter at its refresh points and reads
// the tags again from the file when it moved. Exclusive use keeps its own mirror
// (cdx_link.cpp).

#include "platform/text/strings.h"
#include "platform/xbase/dbf_layout.h"
#include "platform/xbase/error.h"
#include "platform/xbase/table_store.h"

#include <algorithm>

namespace xbase::detail {

namespace {

// Whether a tag read from the file is the one held in memory, so that the tables'
// orders on it stay.
bool same_definition(const tag& a, const tag& b)
{
    const tag_def &x = a.def(), &y = b.def();
    return name_equal(x.name, y.name) && x.key == y.key &&
           text::alltrim(x.filter) == text::alltrim(y.filter) && x.unique == y.unique &&
           x.descending == y.descending && a.kind() == b.kind() &&
           a.key_length() == b.key_length();
}

} // namespace

table_store::index_lock::index_lock(table_store& s, bool write, bool record_change) : s_(s)
{
    if (s_.mode_ != open_mode::shared) return;
    const bool shared = !write;
    std::lock_guard guard(s_.index_mutex_);
    if (s_.index_lock_depth_ == 0 && s_.index_lock_kept_) {
        // The write lock of an earlier change serves either kind.
        s_.index_lock_kept_ = false;
    } else if (s_.index_lock_depth_ == 0 || (s_.index_lock_shared_ && !shared)) {
        s_.file_.lock_region(table_file::index_lock_offset, 1, true, shared);
        s_.index_lock_shared_ = shared;
    }
    ++s_.index_lock_depth_;
    held_ = true;
    s_.after_failed_keeper_write();
    if (!record_change) {
        s_.bring_in();
        s_.write_kept_change(false);
    }
}

table_store::index_lock::~index_lock()
{
    if (!held_) return;
    std::lock_guard guard(s_.index_mutex_);
    if (--s_.index_lock_depth_ > 0) return;
    // The clock was asked as the last change ended, a moment ago.
    const auto ended = s_.change_time_;
    s_.change_time_.reset();
    // Every change is complete in the file here or waits for the end of the kept lock,
    // so keeping the lock a moment longer hides nothing from the others: they wait that
    // moment at most. A read lock is not kept: two readers upgrading would deadlock.
    if (!s_.index_lock_shared_ && s_.keep_index_lock_) {
        s_.index_lock_kept_ = true;
        s_.index_lock_used_ = ended ? *ended : index_lock_keeper::clock::now();
        if (!s_.index_lock_watched_) {
            s_.index_lock_watched_ = true;
            index_lock_keeper::watch(&s_);
        }
        return;
    }
    try {
        s_.write_kept_change(false);
    } catch (...) {
        // Left marked: the others rebuild it.
    }
    s_.file_.unlock_region(table_file::index_lock_offset, 1);
}

void table_store::give_up_kept_index_lock()
{
    if (mode_ != open_mode::shared) return;
    std::lock_guard guard(index_mutex_);
    if (!index_lock_kept_ || index_lock_depth_ > 0) return;
    after_failed_keeper_write();
    index_lock_kept_ = false;
    try {
        write_kept_change(false);
    } catch (...) {
        file_.unlock_region(table_file::index_lock_offset, 1);
        throw;
    }
    file_.unlock_region(table_file::index_lock_offset, 1);
}

bool table_store::give_up_idle_index_lock(index_lock_keeper::clock::time_point now,
                                          index_lock_keeper::clock::time_point& until)
{
    std::unique_lock guard(index_mutex_, std::try_to_lock);
    if (!guard.owns_lock()) {
        until = now + index_lock_keeper::hold / 4;
        return true;
    }
    if (index_lock_depth_ > 0) {
        // In use: the scope's end marks the lock used then, which is at least a moment from
        // now, so nothing is given up before now + hold.
        until = now + index_lock_keeper::hold;
        return true;
    }
    if (index_lock_kept_ && now - index_lock_used_ < index_lock_keeper::hold) {
        until = index_lock_used_ + index_lock_keeper::hold;
        return true;
    }
    if (index_lock_kept_) {
        write_kept_change(true);
        file_.unlock_region(table_file::index_lock_offset, 1);
    }
    index_lock_kept_ = false;
    index_lock_watched_ = false;
    return false;
}

void table_store::forget_kept_index_lock() noexcept
{
    index_lock_kept_ = false;
    index_lock_watched_ = false;
    // Pages left unwritten are the parent's to write; this copy reads the file again
    // before its first change.
    index_deferred_ = false;
    appended_row_.recno = 0;
    index_reread_ = true;
}

void table_store::lock_header()
{
    const std::uint64_t header = table_file::header_lock_offset;
    if (file_.lock_region(header, 1, false)) return;
    give_up_kept_index_lock();
    if (!file_.lock_region(header, 1, true))
        throw error(err_record_locked, "Record is in use by another user.");
}

std::unique_ptr<cdx_file> table_store::open_index_file()
{
    const auto count = static_cast<std::uint32_t>(count_);
    if (read_only_) return cdx_file::open(cdx_path_, count, false);
    try {
        return cdx_file::open(cdx_path_, count, true);
    } catch (const error& e) {
        // A file this user may only read: it reads it; its own changes then fail over
        // to writing the file whole.
        if (e.number() != err_access_denied) throw;
        return cdx_file::open(cdx_path_, count, false);
    }
}

void table_store::reread_count()
{
    const long stated = stated_count();
    if (stated <= count_) return;
    const std::uint64_t size = file_.size();
    const long available =
        size > static_cast<std::uint64_t>(layout_.header_length)
            ? static_cast<long>((size - layout_.header_length) / layout_.record_length)
            : 0;
    const long n = std::min(stated, available);
    if (n <= count_) return;
    count_ = disk_count_ = n;
    ++gen_;
}

void table_store::open_shared_index()
{
    // Under the lock the records counted and the file's entries belong together: an
    // append writes both while holding it.
    index_lock lock(*this, false);
    reread_count();
    auto c = open_index_file();
    tags_ = load_index_tags(*c);
    index_seen_ = c->version();
    cdx_ = std::move(c);
}

std::unique_lock<std::mutex> table_store::guard_index_state()
{
    std::unique_lock guard(index_mutex_, std::defer_lock);
    // Only this thread changes the depth.
    if (index_lock_depth_ == 0) guard.lock();
    return guard;
}

void table_store::sync_index()
{
    {
        const auto guard = guard_index_state();
        after_failed_keeper_write();
        if (!index_shared()) return;
        // Held since this user last read it: nobody else changed it.
        if (index_deferred_) return;
    }
    auto current = [&] {
        const auto guard = guard_index_state();
        return !index_reread_ && cdx_->stored_version() == index_seen_ && !cdx_->stored_pending();
    };
    if (current()) return;
    index_lock lock(*this, false);
    // A writer marks the file while it changes it; under the lock a mark is one left by a
    // user that died halfway, which the reload reports.
    if (current()) return;
    reload_index();
}

void table_store::reload_index()
{
    // This user's waiting keys are older than what the file brings.
    bring_in();
    // Only another user moves the counter.
    had_company_ = true;
    index_reread_ = false;
    reread_count();
    std::unique_ptr<cdx_file> c;
    std::vector<std::shared_ptr<tag>> next;
    try {
        c = open_index_file();
        next = load_index_tags(*c);
    } catch (const error&) {
        // A damaged file: the tags come from the records, and the file is written whole
        // when this user flushes.
        leave_shared_index();
        for (auto& t : tags_)
            build_tag(*t);
        foreign_.clear();
        ++gen_;
        return;
    }
    for (auto& n : next) {
        for (auto& old : tags_) {
            if (old->persisted && !old->dropped() && same_definition(*old, *n)) {
                old->take_entries(*n);
                n = old;
                break;
            }
        }
    }
    for (auto& old : tags_) {
        if (!old->persisted) {
            // Only in memory: others' changes are not in the file.
            build_tag(*old);
            next.push_back(old);
        } else if (std::find(next.begin(), next.end(), old) == next.end()) {
            old->mark_dropped();
        }
    }
    tags_ = std::move(next);
    index_seen_ = c->version();
    cdx_ = std::move(c);
    foreign_.clear();
    ++gen_;
}

void table_store::shared_index_changed(const tag& t, bool added, const std::string& key,
                                       long recno)
{
    // The others read the tags again even when the file keeps its entries.
    shared_changed_ = true;
    try {
        const int i = cdx_->find_tag(t.def().name);
        if (i < 0) throw error(err_index_missing, "tag missing");
        cdx_->set_reccount(static_cast<std::uint32_t>(count_));
        // A unique tag holds the first record of each key: it is written whole when this
        // user flushes; the others build theirs from the records when they read the file.
        if (t.def().unique) {
            index_stale_ = true;
            return;
        }
        const auto r = static_cast<std::uint32_t>(recno);
        if (added)
            cdx_->insert(i, key, r);
        else
            cdx_->erase(i, key, r);
    } catch (const std::exception&) {
        leave_shared_index();
    }
}

void table_store::finish_shared_change()
{
    if (!index_shared()) return;
    // In a scope of the lock, which the keeper leaves alone: no mutex (guard_index_state).
    if (index_lock_depth_ > 0 && !index_lock_shared_ && keep_index_lock_) {
        // Other tools may read the file without the lock: they see a run of changes at
        // most about `hold` late.
        const auto now = index_lock_keeper::clock::now();
        change_time_ = now;
        if (!index_deferred_) {
            index_deferred_ = true;
            index_deferred_since_ = now;
            return;
        }
        if (now - index_deferred_since_ < index_lock_keeper::hold) return;
        index_deferred_ = false;
    }
    write_shared_change(false);
}

bool table_store::hold_appended_keys(long n)
{
    bring_in();
    waiting_.recno = 0;
    appended_row& a = appended_row_;
    a.recno = 0;
    if (!index_shared() || index_stale_) return false;
    {
        const auto guard = guard_index_state();
        if (index_lock_depth_ == 0 || index_lock_shared_ || !keep_index_lock_) return false;
        // Whatever ends this change, the entries reach the file before the lock goes.
        if (!index_deferred_) {
            index_deferred_ = true;
            index_deferred_since_ = index_lock_keeper::clock::now();
        }
    }
    waiting_row& w = waiting_;
    if (!same_held_tags()) {
        a.tags.clear();
        a.file_tags.clear();
        for (const auto& t : tags_) {
            // A unique tag is written whole (see shared_index_changed).
            if (!t->persisted || t->def().unique) continue;
            const int i = cdx_->find_tag(t->def().name);
            if (i < 0) continue;
            a.tags.push_back(t);
            a.file_tags.push_back(i);
        }
        w.tags = a.tags;
        std::vector<const tag*> held;
        for (const auto& t : w.tags)
            held.push_back(t.get());
        w.keys = row_keys(*this, held);
        w.deferrable.clear();
        for (const auto& t : a.tags)
            w.deferrable.push_back(t->cannot_fail && !reads_memo(*t) ? 1 : 0);
    }
    a.in.assign(a.tags.size(), 0);
    a.keys.resize(a.tags.size());
    a.stale.assign(a.tags.size(), 0);
    a.recno = n;
    a.reccount = static_cast<std::uint32_t>(count_);
    w.recno = n;
    w.any = false;
    w.waits.assign(a.tags.size(), 0);
    w.held_in.assign(a.tags.size(), 0);
    w.held.resize(a.tags.size());
    return true;
}

bool table_store::same_held_tags() const
{
    // The lists hold their tags, so a tag's address is not another's since.
    const appended_row& a = appended_row_;
    const auto& file = cdx_->tags();
    std::size_t j = 0;
    for (const auto& t : tags_) {
        if (!t->persisted || t->def().unique) continue;
        if (j == a.tags.size() || a.tags[j] != t) return false;
        const auto i = static_cast<std::size_t>(a.file_tags[j]);
        if (i >= file.size() || !text::same_nocase_ascii(file[i].name, t->def().name))
            return false;
        ++j;
    }
    return j == a.tags.size() && waiting_.tags.size() == j;
}

bool table_store::keys_may_wait(long n, int field) const
{
    return field >= 0 && n != 0 && waiting_.recno == n && appended_row_.recno == n;
}

int table_store::deferrable_slot(const tag& t, long n, int field) const
{
    if (!keys_may_wait(n, field)) return -1;
    const auto& tags = waiting_.tags;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i].get() == &t) return waiting_.deferrable[i] ? static_cast<int>(i) : -1;
    return -1;
}

void table_store::defer_keys(const std::vector<std::pair<std::size_t, std::size_t>>& deferred,
                             const std::uint8_t* bytes)
{
    waiting_row& w = waiting_;
    appended_row& a = appended_row_;
    // The entry the tag in memory holds is the one the last write left (written_keys_).
    const written_keys& last = written_keys_;
    for (const auto& [i, slot] : deferred) {
        if (!w.waits[slot]) {
            w.waits[slot] = 1;
            w.held_in[slot] = last.in[i] == 1 ? 1 : 0;
            w.held[slot] = last.keys[i];
            tags_[i]->waiting = this;
        }
        a.stale[slot] = 1;
    }
    w.any = true;
    a.bytes.assign(bytes, bytes + layout_.record_length);
    shared_changed_ = true;
}

bool table_store::wait_for_fill(tag& t, const std::uint8_t* bytes)
{
    waiting_row& w = waiting_;
    const auto at = std::find_if(w.tags.begin(), w.tags.end(),
                                 [&](const auto& held) { return held.get() == &t; });
    if (at == w.tags.end()) return false;
    const auto slot = static_cast<std::size_t>(at - w.tags.begin());
    if (!w.deferrable[slot]) return false;
    // In the tag with no entry yet: bring_in gives it the key of the row as then written.
    w.waits[slot] = 1;
    w.held_in[slot] = 0;
    t.waiting = this;
    if (!w.any) w.bytes.assign(bytes, bytes + layout_.record_length);
    w.any = true;
    return true;
}

void table_store::bring_in()
{
    waiting_row& w = waiting_;
    if (!w.any) return;
    w.any = false;
    const long n = w.recno;
    // Cleared first: what follows changes the tags, which reads nothing through them.
    for (std::size_t i = 0; i < w.waits.size(); ++i)
        if (w.waits[i]) w.tags[i]->waiting = nullptr;
    std::string k;
    w.keys.start(w.bytes.data(), n);
    for (std::size_t i = 0; i < w.waits.size(); ++i) {
        if (!w.waits[i]) continue;
        w.waits[i] = 0;
        tag& t = *w.tags[i];
        const bool in = w.keys.key(i, k);
        const bool was_in = w.held_in[i] != 0;
        if (was_in && in && k != w.held[i]) {
            if (n == appended_last_)
                t.move_appended(w.held[i], k, n);
            else
                t.move(w.held[i], k, n);
        } else if (was_in && !in) {
            t.erase(w.held[i], n);
        } else if (!was_in && in) {
            t.insert(k, n);
        }
        w.held_in[i] = in ? 1 : 0;
        w.held[i] = k;
        // The next write of the row finds the key known.
        written_keys& last = written_keys_;
        if (last.recno != n) continue;
        const auto at = std::find(last.tags.begin(), last.tags.end(), &t);
        if (at == last.tags.end()) continue;
        const auto x = static_cast<std::size_t>(at - last.tags.begin());
        last.in[x] = in ? 1 : 2;
        last.keys[x] = k;
    }
}

bool table_store::held_key_change(const tag& t, long n, bool in, const std::string& key)
{
    appended_row& a = appended_row_;
    if (n == 0 || a.recno != n) return false;
    for (std::size_t i = 0; i < a.tags.size(); ++i) {
        if (a.tags[i].get() != &t) continue;
        a.stale[i] = 0;
        a.in[i] = in ? 1 : 0;
        if (in) a.keys[i] = key;
        shared_changed_ = true;
        return true;
    }
    return false;
}

void table_store::put_appended_keys(bool keeper)
{
    appended_row& a = appended_row_;
    const long n = a.recno;
    a.recno = 0;
    if (n == 0 || !cdx_) return;
    try {
        // This thread has the keys of the tags in memory (the keeper's thread computes
        // them from the row's bytes).
        if (!keeper && waiting_.recno == n) bring_in();
        for (std::size_t i = 0; i < a.tags.size(); ++i) {
            if (!a.stale[i]) continue;
            a.stale[i] = 0;
            if (!keeper && waiting_.recno == n) {
                a.in[i] = waiting_.held_in[i];
                a.keys[i] = waiting_.held[i];
            } else {
                a.in[i] = key_for(*a.tags[i], a.bytes.data(), n, a.keys[i]) ? 1 : 0;
            }
        }
        cdx_->set_reccount(a.reccount);
        for (std::size_t i = 0; i < a.tags.size(); ++i)
            if (a.in[i]) cdx_->insert(a.file_tags[i], a.keys[i], static_cast<std::uint32_t>(n));
    } catch (const std::exception&) {
        fail_shared_change(keeper);
    }
}

void table_store::write_kept_change(bool keeper)
{
    if (!index_deferred_) return;
    index_deferred_ = false;
    write_shared_change(keeper);
}

void table_store::fail_shared_change(bool keeper)
{
    shared_changed_ = false;
    if (!keeper) {
        leave_shared_index();
        return;
    }
    cdx_->discard();
    index_write_failed_ = true;
}

void table_store::after_failed_keeper_write()
{
    if (!index_write_failed_) return;
    index_write_failed_ = false;
    shared_changed_ = false;
    leave_shared_index();
}

void table_store::write_shared_change(bool keeper)
{
    put_appended_keys(keeper);
    if (!index_shared() || index_write_failed_) return;
    try {
        const std::uint32_t before = cdx_->version();
        cdx_->flush();
        if (shared_changed_ && cdx_->version() == before) cdx_->announce_change();
        shared_changed_ = false;
        index_seen_ = cdx_->stored_version();
    } catch (const std::exception&) {
        fail_shared_change(keeper);
    }
}

void table_store::leave_shared_index()
{
    appended_row_.recno = 0;
    if (cdx_) {
        try {
            // The others read it again and find it marked, as this user does; it stays
            // marked until this user writes it whole.
            cdx_->begin_change();
            cdx_->discard();
            cdx_->announce_change();
        } catch (const std::exception&) {
            // They find the mark at their next change.
        }
        cdx_.reset();
    }
    index_stale_ = true;
    had_company_ = true;
}

void table_store::announce_replacement()
{
    // Users holding the old file see its counter move and open the new one.
    try {
        if (cdx_) {
            cdx_->announce_change();
            return;
        }
        table_file f(cdx_path_, true);
        std::uint8_t word[4] = {};
        if (f.read_at(8, word, 4) != 4) return;
        std::uint32_t v = word[0] | (word[1] << 8) | (word[2] << 16) |
                          (static_cast<std::uint32_t>(word[3]) << 24);
        ++v;
        for (int i = 0; i < 4; ++i, v >>= 8)
            word[i] = static_cast<std::uint8_t>(v & 0xFF);
        f.write_at(8, word, 4);
    } catch (const std::exception&) {
        // No old file, or one that cannot be written: nobody reads it.
    }
}

} // namespace xbase::detail
