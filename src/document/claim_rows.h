#pragma once
// The entries of parts "27" (extra claims) and "29" (discounts): two rows each, keyed by
// the date as YYMMDD followed by "00" and numbered within part and date by the three
// digits at the start of `wpakket`.

#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::document {

// The date key of a date (YYMMDD), and the date of a key, read as the years 2000 to 2099;
// an empty date for a key that is no date.
std::string claim_key(text::date d);
text::date claim_key_date(std::string_view key);

// One more than the highest sequence number among the entry rows (position code "00")
// of `part` whose date key is `key`, over the whole table whatever its filter; 1 for the
// first entry of a date. The table's position, order and filter are kept.
int next_claim_sequence(xbase::table& t, std::string_view part, std::string_view key);

// A sequence number as it stands in `wpakket`: three digits, zero-filled.
std::string claim_sequence_text(int sequence);

} // namespace tarnok::document
