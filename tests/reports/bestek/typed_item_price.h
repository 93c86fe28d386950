#pragma once
// A value typed in an item's price cell, through the cell's own store.

#include "document/calc_interface.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnok {

// `value` typed in the price cell of item `number` of `t` (ordered on "zp1"): a tail or
// budget item keeps it as its percentage of the total.
inline void type_item_price(xbase::table& t, const locals& l, calc_interface& calc,
                            const std::string& number, double value)
{
    ASSERT_TRUE(document::seek_row(t, "23" + number + "00")) << number;
    EXPECT_TRUE(document::store_item_price(t, l, calc, number, t.get("eenheid").as_string(),
                                           value, false))
        << number;
}

} // namespace tarnok
