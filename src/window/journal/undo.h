#pragma once
// `undo`, the undo and redo journal of one document window: steps with captions and
// actions holding before-images of the rows a change will touch, kept in two tables
// beside the working copy ("bst1.bwk" steps, "bst2.bwk" actions, aliases the window's
// name + "undo" / "undoactie"). Made with the window, which must outlive it; the
// destructor closes both tables and deletes every "bst1"/"bst2" file of the working copy.
//
// Recording is refused, silently, while the program's switch is off, in the
// administration module, while an undo or redo runs (`busy`) and while `disabled` is
// set. Every operation puts the selected table, its order, record and filter back.
// Opening a step drops the steps beyond it: the new step is the redo bound.

#include "document/document_host.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/xbase/session.h"

#include <string>
#include <string_view>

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
    bool recording_off() const;
    void delete_steps_from(int number);
    int highest_step();
    int action_count(int number);
    void append_action(std::string_view kind, const std::string& inhoud);
    void remove_files();

    xbase::session& s_;
    document_host& host_;
    locals& locals_;
    journal_window& window_;
    std::string base_; // working-copy path without extension
};

} // namespace tarnok
