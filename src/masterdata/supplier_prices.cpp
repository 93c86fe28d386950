/*
 * Collects and edits the rows that belong to one element in `pm` and `levprijs`. Both lists come
 * from rows_on, which gives record numbers and leaves the table where it stood. Deleting builds on
 * that: the list is made first, and delete_row_among uses it both to check the current row and to
 * choose the row to stand on next.
 */
#include "masterdata/supplier_prices.h"

#include "masterdata/element_key.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

// The rows from the seek of the key whose side fields name the element exactly.
std::vector<long> rows_on(table& t, const char* order, const element_key_parts& k,
                          const char* set_field, const char* level_field, const char* number_field)
{
    // The guard and the order scope undo the move and the change of order on return, which
    // delete_supplier_price needs: the row to delete must still be the current one.
    xbase::position_guard keep(t);
    order_scope in_order(t, order);
    std::vector<long> rows;
    if (t.seek(value(element_key(k.calcset, k.nivo, k.nummer))))
        for (; !t.eof(); t.skip(1)) {
            if (number_of(t, set_field) != k.calcset ||
                level_key(trimmed(t, level_field)) != level_key(k.nivo))
                break;
            // Longer numbers with the same start can stand between the matches, so they are passed
            // over: for "12" a row "121" is skipped and a row "13" ends the walk.
            const std::string n = trimmed(t, number_field);
            if (n == k.nummer)
                rows.push_back(t.recno());
            else if (!n.starts_with(k.nummer))
                break;
        }
    return rows;
}

} // namespace

std::vector<long> component_rows(table& pm, const element_key_parts& component)
{
    return rows_on(pm, "pmn2", component, "tcalcset", "tnivo", "tarief");
}

std::vector<long> supplier_rows(table& levprijs, const element_key_parts& element)
{
    return rows_on(levprijs, "nummer", element, "calcset", "nivo", "nummer");
}

// The values are set on the row just appended, which stays the current one; its record number is
// returned.
long add_supplier_price(table& levprijs, const element_key_parts& element)
{
    levprijs.append_blank();
    levprijs.set("calcset", value(element.calcset));
    levprijs.set("nivo", value(element.nivo));
    levprijs.set("nummer", value(element.nummer));
    levprijs.set("lev", value("nieuw"));
    levprijs.set("extlevnr", value(""));
    levprijs.set("bedrag", value(0));
    levprijs.flush();
    return levprijs.recno();
}

bool delete_row_among(table& t, const std::vector<long>& rows)
{
    if (t.eof()) return false;
    const long gone = t.recno();
    // Record numbers start at 1, so 0 stands for no neighbour.
    long before = 0, after = 0;
    bool found = false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == gone) {
            found = true;
            if (i > 0) before = rows[i - 1];
            if (i + 1 < rows.size()) after = rows[i + 1];
        }
    if (!found) return false;
    t.remove();
    // With rows 4, 9 and 15, deleting 9 goes to 4, and deleting 4 goes to 9.
    if (before || after) {
        t.go(before ? before : after);
    } else {
        // No row of the list is left, so the table is put past its last record; an empty table is
        // there already.
        t.go_bottom();
        if (!t.eof()) t.skip(1);
    }
    return true;
}

bool delete_supplier_price(table& levprijs, const element_key_parts& element)
{
    return delete_row_among(levprijs, supplier_rows(levprijs, element));
}

} // namespace tarnok
