/*
 * Reads the four-digit period rows of an administration table into a map by number and answers
 * from that map until the table's path or change stamps differ. On a difference `of` walks the
 * table once in record order, lets `is_period_record` pick the rows and cuts three dates out of
 * `afspraken`. The reference it returns points into the cache, so a later call that reads again
 * replaces what it refers to.
 */
#include "admin/period_records.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

namespace {

// Padding to 24 gives a short or empty text a full eight characters at positions 1, 9 and 17.
text::date date_at(const std::string& afspraken, long start)
{
    return text::date::from_dtos(text::substr(text::padr(afspraken, 24), start, 8));
}

} // namespace

int period_records::last_fixed() const
{
    for (auto at = by_number.rbegin(); at != by_number.rend(); ++at)
        if (at->second.dated) return at->first;
    return 0;
}

bool is_period_record(const xbase::table& t)
{
    if (!t.get("datum").as_date().empty()) return false;
    const std::string post = text::rtrim(t.get("post").as_string());
    if (post.size() != 4) return false;
    for (char c : post)
        if (c < '0' || c > '9') return false;
    return true;
}

const period_records& period_cache::of(xbase::table& t)
{
    const std::uint64_t stamps[4] = {t.field_stamp(-1), t.field_stamp(t.field_index("datum")),
                                     t.field_stamp(t.field_index("post")),
                                     t.field_stamp(t.field_index("afspraken"))};
    if (path_ == t.path() && std::equal(stamps, stamps + 4, stamps_)) return records_;
    period_records out;
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("");
        // Every visited row counts, the header record included, so two rows are needed before
        // there is anything beyond the header.
        long live = 0;
        for (t.go_top(); !t.eof(); t.skip()) {
            ++live;
            if (!is_period_record(t)) continue;
            const std::string afspraken = t.get("afspraken").as_string();
            period_record r;
            r.printed = date_at(afspraken, 1);
            r.start = date_at(afspraken, 9);
            r.end = date_at(afspraken, 17);
            r.dated = !text::alltrim(afspraken).empty();
            r.recno = t.recno();
            const int number = std::stoi(text::rtrim(t.get("post").as_string()));
            // One record per period; a second one of a number counts as the first.
            out.by_number.try_emplace(number, r);
        }
        out.beyond_header = live >= 2;
    }
    records_ = std::move(out);
    path_ = t.path();
    std::copy(stamps, stamps + 4, stamps_);
    return records_;
}

} // namespace tarnok
