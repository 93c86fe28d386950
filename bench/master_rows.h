#pragma once
// Master rows a bench needs by the thousand, each written through the widget-free stores
// of the element window: "Nieuw" on the set and level, then the number and the fields as
// typed on "Details"; a build-up row as "Nieuw" on "Onderbouwing" adds it, its component's
// cells and quantity typed. The window's redraw after each row is left out, and so is the
// price walk after a typed price: the benches enter components before their composites.

#include "../tests/shipped_tables.h"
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
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace master_rows {

// The sample folder's element, build-up and set tables copied into `dir` as they are
// shipped (their tags the program's), open in `s` as `tari` (in order tari_n), `pm` and
// `calcsets`, and emptied as a user empties them in the element window: each composite's
// build-up rows deleted on "Onderbouwing", then every element. Sets 0 to `sets` - 1 are
// ticked active, those the sample lacks added by "Nieuw" in the set window first.
inline void master_tables(xbase::session& s, const std::filesystem::path& dir, int sets = 1)
{
    copy_shipped_tables(dir, {"_element", "_koppeling", "calcsets"});
    xbase::table& calcsets = s.open(dir / "calcsets.dbf", "calcsets");
    calcsets.set_order("nummer");
    for (int n = 0; n < sets; ++n) {
        if (!calcsets.seek(text::str(n, 6))) tarnok::append_new_set(calcsets);
        if (calcsets.get("nummer").as_number() != n)
            throw std::runtime_error("set " + std::to_string(n) + " not added");
        tarnok::store_set_active(calcsets, true);
    }
    xbase::table& pm = s.open(dir / "_koppeling.dbf", "pm");
    pm.set_order("pmn");
    xbase::table& tari = s.open(dir / "_element.dbf", "tari");
    tari.set_order("tari_n");
    for (tari.go_top(); !tari.eof(); tari.skip()) {
        const tarnok::element_key_parts composite = tarnok::key_of(tari);
        for (const long row : tarnok::composite_rows(pm, composite)) {
            pm.go(row);
            if (!tarnok::delete_build_up_row(pm, composite))
                throw std::runtime_error("a build-up row was not deleted");
        }
    }
    for (tari.go_top(); !tari.eof(); tari.go_top())
        if (const std::string refused = tarnok::delete_element(s); !refused.empty())
            throw std::runtime_error(refused);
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
