#pragma once
// The document window as the menus and toolbars read it: its settings values, the
// current row of its table, its part titles and the format at its caret, read without
// moving or changing anything.

#include "menus/menu_window.h"
#include "platform/xbase/table.h"
#include "window/frmbestek.h"

namespace tarnok {

// The row of a table as the menus read it; a field the table lacks is empty.
menu_line menu_line_of(const xbase::table& t);

class frmbestek::menu_face : public menu_window
{
public:
    explicit menu_face(frmbestek& w) : w_(w) {}
    menu_locals menu_state() const override;
    menu_line current_line() const override;
    std::vector<part_title> part_titles() const override;
    caret_format format_at_caret() const override;
    undo_state undo_steps() const override;
    copy_state copy_paste() const override;
    std::string current_column_id() const override;
    bool has_note(const std::string& code) const override;

private:
    frmbestek& w_;
};

} // namespace tarnok
