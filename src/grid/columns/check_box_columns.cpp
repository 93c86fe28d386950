/*
 * Decides which rows carry a check box, whether it may be flipped, and which icon it shows. For
 * plan rows `plan_flag` answers both the first and the last question: nullopt means no box,
 * otherwise the value is the mark itself. Editing and drawing ask the same helper, so a box that
 * is not drawn cannot be flipped either.
 */
#include "grid/columns/check_box_columns.h"

#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/date.h"
#include "platform/text/strings.h"

namespace tarnok {

namespace {

// The flag a plan row shows in the column, or nullopt where no box belongs.
std::optional<bool> plan_flag(const kolom& k, document_window& w)
{
    const record_view r(w.document_table());
    if (r.regelnr() != 1) return std::nullopt;
    if (r.position() == "VG") {
        if (text::alltrim(r.text("hoofdcode")) != "1") return std::nullopt;
        return r.logical("vgselect");
    }
    // The column id picks the field: "kpcontroleerbaar" reads `kpcontrole`, and every other id on
    // a KP row reads `kpklaar`.
    if (r.position() == "KP")
        return r.logical(k.id == "kpcontroleerbaar" ? "kpcontrole" : "kpklaar");
    return std::nullopt;
}

void draw_box(kolom& k, int y, bool checked)
{
    // The qualified call runs the base drawing. A virtual call would enter the column's own
    // `afdrukken`, which calls this function again without end.
    k.kolom::afdrukken(y);
    k.parent->afdrukkenico(checked ? "checked2.bmp" : "unchecked2.bmp", y + 3, k, 2);
}

bool fixed_item_row(document_window& w)
{
    const columns::row r(w);
    // The sixth character must be filled: "211101" gets a box, "21110 " does not. The size test
    // comes first to keep the index in range.
    return r.item_row() && r.ind.size() >= 6 && r.ind[5] != ' ';
}

} // namespace

std::optional<bool> kolomvgselect::wijzigbaar()
{
    if (!parent || !parent->scherm_eerste) return false;
    document_window& w = parent->window();
    const std::optional<bool> flag = plan_flag(*this, w);
    if (!flag) return false;
    const record_view r(w.document_table());
    if (r.position() == "VG" || id == "kpcontroleerbaar") return true;
    // A point marked done on an earlier day stays done.
    return !*flag || text::alltrim(r.text("kpdatum")) == text::date::today().dmy();
}

void kolomvgselect::afdrukken(int y)
{
    if (!parent || !parent->scherm_eerste) return;
    if (const std::optional<bool> flag = plan_flag(*this, parent->window()))
        draw_box(*this, y, *flag);
}

std::optional<bool> kolompostvast::wijzigbaar()
{
    return parent && parent->scherm_eerste && fixed_item_row(parent->window());
}

void kolompostvast::afdrukken(int y)
{
    if (!parent || !parent->scherm_eerste || !fixed_item_row(parent->window())) return;
    draw_box(*this, y, record_view(parent->window().document_table()).logical("vast"));
}

void register_check_box_columns()
{
    register_kolom_class("kolomvgselect", [] { return std::make_unique<kolomvgselect>(); });
    register_kolom_class("kolompostvast", [] { return std::make_unique<kolompostvast>(); });
}

} // namespace tarnok
