/*
 * Edits the component rows in `pm` that make up a composite element, and keeps components from
 * leading back to their composite. `store_build_up` is the entry for a typed cell: figures go to
 * `edit_build_up`, which keeps quantity and production in step, and changes of set, level or
 * number are checked before they are written. The check follows the rows down through
 * `composite_rows` and `leads_to`, which put the pointer of `pm` back, so the row being edited is
 * still current when the values are stored.
 */
#include "masterdata/build_up.h"

#include "masterdata/element_key.h"
#include "masterdata/supplier_prices.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <set>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

const char* const same_element = "U kunt niet een element onderbouwen met hetzelfde element";

// 0 in `hvrtarief` means that the row has no basis of its own and follows the quantity of the
// composite.
double basis_of(const table& pm, double element_quantity)
{
    const double v = number_of(pm, "hvrtarief");
    return v != 0 ? v : element_quantity;
}

// An empty frame counts as 1, which also keeps `quantity_from` from dividing by 0.
double frame_of(const table& pm)
{
    const double k = number_of(pm, "prod_kader");
    return k != 0 ? k : 1;
}

// Production must not be 0. Basis 10, production 4 and frame 2 give 10 / (4 / 2) = 5; the quantity
// cell turns this round with 10 * 2 / 5 = 4.
double quantity_from(double h, double production, double k)
{
    return text::round(h / (production / k), 6);
}

// Levels are compared through `level_key`, so that two spellings with the same key match. The
// row's own fields are tested, as the walk can pass rows of other elements.
bool belongs(const table& pm, const element_key_parts& k)
{
    return key_of(pm, "calcset", "nivo", "wpakket").nummer == k.nummer &&
           number_of(pm, "calcset") == k.calcset &&
           level_key(trimmed(pm, "nivo")) == level_key(k.nivo);
}

std::string key_text(const element_key_parts& k)
{
    return element_key(k.calcset, k.nivo, k.nummer);
}

} // namespace

std::vector<long> composite_rows(table& pm, const element_key_parts& composite)
{
    xbase::position_guard keep(pm);
    order_scope order(pm, "pmn");
    std::vector<long> rows;
    // Starts at the first row with the key and walks on. A row of another element whose number
    // begins with the same text is passed over, as it may lie between matching rows; the first
    // number that does not begin so ends the walk.
    if (pm.seek(value(key_text(composite))))
        for (; !pm.eof(); pm.skip(1)) {
            if (belongs(pm, composite))
                rows.push_back(pm.recno());
            else if (!trimmed(pm, "wpakket").starts_with(composite.nummer))
                break;
        }
    return rows;
}

namespace {

// Whether the build-up of `from`, followed down, reaches `target`.
bool leads_to(table& pm, const element_key_parts& from, const element_key_parts& target,
              std::set<std::string>& seen)
{
    // An element visited before is not followed again. This ends the recursion when the stored
    // rows already contain a cycle, and saves work when components are shared.
    if (!seen.insert(key_text(from)).second) return false;
    // The keys are gathered before going deeper, so the recursion does not depend on where `pm`
    // stands.
    std::vector<element_key_parts> components;
    {
        xbase::position_guard keep(pm);
        for (long n : composite_rows(pm, from)) {
            pm.go(n);
            components.push_back(key_of(pm, "tcalcset", "tnivo", "tarief"));
        }
    }
    for (const auto& c : components)
        if (key_text(c) == key_text(target) || leads_to(pm, c, target, seen)) return true;
    return false;
}

// With A built from B and B from C, adding A to C is refused: the walk from A reaches C by way of
// B. A component equal to the composite is not recognised as such here, so callers test that
// first.
std::string cycle_refusal(xbase::session& s, const element_key_parts& composite,
                          const element_key_parts& component)
{
    std::set<std::string> seen;
    if (leads_to(s.get("pm"), component, composite, seen))
        return "Dit element gebruikt het element zelf al in zijn onderbouwing";
    return {};
}

} // namespace

build_up_edit edit_build_up(table& pm, double element_quantity, build_up_cell cell,
                            const std::string& typed)
{
    build_up_edit r;
    const std::string type = text::upper(text::alltrim(trimmed(pm, "prodtype")));
    const double v = text::typed_number(typed);
    const double h = basis_of(pm, element_quantity);
    switch (cell) {
    case build_up_cell::quantity: {
        // The caller is told of a change in the other figure, not in the typed one, and it is
        // measured on what the field holds after writing.
        const double before = number_of(pm, "productie");
        pm.set("hoeveelhd", value(v));
        // Type "L" keeps production at 1 whatever the quantity; for other rows a quantity of 0
        // gives production 0, which avoids the division.
        double production = type == "L" ? 1 : 0;
        if (v != 0 && type != "L") production = text::round(h * frame_of(pm) / v, 6);
        pm.set("productie", value(production));
        r.changed = number_of(pm, "productie") != before;
        break;
    }
    case build_up_cell::production:
    case build_up_cell::basis:
    case build_up_cell::frame: {
        const double before = number_of(pm, "hoeveelhd");
        if (cell == build_up_cell::production) pm.set("productie", value(v));
        if (cell == build_up_cell::basis) pm.set("hvrtarief", value(v));
        if (cell == build_up_cell::frame) pm.set("prod_kader", value(v));
        const double production = number_of(pm, "productie");
        // Without production no quantity can be derived. A typed production of 0 then clears the
        // quantity, while a changed basis or frame leaves it as it is.
        if (production != 0)
            pm.set("hoeveelhd",
                   value(quantity_from(basis_of(pm, element_quantity), production, frame_of(pm))));
        else if (cell == build_up_cell::production)
            pm.set("hoeveelhd", value(0));
        r.changed = number_of(pm, "hoeveelhd") != before;
        break;
    }
    case build_up_cell::type: {
        // Case and surrounding blanks do not matter: " l" is stored as "L". The test comes before
        // the first write, so a refused type leaves the row alone.
        const std::string t = text::upper(text::alltrim(typed));
        if (!t.empty() && t != "L" && t != "T") {
            r.accepted = false;
            return r;
        }
        pm.set("prodtype", value(t));
        if (t == "T") pm.set("hoeveelhd", value(1));
        // Both types start from production 1 and drop the row's own basis and frame, so the
        // fallbacks apply. Clearing the type leaves the figures as they are.
        if (!t.empty()) {
            pm.set("productie", value(1));
            pm.set("prod_kader", value(0));
            pm.set("hvrtarief", value(0));
        }
        r.changed = true;
        break;
    }
    }
    return r;
}

std::string component_refusal(xbase::session& s, const element_key_parts& composite,
                              const element_key_parts& component, bool dropped)
{
    if (dropped && text::right(component.nummer, 2) == "99")
        return "U mag hier geen vrije tarieven gebruiken";
    // For a component that was not dropped, an equal number is enough to refuse it, even in
    // another set or level. A dropped one is refused when the whole key is equal.
    if (component.nummer == composite.nummer &&
        (!dropped || key_text(component) == key_text(composite)))
        return same_element;
    return cycle_refusal(s, composite, component);
}

typed_build_up store_build_up(xbase::session& s, table& tari, build_up_field field,
                              const std::string& typed, build_up_cell cell)
{
    typed_build_up r;
    table& pm = s.get("pm");
    // Both tables must stand on a row; otherwise the result says that nothing was stored, without
    // a refusal text.
    if (tari.eof() || pm.eof()) return r;
    if (field == build_up_field::figure) {
        const build_up_edit e = edit_build_up(pm, number_of(tari, "hoeveelhd"), cell, typed);
        r.stored = e.accepted;
        r.changed = e.changed;
        return r;
    }
    if (field == build_up_field::remark) {
        pm.set("opmerking", value(typed));
        r.stored = true;
        return r;
    }
    // Starts from the component in the row and replaces the one typed part, so the check sees the
    // full key as it would be stored.
    element_key_parts component = key_of(pm, "tcalcset", "tnivo", "tarief");
    if (field == build_up_field::set) component.calcset = text::val(typed);
    if (field == build_up_field::level) component.nivo = text::alltrim(typed);
    if (field == build_up_field::number) component.nummer = text::alltrim(typed);
    const element_key_parts composite = key_of(tari);
    // A typed number is checked as typed; a typed set or level moves the component that is
    // there, which may then be the element itself or lead back to it.
    if (field == build_up_field::number)
        r.refusal = component_refusal(s, composite, component, false);
    else if (key_text(component) == key_text(composite))
        r.refusal = same_element;
    else
        r.refusal = cycle_refusal(s, composite, component);
    // All checks lie before the first write, so a refusal leaves the old component whole.
    if (!r.refusal.empty()) return r;
    pm.set("tcalcset", value(component.calcset));
    pm.set("tnivo", value(component.nivo));
    pm.set("tarief", value(component.nummer));
    r.stored = r.changed = true;
    return r;
}

long add_build_up_row(table& pm, const element_key_parts& composite,
                      const element_key_parts& component, const std::string& elementsoo)
{
    pm.append_blank();
    pm.set("calcset", value(composite.calcset));
    pm.set("nivo", value(composite.nivo));
    pm.set("wpakket", value(composite.nummer));
    pm.set("elementsoo", value(elementsoo));
    pm.set("tcalcset", value(component.calcset));
    pm.set("tnivo", value(component.nivo));
    pm.set("tarief", value(component.nummer));
    for (const char* f : {"hoeveelhd", "productie", "prod_kader", "hvrtarief"})
        pm.set(f, value(0));
    return pm.recno();
}

bool delete_build_up_row(table& pm, const element_key_parts& composite)
{
    if (pm.eof() || !belongs(pm, composite)) return false;
    // The row numbers are collected while the current row still exists; its neighbours in that
    // list determine where the pointer goes afterwards.
    return delete_row_among(pm, composite_rows(pm, composite));
}

} // namespace tarnok
