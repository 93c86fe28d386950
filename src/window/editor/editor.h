#pragma once
// The line editor `edit` of a document window: the gate through which typed keys reach
// the lines of the window's document table. For each key it decides whether the line may
// change at all, deletes a pending text selection, opens the typing's undo action, and
// hands the key to the rich-text line input (text column) or the grid's cell input
// (other columns); afterwards it keeps the line's head rows equal, flags the column and
// the window as changed and puts the caret back. A refused key changes nothing and says
// nothing.

#include "document/admi.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

// The program-wide switches the editor reads.
struct editor_switches
{
    bool v_isbestek = true; // the bestek module is licensed
    bool isbudget = false;
    bool issap = false;
    bool istarieftekstnietaanpassen = false;
    std::string last_paragraaf_10 = "00"; // the last standard paragraph of part 10
    bool is00gelijkaan01 = false;         // rows 0 and 1 of an item stay equal
    std::string regelsoort = "CC,VG,KP,QQ,ZZ,OA,OB,OC,FF";
};

// The text selection of the caret object: rows by key, columns by character.
struct text_selection
{
    std::string seltop, selbottom;
    int selleft = 0, selright = 0;
    bool pending() const { return seltop != selbottom || selleft != selright; }
};

// What the editor asks of its window, grid and the subsystems around them.
class editor_host
{
public:
    virtual ~editor_host() = default;

    virtual xbase::table& document() = 0;
    virtual const locals& settings() const = 0;
    virtual editor_switches switches() const { return {}; }
    // The record of the screen line the caret is on.
    virtual long screen_line_record() = 0;

    // The column being edited.
    virtual bool editing_text_column() const = 0;
    virtual bool editing_new_entry() const { return false; }
    virtual void column_changed() {}
    virtual void window_changed() {}

    // The caret.
    virtual int caret_column() const = 0;
    virtual void set_caret_column(int column) = 0;
    virtual void wiscursor() {}
    virtual void zetcursor() {}
    virtual void geencursor(bool off) {}
    virtual text_selection selection() const { return {}; }
    virtual void clear_selection() {}

    // The inputs the key goes on to.
    virtual void scm_invoer(int key) = 0;
    virtual bool sheet_invoer(int key) = 0;
    virtual void scm_cursoromlaag() {}
    virtual void sheet_berekentarief() {}

    // The line services of selection and clipboard.
    // The screen: all lines again, one line (the caret's row plus `offset`).
    virtual void scm_verversen() {}
    virtual void scm_afdrukken(int offset) {}
    virtual void busy(bool on) {}

    // Pasting into the text column: the "Plakken" question (the text to paste, plain or
    // formatted; nothing when cancelled), the rich-text input of a whole text, and the
    // program's own last copy of text.
    virtual std::optional<std::string> frmtekstplakken(const std::string& text, bool formatted)
    {
        return text;
    }
    virtual void scm_invoer_text(const std::string& text) {}
    virtual void rtfedit_flush() {}
    virtual std::string cliptext() const { return {}; }
    virtual void undo_close() {}
    virtual void undo_menu_refresh() {}

    // The undo journal: a step of its own, an action (which opens or continues a step),
    // and dropping the step just opened.
    virtual void undo_step(const std::string& caption) {}
    virtual void undo_action(const std::string& action, const std::string& part,
                             const std::string& key)
    {
    }
    virtual void undo_drop() {}

    virtual void mychangeview(const std::string& code) {}
    // The window's administration (closed billing periods) and the cost master data
    // (whether a tariff line's element exists), through their one interfaces.
    virtual admi& getadmi() = 0;
    virtual master_data& getdata() = 0;
    // The window's administration table (alias: its name and "admi"), when it is open.
    virtual xbase::table* admi_table() = 0;
};

// Key codes the editor treats itself.
namespace keys {
inline constexpr int none = 0, f2 = -1, f3 = -2, ctrl_f3 = 96, del = 7, backspace = 127, tab = 9,
                     enter = 13, escape = 27;
}

class editor
{
public:
    explicit editor(editor_host& host) : host_(host) {}

    // Puts one key into the current line or cell; true when it was taken.
    bool invoer(int key, bool no_redraw = false, bool pasting = false, bool replacing = false);
    bool invoertitel(int key);
    bool invoertekst(int key);
    int controlexpos() const;
    std::string bepaalinvultekst() const;
    std::string tekst2afdruk(bool keep_breaks = false) const;
    void Init() { reeks.clear(); }

    // Deletes the caret object's text selection, with the care fill-in fields, fixed rows,
    // head rows and safety-plan rows need.
    void selectiewissen(bool replacing = false);
    // Deletes the selected characters inside the fill-in fields of the current row: of the
    // only row (0), the top (1), a middle (2) or the bottom row (3) of the selection.
    void selectiewisinvulteksten(int which, int width);
    // Pastes `text`, or the clipboard when none is given.
    void selectieplakken(std::optional<std::string> text = std::nullopt, bool replacing = false);
    // Marks a standard text row changed by the user when its text differs from `old`.
    void wijzigcodeherkomst(const std::string& old);
    // Keeps the first 50 characters of rows 0 and 1 of a part-23 line equal.
    void regel00gelijkaan01();
    void bewaarvgplinfo();
    int zetvgplinfo();
    // The key of the current line: its main-order key followed by `hoofdcode`.
    std::string getkey() const;

    // The system clipboard in the formats "Rich Text Format" and "Text".
    static std::string getclipboard();
    static void setclipboard(const std::string& text, bool plain = false);
    static void setclipboardempty();

    bool invoegen = true;
    bool plakkeuze = true;
    std::string postnr, reeks;
    // The safety-plan columns held during a selection delete, one entry per row of the
    // group, however long it is.
    std::string indicatief;
    int aantalregels = 0;
    std::vector<std::string> arisico, aoorzaak, amaat, apost;

private:
    // Why a key may not change the line, tested before anything is done.
    bool refused_by_line(int& key);
    enum class route { taken, refused, cell, title, text };
    route dispatch(int key);
    void delete_on_one_line(const text_selection& sel);
    void delete_over_lines(const text_selection& sel);
    void copy_first_50(long from, long to, bool braces_to_blanks);

    editor_host& host_;
};

} // namespace tarnok
