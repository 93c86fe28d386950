// Deleting a text selection over one or more lines, and what goes with it: the key of a
// line, the fill-in fields, standard text marked as the user's own, safety-plan columns.

#include "window/editor/editor.h"

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/guard.h"
#include "window/editor/line_rows.h"
#include "window/editor/line_text.h"
#include "window/editor/row_fields_p.h"

#include <utility>
#include <vector>

namespace tarnok {

namespace {

using namespace editor_rows;

using xbase::value;

int compare(const std::string& a, const std::string& b)
{
    return xbase::compare_machine(a, b);
}

// The width a selection delete works to; narrower than the display for tariff lines.
int delete_width(const xbase::table& t)
{
    const std::string part = trimmed(t, "bestekdeel");
    if (part == "23") {
        const bool tariff =
            line_text::suffix(field(t, "indicatief")) == "CC" && trimmed(t, "aard_regel") != "W";
        return tariff ? 35 : 50;
    }
    line_text::line l{part, field(t, "indicatief"), regelnr(t), trimmed(t, "aard_regel"), ""};
    return line_text::width(l);
}

bool white(std::string_view s)
{
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Removes columns `from` to `to` - 1 (1-based characters).
std::string remove_columns(const std::string& s, long from, long to)
{
    // `to` is exclusive: from 3 to 5 takes out characters 3 and 4. An empty or reversed range
    // leaves the text as it is, which selectiewisinvulteksten relies on for fields that start
    // after the selection.
    if (to <= from) return s;
    return text::stuff(s, from, to - from, "");
}

// Saving and restoring both run through this table, so each column goes back to the field it was
// read from.
const std::array<std::pair<const char*, std::vector<std::string> editor::*>, 4> plan_columns = {
    {{"vgverantw", &editor::arisico},
     {"vgoverleg", &editor::aoorzaak},
     {"vgmaat", &editor::amaat},
     {"vgopmerk", &editor::apost}}};

} // namespace

// Selection ends are compared with this key, so seltop and selbottom have to be built the same
// way. `hoofdcode` is added behind the index key to tell apart rows that share one; a table
// without tags has `hoofdcode` alone.
std::string editor::getkey() const
{
    const xbase::table& t = host_.document();
    std::string tag = std::string(document::tag_zp1);
    if (!t.has_tag(tag)) {
        const auto tags = t.tags();
        if (tags.empty()) return field(t, "hoofdcode");
        tag = tags.front().name;
    }
    return t.key_value(tag).as_string() + field(t, "hoofdcode");
}

// `old` is the text from before the change, which the caller must read before it writes. Trailing
// blanks do not count as a change, and a row already marked "1" is left as it is, `jaarmaand`
// included.
void editor::wijzigcodeherkomst(const std::string& old)
{
    xbase::table& t = host_.document();
    if (!one_of(trimmed(t, "bestekdeel"), {"10", "11", "21", "30"})) return;
    if (trimmed(t, "aard_regel") == "1" || text::rtrim(field(t, "tekst")) == text::rtrim(old))
        return;
    t.set("aard_regel", value(std::string("1")));
    if (t.has_field("jaarmaand")) t.set("jaarmaand", value(std::string()));
}

// Removes the selected part of each fill-in field and keeps the text around the braces. `which`
// tells the row's place in the selection: 0 is the only row, 1 the top row, 3 the bottom row, and
// 2 a row between, where the limits stay at 1 and 50.
void editor::selectiewisinvulteksten(int which, int width)
{
    xbase::table& t = host_.document();
    const text_selection sel = host_.selection();
    long left = 1, right = 50;
    switch (which) {
    case 0:
        left = sel.selleft;
        right = sel.selright;
        break;
    case 1:
        left = sel.selleft;
        break;
    case 3:
        right = sel.selright;
        break;
    default:
        break;
    }
    std::string tekst = text::rtrim(field(t, "tekst"));
    const std::string positions = line_text::bepaalinvultekst(
        {trimmed(t, "bestekdeel"), field(t, "indicatief"), regelnr(t), "", tekst});
    // Four characters describe one field. Text without a brace gives two, so the loop does not
    // run.
    for (std::size_t i = 0; i + 4 <= positions.size(); i += 4) {
        const long s = std::stol(positions.substr(i, 2)),
                   e = std::stol(positions.substr(i + 2, 2));
        if (e < left) continue;
        const long from = std::max(left, s), to = std::min(right, e + 1);
        const std::string before = text::left(tekst, s - 1);
        const std::string content = text::substr(tekst, s, e - s + 1);
        const std::string after = text::substr(tekst, e + 1);
        // In "a {bcde} f" the field runs from 4 to 7. A selection from 5 up to 7 removes "cd", and
        // "be" is padded back to four characters, so the closing brace and later fields keep the
        // columns worked out before the loop.
        const std::string shortened = remove_columns(content, from - s + 1, to - s + 1);
        if (e == width)
            tekst = line_text::checklf(before + shortened);
        else
            tekst = before + text::padr(shortened, e - s + 1) + after;
    }
    t.set("tekst", value(tekst));
}

// Must run before rows are deleted, since zetvgplinfo writes these values back afterwards. Every
// row read adds one entry to each of the four lists, empty where the table lacks the field, so the
// lists stay equally long.
void editor::bewaarvgplinfo()
{
    xbase::table& t = host_.document();
    xbase::position_guard back(t);
    indicatief = field(t, "indicatief") + field(t, "hoofdcode");
    for (const auto& [name, column] : plan_columns)
        (this->*column).clear();
    t.clear_filter();
    int read = 0, last_filled = 0;
    const std::string code = field(t, "indicatief"), main = field(t, "hoofdcode");
    document::seek_row(t, field(t, "bestekdeel") + code);
    for (; !t.eof() && field(t, "indicatief") == code; t.skip()) {
        if (field(t, "hoofdcode") != main || regelnr(t) <= 0) continue;
        bool filled = false;
        for (const auto& [name, column] : plan_columns) {
            const std::string v = t.has_field(name) ? text::rtrim(field(t, name)) : std::string();
            (this->*column).push_back(v);
            filled = filled || !v.empty();
        }
        ++read;
        if (filled) last_filled = read;
    }
    // Empty rows at the end are not counted: with five rows and the third the last one filled, the
    // count is 3. If none is filled, it is 5.
    aantalregels = last_filled > 0 ? last_filled : read;
}

// Puts the saved columns back by line number, after adding rows until the group has `aantalregels`
// again. With a count of 3 and only row 1 left, two are inserted and 2 is returned. Rows numbered
// above the count have these columns blanked.
int editor::zetvgplinfo()
{
    xbase::table& t = host_.document();
    xbase::position_guard back(t);
    t.clear_filter();
    const long top = t.recno();
    const std::string part = field(t, "bestekdeel"), code = field(t, "indicatief"),
                      main = field(t, "hoofdcode");
    const auto group = [&] {
        std::vector<long> rows;
        document::seek_row(t, part + code);
        for (; !t.eof() && field(t, "indicatief") == code; t.skip())
            if (field(t, "hoofdcode") == main && regelnr(t) > 0) rows.push_back(t.recno());
        return rows;
    };
    int inserted = 0;
    for (auto rows = group(); static_cast<int>(rows.size()) < aantalregels; rows = group()) {
        t.go(rows.empty() ? top : rows.back());
        line_rows::regelinvoegen(t, regelnr(t), host_.settings().level);
        ++inserted;
    }
    for (long r : group()) {
        t.go(r);
        const int n = static_cast<int>(regelnr(t));
        for (const auto& [name, column] : plan_columns)
            if (t.has_field(name))
                t.set(name, value(n >= 1 && n <= aantalregels && n <= int((this->*column).size())
                                      ? (this->*column)[std::size_t(n - 1)]
                                      : std::string()));
    }
    return inserted;
}

namespace {

// Rows a selection delete leaves alone.
bool fixed_row(const xbase::table& t, const editor_switches& sw, bool bottom_line)
{
    const std::string part = trimmed(t, "bestekdeel");
    const std::string kind = trimmed(t, "aard_regel");
    if (one_of(part, {"23", "40", "60"}) && (kind == "0" || kind == "1")) return true;
    // Codes are compared as text, which works for two digits: in part 11 a head row of paragraph
    // "06" is kept and one of "07" is not.
    if (regelnr(t) == 0) {
        const std::string paragraph = field(t, "indicatief").substr(0, 2);
        if ((part == "10" && paragraph <= sw.last_paragraaf_10) ||
            (part == "11" && paragraph <= "06") || (part == "21" && paragraph <= "02"))
            return true;
    }
    return !bottom_line && (part == "22" || part == "39");
}

// Both delete routines ask this before fixed_row, so a fixed row can still have its fill-in fields
// emptied.
bool braces_in_fields(const xbase::table& t)
{
    return one_of(trimmed(t, "bestekdeel"), {"23", "40", "60"}) &&
           field(t, "tekst").find('{') != std::string::npos;
}

} // namespace

void editor::delete_on_one_line(const text_selection& sel)
{
    xbase::table& t = host_.document();
    const locals& l = host_.settings();
    const editor_switches sw = host_.switches();
    const std::string part = trimmed(t, "bestekdeel");
    const std::string suffix = line_text::suffix(field(t, "indicatief"));
    // The same step to the storing row as in regel00gelijkaan01, left out for the suffixes found
    // in `regelsoort`.
    if (l.fold_all == 3 && part == "23" && regelnr(t) == 1 && text::at(suffix, sw.regelsoort) == 0)
        t.skip(-1);
    if (braces_in_fields(t)) {
        selectiewisinvulteksten(0, delete_width(t));
        return;
    }
    if (fixed_row(t, sw, false)) return;
    const std::string old = text::rtrim(field(t, "tekst"));
    const double line = regelnr(t);
    if (part == "23" && (line == 0 || line == 1)) {
        const int width = delete_width(t);
        // Only the first `width` characters are closed up; padding keeps the text behind them in
        // its columns.
        const std::string first = text::left(old, width), second = text::substr(old, width + 1);
        t.set("tekst",
              value(text::padr(remove_columns(first, sel.selleft, sel.selright), width) + second));
    } else {
        std::string tekst = remove_columns(old, sel.selleft, sel.selright);
        const std::string rest = text::substr(old, sel.selright);
        // With nothing but white space after the selection, the blanks go too: "abc def  \n" with
        // 4 up to 8 selected becomes "abc", and checklf adds the line feed. A carriage return
        // right behind the selection is kept.
        if (white(rest) && !rest.starts_with('\r')) tekst = text::left(old, sel.selleft - 1);
        t.set("tekst", value(line_text::checklf(tekst)));
    }
    wijzigcodeherkomst(old);
}

// Works from the bottom row up, so deleting a row renumbers rows below it that are already
// handled. The top row comes last and the pointer ends above it; the caller moves it back.
void editor::delete_over_lines(const text_selection& sel)
{
    xbase::table& t = host_.document();
    const editor_switches sw = host_.switches();
    while (!t.eof() && compare(getkey(), sel.selbottom) < 0)
        t.skip();
    if (t.eof()) t.go_bottom();
    while (!t.bof() && compare(getkey(), sel.seltop) >= 0) {
        const std::string key = getkey();
        const bool top = compare(key, sel.seltop) == 0;
        const bool bottom = compare(key, sel.selbottom) == 0;
        const int which = top ? 1 : bottom ? 3 : 2;
        const double handled = regelnr(t);
        const std::string old = text::rtrim(field(t, "tekst"));
        const std::string part = trimmed(t, "bestekdeel");
        bool deleted = false;
        if (braces_in_fields(t)) {
            selectiewisinvulteksten(which, delete_width(t));
        } else if (!fixed_row(t, sw, bottom && !top)) {
            if (top) {
                const bool item_title = part == "23" && (handled == 0 || handled == 1) &&
                                        line_text::suffix(field(t, "indicatief")) == "00";
                if (item_title) {
                    const int width = delete_width(t);
                    // The title is cut before the selection, ended with a line feed and padded
                    // again: "Paint walls" cut at column 6 gives "Paint", a line feed and 44
                    // blanks at width 50.
                    std::string first = text::left(text::left(old, width), sel.selleft - 1);
                    if (!first.empty() && !first.ends_with('\r') && !first.ends_with('\n'))
                        first = text::rtrim(first) + "\n";
                    t.set("tekst", value(text::padr(first, width) + text::substr(old, width + 1)));
                } else {
                    t.set("tekst", value(line_text::checklf(text::left(old, sel.selleft - 1))));
                }
            } else if (bottom) {
                const std::string rest = text::substr(old, sel.selright);
                if (white(rest) && handled > 1) {
                    line_rows::regelwissen(t, handled);
                    deleted = true;
                } else {
                    t.set("tekst", value(line_text::checklf(rest)));
                }
            } else if (handled > 1 && (part != "23" || trimmed(t, "aard_regel") == "9")) {
                line_rows::regelwissen(t, handled);
                deleted = true;
            } else {
                t.set("tekst", value(std::string("\n")));
            }
        }
        // After a deletion the pointer is on the deleted record, which must not be marked as
        // changed.
        if (!deleted) wijzigcodeherkomst(old);
        t.skip(-1);
        // The row moved up by a deletion has the number just handled, and the step back can land
        // on it; a second step passes it.
        if (!t.bof() && regelnr(t) == handled) t.skip(-1);
    }
}

// Runs in a fixed order: checks, sorting the ends, the walk to the top row, the deletion, then the
// repair of titles and plan columns. With `replacing` no undo step is started here.
void editor::selectiewissen(bool replacing)
{
    xbase::table& t = host_.document();
    const locals& l = host_.settings();
    const editor_switches sw = host_.switches();
    const std::string part = trimmed(t, "bestekdeel");
    const std::string suffix = line_text::suffix(field(t, "indicatief"));
    const double line = regelnr(t);

    if (suffix == "CC" && trimmed(t, "aard_regel") != "W" && host_.editing_text_column() &&
        sw.istarieftekstnietaanpassen &&
        host_.getdata().zoekelement(t.get("calcset").as_number(), trimmed(t, "nivo"),
                                    field(t, "hoofdcode")))
        return;
    if (one_of(part, {"10", "11", "21", "30"}) && !sw.v_isbestek) return;
    if (l.s_admin && one_of(part, {"05", "06", "10", "11", "21", "30", "32", "38"})) return;
    if (l.s_admin && part == "23" && !((line == 0 || line == 1) && suffix == "00")) return;

    const bool plan_line = part == "23" && suffix == "VG";
    if (plan_line) bewaarvgplinfo();
    text_selection sel = host_.selection();
    if (!sel.pending()) return;
    if (!replacing && part != "40") {
        host_.undo_step("Selectie wissen");
        host_.undo_action("WISTEKST", part, field(t, "indicatief").substr(0, 6));
    }
    // A selection made upwards has its ends reversed; each column must change places together with
    // its row. On one row only the columns can be reversed.
    if (compare(sel.seltop, sel.selbottom) > 0) {
        std::swap(sel.seltop, sel.selbottom);
        std::swap(sel.selleft, sel.selright);
    }
    const bool one_line = sel.seltop == sel.selbottom;
    if (one_line && sel.selleft > sel.selright) std::swap(sel.selleft, sel.selright);

    while (!t.eof() && compare(getkey(), sel.seltop) < 0)
        t.skip();
    while (!t.bof() && compare(getkey(), sel.seltop) > 0)
        t.skip(-1);
    if (t.bof()) t.go_top();
    const long top_record = t.recno();
    host_.set_caret_column(sel.selleft);

    if (!host_.editing_text_column()) {
        host_.sheet_invoer(keys::del);
        return;
    }
    if (trimmed(t, "code_aanw") != "A") {
        if (one_line)
            delete_on_one_line(sel);
        else
            delete_over_lines(sel);
    }
    // delete_over_lines leaves the pointer above the selection, while regel00gelijkaan01 works on
    // the current row.
    if (!one_line) t.go(top_record);
    regel00gelijkaan01();
    host_.clear_selection();
    host_.window_changed();
    if (plan_line) {
        t.go(top_record);
        zetvgplinfo();
    }
    t.go(top_record);
    if (!one_line) host_.scm_verversen();
    host_.zetcursor();
}

} // namespace tarnok
