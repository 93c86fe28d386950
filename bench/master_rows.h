#pragma once
// Master rows a bench needs by the thousand, each written through the widget-free stores
// of the element window: "Nieuw" on the set and level, then the number and the fields as
// typed on "Details"; a build-up row as "Nieuw" on "Onderbouwing" adds it, its component's
// cells and quantity typed. The window's redraw after each row is left out, and so is the
// price walk after a typed price: the benches enter components before their composites.

#include "masterdata/build_up.h"
#include "masterdata/calcsets.h"
#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "masterdata/new_record.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace master_rows {

// The element and build-up layouts of the shipped sample folder.
inline constexpr const char* element_fields =
    "calcset N(6); nummer C(22); opmerking M; eenheid_c C(4); bedrag N(16,6); datum D; "
    "btw_code N(2); kop N(1); prijsindex N(5); hoeveelhd N(12,2); elementsoo C(2); tag C(12); "
    "nivo C(2); factor N(3); import L; type N(6); fotopad M; uitleg M; indeling M; "
    "leverancr C(8); jaarlasten N(1); levensduur N(6,1); recalc L; bedragex N(16,6); "
    "korting N(7,3); pr_intern N(16,6); opslag N(7,3); kostentype N(1); werksoort N(6)";
inline constexpr const char* build_up_fields =
    "calcset N(6); nivo C(2); wpakket C(22); tcalcset N(6); tnivo C(2); tarief C(22); "
    "hoeveelhd N(10,5); productie N(15,7); prod_kader N(8,2); hvrtarief N(12,2); opmerking M; "
    "elementsoo C(2); prodtype C(1); aant_norm N(10,3)";

// Empty element, build-up and set tables of the sample's layouts in `dir`, open in `s` as
// `tari` (in order tari_n), `pm` and `calcsets`, with sets 0 to `sets` - 1 added by "Nieuw"
// in the set window and ticked active.
inline void master_tables(xbase::session& s, const std::filesystem::path& dir, int sets = 1)
{
    const auto create = [&](const char* file, const char* fields) {
        xbase::table::create(dir / file, xbase::parse_field_list(fields),
                             xbase::table_variant::visual_foxpro);
    };
    create("_element.dbf", element_fields);
    create("_koppeling.dbf", build_up_fields);
    create("calcsets.dbf", "nummer N(6); actief L");
    xbase::table& calcsets = s.open(dir / "calcsets.dbf", "calcsets");
    for (int n = 0; n < sets; ++n) {
        tarnok::append_new_set(calcsets);
        tarnok::store_set_active(calcsets, true);
    }
    calcsets.add_tag({"nummer", "STR(nummer,6)"});
    xbase::table& tari = s.open(dir / "_element.dbf", "tari");
    tari.add_tag({"tari_n", "STR(calcset,6)+nivo+nummer"});
    tari.add_tag({"tari_c", "STR(calcset,6)+nummer"});
    tari.set_order("tari_n");
    xbase::table& pm = s.open(dir / "_koppeling.dbf", "pm");
    pm.add_tag({"pmn", "STR(calcset,6)+nivo+wpakket+STR(tcalcset,6)+tnivo+tarief"});
    pm.add_tag({"pmn2", "STR(tcalcset,6)+tnivo+tarief"});
}

// A figure or set number as a user types it.
inline std::string typed(double v, int decimals = 8)
{
    return text::alltrim(text::str(v, 30, decimals));
}

// An element entered in `tari` of `s`, which stands on it after; false when a store refused.
inline bool enter_element(xbase::session& s, double set, const std::string& level,
                          const std::string& number,
                          const std::vector<std::pair<std::string, std::string>>& fields = {})
{
    xbase::table& t = s.get("tari");
    tarnok::new_record_values values;
    values.calcset = set;
    values.nivo = values.elementsoort = tarnok::level_key(level);
    if (!tarnok::add_new_record(t, values).added) return false;
    if (!tarnok::store_detail(s, t, "nummer", number).stored) return false;
    for (const auto& [field, text] : fields)
        if (!tarnok::store_detail(s, t, field, text).stored) return false;
    return true;
}

// A build-up row of the element `tari` stands on with `component` (level and
// number) and its quantity typed; false when a cell was refused.
inline bool enter_component(xbase::session& s, const std::string& level, const std::string& number,
                            const std::string& quantity)
{
    xbase::table& tari = s.get("tari");
    const tarnok::element_key_parts composite = tarnok::key_of(tari);
    tarnok::add_build_up_row(s.get("pm"), composite, {composite.calcset, "00", "nieuw"},
                             composite.nivo);
    using field = tarnok::build_up_field;
    const auto store = [&](field f, const std::string& text) {
        return tarnok::store_build_up(s, tari, f, text).stored;
    };
    return store(field::set, typed(composite.calcset, 0)) && store(field::level, level) &&
           store(field::number, number) && store(field::figure, quantity);
}

} // namespace master_rows
