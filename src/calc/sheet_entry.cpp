// Build-up lines added in the sheet itself: a free work package under the current item, a
// time norm of the IMAG table applied to a tariff line, and the element behind a line
// opened in the master-data form.

#include "calc/calc.h"
#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <vector>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// Six zeros in front leave three digits of the nine that package_number writes: 000000012 counts
// as free, 000001000 does not.
bool free_package(const std::string& code)
{
    return code.starts_with("000000");
}

// Pads to nine digits, 12 becoming 000000012, so that comparing two free codes as strings gives
// their numeric order.
std::string package_number(double n)
{
    return text::padl(text::alltrim(text::str(n, 20, 0)), 9, U'0');
}

// Rows are held as record numbers, which stay good while fields are changed or the order is
// switched. An item without lines leaves last_volgnr at 0, so its first line gets 1.
struct item_rows
{
    std::vector<long> rows; // the item's build-up lines in sheet order
    long last_volgnr = 0;
};

// Seeks the item's first CC row in order zp1 and walks on while item and position hold.
// Continuation rows (regelnr other than 1) are passed over; without a CC row the result is empty.
item_rows build_up_of(table& t, const std::string& item)
{
    item_rows out;
    const xbase::position_guard keep(t);
    t.set_order("zp1");
    if (!t.seek(value("23" + item + "CC"))) return out;
    for (; !t.eof() && item_of(t) == item && position(t) == "CC"; t.skip(1)) {
        if (regelnr(t) != 1) continue;
        out.rows.push_back(t.recno());
        out.last_volgnr = std::max(out.last_volgnr, static_cast<long>(numeric(t, "volgnr")));
    }
    return out;
}

// The free package after which the new one goes ("" when it goes first): the current
// row's own, else the nearest one above it within the item.
std::string package_before(table& t, const std::string& item)
{
    // A row without a package returns "" at once, which puts the new package first; a row in a
    // package that is not free starts the search upwards.
    const std::string own = trimmed_text(t, "wpakket");
    if (own.empty() || free_package(own)) return own;
    const xbase::position_guard keep(t);
    for (t.skip(-1); !t.bof() && item_of(t) == item; t.skip(-1)) {
        const std::string code = trimmed_text(t, "wpakket");
        if (position(t) == "CC" && free_package(code)) return code;
    }
    return {};
}

} // namespace

// Picks the number after the current free package, moves the later ones up to make room, then
// appends the head row. On free package 2 of three, the new one becomes 3 and the old 3 becomes 4.
void calc::addvrijwerkpakket()
{
    table& t = document();
    if (t.eof() || part(t) != "23") return;
    const std::string item = item_of(t);
    if (framework_refuses(item)) return;
    window_->prepare_entry(true);
    xbase::position_guard keep(s_);
    // A row hidden by a filter would be missed by the renumbering and could keep the number that
    // the new package takes.
    t.clear_filter();

    const std::string after = package_before(t, item);
    const std::string number = package_number(after.empty() ? 1 : text::val(after) + 1);
    // The undo step is set up before the first write; without an undo interface the package is
    // added all the same.
    if (undo_interface* undo = window_->undo()) {
        undo->nieuw("Werkpakket toevoegen");
        undo->nieuweactie("NIEUWTARIEF", "23", item);
        undo->nieuwafsluiten();
    }

    // The lines are listed before anything is written, so that changing a row cannot disturb the
    // walk that finds them.
    const item_rows lines = build_up_of(t, item);
    // Later free packages move up by one, from the last so that no two meet on the way.
    std::vector<long> later;
    for (long recno : lines.rows) {
        t.go(recno);
        const std::string code = trimmed_text(t, "wpakket");
        // Lines inside a free package carry its number too and so move along with it. With after
        // empty, every free code is greater and all of them move.
        if (free_package(code) && code > after) later.push_back(recno);
    }
    for (long recno : later) {
        t.go(recno);
        t.set("wpakket", package_number(text::val(trimmed_text(t, "wpakket")) + 1));
        // Only a row whose hoofdcode is itself a free number follows its package here; a tariff
        // line keeps its own code.
        if (l_.level && free_package(trimmed_text(t, "hoofdcode")))
            t.set("hoofdcode", trimmed_text(t, "wpakket"));
    }

    t.append_blank();
    t.set("bestekdeel", "23");
    t.set("indicatief", text::padr(item, 6) + "CC");
    t.set("regelnr", 1);
    t.set("wpakket", number);
    if (l_.level) {
        t.set("hoofdcode", number);
        set_if(t, "prod_norm", value(text::str(1.0, 10, 5)));
        set_if(t, "level", value(0.0));
        set_if(t, "status", value(1.0));
        set_if(t, "volgnr", value(static_cast<double>(lines.last_volgnr + 1)));
    } else {
        t.set("aard_regel", "W");
    }
    const long added = t.recno();
    window_->set_changed();
    // Restoring first brings back the state from before the entry, the old row included. Only then
    // can the cursor go to the new row, and dismiss stops the guard from moving it away again at
    // the end.
    keep.restore();
    t.go(added);
    keep.dismiss();
    window_->zetpositie();
    window_->repaint();
    window_->start_text_edit();
}

namespace {

// Tests the current row only, at any regelnr, so continuation rows count as well.
bool build_up(const table& t, const std::string& item)
{
    return part(t) == "23" && item_of(t) == item && position(t) == "CC";
}

// The last row of the current line's subtree: its continuation rows and the deeper lines
// below it, as the layered merge counts them.
long subtree_end(table& t, const std::string& item)
{
    const xbase::position_guard keep(t);
    const std::string code = trimmed_text(t, "hoofdcode");
    const double level = numeric(t, "level");
    long last = t.recno();
    for (t.skip(1); !t.eof() && build_up(t, item); t.skip(1)) {
        // The code is tested before the level, so that continuation rows stay with their line.
        // From A at level 1, the rows A, B (level 2) and C (level 1) end the subtree at B.
        if (trimmed_text(t, "hoofdcode") != code && numeric(t, "level") <= level) break;
        last = t.recno();
    }
    return last;
}

// The item's last row in the sheet.
long item_end(table& t, const std::string& item)
{
    // Walks down from the current row in the order that is set, through rows of any position; a
    // row with nothing below it in the item is its own end.
    const xbase::position_guard keep(t);
    long last = t.recno();
    for (t.skip(1); !t.eof() && part(t) == "23" && item_of(t) == item; t.skip(1))
        last = t.recno();
    return last;
}

} // namespace

void calc::addnieuwtarief()
{
    start_entry(true);
}

void calc::addnieuwwerkpakket()
{
    start_entry(false);
}

// Works out where the new line goes and hands that to the entry form in v; no row is written here.
// Tariffs go below the current line or package, work packages at the end of the item.
void calc::start_entry(bool tariff)
{
    if (tariff) window_->prepare_entry(false);
    table& t = document();
    if (l_.fold_mode != "CALC" || t.eof() || part(t) != "23") return;
    // With levels on, nothing is entered from a surcharge element (kind O); the sheet is only
    // drawn again, after prepare_entry has run.
    if (tariff && l_.level && trimmed_text(t, "aard_regel") == "O") {
        window_->repaint();
        return;
    }
    const std::string item = item_of(t);
    if (framework_refuses(item)) return;
    xbase::position_guard keep(s_);
    sheet_entry_values v;
    v.kind = tariff ? "Tarief" : "Werkpakket";
    v.item = item;
    v.calcset = text::alltrim(text::str(l_.calcset, 6, 0));
    v.postext = trimmed_text(t, "postext");
    // Taken before the walks below, while the cursor is still on the user's row.
    v.return_recno = t.recno();
    if (!tariff) {
        v.below_recno = item_end(t, item);
    } else if (l_.level) {
        if (numeric(t, "status") == 2) window_->unfold_line();
        int layer = 0;
        long sequence = 0;
        // On a build-up line the new one goes a layer deeper, after the whole subtree; on another
        // row of the item it gets layer 0 and the item's highest volgnr plus one.
        if (build_up(t, item)) {
            layer = static_cast<int>(numeric(t, "level")) + 1;
            v.below_recno = subtree_end(t, item);
            const xbase::position_guard at(t);
            t.go(v.below_recno);
            sequence = static_cast<long>(numeric(t, "volgnr")) + 1;
        } else {
            v.below_recno = item_end(t, item);
            sequence = build_up_of(t, item).last_volgnr + 1;
        }
        // Two numbers, each three wide: below a level 1 line whose subtree ends at volgnr 7 this
        // is layer 2 and sequence 8, "  2  8".
        v.wpakket = text::str(layer, 3, 0) + text::str(static_cast<double>(sequence), 3, 0);
    } else {
        const std::string code = trimmed_text(t, "wpakket");
        v.wpakket = code;
        long last = t.recno();
        for (t.skip(1); !t.eof() && part(t) == "23" && item_of(t) == item; t.skip(1)) {
            // Without levels the place is after the last row before a greater package code: from
            // 000000002 the walk stops at 000000003. Rows outside CC never stop it.
            if (position(t) == "CC" && trimmed_text(t, "wpakket") > code) break;
            last = t.recno();
        }
        v.below_recno = last;
    }
    keep.restore();
    window_->open_entry(v);
}

// Brings unit names to the short forms that the sheet uses, whatever their case: "100m2" becomes
// "are", "Stuks" becomes "st". Other units are only trimmed and keep their case, which matters in
// the comparison of units below.
std::string calc::converteenheid(const std::string& unit)
{
    const std::string u = text::alltrim(unit), upper = text::upper(u);
    if (upper.starts_with("100M2")) return "are";
    if (upper.starts_with("STUK")) return "st";
    return u;
}

// Reads the norm in minutes per unit, turns it into production per hour and divides the line's
// quantity by that. A missing table or norm ends silently; a zero norm or a different unit gives a
// message. The line is written only after all these tests.
void calc::setimagtijdnorm(const std::string& number)
{
    table* imag = s_.find("imag");
    if (!imag) {
        // Opening selects the norms; the line's work is on the document, selected again.
        const std::string selected = s_.selected_alias();
        try {
            imag = &s_.open(settings_.data_folder / "imag.dbf", "imag");
        } catch (const xbase::error&) {
            return;
        }
        if (!selected.empty()) s_.select(selected);
    }
    double minutes = 0;
    std::string norm_unit;
    {
        const xbase::position_guard keep(*imag);
        if (imag->has_tag("imag")) {
            imag->set_order("imag");
            if (!imag->seek(value(number))) return;
        } else {
            // Without the index tag the norm is searched row by row from the top.
            imag->go_top();
            while (!imag->eof() && trimmed_text(*imag, "nummer") != text::rtrim(number))
                imag->skip(1);
            if (imag->eof()) return;
        }
        minutes = numeric(*imag, "tijdnorm");
        norm_unit = converteenheid(imag->get("eenheid_c").as_string());
    }
    // 60 / 0 has no production: the line keeps what it had.
    if (minutes == 0) {
        window_->message("De imag-tijdnorm is 0; de productie en de hoeveelheid zijn niet "
                         "gewijzigd");
        return;
    }
    // A norm of 12 minutes gives 5 units an hour, so a quantity of 20 becomes 4.00.
    const double production = 60 / minutes;

    table& t = document();
    const xbase::position_guard keep(s_);
    const double quantity = gethoeveelhd("hoeveelhd", false);
    std::string item_unit;
    {
        const xbase::position_guard at(t);
        t.set_order("zp1");
        // The key is built from the current row before the seek moves it. An item without a 00 row
        // leaves the unit empty.
        if (t.seek(value("23" + item_of(t) + "00"))) item_unit = trimmed_text(t, "eenheid");
    }
    item_unit = text::alltrim(item_unit);
    // Only the start of the item's unit has to match, so "stuks" passes for "st"; an empty norm
    // unit matches everything.
    if (text::left(item_unit, text::len(norm_unit)) != norm_unit) {
        window_->message("Eenheden van imag-tijdnorm en bestekspost zijn niet gelijk");
        return;
    }
    t.set("hoeveelhd", text::round(quantity / production, 2));
    setproductie(text::str(production, 8, 3));
    std::string tekst = text::padr(t.get("tekst").as_string(), 64);
    // The number is spread over three fields: of 12345AB, 12345 goes to positions 60 to 64 of the
    // text, A to code_aanw and B to aard_regel. Padding to 64 and to 7 keeps those positions in
    // place for short values.
    tekst = text::stuff(tekst, 60, 5, text::left(text::padr(number, 7), 5));
    t.set("tekst", tekst);
    t.set("code_aanw", text::substr(text::padr(number, 7), 6, 1));
    t.set("aard_regel", text::substr(text::padr(number, 7), 7, 1));
    if (l_.iscalcauto == 2 || l_.level) prijsovernemen(0, true, false, false);
    window_->redraw_item();
}

void calc::openelement()
{
    table& t = document();
    if (t.eof()) return;
    // A package head is opened by its package number, other rows by their own code.
    const std::string number =
        is_package_head(t) ? trimmed_text(t, "wpakket") : trimmed_text(t, "hoofdcode");
    window_->open_element(numeric(t, "calcset"), number, level_of(t));
}

} // namespace tarnok
