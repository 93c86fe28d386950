#pragma once
// `undo`, the undo and redo journal of one document window: steps with captions and
// actions holding before-images of the rows a change will touch, kept in two tables
// beside the working copy ("bst1.bwk" steps, "bst2.bwk" actions, aliases the window's
// name + "undo" / "undoactie"). Made with the window, which must outlive it; the
// destructor closes both tables and deletes every "bst1"/"bst2" file of the working copy.
//
// Recording is refused, silently, while the program's switch is off, in the
// administration module, while an undo or redo runs (`busy`) and while `disabled` is
// set. Every recording operation puts the selected table, its order, record and filter
// back. Opening a step drops the steps beyond it: the new step is the redo bound.
//
// Undo (`maakongedaan`) and redo (`opnieuw`) leave the document on the row the step
// started from (redo: where it was first undone). Rows come back exactly as the images
// hold them, through the window's paste of type "U"; when that paste would be refused
// the step stays as it is (neither undone nor redone) and the status bar says why.

#include "document/document_host.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/xbase/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// What the journal reads and calls of its window besides the document.
class journal_window
{
public:
    virtual ~journal_window() = default;
    // `oapp.global.isundo`.
    virtual bool isundo() const { return true; }
    // The caret (`cursor.xpos`, `cursor.top`) and the grid column (`sheet.kolomnr`).
    virtual int caret_xpos() const { return 0; }
    virtual int caret_top() const { return 0; }
    virtual int grid_column() const { return 0; }
    // `goKelm.menu_bewerken_undo`: the two Edit items set from `undo_menu_items`.
    virtual void menu_bewerken_undo() {}
    // `menubewerk("bewerk")`: the whole Edit menu refreshed.
    virtual void menubewerk() {}
    virtual void set_busy(bool) {}

    // What undo and redo drive. The grid cell being edited: none, an ordinary cell, or a
    // cell entering a new item.
    enum class cell_edit { none, editing, entering_new };
    virtual cell_edit editing_cell() const { return cell_edit::none; }
    // Escape (27) to the grid's input; the edit ended and stored (`startedit("xx")`).
    virtual void cell_escape() {}
    virtual void cell_store() {}
    // Row selection, in-place editor, caret and line selection put away.
    virtual void clear_selections() {}
    // The window switched to a module without repainting (`mychangefoldmode`); after the
    // journal set the view flags, the row filter and the menus rebuilt for them.
    virtual void switch_module(const std::string&) {}
    virtual void view_changed() {}
    // The refusal text of the window's paste of type "U"; empty while it would paste.
    virtual std::string paste_refusal() const { return {}; }
    // Where the work table `_rawtemp` lives (path without extension).
    virtual std::string work_table_path() const { return {}; }
    // The window's paste of type "U" of the work table open as "_rawtemp", with the
    // clipboard kept around it. False: refused, nothing changed.
    virtual bool paste_u() { return false; }
    // `calc.recalc` (old amount, new amount) at the document's current row.
    virtual void recalc(double, double) {}
    // `calc.recalcall`: the totals again after item amounts were written back in place.
    virtual void recalcall() {}
    // The end of an undo or redo: the Edit menu, scroll bar, repaint and the caret in the
    // text column at position 1 (`cursortop` of the redo position on a redo, else -1).
    virtual void replay_done(int cursortop)
    {
        (void)cursortop;
        menubewerk();
    }
    // The first panel of the status bar.
    virtual void zetmessage(const std::string&) {}
};

// The Edit menu's undo and redo items as the journal's state gives them.
struct undo_menu_items
{
    bool visible = true;
    std::string undo_caption, redo_caption;
    bool undo_enabled = false, redo_enabled = false;
};

class undo : public undo_interface
{
public:
    // Creates both tables empty, replacing files of the same names. The document table
    // is open in `s` under `host.name()`.
    undo(xbase::session& s, document_host& host, locals& l, journal_window& w);
    ~undo() override;
    undo(const undo&) = delete;
    undo& operator=(const undo&) = delete;

    void nieuw(const std::string& caption) override;
    void nieuweactie(std::string_view kind, std::string_view part, std::string_view key,
                     bool no_busy_pointer = false) override;
    void nieuwafsluiten() override;
    void nieuwwissen() override;
    // Deletes every step and action; works whatever the module or switch.
    void reset();
    // Undoes step `undonummer`; redoes step `undonummer` + 1.
    void maakongedaan();
    void opnieuw();
    // Undoes the last step and drops it, so that it cannot be redone.
    void undo_last_and_forget() override;

    // The caption of a step; empty when there is none.
    std::string caption(int number);
    undo_menu_items menu_items();

    int undonummer = 0;
    int undolaatste = 0;
    bool nieuweacties = false;
    bool actieintypen = false;
    std::string post;
    bool busy = false;

    // The journal's tables (aliases `steps_alias()`, `actions_alias()`).
    xbase::table& steps();
    xbase::table& actions();
    std::string steps_alias() const { return host_.name() + "undo"; }
    std::string actions_alias() const { return host_.name() + "undoactie"; }

private:
    struct step_record;
    // Where the document stands: part + key ("23" when blank), line, preceding "CC" rows.
    struct row_position
    {
        std::string post;
        long line = 0;
        int regelww = 0;
    };
    row_position current_position();
    // The six position fields of a step ("post" … "kol", after `prefix`) from `at`, the
    // caret and the grid column.
    void write_position(xbase::table& st, const std::string& prefix, const row_position& at);
    bool recording_off() const;
    // Undo and redo (undo_replay.cpp).
    void undo_step();
    bool replay_start();
    void replay_end(const step_record& st, bool redo);
    class busy_reset;
    // A refused step said: on the status bar when the document is as before it, in a box
    // naming the step when part of it could not be taken back (`whole` false).
    void tell_refused(const std::string& caption, bool redo, bool whole);
    step_record read_step(int number);
    bool step_refused(int number, bool redo);
    void switch_view_of(const step_record& st);
    std::string redo_image(std::string_view kind, const std::string& inhoud);
    // `nieuweredoactie`: the redo image of the current action record and, once, the
    // step's redo position.
    void nieuweredoactie(std::string_view kind, const std::string& inhoud, step_record& st);
    // False when the paste refused the re-insertion: the rows the action removed for it
    // are back and nothing of the action stays done.
    bool reverse_action(std::string_view kind, const std::string& inhoud, const step_record& st);
    bool replay_action(std::string_view kind, const std::string& inhoud,
                       const std::string& redoinhoud);
    // The rows removed before a re-insertion put back when it is refused.
    bool reinsert_or_put_back(const std::string& image, bool undoing, std::size_t mark,
                              const std::string& removed);
    bool reinsert(const std::string& image, bool undoing);
    // `image`, when given, receives each row as it was before it is blanked.
    void blank_rows(const std::vector<long>& records, std::string* image = nullptr);
    void take_out_of_totals(const std::vector<long>& records);
    void remove_added(std::string_view kind, const std::string& inhoud);
    std::string listed_prefix(const std::string& key) const;
    void remove_listed(const std::string& keys);
    void clear_ranges(const std::string& image, std::string* removed);
    bool standard_paragraph(const std::string& key) const;
    void clear_part(const std::string& part, std::string* removed);
    void renumber(const std::string& inhoud, bool redo);
    void write_back(const std::string& image);
    // The document on the row of a post that an image row of a recalculation names.
    bool post_head(xbase::table& doc, std::string_view row);
    // The document on the part-80 row of a tariff action's text.
    bool tariff_row(xbase::table& doc, const std::string& inhoud);
    void place_cursor(const std::string& post, long line, int regelww);
    void remove_blanked();
    void delete_steps_from(int number);
    int highest_step();
    int action_count(int number);
    void append_action(std::string_view kind, std::string inhoud);
    void remove_files();

    xbase::session& s_;
    document_host& host_;
    locals& locals_;
    journal_window& window_;
    std::string base_;          // working-copy path without extension
    std::vector<long> blanked_; // rows blanked by the running undo or redo
    // How many actions step `step` holds, as append_action last left it (-1: not known).
    struct action_tally
    {
        int step = -1;
        int actions = 0;
    } counted_;
};

} // namespace tarnok
