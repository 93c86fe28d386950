/*
 * Chooses the column heading for the current print kind and report part and draws it on the page.
 * `lijnen` takes the first matching row of the sorted list and hands its table to `draw_heading`,
 * which works out the text lines and rules from the entry position and leaves the position below
 * the heading for the rows that follow. Vertical measures are in text heights of the heading's own
 * font.
 */
#include "platform/text/strings.h"
#include "print/engine/heading_tables_p.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

#include <algorithm>

namespace tarnok {

namespace {

struct style_values
{
    double first, lower_after_last, next;
    bool verticals, to_bottom;
};

style_values defaults(ruling style)
{
    switch (style) {
    case ruling::framed:
        return {0.5, 1.5, 0.5, true, true};
    case ruling::banded:
        return {0.5, 1.5, 0.5, false, false};
    case ruling::boxed:
        return {0, 1, 0, true, false};
    default:
        return {0.5, 1, 0, false, false};
    }
}

// A negative value in a table means "not set", so 0 can be given as a real distance.
double chosen(double value, double fallback)
{
    return value < 0 ? fallback : value;
}

} // namespace

// An empty kind list fits any print kind. A kind ending in a star is compared without it as a
// prefix: "nacalculatie*" fits each kind that begins with "nacalculatie". The row's own test runs
// only after the kind fits.
bool matches(const dispatch_row& row, const heading_context& c)
{
    if (!row.kinds.empty()) {
        const std::string& kind = c.o.afdruk;
        const bool hit = std::any_of(row.kinds.begin(), row.kinds.end(), [&](const auto& k) {
            return !k.empty() && k.back() == '*' ? kind.rfind(k.substr(0, k.size() - 1), 0) == 0
                                                 : kind == k;
        });
        if (!hit) return false;
    }
    return !row.when || row.when(c);
}

const std::vector<dispatch_row>& heading_dispatch()
{
    static const std::vector<dispatch_row> rows = [] {
        std::vector<dispatch_row> all = report_headings();
        for (auto* more : {&item_headings, &admi_headings}) {
            std::vector<dispatch_row> group = (*more)();
            all.insert(all.end(), group.begin(), group.end());
        }
        // The sort must be stable: `lijnen` stops at the first match, so a row with a test has to
        // stay before the open row with the same number.
        std::stable_sort(all.begin(), all.end(), [](const dispatch_row& a, const dispatch_row& b) {
            return a.number < b.number;
        });
        return all;
    }();
    return rows;
}

void rawprint::lijnen()
{
    const print_row* row = job_.rawtemp.open ? job_.rawtemp.row() : nullptr;
    // Without an open table or a current row, "xx" stands in for the part.
    lijnen(row ? row->bestekdeel : std::string("xx"));
}

void rawprint::lijnen(const std::string& part)
{
    lijnen(part, !nota_inline());
}

void rawprint::lijnen(const std::string& part, bool printheading)
{
    vsview& s = *printcontrol;
    // `draw_heading` changes the font size, so it is kept here and put back afterwards. `bottom`
    // is measured with the caller's font, before that change.
    const double size = s.fontsize();
    const double bottom = s.pageheight() - s.margintop() - s.marginbottom() - 1.5 * s.textheight();
    report2xmlpersistenttype = "kopregels";
    const print_document_values v = job_.document_values();
    const heading_context c{*this, *settings_, v, job_, part};
    for (const dispatch_row& row : heading_dispatch()) {
        if (!matches(row, c)) continue;
        draw_heading(row.table, part, printheading, bottom);
        break;
    }
    s.fontsize(size);
    report2xmlpersistenttype.clear();
}

void rawprint::draw_heading(const heading_table& t, const std::string& part, bool printheading,
                            double bottom)
{
    vsview& s = *printcontrol;
    const double entry = s.currenty();
    if (t.style == ruling::nothing) return;
    if (t.style == ruling::empty_line) {
        s.currenty(entry + s.textheight());
        return;
    }
    const print_document_values v = job_.document_values();
    const heading_context c{*this, *settings_, v, job_, part};
    // A numbering line that is not printed keeps the running font, and its two text heights of
    // space further down are then measured in that font.
    if (t.style != ruling::numbering || printheading) s.fontsize(t.points);
    const double th = s.textheight();

    auto text_of = [&](const heading_cell& cell) {
        std::string text = cell.text_of ? cell.text_of(c) : cell.text;
        // Translation comes first, so the currency word is exchanged only if the translated text
        // still begins with "IN EURO". `substr(7)` keeps whatever follows those seven characters.
        if (!cell.key.empty()) text = gettekst(text, cell.key, settings_->taal, cell.key_line);
        if (cell.currency && text.rfind("IN EURO", 0) == 0 &&
            text::upper(text::alltrim(v.valuta_short)).rfind("EUR", 0) != 0)
            text = "IN GULDEN" + text.substr(7);
        return text;
    };
    auto write = [&](const heading_cell& cell, double y) {
        if (cell.when && !cell.when(c)) return;
        const int stop = cell.stop.resolve(*this);
        // A stop that resolves to 0 means the column is absent in this print, so its heading is
        // left out.
        if (stop == 0) return;
        const std::string text = text_of(cell);
        if (text.empty()) return;
        s.currenty(cell.raised ? y - th / 2 : y);
        switch (cell.at) {
        case place::L:
            lijnencel(text, stop, 1);
            break;
        case place::C:
            lijnencel(text, stop, 2, cell.span);
            break;
        case place::R:
            lijnencel(text, stop, 3);
            break;
        case place::E:
            // Lets the text end at the stop: its width is taken off the stop's position.
            s.currentx(calcx(tabs23(stop)) - s.gettextw(text));
            s.text(text);
            break;
        }
    };

    if (t.style == ruling::numbering) {
        if (printheading) {
            const double y = nota_inline() ? entry : entry + th;
            const stops& table = part == "30" ? tabs30 : tabs10;
            s.currenty(y);
            for (const heading_cell& cell : t.cells) {
                s.currentx(calcx(table(cell.stop.resolve(*this))));
                s.text(cell.text);
            }
        }
        s.currenty(entry + 2 * th);
        return;
    }

    const style_values d = defaults(t.style);
    // For a framed table of three lines with default distances, the lines stand at 0.5, 1.5 and
    // 2.5 text heights below `y0`, the lower rule at 4 and the next output at 4.5. A `lower_at` of
    // 0 or more replaces the computed rule position.
    const double y0 = entry + t.y0_after_entry * th;
    const double first = y0 + chosen(t.first_line, d.first) * th;
    const double last = first + (t.lines - 1) * th;
    const double lower = t.lower_at >= 0
                             ? y0 + t.lower_at * th
                             : last + chosen(t.lower_after_last, d.lower_after_last) * th;
    const double left = calcx(tabs23(t.rule_from.resolve(*this))) - 30;
    const double right = calcx(tabs23(t.rule_to.resolve(*this)));

    for (const heading_cell& cell : t.cells) {
        if (cell.line != 0) continue;
        s.fontbold(true);
        write(cell, entry);
        s.fontbold(false);
    }
    if (t.style != ruling::underlined && t.top_rule) s.drawline2(left, y0, right, y0);
    for (const heading_cell& cell : t.cells)
        if (cell.line > 0) write(cell, first + (cell.line - 1) * th);
    s.drawline2(left, lower, right, lower);
    if (d.verticals) {
        const double end = d.to_bottom ? bottom : lower;
        for (int n = 1; n <= iclose; ++n) {
            double from = y0;
            bool grey = false;
            // The loop does not stop at a match, so the last rule that applies to a stop decides.
            // The -1 of `rule_start::none` leaves the line out.
            for (const rule_rule& rr : t.rules) {
                if (rr.stop.resolve(*this) != n || (rr.when && !rr.when(c))) continue;
                grey = rr.grey;
                from = rr.start == rule_start::lower         ? lower
                       : rr.start == rule_start::below_first ? y0 + 1.5 * th
                       : rr.start == rule_start::two_lines   ? y0 + 2 * th
                       : rr.start == rule_start::none        ? -1
                                                             : y0;
            }
            if (from < 0) continue;
            // Lines stand 30 units left of their stop, as `left` does, except the closing one,
            // which stands on the stop itself.
            const double x = calcx(tabs23(n)) - (n == iclose ? 0 : 30);
            if (grey) s.forecolor(0xC0C0C0);
            s.drawline2(x, from, x, end);
            if (grey) s.forecolor(0);
        }
        if (d.to_bottom && t.bottom_rule) s.drawline2(left, bottom, right, bottom);
    }
    s.currentx(0);
    s.currenty(lower + chosen(t.next_after_lower, d.next) * th);
}

} // namespace tarnok
