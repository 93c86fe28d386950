/*
 * Places text and rules on the column stops of a print job and breaks text to the width of a
 * column. Stop numbers go through tabs23 and calcx to a position on the surface, and the text
 * helpers write at the current y without moving it on purpose. splitsregel only measures and cuts;
 * tenderers shows its use, printing a piece, moving down and cutting the rest until nothing is
 * left. Widths are those of the current font, so it must be set before a call.
 */
#include "print/layouts/line_helpers.h"

#include "platform/printsurface/measure.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"

#include <algorithm>
#include <utility>

namespace tarnok {

namespace {

double stop_x(print_job& job, int k)
{
    return job.raw.calcx(job.raw.tabs23(k));
}

// Expects a single character; an empty string is no break.
bool is_break(const std::string& ch)
{
    return ch == " " || ch == "/" || ch == ";" || ch == "-" || ch == "\r" || ch == "\n";
}

// The first paragraph mark (CR, LF or CR LF) of a text: its position (0 for none) and length.
std::pair<long, long> paragraph_mark(const std::string& text)
{
    // Positions count from 1: "a\r\nb" gives position 2 and length 2, "a\nb" gives 2 and 1.
    const long cr = text::at("\r", text), lf = text::at("\n", text);
    if (cr == 0 && lf == 0) return {0, 0};
    if (cr > 0 && (lf == 0 || cr < lf)) return {cr, lf == cr + 1 ? 2 : 1};
    return {lf, 1};
}

} // namespace

void text_ending_at(print_job& job, double x, const std::string& text)
{
    vsview& s = job.printcontrol;
    s.currentx(x - s.gettextw(text));
    s.text(text);
}

void text_before_stop(print_job& job, int k, const std::string& text, double gap)
{
    // The gap is taken off before calcx, so it is in the unit of the stops, not of the surface.
    text_ending_at(job, job.raw.calcx(job.raw.tabs23(k) - gap), text);
}

void text_at_stop(print_job& job, int k, const std::string& text)
{
    job.raw.printtekst(job.raw.tabs23(k), text::rtrim(text));
}

void rule(print_job& job, double x1, double x2, double y)
{
    job.printcontrol.drawline2(x1, y, x2, y);
}

void rule_over_column(print_job& job, int k, double above, double gap)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    // The rule starts 0.1 after the stop and ends a gap before the next, which keeps rules of
    // adjoining columns apart; above counts in line heights.
    rule(job, r.calcx(r.tabs23(k) + 0.1), r.calcx(r.tabs23(k + 1) - gap),
         s.currenty() - above * s.textheight());
}

void algemeneregel(print_job& job, const std::string& text, int k, int alignment)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    // Text starting with five hyphens stands for a rule through the middle of the line, whatever
    // the alignment.
    if (text.rfind("-----", 0) == 0) {
        rule(job, r.calcx(r.tabs23(k) + 0.1), r.calcx(r.tabs23(k + 1) - 0.15),
             s.currenty() + s.textheight() / 2);
    } else if (alignment == 3) {
        // Right alignment ends before stop k itself, not before the next one.
        text_before_stop(job, k, text);
    } else if (alignment == 2) {
        const double from = stop_x(job, k), to = stop_x(job, k + 1);
        // Between 100 and 300 a text 80 wide starts at 160.
        s.currentx(from + (to - from - s.gettextw(text)) / 2);
        s.text(text);
    } else {
        text_at_stop(job, k, text);
    }
}

// Leaves in text what fits on one line and puts the remainder in rest. Without width the column
// runs to the next stop; a negative width names the end stop, so -5 measures from k to stop 5;
// otherwise it is the width itself.
void splitsregel(print_job& job, std::string& text, std::string& rest, int k,
                 std::optional<double> width)
{
    const vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    double w = 0;
    if (!width)
        w = stop_x(job, k + 1) - stop_x(job, k) - r.calcx(0.1);
    else if (*width < 0)
        w = stop_x(job, int(-*width)) - stop_x(job, k) - r.calcx(0.1);
    else
        w = *width;
    rest.clear();
    // A one-for-one swap keeps the character count, so its prefixes are the measured ones.
    const std::string spaced = text::chrtran(text, "\r\n", "  ");
    auto reaches = [&](long count) { return s.gettextw(text::left(spaced, count)) >= w; };

    const long length = long(text::len(text));
    // The first count of characters whose width reaches the column; never less than one, so
    // that every piece carries the text on; 0 when the whole text fits.
    long reach = length > 0 ? printsurface::reaching_count(s.vsprint.font, spaced, w) : 0;
    // A negative count means no answer, so prefixes are measured one by one.
    if (reach < 0) {
        reach = 0;
        if (reaches(length)) {
            reach = 1;
            while (reach < length && !reaches(reach))
                ++reach;
        }
    }
    if (reach > 0) {
        // Walks back to the last break: "metselwerk gevel" reaching the width at character 13 is
        // cut at the blank, 11, giving "metselwerk" and "gevel". A break at character 1 is not
        // used; the cut then falls at reach, inside the word.
        long n = reach;
        while (n >= 2 && !is_break(text::substr(text, n, 1)))
            --n;
        if (n < 2) n = reach;
        const std::string at = text::substr(text, n, 1);
        rest = text::substr(text, n + 1);
        // A blank at the cut is dropped, while a hyphen, slash or semicolon stays on the line.
        text = n == reach && !is_break(at) ? text::left(text, n)
               : at == " "                 ? text::left(text, n - 1)
                                           : text::left(text, n);
        text = text::ltrim(text);
        // A cut between the two characters of a CR LF leaves one mark, not two.
        if (text.ends_with('\r') && rest.starts_with('\n')) rest.erase(0, 1);
    }
    // A paragraph mark ends the line even if the text fits. Later marks stay in rest, so callers
    // repeat until it is empty.
    if (const auto [at, size] = paragraph_mark(text); at > 0) {
        const std::string after = text::substr(text, at + size);
        rest = rest.empty() ? after : after + " " + rest;
        text = text::ltrim(text::left(text, at - 1));
    }
}

void tenderers(print_job& job, bool places_apart)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    const std::pair<const std::string*, const std::string*> parties[] = {
        {&o.inschr_a, &o.inschr_ate}, {&o.inschr_b, &o.inschr_bte}, {&o.inschr_c, &o.inschr_cte}};
    for (const auto& [name, place] : parties) {
        if (text::alltrim(*name).empty()) continue;
        // Tested once per party, so the lines of one tenderer are not parted here.
        if (s.currenty() >= r.paginalengte) {
            const double size = s.fontsize();
            r.newpage("23");
            s.fontsize(size);
        }
        std::string piece = text::alltrim(*name), rest;
        // Comparing addresses picks out the first party. A carriage return makes splitsregel put
        // the place on a new line.
        const bool own_line = places_apart || name == &o.inschr_a;
        if (!text::alltrim(*place).empty())
            piece += (own_line ? "\r" : ", ") + text::alltrim(*place);
        for (bool first = true; first || !rest.empty(); first = false) {
            if (!first) {
                piece = rest;
                s.currenty(s.currenty() + s.textheight());
            }
            splitsregel(job, piece, rest, r.i23tekst);
            text_at_stop(job, r.i23tekst, piece);
        }
        s.currenty(s.currenty() + 2 * s.textheight());
    }
}

} // namespace tarnok
