/*
 * Places the lines of the tariff reports. `tariefregel` finds its style in a fixed table and lets
 * that row decide which texts appear, at which stops, with what rule and in bold or not; a new
 * variant is mostly a new table row. `tariefregeluitgebreid` has its own fixed columns and works
 * out the surcharged price itself. Both print the description through `wrapped` as the last step,
 * since a second line moves y and later columns would land too low.
 */
#include "print/layouts/tariff_lines.h"

#include "app/procedures/amounts.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"

#include <array>

namespace tarnok {

namespace {

// Where a style puts its texts: stops 1 and up, 0 for nothing.
struct style_layout
{
    int style;
    int first_stop;            // the number or the description starts here
    // With true the description goes to `wrap_column` instead of `first_stop`. Style 3 has a
    // number and no `wrap_column`, so its description is not printed.
    bool number_first;         // the number at `first_stop` (else the description)
    int unit, quantity, price; // unit at a stop; quantity and price right-aligned before one
    int rule;                  // column of the rule over the amount; -1 the short rule of style 5
    bool rule_if_flag;         // styles 14 to 20: only with the rule flag
    int amount;                // right-aligned before this stop
    bool amount_zero;          // the amount prints also when 0
    // Stays 0 in the styles that put the description at `first_stop`; those do not wrap.
    int wrap_column;           // the description's column when it wraps
    double indent;             // cm
    bool bold;
};

// The twenty styles as the report builders use them.
constexpr std::array<style_layout, 22> layouts{{
    {0, 1, true, 3, 5, 6, 0, false, 7, false, 2, 0, false},
    {-1, 1, true, 3, 5, 6, 6, false, 7, false, 2, 0, true},
    {-11, 1, true, 3, 0, 6, 0, false, 7, false, 2, 0, true},
    {1, 1, true, 4, 6, 7, 7, false, 8, true, 3, 0, true},
    {2, 2, true, 4, 6, 7, 0, false, 8, false, 3, 0, false},
    {3, 1, true, 4, 6, 7, 0, false, 8, false, 0, 0, true},
    {4, 1, false, 0, 0, 0, 0, false, 4, true, 0, 0, false},
    {5, 1, false, 0, 0, 0, -1, false, 4, true, 0, 0, true},
    {6, 3, true, 4, 6, 7, 0, false, 8, false, 3, 3.7, false},
    {7, 3, false, 4, 6, 7, 7, false, 8, false, 0, 0, true},
    {8, 2, true, 4, 6, 7, 0, false, 8, false, 2, 1.5, false},
    {9, 2, false, 4, 6, 7, 7, false, 8, false, 0, 0, true},
    {10, 1, false, 4, 6, 7, 7, false, 8, false, 0, 0, true},
    {11, 1, false, 4, 6, 7, 7, false, 8, false, 0, 0, true},
    {12, 1, false, 4, 6, 7, 0, false, 8, false, 0, 0, false},
    {13, 1, true, 4, 6, 7, 0, false, 8, false, 3, 0, true},
    {14, 3, true, 4, 6, 9, 9, true, 10, false, 3, 3.7, false},
    {15, 3, false, 0, 0, 0, 9, true, 10, false, 0, 0, false},
    {16, 2, true, 0, 0, 0, 9, true, 10, false, 2, 1.5, true},
    {17, 2, false, 0, 0, 0, 9, true, 10, false, 0, 0, false},
    {18, 1, false, 0, 0, 0, 9, true, 10, false, 0, 0, true},
    {20, 2, false, 0, 0, 0, 9, true, 10, false, 0, 0, false},
}};

const style_layout* layout_of(int style)
{
    // A style without a row, such as 19, gives null, and `tariefregel` then prints nothing at all.
    for (const style_layout& l : layouts)
        if (l.style == style) return &l;
    return nullptr;
}

void right_before(print_job& job, int stop, const std::string& text)
{
    // Stop 0 means the style has no such column, which lets callers pass table values without a
    // test of their own.
    if (stop > 0) text_before_stop(job, stop, text);
}

// The description in its column from the indent on; one that does not fit goes on one
// line lower, whole, after its last blank that fits.
void wrapped(print_job& job, const std::string& description, int column, double indent)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const double x = r.calcx(r.tabs23(column) + indent);
    // The indent narrows the room: the text may run from its shifted start to the next stop, so
    // the column after it must have a stop too.
    const double available = r.calcx(r.tabs23(column + 1)) - x;
    std::string first = description, second;
    const long length = long(text::len(description));
    // Splitting needs at least one character that fits. If even the first is too wide, the
    // description is printed uncut on the current line.
    if (s.gettextw(description) > available && length > 0 &&
        s.gettextw(text::left(description, 1)) <= available) {
        long fits = 1;
        while (fits < length && s.gettextw(text::left(description, fits + 1)) <= available)
            ++fits;
        // Break at the last blank within the part that fits: "abc def" with room for 5 gives "abc
        // " and "def". Without a blank the word itself is split, so "abcdef" with room for 4 gives
        // "abcd" and "ef".
        long cut = text::rat(" ", text::left(description, fits));
        if (cut <= 0) cut = fits;
        first = text::left(description, cut);
        second = text::rtrim(text::substr(description, cut + 1));
    }
    s.currentx(x);
    s.text(text::rtrim(first));
    // With no second line y stays where it was, which is how the next line knows no extra room was
    // used.
    if (second.empty()) return;
    s.currenty(s.currenty() + s.textheight());
    s.currentx(x);
    s.text(second);
}

} // namespace

void tariefregel(print_job& job, const std::string& nummer, const std::string& omschrijving,
                 const std::string& eenheid, double hoeveelheid, double prijs, double bedrag,
                 int stijl, double prijsexcl, bool streep)
{
    const style_layout* l = layout_of(stijl);
    if (!l) return;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const int D = job.document_values().prijs_decimals;
    // Line breaks are deleted, not replaced by blanks, so the width is measured over one
    // continuous text.
    const std::string description = text::chrtran(omschrijving, "\r\n", "");
    // Bold is set before any text is placed because `wrapped` measures in the current font. For
    // styles 15 and 17 the flag brings bold as well as the rule.
    s.fontbold(l->bold || ((stijl == 15 || stijl == 17) && streep));
    if (l->number_first)
        text_at_stop(job, l->first_stop, nummer);
    else
        text_at_stop(job, l->first_stop, description);
    if (l->unit > 0) text_at_stop(job, l->unit, eenheid);
    right_before(job, l->quantity, maakgetal(hoeveelheid, false, 2));
    // Style 14 shows how the price is built up: 110 with 100 excluding surcharge prints 100 before
    // stop 7, 10 before stop 8 and then 110 before stop 9.
    if (stijl == 14) {
        right_before(job, 7, maakgetal(prijsexcl, false, D));
        right_before(job, 8, maakgetal(prijs - prijsexcl, false, D));
    }
    right_before(job, l->price, maakgetal(prijs, false, D));
    if (l->rule == -1) {
        // The short rule ends 0.15 cm before stop 4, the stop the amount of style 5 is aligned to,
        // and lies a fifth of a line height above y.
        const double end = r.calcx(r.tabs23(4) - 0.15);
        rule(job, end - r.calcx(2.75), end, s.currenty() - 0.2 * s.textheight());
    } else if (l->rule > 0 && (!l->rule_if_flag || streep)) {
        rule_over_column(job, l->rule, 0.2, 0.15);
    }
    // The closing total of the extended overview stands under its row amounts.
    const int amount_stop =
        stijl == 13 && job.options.c_tariefuitdraai == "totalenuitgebreid" ? 14 : l->amount;
    right_before(job, amount_stop, maakgetal(bedrag, l->amount_zero, 2));
    if (l->wrap_column > 0) wrapped(job, description, l->wrap_column, l->indent);
    s.fontbold(false);
}

void tariefregeluitgebreid(print_job& job, double hoeveelheid, double bedrag, double aandeel)
{
    const print_row* row = job.rawtemp.row();
    if (!row) return;
    const std::string description =
        text::rtrim(text::chrtran(rtf::rtf2tekst(row->tekstrtf), "\r\n", ""));
    text_at_stop(job, 1, maakgetal(row->calcset, true, 0));
    text_at_stop(job, 4, row->eenheid);
    if (row->bestekdeel == "80") {
        text_at_stop(job, 2, text::rtrim(row->indicatief) + text::rtrim(row->wpakket));
        right_before(job, 6, maakgetal(row->hoeveelhd, false, 2));
        // Set at the stop the base price ends before; the leading blanks keep the mark clear of
        // it.
        if (text::alltrim(row->code_aanw) != "1") text_at_stop(job, 6, "  x");
        // A price of 0 counts as not given, and the quantity field, printed above as the base
        // price, is used instead.
        const double base = row->prijs != 0 ? row->prijs : row->hoeveelhd;
        const double after1 = base * (1 + row->perc1 / 100);
        right_before(job, 8, maakgetal(row->perc1, false, 3));
        right_before(job, 9, maakgetal(after1, false, 2));
        right_before(job, 10, maakgetal(row->perc2, false, 3));
        right_before(job, 11, maakgetal(row->perc3, false, 3));
        // The surcharges are compounded, not added: base 100 with 10, 5 and 2 percent gives 110,
        // then 115.5, then 117.81, where a sum of 17 percent would give 117. The step after the
        // first surcharge goes on unrounded; only its printed form has two decimals.
        right_before(
            job, 12,
            maakgetal(after1 * (1 + row->perc2 / 100) * (1 + row->perc3 / 100), false, 2));
    } else {
        text_at_stop(job, 2, row->hoofdcode);
        // A free tariff has no surcharges to show, so its price goes straight to the column where
        // part "80" has its final price.
        right_before(job, 12, maakgetal(row->prijs, false, 2));
    }
    right_before(job, 13, maakgetal(hoeveelheid, false, 2));
    right_before(job, 14, maakgetal(bedrag, false, 2));
    // The share is printed as a whole percentage, and a share of 0 still shows its figure.
    right_before(job, 15, maakgetal(aandeel, true, 0) + "%");
    wrapped(job, description, 3, 0);
}

} // namespace tarnok
