#pragma once
// The calculation engine's stand-in for a document window until the engine exists: the
// columns' stores write the fields they name on the rows the engine would write and
// recalculate nothing (no totals, tail items, build-up lines or cost-split rows).

#include "document/calc_interface.h"

namespace tarnok {

class fields_calc : public no_calc
{
public:
    // The quantity on the current row; on an item's first text line also on its head
    // record (the row before it with line number 0).
    void sethoeveelheid(xbase::table& document, double old, double new_quantity,
                        const std::string& typed) override;
    // `calcbedrag` of the current (head) row, and `prijs` the amount per unit (1 without
    // a quantity).
    using no_calc::setinschrijfbedrag;
    void setinschrijfbedrag(xbase::table& document, double amount,
                            std::optional<double> price) override;
    void setinschrijfbedragadmi(xbase::table& document, double amount) override;
    void storepercentage(xbase::table& document, double percentage) override;
    void settariefbedrag(xbase::table& document, double price, bool as_surcharge) override;
    // The head row's `calcbedrag` of the current item row (the row itself when it is one).
    double retrievebedrag(xbase::table& document) override;
};

// The item's head record: the row with line number 0 of the current row's part and
// line code (the row itself when it is one); positioned there when found.
bool go_head_record(xbase::table& document);

} // namespace tarnok
