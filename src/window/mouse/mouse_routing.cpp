/*
 * Turns mouse input on a document window into decisions, given back as enum values for the caller
 * to carry out. A press goes through on_press first; a plain cell click is then sorted by column
 * in on_cell, whose answer can lead on to on_quantity or to one of the toggles. The deciding
 * functions only read, while the toggles and extend_item_selection write to the table. Functions
 * that take the table expect it to stand on the clicked row, and nothing is remembered between
 * calls: the ends of a selection live in the caller's strings.
 */
#include "window/mouse/mouse_routing.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/guard.h"

namespace tarnok::mouserouting {

namespace {

using xbase::value;

std::string field(const xbase::table& t, std::string_view name)
{
    return t.get(name).as_string();
}
std::string trimmed(const xbase::table& t, std::string_view name)
{
    return text::rtrim(field(t, name));
}
bool one_of(const std::string& s, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (s == v) return true;
    return false;
}
std::string suffix_of(const xbase::table& t)
{
    // The last two characters once the padding is off: "21103000" gives "00". Without the trim a
    // short code would give blanks.
    return text::right(trimmed(t, "indicatief"), 2);
}

// Flips a logical field on every row for which `same` holds, as the clicked row had it.
bool toggle_rows(xbase::table& t, std::string_view name, bool whole_table,
                 const std::function<bool()>& same)
{
    if (!t.has_field(name)) return false;
    // The new value is taken once, from the clicked row, and written to all matching rows. A group
    // with mixed values therefore becomes uniform instead of each row flipping on its own.
    const bool now = !t.get(name).as_logical();
    // Made before the filter is lifted and the walk moves the record, so that leaving the function
    // puts both back.
    xbase::position_guard back(t);
    if (whole_table) t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (same()) t.set(name, value(now));
    return true;
}

} // namespace

// The order of the tests is the rule. A left press on a selected row starts a drag even with Shift
// or Alt down; only Ctrl goes past that test, so that it can still take the row out of the
// selection. `shift` is compared as a whole, so a combination such as Shift+Ctrl (3) matches none
// of the single-key cases. Outside the header a right press ends as a cell click.
press_action on_press(const press& p)
{
    const bool left = p.button == 1;
    if (p.in_header) return press_action::border_test;
    if (left && p.shift != 2 && p.row_selection && p.clicked_row_selected)
        return press_action::drag_selection;
    if (left && p.shift == 4) return press_action::drag_item;
    if (left && p.shift == 1) return press_action::shift_select;
    if (left && p.shift == 2) return press_action::toggle_select;
    if (left && p.row_selection && (!p.clicked_row_selected || p.clicked_head_row))
        return press_action::clear_selection;
    return press_action::cell_click;
}

int border_column(int x, const std::vector<int>& lefts)
{
    int found = 0;
    // With left edges 0, 50 and 120, x = 47 lies in 46..49 and gives column 2. Column 1 is not
    // tested, having no border on its left. The loop runs on after a hit, so of two columns with
    // the same left edge the later one wins.
    for (std::size_t i = 1; i < lefts.size(); ++i)
        if (x >= lefts[i] - 4 && x <= lefts[i] - 1) found = static_cast<int>(i) + 1;
    return found;
}

cell_operation on_cell(const std::string& id, int button, bool administration_running,
                       bool remark_booked)
{
    const bool left = button == 1;
    if (one_of(id, {"posthoeveelheid", "postinlichting", "postproductie"}))
        return cell_operation::quantity;
    if (id == "inuitklappen") return cell_operation::fold_line;
    // Matches any column with "tekst" in its name, so it has to come after the exact names that
    // must not be caught by it.
    if (id.find("tekst") != std::string::npos)
        return left ? cell_operation::text_selection : cell_operation::start_cell;
    if (id == "postnr" && left && administration_running && remark_booked)
        return cell_operation::administration_remark;
    // These columns react to the left button only; a right press falls through to start_cell at
    // the end.
    if (left) {
        if (id == "vgselect") return cell_operation::toggle_vgselect;
        if (id == "postvast") return cell_operation::toggle_vast;
        if (id == "kpklaar") return cell_operation::toggle_kpklaar;
        if (id == "kpcontroleerbaar") return cell_operation::toggle_kpcontrole;
        if (id == "tariefstam") return cell_operation::store_tariff;
    }
    if (id == "formversie") return cell_operation::version_picker;
    if (id.find("defi") != std::string::npos)
        return left ? cell_operation::deficode : cell_operation::text_column_only;
    return cell_operation::start_cell;
}

quantity_dialog on_quantity(const xbase::table& t, int x_in_column)
{
    const std::string code = field(t, "indicatief");
    const std::string suffix = suffix_of(t);
    const std::string excel = t.has_field("excelname") ? trimmed(t, "excelname") : "";
    const std::string formula = t.has_field("formule") ? text::alltrim(field(t, "formule")) : "";
    if (suffix == "CC")
        return !excel.empty() || !formula.empty() ? quantity_dialog::formula_with_variables
                                                  : quantity_dialog::none;
    // `p`: the first six characters are all filled, a complete item number. `z` below: the sixth
    // is '0', a main item.
    const bool p = text::len(text::alltrim(text::left(code, 6))) == 6;
    const bool first_text = suffix == "00" && t.get("regelnr").as_number() == 1;
    const bool z = code.size() > 5 && code[5] == '0';
    if (((p && !first_text) || (first_text && !(p && z))) && suffix < "99") {
        const bool own_formula =
            !excel.empty() && excel != "|1" && excel != "|2" && !excel.starts_with('N');
        if (own_formula) return quantity_dialog::informative_formula;
        if (!formula.empty()) return quantity_dialog::formula_with_variables;
        return quantity_dialog::none;
    }
    // Only the first ten pixels of the cell (0 to 9) react; a click further right opens nothing.
    if (!excel.empty() && x_in_column < 10) return quantity_dialog::update_links;
    return quantity_dialog::none;
}

bool toggle_vgselect(xbase::table& t)
{
    // Copied before the walk, because the fields read inside the test belong to whichever row the
    // walk has reached.
    const std::string code = field(t, "indicatief"), package = field(t, "wpakket");
    return toggle_rows(t, "vgselect", true, [&] {
        return field(t, "indicatief") == code && field(t, "wpakket") == package;
    });
}

bool toggle_vast(xbase::table& t)
{
    const std::string code = field(t, "indicatief");
    return toggle_rows(t, "vast", false, [&] {
        const double n = t.get("regelnr").as_number();
        return field(t, "indicatief") == code && (n == 0 || n == 1);
    });
}

bool toggle_kpklaar(xbase::table& t, const std::string& username, const text::date& today)
{
    const std::string code = field(t, "indicatief"), package = field(t, "wpakket");
    const long clicked = t.recno();
    if (!toggle_rows(t, "kpklaar", true, [&] {
            return field(t, "indicatief") == code && field(t, "wpakket") == package;
        }))
        return false;
    // Back on the clicked row, the field now holds the new value, which decides whether user and
    // date are filled in or blanked.
    t.go(clicked);
    const bool done = t.get("kpklaar").as_logical();
    if (t.has_field("kpuser"))
        t.set("kpuser", value(done ? text::left(text::substr(username, 4), 25) : std::string()));
    if (t.has_field("kpdatum")) t.set("kpdatum", value(done ? today.dmy() : std::string()));
    return true;
}

bool toggle_kpcontrole(xbase::table& t)
{
    const std::string code = field(t, "indicatief"), main = field(t, "hoofdcode");
    return toggle_rows(t, "kpcontrole", true, [&] {
        return field(t, "indicatief") == code && field(t, "hoofdcode") == main;
    });
}

void extend_item_selection(xbase::table& t, std::string& selstart, std::string& selend,
                           const std::function<std::string(const xbase::table&)>& key)
{
    xbase::position_guard back(t);
    t.clear_filter();
    const std::string clicked = key(t);
    // A click after the start moves the end, also when it lies inside the selection: the end then
    // moves up and the rows below it are deselected by the last loop. A click on or before the
    // start moves the start.
    if (xbase::compare_machine(clicked, selstart) > 0) {
        // The last row of the clicked group: the row before the next head row.
        std::string last = clicked;
        for (t.skip(); !t.eof() && t.get("regelnr").as_number() != 0; t.skip())
            last = key(t);
        selend = last;
    } else {
        for (; !t.bof() && t.get("regelnr").as_number() != 0; t.skip(-1)) {
        }
        if (t.bof()) t.go_top();
        selstart = key(t);
    }
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string k = key(t);
        const bool in = trimmed(t, "bestekdeel") == "23" &&
                        xbase::compare_machine(k, selstart) >= 0 &&
                        xbase::compare_machine(k, selend) <= 0;
        // Written only where the value differs, so rows that keep their state are not touched.
        if (t.get("selected").as_logical() != in) t.set("selected", value(in));
    }
}

double_click on_double_click(const xbase::table& t, const locals& l, bool administration_running,
                             bool v_isbestek)
{
    const std::string part = trimmed(t, "bestekdeel");
    const std::string code = text::rtrim(field(t, "indicatief"));
    const std::string suffix = suffix_of(t);
    const double line = t.get("regelnr").as_number();
    // Comes before everything else, so a read-only document gets no action from a double-click,
    // not even `back`.
    if (l.isreadonly || !l.s_tari_aut) return double_click::nothing;
    if (part == "23" && t.get("defisel").as_number() == 2) return double_click::choose_deficode;
    if ((one_of(part, {"05", "06", "32", "38"}) && !administration_running) ||
        (one_of(part, {"10", "11", "21"}) && v_isbestek && !administration_running))
        return double_click::ask_new_paragraph;
    if (one_of(part, {"42", "44", "46", "48", "68"})) return double_click::new_paragraph;
    // Every path for part 23 returns inside this block; `back` below is left for other parts,
    // including those above whose extra conditions failed, such as part 10 while the
    // administration runs.
    if (part == "23") {
        const bool notice = text::len(code) == 9;
        if (suffix == "CC" && trimmed(t, "aard_regel") == "O")
            return double_click::surcharge_element;
        if ((suffix == "00" || notice) && (line == 0 || line == 1))
            return double_click::add_command;
        if (suffix == "QQ" || suffix == "ZZ" || notice || code.empty())
            return double_click::add_command;
        return double_click::nothing;
    }
    if (part == "30" && v_isbestek) return double_click::new_provision;
    return double_click::back;
}

std::string paragraph_part(const std::string& part, const locals& l)
{
    return part == "10" && l.s_versie < 2005 ? "11" : part;
}

} // namespace tarnok::mouserouting
