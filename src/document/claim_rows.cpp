/*
 * Turns dates into six-digit keys and back, and numbers new entries by reading through the rows.
 */
#include "document/claim_rows.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok::document {

std::string claim_key(text::date d)
{
    // Drops the century: "20240315" becomes "240315".
    return d.empty() ? std::string() : d.dtos().substr(2, 6);
}

text::date claim_key_date(std::string_view key)
{
    const std::string k = text::left(key, 6);
    if (text::len(k) < 6) return {};
    for (char c : k)
        if (c < '0' || c > '9') return {};
    return text::date::from_ymd(2000 + std::stoi(k.substr(0, 2)), std::stoi(k.substr(2, 2)),
                                std::stoi(k.substr(4, 2)));
}

int next_claim_sequence(xbase::table& t, std::string_view part, std::string_view key)
{
    // Taken before the filter is cleared, so that the filter comes back too.
    const xbase::position_guard keep(t);
    t.clear_filter();
    // For key "240315" the rows sought carry "24031500".
    const std::string wanted = std::string(text::left(key, 6)) + "00";
    int highest = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (text::alltrim(t.get("bestekdeel").as_string()) != part) continue;
        if (text::rtrim(t.get("indicatief").as_string()) != wanted) continue;
        // Both rows of an entry may count, as only the maximum matters. Numbers 001 and 004 give
        // 5; gaps are not filled.
        highest = std::max(highest, int(text::val(text::left(t.get("wpakket").as_string(), 3))));
    }
    return highest + 1;
}

std::string claim_sequence_text(int sequence)
{
    return text::padl(std::to_string(sequence), 3, U'0');
}

} // namespace tarnok::document
