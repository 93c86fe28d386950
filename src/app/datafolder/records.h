#pragma once
// Blanking document rows for reuse and purging the blanked rows at once, on the
// selected table of a session.

#include "platform/xbase/session.h"

namespace tarnok {

// Blanks every field of the selected table's current record, memos included; the record
// stays in the table and is not marked deleted. The flag is not used (callers pass
// false). Returns true.
bool clearrec(xbase::session& s, bool unused = false);

// When the selected table has a character field `bestekdeel`: marks deleted every record
// visible under the table's filter whose `bestekdeel` is blank; otherwise nothing. The
// selection, record, order and filter stay as they were.
void clearready(xbase::session& s);

} // namespace tarnok
