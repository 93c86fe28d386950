/*
 * Handles the quantity cell of a row: whether it may be edited, how many decimals it takes, how a
 * typed value is stored with an undo entry, and how it is drawn. Editing and drawing both sort the
 * rows by kind, from claims and form lines to calculation lines and items, and the first match
 * decides. On a main item row the number shown comes through columns::head_number, not from the
 * field of the row itself. A changed quantity is stored after the refusal check has passed.
 */
#include "app/procedures/questions.h"
#include "document/bestek.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/figure_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok {

using columns::row;

kolomposthoeveelheid::kolomposthoeveelheid()
{
    columns::make_numeric(*this, 10, 2);
}

std::optional<bool> kolomposthoeveelheid::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const bool first = parent->scherm_eerste;
    const bool calc_module = l.fold_mode == "CALC";
    if (r.position == "QQ" || r.position == "ZZ" || r.position == "OA" || r.position == "OB" ||
        r.position == "OC")
        return false;
    if (r.claim()) return columns::claim_editable(w, r, first);
    if (r.heading()) return false;
    if (r.form_line()) return r.regelnr == 1 && first;
    // Tested ahead of s_admin, since the next line refuses every remaining row once that flag is
    // set.
    if (columns::definitive_administration_row(l, r))
        return r.variation() && columns::without_production(w, r);
    if (l.s_admin) return false;
    if (w.global.issap && r.item.starts_with("900")) return false;
    if (r.calculation_line()) {
        if (!first || r.regelnr > 1 || r.surcharge_element()) return false;
        if (r.work_package()) return true;
        const std::string norm =
            text::upper(text::alltrim(record_view(w.document_table()).text("prod_norm")));
        return norm != "P" && norm != "T" && norm != "N";
    }
    // Open quantities on item rows in CALC mode are accepted before the year test, so they stay
    // editable in documents older than 2005.
    if (r.open_quantity() && r.item_row() && calc_module && !r.special_tail()) return true;
    if (r.open_quantity() && l.jaarversie < 2005) return false;
    if (r.item_row() && r.item.starts_with("99") && text::lower(text::alltrim(r.unit)) == "st")
        return true;
    if (r.item_row() && r.main_item() && r.tail() && !r.item.starts_with("95")) return false;
    const std::string unit = text::upper(text::alltrim(r.unit));
    if ((unit == text::upper(text::alltrim(l.valuta_short)) || unit == "EUR" || unit == "GLD") &&
        !r.item.starts_with("95"))
        return false;
    // For example, an ind of 123456012 has nine characters with a 0 in seventh place, and is
    // refused when its position is all digits. An empty position passes the digit test as well.
    if (text::len(r.ind) == 9 && r.ind.size() >= 7 && r.ind[6] == '0' &&
        r.position.find_first_not_of("0123456789") == std::string::npos)
        return false;
    if (r.vast) return false;
    if (r.item_row() && r.main_item()) return first;
    if (r.item_row() && calc_module && !r.special_tail()) return first;
    if (r.head_record()) return false;
    if (r.part == "23" && r.six_characters() && calc_module)
        return !text::alltrim(r.unit).empty() && first;
    return false;
}

void kolomposthoeveelheid::startedit(std::string_view word)
{
    kolom::startedit(word);
    const bool three = parent && parent->window().global.ishoeveelhedenonderbouwing3cijfers &&
                       row(parent->window()).calculation_line();
    // Depends on the row, so it is set at each start of editing. The third decimal comes with one
    // extra character: 11 less 3 and 10 less 2 both leave 8.
    editdecimalen = three ? 3 : 2;
    editlengte = three ? 11 : 10;
    geenundo = true;
}

void kolomposthoeveelheid::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const row r(w);
    // A star makes both values 0, so the comparison below finds no change and the stored quantity
    // stays.
    const bool star = afdruk.find('*') != std::string::npos;
    const double old_quantity = star ? 0 : columns::buffer_value(bewaar);
    const double new_quantity = star ? 0 : columns::buffer_value(afdruk);
    // Asked before the journal is opened, so a refusal leaves no undo entry and the line is
    // redrawn from the unchanged record.
    if (const std::string refused = document::quantity_refusal(l, new_quantity);
        !refused.empty()) {
        xmess("fout," + refused);
        w.afdrukken_regel();
        return;
    }
    if (old_quantity != new_quantity) {
        undo_interface& journal = w.getundo();
        journal.nieuw("Intypen");
        journal.nieuweactie(r.calculation_line() ? "DIVERSE" : "WIJZIGHOEV", r.part,
                            text::left(r.ind, 6));
        // The action is entered first and disabled spans just the store call. It must be cleared
        // afterwards, because the same journal serves later edits.
        journal.disabled = true;
        const bool unlinked = document::store_row_quantity(t, w.getcalc(), old_quantity,
                                                           new_quantity);
        journal.disabled = false;
        if (unlinked) w.afdrukken_regel();
    }
    // Levelling the forms can reach other lines, hence the repaint of the whole window; a claim
    // needs just its own line. Both happen even when the quantity did not change.
    if (r.form_line()) {
        columns::make_forms_equal(w);
        columns::repaint_window(w);
    } else if (r.claim()) {
        w.afdrukken_regel();
    }
}

void kolomposthoeveelheid::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    if (!parent->scherm_eerste) return;
    if (text::alltrim(r.position).empty() &&
        !(r.claim() && r.regelnr == 1 && !text::alltrim(r.ind).empty()))
        return;
    const double q = rv.number("hoeveelhd");
    const bool three = w.global.ishoeveelhedenonderbouwing3cijfers;
    auto formula_icon = [&] {
        if (!text::alltrim(rv.text("formule")).empty())
            parent->afdrukkenico("formule.bmp", y + 3, *this, 1);
    };
    // Returns before the base class draws, so with fold_risico at 2 this method leaves the cell
    // untouched.
    if (l.fold_risico == 2 && r.calculation_line()) return;
    kolom::afdrukken(y);
    if (r.claim() && r.regelnr == 1) {
        if (r.position == "00")
            columns::draw(*this, y, text::shown_number(q, 2),
                          columns::date_locked(w, r) ? parent->kleurlocked : parent->kleuredit);
        return;
    }
    if (r.form_line() && r.regelnr == 1) {
        columns::draw(*this, y, text::shown_number(q, 2));
        return;
    }
    if (r.calculation_line() && !r.work_package() && r.regelnr == 1 && !r.surcharge_element()) {
        int dec = three ? 3 : 2;
        // Shows a third decimal when the value has one: 12.345 gives 12345 against a multiple of
        // ten, so 3 decimals; 12.34 gives 12340 on both sides, so 2.
        if (!three && rv.field_width("hoeveelhd") == 11 &&
            text::round(q * 1000, 0) != text::round(q * 100, 0) * 10)
            dec = 3;
        columns::draw(*this, y, text::shown_number(q, dec));
        formula_icon();
        return;
    }
    if (r.work_package() && r.regelnr == 1) {
        if (q != 0) columns::draw(*this, y, text::shown_number(q, three ? 3 : 2));
        formula_icon();
        return;
    }
    const std::string excel = rv.text("excelname");
    if (r.item_row() && r.main_item()) {
        long colour = -1;
        if (columns::administration_module(l) && l.s_admin) {
            if (r.variation() && columns::without_production(w, r)) colour = parent->kleuredit;
            if (rv.number("afgerond") == 1) colour = 128 + 128 * 256 + 128 * 65536;
        }
        // Comes after the administration colours, so a row that is vast is shown as locked even
        // when afgerond made it grey.
        if (r.vast) colour = parent->kleurlocked;
        const double head_q = columns::head_number(w, "hoeveelhd");
        const bool admi = columns::administration_module(l);
        std::string shown;
        // This branch keeps shown empty, which suppresses the number but not the sheet icon below.
        if (r.item_starts("91,92,93,94") && (l.s_deelopdracht || columns::agreement_2015(l))) {
        } else if (admi && (r.unit_in("EUR#,GLD#,%#") || r.item.starts_with("91"))) {
            shown = text::shown_number(columns::head_number(w, "admibedrag"), 2);
        } else if (admi && l.s_admin && r.variation()) {
            shown = text::shown_number(head_q, 2);
        } else if ((!r.unit_in("EUR#,GLD#") && !r.item.starts_with("91")) ||
                   r.item.starts_with("95") ||
                   (text::alltrim(r.unit).empty() && l.s_calc && head_q != 0)) {
            // Stars replace an open quantity in documents before 2005. Otherwise a nine-character
            // ind with no unit and a zero quantity stays blank instead of showing a zero.
            if (r.open_quantity() && l.fold_mode == "BSTK" && l.s_open && l.jaarversie < 2005 &&
                !l.s_calc)
                shown = "******,**";
            else if (!(text::len(r.ind) == 9 && text::alltrim(r.unit).empty() && head_q == 0))
                shown = text::shown_number(head_q, 2);
        }
        if (!shown.empty()) columns::draw(*this, y, shown, colour);
        if (!excel.empty() && !excel.starts_with("N"))
            parent->afdrukkenico("sheet.bmp", y + 3, *this, 1);
        return;
    }
    if (l.fold_mode == "CALC" && r.regelnr > 0 && r.part == "23" && r.six_characters()) {
        if (q != 0)
            columns::draw(*this, y,
                          q == 9999999.99 && l.s_open ? "******,**" : text::shown_number(q, 2));
        // A formula in the record outranks excelname. After it, a link starting with N gets
        // geenformule.bmp, and the links |1 and |2 get no icon.
        if (!text::alltrim(rv.text("formule")).empty())
            parent->afdrukkenico("formule.bmp", y + 3, *this, 1);
        else if (!excel.empty() && excel.starts_with("N"))
            parent->afdrukkenico("geenformule.bmp", y + 3, *this, 1);
        else if (!excel.empty() && excel != "|1" && excel != "|2")
            parent->afdrukkenico("formule.bmp", y + 3, *this, 1);
    }
}

} // namespace tarnok
