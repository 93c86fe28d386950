#pragma once
// The display lines of the texts a rich-edit object showed last, for the text that comes
// back: a grid loads the records of its screen one after the other into one object at
// every repaint, and laying a text out costs far more than finding it again. A layout
// depends only on the document and the wrap width, which together are the key.

#include "platform/rtf/document.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace rtf::detail {

class text_layout;

class layout_cache
{
public:
    // The layout of `doc` at `wrap_width`, made when it is not kept.
    std::shared_ptr<const text_layout> layout(const document& doc, double wrap_width);

private:
    struct entry
    {
        std::size_t hash = 0;
        double wrap_width = 0;
        document doc;
        std::shared_ptr<const text_layout> layout;
    };
    // More than a screen of records; the oldest gives way.
    static constexpr std::size_t capacity = 256;
    std::vector<entry> entries_;
    std::size_t next_ = 0;
};

} // namespace rtf::detail
