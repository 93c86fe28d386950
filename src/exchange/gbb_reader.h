#pragma once
// `imp_gwwbestek`: a KPD bestek database (GBB) read into the new document of the
// window that opens it, in the older line layout that the window turns into rich text
// afterwards. The file is only read: the reader works on a copy in the temp folder, which
// it removes on every way out.

#include "exchange/kpd_context.h"

#include <string>

namespace tarnok {
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

// Fills the window's document table (alias = the window's name, opened exclusively on the
// bestek template). False, after the message "Dit bestand is geen leesbare
// KPD-database.", only when the file cannot be opened as a database; a table or step that
// fails is skipped, reading goes on, and the skipped ones are listed in `frmmemo` at the
// end.
bool imp_gwwbestek(const kpd_context& c, document_host& window, tarnok::locals& locals,
                   const std::string& file);

} // namespace tarnok::kpd
