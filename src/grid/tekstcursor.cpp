// Placing the caret and moving it for the cursor keys.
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
#include "viewctl/zpwindow_api.h"

#include <algorithm>

namespace tarnok {

namespace {

long length_of(const std::string& s)
{
    return long(text::len(s));
}

bool is_calculation_line(const record_view& r, const locals& l)
{
    return l.level && r.position() == "CC";
}

// Calculation lines are indented by level: 15 pixels at level 0, 45 at level 2. `zettekstcursor`
// takes the same shift off a given x and adds it to the caret.
int level_shift(const record_view& r)
{
    return (r.level() + 1) * 15;
}

} // namespace

void tekstcursor::wiscursor()
{
    if (!sheet_) return;
    if (auto* v = sheet_->window().view()) v->hide_caret();
}

// Takes an x in unscrolled grid coordinates and subtracts `margelinks` itself, so callers must not
// have done so. The old caret is hidden before the tests, so a refused placement leaves none on
// the screen.
void tekstcursor::plaatscursor(int x)
{
    wiscursor();
    if (!sheet_) return;
    document_window& w = sheet_->window();
    if (w.has_locals() && w.getlocals().bestektree && w.zoekvenster_actief()) return;
    if (x < 20 || geencursor) return;
    auto* v = w.view();
    if (!v) return;
    v->create_caret(2, sheet_->ypixeltorow);
    v->set_caret_pos(x - sheet_->margelinks, top);
    v->show_caret();
}

void tekstcursor::verplaatsen(std::optional<int> y, std::optional<int> x, bool keep_column)
{
    if (!sheet_ || !y || !sheet_->scm) return;
    // `left` starts at -1000, which fails the `> 18` tests further on; without an x the caret thus
    // keeps its character position.
    if (!x) x = left;
    sheet_->scm->leesregelpositie(*y, true);
    zetcursor(top, keep_column, x);
}

namespace {

// The caret rows that do not depend on the text: the part, the kind of line, marking.
// Unset when the caret follows the text of the line or cell.
std::optional<int> tekstcursor_fixed(tekstcursor& c, sheet& sh, bool text_caret)
{
    document_window& w = sh.window();
    const xbase::table& t = w.document_table();
    const record_view r(t);
    const locals& l = w.getlocals();
    const std::string part = r.part(), position = r.position();
    const long regelnr = r.regelnr();
    const int k16 = sh.kantlijn + 16;
    const bool has_column = sh.kolomnr >= 1 && sh.kolomnr <= sh.kolomaantal;
    const kolom* current = has_column ? sh.kolom[std::size_t(sh.kolomnr)] : nullptr;
    const kolom* text_column = sh.tekstkolom >= 1 && sh.tekstkolom <= sh.kolomaantal
                                   ? sh.kolom[std::size_t(sh.tekstkolom)]
                                   : nullptr;
    const int at_text = sh.kantlijn + (text_column ? int(text_column->x) : 16);
    // A fixed place also resets `xpos` to 1, so that the next key starts from the beginning and
    // not from a position in the previous line.
    auto fixed = [&](int x) {
        c.xpos = 1;
        return std::optional<int>(x);
    };
    if (part < "05") return fixed(0);
    if (text::alltrim(r.indicatief()).empty() || l.isreadonly || (part == "60" && regelnr == 0) ||
        (text_caret && part == "22"))
        return fixed(k16);
    if ((part == "27" && regelnr == 0) || (position == "VG" && l.fold_mode != "VGPL"))
        return fixed(at_text);
    if (part == "23" && r.number("defisel") == 2 && sh.kolomnr == sh.tekstkolom)
        return fixed(text_column ? at_text : k16);
    if (r.logical("selected") || w.has_line_selection()) return fixed(k16);
    // Every case without a valid column has returned a value by here, which is what allows
    // `zetcursor` to index `kolom` with `kolomnr` when the result is unset.
    if (!current) return text_caret ? sh.kantlijn : 0;
    if (!text_caret && part == "22" && !current->nieuw) return fixed(k16);
    // The cell is divided into six equal parts and the code picks one. Code "30" with `defi_inh`
    // starting with "0" gives 30 / 10 - 1 = 2, which is 2/6 of the width: 40 pixels into a cell of
    // 120.
    if (current->id == "postdeficode") {
        const std::string code = position;
        const double k = text::left(r.text("defi_inh"), 1) == "0"
                             ? std::atof(code.c_str()) / 10 - 1
                             : double(code.empty() ? 0 : code[0] - '0') - 1;
        return fixed(int(sh.kantlijn + current->x + k / 6 * current->width));
    }
    return std::nullopt;
}

} // namespace

// Chooses the column, works out the caret's x by one of three ways (fixed place, cell, rich text)
// and shows it. `top` is taken over even when the window has no table yet.
void tekstcursor::zetcursor(std::optional<int> y, bool keep_column, std::optional<int> x)
{
    if (!sheet_) return;
    sheet& sh = *sheet_;
    document_window& w = sh.window();
    const bool all_three = y.has_value() && x.has_value();
    if (y) top = *y;
    if (!w.has_table() || !w.has_locals()) return;
    w.select_table();
    sh.zethuidigeindeling(false);
    if (all_three && !keep_column && *x > 18) {
        for (int i = 1; i <= sh.kolomaantal; ++i) {
            const kolom& k = *sh.kolom[std::size_t(i)];
            const double from = sh.kantlijn + k.x - sh.margelinks;
            // Both borders count and the first hit wins, so an x on a shared border goes to the
            // column with the lower number. Without a hit the column stays as it was.
            if (from <= *x && *x <= from + k.width) {
                sh.kolomnr = i;
                break;
            }
        }
    }
    if (sh.invoerkolomnr == 0 || sh.kolomnr == 0) sh.kolomnr = sh.invoerkolomnr = sh.tekstkolom;
    const locals& l = w.getlocals();
    sh.sethfont(l.fontsizeoverig);
    int caret = 0;
    if (auto f = tekstcursor_fixed(*this, sh, false)) {
        caret = *f;
    } else if (!sh.kolom[std::size_t(sh.kolomnr)]->istekst) {
        caret = caret_in_cell(x);
    } else if (sh.scm) {
        std::optional<int> at;
        if (x && *x > 18) at = x;
        // Called without showing, since the placement below serves all three ways.
        caret = zettekstcursor(false, sh.scm->regelnummer(), at);
    }
    plaatscursor(caret);
    w.toolbar_calculatie();
    if (l.fold_mode == "ADMI") w.knopaanpassen("mnuAfgerond");
}

int tekstcursor::caret_in_cell(std::optional<int> x)
{
    sheet& sh = *sheet_;
    kolom& k = *sh.kolom[std::size_t(sh.kolomnr)];
    // A closed cell is laid out without output, so that `afdruk` and `afdrukx` belong to the
    // current record. An open or new cell is skipped because its text may differ from the record.
    if (!k.edit && !k.nieuw) sh.afdrukken(top, sh.kolomnr, true);
    const std::string s = k.afdruk;
    const int start = s.empty() ? int(sh.kantlijn + k.x - sh.margelinks) : k.afdrukx;
    const long n = length_of(s);
    auto width_of = [&](long count) { return sh.textwidth(text::left(s, count)); };
    if (x && *x > 18) {
        xpos = 1;
        // Finds the character under x, then steps behind it when x is past its middle. With a
        // start of 100, characters of 10 and x 127, the loop stops at 3; the middle is 125, so
        // `xpos` becomes 4.
        while (xpos < 101 && *x >= start + width_of(xpos))
            ++xpos;
        const int middle = start + width_of(xpos - 1) + sh.textwidth(text::substr(s, xpos, 1)) / 2;
        if (*x > middle) ++xpos;
    }
    // Turns the large values that stand for the end into the position behind the last character.
    xpos = std::clamp<int>(xpos, 1, int(n) + 1);
    // An open cell too wide for its column is drawn from a later character on.
    std::string shown = s;
    int p = xpos;
    const int room = int(k.width) - 3;
    if (k.edit && sh.textwidth(s) > room)
        while (!shown.empty() && p > 1 && sh.textwidth(text::left(shown, p)) > room) {
            shown = text::substr(shown, 2);
            --p;
        }
    // `start` is a scrolled position, so `margelinks` is added back for `plaatscursor` to
    // subtract.
    return start + sh.textwidth(text::left(shown, p - 1)) + sh.margelinks;
}

// Makes the row of screen line `n` the table's current record and leaves it there. A result of 0
// means no caret, as `plaatscursor` refuses an x below 20.
int tekstcursor::zettekstcursor(bool show, int n, std::optional<int> x)
{
    wiscursor();
    if (!sheet_ || !sheet_->scm) return 0;
    sheet& sh = *sheet_;
    schermmanager& scm = *sh.scm;
    document_window& w = sh.window();
    if (n < 1 || n > scm.regelaantal() || !w.rtf) return 0;
    const schermregel line = scm.regels[std::size_t(n)];
    top = line.y;
    xbase::table& t = w.document_table();
    // A screen line whose row an operation removed before the screen was rebuilt has no
    // caret.
    if (line.recno < 1 || line.recno > t.reccount()) return 0;
    t.go(line.recno);
    if (auto f = tekstcursor_fixed(*this, sh, true)) {
        plaatscursor(*f);
        return *f;
    }
    rtfedit& rtf = *w.rtf;
    const record_view r(t);
    const locals& l = w.getlocals();
    const int shift = is_calculation_line(r, l) ? level_shift(r) : 0;
    const int base = sh.kantlijn + int(sh.kolom[std::size_t(sh.kolomnr)]->x);
    rtf.zetrtf(line.recno);
    const int d = line.regelnr;
    const long length = rtf.regellengte(d);
    auto breedte = [&](long k) { return rtf.regelbreedte(d, k); };
    if (x) {
        const double at = *x - shift;
        auto edge = [&](long k) { return base - sh.margelinks + breedte(k - 1); };
        // An x on or past the last character means the end; 9999 is clamped below. Otherwise the
        // caret goes before the character under x, without rounding at its middle: with the line
        // at 100 and characters of 10, 127 gives `xpos` 3.
        if (length >= 1 && at >= edge(length)) {
            xpos = 9999;
        } else {
            xpos = 1;
            for (long k = 2; k <= length; ++k)
                if (edge(k) <= at) ++xpos;
        }
    }
    // Kept from before the clamping, because a request for `length + 2` places the caret 2 pixels
    // further than the end.
    const int requested = xpos;
    xpos = std::clamp<int>(xpos, 1, int(length) + 1);
    const std::string s = rtf.regel(d);
    double offset = 0;
    const bool blank = s.find_first_not_of(" \t\r\n") == std::string::npos;
    if (!blank || (!s.empty() && (s[0] == '\t' || s[0] == ' '))) {
        const long brace = text::at("{", s);
        // The caret may not stand before or on the first brace: with "{" at position 1, `xpos` 1
        // becomes 2.
        if (brace > 0 && xpos <= brace) xpos = int(brace) + 1;
        offset = breedte(xpos - 1);
        // The control reports no usable position behind the end of a display line.
        if ((offset <= 1 && xpos > 1) || (xpos == length + 1 && offset < breedte(xpos - 2)))
            offset = breedte(xpos - 2);
        if (requested == length + 2) offset += 2;
    }
    const int caret = base + int(offset) + shift;
    scm.verversknoppen();
    if (show) plaatscursor(caret);
    w.zettabs();
    return caret;
}

} // namespace tarnok
