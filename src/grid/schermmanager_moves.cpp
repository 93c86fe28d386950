// Moving the current line by one line and by a page.
#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok {

namespace {

// Suppresses the window's paint handling for a scroll and the drawing after it.
struct paints_suppressed
{
    explicit paints_suppressed(document_window& w) : w(w), was(w.ignoreonpaint)
    {
        w.ignoreonpaint = true;
    }
    // Puts back the earlier value instead of false, so a scroll inside an already suppressed
    // stretch leaves painting suppressed.
    ~paints_suppressed() { w.ignoreonpaint = was; }
    document_window& w;
    bool was;
};

} // namespace

// Clamps k to the display lines of the row the table stands on: with 3 lines, k = -1 gives the
// last line, 2, and so does k = 5.
void schermmanager::read_row_line(int k, int top, int n)
{
    const int count = row_lines();
    regellezen(k < 0 ? count - 1 : std::min(k, count - 1), count, top, n);
}

// Leaves the table on the row of screen line n, so a caller that needs another row must go there
// afterwards.
std::string schermmanager::part_of_line(int n)
{
    xbase::table& t = window_.document_table();
    t.go(regels[std::size_t(n)].recno);
    return record_view(t).part();
}

bool schermmanager::indicatief_of_line_empty(int n)
{
    xbase::table& t = window_.document_table();
    t.go(regels[std::size_t(n)].recno);
    return text::alltrim(record_view(t).indicatief()).empty();
}

// A trial skip shows whether a row follows; the second go puts the table back on `record`.
bool schermmanager::ends_table(long record)
{
    xbase::table& t = window_.document_table();
    t.go(record);
    t.skip(1);
    const bool end = t.eof();
    t.go(record);
    return end;
}

void schermmanager::cursoromlaag()
{
    if (regelnummer_ < 1 || regelaantal_ < 1) return;
    window_.select_table();
    xbase::table& t = window_.document_table();
    const schermregel current = regels[std::size_t(regelnummer_)];
    // regelnr counts from 0 within a row, so of 3 display lines number 2 is the last. The table is
    // tried for a next row only then.
    if (current.regelnr == current.aantalregels - 1 && ends_table(current.recno)) {
        window_.zetcursor();
        return;
    }
    window_.wiscursor();
    if (regelnummer_ < regelaantal_) {
        set_regelnummer(regelnummer_ + 1);
        return;
    }
    const schermregel last = regels[std::size_t(regelaantal_)];
    if (last.y + last.hoogte < window_.bestekbottom) return;
    // Kept over the drawing of the new line and put back after it, whatever the drawing does to
    // the part on the sheet.
    const std::string remembered = sheet_.bestekdeel;
    schermregel next = last;
    if (last.regelnr < last.aantalregels - 1) {
        next.regelnr = last.regelnr + 1;
    } else {
        t.go(last.recno);
        t.skip(1);
        if (t.eof()) return;
        const int count = row_lines();
        next = {t.recno(), 0, standaardhoogte, 0, count, identity_of(t)};
    }
    for (int i = 2; i <= regelaantal_; ++i)
        regelkopieren(i, i - 1);
    regels[std::size_t(regelaantal_)] = next;
    // Positions are worked out from the bottom up, so the new line ends exactly on the bottom
    // edge: with bottom 600 and heights of 20, the last line gets y 580 and the one above it 560.
    int bottom = window_.bestekbottom;
    for (int i = regelaantal_; i >= 1; --i) {
        regels[std::size_t(i)].y = bottom - regels[std::size_t(i)].hoogte;
        bottom = regels[std::size_t(i)].y;
    }
    {
        const paints_suppressed quiet(window_);
        // The scroll moves the lines already drawn, which leaves only the strip of the new line to
        // be erased and printed.
        sheet_.scrollen(window_.bestektop, window_.height, 1, next.hoogte);
        const int y = regels[std::size_t(regelaantal_)].y;
        erase(sheet_.kantlijn, y, vbar_left(), window_.height);
        index = regelaantal_;
        afdrukken(regelaantal_);
    }
    sheet_.bestekdeel = remembered;
    // The cursor keeps its number, but that slot now holds the line just brought in, so it is set
    // again.
    set_regelnummer(regelnummer_);
}

void schermmanager::cursoromhoog()
{
    if (regelnummer_ < 1 || regelaantal_ < 1) return;
    window_.wiscursor();
    if (regelnummer_ > 1) {
        set_regelnummer(regelnummer_ - 1);
        return;
    }
    window_.select_table();
    xbase::table& t = window_.document_table();
    const std::string remembered = sheet_.bestekdeel;
    const schermregel first = regels[1];
    schermregel previous = first;
    if (first.regelnr > 0) {
        previous.regelnr = first.regelnr - 1;
    } else {
        t.go(first.recno);
        t.skip(-1);
        // Rows with a part below "05" lie before the part that is shown, so they count as the top
        // of the table. The table returns to the first visible row.
        if (t.bof() || record_view(t).part() < "05") {
            t.go(first.recno);
            return;
        }
        const int count = row_lines();
        previous = {t.recno(), 0, standaardhoogte, count - 1, count, identity_of(t)};
    }
    const schermregel last = regels[std::size_t(regelaantal_)];
    // A page with room left grows by one line instead of losing its last. This comes before the
    // shift: with 3 lines grown to 4, the loop copies 3 to 4, 2 to 3 and 1 to 2.
    if (last.y + last.hoogte < window_.bestekbottom) set_regelaantal(regelaantal_ + 1);
    for (int i = regelaantal_ - 1; i >= 1; --i)
        regelkopieren(i, i + 1);
    regels[1] = previous;
    int top = window_.bestektop;
    for (int i = 1; i <= regelaantal_; ++i) {
        regels[std::size_t(i)].y = top;
        top += regels[std::size_t(i)].hoogte;
    }
    {
        const paints_suppressed quiet(window_);
        sheet_.scrollen(window_.bestektop, window_.height, -1, previous.hoogte);
        const schermregel& end = regels[std::size_t(regelaantal_)];
        erase(sheet_.kantlijn, end.y + end.hoogte, vbar_left(), window_.height);
        index = 1;
        afdrukken(1);
    }
    sheet_.bestekdeel = remembered;
    set_regelnummer(1);
}

void schermmanager::fill_page(int s)
{
    xbase::table& t = window_.document_table();
    set_regelaantal(0);
    int top = window_.bestektop;
    eof = false;
    while (!t.eof()) {
        const int n = row_lines();
        for (int k = s; k < n; ++k) {
            top = regellezen(k, n, top, regelaantal_ + 1);
            // Stops when one more line of standard height would not fit: with bottom 600 and
            // height 20, top 580 goes on and 590 ends the page.
            if (top + standaardhoogte > window_.bestekbottom) return;
        }
        s = 0;
        t.skip(1);
        if (t.eof()) eof = true;
    }
}

void schermmanager::paginaomlaag()
{
    if (regelaantal_ < 1) return;
    window_.wiscursor();
    sheet_.opslaan();
    window_.select_table();
    xbase::table& t = window_.document_table();
    // The part of the old top line, compared later with that of the new last line. "xx" equals no
    // numeric part, so an old top line without indicatief leads to the full wipe.
    const std::string noted = indicatief_of_line_empty(1) ? "xx" : part_of_line(1);
    const schermregel last = regels[std::size_t(regelaantal_)];
    const bool last_display_line = last.regelnr == last.aantalregels - 1;
    if (last_display_line && ends_table(last.recno)) {
        window_.zetcursor();
        return;
    }
    rtf_.recno = 0;
    t.go(last.recno);
    if (last_display_line) {
        t.skip(1);
        fill_page(0);
    } else {
        fill_page(last.regelnr + 1);
    }
    const int part = std::atoi(part_of_line(regelaantal_).c_str());
    if (noted == part_of_line(regelaantal_)) {
        wissen(true, part);
        geenlijnen = true;
    } else {
        wissen();
        sheet_.bestekdeel = "xx";
    }
    sheet_.celnietwissen = true;
    afdrukken();
    sheet_.celnietwissen = false;
    set_regelnummer(1);
    geenlijnen = false;
}

void schermmanager::paginaomhoog()
{
    if (regelaantal_ < 1) return;
    window_.wiscursor();
    sheet_.opslaan();
    window_.select_table();
    xbase::table& t = window_.document_table();
    const schermregel first = regels[1];
    t.go(first.recno);
    if (first.regelnr == 0) {
        t.skip(-1);
        if (t.bof() || record_view(t).part() < "05") {
            set_regelnummer(1);
            return;
        }
    }
    const std::string noted = part_of_line(regelaantal_);
    std::vector<schermregel> collected;
    int bottom = window_.bestekbottom;
    bool full = false;
    bof = false;
    // Gathers lines from the bottom of the new page upwards. With top 100, bottom 160 and height
    // 20, the third line brings bottom to 100 and makes the page full.
    auto collect = [&](int k, int n) {
        collected.push_back({t.recno(), 0, standaardhoogte, k, n, identity_of(t)});
        bottom -= standaardhoogte;
        full = bottom - standaardhoogte < window_.bestektop;
    };
    t.go(first.recno);
    // The lines of the old top row that lay above the page come first: with regelnr 2 these are 1
    // and 0.
    for (int k = first.regelnr - 1; k >= 0 && !full; --k)
        collect(k, first.aantalregels);
    rtf_.recno = 0;
    while (!full) {
        t.skip(-1);
        if (t.bof() || record_view(t).part() < "05") {
            bof = true;
            break;
        }
        const int n = row_lines();
        for (int k = n - 1; k >= 0 && !full; --k)
            collect(k, n);
    }
    // The walk steps back once more after the row that filled the page.
    if (full) {
        t.skip(-1);
        if (t.bof() || record_view(t).part() < "05") bof = true;
    }
    // At the start of the shown rows the page is laid out downwards from the first row, so a short
    // collection leaves no gap at the top.
    if (bof) {
        goto_first_05(t);
        lay_out_from(0);
    } else {
        set_regelaantal(int(collected.size()));
        int top = window_.bestektop;
        for (int i = 1; i <= regelaantal_; ++i) {
            regels[std::size_t(i)] = collected[collected.size() - std::size_t(i)];
            regels[std::size_t(i)].y = top;
            top += standaardhoogte;
        }
    }
    const std::string now = part_of_line(1);
    if (noted == now && !indicatief_of_line_empty(1)) {
        wissen(true, std::atoi(now.c_str()));
        geenlijnen = true;
    } else {
        wissen();
        sheet_.bestekdeel = "xx";
    }
    sheet_.celnietwissen = true;
    afdrukken();
    sheet_.celnietwissen = false;
    set_regelnummer(1);
    geenlijnen = false;
}

} // namespace tarnok
