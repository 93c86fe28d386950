// Build-up lines edited by their place in the tree: a layered line deleted with the lines
// below it, a single-layer line moved past its neighbour, and a layered paste buffer made
// single-layer.
#include "calc/calc.h"

#include "app/datafolder/index_rebuild.h"
#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cmath>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

// Deletes the current line together with its subtree. Nothing happens on a row that is not a
// build-up position or has no hoofdcode, and the undo step is recorded before the table is
// touched.
void calc::delelement()
{
    table& t = s_.select(alias_);
    if (t.eof() || position(t) != "CC") return;
    const std::string number = trimmed_text(t, "hoofdcode");
    if (number.empty()) return;
    if (!window_->ask_yes_no("Element " + number + " verwijderen?", "Verwijderen")) return;
    const std::string item = item_of(t);
    record_delete("Element " + number + " wissen", item);
    // The filter is lifted because rows it hides could belong to the subtree and would be left
    // behind. It is set again once the rows are gone.
    const auto filter = t.filter();
    t.clear_filter();
    const long line = t.recno();
    const long volgnr = static_cast<long>(numeric(t, "volgnr"));
    const int level = static_cast<int>(numeric(t, "level"));
    const auto rows = layer_rows(t, item, false);
    std::vector<long> gone;
    long above = 0;
    std::size_t i = 0;
    // Finds the line by sequence number, which its continuation rows share. With levels 0, 1, 2, 1
    // and the second line chosen, the second and third rows go and the walk stops at the next
    // level 1.
    while (i < rows.size() && rows[i].volgnr != volgnr)
        ++i;
    if (i > 0) above = rows[i - 1].recno;
    // The line with its continuation rows, then everything deeper until the subtree ends.
    for (; i < rows.size() && rows[i].volgnr == volgnr; ++i)
        gone.push_back(rows[i].recno);
    for (; i < rows.size() && rows[i].level > level; ++i)
        gone.push_back(rows[i].recno);
    // layer_rows leaves out tab and variation rows, so the current row may not be in the list;
    // then it is deleted alone.
    if (gone.empty()) gone.push_back(line);
    // With no build-up row above, the cursor goes to the item's head row.
    if (above == 0) {
        t.set_order("zp1");
        if (t.seek(value(head_key(t, item)))) above = t.recno();
    }
    delete_rows(t, gone);
    if (filter) t.set_filter(filter);
    if (above != 0)
        t.go(above);
    else
        t.go_top();
    after_line_delete(true, number);
}

// Swaps the line with its neighbour, where -1 is up and 1 is down. The two records stay in place
// and exchange their contents field by field. Returns false, with the cursor back on the line, if
// the neighbour is in another item or package or is a package head.
bool calc::verplaatselement(int richting)
{
    if (settings_.tariefsort || l_.level || (richting != -1 && richting != 1)) return false;
    table& t = s_.select(alias_);
    if (t.eof() || !is_build_up_line(t) || is_package_head(t)) return false;
    const long here = t.recno();
    const std::string ind = indicatief(t), package = trimmed_text(t, "wpakket");
    t.skip(richting);
    const bool fits = !t.eof() && !t.bof() && t.recno() != here && is_build_up_line(t) &&
                      !is_package_head(t) && indicatief(t) == ind &&
                      trimmed_text(t, "wpakket") == package;
    if (!fits) {
        t.go(here);
        return false;
    }
    const long there = t.recno();
    std::vector<value> mine, theirs;
    // One row is copied in full before the other is written. In the second loop each field is
    // saved just before it is overwritten, so nothing is lost.
    t.go(here);
    for (int f = 0; f < t.field_count(); ++f)
        mine.push_back(t.get(f));
    t.go(there);
    for (int f = 0; f < t.field_count(); ++f) {
        theirs.push_back(t.get(f));
        t.set(f, mine[std::size_t(f)]);
    }
    t.go(here);
    for (int f = 0; f < t.field_count(); ++f)
        t.set(f, theirs[std::size_t(f)]);
    // This record now holds the moved line, so the cursor follows it and a repeated move continues
    // from there.
    t.go(there);
    window_->redraw_item();
    window_->set_changed();
    return true;
}

// Rewrites the paste buffer so that a level 0 line with level 1 lines below it becomes a package
// head and those lines its members. Levels 0, 1, 2, 0 become a head, one member and a loose line;
// the level 2 row is removed. Without a buffer it does nothing.
void calc::converteernaareenlaag()
{
    table* found = s_.find("_rawtemp");
    if (!found) return;
    s_.select("_rawtemp");
    // The layout indexes are built on a reopened table.
    indexbst(s_, index_folders{settings_.data_folder, {}});
    table& t = s_.select("_rawtemp");
    if (t.has_tag("zp1")) t.set_order("zp1");
    struct line
    {
        long recno;
        std::string item;
        long volgnr;
        int regelnr, level;
    };
    // Records to be removed are noted first, so that the walk does not run over rows being
    // deleted.
    std::vector<line> lines;
    std::vector<long> deep;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        if (part(t) != "23" || position(t) != "CC") continue;
        if (numeric(t, "level") > 1) {
            deep.push_back(t.recno());
            continue;
        }
        lines.push_back({t.recno(), item_of(t), static_cast<long>(numeric(t, "volgnr")),
                         regelnr(t), static_cast<int>(numeric(t, "level"))});
    }
    for (long r : deep) {
        t.go(r);
        t.remove();
    }
    // The tree's order within an item: its sequence numbers.
    std::stable_sort(lines.begin(), lines.end(), [](const line& a, const line& b) {
        if (a.item != b.item) return a.item < b.item;
        return a.volgnr != b.volgnr ? a.volgnr < b.volgnr : a.regelnr < b.regelnr;
    });
    // Carried from line to line: the current package code, the kind that continuation rows take
    // over, and whether the last first line became a package head.
    std::string code, kind;
    std::vector<long> continuation;
    bool head = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        t.go(lines[i].recno);
        if (lines[i].regelnr > 1) {
            t.set("wpakket", code);
            if (trimmed_text(t, "aard_regel") != "O") t.set("aard_regel", kind);
            t.set("hoofdcode", "");
            // Continuation rows survive only under a package head. For other lines they are
            // removed at the end.
            if (!head) continuation.push_back(lines[i].recno);
            continue;
        }
        // Steps over the line's own continuation rows, since the next real line decides whether
        // this one has something below it.
        std::size_t next = i + 1;
        while (next < lines.size() && lines[next].regelnr > 1)
            ++next;
        const bool below =
            next < lines.size() && lines[next].item == lines[i].item && lines[next].level == 1;
        head = false;
        if (lines[i].level == 0) {
            if (below) {
                // The head's number moves from hoofdcode to wpakket, and number_layers does the
                // reverse.
                code = trimmed_text(t, "hoofdcode");
                kind = "W";
                head = true;
                t.set("hoofdcode", "");
            } else {
                code.clear();
                kind.clear();
            }
        } else {
            // code is left alone here, which puts the level 1 line in the package of the head
            // above it.
            kind.clear();
        }
        t.set("wpakket", code);
        // A surcharge element stays one.
        if (trimmed_text(t, "aard_regel") != "O") t.set("aard_regel", head ? "W" : kind);
        if (!head) {
            // Text is cut or padded to 35 characters, followed by the price in cents,
            // right-aligned in 8: a price of 12.50 ends the text with 1250.
            const long cents = std::lround(text::round(numeric(t, "prijs") * 100, 0));
            t.set("tekst", text::padr(text::left(trimmed_text(t, "tekst"), 35), 35) +
                               text::padl(std::to_string(cents), 8));
        }
    }
    for (long r : continuation) {
        t.go(r);
        t.remove();
    }
    t.go_top();
}

} // namespace tarnok
