#pragma once
// `vertaal` (item, language): a fixed print text in one of the print languages, from
// trans.dbf in the data folder. It is not the translator class `vertaal` of the
// application object; a file that needs both names the class as `class vertaal`.

#include "platform/xbase/session.h"

#include <string>
#include <string_view>

namespace tarnok {

// The item's text in column "trans_" + the two-digit language number, else its Dutch
// text (`trans_31`), without surrounding blanks; "*_*_*" when trans.dbf is missing or
// the item is not in it. The table stays open under the alias `trans` with order
// `item` and no filter; the selected table is restored.
std::string vertaal(xbase::session& s, std::string_view item, int language = 31);

} // namespace tarnok
