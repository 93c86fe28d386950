#pragma once
// `exp_gwwbestek`: the open bestek written into a KPD bestek database (GBB), a copy of the
// template `export.gbb` of the data folder. The copy is filled beside the target under a
// name of its own and renamed over the target only when every table is written: a failure
// keeps an earlier file. The document, its filter, order and current row stay as they were.

#include "exchange/kpd_write.h"

#include <string>
#include <string_view>

namespace tarnok {
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

// `VrijOmzetten`: the fill-in marks of `line` turned into a fill-in code ("0000" without
// fields, at most five fields); a closing remark in square brackets moves to `remark`.
// `extra_fields` tells whether marks beyond the fifth field were left as text.
struct vrij_result
{
    std::string line, code, remark;
    bool extra_fields = false;
};
vrij_result vrij_omzetten(std::string_view line);

// Writes the document of `window` (its table under the window's name, in the older line
// layout) to `target`; the catalogue of the document's year is the session's alias `cat`
// when it is open. False, after a message, when nothing was written.
bool exp_gwwbestek(const kpd_context& c, document_host& window, const tarnok::locals& l,
                   const std::string& target);

} // namespace tarnok::kpd
