/*
 * Paints the text column, keeps the variation forms equal after a text edit, and chooses the
 * editor of the unit column from the current row.
 */
#include "grid/columns/kolomposttekst.h"

#include "document/bestek.h"
#include "grid/columns/column_rows.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"

namespace tarnok {

void kolomposttekst::afdrukken(int y)
{
    if (!parent) return;
    if (columns::part_title_row(parent->window().document_table()))
        return columns::draw_part_title(*this, y);
    parent->tekstcel_afdrukken(*this, y);
}

void kolomposttekst::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const record_view r(w.document_table());
    const std::string form = r.indicatief().substr(0, 2);
    // Only rows of part 60 whose key starts with 10, 15 or 20 go on; other texts need neither the
    // copying nor the full repaint.
    if (r.part() != "60" || (form != "10" && form != "15" && form != "20")) return;
    columns::make_forms_equal(w);
    w.mypaint();
}

kolomposteenheid::kolomposteenheid()
{
    editlengte = 4;
    editdecimalen = 0;
}

void kolomposteenheid::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobjectname = "cboeenheid99";
    editobject = false;
    isbestekeenheid = false;
    if (!parent) return;
    const record_view r(parent->window().document_table());
    editobject = r.indicatief().starts_with("99") && r.regelnr() <= 1;
    // The position is compared as text: 99 passes, while KP or VG fails because letters sort after
    // digits.
    isbestekeenheid = r.position() <= "99" && r.field_width("defi_inh") == 2;
}

void register_grid_columns()
{
    register_kolom_class("kolomposttekst", [] { return std::make_unique<kolomposttekst>(); });
    register_kolom_class("kolomposteenheid", [] { return std::make_unique<kolomposteenheid>(); });
}

} // namespace tarnok
