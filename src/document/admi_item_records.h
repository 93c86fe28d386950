#pragma once
// What the administration's grid columns write into a window's administration table for
// one item of the document: the quantity executed on a report date (the item's day
// record and its summary record), the changed unit price with the date from which it
// applies, and the item's risk product and amount. The columns decide whether a row may be
// written; these write only the records and fields named here.

#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <string>

namespace tarnok::document {

// An item as the administration keys it: the first six characters of `indicatief` and
// the row's `versie_rb` ("*" for a contract variation).
struct admi_item
{
    std::string number, versie_rb;
    bool variation() const { return versie_rb == "*"; }
};

// The item the document's current row books under, as its day column reads it.
admi_item admi_item_of(const xbase::table& doc);

// The item's progress up to `day`: the quantities of its day records dated on or before
// it, and the finished state of its first record in order `pd`.
struct admi_progress
{
    double total = 0;
    bool completed = false;
    text::date completed_on;
};
admi_progress progress_until(xbase::table& admi, const admi_item& item, text::date day);

// Writes `quantity` as executed on `day`: the day record (appended when missing) and the
// summary record's total; the finished state stays only when declared on or before the
// day. Nothing is written when quantity and state are as stored. `progress` is that of
// `progress_until` for the same day. Leaves the table in order `dp` on the day record.
void store_day_quantity(xbase::table& admi, const admi_item& item, text::date day, double quantity,
                        const admi_progress& progress);
void store_day_quantity(xbase::table& admi, const admi_item& item, text::date day,
                        double quantity);

// Writes the changed unit price into the item's summary record (appended when missing);
// the first time, the date of `day` becomes the date from which it applies and a note
// before the item's remark. An unchanged price writes nothing. The position is kept.
void store_changed_price(xbase::table& admi, const admi_item& item, text::date day, double price);

// Positions on the item's summary record (the one without a date); appended when missing
// and `add`. False, the position undefined, without one.
bool go_item_record(xbase::table& admi, const admi_item& item, bool add);

// The item's risk index product (characters 1-4 of the summary record's `afspraken`) and
// its risk amount (characters 5-19, 15 wide with 2 decimals); each keeps the other. The
// position is kept.
void store_risk_product(xbase::table& admi, const admi_item& item, const std::string& code);
void store_risk_amount(xbase::table& admi, const admi_item& item, double amount);

} // namespace tarnok::document
