/*
 * Brings a document's last pages forward, without copying their operations.
 */
#include "platform/printsurface/pages.h"

#include <iterator>

namespace printsurface {

void document::move_pages(int from, int to)
{
    // With `to` below `from`, the insertion point still exists after the erase.
    if (from < 1 || from > page_count() || to < 1 || to >= from) return;
    std::vector<page> moved(std::make_move_iterator(pages_.begin() + from - 1),
                            std::make_move_iterator(pages_.end()));
    pages_.erase(pages_.begin() + from - 1, pages_.end());
    // Of five pages, from 4 and to 2 give 1, 4, 5, 2, 3.
    pages_.insert(pages_.begin() + to - 1, std::make_move_iterator(moved.begin()),
                  std::make_move_iterator(moved.end()));
}

} // namespace printsurface
