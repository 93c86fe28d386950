// Building tags from the records: keys over threads, tags of one key sorted once, and
// the keys of several tags in one pass that evaluates the terms they share once.

#include "platform/text/cp1252.h"
#include "platform/xbase/record_scope_p.h"
#include "platform/xbase/row_keys.h"
#include "platform/xbase/table_store.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace xbase::detail {

namespace {

// Below this a tag is built on one thread; above, the keys are computed in parallel.
constexpr long parallel_build_records = 20000;

} // namespace

unsigned table_store::key_threads()
{
    const unsigned threads = std::min(8u, std::thread::hardware_concurrency());
    if (threads < 2) return 1;
    // Threads read records only through the map (and the append buffer), which must
    // therefore cover the whole file first.
    if (disk_count_ > 0) {
        record(disk_count_);
        if (layout_.header_length +
                static_cast<std::uint64_t>(disk_count_) * layout_.record_length >
            mapped_)
            return 1;
    }
    return threads;
}

bool table_store::build_keys_in_parallel(const keyer& key, std::size_t key_length,
                                         std::string& keys, std::vector<std::uint32_t>& recnos)
{
    const unsigned threads = key_threads();
    if (threads < 2) return false;
    std::vector<std::string> part_keys(threads);
    std::vector<std::vector<std::uint32_t>> part_recnos(threads);
    std::vector<std::exception_ptr> failures(threads);
    auto work = [&](unsigned i) {
        try {
            const long from = 1 + count_ * static_cast<long>(i) / threads;
            const long to = count_ * static_cast<long>(i + 1) / threads;
            part_keys[i].reserve(static_cast<std::size_t>(to - from + 1) * key_length);
            part_recnos[i].reserve(to - from + 1);
            std::string k;
            for (long n = from; n <= to; ++n) {
                if (!key(record(n), n, k)) continue;
                part_keys[i] += k;
                part_recnos[i].push_back(static_cast<std::uint32_t>(n));
            }
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned i = 1; i < threads; ++i)
            pool.emplace_back(work, i);
        work(0);
    }
    for (auto& f : failures)
        if (f) std::rethrow_exception(f);
    std::size_t total = 0;
    for (const auto& r : part_recnos)
        total += r.size();
    keys.reserve(total * key_length);
    recnos.reserve(total);
    for (unsigned i = 0; i < threads; ++i) {
        keys += part_keys[i];
        recnos.insert(recnos.end(), part_recnos[i].begin(), part_recnos[i].end());
    }
    return true;
}

void table_store::build_tag(tag& t)
{
    const bool persisted = t.persisted;
    struct keep_flag
    {
        tag& t;
        bool persisted;
        ~keep_flag() { t.persisted = persisted; }
    } keep{t, persisted};
    std::string keys;
    std::vector<std::uint32_t> recnos;
    std::vector<std::string> varying; // character keys before the key length is known
    bool fixed = t.kind() != key_kind::character || t.key_length() > 0;
    std::string k;
    const auto key = [&](const std::uint8_t* rec, long n, std::string& out) {
        return key_for(t, rec, n, out);
    };
    if (fixed && count_ >= parallel_build_records &&
        build_keys_in_parallel(key, static_cast<std::size_t>(t.key_length()), keys, recnos)) {
        t.build(keys, recnos);
        return;
    }
    if (fixed) keys.reserve(static_cast<std::size_t>(count_) * t.key_length());
    recnos.reserve(count_);
    for (long n = 1; n <= count_; ++n) {
        const std::uint8_t* rec = record(n);
        if (!fixed) {
            record_scope scope(*this, rec, n);
            if (t.filter() && !t.filter()->evaluate_logical(scope)) continue;
            std::string s;
            t.key().evaluate_text(scope, s);
            varying.push_back(text::to_cp1252(s));
            recnos.push_back(static_cast<std::uint32_t>(n));
            continue;
        }
        if (!key_for(t, rec, n, k)) continue;
        keys += k;
        recnos.push_back(static_cast<std::uint32_t>(n));
    }
    if (!fixed) {
        // A key that is empty on a blank record (a trimmed text) is as long as its
        // longest value, at most 240 bytes as in compound indexes.
        std::size_t length = 1;
        for (const auto& s : varying)
            length = std::max(length, s.size());
        length = std::min<std::size_t>(length, 240);
        t = t.resized(static_cast<int>(length));
        for (auto& s : varying) {
            s.resize(length, ' ');
            keys += s;
        }
    }
    t.build(keys, recnos);
}

namespace {

// Tags of one key expression, kind and fixed length give the same key on every row.
bool same_key(const tag& a, const tag& b)
{
    return a.def().key == b.def().key && a.kind() == b.kind() &&
           a.key_length() == b.key_length() &&
           (a.kind() != key_kind::character || a.key_length() > 0);
}

} // namespace

void table_store::build_tags(const std::vector<std::shared_ptr<tag>>& tags)
{
    std::vector<std::vector<tag*>> groups;
    std::vector<bool> grouped(tags.size(), false);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (grouped[i]) continue;
        std::vector<tag*> group{tags[i].get()};
        for (std::size_t j = i + 1; j < tags.size() && group.size() < 8; ++j) {
            if (grouped[j] || !same_key(*tags[i], *tags[j])) continue;
            group.push_back(tags[j].get());
            grouped[j] = true;
        }
        groups.push_back(std::move(group));
    }
    // Fixed-length text keys of a large table are made in one pass over the records.
    std::vector<bool> built(groups.size(), false);
    if (count_ >= parallel_build_records) {
        std::vector<std::size_t> together;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const tag& first = *groups[g].front();
            if (first.kind() == key_kind::character && first.key_length() > 0)
                together.push_back(g);
        }
        std::vector<std::vector<tag*>> pass;
        for (std::size_t g : together)
            pass.push_back(groups[g]);
        if (pass.size() > 1 && [&] { return build_in_one_pass(pass); }())
            for (std::size_t g : together)
                built[g] = true;
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (built[g]) continue;
        const auto& group = groups[g];
        // A failure (a key that cannot be evaluated) is reported by the tag it belongs to.
        if (group.size() > 1 && build_shared_key(group)) continue;
        for (tag* t : group)
            build_tag(*t);
    }
}

namespace {

// Runs work(0) .. work(count - 1) at once: each but the first on a thread of its own as
// far as threads can be had, the rest here.
void run_on_threads(unsigned count, const std::function<void(unsigned)>& work)
{
    std::vector<std::jthread> pool;
    unsigned started = 1;
    try {
        for (; started < count; ++started)
            pool.emplace_back(work, started);
    } catch (const std::system_error&) {
        // No more threads to be had: this one takes the parts left.
    }
    for (unsigned i = started; i < count; ++i)
        work(i);
    if (count > 0) work(0);
}

// Tags of one key from the keys of the rows any of them holds: sorted once, and each
// tag's share taken by the bits of `keep` (see build_shared_key).
void build_group(const std::vector<tag*>& group, std::string_view keys,
                 const std::vector<std::uint32_t>& recnos, const std::vector<std::uint8_t>& keep)
{
    const tag& first = *group.front();
    tag all = first.resized(first.key_length());
    all.build(keys, recnos);
    // A tag without a filter holds them all: it takes the entries, after the others.
    tag* whole = nullptr;
    for (std::size_t b = 0; b < group.size(); ++b) {
        if (!whole && !group[b]->filter()) {
            whole = group[b];
            continue;
        }
        group[b]->build_subset(all, keep, static_cast<std::uint8_t>(1u << b));
    }
    if (whole) whole->take_entries(all);
}

} // namespace

bool table_store::build_shared_key(const std::vector<tag*>& group)
{
    const tag& first = *group.front();
    // keep[n]: bit b set when row n passes the filter of group[b].
    std::vector<std::uint8_t> keep(static_cast<std::size_t>(count_) + 1, 0);
    const auto key = [&](const std::uint8_t* rec, long n, std::string& out) {
        record_scope scope(*this, rec, n);
        std::uint8_t bits = 0;
        for (std::size_t b = 0; b < group.size(); ++b) {
            const expression* f = group[b]->filter();
            if (!f || f->evaluate_logical(scope)) bits |= static_cast<std::uint8_t>(1u << b);
        }
        keep[static_cast<std::size_t>(n)] = bits;
        return bits != 0 && key_for(first, rec, n, out, false);
    };
    std::string keys;
    std::vector<std::uint32_t> recnos;
    const std::size_t length = static_cast<std::size_t>(first.key_length());
    try {
        if (count_ < parallel_build_records ||
            !build_keys_in_parallel(key, length, keys, recnos)) {
            keys.clear();
            recnos.clear();
            keys.reserve(static_cast<std::size_t>(count_) * length);
            recnos.reserve(static_cast<std::size_t>(count_));
            std::string k;
            for (long n = 1; n <= count_; ++n) {
                if (!key(record(n), n, k)) continue;
                keys += k;
                recnos.push_back(static_cast<std::uint32_t>(n));
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    build_group(group, keys, recnos, keep);
    return true;
}

bool table_store::build_in_one_pass(const std::vector<std::vector<tag*>>& groups)
{
    const unsigned threads = key_threads();
    if (threads < 2) return false;
    // A group's key is that of its first tag.
    std::vector<const tag*> firsts;
    for (const auto& group : groups)
        firsts.push_back(group.front());
    const row_keys plan(*this, firsts);

    const std::size_t count = groups.size();
    // Each row's key goes to its own place, so that no thread's share is copied again;
    // record number 0 marks a row the group's tags leave out.
    struct group_keys
    {
        std::unique_ptr<char[]> keys;
        std::vector<std::uint32_t> recnos;
        std::vector<std::uint8_t> keep; // keep[n]: bit b set when groups[g][b] holds row n
        std::size_t length = 0;
    };
    std::vector<group_keys> out(count);
    for (std::size_t g = 0; g < count; ++g) {
        out[g].length = static_cast<std::size_t>(groups[g].front()->key_length());
        out[g].keys.reset(new char[static_cast<std::size_t>(count_) * out[g].length]);
        out[g].recnos.assign(static_cast<std::size_t>(count_), 0);
        out[g].keep.assign(static_cast<std::size_t>(count_) + 1, 0);
    }
    std::vector<std::exception_ptr> failures(threads);
    auto work = [&](unsigned i) {
        try {
            const long from = 1 + count_ * static_cast<long>(i) / threads;
            const long to = count_ * static_cast<long>(i + 1) / threads;
            row_keys keys = plan; // its own row's terms
            std::string k;
            for (long n = from; n <= to; ++n) {
                const std::uint8_t* rec = record(n);
                record_scope scope(*this, rec, n);
                keys.start(rec, n);
                for (std::size_t g = 0; g < count; ++g) {
                    const std::vector<tag*>& group = groups[g];
                    std::uint8_t bits = 0;
                    for (std::size_t b = 0; b < group.size(); ++b) {
                        const expression* f = group[b]->filter();
                        if (!f || f->evaluate_logical(scope))
                            bits |= static_cast<std::uint8_t>(1u << b);
                    }
                    out[g].keep[static_cast<std::size_t>(n)] = bits;
                    if (bits == 0) continue;
                    keys.key(g, k, false);
                    const std::size_t length = out[g].length;
                    std::memcpy(out[g].keys.get() + static_cast<std::size_t>(n - 1) * length,
                                k.data(), length);
                    out[g].recnos[static_cast<std::size_t>(n - 1)] = static_cast<std::uint32_t>(n);
                }
            }
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    run_on_threads(threads, work);
    for (auto& f : failures)
        if (f) return false; // each tag alone reports its own failure

    // The groups are sorted side by side; each one's tags are its own.
    std::vector<std::exception_ptr> finish_failures(count);
    auto finish = [&](unsigned g) {
        try {
            group_keys& o = out[g];
            std::size_t held = 0;
            for (std::size_t r = 0; r < o.recnos.size(); ++r) {
                if (o.recnos[r] == 0) continue;
                if (held != r) {
                    std::memmove(o.keys.get() + held * o.length, o.keys.get() + r * o.length,
                                 o.length);
                    o.recnos[held] = o.recnos[r];
                }
                ++held;
            }
            o.recnos.resize(held);
            const std::string_view keys(o.keys.get(), held * o.length);
            if (groups[g].size() == 1)
                groups[g].front()->build(keys, o.recnos);
            else
                build_group(groups[g], keys, o.recnos, o.keep);
        } catch (...) {
            finish_failures[g] = std::current_exception();
        }
    };
    run_on_threads(static_cast<unsigned>(count), finish);
    // Only memory can run out here: the tags are then left half made, and the caller
    // that built them throws them away, as after any failure of a build.
    for (auto& f : finish_failures)
        if (f) std::rethrow_exception(f);
    return true;
}

} // namespace xbase::detail
