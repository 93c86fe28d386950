#pragma once
// The administration companion of a document window ("admi.bwk" beside the working copy,
// open under the window's name + "admi"): `createadmitable` makes it, `testbestekadmi`
// brings it up to date when the window starts and takes its state into `locals`.
//
// Both expect the document table open under the window's name in order zp1, and leave
// it selected. A companion whose structure must change is rewritten beside itself and
// put in place only when complete; the previous file stays beside it as ".!01" (or the
// first free ".!NN").

#include "document/document_host.h"
#include "document/document_settings.h"
#include "document/locals.h"
#include "platform/xbase/session.h"

#include <string>
#include <vector>

namespace tarnok {

// Creates the companion, opens it exclusively and builds its tags; then, unless `ask` and
// the user says no to taking over the tender prices, takes them over
// (take_over_tender_amounts). The document's current record is kept.
void createadmitable(xbase::session& s, document_host& host, const document_settings& settings,
                     bool ask = false);

// The tender prices taken over into the administration: `calcbedrag` to `admibedrag` on
// every item head row of part "23", and `calcperc` to `admiperc` on those of groups 91 to
// 94 and 96. Any filter of `doc` is lifted; its current record is kept.
void take_over_tender_amounts(xbase::table& doc);

// The companion check of a starting window: structure, tags, `locals.s_admin` and
// `locals.isreadonly` from its header, the tail-item figures cleared, the companion made
// for a window in the administration module, its declarations turned into the extra
// claims of part "27" when that part is empty, and the titles of parts "27" and "29".
void testbestekadmi(xbase::session& s, document_host& host, locals& l,
                    const document_settings& settings);

// The expected values `verwacht` of the items in part "23": a quantity item's own
// quantity on its head and first text row, a tail item or an amount item its amount.
void fill_expected(xbase::table& doc);

// A declaration's description cut into lines of at most 50 characters, at the last blank
// within the first 50 (which is dropped), else after 50.
std::vector<std::string> declaration_lines(const std::string& text);

} // namespace tarnok
