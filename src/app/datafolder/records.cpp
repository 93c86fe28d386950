/*
 * Blanks the selected table's current record, or marks deleted the records with a blank
 * `bestekdeel`.
 */
#include "app/datafolder/records.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/scan.h"

namespace tarnok {

bool clearrec(xbase::session& s, bool)
{
    s.current().blank();
    return true;
}

void clearready(xbase::session& s)
{
    xbase::table& t = s.current();
    const int part = t.field_index("bestekdeel");
    // A `bestekdeel` of another type counts as no such field, and nothing is deleted.
    if (part < 0 || t.field(part).type != xbase::field_type::character) return;
    xbase::position_guard keep(s);
    xbase::scan(t, [&] {
        if (text::alltrim(t.get(part).as_string()).empty()) t.remove();
    });
}

} // namespace tarnok
