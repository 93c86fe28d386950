/*
 * Looks up one field of a catalogue row by main code and gives an empty string wherever the lookup
 * cannot go on.
 */
#include "document/catalogue_version.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

std::string catalogue_version(xbase::session& s, const std::string& hoofdcode)
{
    const std::string code = text::left(hoofdcode, 6);
    const std::string trimmed = text::alltrim(code);
    if (trimmed.empty() || code == "000000" || text::right(trimmed, 2) == "99") return {};
    if (!s.used("cat")) return {};
    // Must precede `set_order` and `seek`, so that each return from here on restores the
    // catalogue's position.
    xbase::position_guard guard(s, {"cat"});
    xbase::table& cat = s.get("cat");
    if (!cat.has_field("versie")) return {};
    cat.set_order("cat_h");
    if (!cat.seek(xbase::value(code))) return {};
    return text::alltrim(cat.get("versie").as_string());
}

} // namespace tarnok
