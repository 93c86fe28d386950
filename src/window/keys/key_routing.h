#pragma once
// The keyboard routing of a document window, as rules: which operation a key code with
// its shift state (1 Shift, 2 Ctrl, 4 Alt) reaches on the current line, and the line
// commands the routing runs itself (format toggle, page break, next view, what Add adds).
// The window runs the steps around them: its editors, the grid, the caret, the journal.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <string>

namespace tarnok::keyrouting {

// The view control's code of Ctrl+End (Ctrl+W keeps 23), and Ctrl+Home: both move the
// caret, to the last row and to the first row of part 05.
inline constexpr int ctrl_end = 149, ctrl_home = 29;

// What the dispatch of a key looks at.
struct key_context
{
    int code = 0;
    int shift = 0;
    // The current line.
    std::string bestekdeel, indicatief, aard_regel;
    double regelnr = 0, defisel = 0;
    // The window.
    std::string fold_mode = "BSTK";
    bool row_selection = false;  // `selstart` not empty
    bool new_entry_open = false; // the column being entered takes a new entry
    bool caret_at_column_1 = false;
    bool administration = false; // `s_admin`
    bool read_only = false;
    bool tariffs_fixed = false; // `s_tari_aut` false
};

enum class action {
    none,
    format_toggle,        // Ctrl+B: the line format toggle
    toggle_rule,          // Ctrl+L: `code_hvh` "H" or blank
    choose_deficode,      // `bestek.selecteerdeficode`
    extend_selection,     // `cursor.selecteren(3, code)`
    add_item_or_dblclick, // Enter on a head row: an item in part 23, else the double-click
    add_item,             // `bestek.addbestekspost`
    type,                 // `edit.invoer(code)`
    type_tab,             // `edit.invoer(9)`
    move_caret,           // `cursor.verplaatscursor(code, shift)`
    toggle_insert,        // `edit.invoegen` and `zetstatusovr`
    next_view,
    take_price,       // `calc.prijsovernemen`
    add_free_package, // `calc.addvrijwerkpakket`
    delete_command,
    add_command,
    add_tariff,       // `calc.addnieuwtarief`
    add_work_package, // `calc.addnieuwwerkpakket`
    page_break
};

// Whether the action ends the key (the column being entered is not set afterwards).
bool ends_key(action a);

// Tab and Enter that leave a cell become -9: outside the text column, with a window-level
// editor present, and for Tab in the text column of parts 23, 27, 29, 60 and 80.
int leaving_code(int code, bool in_text_column, bool window_editor, const std::string& part);

// A row selection turns Delete into Ctrl+Delete; any key but Up, Down, Page Up, Page Down
// and Ctrl+Delete clears it first (true: the caller clears it).
bool row_selection_step(int& code, int& shift, bool row_selection);
// The Alt key pressed alone: the view control reports it as 18 with Alt, the code of PgUp.
// It is the user's way to the menu bar, not a key for the document.
constexpr bool is_alt_key(int code, int shift)
{
    return code == 18 && shift == 4;
}

// The first matching row of the dispatch table.
action dispatch(const key_context& k);

// `opmaakcode` as a bit set (1 page break, 2 bold, 4 italic, 8 underline): "V" is 2, "1"
// is 1, "L", "0" and a blank 0, any other character its code; and back.
int format_bits(const std::string& opmaakcode);
std::string format_char(int bits);

// The line format toggle on the current row of `t`; false when nothing changed.
bool toggle_format(xbase::table& t, int shift);

// A hard page break on the line of the current row, or before the paragraph or item the
// row belongs to; the record pointer is put back. The message to show instead, if any.
// `generated_row_skipped` is set when the row was a filler row of part 23 and the mark
// went to the next row (the caller moves the caret down one row).
std::string page_break(xbase::table& t, const locals& l, bool& generated_row_skipped);

// The view command F5 steps to; empty for none.
std::string next_view(const locals& l, bool iskeet);

// What the Add command adds on the current line.
enum class add_target {
    registration_more_less,
    registration_transfer,
    registration_drawing,
    daily_report,
    variation,
    nothing,
    inspection_row,
    plan_row,
    item,
    dblclick
};
add_target add_command_target(const key_context& k, const locals& l);

} // namespace tarnok::keyrouting
