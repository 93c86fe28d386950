#pragma once
// What the figure columns decide a cell by: the kind of the current row of the document
// table (item row and its head record, main and sub-item, heading, tail item, variation,
// calculation line, cost-split row, claim, form line) and the document's kind. Cells show
// their figures as `text::shown_number` writes them.

#include "grid/kolom.h"
#include "grid/rtfedit_record.h"

#include <string>
#include <string_view>

namespace tarnok {

class document_window;
class locals;

namespace columns {

// A typed buffer's value: commas read as points, the number at its start, 0 for none.
double buffer_value(std::string_view buffer);

// The current row of the window's document table, read as the column rules name it.
struct row
{
    explicit row(document_window& w);

    std::string part, ind, item, position, unit, code_hvh, versie_rb, aard_regel;
    long regelnr = 0;
    bool vast = false;

    bool item_row() const { return part == "23" && position == "00" && regelnr == 1; }
    bool head_record() const { return part == "23" && position == "00" && regelnr == 0; }
    bool six_characters() const;
    bool main_item() const { return six_characters() && item[5] == '0'; }
    bool sub_item() const { return six_characters() && item[5] != '0'; }
    bool heading() const { return part == "23" && !six_characters(); }
    bool tail() const { return part == "23" && item.starts_with("9"); }
    bool special_tail() const;
    bool variation() const { return versie_rb == "*"; }
    bool calculation_line() const { return part == "23" && position == "CC"; }
    bool work_package() const { return calculation_line() && aard_regel == "W"; }
    bool surcharge_element() const { return calculation_line() && aard_regel == "O"; }
    bool cost_split() const { return position == "FF"; }
    bool claim() const { return part == "27"; }
    bool discount() const { return part == "29"; }
    bool form_line() const { return part == "60"; }
    bool tariff_row() const { return part == "80"; }
    bool open_quantity() const { return code_hvh == "O"; }
    bool currency_unit() const;
    // The unit, trimmed and in capitals with "#" appended, occurs in the list.
    bool unit_in(std::string_view list) const;
    // The item number begins with one of the comma-separated prefixes.
    bool item_starts(std::string_view prefixes) const;

    document_window& w;
};

// A row of a notice of information's original text: a key of nine characters whose
// seventh is "0".
bool notice_row(const row& r);
// Grey, for rows not chosen or items completed.
constexpr long grey = 128 + 128 * 256 + 128 * 65536;

// The document kinds and states the rules test.
bool agreement_2015(const locals& l); // an agreement of catalogue year 2015 or later
bool framework_risk_view(const locals& l);
bool administration_module(const locals& l);
// The rows the definitive administration still decides on (main item rows, variation
// item rows, calculation lines of the framework risk view); other rows are then locked.
bool definitive_administration_row(const locals& l, const row& r);
// The claim or discount date of the row lies in a closed billing period.
bool date_locked(document_window& w, const row& r);
// A variation item without production: no dateless administration record for it, or
// one whose `totaal` is 0.
bool without_production(document_window& w, const row& r);
// The item's administration record (order `pd`: its number and variation flag) has a remark
// or its check flag set.
bool admin_remark(document_window& w, const row& r);
// A field of the item's head record (the row itself on a head record).
double head_number(document_window& w, std::string_view field);

// A claim's cell: editable on its item row, first screen line, outside a closed period;
// never in a currency unit.
bool claim_editable(document_window& w, const row& r, bool first_screen_line);
// An item row whose amount and price may be typed: a main item, or a sub-item of a
// layered or sub-priced estimate; no variation item, not 919990, first screen line.
bool priced_item_row(const locals& l, const row& r, bool first_screen_line);
// A numeric, right-aligned cell of that length and decimals.
void make_numeric(kolom& k, int length, int decimals);
// Makes the three variation forms equal after a change to one of them (`bestek.gelijk60`),
// the two forms it rewrites recorded in the open undo step even while the sheet's typing
// has the journal disabled, so that undoing the change restores all three.
void make_forms_equal(document_window& w);
// Writes a form line's amount into `tekst` 51 to 60, makes the three variation forms
// equal and repaints; an amount that does not fit there is refused with a message and
// the buffer goes back.
void store_form_amount(document_window& w, kolom& k, double amount);

// A part's title row: an empty key on line number 1.
bool part_title_row(const xbase::table& t);
// The current record's rich text as a part title across the grid's line at y, through
// the sheet's title drawing; the cell keeps no buffer.
void draw_part_title(kolom& k, int y);

// A cell opened by the command that adds an entry: new, without undo, changed and with no
// saved value; its preset buffer is drawn at the caret's row.
void start_new_entry(kolom& k, document_window& w);

// Shared steps of the stores: the cell's screen line repainted, the window repainted.
void repaint_cell_line(document_window& w, const kolom& k);
void repaint_window(document_window& w);
// Draws the text right-aligned (the column's alignment) in a colour (-1: the row's).
void draw(kolom& k, int y, const std::string& text, long colour = -1);

} // namespace columns
} // namespace tarnok
