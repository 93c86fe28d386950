/*
 * Decides when the code cells may be edited and what they show; nothing is stored here, as typing
 * is handed to an in-place list. `id` separates the four uses, each leaving early, and what
 * remains is the item's settlement code. For a main item the code drawn is worked out from the
 * stored code, the document's kind and its catalogue year, so it can differ from `code_hvh` in the
 * record; material rows show the stored code itself.
 */
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/descriptive_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"

namespace tarnok {

using columns::row;

namespace {

bool special_kind(const std::string& position)
{
    for (const char* p : {"CC", "VG", "KP", "QQ", "ZZ", "OA", "OB", "OC", "FF"})
        if (position == p) return true;
    return false;
}

// Text lines, deficode rows and the item row of a sub-item: the rows with a material code.
bool material_row(const row& r)
{
    const bool text_line = r.position == "00" && r.regelnr > 1;
    // A comparison as text: "00" sorts before "01", and letter positions such as "CC" sort after
    // "99", so both fall outside.
    const bool deficode = r.position >= "01" && r.position <= "99";
    return text_line || deficode || (r.item_row() && r.sub_item());
}

bool item_code_editable(document_window& w, const row& r, bool first)
{
    const locals& l = w.getlocals();
    if (columns::definitive_administration_row(l, r) || l.s_admin) return false;
    // Digits sort before letters, so this closes the numbered positions of a notice row and leaves
    // the lettered ones to the rules below.
    if (columns::notice_row(r) && r.position <= "99") return false;
    const bool main_text = r.item_row() && r.main_item();
    // Stands before the rule for 95 items, so the year wins: in an open agreement of 2010 a 95
    // item's code can be edited, in one of 2015 it cannot.
    if (main_text && (l.s_overeenkomst || (l.s_nota && l.s_open)) && l.jaarversie >= 2015)
        return false;
    if (main_text && r.item.starts_with("95") && l.s_overeenkomst && l.s_open) return true;
    if (main_text && !r.tail()) return first;
    // A tail item's own row also ends here and is refused, because item rows are excluded. What
    // passes are lines with a unit, in the CALC view only.
    return l.fold_mode == "CALC" && r.six_characters() && !r.item_row() &&
           !text::alltrim(r.unit).empty() && !r.calculation_line() && r.regelnr > 0 && first;
}

// The settlement code an item's row shows, and in what colour (-1 the row's); nullopt
// draws nothing.
std::optional<std::string> item_code_shown(document_window& w, sheet& sh, const row& r,
                                           long& colour)
{
    const locals& l = w.getlocals();
    const record_view rv(w.document_table());
    std::string shown = r.code_hvh;
    if (r.tail()) {
        colour = sh.kleurlocked;
        // An empty code or "N" is replaced according to the unit: stored "N" with unit "st" shows
        // "V", without a unit it shows nothing. Another stored code, such as "O", is kept.
        if (r.item.starts_with("95") && (shown.empty() || shown == "N"))
            shown = text::alltrim(r.unit).empty() ? "" : "V";
        if (r.item_starts("92,93,94,96") || r.item == "919990")
            shown = l.s_overeenkomst && l.s_open && l.jaarversie >= 2005 ? "O"
                    : l.s_inschr                                         ? r.code_hvh
                                                                         : "N";
    } else if ((l.s_overeenkomst || (l.s_nota && l.s_open)) && l.jaarversie >= 2015) {
        colour = sh.kleurlocked;
    }
    // Comes after the tail rules because it overrides their result: from 2015 tail items show no
    // code here and all others "F", whatever is stored.
    if ((l.s_overeenkomst || l.s_inschr_raamovereenkomst) && l.jaarversie >= 2015) {
        if (r.tail()) return std::nullopt;
        shown = "F";
    }
    if (l.s_deelopdracht && r.item_starts("91,92,93,94,96")) return std::nullopt;
    // Tested last, so the grey of a completed item replaces the locked colour.
    if (columns::administration_module(l) && l.s_admin && rv.number("afgerond") == 1)
        colour = columns::grey;
    return shown;
}

} // namespace

std::optional<bool> kolompostcode::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const row r(w);
    const bool first = parent->scherm_eerste;
    if (id == "vgfase") return r.position == "VG" && r.regelnr == 1;
    if (id == "postcodegereed") return false;
    if (id == "postcodebouwstof")
        return r.part == "23" && r.six_characters() && !r.item_row() &&
               !text::alltrim(r.unit).empty() && !special_kind(r.position) && first &&
               record_view(w.document_table()).number("defisel") != 2 && r.regelnr != 0;
    return item_code_editable(w, r, first);
}

void kolompostcode::startedit(std::string_view word)
{
    kolom::startedit(word);
    editobject = true;
    editobjectname = id == "vgfase" ? "cbovgplan" : "cbocodehvh";
}

void kolompostcode::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    const bool first = parent->scherm_eerste;
    if (id == "vgfase") {
        if (text::alltrim(r.ind).empty() || r.position != "VG" || r.regelnr != 1 ||
            text::alltrim(rv.text("hoofdcode")) != "1" || !first)
            return;
        kolom::afdrukken(y);
        // The stored digit is shown as a letter, so "2" becomes "U". Another value draws no
        // letter.
        const std::string phase = r.code_hvh == "1"   ? "O"
                                  : r.code_hvh == "2" ? "U"
                                  : r.code_hvh == "3" ? "B"
                                                      : "";
        if (!phase.empty())
            columns::draw(*this, y, phase, rv.logical("vgselect") ? columns::grey : -1);
        return;
    }
    if (text::alltrim(r.position).empty()) return;
    if (id == "postcodegereed") {
        if (r.regelnr != 1) return;
        kolom::afdrukken(y);
        // The mark comes from the sheet and not from the record, so it must be set for this row
        // before the cell is drawn.
        columns::draw(*this, y, parent->verwerktgereed);
        return;
    }
    if (r.regelnr < 1 || !first) return;
    // Applies to both remaining ids: 91 items show no code, with 919990 as the exception.
    if (r.item_starts("91") && r.item != "919990") return;
    const double quantity = rv.number("hoeveelhd");
    const bool forced = parent->forceerafdrukken;
    if (id == "postcodebouwstof") {
        // A forced drawing lets a row without a unit through, but the code itself still needs a
        // quantity other than 0.
        if (!material_row(r) || (text::alltrim(r.unit).empty() && !forced)) return;
        kolom::afdrukken(y);
        if (quantity != 0)
            columns::draw(*this, y, r.code_hvh, rv.number("defisel") == 2 ? columns::grey : -1);
        return;
    }
    if (r.item_row() && r.variation()) return;
    if (r.item_row() && r.main_item()) {
        long colour = -1;
        const auto shown = item_code_shown(w, *parent, r, colour);
        // Drawn even when there is no code to show, so the cell gets its ordinary background
        // drawing in either case.
        kolom::afdrukken(y);
        if (shown) columns::draw(*this, y, *shown, colour);
        return;
    }
    // Outside the CALC view these rows draw nothing under the item's id. Here a quantity of 0
    // skips the cell altogether, unless the drawing is forced, and then the code appears as well.
    if (l.fold_mode == "CALC" && material_row(r) &&
        ((!text::alltrim(r.unit).empty() && quantity != 0) || forced)) {
        kolom::afdrukken(y);
        columns::draw(*this, y, r.code_hvh);
    }
}

} // namespace tarnok
