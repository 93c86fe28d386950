// Erasing and drawing cells of the current record.
#include "document/document_table.h"
#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cmath>

namespace tarnok {

// Fills the cell's rectangle on one row with the background colour through printex action 3. Does
// nothing while celnietwissen is set.
void sheet::wiscel(const tarnok::kolom& k, int y)
{
    if (celnietwissen) return;
    const xbase::table& t = window_.document_table();
    // These calculation rows are erased one pixel lower than other rows.
    const bool calculation =
        document::field_text(t, "bestekdeel") == "23" &&
        document::position_code(document::field_text(t, "indicatief")) == "CC";
    // With kantlijn 10, k.x 100 and a horizontal scroll of 30, the cell starts at pixel 80.
    const double x1 = kantlijn + k.x - margelinks;
    // From the whole pixel a text cell starts on, so that drawing it again over itself
    // leaves no darker edge.
    printex(3, std::string(), std::floor(x1), y, x1 + k.width - 3,
            y + ypixeltorow + (calculation ? 1 : 0));
}

void sheet::base_afdrukken(tarnok::kolom& k, int y)
{
    // The text column erases and draws itself in tekstcel_afdrukken; for any other column this
    // base step just clears the cell.
    if (k.istekst) {
        tekstcel_afdrukken(k, y);
        return;
    }
    if (!celnietwissen && !noprint) wiscel(k, y);
}

void sheet::tekstcel_afdrukken(tarnok::kolom& k, int y)
{
    const xbase::table& t = window_.document_table();
    const record_view r(t);
    const locals& l = window_.getlocals();
    const std::string part = r.part(), position = r.position();
    const long regelnr = r.regelnr();
    // Each way out passes here: the column's text is emptied and its x is put back to the scrolled
    // position without indent.
    auto finish = [&] {
        k.afdruk.clear();
        k.afdrukx = int(k.x - margelinks);
    };
    if (text::alltrim(r.indicatief()).empty()) return finish();
    bool draw = false, calculation = false;
    if (part == "27" || part == "29" || part == "80") {
        draw = true;
    } else if (part == "60") {
        // The title line across the grid comes with cell editing.
        draw = regelnr >= 1;
    } else if (position == "00" && regelnr == 1 && r.ind(6) == ' ') {
        draw = true;
    } else if (position <= "99" && regelnr >= 1) {
        // Compared as text: letters sort after digits, so codes such as "OA" or "CC" fall through
        // to their own branches below.
        draw = true;
    } else if (position == "00" && regelnr == 0 && l.fold_romp == 5 && l.fold_risico == 0) {
        draw = true;
    } else if (position == "OA" || position == "OB" || position == "OC" || position == "VG" ||
               position == "KP" || position == "FF") {
        draw = true;
    } else if (position == "CC") {
        draw = calculation = true;
    }
    if (!draw) return finish();
    if (!celnietwissen && !noprint) wiscel(k, y);
    double shift = 0;
    if (calculation && l.level) {
        const int level = r.level();
        // Level 2 moves the text 45 pixels to the right and puts the icon at 30, leaving 15 pixels
        // for it.
        shift = (level + 1) * 15;
        const double status = r.number("status");
        if (status > 0 && scherm_eerste && regelnr == 1 && r.text("aard_regel") != "O")
            afdrukkenico(status == 1 ? "min.bmp" : "plus.bmp", y + 3, k, 1, level * 15);
    }
    if (!noprint && window_.rtf)
        window_.rtf->zettekst(k.afdrukx + shift, k.afdruky, k.afdrukx + k.width - 3,
                              k.afdruky + ypixeltorow, scherm_regelnr);
    // Last, because zettekst above still reads k.afdrukx.
    finish();
}

} // namespace tarnok
