/*
 * Turns a drag from the explorer into an element key, read from the dragged node's tag or from the
 * selected search result.
 */
#include "masterdata/explorer_drag.h"

#include "masterdata/element_key.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok {

std::optional<element_key_parts> dragged_element(const explorer_drag_source& source)
{
    if (!text::same_nocase(source.source_alias(), "tari", text::trimming::both))
        return std::nullopt;
    if (source.dragging_node()) {
        // The tag "     3100.10" gives set 3 from its first six characters and number 100.10 from
        // the seventh on.
        const std::string tag = source.node_tag();
        return element_key_parts{text::val(text::left(tag, 6)), level_key(source.node_level()),
                                 text::alltrim(text::substr(tag, 7))};
    }
    return element_key_parts{source.result_set(), level_key(source.result_level()),
                             text::alltrim(source.result_number())};
}

} // namespace tarnok
