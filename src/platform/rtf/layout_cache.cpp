/*
 * Finds a kept layout by comparing the cheap keys first, the hash and the width, and the whole
 * document last; otherwise lays the text out and keeps it.
 */
#include "platform/rtf/layout_cache.h"

#include "platform/rtf/layout.h"

#include <functional>
#include <string_view>

namespace rtf::detail {

std::shared_ptr<const text_layout> layout_cache::layout(const document& doc, double wrap_width)
{
    const std::size_t hash = std::hash<std::u32string_view>{}(doc.chars());
    for (const entry& e : entries_)
        if (e.hash == hash && e.wrap_width == wrap_width && e.doc == doc) return e.layout;
    auto made = std::make_shared<const text_layout>(doc, wrap_width);
    entry e{hash, wrap_width, doc, made};
    if (entries_.size() < capacity) {
        entries_.push_back(std::move(e));
    } else {
        // Slots filled in order, so next_ is the oldest.
        entries_[next_] = std::move(e);
        next_ = (next_ + 1) % capacity;
    }
    return made;
}

} // namespace rtf::detail
