#pragma once
// `schermmanager`, the screen manager of a document window (its `scm`): the list of
// screen lines of the line area, laid out from a document row, drawn through the sheet,
// moved by line and page, and the off-screen copy, splitter and selection band that
// draw on the window's device context.
//
// What callers rely on:
//  - screen lines count from 1 (`regels[0]` is unused); every line is `standaardhoogte`
//    high, line 1 starts at `bestektop`, none ends below `bestekbottom`, and a row's
//    display lines follow one another in ascending `regelnr`;
//  - the lines hold record numbers: after adding, removing or reordering rows, call
//    `verversen` (or lay out) before using them;
//  - moving the current line leaves the table on its record; `startpagina(true)` leaves
//    it after the last row read; drawing, erasing, reading and copying lines leave it
//    where it was;
//  - the screen never starts before part "05".

#include "grid/document_window.h"
#include "platform/gdi/device_context.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xbase {
class table;
}

namespace tarnok {

// Goes to the first row of part "05" or later in the table's order (eof when none).
void goto_first_05(xbase::table& t);

class sheet;
class rtfedit;
class scrollbarv;

// What a row is, beside its record number: a save that packs the table moves rows to
// other numbers.
struct row_identity
{
    std::string part, key;
    double line = 0;
    bool operator==(const row_identity&) const = default;
};
// The identity of the table's current row.
row_identity identity_of(const xbase::table& t);

// One visible line of the window.
struct schermregel
{
    long recno = 0;
    int y = 0;
    int hoogte = 0;
    int regelnr = 0;      // display line of the row's text, from 0
    int aantalregels = 1; // display lines of the row when it was read
    row_identity row{};
};

class schermmanager
{
public:
    // Connects itself to the sheet (its screen lines) and to the formatter (the two rules
    // after a write back), and takes the page width from the margins in centimetres.
    schermmanager(document_window& window, sheet& grid, rtfedit& formatter, double marge_links = 1,
                  double marge_rechts = 1, double pagewidth_twips = 11904);
    ~schermmanager();
    schermmanager(const schermmanager&) = delete;
    schermmanager& operator=(const schermmanager&) = delete;

    std::vector<schermregel> regels{1};
    int regelaantal() const noexcept { return regelaantal_; }
    // Resizes `regels` (to one element for 0 or less); existing lines stay.
    void set_regelaantal(int n);
    int regelnummer() const noexcept { return regelnummer_; }
    // Makes line n current: record, layout and headers, caret top, format buttons,
    // scroll bar and caret (only record and layout while `zetgeenscrollbar`).
    void set_regelnummer(int n);
    // Sets the current line and `index` without side effects.
    void zetregelnummer(int n);
    int index = 0;
    long recno = 0;
    int standaardhoogte = 15;
    double paginabreedte = 20.9; // centimetres
    bool start = true, eof = false, bof = false;
    bool geenlijnen = false, zetgeenscrollbar = false;
    // The vertical bar, set by its owner; nullptr while the window has none.
    scrollbarv* scrollbar = nullptr;

    // Lays the screen out from the current record's first display line (line 1 current),
    // or with `keeptop` from the row and display line of the present line 1.
    void startpagina();
    void startpagina(bool keeptop);
    // A new screen line n for the current record; returns the next line's top.
    int regellezen(int regelnr, int aantalregels, int top, int n);
    void regelkopieren(int from, int to);
    void afdrukken();
    void afdrukken(int n);
    // The whole line area, or only the insides of the columns (the grid lines stay).
    void wissen();
    void wissen(bool columns_only, int part);
    void verversen(bool noerase = false);
    // The line holding pixel row y (0 when none); its record becomes current, and with
    // `set` the line too.
    int leesregelpositie(int y, bool set = false);
    void cursoromhoog();
    void cursoromlaag();
    void paginaomhoog();
    void paginaomlaag();
    void zoekregel();
    long regellengte();
    void verversknoppen();
    long record_eerste();
    // The head-row rule and the tariff-text rule, run with the written row current.
    void regels0en1();
    void regeltarief();

    // Key input into the current line's rich text: Delete 7, Backspace 127, Enter 13, a
    // character (9 and 32 up, code page 1252), -1 the pending formats, -2 paste `value`,
    // -3 tab stop `value2` to x `value` (-1 removes it, `value2` 0 adds one), -4 and -5
    // the hanging and left indent to x `value`. Protected text, a refused Enter or Tab
    // and a broken field limit leave the row as it was. Only the display lines whose
    // text changed are drawn again while the row keeps its number of lines; a row that
    // gains or loses one line scrolls the lines below it by a row instead, so only the
    // lines whose picture changed are drawn.
    void invoer(int key, const std::string& value = {}, int value2 = 0);
    // A pending format (bits below) for the next character, or at once on a selection;
    // `extra` is the list style (16), the font name (32) or the size (64).
    void invoeropmaak(int action, const std::string& extra = {});
    // The text at the formatter's caret or selection may not be changed.
    bool isvast();
    // Removes the placeholder dots or asterisks of a field at the caret.
    void ispuntjes();
    // Auto-correct of `reeks` before the caret; always false.
    bool controlereeks(int key);
    // Every fill-in field keeps its length limit (20, 100 in parts 39 and 40, 500 for an
    // open field; `maxvrij` when it holds a number).
    bool invoercontrole(const std::string& maxvrij, const std::string& part);
    // Adds (number 0) or moves tab stop `number` of the selected paragraphs to pixel p.
    void tabzetten(double p, int number);
    // Copies the text selection to the clipboard in three formats; `cut` also deletes it.
    void tekstkopieren(bool cut);
    // Applies the font form's answer (size in two characters, then the name).
    void kieslettertype(const std::string& answer);

    // Bits 1 bold, 2 italic, 4 underline, 8 strikethrough, 16 list, 32 font name,
    // 64 font size, 128 subscript, 256 superscript.
    int forceopmaak = 0;
    std::string forceopmaakfontname, forceopmaakfontsize;
    int forceopmaakopsomming = 1;
    std::string reeks; // typed since the last reset, for auto-correct

    // The off-screen copy, the splitter and the selection band.
    void bitmapmaken();
    void bitmapterugzetten();
    void bitmapweg();
    void splitter(int x, int previous);
    void splitterweg(int x);
    void afdrukkenselectie(std::optional<int> n = {});
    // The memory context while a copy or a splitter exists; nullptr otherwise.
    gdi::device_context* maskdc() const noexcept { return maskdc_.get(); }

    // Whether the row is split into display lines (rich-text parts, `regelnr` >= 1).
    static bool rich_row(const std::string& part, long regelnr);
    // Display lines of the current row: the formatter's count for a rich-text row, else 1.
    int row_lines();

private:
    void draw_range(int from, int to);
    // Draws the lines; true when they went into the off-screen copy.
    bool draw_lines(int from, int to);
    int vbar_left() const;
    bool ends_table(long record);
    void lay_out_from(int first_display_line);
    // The record of the first line's row where it stands now: the line's own record
    // unless that holds another row since.
    long top_record(xbase::table& t);
    void erase(double x1, double y1, double x2, double y2);
    // A new line for the current row at display line k (-1: its last) into place n.
    void read_row_line(int k, int top, int n);
    // Collects a page from the current row's display line s on, as laying out does.
    void fill_page(int s);
    std::string part_of_line(int n);
    bool indicatief_of_line_empty(int n);
    void redraw_record(long record);
    void copy_line_text(long source, long target);
    // Steps of key input.
    bool apply_key(int key, const std::string& value, int value2, bool& enter_pending);
    bool type_character(int key);
    void apply_pending_formats();
    bool delete_key(int key);
    bool enter_key();
    bool paste(const std::string& value);
    void ruler_key(int key, const std::string& value, int value2);
    void redraw_after_key(int key, long record, const std::vector<std::string>& before);
    // The row gained (`more`) or lost one display line: the screen scrolls by a row
    // around the current line and only lines whose picture differs are drawn.
    void scroll_after_key(int key, long record, const std::vector<std::string>& before, bool more);
    // The grid lines of the last screen line's run reach down to the window's bottom.
    void rule_below_last_line();
    // A tender-form row whose unit is "9)" makes the settings row "000003" of part "03"
    // (added when missing) read 2000 and "Ander".
    void other_tender_settings(xbase::table& t);
    void caret_after_key(long record);
    // The structure pane's node of a title row takes the edited text.
    void refresh_tree_title(long record);
    double ruler_x(const std::string& value, int less) const;

    document_window& window_;
    sheet& sheet_;
    rtfedit& rtf_;
    int regelaantal_ = 0, regelnummer_ = 0;
    std::unique_ptr<gdi::device_context> maskdc_;
};

} // namespace tarnok
