#include "platform/xbase/tag.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace xbase::detail {

void append_number_key(std::string& out, double d)
{
    if (d == 0.0) d = 0.0; // one key for -0 and +0
    std::uint64_t u = std::bit_cast<std::uint64_t>(d);
    u = (u & 0x8000000000000000ull) ? ~u : (u | 0x8000000000000000ull);
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<char>((u >> (i * 8)) & 0xFF));
}

double number_from_key(const std::uint8_t* p)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u = (u << 8) | p[i];
    u = (u & 0x8000000000000000ull) ? (u & ~0x8000000000000000ull) : ~u;
    return std::bit_cast<double>(u);
}

tag::tag(tag_def def, expression key, std::optional<expression> filter, key_kind kind,
         int key_length)
    : def_(std::move(def)), key_(std::move(key)), filter_(std::move(filter)), kind_(kind),
      key_length_(key_length), entry_size_(key_length + 4)
{
}

long tag::recno_at(std::size_t i) const
{
    const std::uint8_t* p = key_at(i) + key_length_;
    return static_cast<long>((static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) |
                             (p[2] << 8) | p[3]);
}

void tag::make_entry(std::string_view key, long recno, std::uint8_t* out) const
{
    std::memcpy(out, key.data(), std::min<std::size_t>(key.size(), key_length_));
    if (key.size() < static_cast<std::size_t>(key_length_))
        std::memset(out + key.size(), ' ', key_length_ - key.size());
    auto r = static_cast<std::uint32_t>(recno);
    out[key_length_] = (r >> 24) & 0xFF;
    out[key_length_ + 1] = (r >> 16) & 0xFF;
    out[key_length_ + 2] = (r >> 8) & 0xFF;
    out[key_length_ + 3] = r & 0xFF;
}

namespace {

// The first of `count` sorted entries for which `below` is false.
template <class Below> std::size_t first_not_below(std::size_t count, Below below) noexcept
{
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (below(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// One entry's bytes, on the stack for the keys an index file takes.
class entry_buffer
{
public:
    explicit entry_buffer(int size)
    {
        if (size > static_cast<int>(sizeof(small_))) large_.resize(static_cast<std::size_t>(size));
    }
    std::uint8_t* data() noexcept { return large_.empty() ? small_ : large_.data(); }

private:
    std::uint8_t small_[256];
    std::vector<std::uint8_t> large_;
};

} // namespace

namespace {

// Below this many entries a plain search stays in the cache.
constexpr std::size_t fence_from = 4096;

std::uint64_t leading_word(const std::uint8_t* p, std::size_t n) noexcept
{
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < 8; ++i)
        w = (w << 8) | (i < n ? p[i] : 0);
    return w;
}

} // namespace

bool tag::fence_current() const
{
    // Merging waiting changes moves the entries without a new version.
    if (count_ < fence_from || pending_count_ != 0) return false;
    if (fence_version_ == version_) return true;
    if (unfenced_version_ != version_) {
        unfenced_version_ = version_;
        unfenced_searches_ = 0;
    }
    // Made once the searches since the last change would have paid for it: a tag that
    // changes between searches never makes one.
    if (++unfenced_searches_ < count_ / 256) return false;
    const std::size_t head = std::min<std::size_t>(8, static_cast<std::size_t>(key_length_));
    fence_.resize((count_ + fence_stride - 1) / fence_stride);
    for (std::size_t j = 0; j < fence_.size(); ++j)
        fence_[j] = leading_word(entry(j * fence_stride), head);
    crown_.resize((fence_.size() + fence_stride - 1) / fence_stride);
    for (std::size_t j = 0; j < crown_.size(); ++j)
        crown_[j] = fence_[j * fence_stride];
    fence_version_ = version_;
    return true;
}

std::pair<std::size_t, std::size_t> tag::search_range(const std::uint8_t* probe, std::size_t n,
                                                      bool upper) const
{
    if (!fence_current()) return {0, count_};
    const std::size_t m = std::min<std::size_t>({n, 8, static_cast<std::size_t>(key_length_)});
    if (m == 0) return {0, count_};
    const std::uint64_t mask = ~std::uint64_t{0} << (64 - 8 * m);
    const std::uint64_t p = leading_word(probe, m);
    const auto head = [&](std::size_t j) { return fence_[j] & mask; };
    const auto stretch = [&](std::size_t from, std::size_t to) {
        return std::pair{from == 0 ? 0 : (from - 1) * fence_stride + 1,
                         to < fence_.size() ? to * fence_stride : count_};
    };
    // The first fence entry for which `is_below` is false, through its crown: the search
    // ends in one stretch of the fence.
    const auto search_fence = [&](auto is_below) {
        const std::size_t c = first_not_below(
            crown_.size(), [&](std::size_t j) { return is_below(crown_[j] & mask); });
        const std::size_t from = c == 0 ? 0 : (c - 1) * fence_stride + 1;
        const std::size_t to = c < crown_.size() ? c * fence_stride : fence_.size();
        return from +
               first_not_below(to - from, [&](std::size_t j) { return is_below(head(from + j)); });
    };
    // When the m bytes are the whole comparison, an equal head decides as well: one
    // search of the fence. Otherwise the stretch runs from the fence entries below the
    // probe to the first above it, found galloping from there (few heads are equal).
    if (upper && m == n) {
        const std::size_t above = search_fence([&](std::uint64_t h) { return h <= p; });
        return stretch(above, above);
    }
    const std::size_t below = search_fence([&](std::uint64_t h) { return h < p; });
    if (!upper && m == n) return stretch(below, below);
    std::size_t from = below, to = below, reach = 1;
    while (to < fence_.size() && head(to) <= p) {
        from = to + 1;
        to = below + reach;
        reach *= 2;
    }
    to = std::min(to, fence_.size());
    const std::size_t above =
        from + first_not_below(to - from, [&](std::size_t j) { return head(from + j) <= p; });
    return stretch(below, above);
}

std::size_t tag::search(const std::uint8_t* e) const
{
    // Not a structured binding: clang before 16 takes none into a lambda.
    const auto range = search_range(e, static_cast<std::size_t>(entry_size_), false);
    const std::size_t from = range.first, to = range.second;
    return from + first_not_below(to - from, [&](std::size_t i) {
               return std::memcmp(entry(from + i), e, entry_size_) < 0;
           });
}

std::size_t tag::lower_bound(std::string_view prefix) const
{
    settle();
    const std::size_t n = std::min<std::size_t>(prefix.size(), key_length_);
    const auto* p = reinterpret_cast<const std::uint8_t*>(prefix.data());
    const auto range = search_range(p, n, false);
    const std::size_t from = range.first, to = range.second;
    return from + first_not_below(to - from, [&](std::size_t i) {
               return std::memcmp(entry(from + i), p, n) < 0;
           });
}

std::size_t tag::upper_bound(std::string_view prefix) const
{
    settle();
    const std::size_t n = std::min<std::size_t>(prefix.size(), key_length_);
    const auto* p = reinterpret_cast<const std::uint8_t*>(prefix.data());
    const auto range = search_range(p, n, true);
    const std::size_t from = range.first, to = range.second;
    return from + first_not_below(to - from, [&](std::size_t i) {
               return std::memcmp(entry(from + i), p, n) <= 0;
           });
}

std::size_t tag::find(std::string_view key, long recno) const
{
    settle();
    entry_buffer e(entry_size_);
    make_entry(key, recno, e.data());
    std::size_t i = search(e.data());
    if (i < count_ && std::memcmp(entry(i), e.data(), entry_size_) == 0) return i;
    return npos;
}

void tag::add_pending(std::string_view key, long recno, bool insert)
{
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    pending_.resize(pending_.size() + es + 1);
    std::uint8_t* at = pending_.data() + pending_.size() - es - 1;
    make_entry(key, recno, at);
    at[es] = insert ? 1 : 0;
    ++pending_count_;
    ++version_;
    // A merge copies every entry: it waits for enough changes to be worth it.
    if (pending_count_ >= std::max<std::size_t>(64, count_ / 8)) merge_pending();
}

void tag::merge_pending()
{
    const std::size_t es = static_cast<std::size_t>(entry_size_), step = es + 1;
    const std::uint8_t* ops = pending_.data();
    std::vector<std::uint32_t>& order = order_scratch_;
    order.resize(pending_count_);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // By entry, and changes of one entry in the order made: the last one stands.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(ops + a * step, ops + b * step, es) < 0;
    });
    // Into the buffer of the previous merge: a fresh one costs a page fault per page.
    std::vector<std::uint8_t> merged = std::move(spare_);
    merged.clear();
    // With room to grow, so that the merges of a growing tag reuse it: a merge comes about
    // every eighth more entries, and each fresh buffer costs a page fault per page. Room
    // to double while that costs under a megabyte, a quarter more beyond.
    const std::size_t want = (count_ + order.size()) * es;
    if (merged.capacity() < want)
        merged.reserve(want < (std::size_t{1} << 20) ? 2 * want : want + want / 4);
    std::size_t i = 0;
    for (std::size_t g = 0; g < order.size();) {
        const std::uint8_t* e = ops + order[g] * step;
        std::size_t last = g;
        while (last + 1 < order.size() && std::memcmp(ops + order[last + 1] * step, e, es) == 0)
            ++last;
        // Galloping from the last place: the changes are spread over the entries.
        std::size_t from = i, to = i, reach = 1;
        while (to < count_ && std::memcmp(entry(to), e, es) < 0) {
            from = to + 1;
            to = i + reach;
            reach *= 2;
        }
        const std::size_t at =
            from + first_not_below(std::min(to, count_) - from, [&](std::size_t j) {
                return std::memcmp(entry(from + j), e, es) < 0;
            });
        merged.insert(merged.end(), entry(i), entry(at));
        i = at;
        if (i < count_ && std::memcmp(entry(i), e, es) == 0) ++i;
        if (ops[order[last] * step + es] != 0) merged.insert(merged.end(), e, e + es);
        g = last + 1;
    }
    merged.insert(merged.end(), entry(i), entry(count_));
    entries_.swap(merged);
    spare_ = std::move(merged);
    count_ = entries_.size() / es;
    drop_pending();
    fence_version_ = ~std::uint64_t{0};
}

void tag::insert(std::string_view key, long recno)
{
    add_pending(key, recno, true);
}

void tag::erase(std::string_view key, long recno)
{
    add_pending(key, recno, false);
}

void tag::move(std::string_view old_key, std::string_view new_key, long recno)
{
    add_pending(old_key, recno, false);
    add_pending(new_key, recno, true);
}

void tag::move_appended(std::string_view old_key, std::string_view new_key, long recno)
{
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    if (pending_count_ != 0) {
        std::uint8_t* last = pending_.data() + pending_.size() - es - 1;
        entry_buffer e(entry_size_);
        make_entry(old_key, recno, e.data());
        // Waiting as an insert of an entry the merged ones lack: that insert is the
        // record's only change waiting, so the new key can take its place.
        if (last[es] == 1 && std::memcmp(last, e.data(), es) == 0) {
            const std::size_t i = search(e.data());
            if (i >= count_ || std::memcmp(entry(i), e.data(), es) != 0) {
                make_entry(new_key, recno, last);
                ++version_;
                return;
            }
        }
    }
    move(old_key, new_key, recno);
}

void tag::build(std::string_view keys, const std::vector<std::uint32_t>& recnos)
{
    const std::size_t n = recnos.size();
    const auto kl = static_cast<std::size_t>(key_length_);
    const auto* k = reinterpret_cast<const std::uint8_t*>(keys.data());
    // Keys and record numbers together are unique, so any sort gives the one order.
    const auto before = [&](std::size_t a, std::size_t b) {
        const int c = std::memcmp(k + a * kl, k + b * kl, kl);
        return c != 0 ? c < 0 : recnos[a] < recnos[b];
    };
    // A saved document is stored in the order of its main key, so most rows come sorted
    // and only those added since need sorting: the sorted head is merged with them.
    std::size_t head = n == 0 ? 0 : 1;
    while (head < n && before(head - 1, head))
        ++head;
    const std::vector<std::uint32_t> rest = sorted_indexes(keys, recnos, head < n / 2 ? 0 : head);

    drop_pending();
    entries_.resize(n * entry_size_);
    std::uint8_t* out = entries_.data();
    auto put = [&](std::size_t i) {
        std::memcpy(out, k + i * kl, kl);
        const std::uint32_t r = recnos[i];
        out[kl] = (r >> 24) & 0xFF;
        out[kl + 1] = (r >> 16) & 0xFF;
        out[kl + 2] = (r >> 8) & 0xFF;
        out[kl + 3] = r & 0xFF;
        out += entry_size_;
    };
    if (head < n / 2) {
        for (std::uint32_t i : rest)
            put(i);
    } else {
        std::size_t i = 0;
        for (std::uint32_t j : rest) {
            while (i < head && before(i, j))
                put(i++);
            put(j);
        }
        while (i < head)
            put(i++);
    }
    count_ = n;
    ++version_;
}

std::vector<std::uint32_t> tag::sorted_indexes(std::string_view keys,
                                               const std::vector<std::uint32_t>& recnos,
                                               std::size_t from) const
{
    const std::size_t n = recnos.size();
    const auto* k = reinterpret_cast<const std::uint8_t*>(keys.data());
    // Sorting on a 24-byte prefix keeps the comparisons in cache; the rest of the key
    // and the record number only decide ties. Record numbers ascend with the index.
    constexpr int words = 3;
    struct item
    {
        std::uint64_t prefix[words];
        std::uint32_t index;
    };
    std::vector<item> items(n - std::min(from, n));
    const int pl = std::min(key_length_, 8 * words);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint8_t* key = k + (from + i) * key_length_;
        item& it = items[i];
        for (int w = 0; w < words; ++w) {
            std::uint64_t p = 0;
            for (int j = w * 8; j < w * 8 + 8; ++j)
                p = (p << 8) | (j < pl ? key[j] : 0);
            it.prefix[w] = p;
        }
        it.index = static_cast<std::uint32_t>(from + i);
    }
    const int rest = key_length_ - pl;
    std::sort(items.begin(), items.end(), [&](const item& a, const item& b) {
        for (int w = 0; w < words; ++w)
            if (a.prefix[w] != b.prefix[w]) return a.prefix[w] < b.prefix[w];
        if (rest > 0) {
            int c =
                std::memcmp(k + a.index * key_length_ + pl, k + b.index * key_length_ + pl, rest);
            if (c != 0) return c < 0;
        }
        return recnos[a.index] < recnos[b.index];
    });
    std::vector<std::uint32_t> out(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        out[i] = items[i].index;
    return out;
}

void tag::insert_many(const std::string& keys, const std::vector<std::uint32_t>& recnos)
{
    if (recnos.empty()) return;
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    pending_.reserve(pending_.size() + recnos.size() * (es + 1));
    for (std::size_t i = 0; i < recnos.size(); ++i) {
        const std::size_t at = pending_.size();
        pending_.resize(at + es + 1);
        make_entry(std::string_view(keys).substr(i * key_length_, key_length_), recnos[i],
                   pending_.data() + at);
        pending_[at + es] = 1;
    }
    pending_count_ += recnos.size();
    ++version_;
    merge_pending();
}

tag::sorted_filler::sorted_filler(tag& t, std::size_t expected) : tag_(t)
{
    out_.reserve(expected * static_cast<std::size_t>(t.entry_size_));
}

void tag::sorted_filler::add(const std::uint8_t* keys, const std::uint32_t* recnos,
                             std::size_t count)
{
    const auto es = static_cast<std::size_t>(tag_.entry_size_);
    const auto kl = static_cast<std::size_t>(tag_.key_length_);
    const std::size_t at = out_.size();
    out_.resize(at + count * es);
    std::uint8_t* e = out_.data() + at;
    for (std::size_t i = 0; i < count; ++i, e += es)
        tag_.make_entry(std::string_view(reinterpret_cast<const char*>(keys + i * kl), kl),
                        recnos[i], e);
    count_ += count;
}

void tag::sorted_filler::finish()
{
    // A filter keeps few of the records that room was made for.
    if (out_.size() < out_.capacity() / 2) out_.shrink_to_fit();
    tag_.drop_pending();
    tag_.entries_ = std::move(out_);
    tag_.count_ = count_;
    ++tag_.version_;
}

void tag::clear()
{
    drop_pending();
    entries_.clear();
    count_ = 0;
    ++version_;
}

void tag::build_subset(const tag& all, const std::vector<std::uint8_t>& keep, std::uint8_t bit)
{
    all.settle();
    drop_pending();
    entries_.clear();
    entries_.reserve(all.entries_.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < all.count_; ++i) {
        const long r = all.recno_at(i);
        if ((keep[static_cast<std::size_t>(r)] & bit) == 0) continue;
        const std::uint8_t* e = all.entry(i);
        entries_.insert(entries_.end(), e, e + entry_size_);
        ++n;
    }
    count_ = n;
    ++version_;
}

tag tag::resized(int key_length) const
{
    tag t(def_, key_, filter_, kind_, key_length);
    t.raw_fields = raw_fields;
    t.fields_read = fields_read;
    t.reads_record_number = reads_record_number;
    t.cannot_fail = cannot_fail;
    t.persisted = persisted;
    return t;
}

void tag::take_entries(tag& other)
{
    other.settle();
    drop_pending();
    entries_.swap(other.entries_);
    count_ = other.count_;
    ++version_;
}

} // namespace xbase::detail
