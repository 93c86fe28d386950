#pragma once
// `rtfedit`, the rich-text line formatter of a document window: it holds the text of one
// record of the document table (the loaded line), gives it the look the record's kind
// calls for, wraps it at the width the grid gives that text and answers the questions
// about its display lines; `zettekst` paints one display line into a cell.
//
// What callers rely on:
//  - loading the loaded record again does nothing, even with another text; set `recno`
//    to 0 (or -1) after changing a record's text or anything its look depends on;
//  - a waiting edit (`changerecno`, `editrtf`) is written into its record before another
//    record is loaded;
//  - colour carries the editing rules: characters in `kleur` may be typed over, others
//    are fixed; the braces of fill-in fields are in the background colour;
//  - positions count from 0 and a paragraph break is the two characters CR LF.

#include "platform/rtf/rich_edit.h"

#include <functional>
#include <string>

namespace tarnok {

class sheet;

class rtfedit
{
public:
    explicit rtfedit(sheet& grid);

    // Loads and formats the record's text (plain or RTF). `layout`: the current record's
    // layout is put in place first and gives the wrap width; `kopregels`: the heading
    // lines of the exchange writers (wrap width 2000, no look).
    void opmaak(const std::string& tekst, long record, bool layout = true, bool kopregels = false);
    // Loads the record's stored text with the layout and leaves the table on it; nothing
    // when it is loaded already.
    void zetrtf(long record);
    // Writes a waiting edit back into its record.
    void flush();

    int aantalregels() const { return control_.line_count(); }
    long regelindex(int n) const;
    long regellengte(int n) const;
    long regellengte2(long pos) const { return control_.line_length_at(pos); }
    std::string regel(int n) const;
    // Pixel offset of the character x positions after line n's first.
    double regelbreedte(int n, long x) const;
    void positiebepalen(long pos, int& line, long& offset) const;

    // -1: the whole text's background automatic; else the selection's background.
    void zetachtergrond(long colour);
    void zetopsomming(int kind); // 0 none ... 6 capital roman numerals
    bool isopsomming() const;
    void zetsubsuperscript(int kind); // 128 subscript, any other superscript
    bool issubsuperscript(int kind) const;
    void zethidden(bool on);
    bool ishidden() const;
    // Bold capitals (heading of up to three characters) or underline on display line 0.
    void opmaaktussenhoofd();

    // Paints display line `regelnr` into the cell x1, y1, x2, y2 (layout positions
    // across; the window position adds `kantlijn` and subtracts `margelinks`).
    void zettekst(double x1, double y1, double x2, double y2, int regelnr);

    rtf::rich_edit& control() { return control_; }
    const rtf::rich_edit& control() const { return control_; }

    long recno = 0;
    long kleur = 0;
    long changerecno = 0;
    std::string editrtf;
    double twipsperpixelx = 15, twipsperpixely = 15;
    // `scm.paginabreedte`: the usable page width in centimetres (the screen manager
    // sets it).
    double paginabreedte = 20.9;
    // `scm.regels0en1` and `scm.regeltarief`, called by flush with the written record
    // current.
    std::function<void()> regels0en1, regeltarief;

private:
    void load(const std::string& text);
    void look(bool layout, bool kopregels);
    void look_item(bool layout);
    void look_provision(bool layout);
    void look_form(bool layout);
    void look_other(bool layout);
    void administration_rules();
    void colour(long c);     // the selection, and kleur
    void colour_all(long c); // the whole text, and kleur
    void colour_range(long start, long length, long c);
    // Fill-in fields: braces invisible, their text `free`, the rest `fixed`; the fixed
    // stretches lose bold and underline when `plain_fixed`. Returns the free colour.
    void fill_in(long fixed, long free, bool plain_fixed);
    void instruction_text();
    void set_wrap(double px);
    double item_wrap(bool layout) const;
    double page_wrap(bool layout, int column) const;
    double form_wrap() const; // page width less the first column's x
    void select_all();

    sheet& sheet_;
    rtf::rich_edit control_;
};

} // namespace tarnok
