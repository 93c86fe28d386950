#pragma once
// The billing-period records of an administration table ("0001" and on: print date,
// start and end in `afspraken`), read once and read again only when the table changed.
// Under shared use another user's writes go unseen by the change marks, so the records
// are read on every question there.

#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <cstdint>
#include <filesystem>
#include <map>

namespace tarnok {

struct period_record
{
    text::date printed, start, end;
    bool dated = false; // `afspraken` holds something: the period counts as fixed
    long recno = 0;
};

struct period_records
{
    // The table holds more than its header record.
    bool beyond_header = false;
    std::map<int, period_record> by_number;

    const period_record* find(int number) const
    {
        const auto at = by_number.find(number);
        return at == by_number.end() ? nullptr : &at->second;
    }
    // The highest period whose record carries dates; 0 when none.
    int last_fixed() const;
};

class period_cache
{
public:
    // The records of the table as it stands now. The table's position is kept.
    const period_records& of(xbase::table& t);
    // The next question reads the table again.
    void forget() { path_.clear(); }

private:
    std::filesystem::path path_;
    std::uint64_t stamps_[4] = {};
    period_records records_;
};

// A billing-period record: no date, `post` four digits.
bool is_period_record(const xbase::table& t);

} // namespace tarnok
