#pragma once
// Elements entered as the element window enters them, for the tests that link no widgets:
// "Nieuw" on the set and level the window is opened on, then the number and the fields as
// typed on "Details", each through the details' own store, with what showing the details
// stores after it and the propagation the window runs on "Nieuw" and after a price. A
// description is typed as its box stores it, lines joined by CR LF. Build-up rows are added
// as "Nieuw" on "Onderbouwing" adds them and their cells typed through the page's store;
// calculation sets as "Nieuw" in "Calculatie-sets" adds them.

#include "masterdata/build_up.h"
#include "masterdata/calcsets.h"
#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "masterdata/new_record.h"
#include "platform/text/date.h"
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

// A set number as a user types it.
inline std::string typed_set(double v)
{
    return text::alltrim(text::str(v, 6, 0));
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

// A build-up row: the component's set, level and number as typed in their cells, then
// further cells with the text typed in them.
struct component
{
    double set = 0;
    std::string level = "00";
    std::string number;
    std::vector<std::pair<tarnok::build_up_cell, std::string>> figures{};
};

// One cell of the build-up row `pm` stands on typed; false when the page refuses it. A
// changed row marks the element and shows it again, as the page does.
inline bool type_build_up(xbase::session& s, tarnok::build_up_field field, const std::string& text,
                          tarnok::build_up_cell cell = tarnok::build_up_cell::quantity)
{
    xbase::table& t = s.get("tari");
    const tarnok::typed_build_up r = tarnok::store_build_up(s, t, field, text, cell);
    if (r.changed) {
        tarnok::bedragvalid(t);
        tarnok::settle_shown_element(s, t);
    }
    return r.stored;
}

// The rows added to the build-up of the element `composite` with the window opened on its
// set and level; answers the last row's record, 0 when a cell was refused.
inline long enter_build_up(xbase::session& s, const tarnok::element_key_parts& composite,
                           const std::vector<component>& build_up)
{
    xbase::table& t = s.get("tari");
    xbase::table& pm = s.get("pm");
    {
        tarnok::filter_lift lift(t);
        if (!tarnok::seek_element(t, composite)) {
            ADD_FAILURE() << "no element " << composite.nummer;
            return 0;
        }
    }
    long recno = 0;
    for (const component& c : build_up) {
        tarnok::recalc2(s);
        recno = tarnok::add_build_up_row(
            pm, {composite.calcset, tarnok::level_key(composite.nivo), composite.nummer},
            {composite.calcset, "00", "nieuw"}, tarnok::level_key(composite.nivo));
        using field = tarnok::build_up_field;
        const bool typed = type_build_up(s, field::set, typed_set(c.set)) &&
                           type_build_up(s, field::level, c.level) &&
                           type_build_up(s, field::number, c.number);
        EXPECT_TRUE(typed) << composite.nummer << " " << c.number;
        if (!typed) return 0;
        for (const auto& [cell, text] : c.figures)
            EXPECT_TRUE(type_build_up(s, field::figure, text, cell))
                << composite.nummer << " " << c.number;
    }
    tarnok::recalc2(s);
    pm.go(recno);
    return recno;
}

// A set added to `calcsets`: "Nieuw", its number typed over the one offered, its
// description typed, "Actief" ticked or not.
inline void enter_set(xbase::session& s, int number, const std::string& description, bool active)
{
    xbase::table& t = s.get("calcsets");
    tarnok::append_new_set(t);
    const double offered = t.get("nummer").as_number();
    if (offered != number) {
        const tarnok::set_change c = tarnok::renumber_set(s, offered, number);
        ASSERT_TRUE(c.done) << c.message;
    }
    if (!description.empty())
        tarnok::store_by_kind(t, "omschrijf", description, [](std::string_view d) {
            return text::date::from_dmy(text::alltrim(d));
        });
    if (active) tarnok::store_set_active(t, true);
}

} // namespace details_entry
