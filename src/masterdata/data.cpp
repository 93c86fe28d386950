/*
 * Looks up elements and build-up rows through the index tags of `tari` and `pm`, and leaves the
 * row it finds as the current one, which the caller then reads. An element counts only when the
 * `calcsets` row of its set is active; that table is opened on first need. A look-up in `tari` or
 * `pm` answers false when that table is not open in the session.
 */
#include "masterdata/data.h"

#include "masterdata/element_key.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using xbase::table;
using xbase::value;

data::data(xbase::session& s, std::filesystem::path data_folder,
           std::function<bool()> extelementnr)
    : s_(s), data_folder_(std::move(data_folder)), extelementnr_(std::move(extelementnr))
{
}

table* data::calcsets()
{
    // Once opened, the table stays in the session under this alias, so later calls end here.
    if (table* t = s_.find("calcsets")) return t;
    const std::string selected = s_.selected_alias();
    table* t = nullptr;
    try {
        t = &s_.open(data_folder_ / "calcsets.dbf", "calcsets");
        t->set_order("nummer");
    } catch (const xbase::error&) {
        // Without the table no set is active: every look-up answers false.
        t = s_.find("calcsets");
    }
    // Opening a table can change the selection, so the one the caller had is put back, also after
    // a failed open.
    if (!selected.empty()) s_.select(selected);
    return t;
}

bool data::set_active(double calcset)
{
    table* sets = calcsets();
    if (!sets || !sets->has_tag("nummer")) return false;
    // `calcsets` is shared with the rest of the program, so the seek must not move its current
    // row.
    xbase::position_guard keep(*sets);
    order_scope order(*sets, "nummer");
    return sets->seek(value(set_key(calcset))) && sets->get("actief").as_logical() == true;
}

bool data::zoekelement(calcset_argument calcset, std::string_view level, std::string_view number,
                       std::optional<bool> external)
{
    if (!calcset.given()) return false;
    // The caller's argument goes before the program-wide switch; with neither, the plain numbering
    // is used.
    const bool ext = external.value_or(extelementnr_ && extelementnr_());
    const double set = calcset.number();
    if (!set_active(set)) return false;
    table* found_in = s_.find("tari");
    if (!found_in) return false;
    table& tari = *found_in;
    if (!ext) {
        order_scope order(tari, "tari_n");
        const std::string sought = text::rtrim(number);
        // The second comparison accepts the whole number only, even if the seek settles for a
        // leading part.
        return tari.seek(value(element_key(set, level, sought))) &&
               trimmed(tari, "nummer") == sought;
    }
    if (!tari.has_tag("tari_sap")) return false;
    order_scope order(tari, "tari_sap");
    // The external number starts at the sixth character: `12345678` is sought as `678`. Five
    // characters or fewer leave an empty text, which the test on `own` below never accepts.
    const std::string sought = text::rtrim(text::substr(number, 6));
    if (!tari.seek(value(element_key(set, level, sought)))) return false;
    const std::string own = text::rtrim(text::substr(tari.get("nummer").as_string(), 6));
    return !own.empty() && own == sought;
}

// Unlike `zoekelement`, this does not ask whether the set is active.
bool data::zoekkoppeling(calcset_argument calcset, std::string_view level, std::string_view number)
{
    table* build_up = s_.find("pm");
    if (!calcset.given() || !build_up) return false;
    table& pm = *build_up;
    order_scope order(pm, "pmn");
    const std::string sought = text::rtrim(number);
    return pm.seek(value(element_key(calcset.number(), level, sought))) &&
           trimmed(pm, "wpakket") == sought;
}

table* data::master_table(std::string_view alias)
{
    return s_.find(alias);
}

} // namespace tarnok
