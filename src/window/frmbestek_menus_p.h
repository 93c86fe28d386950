#pragma once
// The document window as the menus and toolbars read it: its settings values, the
// current row of its table, its part titles and the format at its caret, read without
// moving or changing anything.

#include "menus/menu_window.h"
#include "window/frmbestek.h"

namespace tarnok {

class frmbestek::menu_face : public menu_window
{
public:
    explicit menu_face(frmbestek& w) : w_(w) {}
    menu_locals menu_state() const override;
    menu_line current_line() const override;
    std::vector<part_title> part_titles() const override;
    caret_format format_at_caret() const override;

private:
    frmbestek& w_;
};

} // namespace tarnok
