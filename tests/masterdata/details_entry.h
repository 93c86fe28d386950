#pragma once
// Elements entered as the element window enters them, for the tests that link no widgets:
// "Nieuw" on the set and level the window is opened on, then the number and the fields as
// typed on "Details", each through the details' own store, with what showing the details
// stores after it and the propagation the window runs on "Nieuw" and after a price. A
// description is typed as its box stores it, lines joined by CR LF.

#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "masterdata/new_record.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace details_entry {

struct element
{
    double set = 0;
    std::string level = "00";
    std::string number;
    // Fields as typed, in this order ("kop" "1" makes a heading).
    std::vector<std::pair<std::string, std::string>> typed{};
};

// A figure as a user types it.
inline std::string typed(double v)
{
    return text::alltrim(text::str(v, 30, 8));
}

// Types `text` in a field of the element `tari` stands on; false when the details refuse it.
inline bool type_detail(xbase::session& s, const std::string& field, const std::string& text)
{
    xbase::table& t = s.get("tari");
    const tarnok::typed_detail r = tarnok::store_detail(s, t, field, text);
    if (r.price) tarnok::recalc2(s);
    if (field != "opmerking" && field != "uitleg") tarnok::settle_shown_element(s, t);
    return r.stored;
}

// The element entered in `tari`; answers its record, 0 when "Nieuw" added none.
inline long enter_element(xbase::session& s, const element& e)
{
    xbase::table& t = s.get("tari");
    tarnok::recalc2(s);
    tarnok::new_record_values values;
    values.calcset = e.set;
    values.nivo = values.elementsoort = tarnok::level_key(e.level);
    const tarnok::new_record_result added = tarnok::add_new_record(t, values);
    if (!added.added) {
        ADD_FAILURE() << e.number << ": " << added.refusal;
        return 0;
    }
    tarnok::settle_shown_element(s, t);
    EXPECT_TRUE(type_detail(s, "nummer", e.number)) << e.number;
    for (const auto& [field, text] : e.typed)
        EXPECT_TRUE(type_detail(s, field, text)) << e.number << " " << field;
    return t.recno();
}

} // namespace details_entry
