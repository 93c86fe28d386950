/*
 * Takes a typed key through a fixed series of gates and then to the input that handles it.
 * `invoer` moves the table to the caret's record, lets `refused_by_line` reject locked lines,
 * removes a pending selection and opens the undo action; `dispatch` then picks cell, title or text
 * input, or refusal. The methods read the table's current row rather than receive a line, so the
 * record must be right before each of them runs. A key that is not taken has its undo action
 * dropped at the end.
 */
#include "window/editor/editor.h"

#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/editor/line_text.h"
#include "window/editor/row_fields_p.h"

namespace tarnok {

namespace {

using namespace editor_rows;

const std::string risk_marker = "<<risico-tabel>>";

// A snapshot of the current row for the `line_text` functions. `indicatief` and `tekst` keep their
// trailing blanks, while part and kind are trimmed for comparison.
line_text::line line_of(const xbase::table& t)
{
    return {trimmed(t, "bestekdeel"), field(t, "indicatief"), t.get("regelnr").as_number(),
            trimmed(t, "aard_regel"), field(t, "tekst")};
}

// Whether the administration has booked production on the variation of `item`: its
// record under tag `pd` (the item and "1") has a total.
bool variation_booked(xbase::table* admi, const std::string& item)
{
    // Without the table, the tag or the field the answer is no, so the line stays open for typing.
    if (!admi || !admi->has_tag("pd") || !admi->has_field("totaal")) return false;
    const xbase::position_guard keep(*admi);
    admi->set_order("pd");
    return admi->seek(xbase::value(item + "1")) && admi->get("totaal").as_number() != 0;
}

// The upper-case form of a character key (its code page 1252 code).
int upper_key(int key)
{
    // Function keys have codes below 1 and pass unchanged, as do the control keys that fall within
    // the character range.
    if (key < 1 || key > 255 || key == keys::del || key == keys::tab || key == keys::enter ||
        key == keys::backspace)
        return key;
    const std::string up =
        text::to_cp1252(text::upper(text::from_cp1252(std::string(1, char(key)))));
    // 'a' (97) becomes 'A' (65); a character whose upper-case form is not exactly one code keeps
    // its own.
    return up.size() == 1 ? static_cast<unsigned char>(up[0]) : key;
}

} // namespace

// The key is passed by reference because one case uses it up: deleting the risk marker sets it to
// `keys::none` and returns false, after which `dispatch` reports it as taken.
bool editor::refused_by_line(int& key)
{
    xbase::table& t = host_.document();
    const locals& l = host_.settings();
    const editor_switches sw = host_.switches();
    const std::string part = trimmed(t, "bestekdeel");
    const std::string code = field(t, "indicatief");
    const std::string code_trim = text::rtrim(code);
    const std::string suffix = line_text::suffix(code);
    const double line = t.get("regelnr").as_number();
    const bool heading_char_blank = code.size() > 5 && code[5] == ' ';
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;

    if ((code_trim.empty() && line == 1) || part == "22" ||
        (one_of(part, {"10", "11", "21", "30"}) && !sw.v_isbestek))
        return true;
    if (part == "23" && line == 0 && l.fold_romp != 5) return true;
    if (part == "23" && !sw.v_isbestek && !calculation_only && suffix >= "00" && suffix <= "99" &&
        !heading_char_blank && (suffix != "00" || line > 1))
        return true;
    if (part == "23" && code.starts_with("99 ") && sw.isbudget) return true;
    if (suffix == "QQ" || suffix == "ZZ") return true;
    if (suffix == "VG" && l.fold_mode != "VGPL") return true;
    if (part == "60" && (line == 0 || trimmed(t, "versie_rb") == "1")) return true;
    if (part == "27" || part == "29") {
        // An empty code is refused before the administration is asked; otherwise the period key is
        // "20" followed by the first six characters of the code.
        if (line == 0) return true;
        if (suffix == "00" && (code_trim.empty() || host_.getadmi().istermijnlocked(
                                                        "20" + text::left(code, 6), "notalk")))
            return true;
    }
    if (one_of(part, {"42", "44", "46"})) {
        if (line == 0 && text::alltrim(text::substr(code, 7, 2)).empty()) return true;
        const std::string tekst = field(t, "tekst");
        // The marker behaves as one character. At position 5 its 16 characters fill columns 5 to
        // 20: backspace at columns 6 to 21 or delete at 5 to 20 removes it whole, and other keys
        // at 6 to 20 are refused, so it can never be broken up by typing.
        if (const long p = text::at(risk_marker, tekst); p > 0) {
            const int column = host_.caret_column();
            const long n = static_cast<long>(risk_marker.size());
            if ((key == keys::backspace && column >= p + 1 && column <= p + n) ||
                (key == keys::del && column >= p && column <= p + n - 1)) {
                t.set("tekst", xbase::value(text::stuff(tekst, p, n, "")));
                host_.set_caret_column(static_cast<int>(p));
                invoertekst(keys::f2);
                key = keys::none;
            } else if (column > p && column < p + n) {
                return true;
            }
        }
    }
    // Booked production locks only the text column here; other columns of the variation pass this
    // test.
    if (part == "23" && l.fold_mode == "ADMI" && l.s_admin && trimmed(t, "versie_rb") == "*" &&
        host_.editing_text_column() && variation_booked(host_.admi_table(), text::left(code, 6)))
        return true;
    return false;
}

// The first rule that fits decides, so the order counts: general refusals precede the rules per
// part and suffix, and what no rule catches is ordinary text.
editor::route editor::dispatch(int key)
{
    xbase::table& t = host_.document();
    const locals& l = host_.settings();
    const editor_switches sw = host_.switches();
    const std::string part = trimmed(t, "bestekdeel");
    const std::string code = field(t, "indicatief");
    const std::string suffix = line_text::suffix(code);
    const double line = t.get("regelnr").as_number();
    const std::string main = trimmed(t, "hoofdcode");
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;

    if (key == keys::none) return route::taken;
    if (code.starts_with("900") && sw.issap) return route::refused;
    // Other columns leave here, so none of the text rules below apply to them.
    if (!host_.editing_text_column()) return route::cell;
    // Compared on exactly six characters, blanks included: "91    " is the heading alone and does
    // not match "911010".
    if (!calculation_only && part == "23" && suffix == "00" && (line == 0 || line == 1) &&
        one_of(code.substr(0, 6), {"9     ", "91    ", "918880", "919990", "929990", "939990",
                                   "949990", "95    ", "96    "}))
        return route::refused;
    if (key == keys::escape) return route::refused;
    if (!(part == "23" && (line == 0 || line == 1) && l.fold_all == 3) &&
        host_.caret_column() < controlexpos())
        return route::refused;
    if (line == 0) return code.size() > 5 && code[5] == ' ' ? route::refused : route::title;
    if (part == "23" && t.get("defisel").as_number() == 2) return route::refused;
    if (part == "80") return route::title;
    if (suffix == "CC") {
        // The element is looked up only when the switch is on. A lock never touches kinds "W" and
        // "O" unless `level` is set, because `level` is tested first.
        const bool locked = sw.istarieftekstnietaanpassen &&
                            host_.getdata().zoekelement(t.get("calcset").as_number(),
                                                        trimmed(t, "nivo"), field(t, "hoofdcode"));
        if (l.level) return locked ? route::refused : route::text;
        const std::string kind = trimmed(t, "aard_regel");
        if (kind == "W") return route::text;
        if (kind == "O") return route::title;
        return locked ? route::refused : route::title;
    }
    if (part == "60") {
        // Tested before the kind, so these opening lines accept a title even where kinds "0" and
        // "1" are closed without `isbasis`.
        if (line == 1 &&
            (code.starts_with("47") || code.starts_with("62") || code.starts_with("70")))
            return route::title;
        const std::string kind = trimmed(t, "aard_regel");
        if ((kind == "0" || kind == "1") && !l.isbasis) return route::refused;
        return route::text;
    }
    if (suffix == "KP") return main.size() <= 2 ? route::title : route::text;
    if (suffix == "VG") return route::text;
    if (suffix == "FF" || ((part == "27" || part == "29") && line == 999)) return route::refused;
    if (line == 1 && l.fold_all == 3 && part == "23") return route::title;
    if (line == 1 && part == "23" && code.starts_with("91") && text::rtrim(code).ends_with("00") &&
        text::substr(field(t, "hoofdcode"), 5, 2) != "99")
        return route::title;
    return route::text;
}

// Returns whether the key was taken, which is not always whether text changed: the administration
// pass-over and the F3 keys also return true.
bool editor::invoer(int key, bool no_redraw, bool pasting, bool replacing)
{
    xbase::table& t = host_.document();
    const locals& l = host_.settings();
    // All later tests read the current record, so this has to come before them.
    t.go(host_.screen_line_record());
    const std::string mode = l.fold_mode;
    if (l.isreadonly || (!l.s_tari_aut && (mode == "BSTK" || mode == "CALC"))) return false;
    if (!host_.editing_new_entry() && refused_by_line(key)) return false;

    host_.wiscursor();
    const bool text_column = host_.editing_text_column();
    const std::string part = trimmed(t, "bestekdeel");
    if (text_column) {
        const text_selection sel = host_.selection();
        if (sel.pending()) {
            // A caller that is already replacing has its own undo step, so none is opened here.
            // The start key of the selection supplies the part (first two characters) and the item
            // (next six).
            if (!replacing && part != "40") {
                host_.undo_step(key == keys::del || key == keys::backspace ? "Selectie wissen"
                                                                           : "Selectie vervangen");
                host_.undo_action("WISTEKST", sel.seltop.substr(0, 2),
                                  sel.seltop.size() > 2 ? sel.seltop.substr(2, 6) : "");
            }
            selectiewissen(true);
            invoertekst(keys::f2);
            host_.zetcursor();
            // Deleting the selection is all that delete or backspace had to do; as `keys::none`
            // the key removes no further character. `replacing` then keeps the typing from opening
            // a second undo action.
            if (key == keys::del || key == keys::backspace) key = keys::none;
            replacing = true;
        }
        host_.clear_selection();
    }
    const std::string suffix = line_text::suffix(field(t, "indicatief"));
    if (l.s_admin && !one_of(part, {"27", "29", "60"}) && text_column &&
        trimmed(t, "versie_rb") != "*" && suffix != "OA") {
        // The key is passed over; the caret, hidden above, comes back.
        if (!no_redraw) host_.zetcursor();
        return true;
    }
    // Opened before the key does its work, so that a refusal further on can simply drop it.
    if (!replacing && text_column)
        host_.undo_action(pasting ? "PLAKTEKST" : "INTYPEN", part, field(t, "indicatief"));
    if (key == '@' && host_.caret_column() == 1 && part != "23" && !l.showaanwijzing) {
        // Changing the view may move the table, so the record is remembered and restored before
        // typing goes on.
        const long here = t.recno();
        host_.mychangeview("Aanwijzingen CROW");
        t.go(here);
    }
    if (key == keys::f3 || key == keys::ctrl_f3) {
        host_.sheet_invoer(key);
        return true;
    }

    bool taken = false;
    switch (dispatch(key)) {
    case route::taken:
        taken = true;
        break;
    case route::refused:
        break;
    case route::cell:
        taken = host_.sheet_invoer(key);
        break;
    case route::title:
        taken = invoertitel(key);
        break;
    case route::text:
        taken = invoertekst(key);
        break;
    }
    if (!taken) host_.undo_drop();
    // Runs for refused keys too, but only after typing in the text column.
    if (text_column) regel00gelijkaan01();
    if (taken) {
        host_.column_changed();
        host_.window_changed();
    }
    // With `no_redraw` the caret stays hidden, and the caller has to bring it back.
    if (!no_redraw) {
        host_.geencursor(false);
        host_.zetcursor();
    }
    return taken;
}

bool editor::invoertitel(int key)
{
    xbase::table& t = host_.document();
    const std::string part = trimmed(t, "bestekdeel");
    const std::string code = field(t, "indicatief");
    // Enter on such a title adds nothing; it moves the caret to the start of the line below.
    if (key == keys::enter && t.get("regelnr").as_number() == 0 && part != "23") {
        host_.scm_cursoromlaag();
        host_.set_caret_column(1);
        return true;
    }
    const std::string paragraph = code.substr(0, 2);
    // Standard paragraphs keep their titles. The comparison is on two characters: in part "11"
    // paragraph "06" is refused and "07" is open.
    if ((part == "10" && paragraph <= host_.switches().last_paragraaf_10) ||
        (part == "11" && paragraph <= "06") || (part == "21" && paragraph <= "02"))
        return false;
    // Titles outside parts "23" and "80" are stored in capitals, whatever was typed.
    if (part != "23" && part != "80") key = upper_key(key);
    host_.scm_invoer(key);
    // The tariff is worked out after the input has handled the key, so a change to the line is
    // already in.
    if (line_text::suffix(code) == "CC") host_.sheet_berekentarief();
    host_.window_changed();
    return true;
}

// Reports every key as taken. It is also called with F2 after the risk marker or a selection has
// been removed directly from the table.
bool editor::invoertekst(int key)
{
    host_.scm_invoer(key);
    return true;
}

// `dispatch` uses this column as the lower bound for typing. The result depends on the current row
// and the caret, so it must be asked again after either moves.
int editor::controlexpos() const
{
    return line_text::controlexpos(line_of(host_.document()), host_.caret_column(),
                                   host_.settings().isbasis);
}

std::string editor::bepaalinvultekst() const
{
    return line_text::bepaalinvultekst(line_of(host_.document()));
}

std::string editor::tekst2afdruk(bool keep_breaks) const
{
    return line_text::tekst2afdruk(line_of(host_.document()), host_.settings().isbasis,
                                   keep_breaks);
}

} // namespace tarnok
