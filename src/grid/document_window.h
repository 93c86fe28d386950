#pragma once
// What the grid needs of its document window (`frmbestek`, which implements it; tests use
// a recording double): the flags the view-control wrappers read and set, the document
// font and colours the drawing primitive uses, the device context everything is drawn
// into, and the window's handlers the wrappers pass events to.

#include "document/admi.h"
#include "document/calc_interface.h"
#include "document/master_data.h"
#include "document/spreadsheet_link.h"
#include "document/undo_interface.h"
#include "grid/tekstcursor.h"
#include "platform/gdi/device_context.h"

#include <QMimeData>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace viewctl {
class zpwindow;
}
namespace xbase {
class table;
}

namespace tarnok {

class locals;
class rtfedit;
class bestek;

// Program settings the grid reads (`oapp.global`).
struct grid_globals
{
    bool issap = false, isvorda = false, levprijzen = false, gereedmelden = false;
    bool zpedit = true;
    int visualtheme = 0, customtheme = 0; // of the command bars
    bool v_isbestek = true;               // the bestek function is available
    // Tariff amounts and texts of master-data elements cannot be changed.
    bool istariefbedragnietaanpassen = false, istarieftekstnietaanpassen = false;
    int decimalenproductie = 5;
    // Element numbers carry an external number from their sixth position; the element
    // numbering (6: six characters); the budget option. The Korvel customer mode is not
    // here: it changes nothing in the grid.
    bool extelementnr = false, isbudget = false;
    // Warn when a non-settled item is about to overrun by more than a tenth.
    bool ismeldingoverschrijdingnv = false;
    int tari = 12;
    // Quantities of calculation lines are typed and shown with three decimals.
    bool ishoeveelhedenonderbouwing3cijfers = false;
    // The user's text colours (Windows colour numbers).
    long fclockedtext = 0, fcedittarieven = 16711680, fctarieven = 0, fcwerkpakket = 128;
    long fcinschrijfprijzen = 8388608, fckeuringsplan = 32768, fcaanwijzing = 8421504;
    long fclines = 12632256;
    // A free item's head row and first text row keep the same text.
    bool is00gelijkaan01 = false;
    // Deficode choice icons are shown beside item numbers.
    bool defisel = false;
    // Installation settings of section "calc": the purchase columns may be chosen.
    bool kolominkooppercentage = false, kolominkoopprijs = false;
    // Auto-correct while `autocorrectie`: the pairs of `oapp.acl` (from, to), in order.
    bool autocorrectie = false;
    std::vector<std::pair<std::string, std::string>> acl;
    // `oapp.cliptext`: the rich text last copied from a line, for the line editor's paste.
    std::string cliptext;
    // Position codes of the special rows (`regelsoort`).
    std::string regelsoort = "CC,VG,KP,QQ,ZZ,OA,OB,OC,FF";
};

class rawglobals;

// The program settings of the run that the grid reads and the auto-correct pairs
// (`oapp.acl`), copied into `to` as the document window copies them when it opens and
// again when the options change them; the command bars' theme is the window's own.
void take_program_settings(grid_globals& to, const rawglobals& g,
                           const std::vector<std::pair<std::string, std::string>>& acl = {});

// A scroll bar of the window as the grid sets and reads it.
struct scroll_bar_state
{
    int min = 0, max = 0, value = 0, largechange = 1, smallchange = 1;
    bool visible = true;
    int top = 0, width = 17, height = 17;
};

class document_window
{
public:
    virtual ~document_window() = default;

    bool islostfocus = false;     // the view control lost the focus
    bool ignoreonpaint = false;   // paint requests are passed over while set
    bool schermkopie = false;     // the window holds an off-screen copy of itself
    bool ignorebitmap = false;    // no off-screen copy is made while set
    bool ignorezetcursor = false; // restoring the copy does not show the caret
    bool ignoreevent = false;     // the grid is assigning the scroll bars itself
    bool noactivate = false;      // activation is passed over while a store asks questions
    // The document font as the window knows it (printex 21, 22).
    std::string fontname = "Arial";
    double fontsize = 10;
    // Where the grid draws: the view control's context, or for the time of a paint
    // into the off-screen copy, that copy.
    gdi::device_context* hdc = nullptr;

    grid_globals global;
    tekstcursor cursor;
    // The window's rich-text line formatter; nullptr before it is made.
    tarnok::rtfedit* rtf = nullptr;
    // The window's client size, the document area's rows and the scroll bars.
    int width = 800, height = 600;
    int bestektop = 0, bestekbottom = 600;
    int xpixeltocol = 7; // character width of the document font
    scroll_bar_state hscroll, vscroll;

    // The view control the window holds; nullptr before it is made.
    virtual viewctl::zpwindow* view() = 0;
    virtual bool has_locals() const = 0; // the settings object exists
    virtual bool has_table() const = 0;  // the document table is open
    virtual void select_table() = 0;
    // The settings object and the document table (selected, on its current record).
    virtual tarnok::locals& getlocals() = 0;
    virtual xbase::table& document_table() = 0;
    // The document or its administration cannot be changed.
    virtual bool readonly() const { return false; }
    // The window's administration table (alias: its name followed by "ADMI"); nullptr
    // when it is not open.
    virtual xbase::table* admi_table() { return nullptr; }
    // The window's calculation engine, administration and the master data; they answer
    // neutrally until their subsystems install their own.
    virtual tarnok::calc_interface& getcalc() { return neutral_calc_; }
    virtual tarnok::admi& getadmi() { return neutral_admi_; }
    virtual tarnok::master_data& getdata() { return neutral_data_; }
    // The quantities' link to a workbook; none until the window installs it.
    virtual tarnok::spreadsheet_link& getspreadsheetlink() { return neutral_link_; }
    // The content object; nullptr until the content operations install theirs.
    virtual tarnok::bestek* getbestek() { return nullptr; }

    // `locals.fontsizeoverig`: the document font size of the grid's texts.
    virtual double fontsizeoverig() const = 0;
    // Colours of the settings (Windows colour numbers).
    virtual long fcedittekst() const = 0;
    virtual long fcbackground() const = 0;
    // A colour of the command bars' scheme; 6 is the highlight.
    virtual long scheme_colour(int number) const = 0;

    // The window's own handlers.
    virtual void keypress(short nkeycode, short nshiftaltctrl) = 0;
    virtual void mousedown(short button, short shift, float x, float y) = 0;
    virtual void mousemove(short button, short shift, float x, float y) = 0;
    virtual void mouseup(short button, short shift, float x, float y) = 0;
    virtual void rightclick() = 0;
    virtual void dblclick() = 0;
    virtual void dragover(const QMimeData* data, float x, float y, short state) = 0;
    virtual void dragdrop(const QMimeData* data, float x, float y) = 0;
    // The data of a drag of lines that starts on the control; nullptr starts none.
    virtual QMimeData* drag_data() { return nullptr; }
    // `goKelm.isshortcut`: runs the menu command of a visible, enabled item whose
    // shortcut the key is; true when it ran one.
    virtual bool isshortcut(short nkeycode, short nshiftaltctrl) = 0;

    // Members the wrappers call: `cursor.zetcursor`, `cursor.wiscursor`,
    // `scm.bitmapterugzetten`, `scm.afdrukken`, `sheet.kopafdrukken`.
    virtual void zetcursor() = 0;
    virtual void wiscursor() = 0;
    virtual void bitmapterugzetten() = 0;
    virtual void afdrukken() = 0;
    virtual void kopafdrukken() = 0;
    // `menubewerk`, `mypaint`, the busy mouse pointer and UpdateWindow of the window.
    // `edit.getkey`: the key of the current record as selections name rows.
    virtual std::string getkey() = 0;
    // `mypaint` with start row, end row and text only.
    virtual void mypaint_lines(int, int, bool) { mypaint(); }
    virtual void menubewerk() {}
    virtual void mypaint() {}
    virtual void set_busy(bool) {}
    virtual void update_window() {}

    // Members the screen manager and the scroll bars call; they do nothing until the
    // window, the caret and the command bars have their own.
    // `tekstcursor.zettekstcursor`: the caret on screen line n at its column.
    virtual void zettekstcursor(bool, int) {}
    // What the text cursor asks of the window; neutral until the window has its own:
    // the document tree's search pane (`cntZoeken`) is active; whole lines are marked
    // (`selstart` differs from `selend`); `edit.reeks` is cleared; `edit.tekst2afdruk`,
    // the current line's plain text (none: the caller reads the row's `tekst`);
    // `goKelm.toolbar_calculatie(.f., .t., window)`, `goKelm.knopaanpassen(name)`; the
    // ruler (`sheetlineaal.zettabs`) shows the tab stops of the line at the caret.
    virtual bool zoekvenster_actief() const { return false; }
    virtual bool has_line_selection() const { return false; }
    virtual void reeks_wissen() {}
    virtual std::optional<std::string> tekst2afdruk() { return std::nullopt; }
    virtual void toolbar_calculatie() {}
    virtual void knopaanpassen(const std::string&) {}
    virtual void zettabs() {}
    // What cell editing asks of the window, neutral until the window has its own:
    // `edit.invoegen` (insert mode); the key preview and `noactivate` switched;
    // `catalogusmodal(.xx., source, start, extra)`, the chosen entry's text or empty
    // when cancelled; the in-place editor of the class made in
    // `zpcontrol` for the cell (false when it cannot be made) and removed again.
    virtual bool invoegen() const { return true; }
    virtual void set_keypreview(bool) {}
    virtual void set_noactivate(bool) {}
    virtual std::string catalogusmodal(const std::string& /*source*/, const std::string& /*start*/,
                                       const std::string& /*extra*/)
    {
        return {};
    }
    virtual bool make_cell_editor(const std::string& /*classname*/, int /*top*/, int /*column*/,
                                  long /*record*/)
    {
        return false;
    }
    virtual bool has_cell_editor() const { return false; }
    virtual void remove_cell_editor() {}
    // The status-bar message cleared.
    virtual void clear_message() {}
    // `oapp.doform(name, parameters)`, a form found and activated by its name, a form
    // closed by name, and the column chooser `frmkolommen`; nothing until the window and
    // the shell have them (no form is found).
    virtual void doform(const std::string& /*name*/, const std::string& /*parameters*/) {}
    virtual bool activate_form(const std::string& /*name*/) { return false; }
    virtual void close_form(const std::string& /*name*/) {}
    virtual void frmkolommen() {}
    // `cntZoeken.bijwerken(kind, text)`: the structure pane's current node retitled.
    virtual void zoeken_bijwerken(int /*kind*/, const std::string& /*text*/) {}
    // `cntZoeken.zoektarief(number)` and `cntZoeken.zoekopslagelementen`: the structure
    // pane lists the items that use a tariff, or every surcharge element; nothing until
    // the pane has its searches.
    virtual void zoektarief(const std::string& /*number*/) {}
    virtual void zoekopslagelementen() {}
    // The document's file name (`originalfilename`).
    virtual std::string originalfilename() const { return {}; }
    // `goKelm.toolbar_opmaak`, `goKelm.knoppen_kopierenplakken`.
    virtual void toolbar_opmaak(int, bool) {}
    virtual void knoppen_kopierenplakken() {}
    // The container of the part-name tooltip (`zptooltip`); nullptr when there is none.
    virtual QWidget* tooltip_container() { return nullptr; }
    // Another window is the output window and the active form is modal.
    virtual bool bars_blocked() const { return false; }
    // The vertical bar's state was set (range or place): the bar on the screen follows.
    virtual void bars_changed() {}
    // Asks an open in-place cell editor to close; false while one stays open.
    virtual bool close_cell_editor() { return true; }
    // The window's screen locked against repaints, or unlocked.
    virtual void lock_screen(bool) {}
    // What the columns call of the window: its undo journal (records nothing until the
    // window installs its own), `ischanged`, `scm.afdrukken(scm.regelnummer)` (the
    // current screen line redrawn), and `omnummer` (1 done, 2 refused, 0 cancelled;
    // refuses and moves nothing here; the document window renumbers).
    virtual tarnok::undo_interface& getundo() { return neutral_undo_; }
    virtual void set_ischanged(bool) {}
    virtual void afdrukken_regel() {}
    virtual int omnummer(bool /*no_repaint*/, int /*row*/, const std::string& /*old_number*/,
                         const std::string& /*new_number*/, const std::string& /*nota_key*/ = {},
                         bool /*new_item*/ = false)
    {
        return 2;
    }
    // The open RAW catalogue of the document's year (alias "cat", main codes in
    // `hoofdcode`); nullptr when none is open.
    virtual xbase::table* catalogue() { return nullptr; }
    // `olevscrollbar.zetpositie`: the vertical scroll bar follows the current record.
    virtual void zetpositie() {}
    // `gcStatehandler.execute`: a command of the dispatcher run for this window; nothing
    // until the window has its dispatcher.
    virtual void execute(const std::string& /*command*/) {}
    // `cntZoeken.bijwerken`: the structure pane brought up to date.
    virtual void bijwerken_structuur() {}
    // The renumbering question `frmomnummervraag` (1 move, 2 copy, 3 cancel, 0 closed);
    // the drop of own lines `OLEDragDrop` (true when it copied them); `myselect` (the
    // block of the current line selected) and `cut`. Until the window has them the
    // question is closed unanswered and the drop copies nothing.
    virtual int omnummervraag(const std::string& /*question*/) { return 0; }
    virtual bool oledragdrop(const std::string& /*drag_text*/) { return false; }
    virtual void myselect() {}
    virtual void cut() {}
    // `oapp.global.deficodesgeselecteerd`: the explorer's deficode choice for the next
    // catalogue item, "XX" for none made; a window without the program keeps its own.
    virtual std::string& deficodesgeselecteerd() { return own_deficodes_; }

private:
    std::string own_deficodes_ = "XX";
    no_undo neutral_undo_;
    no_calc neutral_calc_;
    neutral_admi neutral_admi_;
    neutral_master_data neutral_data_;
    no_spreadsheet_link neutral_link_;
};

} // namespace tarnok
