/*
 * Toggles a layered line's `status` and carries the result down to the deeper rows that follow
 * under the same `indicatief`.
 */
#include "window/views/folding.h"

#include "platform/xbase/guard.h"

namespace tarnok::views {

void fold_line(xbase::table& t)
{
    if (t.eof() || t.bof()) return;
    for (const char* field : {"level", "status", "verborgen"})
        if (!t.has_field(field)) return;

    const double status = t.get("status").as_number() == 1 ? 2 : 1;
    t.set("status", xbase::value(status));
    const std::string code = t.get("indicatief").as_string();
    const double level = t.get("level").as_number();

    xbase::position_guard back(t);
    t.clear_filter();
    t.skip();
    const auto same_line = [&] { return !t.eof() && t.get("indicatief").as_string() == code; };
    // The line's own continuation rows are passed over first; their level would end the loop
    // below.
    while (same_line() && t.get("regelnr").as_number() > 1)
        t.skip();
    for (; same_line() && t.get("level").as_number() > level; t.skip()) {
        // Unfolding at level 1 shows level 2 and keeps level 3 hidden.
        const bool shown = status == 1 && t.get("level").as_number() == level + 1;
        t.set("verborgen", xbase::value(shown ? 0.0 : 1.0));
        if (t.get("status").as_number() > 0) t.set("status", xbase::value(2.0));
    }
}

} // namespace tarnok::views
