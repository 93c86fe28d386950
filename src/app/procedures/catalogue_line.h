#pragma once
// `getcatalogusregel`: one line of the RAW catalogue under the alias `cat`.

#include "platform/xbase/session.h"

#include <string>
#include <string_view>

namespace tarnok {

// True when `cat` (order `cat_d`) holds the line of main code, definition position and
// content with that line number; then text (`tekst`), instruction code (`code_aanw`) and
// mutation code (`muteer`) are filled, otherwise they are left as they were. Only the
// first character of the definition position counts. Without a catalogue: false. The
// selected table is restored; `cat` is left in order `cat_d`.
bool getcatalogusregel(xbase::session& s, std::string_view hoofdcode, std::string_view defi_pos,
                       std::string_view defi_inh, double regelnr, std::string& tekst,
                       std::string& code_aanw, std::string& muteer);

} // namespace tarnok
