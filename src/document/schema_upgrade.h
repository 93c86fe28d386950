#pragma once
// `testbestek1`: brings a document table up to the current layout when it is opened:
// missing fields added, narrow ones widened, the first values of older documents taken
// from the positions of `tekst` where they kept them, one rewrite in the older variant
// when anything changed, the tags rebuilt (deleted rows purged), and the text of an
// older-layout document converted to the memo-text layout.

#include "document/document_host.h"
#include "document/document_settings.h"
#include "platform/xbase/session.h"

#include <string>
#include <vector>

namespace tarnok::document {

// A row whose `tekst` reached past position 100 when the field was narrowed to C(100).
struct cut_text
{
    std::string bestekdeel, indicatief;
    std::string text; // what was cut off
};

struct upgrade_report
{
    bool rewritten = false;    // the structure changed
    std::vector<cut_text> cut; // for the open to show
};

// Works on the selected table, or on the window's table (`host.name()`) when the
// selected one has no `bestekdeel`; that table keeps its alias and ends selected in
// order zp1. A structure change is written beside the table and put in place only when
// complete: a failure leaves it as it was and is thrown on (to the error handler).
upgrade_report testbestek1(xbase::session& s, document_host& host,
                           const document_settings& settings, bool llnieuwbestek = false);

} // namespace tarnok::document
