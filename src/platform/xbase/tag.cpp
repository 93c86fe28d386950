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

long tag::recno_at(std::size_t i) const noexcept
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

} // namespace

std::size_t tag::search(const std::uint8_t* entry) const noexcept
{
    return first_not_below(
        count_, [&](std::size_t i) { return std::memcmp(key_at(i), entry, entry_size_) < 0; });
}

std::size_t tag::lower_bound(std::string_view prefix) const noexcept
{
    const std::size_t n = std::min<std::size_t>(prefix.size(), key_length_);
    return first_not_below(
        count_, [&](std::size_t i) { return std::memcmp(key_at(i), prefix.data(), n) < 0; });
}

std::size_t tag::upper_bound(std::string_view prefix) const noexcept
{
    const std::size_t n = std::min<std::size_t>(prefix.size(), key_length_);
    return first_not_below(
        count_, [&](std::size_t i) { return std::memcmp(key_at(i), prefix.data(), n) <= 0; });
}

std::size_t tag::find(std::string_view key, long recno) const noexcept
{
    std::vector<std::uint8_t> e(entry_size_);
    make_entry(key, recno, e.data());
    std::size_t i = search(e.data());
    if (i < count_ && std::memcmp(key_at(i), e.data(), entry_size_) == 0) return i;
    return npos;
}

std::uint8_t* tag::open_slot(std::size_t i)
{
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    if (i < count_ / 2) {
        if (front_ < es) {
            const std::size_t room = std::max<std::size_t>(64, count_ / 8) * es;
            entries_.insert(entries_.begin(), room, 0);
            front_ += room;
        }
        front_ -= es;
        std::uint8_t* base = entries_.data() + front_;
        std::memmove(base, base + es, i * es);
    } else {
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(front_ + i * es), es, 0);
    }
    ++count_;
    return entries_.data() + front_ + i * es;
}

void tag::close_slot(std::size_t i)
{
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    if (i < count_ / 2) {
        std::uint8_t* base = entries_.data() + front_;
        std::memmove(base + es, base, i * es);
        front_ += es;
    } else {
        auto at = entries_.begin() + static_cast<std::ptrdiff_t>(front_ + i * es);
        entries_.erase(at, at + static_cast<std::ptrdiff_t>(es));
    }
    --count_;
}

void tag::insert(std::string_view key, long recno)
{
    std::vector<std::uint8_t> e(entry_size_);
    make_entry(key, recno, e.data());
    std::memcpy(open_slot(search(e.data())), e.data(), e.size());
    ++version_;
}

bool tag::erase(std::string_view key, long recno)
{
    std::size_t i = find(key, recno);
    if (i == npos) return false;
    close_slot(i);
    ++version_;
    return true;
}

bool tag::move(std::string_view old_key, std::string_view new_key, long recno)
{
    const std::size_t from = find(old_key, recno);
    if (from == npos) {
        insert(new_key, recno);
        return false;
    }
    std::vector<std::uint8_t> e(entry_size_);
    make_entry(new_key, recno, e.data());
    // Only the entries between the old place and the new one shift.
    std::size_t to = search(e.data());
    std::uint8_t* base = entries_.data() + front_;
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    if (to > from) {
        --to;
        std::memmove(base + from * es, base + (from + 1) * es, (to - from) * es);
    } else if (to < from) {
        std::memmove(base + (to + 1) * es, base + to * es, (from - to) * es);
    }
    std::memcpy(base + to * es, e.data(), es);
    ++version_;
    return true;
}

void tag::build(const std::string& keys, const std::vector<std::uint32_t>& recnos)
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
    std::vector<item> items(n);
    const int pl = std::min(key_length_, 8 * words);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* key = k + i * key_length_;
        item& it = items[i];
        for (int w = 0; w < words; ++w) {
            std::uint64_t p = 0;
            for (int j = w * 8; j < w * 8 + 8; ++j)
                p = (p << 8) | (j < pl ? key[j] : 0);
            it.prefix[w] = p;
        }
        it.index = static_cast<std::uint32_t>(i);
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
    entries_.assign(n * entry_size_, 0);
    front_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* out = entries_.data() + i * entry_size_;
        std::memcpy(out, k + items[i].index * key_length_, key_length_);
        auto r = recnos[items[i].index];
        out[key_length_] = (r >> 24) & 0xFF;
        out[key_length_ + 1] = (r >> 16) & 0xFF;
        out[key_length_ + 2] = (r >> 8) & 0xFF;
        out[key_length_ + 3] = r & 0xFF;
    }
    count_ = n;
    ++version_;
}

void tag::insert_many(const std::string& keys, const std::vector<std::uint32_t>& recnos)
{
    if (recnos.empty()) return;
    if (recnos.size() < 8) {
        for (std::size_t i = 0; i < recnos.size(); ++i)
            insert(std::string_view(keys).substr(i * key_length_, key_length_), recnos[i]);
        return;
    }
    const std::size_t es = static_cast<std::size_t>(entry_size_);
    std::vector<std::uint8_t> added(recnos.size() * es);
    for (std::size_t i = 0; i < recnos.size(); ++i)
        make_entry(std::string_view(keys).substr(i * key_length_, key_length_), recnos[i],
                   added.data() + i * es);
    std::vector<std::uint32_t> order(recnos.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(added.data() + a * es, added.data() + b * es, es) < 0;
    });
    std::vector<std::uint8_t> merged;
    merged.reserve((count_ + recnos.size()) * es);
    std::size_t i = 0;
    for (std::uint32_t j : order) {
        const std::uint8_t* e = added.data() + j * es;
        while (i < count_ && std::memcmp(key_at(i), e, es) < 0) {
            merged.insert(merged.end(), key_at(i), key_at(i + 1));
            ++i;
        }
        if (i < count_ && std::memcmp(key_at(i), e, es) == 0) continue;
        if (!merged.empty() && std::memcmp(merged.data() + merged.size() - es, e, es) == 0)
            continue;
        merged.insert(merged.end(), e, e + es);
    }
    merged.insert(merged.end(), key_at(i), key_at(count_));
    entries_ = std::move(merged);
    front_ = 0;
    count_ = entries_.size() / es;
    ++version_;
}

bool tag::build_sorted(const std::string& keys, const std::vector<std::uint32_t>& recnos)
{
    const std::size_t n = recnos.size();
    if (keys.size() != n * static_cast<std::size_t>(key_length_)) return false;
    std::vector<std::uint8_t> out(n * entry_size_);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* e = out.data() + i * entry_size_;
        make_entry(std::string_view(keys).substr(i * key_length_, key_length_), recnos[i], e);
        if (i > 0 && std::memcmp(e - entry_size_, e, entry_size_) >= 0) return false;
    }
    entries_ = std::move(out);
    front_ = 0;
    count_ = n;
    ++version_;
    return true;
}

void tag::clear()
{
    entries_.clear();
    front_ = 0;
    count_ = 0;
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
    entries_.swap(other.entries_);
    std::swap(front_, other.front_);
    count_ = other.count_;
    ++version_;
}

} // namespace xbase::detail
