// Key input into the rich text of the current line: protection, placeholders, field
// limits, pending formats, tab stops and indents, copying, and what is drawn afterwards.
#include "document/document_table.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tarnok {

namespace {

// The character at position p (from 0) of the text; empty beyond it.
std::string char_at(const std::string& s, long p)
{
    // Positions here count from 0 while text::substr counts from 1, hence p + 1. Callers look one
    // place before the caret, so p can be -1; the empty string returned then matches no character
    // they test for.
    return p < 0 ? std::string() : text::substr(s, p + 1, 1);
}

bool one_of(const std::string& value, std::initializer_list<const char*> set)
{
    return std::any_of(set.begin(), set.end(), [&](const char* v) { return value == v; });
}

bool heading_23(const record_view& r)
{
    return r.part() == "23" && r.ind(6) == ' ' && !one_of(r.position(), {"OA", "OB", "OC"});
}

bool tender_row_gni(const record_view& r)
{
    return r.part() == "40" && one_of(text::alltrim(r.raw("code_hvh")), {"g", "n", "i"});
}

} // namespace

// Tells whether the text at the control's current selection or caret may not be changed. It reads
// both the current table row and the control, so both must be on the same record, as invoer
// arranges. The tests run from the special rows to the general ones and the first that applies
// decides, so their order matters.
bool schermmanager::isvast()
{
    xbase::table& t = window_.document_table();
    const record_view r(t);
    const std::string part = r.part(), position = r.position(), item = r.item();
    const long regelnr = r.regelnr();
    const std::string defi = text::rtrim(r.raw("defi_inh"));
    const bool instruction = text::alltrim(r.raw("code_aanw")) == "A";
    // Decides for rows where only the fields between braces are open. A selection is refused as
    // soon as it contains a brace, since replacing it would break a field. Without a selection the
    // nearest brace to the left decides: in "ab{cd}ef" the caret at 4 meets "{" first and is open,
    // at 6 it meets "}" and is fixed, and at 1 it meets none and is fixed.
    auto field_test = [&] {
        const rtf::rich_edit& c = rtf_.control();
        if (c.sel_length() != 0) {
            const std::string s = c.sel_text();
            return s.find('{') != std::string::npos || s.find('}') != std::string::npos;
        }
        const auto colour = c.sel_format().colour;
        // Text already in the input colour is open wherever the braces stand, so the scan is
        // skipped.
        if (colour && long(colour->colorref()) == rtf_.kleur) return false;
        const std::string all = c.text();
        for (long p = c.sel_start() - 1; p >= 0; --p) {
            const std::string ch = char_at(all, p);
            if (ch == "}") return true;
            if (ch == "{") return false;
        }
        return true;
    };
    if (part == "22" || part == "50") return true;
    if (part == "60") return regelnr == 0 || field_test();
    if (part == "39" || part == "40") {
        const std::string code = text::alltrim(r.raw("code_hvh"));
        if (code.empty() || !one_of(code, {"t", "o", "p", "c", "n", "i", "k", "w", "g"}))
            return true;
        return regelnr != 0 && field_test();
    }
    if (part == "23") {
        if (position == "VG") return r.logical("vgselect");
        if (one_of(position, {"OA", "OB", "OC", "KP", "CC"})) return false;
        const std::string two = text::left(item, 2), six = text::left(item, 6);
        if (text::len(defi) == 2 &&
            (one_of(two, {"92", "93", "94"}) || one_of(six, {"918870", "919990", "918880"})))
            return true;
        // This is a string comparison: "07" passes, while "KP" does not, as letters sort after
        // digits. It comes before the instruction test, so a row with a three-character defi_inh
        // stays open even when code_aanw is "A".
        if (position <= "99" && text::len(defi) == 3) return false;
        if (instruction) return true;
        if (defi.find('9') != std::string::npos ||
            text::substr(r.raw("hoofdcode"), 5, 2) == "99" || r.ind(6) == ' ' || regelnr == 0)
            return false;
        return field_test();
    }
    if (regelnr == 0) {
        // The first two characters are compared as strings. With "09" in part 10 the row is fixed
        // when s_versie is 2004, but with 2005 it goes on to the instruction test below.
        const std::string first = text::left(r.indicatief(), 2);
        // `last_paragraaf_10()`: the fixed paragraphs of part 10 follow the catalogue year.
        if (part == "10" && window_.has_locals() &&
            first <= (window_.getlocals().s_versie >= 2005 ? "07" : "11"))
            return true;
        if ((part == "11" && first <= "06") || (part == "21" && first <= "02")) return true;
    }
    return instruction;
}

// Clears a placeholder around the caret so that typed or pasted text takes its place. It knows
// three cases: the caret just after "{" with five dots following, the caret just after "{.....",
// and the caret on a dot within a longer run. The caret ends where the placeholder began.
void schermmanager::ispuntjes()
{
    rtf::rich_edit& c = rtf_.control();
    const long length = c.sel_length();
    long at = c.sel_start();
    const std::string s = c.text();
    bool removed = false;
    auto remove = [&](long from, long count) {
        c.select(from, count);
        c.replace_selection("");
        removed = true;
    };
    if (char_at(s, at - 1) == "{" && text::substr(s, at + 1, 5) == ".....") {
        remove(at, 5);
    } else if (at > 5 && text::substr(s, at - 5, 6) == "{.....") {
        // The caret stood behind the five dots, so it moves back with them; otherwise the later
        // steps would look five places too far.
        remove(at - 5, 5);
        at -= 5;
    } else if (char_at(s, at) == ".") {
        long from = at, to = at;
        while (char_at(s, from - 1) == ".")
            --from;
        while (char_at(s, to) == ".")
            ++to;
        // One or two dots count as ordinary punctuation and stay. In "a....b" with the caret at 3
        // the run goes from 1 up to 5, so four dots go and the caret lands at 1.
        if (to - from >= 3) {
            remove(from, to - from);
            at = from;
        }
    }
    const std::string now = c.text();
    // The text is read again because the dots may be gone by now. Asterisks that fill the whole
    // rest of the field go too: "{.....**}" becomes "{**}" and then "{}". If anything but "}"
    // follows them, they stay.
    if (char_at(now, at - 1) == "{") {
        long end = at;
        while (char_at(now, end) == "*")
            ++end;
        if (end > at && char_at(now, end) == "}") {
            remove(at, end - at);
        }
    }
    // The old selection is put back only if nothing was removed; after a removal its length would
    // cover other characters.
    c.select(at, removed ? 0 : length);
}

// Looks up the typed run `reeks` in the autocorrection list and replaces it in the text on an
// exact match. It runs before the space, full stop or line break goes in, so the run still ends at
// the caret. The result is false on every path; the effect lies in the text and in `reeks`.
bool schermmanager::controlereeks(int)
{
    const grid_globals& g = window_.global;
    if (!g.autocorrectie) return false;
    if (text::len(reeks) <= 1) return false;
    bool possible = false;
    const std::pair<std::string, std::string>* match = nullptr;
    for (const auto& pair : g.acl) {
        if (pair.first == reeks) {
            match = &pair;
            break;
        }
        // An entry may contain spaces. While the run is the beginning of a longer entry it is
        // kept, so that the next word can complete it; otherwise it is dropped below.
        if (pair.first.starts_with(reeks)) possible = true;
    }
    if (match) {
        rtf::rich_edit& c = rtf_.control();
        const long n = long(text::len(reeks)), at = c.sel_start();
        // The run is replaced only if it really stands before the caret, which may have moved
        // since. With a run of 3 and the caret at 10, positions 7 to 9 are compared and then
        // selected.
        if (at >= n && text::substr(c.text(), at - n + 1, n) == reeks) {
            c.select(at - n, n);
            c.replace_selection(match->second);
        }
        reeks.clear();
    } else if (!possible) {
        reeks.clear();
    }
    return false;
}

// Checks the length of each field between braces and returns false at the first closed one that is
// too long. The nth "{" is paired with the nth "}". A maxvrij of digits only replaces both limits;
// blank or other content keeps the defaults.
bool schermmanager::invoercontrole(const std::string& maxvrij, const std::string& part)
{
    long closed = part == "39" || part == "40" ? 100 : 20, open = 500;
    const std::string limit = text::alltrim(maxvrij);
    if (!limit.empty() &&
        std::all_of(limit.begin(), limit.end(), [](unsigned char ch) { return std::isdigit(ch); }))
        closed = open = std::atol(limit.c_str());
    const std::string s = rtf_.control().text();
    for (long n = 1;; ++n) {
        const long from = text::at("{", s, n);
        if (from == 0) return true;
        const long to = text::at("}", s, n);
        // A field without a closing brace runs to the end of the text, gets the wider limit and
        // ends the check. In "ab{cdef" the brace is at 3 and the length is 7, so 4 characters
        // count.
        if (to == 0) return long(text::len(s)) - from <= open;
        // Both positions count from 1 and the braces do not count: "{abc}" gives 5 - 1 - 1 = 3.
        if (to - from - 1 > closed) return false;
    }
}

// Sets a tab stop at p. Number 0 adds one, and a number from 1 replaces that existing stop; a
// number beyond the count changes no stop. If there are no stops yet, p becomes the only one,
// whatever the number.
void schermmanager::tabzetten(double p, int number)
{
    rtf::rich_edit& c = rtf_.control();
    std::vector<double> tabs = c.sel_tabs().value_or(std::vector<double>{});
    if (tabs.empty())
        tabs = {p};
    else if (number == 0)
        tabs.push_back(p);
    else if (number <= int(tabs.size()))
        tabs[std::size_t(number - 1)] = p;
    // The numbers passed in refer to the order from left to right, and a moved stop may have
    // passed its neighbour.
    std::sort(tabs.begin(), tabs.end());
    c.set_sel_tabs(tabs);
}

// Turns a position on the ruler into one within the text column, by taking off where the text
// begins and a small correction. With value 300, the tree's width 100, column x 50, left margin 5
// and less 3, the result is 300 - 145 - 3 = 152.
double schermmanager::ruler_x(const std::string& value, int less) const
{
    const locals& l = window_.getlocals();
    const double surface = l.bestektree ? l.kantlijn : 0;
    const int tk = sheet_.tekstkolom;
    const double column_x =
        tk >= 1 && tk <= sheet_.kolomaantal ? sheet_.kolom[std::size_t(tk)]->x : 0;
    return text::val(value) - (surface + column_x - sheet_.margelinks) - less;
}

// Collects formats as bits in forceopmaak, with the list kind, font name or size kept beside them.
// Without a selection they wait for the next typed character; with one, or for a list (16),
// invoer(-1) applies them at once without inserting text.
void schermmanager::invoeropmaak(int action, const std::string& extra)
{
    forceopmaak |= action;
    if (!extra.empty() || action == 16) {
        if (action == 16) {
            forceopmaakopsomming = int(text::val(extra));
        } else if (action == 32) {
            forceopmaakfontname = extra;
            window_.toolbar_opmaak(1, false);
        } else {
            forceopmaakfontsize = extra;
        }
    }
    const tekstcursor& c = window_.cursor;
    if (action == 16 || c.sellength != 0) {
        if (c.sellength != 0) {
            // The undo step is recorded before the change, with the keys of the row that holds the
            // selection. The guard ends with this block, so the table is back on its old row when
            // invoer starts.
            xbase::table& t = window_.document_table();
            const xbase::position_guard keep(t);
            t.go(c.selrecno);
            const record_view r(t);
            window_.getundo().nieuweactie("INTYPEN", r.part(), r.indicatief());
        }
        invoer(-1);
    }
    window_.toolbar_opmaak(0, true);
}

// The answer holds the size in its first two characters and the font name after them: " 8Arial"
// gives size 8 and Arial. An empty answer changes nothing.
void schermmanager::kieslettertype(const std::string& answer)
{
    if (answer.empty()) return;
    invoeropmaak(32, text::substr(answer, 3));
    invoeropmaak(64, text::alltrim(text::left(answer, 2)));
}

// Applies the collected bits to the current selection or insertion point. It does not clear them;
// invoer does that after the redraw.
void schermmanager::apply_pending_formats()
{
    rtf::rich_edit& c = rtf_.control();
    const auto f = c.sel_format();
    // The four styles are toggles. A selection with mixed style reports no value, which counts as
    // off, so the whole selection gets the style.
    if (forceopmaak & 1) c.set_sel_bold(!f.bold.value_or(false));
    if (forceopmaak & 2) c.set_sel_italic(!f.italic.value_or(false));
    if (forceopmaak & 4) c.set_sel_underline(!f.underline.value_or(false));
    if (forceopmaak & 8) c.set_sel_strike(!f.strike.value_or(false));
    if (forceopmaak & 16) {
        const auto list = c.sel_numbering();
        if (list && *list != rtf::numbering::none && forceopmaakopsomming == 0) {
            rtf_.zetopsomming(0);
        } else {
            rtf_.zetopsomming(std::max(1, forceopmaakopsomming));
            // An existing hanging indent is kept. Only a paragraph without one gets 20, with a tab
            // stop at the same place so that the text after the list mark lines up with the
            // following lines.
            if (c.sel_hanging_indent().value_or(0) == 0) {
                c.set_sel_hanging_indent(20);
                c.set_sel_tabs({20});
            }
            const int d = c.line_from_char(c.sel_start());
            // An empty line gets a space to carry the list format, and the caret goes back in
            // front of it.
            if (c.line_length(d) == 0) {
                const long at = c.sel_start();
                c.replace_selection(" ");
                c.select(at, 0);
            }
        }
    }
    if ((forceopmaak & 32) && !forceopmaakfontname.empty()) c.set_sel_font(forceopmaakfontname);
    if ((forceopmaak & 64) && text::val(forceopmaakfontsize) > 0)
        c.set_sel_points(text::val(forceopmaakfontsize));
    if (forceopmaak & 128) rtf_.zetsubsuperscript(128);
    if (forceopmaak & 256) rtf_.zetsubsuperscript(256);
}

// Puts one character in at the caret or over the selection. Autocorrection comes first, on the run
// without this key; then the placeholder is cleared, the colour is set, and in overwrite mode the
// next character is selected, so that the final replacement takes it away.
bool schermmanager::type_character(int key)
{
    rtf::rich_edit& c = rtf_.control();
    const record_view r(window_.document_table());
    if (key == 32 || key == 46) controlereeks(key);
    std::string ch = text::from_cp1252(std::string(1, char(key)));
    // A run of spaces only is the remainder of a finished word; dropping it lets the new word
    // start at its first letter.
    if (reeks.find_first_not_of(' ') == std::string::npos) reeks.clear();
    reeks += ch;
    if (r.part() != "23" && r.part() != "80" && r.regelnr() == 0) ch = text::upper(ch);
    ispuntjes();
    const auto colour = c.sel_format().colour;
    const bool instruction_colour = colour && long(colour->colorref()) == sheet_.kleuraanwijzing;
    if (!instruction_colour) c.set_sel_colour(rtf::rgb::from_colorref(std::uint32_t(rtf_.kleur)));
    if (!window_.invoegen() && c.sel_length() == 0) {
        // Overwriting stops at a closing brace: the character goes in before it.
        const std::string next = char_at(c.text(), c.sel_start());
        if (!next.empty() && next != "}" && next != "\r") {
            const long at = c.sel_start();
            // Selecting the next character would give the new one that character's colour, so the
            // colour at the caret is kept and set on the selection.
            const auto keep = c.sel_format();
            c.select(at, 1);
            if (keep.colour) c.set_sel_colour(*keep.colour);
        }
    }
    // Last, as every selection change resets the insertion point's format.
    apply_pending_formats();
    c.replace_selection(ch);
    return true;
}

// Deletes the selection or, without one, a single character: forwards for key 7 and backwards for
// 127. A line break is two characters and goes as one, so that no loose half stays behind: in
// "ab\r\ncd" with the caret at 4, positions 2 and 3 are selected.
bool schermmanager::delete_key(int key)
{
    rtf::rich_edit& c = rtf_.control();
    const std::string s = c.text();
    const long at = c.sel_start();
    if (c.sel_length() == 0) {
        if (key == 7) {
            if (at >= c.length()) return false;
            c.select(at, char_at(s, at) == "\r" ? 2 : 1);
        } else if (at == 0) {
            return false;
        } else if (at == 1) {
            if (char_at(s, 0) == "{") {
                c.select(0, 0);
                return false;
            }
            c.select(0, 1);
        } else {
            const bool pair = char_at(s, at - 2) == "\r";
            c.select(pair ? at - 2 : at - 1, pair ? 2 : 1);
        }
    }
    // The test comes after the character is selected, so that isvast sees what would vanish and
    // can refuse a brace in rows with fields.
    if (isvast()) {
        c.select(at, 0);
        return false;
    }
    c.replace_selection("");
    reeks.clear();
    return true;
}

bool schermmanager::enter_key()
{
    rtf::rich_edit& c = rtf_.control();
    const record_view r(window_.document_table());
    const std::string s = c.text();
    const long at = c.sel_start();
    if (isvast() || c.max_length() > 0 || tender_row_gni(r)) return false;
    // In part 23 a line break is refused when a "}" still follows the caret, which keeps it out of
    // a closed field.
    if (r.part() == "23" && text::substr(s, at + 1).find('}') != std::string::npos) return false;
    controlereeks(13);
    if (heading_23(r)) {
        c.set_sel_bold(false);
        c.set_sel_underline(false);
    }
    // Both s and at date from before the autocorrection, so together they still point at the
    // character that followed the caret.
    const std::string next = char_at(s, at + c.sel_length());
    const bool plain_next =
        next == " " || (next.size() == 1 && std::isalpha(static_cast<unsigned char>(next[0])));
    if (plain_next) {
        c.replace_selection("\r\n");
    } else {
        // Before a digit, a brace or the end of the text, the new line starts with an extra space
        // and the caret is put in front of it.
        c.replace_selection("\r\n ");
        c.select(c.sel_start() - 1, 0);
    }
    const int d = c.line_from_char(c.sel_start());
    if (c.line_length(d) == 0) {
        const long here = c.sel_start();
        c.replace_selection(" ");
        c.select(here, 0);
    }
    return true;
}

// Replaces the selection by the pasted text in the input colour. The field limits are not checked
// here; invoer does that afterwards and puts the old text back if a field became too long.
bool schermmanager::paste(const std::string& value)
{
    rtf::rich_edit& c = rtf_.control();
    if (isvast()) return false;
    ispuntjes();
    c.set_sel_colour(rtf::rgb::from_colorref(std::uint32_t(rtf_.kleur)));
    document::paste_row_text(c, value);
    reeks.clear();
    return true;
}

// Handles the ruler's keys: -3 sets or removes a tab stop, -4 moves the hanging indent and any
// other moves the left indent. Without a selection the whole text is changed and the caret is put
// back at the end.
void schermmanager::ruler_key(int key, const std::string& value, int value2)
{
    rtf::rich_edit& c = rtf_.control();
    const long at = c.sel_start(), length = c.sel_length();
    const bool whole = length == 0;
    if (whole) c.select(0, c.length());
    if (key == -3) {
        reeks.clear();
        if (text::val(value) == -1) {
            std::vector<double> tabs = c.sel_tabs().value_or(std::vector<double>{});
            if (tabs.size() <= 1)
                tabs.clear();
            else if (value2 >= 1 && value2 <= int(tabs.size()))
                tabs.erase(tabs.begin() + (value2 - 1));
            c.set_sel_tabs(tabs);
        } else {
            tabzetten(ruler_x(value, 3), value2);
        }
    } else if (key == -4) {
        const double p = ruler_x(value, 5);
        const auto left = c.sel_indent();
        double hanging = left ? p - *left : p;
        // A difference of less than 4 either way counts as no hanging indent, so that the two
        // markers need not be placed exactly on each other.
        if (hanging > -4 && hanging < 4) {
            c.set_sel_hanging_indent(0);
            c.set_sel_tabs({});
        } else {
            c.set_sel_hanging_indent(hanging);
            c.set_sel_tabs({p});
        }
    } else {
        const double p = std::max(0.0, ruler_x(value, 5));
        const double old_left = c.sel_indent().value_or(0);
        const double old_hanging = c.sel_hanging_indent().value_or(0);
        // The following lines stay where they were while the left indent moves. With left 10,
        // hanging 20 and a new left of 15, hanging becomes 15, and the sum remains 30.
        double hanging = old_hanging + (old_left - p);
        if (hanging < 0) hanging -= 4;
        c.set_sel_indent(p);
        c.set_sel_hanging_indent(hanging);
        if (hanging != 0) {
            std::vector<double> tabs = c.sel_tabs().value_or(std::vector<double>{});
            int moved = -1;
            // The tab stop that belonged to the old hanging position moves along with it; if
            // several lie within 100 of it, the last one is taken. Without such a stop a new one
            // is added.
            if (old_hanging != 0)
                for (std::size_t i = 0; i < tabs.size(); ++i)
                    if (std::abs(tabs[i] - (old_left + old_hanging)) <= 100) moved = int(i);
            if (moved >= 0)
                tabs[std::size_t(moved)] = p + hanging;
            else
                tabs.push_back(p + hanging);
            std::sort(tabs.begin(), tabs.end());
            c.set_sel_tabs(tabs);
        }
    }
    if (whole) c.select(at, 0);
}

// Sends the key to its handler and returns false if it was refused, upon which invoer stops before
// storing or drawing anything.
bool schermmanager::apply_key(int key, const std::string& value, int value2, bool& enter_pending)
{
    rtf::rich_edit& c = rtf_.control();
    const record_view r(window_.document_table());
    switch (key) {
    case 7:
    case 127:
        return delete_key(key);
    case 13:
        if (!enter_key()) return false;
        // After Enter at the end of the text, enter_key leaves a space behind the caret, hence
        // length - 1: "ab" becomes five characters with the caret at 4. The default font and size
        // then wait for the first character of the new line.
        if (c.sel_start() >= c.length() - 1) {
            forceopmaak = 32 | 64;
            forceopmaakfontname = window_.fontname;
            forceopmaakfontsize = text::alltrim(text::str(window_.getlocals().fontsizeoverig));
            enter_pending = true;
        }
        return true;
    case -2:
        return paste(value);
    case -3:
    case -4:
    case -5:
        ruler_key(key, value, value2);
        return true;
    default:
        break;
    }
    if (isvast() || (key == 9 && tender_row_gni(r))) return false;
    if (key != -1) return type_character(key);
    apply_pending_formats();
    return true;
}

// The central path of each change: load the row, restore caret or selection in the control, apply
// the key, check the limits, hand the text to rtf_ and redraw. Key -1 only applies pending
// formats, -2 pastes, and -3 and lower come from the ruler.
void schermmanager::invoer(int key, const std::string& value, int value2)
{
    if (regelnummer_ < 1 || regelnummer_ > regelaantal_) return;
    window_.select_table();
    xbase::table& t = window_.document_table();
    tekstcursor& cursor = window_.cursor;
    const bool has_selection = cursor.sellength != 0 && cursor.selrecno > 0;
    // A change belongs to the row of the selection, so the current line moves there first if that
    // row is on the screen.
    if (has_selection && rtf_.recno != cursor.selrecno) {
        for (int i = 1; i <= regelaantal_; ++i)
            if (regels[std::size_t(i)].recno == cursor.selrecno) {
                zetregelnummer(i);
                break;
            }
    }
    // This is a copy, because scrolling and redrawing refill regels.
    const schermregel line = regels[std::size_t(regelnummer_)];
    const long record = line.recno;
    t.go(record);
    rtf_.zetrtf(record);
    t.go(record);
    rtf::rich_edit& c = rtf_.control();
    // The display lines before the change let redraw_after_key draw only what differs and see
    // whether lines were added or lost.
    std::vector<std::string> before;
    for (int d = 0; d < rtf_.aantalregels(); ++d)
        before.push_back(rtf_.regel(d));
    const std::string previous = c.rtf();
    c.select(rtf_.regelindex(line.regelnr) + std::max(0, cursor.xpos - 1), 0);
    if (has_selection && cursor.selrecno == record) {
        // A selection made backwards has a negative length: start 8 with length -3 becomes 5 with
        // length 3.
        if (cursor.sellength < 0)
            c.select(cursor.selstart + cursor.sellength, -cursor.sellength);
        else
            c.select(cursor.selstart, cursor.sellength);
    }
    bool enter_pending = false;
    if (!apply_key(key, value, value2, enter_pending)) {
        // A refused key leaves the text and any selection as they were.
        return;
    }
    const record_view r(t);
    if (heading_23(r)) {
        const long at = c.sel_start(), length = c.sel_length();
        rtf_.opmaaktussenhoofd();
        c.select(at, length);
    }
    const bool free_text = r.part() == "23" && r.position() <= "99" &&
                           (text::rtrim(r.raw("defi_inh")).find('9') != std::string::npos ||
                            text::substr(r.raw("hoofdcode"), 5, 2) == "99");
    if (one_of(r.part(), {"23", "39", "40"}) && !free_text &&
        !invoercontrole(r.raw("maxvrij"), r.part())) {
        // The key's change goes; earlier changes of the row stay.
        const long at = c.sel_start();
        c.set_rtf(previous);
        c.select(at, 0);
        rtf_.editrtf = previous;
        return;
    }
    // Typing, deleting and pasting use up the selection. Formatting and ruler keys keep it, so
    // that several can be applied in turn to the same text.
    if (key != -1 && key > -3) {
        if (has_selection) rtf_.zetachtergrond(-1);
        cursor.sellength = 0;
        cursor.selstart = -1;
        cursor.selrecno = 0;
    }
    long target = record;
    if (r.part() == "23" && r.position() == "00" && r.regelnr() == 1 &&
        window_.getlocals().fold_all == 3) {
        const xbase::position_guard keep(t);
        t.skip(-1);
        target = t.recno();
    }
    rtf_.changerecno = target;
    rtf_.editrtf = c.rtf();
    if (heading_23(r) && r.regelnr() >= 1 && window_.getlocals().fold_all != 3)
        document::store_heading_title(t, c);
    // Painting is held off while screen and line list disagree. The earlier value is put back, as
    // the caller may already have held it off.
    const bool paints = window_.ignoreonpaint;
    window_.ignoreonpaint = true;
    redraw_after_key(key, record, before);
    if (!enter_pending) forceopmaak = 0;
    caret_after_key(record);
    window_.ignoreonpaint = paints;
    if (r.part() == "40" && text::alltrim(r.text("eenheid")) == "9)") other_tender_settings(t);
    refresh_tree_title(record);
    window_.zettabs();
}

// Makes sure there is a row 000003 in part 03 and gives it the fixed amount and text. The filter
// is cleared first, since it could hide an existing row and a second one would then be added.
void schermmanager::other_tender_settings(xbase::table& t)
{
    const xbase::position_guard keep(t);
    t.clear_filter();
    bool found = false;
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view row(t);
        found = row.part() == "03" && text::alltrim(row.indicatief()) == "000003";
        if (found) break;
    }
    if (!found) {
        document::take_free_row(t);
        t.set("bestekdeel", std::string("03"));
        t.set("indicatief", std::string("000003"));
    }
    t.set("hoeveelhd", 2000.0);
    t.set("tekst", std::string("Ander"));
}

// Chooses the smallest redraw by the change in the number of display lines: equal means drawing
// the changed lines, one more or fewer means scrolling, and anything else a new layout. Each way
// ends with the record loaded again and the caret restored.
void schermmanager::redraw_after_key(int key, long record, const std::vector<std::string>& before)
{
    xbase::table& t = window_.document_table();
    const long at = rtf_.control().sel_start();
    const bool all_lines = key == 7 || key == 127 || key == -2 || key < 0;
    if (rtf_.aantalregels() == int(before.size())) {
        for (int i = 1; i <= regelaantal_; ++i) {
            const schermregel& line = regels[std::size_t(i)];
            if (line.recno != record) continue;
            const int d = line.regelnr;
            if (all_lines || d >= int(before.size()) || before[std::size_t(d)] != rtf_.regel(d)) {
                // Drawing loads other content into the control, so the record is loaded again
                // before the next line is compared.
                afdrukken(i);
                t.go(record);
                rtf_.zetrtf(record);
            }
        }
        rtf_.control().select(at, 0);
        return;
    }
    if (std::abs(rtf_.aantalregels() - int(before.size())) == 1) {
        scroll_after_key(key, record, before, rtf_.aantalregels() > int(before.size()));
        t.go(record);
        rtf_.zetrtf(record);
        rtf_.control().select(at, 0);
        return;
    }
    // Two or more lines more or fewer: the screen is laid out again from its top.
    rtf_.flush();
    t.go(record);
    sheet_.celnietwissen = true;
    startpagina(true);
    wissen();
    afdrukken();
    sheet_.celnietwissen = false;
    t.go(record);
    rtf_.zetrtf(record);
    rtf_.control().select(at, 0);
}

namespace {

// What a screen line shows: a row's display line (for the edited row with the text it
// was drawn with); record 0 when its pixels belong to no line.
struct shown_line
{
    long recno = 0;
    int regelnr = 0;
    std::string text;
};

} // namespace

// Scrolls the screen by one line and draws only what that leaves wrong. `shown` records what the
// pixels of each screen line display and is shifted exactly as the pixels are; after startpagina
// it is compared with the new line list. Every scroll must therefore have its matching change in
// `shown`.
void schermmanager::scroll_after_key(int key, long record, const std::vector<std::string>& before,
                                     bool more)
{
    xbase::table& t = window_.document_table();
    std::vector<shown_line> shown(std::size_t(regelaantal_) + 1);
    for (int i = 1; i <= regelaantal_; ++i) {
        const schermregel& line = regels[std::size_t(i)];
        const bool edited = line.recno == record && line.regelnr < int(before.size());
        shown[std::size_t(i)] = {line.recno, line.regelnr,
                                 edited ? before[std::size_t(line.regelnr)] : std::string()};
    }
    const schermregel current = regels[std::size_t(regelnummer_)];
    rtf_.flush();
    t.go(record);
    rtf_.zetrtf(record);
    std::vector<std::string> after;
    for (int d = 0; d < rtf_.aantalregels(); ++d)
        after.push_back(rtf_.regel(d));
    if (more && regelnummer_ == regelaantal_) {
        // The row's lines know their new count, so the line down shows its next line.
        for (int i = 1; i <= regelaantal_; ++i)
            if (regels[std::size_t(i)].recno == record)
                regels[std::size_t(i)].aantalregels = int(after.size());
        const schermregel first = regels[1];
        cursoromlaag();
        // cursoromlaag need not scroll. Only if the first line changed have the pixels moved up,
        // and then the entries move up as well.
        if (regels[1].recno != first.recno || regels[1].regelnr != first.regelnr) {
            shown.erase(shown.begin() + 1);
            const schermregel& last = regels[std::size_t(regelaantal_)];
            const bool edited = last.recno == record && last.regelnr < int(after.size());
            shown.push_back({last.recno, last.regelnr,
                             edited ? after[std::size_t(last.regelnr)] : std::string()});
        }
    } else if (more) {
        sheet_.scrollen(current.y + current.hoogte, window_.height, -1, standaardhoogte);
        shown.insert(shown.begin() + regelnummer_ + 1, shown_line{});
        shown.pop_back();
    } else {
        sheet_.scrollen(current.y, window_.height, 1, standaardhoogte);
        shown.erase(shown.begin() + regelnummer_);
        shown.push_back({});
    }
    startpagina(true);
    const bool all_lines = key == -1 || key <= -3 || (!more && (key == 7 || key == 127));
    for (int i = 1; i <= regelaantal_; ++i) {
        // Lines of the edited row are compared by their text, since their numbers shift with the
        // change. Other rows did not change, so the same record and line number are enough.
        const schermregel& line = regels[std::size_t(i)];
        const shown_line s = i < int(shown.size()) ? shown[std::size_t(i)] : shown_line{};
        const bool same = line.recno == record
                              ? !all_lines && s.recno == record &&
                                    line.regelnr < int(after.size()) && s.regelnr >= 0 &&
                                    s.text == after[std::size_t(line.regelnr)]
                              : s.recno == line.recno && s.regelnr == line.regelnr;
        if (!same) afdrukken(i);
    }
    // Scrolling down can push part of a line into the strip under the last full line, so that
    // strip is wiped and its rule drawn again.
    if (more && regelaantal_ >= 1) {
        const schermregel& last = regels[std::size_t(regelaantal_)];
        erase(sheet_.kantlijn, last.y + last.hoogte, vbar_left(), window_.height);
        rule_below_last_line();
    }
}

void schermmanager::rule_below_last_line()
{
    if (regelaantal_ < 1 || geenlijnen) return;
    xbase::table& t = window_.document_table();
    const xbase::position_guard keep(t);
    t.go(regels[std::size_t(regelaantal_)].recno);
    const bool switched = sheet_.zethuidigeindeling(true);
    if (sheet_.indeling != 0 && sheet_.indelingen[std::size_t(sheet_.indeling)].lijnen &&
        !text::alltrim(record_view(t).indicatief()).empty())
        sheet_.afdrukkenlijnen(regelaantal_, regelaantal_, 0, true);
    if (switched) sheet_.bestekdeel = "xx";
}

void schermmanager::refresh_tree_title(long record)
{
    const locals& l = window_.getlocals();
    if (!l.bestektree) return;
    xbase::table& t = window_.document_table();
    const xbase::position_guard keep(t);
    t.go(record);
    const record_view r(t);
    const std::string part = r.part();
    const long regelnr = r.regelnr();
    const bool text_row = (regelnr >= 1 && one_of(part, {"05", "10", "11", "21", "32", "38"})) ||
                          (part == "23" && regelnr > 0) || (part == "30" && r.position() != "00");
    const bool compact_item =
        part == "23" && r.position() == "00" && regelnr == 1 && l.fold_all == 3;
    if (!text_row || compact_item) window_.zoeken_bijwerken(1, rtf_.control().text());
}

// Finds the screen line that now holds the control's caret and moves the window's cursor there.
// Line and column are taken from the control beforehand, as scrolling may load another row.
void schermmanager::caret_after_key(long record)
{
    xbase::table& t = window_.document_table();
    t.go(record);
    rtf_.zetrtf(record);
    rtf::rich_edit& c = rtf_.control();
    const long at = c.sel_start();
    const int d = c.line_from_char(at);
    const long column = at - c.line_index(d);
    auto find = [&] {
        for (int i = 1; i <= regelaantal_; ++i)
            if (regels[std::size_t(i)].recno == record && regels[std::size_t(i)].regelnr == d)
                return i;
        return 0;
    };
    int n = find();
    // After a deletion the caret can be on a display line just above the screen. One step up
    // brings it into view; if the line is still not found, the cursor stays as it is.
    if (n == 0 && regelnummer_ == 1) {
        cursoromhoog();
        n = find();
    }
    if (n == 0) return;
    zetregelnummer(n);
    window_.cursor.xpos = int(column) + 1;
    t.go(record);
    window_.zettekstcursor(true, n);
}

void schermmanager::tekstkopieren(bool cut)
{
    tekstcursor& cursor = window_.cursor;
    if (cursor.sellength == 0 || cursor.selrecno == 0) return;
    for (int i = 1; i <= regelaantal_; ++i)
        if (regels[std::size_t(i)].recno == cursor.selrecno) {
            zetregelnummer(i);
            break;
        }
    xbase::table& t = window_.document_table();
    t.go(cursor.selrecno);
    rtf_.zetrtf(cursor.selrecno);
    // The selection band is a background colour in the control, so it is taken off before the rich
    // text is read; otherwise it would be copied along.
    rtf_.zetachtergrond(-1);
    rtf::rich_edit& c = rtf_.control();
    if (cursor.sellength < 0)
        c.select(cursor.selstart + cursor.sellength, -cursor.sellength);
    else
        c.select(cursor.selstart, cursor.sellength);
    const std::string plain = c.sel_text(), rich = c.sel_rtf();
    ui::clipboard::empty();
    ui::clipboard::set_text(plain);
    ui::clipboard::add(rich, false);
    ui::clipboard::add(plain, true);
    window_.global.cliptext = rich;
    // The selection in window_.cursor is still set, so the delete key removes exactly what was
    // copied. Protection is tested there, which means that fixed text is copied but not removed.
    if (cut) invoer(7);
}

} // namespace tarnok
