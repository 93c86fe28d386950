/*
 * Turns one stored row text into wrapped, formatted lines and draws or records them one at a time.
 * zetrtf loads the text into the shared control, blackens it, and lets per_part pick the titles,
 * item rules and wrap width for the row's part. Afterwards regel, regelindex, regelbreedte,
 * afdrukken and record read that same control, so they describe the text loaded last. Many helpers
 * work through the control's selection and move it, so code that formats after them has to select
 * again.
 */
#include "print/engine/rtfprint.h"

#include "document/heading_look.h"
#include "platform/printsurface/replay.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"

#include <QChar>

#include <algorithm>
#include <cmath>

namespace tarnok {

namespace {

constexpr std::uint32_t white = 0xFFFFFF;

bool ends_with(std::string_view s, std::string_view tail)
{
    // The size test comes first because a text shorter than the tail would make the subtraction
    // wrap around.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool is_note(std::string_view indicatief)
{
    const std::string code = text::rtrim(indicatief);
    return ends_with(code, "OA") || ends_with(code, "OB") || ends_with(code, "OC");
}

// Character `n` (1-based) of a text, a blank past its end.
char32_t char_at(std::string_view s, long n)
{
    const std::string c = text::substr(s, n, 1);
    return c.empty() ? U' ' : QString::fromStdString(c).toUcs4().value(0, U' ');
}

// The number after "POSTTEKST=" in a column-width list.
double screen_text_width(const std::string& list)
{
    const std::string upper = text::upper(list);
    const auto at = upper.find("POSTTEKST=");
    if (at == std::string::npos) return 0;
    // Skips the 10 characters of the key; atof stops at the first character that is not part of a
    // number. Without a readable number the result is 0, which item_rules treats as no width.
    return std::atof(upper.c_str() + at + 10);
}

} // namespace

rtfprint::rtfprint(print_job& job) : job_(job) {}

void rtfprint::zetrtf()
{
    const print_row* row = job_.rawtemp.row();
    // Without a current record the control is emptied; the empty part leaves the wrap width as it
    // was.
    if (!row) return zetrtf("", "", "", 0);
    zetrtf(row->tekstrtf, row->bestekdeel, row->indicatief, row->regelnr);
}

void rtfprint::zetrtf(std::string_view text, std::string_view part, std::string_view indicatief,
                      double regelnr)
{
    // Kept before per_part runs, because opmaaktussenhoofd reads it from there.
    indicatief_ = std::string(indicatief);
    control.set_max_length(0);
    control.set_text("");
    load(text);
    control.select(0, control.length());
    // Must come before per_part, which turns braces white; blackening later would make them
    // visible again.
    control.set_sel_colour(rtf::rgb{0, 0, 0});
    zetachtergrond(white);
    per_part(part, indicatief, regelnr);
    if (control.text().rfind('{', 0) == 0) erase(0, 1);
}

void rtfprint::load(std::string_view text)
{
    // Text that is not RTF takes the second path, which resets font, indents and styles one by
    // one, since the control is reused from text to text.
    if (text.rfind("{\\rtf", 0) == 0) {
        std::string rtf(text);
        // The forms with a trailing blank go first: the blank belongs to the control word, and
        // removing the bare word first would leave it behind.
        for (const char* word : {"\\rtlch ", "\\ltrch ", "\\rtlch", "\\ltrch"})
            rtf = text::strtran(rtf, word, "");
        control.set_rtf(rtf);
        instruction_text(job_.options.b_aanwijzingen == 1, rtf);
        control.select(0, control.length());
        control.set_sel_protect(false);
        return;
    }
    const std::string font = job_.host ? job_.host->view_font_name() : "Arial";
    const double size = job_.document_values().fontsizeoverig;
    control.set_default_font(font, size);
    control.set_text(text);
    control.select(0, control.length());
    control.set_sel_protect(false);
    control.set_sel_indent(0);
    control.set_sel_right_indent(0);
    control.set_sel_hanging_indent(0);
    control.set_sel_italic(false);
    control.set_sel_bold(false);
    control.set_sel_underline(false);
    control.set_sel_font(font);
    control.set_sel_points(size);
}

// Instruction text is hidden or shadowed in the stored text. Shown, it prints in italics;
// cut, it goes, but the last run prints as normal text when no closing switch follows
// its switch. Cut on the parsed text, a run never takes group braces with it.
void rtfprint::instruction_text(bool show, std::string_view rtf)
{
    // The blank in the opening switch keeps it from matching the closing one. In "\v a\v0 b\v c"
    // the last "\v " stands after the last "\v0", so the switch counts as unclosed.
    auto unclosed_switch = [&](bool hidden) {
        const auto on = rtf.rfind(hidden ? "\\v " : "\\shad ");
        const auto off = rtf.rfind(hidden ? "\\v0" : "\\shad0");
        return on != std::string_view::npos && (off == std::string_view::npos || off < on);
    };
    const rtf::document& doc = control.content();
    auto marked = [&](long i, bool hidden) {
        const rtf::char_format& f = doc.format_at(i);
        return hidden ? f.hidden : f.shadow;
    };
    for (bool hidden : {true, false}) {
        bool last_run = true;
        long end = control.length();
        // Works from the end to the start, so erasing a run leaves the positions still to be
        // visited unchanged. With characters 3 to 5 of 10 marked, end steps down from 10 to 6,
        // start moves back to 3, and 3 characters are handled.
        while (end > 0) {
            long start = end;
            while (start > 0 && marked(start - 1, hidden))
                --start;
            if (start == end) {
                --end;
                continue;
            }
            control.select(start, end - start);
            const bool unclosed = last_run && unclosed_switch(hidden);
            last_run = false;
            // An unclosed last run that is not to be shown loses its mark but gets no italics.
            if (show || unclosed) {
                if (show) control.set_sel_italic(true);
                hidden ? control.set_sel_hidden(false) : control.set_sel_shadow(false);
            } else {
                erase(start, end - start);
            }
            end = start;
        }
    }
}

void rtfprint::erase(long start, long length)
{
    control.select(start, length);
    control.replace_selection("");
}

// Works per stretch of equal format, so that each replacement covers a single format, and steps
// over paragraph ends without replacing them. If a stretch would change length, all of it keeps
// its case.
void rtfprint::uppercase(long start, long length)
{
    const rtf::document& doc = control.content();
    const long end = std::min(start + length, control.length());
    long run = start;
    while (run < end) {
        long stop = run;
        while (stop < end && doc.format_at(stop) == doc.format_at(run) &&
               doc.chars()[stop] != U'\r' && doc.chars()[stop] != U'\n')
            ++stop;
        if (stop == run) {
            ++run;
            continue;
        }
        control.select(run, stop - run);
        const QString upper = QString::fromStdString(control.sel_text()).toUpper();
        // A capital that is two letters ("ß") would move every later position.
        if (upper.size() == QString::fromStdString(control.sel_text()).size())
            control.replace_selection(upper.toStdString());
        run = stop;
    }
}

// Acts on the current selection; zetrtf calls it with the whole text selected.
void rtfprint::zetachtergrond(std::uint32_t colour)
{
    control.set_sel_background(rtf::rgb::from_colorref(colour));
}

double rtfprint::usable_width() const
{
    const vsview& s = job_.printcontrol;
    return s.pagewidth() - s.marginleft() - s.marginright();
}

void rtfprint::per_part(std::string_view part, std::string_view indicatief, double regelnr)
{
    const rawprint& r = job_.raw;
    const double w = usable_width(), cm = job_.raw.twipspercm;
    // Takes twips and stores the width in both the control and rightmargin: 9000 twips give 600
    // units. The last branch below relies on the stored value to repeat the previous width.
    auto wrap = [&](double twips) { control.set_wrap_width(rightmargin = twips / 15); };
    static const std::string_view text_parts[] = {"05", "10", "11", "21", "22", "32",
                                                  "38", "42", "44", "46", "48", "68"};
    if (part == "kop") {
        control.select(0, control.length());
        control.set_sel_points(9);
        wrap((w - 6 * cm));
    } else if (std::find(std::begin(text_parts), std::end(text_parts), part) !=
               std::end(text_parts)) {
        title_rule(indicatief, regelnr);
        // Rounds down to whole units: 7000 twips become 466 units, not 466.67.
        wrap(std::floor((w - r.tabs10(2) * cm - 0.5 * cm) / 15) * 15);
    } else if (part == "30") {
        title_rule(indicatief, regelnr);
        wrap(std::floor((w - r.tabs30(5) * cm - 0.5 * cm) / 15) * 15);
    } else if (part == "39" || part == "40" || part == "50") {
        braces_white();
        wrap(w - r.tabs10(1) * cm - 0.5 * cm);
    } else if (ends_with(text::rtrim(indicatief), "VG")) {
        wrap(w - r.tabs23(1) * cm - 0.5 * cm);
    } else if (part == "23") {
        item_rules(indicatief, regelnr);
    } else {
        control.set_wrap_width(rightmargin);
    }
}

void rtfprint::title_rule(std::string_view indicatief, double regelnr)
{
    if (regelnr != 0 || is_note(indicatief)) return;
    control.select(0, control.length());
    control.set_sel_bold(true);
    uppercase(0, control.length());
    // uppercase leaves the selection on its last stretch, so the whole text is selected again.
    control.select(0, control.length());
}

// Colours the braces instead of erasing them, so they still take up their width and no position
// shifts.
void rtfprint::braces_white()
{
    const std::u32string& chars = control.content().chars();
    for (long i = 0; i < long(chars.size()); ++i) {
        if (chars[i] != U'{' && chars[i] != U'}') continue;
        control.select(i, 1);
        control.set_sel_colour(rtf::rgb::from_colorref(white));
    }
}

void rtfprint::item_rules(std::string_view indicatief, double regelnr)
{
    static const print_row none;
    const print_row* current = job_.rawtemp.row();
    // The empty row stands in when there is no current record, so the tests below need no null
    // check.
    const print_row& row = current ? *current : none;
    const settings& o = job_.options;
    const char32_t sixth = char_at(indicatief, 6);
    const std::string position = text::substr(indicatief, 7, 2);

    control.select(0, control.length());
    const bool base_text_line =
        o.b_rompteksten == 1 && regelnr == 1 && position == "00" && sixth != U' ';
    if (row.code_aanw == "A" || row.aard_regel == "W" || base_text_line)
        control.set_sel_italic(true);

    std::string plain = control.text();
    // Cuts five dots once; a text ending in eight keeps three.
    if (ends_with(plain, ".....")) {
        erase(control.length() - 5, 5);
        control.select(0, control.length());
    }
    // "Sum EUR 10  ...." first loses "EUR", then everything from the two blanks before the dots,
    // leaving "Sum  10".
    if (text::left(indicatief, 2) == "91" && (regelnr == 0 || regelnr == 1)) {
        for (long at; (at = text::at("EUR", control.text())) > 0;)
            erase(at - 1, 3);
        if (const long at = text::at("  ...", control.text()); at > 0) {
            erase(at - 1, control.length() - (at - 1));
            const std::string rest = control.text();
            // Measured as a QString because control positions count characters, while a
            // std::string counts bytes: "é" is two bytes but one position.
            const long trimmed = long(QString::fromStdString(text::rtrim(rest)).size());
            if (trimmed < control.length()) erase(trimmed, control.length() - trimmed);
        }
    }

    const rawprint& r = job_.raw;
    // Distance between the text column's tab stop and the next, converted from centimetres to wrap
    // units.
    const double p = (r.tabs23(r.i23tekst + 1) - r.tabs23(r.i23tekst)) * r.twipspercm / 15;
    const print_document_values v = job_.document_values();
    double s = screen_text_width(v.kolommenbstkbreedte);
    if (s < 10) s = v.breedtetekstkolom * v.pixelspercm;
    double width = p - 10;
    // The column's rule stands 30 twips (2 units) left of the next stop: a line filled to
    // the column's whole width would run past it.
    if (r.printbestek && char_at(indicatief, 5) != U' ') width = std::min(s, p) - 2;
    control.set_wrap_width(rightmargin = width);

    braces_white();
    if (position == "00" && sixth != U' ' && text::substr(row.hoofdcode, 5, 2) != "99") {
        control.select(0, control.length());
        control.set_sel_bold(false);
        control.set_sel_underline(false);
    }
    // The heading look leaves notes alone.
    if (sixth == U' ') opmaaktussenhoofd();
}

// Uses the code of the last zetrtf call, so a text must be loaded first. The caller's selection is
// put back afterwards.
void rtfprint::opmaaktussenhoofd()
{
    const long start = control.sel_start(), length = control.sel_length();
    // The look the document grid gives the heading on the screen.
    document::heading_look(control, indicatief_);
    control.select(start, length);
}

std::string rtfprint::regel(int n) const
{
    return n >= 0 && n < control.line_count() ? control.line_text(n) : std::string();
}

// A missing line gives 0, the same as the first line, so the result does not show whether line n
// exists.
long rtfprint::regelindex(int n) const
{
    const long i = n >= 0 ? control.line_index(n) : -1;
    return i < 0 ? 0 : i;
}

double rtfprint::regelbreedte(int n, long offset) const
{
    return control.x_from_char(regelindex(n) + offset);
}

bool rtfprint::isopsomming() const
{
    // Looks at the current selection; an empty result counts as no numbering.
    const auto n = control.sel_numbering();
    return n && *n != rtf::numbering::none;
}

void rtfprint::afdrukken(int n, double x, bool record_cell)
{
    // A surface set in viewpro takes the place of the job's own, here and in record.
    vsview& s = viewpro ? *viewpro : job_.printcontrol;
    if (n < 0 || n >= control.line_count()) return;
    const double y = s.currenty();
    printsurface::rich_line line;
    line.x = x;
    line.y = y;
    line.scale = twipsperpixelx;
    // The fragments are recorded in pixels at scale 1; line.scale carries the 15 twips per pixel.
    // The rectangle is about 33 pixels wider than the wrap width.
    line.fragments = printsurface::record_fragments([&](QPainter& p) {
        control.draw_line(p, n, QRectF(0, 0, rightmargin + 500 / 15.0, 1000 / 15.0), 1.0);
    });
    s.vsprint.draw_rich_line(std::move(line));
    if (record_cell) record(n, x, regel(n));
}

void rtfprint::record(int n, double x, std::string_view line_text)
{
    vsview& s = viewpro ? *viewpro : job_.printcontrol;
    if (!job_.rawreport.open) return;
    // Bold and underline are taken from the current selection; a value the selection leaves unset
    // is recorded as false.
    const auto f = control.sel_format();
    // The cell's x is counted from the left margin plus 5 twips: x = 1200 with a margin of 1000 is
    // recorded as 205.
    job_.raw.report2xmlfilltable(line_text, x - s.marginleft() + 5, s.gettextw(line_text),
                                 s.tabname, s.pagecount(), s.currenty(), s.fontname(),
                                 s.fontsize(), f.bold.value_or(false), f.underline.value_or(false),
                                 s.fontitalic());
}

} // namespace tarnok
