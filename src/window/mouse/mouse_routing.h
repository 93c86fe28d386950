#pragma once
// The mouse routing of a document window, as rules: what a press does (border drag, drag
// start, selection, cell click), which operation a click on a column reaches, the
// check-box columns, the Shift+click extension of an item selection and what a
// double-click adds. The window runs the steps around them; a border drag's width is the
// grid's (grid/column_widths.h).

#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <string>
#include <vector>

namespace tarnok::mouserouting {

struct press
{
    int button = 1; // 1 left, 2 right
    int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt
    bool in_header = false;
    bool row_selection = false;
    bool clicked_row_selected = false;
    bool clicked_head_row = false;
};

enum class press_action {
    border_test,
    drag_selection,
    drag_item,
    shift_select,
    toggle_select,
    clear_selection,
    cell_click
};
press_action on_press(const press& p);

// The column whose left border lies under x: the last i from 2 on whose four pixels left
// of its screen left edge hold x; 0 for none. `lefts` holds the screen left edge of
// columns 1, 2, … in order.
int border_column(int x, const std::vector<int>& lefts);

enum class cell_operation {
    quantity,       // the quantity cell rules, then start the cell
    fold_line,      // `inuitklappen`
    text_selection, // start a mouse text selection in the text column
    administration_remark,
    toggle_vgselect,
    toggle_vast,
    toggle_kpklaar,
    toggle_kpcontrole,
    store_tariff,
    version_picker,
    deficode, // text column current; the left button starts the cell
    start_cell,
    text_column_only // a right press on a text or deficode column
};
// The operation for a click on the column `id`; `remark_booked` is the administration's
// record for the item (only asked for "postnr").
cell_operation on_cell(const std::string& id, int button, bool administration_running,
                       bool remark_booked);

enum class quantity_dialog {
    none,
    formula_with_variables, // `frmformuletarief2`
    informative_formula,    // `frmformule`
    update_links            // `updategelinktehoeveelheden`
};
// What a click on the quantity cell of the current row opens; `x_in_column` is the
// distance from the column's left edge.
quantity_dialog on_quantity(const xbase::table& t, int x_in_column);

// The check-box columns on the current row of `t` (the filter is lifted where the rows
// of the whole table count); the record is put back. False when the table lacks the field.
bool toggle_vgselect(xbase::table& t);
bool toggle_vast(xbase::table& t);
bool toggle_kpklaar(xbase::table& t, const std::string& username, const text::date& today);
bool toggle_kpcontrole(xbase::table& t);

// Shift+click on an item text row: the selection grows to the clicked item's group
// (`selend` to its last row below, `selstart` to its head row above), and exactly the rows
// of part 23 between the two keys are selected. `key` gives a row's key as the line
// editor does. The filter and record are put back.
void extend_item_selection(xbase::table& t, std::string& selstart, std::string& selend,
                           const std::function<std::string(const xbase::table&)>& key);

enum class double_click {
    nothing,
    choose_deficode,
    ask_new_paragraph, // "Wilt u een nieuwe paragraaf toevoegen?", then a new paragraph
    new_paragraph,
    surcharge_element,
    add_command,
    new_provision,
    back
};
double_click on_double_click(const xbase::table& t, const locals& l, bool administration_running,
                             bool v_isbestek);
// The part a new paragraph goes into: part 10 of a catalogue before 2005 takes "11".
std::string paragraph_part(const std::string& part, const locals& l);

} // namespace tarnok::mouserouting
