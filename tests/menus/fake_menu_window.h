#pragma once
// A document window as the menu refreshes read it, set by each case.

#include "menus/menu_window.h"

#include <algorithm>

struct fake_menu_window : tarnok::menu_window
{
    tarnok::menu_locals locals;
    tarnok::menu_line line;
    std::vector<tarnok::part_title> titles;
    tarnok::caret_format format;
    tarnok::undo_state undo;
    tarnok::copy_state copy;
    std::string column;
    std::vector<std::string> notes; // the note codes the current line's element has
    tarnok::menu_locals menu_state() const override { return locals; }
    tarnok::menu_line current_line() const override { return line; }
    std::vector<tarnok::part_title> part_titles() const override { return titles; }
    tarnok::caret_format format_at_caret() const override { return format; }
    tarnok::undo_state undo_steps() const override { return undo; }
    tarnok::copy_state copy_paste() const override { return copy; }
    std::string current_column_id() const override { return column; }
    bool has_note(const std::string& code) const override
    {
        return std::find(notes.begin(), notes.end(), code) != notes.end();
    }
};
