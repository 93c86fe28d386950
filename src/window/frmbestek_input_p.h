/*
 * Adapters through which the line editor, the undo journal and the window's keys and clicks work
 * on one document window without knowing its class. edit_face answers the editor and the journal
 * from the window's table, grid, caret and settings, and passes typing on to the window's input
 * object. sheet_input carries that typing, the cell steps and the caret moves out on the grid.
 * Both hold just a reference to the window, so the state stays there and a change made through one
 * shows up in the other. The calls that use the screen manager or the sheet directly test for it
 * first.
 */
#pragma once
// The document window as its line editor and undo journal see it, and the grid's typing
// and caret inputs the window's keys and clicks reach.

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "content/bestek_content.h"
#include "grid/schermmanager.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/grid_input.h"
#include "window/journal/undo.h"

namespace tarnok {

// A field of the current row as text or number; empty or 0 when the table lacks it.
inline std::string field_text(const xbase::table& t, const char* name)
{
    // The text comes back untrimmed by this function, so callers that compare a part code trim it
    // themselves. An empty result doesn't tell a missing column from an empty field.
    return t.has_field(name) ? t.get(name).as_string() : std::string();
}
inline double field_number(const xbase::table& t, const char* name)
{
    // A missing column and a stored 0 look the same to the caller.
    return t.has_field(name) ? t.get(name).as_number() : 0;
}
// The line kind: the last two characters of the trimmed `indicatief`.
inline std::string suffix_of(const xbase::table& t)
{
    // Without the trim, padding would be taken for the line kind: "210101  " gives "01", not two
    // blanks. A code of fewer than two characters gives an empty kind.
    const std::string code = text::rtrim(field_text(t, "indicatief"));
    return code.size() >= 2 ? code.substr(code.size() - 2) : std::string();
}

// One object carries both interfaces because the editor and the journal act on the same table,
// caret and cells. It keeps a plain reference, so the window must outlive it.
class frmbestek::edit_face : public editor_host, public journal_window
{
public:
    explicit edit_face(frmbestek& w) : w_(w) {}

    // editor_host
    xbase::table& document() override { return w_.doc(); }
    // Needs loaded settings, because locals_ is dereferenced here; switches() can be called
    // without them.
    const tarnok::locals& settings() const override { return *w_.locals_; }
    editor_switches switches() const override;
    long screen_line_record() override;
    bool editing_text_column() const override;
    bool editing_new_entry() const override;
    void window_changed() override { w_.set_ischanged(true); }
    int caret_column() const override { return w_.grid_->cursor.xpos; }
    void set_caret_column(int column) override { w_.grid_->cursor.xpos = column; }
    void wiscursor() override { w_.grid_->wiscursor(); }
    void zetcursor() override { w_.grid_->zetcursor(); }
    text_selection selection() const override;
    // Drops the text selection within the line and leaves selected rows alone; clear_selections()
    // below handles both.
    void clear_selection() override { w_.input_->selecteren(1); }
    void scm_invoer(int key) override { w_.input_->scm_invoer(key); }
    void scm_invoer_text(const std::string& text) override { w_.input_->scm_invoer_text(text); }
    std::optional<std::string> frmtekstplakken(const std::string& text, bool formatted) override;
    bool sheet_invoer(int key) override { return w_.input_->sheet_invoer(key); }
    void scm_cursoromlaag() override
    {
        if (w_.scm_) w_.scm_->cursoromlaag();
    }
    void sheet_berekentarief() override
    {
        if (w_.sheet_) w_.sheet_->berekentarief();
    }
    void scm_verversen() override { w_.scm_verversen(); }
    void scm_afdrukken(int offset) override;
    std::string cliptext() const override { return w_.app_.cliptext; }
    void undo_close() override { w_.undo_close(); }
    void undo_step(const std::string& caption) override;
    void undo_action(const std::string& action, const std::string& part,
                     const std::string& key) override;
    void undo_drop() override;
    void mychangeview(const std::string& code) override { w_.mychangeview(code); }
    tarnok::admi& getadmi() override { return w_.grid_->getadmi(); }
    tarnok::master_data& getdata() override { return w_.grid_->getdata(); }
    xbase::table* admi_table() override { return w_.grid_->admi_table(); }

    // journal_window
    bool isundo() const override { return !w_.app_.global || w_.app_.global->isundo; }
    int caret_xpos() const override { return w_.grid_->cursor.xpos; }
    int caret_top() const override { return w_.grid_->cursor.top; }
    // Columns count from 1, so 0 tells the journal that there is no grid column.
    int grid_column() const override { return w_.sheet_ ? w_.sheet_->kolomnr : 0; }
    void menu_bewerken_undo() override;
    void menubewerk() override { w_.menubewerk(); }
    cell_edit editing_cell() const override;
    void cell_escape() override;
    void cell_store() override;
    void clear_selections() override;
    void switch_module(const std::string& module) override;
    void view_changed() override;
    std::string paste_refusal() const override;
    std::string work_table_path() const override;
    bool paste_u() override;
    void recalc(double old_amount, double new_amount) override;
    void recalcall() override;
    void replay_done(int cursortop) override;
    void zetmessage(const std::string& text) override;

private:
    frmbestek& w_;
};

// The grid's own operations: the screen manager's line input, the sheet's cell input and
// the text cursor's moves and selection.
class frmbestek::sheet_input : public grid_input
{
public:
    explicit sheet_input(frmbestek& w) : w_(w) {}
    void scm_invoer(int key) override
    {
        if (w_.scm_) w_.scm_->invoer(key);
    }
    void scm_invoer_text(const std::string& text) override
    {
        // The same invoer takes keys and whole texts; -2 stands in the place of the key code when
        // a text comes along.
        if (w_.scm_) w_.scm_->invoer(-2, text);
    }
    // False means either that there is no sheet or that the sheet's own invoer returned false;
    // callers can't tell which.
    bool sheet_invoer(int key) override { return w_.sheet_ && w_.sheet_->invoer(key); }
    void volgendekolom(int step) override
    {
        // The step is signed: the key routing passes 1 or -1 for the next or previous cell, and 2
        // or -2 to move down or up the column.
        if (w_.sheet_) w_.sheet_->volgendekolom(step);
    }
    void verplaatscursor(int code, int shift) override
    {
        w_.grid_->cursor.verplaatscursor(code, shift);
    }
    // An x of 0 keeps the caret's own column.
    void verplaatsen(int y, int x) override
    {
        w_.grid_->cursor.verplaatsen(y, x > 0 ? std::optional<int>(x) : std::nullopt);
    }
    void selecteren(int mode, int code, int y, int x) override
    {
        // Mode 3 extends the selection by a key's move, so it needs the key code and ignores y and
        // x. The other modes work from the position and ignore the code.
        if (mode == 3)
            w_.grid_->cursor.selecteren(3, code);
        else
            w_.grid_->cursor.selecteren(mode, y, x);
    }

private:
    frmbestek& w_;
};

} // namespace tarnok
