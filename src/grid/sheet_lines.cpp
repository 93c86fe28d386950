// Drawing one screen line: its default colour, its cells, and the placing of texts,
// icons, input-field bands and selections in a cell.
#include "document/locals.h"
#include "grid/rtfedit.h"
#include "grid/rtfedit_record.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <utility>

namespace tarnok {

namespace {

// Red takes the low byte, green the next and blue the third: rgb(255, 128, 0) gives 255 + 128 *
// 256 = 33023. Each part must stay within 0 to 255, or it carries into its neighbour.
constexpr long rgb(int r, int g, int b)
{
    return r + g * 256 + b * 65536;
}

std::string drop_leading_blanks(const std::string& s)
{
    return text::ltrim(s);
}

} // namespace

// The first match wins, so the order of the tests is the rule: part "60" and position "FF" are
// settled before the lock and keep their own colours in a locked document. The colour is that of
// the table's current record.
long sheet::regelkleur() const
{
    const xbase::table& t = window_.document_table();
    const locals& l = window_.getlocals();
    const record_view r(t);
    const std::string part = r.part(), position = r.position();
    const bool locked = l.isreadonly || l.s_admin ||
                        (!l.s_tari_aut && (l.fold_mode == "BSTK" || l.fold_mode == "CALC"));
    if (part == "60") return r.text("versie_rb") == "1" ? kleurlocked : kleuredit;
    if (position == "FF") return kleurkeuringsplan;
    // Testing `indeling` for 0 first keeps a grid without a layout from indexing `indelingen`.
    if ((indeling && indelingen[std::size_t(indeling)].id == "verkl") || locked)
        return kleurlocked;
    if (position == "CC") {
        if (l.level) {
            const std::string nivo = text::alltrim(r.raw("nivo"));
            // A table without a `level` field falls back on the text in `nivo`; blank text counts
            // as 0 and so gets `kleurwerkpakket`.
            const int level = t.has_field("level") ? int(r.number("level"))
                                                   : (nivo.empty() ? 0 : std::atoi(nivo.c_str()));
            switch (level) {
            case 0:
            case 5:
                return kleurwerkpakket;
            case 2:
            case 7:
                return rgb(255, 0, 0);
            case 3:
            case 9:
                return rgb(255, 0, 128);
            case 4:
            case 11:
                return rgb(255, 128, 0);
            case 8:
                return rgb(0, 128, 255);
            default:
                return kleurtariefedit;
            }
        }
        return r.text("aard_regel") == "W" ? kleurwerkpakket : kleurtariefedit;
    }
    if (part == "80") return tariefafprijzen ? kleurtariefedit : kleurtariefgeenedit;
    if (position == "KP" || position == "VG") return kleurkeuringsplan;
    return kleuredit;
}

// Draws the current record at height `tnrow`: one column, or the whole line when `tncol` is 0.
// With `llnoprint` the cells still work out their text and x, which `caret_in_cell` relies on,
// while the print methods below hold back their output.
void sheet::afdrukken(int tnrow, int tncol, bool llnoprint, bool llwissen, bool lltariefberekenen)
{
    if (indeling == 0) return;
    window_.select_table();
    const xbase::table& t = window_.document_table();
    const record_view r(t);
    const locals& l = window_.getlocals();
    if (lltariefberekenen && (r.position() == "CC" || r.part() == "80")) berekentarief();
    if (l.fold_mode == "ADMI" && r.part() == "23") berekenverwerkt();
    noprint = llnoprint;
    // `kleuredit` is swapped for `kleurlocked` while a part "60" line with `versie_rb` "1" is
    // drawn, and must be put back at the end or the following lines would take the locked colour.
    const long remembered = kleuredit;
    long colour = kleuredit;
    if (!noprint) {
        colour = regelkleur();
        if (r.part() == "60" && r.text("versie_rb") == "1") kleuredit = kleurlocked;
        printex(26, (long long)colour);
    }
    auto draw = [&](int i) {
        tarnok::kolom& k = *kolom[std::size_t(i)];
        // A column that starts beyond the window after scrolling is skipped and keeps the text and
        // x of its last drawing. With width 800 and `margelinks` 100, a column at 950 lands on 850
        // and is passed over.
        if (k.x - margelinks > window_.width) return;
        if (llwissen) wiscel(k, tnrow);
        k.afdrukx = int(k.x);
        k.afdruky = tnrow;
        // Emptied first, so that a cell that fails or prints nothing does not keep another
        // record's text. An open cell holds what is being typed and is left alone.
        if (!k.edit) k.afdruk.clear();
        // A failing cell leaves that cell undrawn; the line goes on.
        try {
            k.afdrukken(tnrow);
        } catch (const std::exception&) {
        }
    };
    if (tncol != 0) {
        if (tncol >= 1 && tncol <= kolomaantal) draw(tncol);
    } else {
        // While this flag is set, `afdrukkentitel` stores its row instead of drawing, so the title
        // comes after the cells and is not wiped or overdrawn by them.
        drawing_line_ = true;
        for (int i = 1; i <= kolomaantal; ++i) {
            draw(i);
            // A cell may change the colour, as `afdrukkenitem` does for a selected record, so the
            // line's colour is set again after each one.
            if (!noprint) printex(26, (long long)colour);
        }
        drawing_line_ = false;
        // The exchange empties `pending_title_` before drawing; otherwise the next line would draw
        // this title again.
        if (pending_title_) draw_title(*std::exchange(pending_title_, std::nullopt));
        if (r.logical("selected") && dc()) dc()->set_bk_color(Qt::white);
    }
    kleuredit = remembered;
    noprint = false;
}

void sheet::afdrukkentitel(int tnrow)
{
    if (noprint) return;
    if (drawing_line_)
        pending_title_ = tnrow;
    else
        draw_title(tnrow);
}

void sheet::draw_title(int y)
{
    const double left = kantlijn - margelinks;
    printex(3, std::string(), left, y, left + 1000, y + ypixeltorow);
    tarnok::rtfedit* fe = window_.rtf;
    if (!fe) return;
    // The formatter loads the title afresh: its look differs from the record last loaded.
    fe->recno = -1;
    fe->zetrtf(window_.document_table().recno());
    fe->zettekst(17, y, 1000, y + ypixeltorow, scherm_regelnr);
}

// Stores the text and its x in the column before anything is printed, because the caret and the
// selection measure from `afdruk` and `afdrukx`. Hence the `noprint` test comes after the placing.
void sheet::afdrukkenitem(const std::string& tctekst, int tnrow, tarnok::kolom& tokolom,
                          std::optional<int> tnalignment, int tnextra, bool tltab)
{
    const int alignment = tnalignment.value_or(tokolom.uitlijnen);
    const double left = kantlijn + tokolom.x - margelinks;
    const int room = int(tokolom.width) - 3;
    const int window_width = window_.width;
    tokolom.afdruk = tctekst;
    // Alignment 5 puts the text to the left of the cell, ending 5 pixels before it; alignment 3
    // ends it 5 pixels inside the right edge. For a cell at 100 with width 80, a text of 30 pixels
    // starts at 65 or at 145.
    if (alignment == 5)
        tokolom.afdrukx = int(left - textwidth(drop_leading_blanks(tctekst)) - 5);
    else if (alignment == 3)
        tokolom.afdrukx =
            int(left + tokolom.width - textwidth(drop_leading_blanks(tctekst)) - 5 - tnextra);
    else
        tokolom.afdrukx = int(left + tnextra);
    if (noprint) return;
    const record_view r(window_.document_table());
    if (r.logical("selected")) printex(26, 0LL);
    auto out = [&](std::string s, int x) {
        // Cut at the grid's left edge.
        if (x < kantlijn) {
            const long n = text::len(s);
            long count = 0;
            // Drops the characters that lie wholly left of the edge. With `kantlijn` 20, x 5 and
            // characters of 6 pixels, 15 pixels are hidden: two characters go and the third is
            // printed at 20.
            while (count < n && textwidth(text::left(s, count + 1)) <= kantlijn - x)
                ++count;
            s = text::substr(s, count + 1);
            x = kantlijn;
        }
        if (!s.empty()) printex(1, s, x, tnrow);
    };
    const bool editing = tokolom.edit && invoerkolomnr == tokolom.kolomnr;
    if (editing && alignment == 1 && !tokolom.istekst) {
        std::string s = text::rtrim(tctekst);
        int xpos = window_.cursor.xpos;
        // An open cell scrolls instead of showing dots: characters leave the front until the part
        // up to the caret fits. With room 50, characters of 10 and `xpos` 8, three are dropped.
        // `caret_in_cell` repeats this cut, so change both together.
        while (!s.empty() && xpos > 0 && textwidth(text::left(s, xpos)) > room) {
            s = text::substr(s, 2);
            --xpos;
        }
        while (!s.empty() && textwidth(s) > room)
            s = text::left(s, text::len(s) - 1);
        out(s, tokolom.afdrukx);
        return;
    }
    if (editing && alignment == 3) {
        out(drop_leading_blanks(tctekst), tokolom.afdrukx);
        return;
    }
    const int dots = textwidth("...");
    switch (alignment) {
    case 3: {
        if (tokolom.afdrukx > window_width) return;
        std::string s = drop_leading_blanks(tctekst);
        // Too long a right-aligned text loses its front, keeping the end readable behind the dots.
        // The text is then shorter, so `afdrukx` has to be worked out again.
        if (textwidth(s) + tnextra > room) {
            s = text::substr(s, 2);
            while (!s.empty() && textwidth(s) + tnextra > room - dots)
                s = text::substr(s, 2);
            s = "..." + s;
            tokolom.afdrukx = int(left + tokolom.width - textwidth(s) - 5 - tnextra);
        } else if (tokolom.afdrukx + textwidth(s) > window_width) {
            s = text::left(s, text::len(s) - 1);
            while (!s.empty() && tokolom.afdrukx + tnextra + textwidth(s) >= window_width)
                s = text::left(s, text::len(s) - 1);
        }
        out(s, tokolom.afdrukx);
        return;
    }
    case 4:
        if (tokolom.afdrukx > window_width) return;
        out(text::rtrim(tctekst), tokolom.afdrukx);
        return;
    case 5:
        out(text::rtrim(tctekst), tokolom.afdrukx);
        return;
    case 2: {
        const std::string s = text::rtrim(tctekst);
        // The centred x goes to the output alone; `afdrukx` keeps the cell's left start. A text of
        // 40 in a width of 105 begins 30 pixels in.
        out(s, int(tokolom.afdrukx + (tokolom.width - 5 - textwidth(s)) / 2));
        return;
    }
    default: {
        if (tokolom.afdrukx > window_width || left + tokolom.width < kantlijn) return;
        std::string s = text::rtrim(tctekst);
        if (textwidth(s) + tnextra > room) {
            s = text::left(s, text::len(s) - 1);
            while (!s.empty() && textwidth(s) + tnextra > room - dots)
                s = text::left(s, text::len(s) - 1);
            // With `tltab` the text is cut just as short, but the space for the dots stays empty.
            if (!tltab) s += "...";
        }
        while (!s.empty() && tokolom.afdrukx + textwidth(s) >= window_width)
            s = text::left(s, text::len(s) - 1);
        out(s, tokolom.afdrukx);
        return;
    }
    }
}

void sheet::afdrukkenico(const std::string& tcico, int tnrow, const tarnok::kolom& tokolom,
                         std::optional<int> tnalignment, int tnextra)
{
    if (noprint) return;
    const int alignment = tnalignment.value_or(tokolom.uitlijnen);
    // Centring counts on an icon 15 pixels wide and leaves `tnextra` out.
    const double x = alignment == 2 ? kantlijn + tokolom.x + (tokolom.width - 15) / 2 - margelinks
                                    : kantlijn + tokolom.x + tnextra - margelinks;
    printex(5, tcico, x, tnrow);
}

void sheet::afdrukkeninvoerveld(const tarnok::kolom& tokolom, int tnx1, int tnx2, int tnrow,
                                long tnkleur)
{
    if (noprint) return;
    const double origin = kantlijn + tokolom.x - margelinks;
    printex(6, std::string(), origin + tnx1, tnrow, origin + tnx2, tnrow, tnkleur);
}

// Highlights the part of the selection that falls on the current record. The cell must have been
// laid out for that record first, since x is measured from its `afdrukx`.
void sheet::afdrukkenselectie(const std::string& tctekst, int tnrow, const tarnok::kolom& tokolom)
{
    if (noprint) return;
    const tekstcursor& c = window_.cursor;
    std::string first = c.seltop, last = c.selbottom;
    long from = c.selleft, to = c.selright;
    // A selection made upwards has its ends reversed; keys and character positions are swapped
    // together so that each position stays with its row.
    if (first >= last && first != last) {
        std::swap(first, last);
        std::swap(from, to);
    }
    const std::string key = window_.getkey();
    if (key < first || key > last) return;
    // Rows after the first start at character 1 and rows before the last run to the text's end.
    // From position 4 on the first row to 3 on the last, the last row shows characters 1 and 2.
    if (key != first) from = 1;
    if (key != last) to = text::len(tctekst) + 1;
    if (first == last && to < from) std::swap(from, to);
    if (to <= from) return;
    const int x1 = tokolom.afdrukx + textwidth(text::left(tctekst, from - 1));
    long end = to;
    while (end > from &&
           textwidth(text::left(tctekst, end - 1)) - (x1 - tokolom.afdrukx) > tokolom.width - 3)
        --end;
    const int x2 = tokolom.afdrukx + textwidth(text::left(tctekst, end - 1));
    printex(2, text::substr(tctekst, from, end - from), x1, tnrow, x2 - x1, 0, 0);
}

// Repainting gives each drawn cell a new `afdruky`, so the open column would end up with the row
// of the last line drawn. Its row and number are therefore saved and put back; without an open
// column nothing is restored.
void sheet::postafdrukken(int, const std::string&)
{
    const int column = invoerkolomnr;
    int row = 0;
    if (column >= 1 && column <= kolomaantal) row = kolom[std::size_t(column)]->afdruky;
    window_.mypaint_lines(0, 0, true);
    if (column >= 1 && column <= kolomaantal) {
        invoerkolomnr = column;
        kolomnr = column;
        kolom[std::size_t(column)]->afdruky = row;
    }
}

} // namespace tarnok
