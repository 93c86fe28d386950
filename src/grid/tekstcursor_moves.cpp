// The cursor keys and the selections of the text cursor.
#include "grid/tekstcursor.h"

#include "document/document_table.h"
#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>

namespace tarnok {

namespace {

bool group_head(const record_view& r)
{
    return r.position() == "00" && r.regelnr() == 0;
}

// Does the line (the current record) belong to the group of `key`?
bool in_group(const record_view& r, const locals& l, const std::string& key)
{
    // A key opens with the part and `indicatief`. Outside "CC" its first 8 characters decide, so
    // lines that differ later in the key still share a group.
    const std::string part = r.part(), ind = r.indicatief();
    if (r.position() != "CC") return text::left(key, 8) == part + text::left(ind, 6);
    const std::string prefix = part + ind + "0";
    if (l.level)
        return text::left(key, 11) == prefix &&
               std::atof(text::substr(key, 12, 10).c_str()) == r.number("volgnr");
    const std::string code = text::rtrim(r.raw("hoofdcode"));
    // Without levels, the package must follow the prefix directly and the key must end with the
    // code. Both sides are trimmed at the right, since padding would spoil the comparison; the
    // package is compared with its padding.
    return key.starts_with(prefix + r.raw("wpakket")) && text::rtrim(key).ends_with(code);
}

long trimmed_length(const std::string& s)
{
    return long(text::len(text::rtrim(s)));
}

// Positions count from 1; one outside the text reads as a blank.
char char_at(const std::string& s, long p)
{
    const std::string c = text::substr(s, p, 1);
    return c.empty() ? ' ' : c[0];
}

// Skips non-blanks, then blanks, from p; never beyond n + 1.
long word_right(const std::string& s, long p, long n)
{
    // In "ab  cd" with n 6, p 1 passes the letters to 3 and the blanks to 5, the start of the next
    // word. Other characters than the blank do not separate words.
    while (p <= n && char_at(s, p) != ' ')
        ++p;
    while (p <= n && char_at(s, p) == ' ')
        ++p;
    // A large p that stands for the end skips both loops and comes back as n + 1.
    return std::min(p, n + 1);
}

// Skips blanks, then non-blanks, backwards before p; not below 1.
long word_left(const std::string& s, long p)
{
    // The character before p is tested, so from 5 in "ab  cd" the blanks are passed to 3 and the
    // word to 1.
    while (p > 1 && char_at(s, p - 1) == ' ')
        --p;
    while (p > 1 && char_at(s, p - 1) != ' ')
        --p;
    return p;
}

} // namespace

// The line's plain text, in the tender-form view of part "23" the head row's for an
// ordinary row (the text that view shows).
static std::string line_text(document_window& w, bool tender_rule)
{
    xbase::table& t = w.document_table();
    const locals& l = w.getlocals();
    // The skip to the head row below must not move the caller's record; the guard puts it back on
    // return.
    const xbase::position_guard keep(t);
    const record_view r(t);
    if (tender_rule && r.part() == "23" && l.fold_all == 3) {
        const std::string position = r.position();
        // Commas around both the list and the code make whole codes match, so a code cannot be
        // found across two neighbours in the list.
        const bool special =
            position.size() == 2 &&
            ("," + w.global.regelsoort + ",").find("," + position + ",") != std::string::npos;
        if (!special) t.skip(-1);
    }
    if (auto own = w.tekst2afdruk()) return *own;
    return text::strtran(record_view(t).text("tekst"), "\r\n", "");
}

// Turns a key code into a move of the caret, the column or the record. An open column other than
// the text column counts characters in its `afdruk`; in the text column the formatter's display
// lines are used.
void tekstcursor::verplaatscursor(int key, int shift)
{
    if (!sheet_ || !sheet_->scm) return;
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    wiscursor();
    w.reeks_wissen();
    if (key != 29 && key != 23) w.getundo().nieuwafsluiten();
    kolom* open = sh.invoerkolomnr >= 1 && sh.invoerkolomnr <= sh.kolomaantal
                      ? sh.kolom[std::size_t(sh.invoerkolomnr)]
                      : nullptr;
    // No open column counts as being in the text.
    const bool in_cell = open && !open->istekst;
    xbase::table& t = w.document_table();
    const std::string part = record_view(t).part();
    (void)shift;
    switch (key) {
    case 4:
        if (!in_cell) {
            right_in_text();
        } else if (open->nieuw && xpos > trimmed_length(open->afdruk)) {
            // Behind the text of a new cell the caret stays where it is; in other cells a step
            // past the end goes on to the next column.
            zetcursor();
        } else if (++xpos > trimmed_length(open->afdruk) + 1) {
            sh.volgendekolom(1);
        } else {
            zetcursor();
        }
        break;
    case 19:
        if (!in_cell) {
            left_in_text();
        } else if (--xpos < 1) {
            sh.volgendekolom(-1);
            zetcursor();
        } else {
            zetcursor();
        }
        break;
    case 2:
    case 26:
        word_move(key == 2, in_cell);
        break;
    case 29:
        // The record is moved first and the screen rebuilt after it, here and for key 23.
        goto_first_05(t);
        scm.verversen();
        break;
    case 23:
        t.go_bottom();
        scm.verversen();
        break;
    case 1:
        xpos = 1;
        zetcursor();
        break;
    case 6: {
        // `zetcursor` clamps this to the line's end, and the steps below rely on that clamped
        // value.
        xpos = 99999;
        zetcursor();
        const bool text_open = !open || open->istekst;
        if (text_open && xpos > 1 && w.rtf && scm.regelnummer() >= 1) {
            const int d = scm.regels[std::size_t(scm.regelnummer())].regelnr;
            const double e = w.rtf->regelbreedte(d, xpos);
            long p = xpos;
            // Characters without width at the end are passed over backwards. If the widths for 8
            // to 11 characters are all equal and 7 is narrower, p stops at 8 and the caret goes to
            // 9, right behind the last visible character.
            while (p > 1 && w.rtf->regelbreedte(d, p - 1) == e)
                --p;
            xpos = int(p) + 1;
            zetcursor();
        }
        break;
    }
    case 5:
    case 24:
        // In parts "23" and "80" the up and down keys in a cell move two columns back or on
        // instead of changing line.
        if (in_cell && (part == "23" || part == "80"))
            sh.volgendekolom(key == 5 ? -2 : 2);
        else if (key == 5)
            scm.cursoromhoog();
        else
            scm.cursoromlaag();
        break;
    case 141:
    case 145:
        group_move(key == 141);
        break;
    case 18:
        scm.paginaomhoog();
        break;
    case 3:
        scm.paginaomlaag();
        break;
    case 31:
    case 30:
        part_move(key == 31);
        break;
    default:
        break;
    }
    scm.verversknoppen();
}

void tekstcursor::right_in_text()
{
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    rtfedit* rtf = sh.window().rtf;
    if (!rtf || scm.regelnummer() < 1) return;
    const schermregel line = scm.regels[std::size_t(scm.regelnummer())];
    rtf->zetrtf(line.recno);
    const long length = rtf->regellengte(line.regelnr);
    // The width before the step tells afterwards whether the caret has visibly moved.
    const double before = rtf->regelbreedte(line.regelnr, xpos - 1);
    // Position `length + 1`, behind the last character, is still on this line. One further goes to
    // the start of the next, with `xpos` set before the line changes.
    if (++xpos > length + 1) {
        xpos = 1;
        scm.cursoromlaag();
        return;
    }
    // Characters without width (hidden codes) are passed in one step.
    while (xpos < length && rtf->regelbreedte(line.regelnr, xpos - 1) == before)
        ++xpos;
    zetcursor();
}

void tekstcursor::left_in_text()
{
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    rtfedit* rtf = sh.window().rtf;
    if (!rtf || scm.regelnummer() < 1) return;
    const schermregel line = scm.regels[std::size_t(scm.regelnummer())];
    rtf->zetrtf(line.recno);
    const double before = rtf->regelbreedte(line.regelnr, xpos - 1);
    if (--xpos < 1) {
        // The line number alone cannot show that nothing moved: after scrolling, the same number
        // may hold another line. Record and display line are therefore compared as well.
        const int was = scm.regelnummer();
        const long record = line.recno;
        xpos = 99999;
        scm.cursoromhoog();
        // At the document's first line the caret stays at its start.
        if (scm.regelnummer() == was && scm.regels[std::size_t(was)].recno == record &&
            scm.regels[std::size_t(was)].regelnr == line.regelnr)
            xpos = 1;
        zetcursor();
        return;
    }
    zetcursor();
    const long length = rtf->regellengte(line.regelnr);
    // Equal widths mean that the step crossed a hidden code, so it goes on to the left until the
    // caret visibly moves or reaches 1.
    if (xpos != length && rtf->regelbreedte(line.regelnr, xpos - 1) == before) {
        while (xpos > 1 && rtf->regelbreedte(line.regelnr, xpos - 1) == before)
            --xpos;
        zetcursor();
    }
}

// Steps by word, and over the line's edge to the next or previous line. In a cell the words come
// from the record's text, elsewhere from the display line.
void tekstcursor::word_move(bool right, bool in_cell)
{
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    std::string s;
    if (in_cell) {
        s = line_text(w, true);
    } else if (w.rtf && scm.regelnummer() >= 1) {
        const schermregel line = scm.regels[std::size_t(scm.regelnummer())];
        w.rtf->zetrtf(line.recno);
        s = w.rtf->regel(line.regelnr);
    }
    // Blanks at the end do not count, so from the last word the caret goes straight to the next
    // line. An empty line has n 0 and is left at once.
    const long n = trimmed_length(s);
    if (right) {
        xpos = int(word_right(s, xpos, n));
        if (xpos > n) {
            xpos = 1;
            scm.cursoromlaag();
            return;
        }
    } else {
        // At the line's start 0 forces the move to the previous line, where 99999 is clamped to
        // its end.
        xpos = xpos <= 1 ? 0 : int(word_left(s, xpos));
        if (xpos < 1) {
            xpos = 99999;
            scm.cursoromhoog();
        }
    }
    zetcursor();
}

// Goes to the head of the group, or in some parts to the row after it. The open input is saved
// before the record moves, since the table would otherwise stand on another row.
void tekstcursor::group_move(bool up)
{
    sheet& sh = *sheet_;
    document_window& w = sh.window();
    xbase::table& t = w.document_table();
    sh.opslaan();
    if (up) {
        t.skip(-1);
        // From the row right after a head, one step back lands on that head; the second step
        // enters the group above, so that repeated presses keep moving up.
        if (!t.bof() && record_view(t).regelnr() == 0) t.skip(-1);
        while (!t.bof() && !group_head(record_view(t)) && record_view(t).part() >= "05")
            t.skip(-1);
        // In part "23" the stop is the row after the head, as it is for parts "23" and "30" when
        // going down.
        if (!t.bof() && record_view(t).part() == "23") t.skip(1);
        if (t.bof() || record_view(t).part() < "05") goto_first_05(t);
    } else {
        if (record_view(t).part() == "40") return;
        t.skip(1);
        while (!t.eof() && !group_head(record_view(t)) && record_view(t).part() != "40")
            t.skip(1);
        if (!t.eof() && (record_view(t).part() == "23" || record_view(t).part() == "30"))
            t.skip(1);
        // The walk ends at the last row under the view.
        if (t.eof()) t.go_bottom();
    }
    sh.scm->verversen();
}

void tekstcursor::part_move(bool up)
{
    sheet& sh = *sheet_;
    document_window& w = sh.window();
    xbase::table& t = w.document_table();
    sh.opslaan();
    auto title = [&] { return text::alltrim(record_view(t).indicatief()).empty(); };
    if (up) {
        // On a title the part's own first row is already reached, so two rows back lead the walk
        // into what comes before it.
        if (title() && record_view(t).part() > "05") t.skip(-2);
        if (t.bof()) t.go_top();
        const std::string part = record_view(t).part();
        // The walk ends one row before the part, or at the table's start; the step forward or
        // `go_top` then gives its first row.
        while (!t.bof() && record_view(t).part() == part)
            t.skip(-1);
        if (t.bof())
            t.go_top();
        else
            t.skip(1);
        // A first row numbered 0 is passed, which leaves the caret on the row beneath it.
        if (!t.eof() && record_view(t).regelnr() == 0) t.skip(1);
        if (record_view(t).part() < "05") goto_first_05(t);
    } else if (record_view(t).part() == "40") {
        // The search may change the index order, so the order is kept and restored. The found
        // record is set again after that; when nothing is found the old record stays.
        const std::string order = t.order();
        const long here = t.recno();
        if (!document::seek_row(t, "4099")) t.go(here);
        const long found = t.recno();
        t.set_order(order);
        t.go(found);
    } else {
        // Without this step the loop would stop at once on the title it starts from.
        if (title()) t.skip(1);
        while (!t.eof() && !title())
            t.skip(1);
        if (!t.eof() && record_view(t).regelnr() == 0) t.skip(1);
        if (t.eof()) t.go_bottom();
    }
    sh.scm->verversen();
}

// Tests against the key in `selbottom`, which must be filled beforehand. The guard restores the
// record, so callers move the line themselves when the answer is yes.
bool tekstcursor::neighbour_in_group(int step)
{
    document_window& w = sheet_->window();
    xbase::table& t = w.document_table();
    const xbase::position_guard keep(t);
    t.skip(step);
    if (t.bof() || t.eof()) return false;
    return in_group(record_view(t), w.getlocals(), selbottom);
}

void tekstcursor::start_selection()
{
    sheet& sh = *sheet_;
    document_window& w = sh.window();
    if (sh.kolomnr == sh.tekstkolom) {
        if (!w.rtf || !sh.scm || sh.scm->regelnummer() < 1) return;
        const schermregel line = sh.scm->regels[std::size_t(sh.scm->regelnummer())];
        w.rtf->zetrtf(line.recno);
        // An offset from 0 within the record's whole text: a line that starts at index 40 with
        // `xpos` 3 gives 42.
        selstart = w.rtf->regelindex(line.regelnr) + xpos - 1;
        sellength = 0;
        selrecno = line.recno;
    } else {
        // Both ends start at the same key and position, which counts as an empty selection.
        seltop = selbottom = w.getkey();
        selleft = selright = xpos;
    }
}

void tekstcursor::selecteren(int action, int y, int x)
{
    if (!sheet_ || !sheet_->scm) return;
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    const bool text_column = sh.kolomnr == sh.tekstkolom;
    switch (action) {
    case 1:
        if (text_column) {
            if (sellength != 0) {
                selstart = -1;
                sellength = 0;
                selrecno = 0;
                scm.afdrukken();
            }
        } else if (seltop != selbottom || selleft != selright) {
            // The ends are cleared before the redraw, because an empty first key makes
            // `draw_cell_selection` draw the cells without highlight.
            seltop.clear();
            selbottom.clear();
            selleft = selright = 0;
            draw_cell_selection();
        }
        break;
    case 0:
        muisbeneden = true;
        start_selection();
        break;
    case 2: {
        // The column is kept while dragging, since a selection belongs to the column it began in.
        verplaatsen(y, x, true);
        if (scm.regelnummer() < 1) break;
        const schermregel line = scm.regels[std::size_t(scm.regelnummer())];
        if (text_column) {
            if (!w.rtf) break;
            w.rtf->zetrtf(line.recno);
            // A rich-text selection never leaves its record.
            if (line.recno == selrecno) {
                // The start stays fixed and the length carries the direction: dragging before the
                // start makes it negative.
                sellength = w.rtf->regelindex(line.regelnr) + xpos - 1 - selstart;
                scm.afdrukkenselectie();
            }
        } else if (in_group(record_view(w.document_table()), w.getlocals(), selbottom)) {
            // `seltop` stays the anchor and `selbottom` follows the mouse, also upwards; the
            // drawing puts the keys in order. A line of another group leaves the selection
            // unchanged.
            selright = xpos;
            selbottom = w.getkey();
            draw_cell_selection();
        }
        break;
    }
    case 3:
        if (record_view(w.document_table()).part() == "22") break;
        if (text_column)
            select_text_by_key(y);
        else
            select_cells_by_key(y);
        break;
    default:
        break;
    }
}

// Moves the caret within the record, then derives the length from its new place. An empty
// selection first takes the present caret as its start.
void tekstcursor::select_text_by_key(int key)
{
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    if (!w.rtf || scm.regelnummer() < 1) return;
    if (sellength == 0) start_selection();
    const schermregel line = scm.regels[std::size_t(scm.regelnummer())];
    // The record's first and last display lines are where the selection has to stop, as it belongs
    // to one record.
    const bool first = line.regelnr == 0, last = line.regelnr >= line.aantalregels - 1;
    const long length = w.rtf->regellengte(line.regelnr);
    switch (key) {
    case 50:
        xpos = 1;
        if (!last) scm.cursoromlaag();
        break;
    case 56:
        xpos = 1;
        if (!first) scm.cursoromhoog();
        break;
    case 54:
        if (xpos + 1 > length) {
            if (!last) {
                xpos = 1;
                scm.cursoromlaag();
            }
        } else {
            ++xpos;
        }
        break;
    case 52:
        if (xpos <= 1) {
            if (!first) {
                xpos = 99999;
                scm.cursoromhoog();
            }
        } else {
            --xpos;
        }
        break;
    case 49:
        xpos = 999999;
        break;
    case 55:
        xpos = 1;
        break;
    default:
        // Other keys leave without a redraw.
        return;
    }
    // Clamps `xpos` first; a stand for the end such as 999999 would otherwise end up in the
    // length.
    zettekstcursor(false, scm.regelnummer());
    // Read again, because the key may have changed the current line.
    const schermregel now = scm.regels[std::size_t(scm.regelnummer())];
    w.rtf->zetrtf(now.recno);
    sellength = w.rtf->regelindex(now.regelnr) + xpos - 1 - selstart;
    scm.afdrukkenselectie();
}

void tekstcursor::select_cells_by_key(int key)
{
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    const bool fresh = seltop.empty() || (seltop == selbottom && selleft == selright);
    if (fresh) {
        // Set before the key is handled, since `neighbour_in_group` compares with `selbottom`.
        seltop = selbottom = w.getkey();
        selleft = xpos;
    }
    auto down = [&] { scm.cursoromlaag(); };
    auto up = [&] { scm.cursoromhoog(); };
    // Past a line's end the selection goes on at the next line of the group, or stops at
    // the end; before its start at the previous line's end, or stops at the start.
    auto wrap_down = [&] {
        if (neighbour_in_group(1)) {
            xpos = 1;
            down();
        } else {
            // 99 marks the end of the line here and is stored in `selright` as it is.
            xpos = 99;
        }
    };
    auto wrap_up = [&] {
        if (neighbour_in_group(-1)) {
            xpos = 99;
            up();
        } else {
            xpos = 1;
        }
    };
    switch (key) {
    case 50:
        // The first press selects to the end of the caret's line.
        if (!fresh && neighbour_in_group(1)) down();
        xpos = 99;
        break;
    case 56:
        if (neighbour_in_group(-1)) up();
        xpos = 1;
        break;
    case 54:
        if (++xpos > trimmed_length(line_text(w, true)) + 1) wrap_down();
        break;
    case 52:
        // The end mark is first replaced by the real position: with "abcd" the first press gives 5
        // and the next one 4.
        if (xpos == 99)
            xpos = int(trimmed_length(line_text(w, false))) + 1;
        else
            --xpos;
        if (xpos < 1) wrap_up();
        break;
    case 2: {
        const std::string s = line_text(w, true);
        const long n = trimmed_length(s);
        xpos = int(word_right(s, xpos, n));
        // Past the last word the selection continues on the next line of the group, or takes the
        // end mark when there is none.
        if (xpos > n) wrap_down();
        break;
    }
    case 26:
        xpos = xpos <= 1 ? 0 : int(word_left(line_text(w, false), xpos));
        if (xpos < 1) wrap_up();
        break;
    case 49:
        xpos = 99;
        break;
    case 55:
        xpos = 1;
        break;
    default:
        break;
    }
    // Read after the move, so that the end is the key of the line now current.
    selbottom = w.getkey();
    selright = xpos;
    draw_cell_selection();
}

void tekstcursor::draw_cell_selection()
{
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    if (sh.kolomnr < 1 || sh.kolomnr > sh.kolomaantal) return;
    xbase::table& t = w.document_table();
    // The loop visits the record of each screen line; the guard returns the table to the caret's
    // record.
    const xbase::position_guard keep(t);
    const std::string first = std::min(seltop, selbottom), last = std::max(seltop, selbottom);
    for (int i = 1; i <= scm.regelaantal(); ++i) {
        const schermregel& line = scm.regels[std::size_t(i)];
        // A record may fill several screen lines but has one cell, drawn on its first.
        if (line.regelnr != 0) continue;
        t.go(line.recno);
        kolom& k = *sh.kolom[std::size_t(sh.kolomnr)];
        if (k.istekst) continue;
        // Wiping and redrawing removes an earlier highlight and also sets `afdruk` and `afdrukx`
        // for this record, which the highlight needs.
        sh.afdrukken(line.y, sh.kolomnr, false, true);
        const std::string key = w.getkey();
        if (!first.empty() && key >= first && key <= last)
            sh.afdrukkenselectie(k.afdruk, line.y, k);
    }
}

} // namespace tarnok
