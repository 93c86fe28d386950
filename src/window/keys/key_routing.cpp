/*
 * Turns a key code, its shift state and the fields of the current row into an operation, and runs
 * the two commands that change a line's opmaakcode. leaving_code and row_selection_step rewrite a
 * key into codes that dispatch knows, such as -9 or 147, so they belong before it. dispatch only
 * picks an action; toggle_format and page_break write to the table. Nothing is kept here between
 * calls.
 */
#include "window/keys/key_routing.h"

#include "document/document_table.h"
#include "platform/text/strings.h"

namespace tarnok::keyrouting {

namespace {

bool one_of(const std::string& s, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (s == v) return true;
    return false;
}
bool one_of(int code, std::initializer_list<int> values)
{
    for (int v : values)
        if (code == v) return true;
    return false;
}
std::string suffix_of(const std::string& indicatief)
{
    return text::right(text::rtrim(indicatief), 2);
}
// Blanks at either end of the first six characters make the number too short: "310120AB" passes,
// "3101  ZZ" leaves four characters and fails.
bool full_item_number(const std::string& indicatief)
{
    return text::len(text::alltrim(text::left(indicatief, 6))) == 6;
}
bool with_ctrl(int shift)
{
    return shift >= 2;
}
bool plain_or_shift(int shift)
{
    return shift == 0 || shift == 1;
}

std::string field(const xbase::table& t, std::string_view name)
{
    return t.get(name).as_string();
}
std::string trimmed(const xbase::table& t, std::string_view name)
{
    return text::rtrim(field(t, name));
}

// "1" on a blank or "0", a blank otherwise: the page-break mark of a line.
void flip_mark(xbase::table& t)
{
    const std::string code = text::alltrim(field(t, "opmaakcode"));
    t.set("opmaakcode", xbase::value(std::string(code.empty() || code == "0" ? "1" : " ")));
}

} // namespace

bool ends_key(action a)
{
    return a == action::add_item_or_dblclick || a == action::add_item;
}

// In dispatch -9 ends as no action. In the text column of part 23 without a window editor, Tab (9)
// becomes -9 while Enter (13) passes unchanged.
int leaving_code(int code, bool in_text_column, bool window_editor, const std::string& part)
{
    if (code != 9 && code != 13) return code;
    if (!in_text_column || window_editor) return -9;
    if (code == 9 && one_of(part, {"23", "27", "29", "60", "80"})) return -9;
    return code;
}

bool row_selection_step(int& code, int& shift, bool row_selection)
{
    if (!row_selection) return false;
    // Delete is rewritten before the list is tested: 7 becomes 147 with shift 2, is found in the
    // list and keeps the selection, and dispatch then gives delete_command.
    if (code == 7) {
        code = 147;
        shift = 2;
    }
    return !one_of(code, {5, 24, 18, 3, 147});
}

// The first row that matches wins, so the order is part of the rules: narrow cases stand above
// broad ones that share their code. A row whose conditions fail lets the key fall through, and a
// key without a match gives none.
action dispatch(const key_context& k)
{
    const int c = k.code;
    const std::string& part = k.bestekdeel;
    const std::string suffix = suffix_of(k.indicatief);
    const bool calc_line = k.indicatief.find("CC") != std::string::npos;
    const bool package = text::rtrim(k.aard_regel) == "W";

    if (c == 2 && with_ctrl(k.shift) &&
        (one_of(part, {"05", "06", "32", "38", "42", "44", "46", "48", "60", "68"}) ||
         k.tariffs_fixed))
        return action::format_toggle;
    if (c == 12 && with_ctrl(k.shift)) {
        if (k.regelnr > 0 && !text::alltrim(k.indicatief).empty() &&
            !one_of(part, {"22", "23", "39", "40", "80"}))
            return action::toggle_rule;
    }
    if (c == 11 && with_ctrl(k.shift)) return action::none;
    if ((c == 13 || c == 32) && part == "23" && k.defisel == 2) return action::choose_deficode;
    // Must come before the row that types codes from 32 up, which also accepts Shift and would
    // enter the digit as text.
    if (c >= 49 && c <= 57 && k.shift == 1) return action::extend_selection;
    if ((c == '{' || c == '}') && part == "23") return action::none;
    const bool may_add = !k.administration && !k.read_only;
    if (c == 13 && k.regelnr == 0 &&
        (part == "23" || part == "30" || suffix == "ZZ" || text::alltrim(suffix).empty()) &&
        may_add)
        return action::add_item_or_dblclick;
    if (c == 13 && part == "23" && suffix == "ZZ" && may_add) return action::add_item;
    if (c == 148 && with_ctrl(k.shift)) return action::type_tab;
    if (c == 9) return one_of(part, {"23", "60"}) ? action::none : action::type_tab;
    if (c == 27) return action::type;
    // Enter on a line with "CC" that is not of kind "W" is held back here, so that the estimate
    // row below can turn it into add_tariff. Outside the estimate a plain Enter that gets this far
    // ends as none.
    if ((c == 7 || c == 127 || (c == 13 && (!calc_line || package))) && plain_or_shift(k.shift) &&
        !k.row_selection)
        return action::type;
    if (c >= 32 && plain_or_shift(k.shift)) return action::type;
    if (c == -1) return action::type;
    if (c == 4 && with_ctrl(k.shift) && full_item_number(k.indicatief)) return action::take_price;
    if (one_of(c, {2, 26, 1, 6, 5, 24, 141, 145, 18, 3, 30, 31}) && !k.new_entry_open)
        return action::move_caret;
    if ((c == ctrl_end || c == ctrl_home) && with_ctrl(k.shift) && !k.new_entry_open)
        return action::move_caret;
    if ((c == 4 || c == 19) && !(c == 19 && k.caret_at_column_1 && k.new_entry_open))
        return action::move_caret;
    if (c == 22 && k.shift == 0) return action::toggle_insert;
    if (c == -4) return action::next_view;
    if (c == -2 || (c == 96 && with_ctrl(k.shift))) return action::type;
    // Collects the remaining negative codes, -9 among them; -1, -2 and -4 have rows of their own
    // that must stay above.
    if (c < 0) return action::none;
    if (c == 13 && with_ctrl(k.shift) && full_item_number(k.indicatief))
        return action::add_free_package;
    if (c == 147 && (with_ctrl(k.shift) || k.row_selection)) return action::delete_command;
    if (c == 146 && with_ctrl(k.shift)) return action::add_command;
    const bool estimate = k.fold_mode == "CALC" && !k.administration;
    if (estimate &&
        ((c == 20 && with_ctrl(k.shift) && part == "23" && full_item_number(k.indicatief)) ||
         (c == 13 && calc_line && !package)))
        return action::add_tariff;
    if (estimate && c == 23 && with_ctrl(k.shift) && part == "23" &&
        full_item_number(k.indicatief))
        return action::add_work_package;
    // Ctrl+Enter on an item's row of the estimate adds a free package as Ctrl+M does;
    // everywhere else it is the hard page break.
    if (c == 10 && with_ctrl(k.shift) && k.fold_mode == "CALC" && part == "23" &&
        full_item_number(k.indicatief))
        return action::add_free_package;
    if (c == 10) return action::page_break;
    return action::none;
}

int format_bits(const std::string& opmaakcode)
{
    if (opmaakcode.empty()) return 0;
    const char c = opmaakcode[0];
    if (c == 'V') return 2;
    if (c == '1') return 1;
    if (c == 'L' || c == '0' || c == ' ') return 0;
    // The cast keeps characters above 127 from becoming negative. Combined formats come back this
    // way: bold with italic is stored as the character 6 and read as 6.
    return static_cast<unsigned char>(c);
}

std::string format_char(int bits)
{
    // No bits left reads back as 0; "0" keeps a control character out of the field.
    return bits == 0 ? std::string("0") : std::string(1, static_cast<char>(bits));
}

bool toggle_format(xbase::table& t, int shift)
{
    const std::string part = trimmed(t, "bestekdeel");
    const std::string code = field(t, "indicatief");
    // The six pairs left out of part 60 are the ones add_command_target treats as registration
    // rows.
    const bool plan_part =
        one_of(part, {"42", "44", "46", "48", "68"}) ||
        (part == "60" && !one_of(code.substr(0, 2), {"10", "15", "20", "47", "62", "70"}));
    if (plan_part) {
        if (t.get("regelnr").as_number() <= 0 || text::alltrim(code).empty()) return false;
        const int bit = shift == 2 ? 8 : shift == 1 ? 4 : 2;
        // Exclusive or flips one bit and leaves the others. "V" is 2; with shift 1 it becomes 6,
        // and a second time 2 again, now stored as the character 2, which format_bits reads like
        // "V".
        t.set("opmaakcode", xbase::value(format_char(format_bits(field(t, "opmaakcode")) ^ bit)));
        return true;
    }
    if (one_of(part, {"05", "06", "32", "38"})) {
        const bool bold = trimmed(t, "opmaakcode") == "V";
        t.set("opmaakcode", xbase::value(std::string(bold ? " " : "V")));
        return true;
    }
    return false;
}

// The refusals come before the pointer moves, so a returned message means the table is untouched.
// An empty result does not prove that a mark was set: there may have been no next row to carry it.
std::string page_break(xbase::table& t, const locals& l, bool& generated_row_skipped)
{
    generated_row_skipped = false;
    const std::string part = trimmed(t, "bestekdeel");
    if (l.isreadonly) return "U heeft geen rechten om dit bestek te muteren.";
    if (l.fold_all == 3 && part == "23")
        return "In de inschrijvingsstaat kan geen harde pagina opgenomen worden.";
    if (!l.s_tari_aut) return "Dit bestek is gefixeerd.";

    const long here = t.recno();
    const std::string suffix = suffix_of(field(t, "indicatief"));
    if (part == "23" && (suffix == "QQ" || suffix == "ZZ")) {
        t.skip();
        generated_row_skipped = true;
        if (t.eof()) {
            t.go(here);
            return {};
        }
    }
    const std::string row_part = trimmed(t, "bestekdeel");
    const std::string code = field(t, "indicatief");
    if (row_part == "60") {
        t.set("opmaakcode", xbase::value(format_char(format_bits(field(t, "opmaakcode")) ^ 1)));
    } else if (trimmed(t, "opmaakcode") == "L") {
        // A row marked "L" keeps its code; the mark goes to the row after it, if there is one.
        t.skip();
        if (!t.eof()) flip_mark(t);
    } else {
        const long row = t.recno();
        // How many characters of the code name the paragraph or item. For part 23 and code
        // "310120AB" the search is for "23310120", and the mark goes on the row after the one
        // found. With 0 the current row takes it.
        std::size_t prefix = 0;
        if (one_of(row_part, {"05", "10", "11", "21", "32", "38"})) prefix = 2;
        if (one_of(row_part, {"23", "30"})) prefix = 6;
        bool found = true;
        if (prefix > 0) {
            found = document::seek_row(t, row_part + code.substr(0, prefix));
            if (found) t.skip();
            found = found && !t.eof();
        }
        // After a failed search or at the end of the table, the mark falls back to the row itself.
        if (!found) t.go(row);
        flip_mark(t);
    }
    t.go(here);
    return {};
}

std::string next_view(const locals& l, bool iskeet)
{
    if (l.fold_mode != "ADMI") return l.fold_all == 1 ? "inschrijfstaat" : "hoofd- en deficodes";
    // Tested before fold_all, so it holds at any fold_all; the cases below need 3.
    if (l.fold_romp == 7) return "inschrijfprijzen";
    if (l.fold_all != 3) return {};
    switch (l.fold_romp) {
    case 2:
        return "weekrapport";
    case 3:
        return "gewijzigde inschrijfprijzen";
    case 4:
        if (l.admi_isrisico && !iskeet)
            return l.admi_isrisicoraam ? "risicoregeling raambestek" : "risicoregeling";
        return "budgetten administratie";
    case 5:
        return "budgetten administratie";
    case 6:
        return "admiwerkbeschrijvingen";
    default:
        return {};
    }
}

add_target add_command_target(const key_context& k, const locals& l)
{
    // Part and first two characters in one text: "60" and "1503" give "6015". These rows are
    // settled before the modes are looked at, so they win in administration as well.
    const std::string where = k.bestekdeel + k.indicatief.substr(0, 2);
    if (one_of(where, {"6010", "6015", "6020"})) return add_target::registration_more_less;
    if (one_of(where, {"6047", "6062"})) return add_target::registration_transfer;
    if (where == "6070") return add_target::registration_drawing;
    const bool admi = l.fold_mode == "ADMI";
    if ((k.administration || admi) && l.fold_romp >= 3) return add_target::daily_report;
    if (k.administration && admi) return add_target::variation;
    if (k.administration && (l.fold_mode == "BSTK" || l.fold_mode == "CALC"))
        return add_target::nothing;
    // The size test comes first because it guards the read of the sixth character.
    const bool item_row =
        k.bestekdeel == "23" && k.indicatief.size() > 5 && k.indicatief[5] != ' ';
    if (l.iskeuringsplan && l.fold_mode == "KEUR" && item_row) return add_target::inspection_row;
    if (l.isvgplan && l.fold_mode == "VGPL" && item_row) return add_target::plan_row;
    if (k.bestekdeel == "23") return add_target::item;
    return add_target::dblclick;
}

} // namespace tarnok::keyrouting
