// Rows 0 and 1 of a part-23 heading or item show the same title: the first 50 characters
// of one are kept equal to the other's while either is typed.

#include "window/editor/editor.h"

#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/editor/line_text.h"
#include "window/editor/row_fields_p.h"

namespace tarnok {

namespace {

using namespace editor_rows;

using xbase::value;

constexpr long title_width = 50;

} // namespace

// The title is padded to exactly 50 characters before the target row's own text from character 51
// on is put behind it, so that text keeps its columns. With "abc" as the new title, 47 blanks
// follow it and the old character 51 stays at 51. The blanking of "{" works on the joined text, so
// it reaches past column 50 too. The table is left on row `to`.
void editor::copy_first_50(long from, long to, bool braces_to_blanks)
{
    xbase::table& t = host_.document();
    t.go(from);
    const std::string title = text::padr(text::left(field(t, "tekst"), title_width), title_width);
    t.go(to);
    std::string own = text::substr(text::rtrim(field(t, "tekst")), title_width + 1);
    std::string out = title + own;
    if (braces_to_blanks) out = text::chrtran(out, "{", " ");
    t.set("tekst", value(text::rtrim(out)));
}

void editor::regel00gelijkaan01()
{
    xbase::table& t = host_.document();
    const locals& l = host_.settings();
    const editor_switches sw = host_.switches();
    if (t.eof() || t.bof()) return;
    const long start = t.recno();
    // The steps below change the current record; the destructor puts it back on every return path.
    struct back_to_start
    {
        xbase::table& t;
        long r;
        ~back_to_start() { t.go(r); }
    } back{t, start};

    const std::string part = trimmed(t, "bestekdeel");
    const std::string code = field(t, "indicatief");
    if (part != "23") {
        // A head row whose row before carries the same paragraph and no text gets "0".
        static const char* paragraph_parts[] = {"05", "10", "11", "21", "32", "38"};
        bool in = false;
        for (const char* p : paragraph_parts)
            in = in || part == p;
        if (!in || regelnr(t) != 0) return;
        t.skip(-1);
        if (!t.bof() && field(t, "indicatief").substr(0, 2) == code.substr(0, 2) &&
            text::alltrim(field(t, "tekst")).empty())
            t.set("tekst", value(std::string("0")));
        return;
    }

    // In the bill of quantities the text typed on row 1 is stored in row 0.
    const bool schedule = l.fold_all == 3;
    // `line` and `here` follow the row the text is stored in, while `start` keeps the row the
    // caller was on.
    double line = regelnr(t);
    if (schedule && line == 1) {
        t.skip(-1);
        if (t.bof()) return;
        line = regelnr(t);
    }
    const long here = t.recno();
    if (line != 0 && line != 1) return;
    if (line_text::suffix(code) != "00") return;

    // Gives the record of the other title row, or 0 at either end of the table or where the code
    // differs. It moves the record pointer, so the code after it first goes to the row it needs.
    const auto neighbour = [&]() -> long {
        t.go(here);
        t.skip(line == 1 ? -1 : 1);
        if (t.bof() || t.eof()) return 0;
        if (field(t, "indicatief") != code) return 0;
        return t.recno();
    };
    const bool heading = code.size() > 5 && code[5] == ' ';
    t.go(here);
    if (heading) {
        if (const long other = neighbour()) copy_first_50(here, other, true);
        return;
    }
    const std::string main = text::rtrim(field(t, "hoofdcode"));
    const std::string kind = trimmed(t, "aard_regel");
    const bool calculation_only = t.field(t.require_field("defi_inh")).width == 3;
    if (!(main.ends_with("99") || main == "000000" || !sw.v_isbestek ||
          (line == 1 && kind != "0" && kind != "1") || calculation_only))
        return;

    const auto repaint = [&](long other) {
        if (l.fold_all != 1 || !l.toonrompteksten) return;
        t.go(other);
        host_.scm_afdrukken(line == 0 ? 1 : -1);
    };
    const long other = neighbour();
    if (other == 0) return;
    if (sw.is00gelijkaan01) {
        copy_first_50(here, other, true);
        repaint(other);
        return;
    }
    const std::string item = code.substr(0, 6);
    t.go(other);
    const bool other_empty = text::alltrim(text::left(field(t, "tekst"), title_width)).empty();
    // `postnr` remembers the item whose other row was found empty, so copying goes on once that
    // row has text. The first letter typed finds it empty and sets `postnr`; at the second letter
    // the row holds one character, but `postnr` still equals the item. An item first met with both
    // rows filled stops here.
    if (postnr != item) postnr.clear();
    if (other_empty) postnr = item;
    if (postnr != item) return;
    t.go(other);
    const bool other_free = trimmed(t, "aard_regel") == "9";
    if (line == 1) {
        if (other_free) copy_first_50(here, other, true);
    } else if (other_free) {
        // Row 1 takes the title only when it stands alone, without a row 2 after it.
        xbase::position_guard unfiltered(t);
        // The filter can hide row 2, so it is lifted for the look ahead and put back before the
        // copy.
        t.clear_filter();
        t.go(other);
        t.skip();
        const bool row_2_follows = !t.eof() && field(t, "indicatief") == code && regelnr(t) == 2;
        unfiltered.restore();
        if (!row_2_follows) copy_first_50(here, other, false);
    }
    repaint(other);
}

} // namespace tarnok
