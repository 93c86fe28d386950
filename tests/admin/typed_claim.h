#pragma once
// The cells of a new extra claim typed as the grid's columns store them: its unit, its
// quantity through the calculation engine, its unit price (its budget lines follow) and
// its VAT code. The claim's text line is the current row, as "Extra declaratie
// toevoegen..." leaves it.

#include "document/admi.h"
#include "document/calc_interface.h"
#include "document/typed_cells.h"
#include "platform/xbase/table.h"

#include <string>

inline void type_claim_cells(xbase::table& t, tarnok::admi& a, tarnok::calc_interface& engine,
                             const std::string& unit, double quantity, double price, int btw)
{
    namespace doc = tarnok::document;
    doc::store_unit(t, doc::typed_unit(unit, t.get("indicatief").as_string()));
    engine.sethoeveelheid(t, t.get("hoeveelhd").as_number(), quantity, {});
    doc::store_claim_price(t, a, price);
    doc::store_vat_code(t, btw);
}
