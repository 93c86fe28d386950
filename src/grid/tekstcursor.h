#pragma once
// `tekstcursor`, the text cursor of a document window (its `cursor`): the caret's screen
// row (`top`) and character position (`xpos`), a character selection in one record's
// rich text and a cell or line selection whose ends are record keys.
//
// What callers rely on:
//  - the caret is the view control's caret, 2 pixels wide and a row high; it is hidden
//    before every drawing or move and made anew by each placement;
//  - an x below 20 shows no caret, nor does a settings row, the active search pane or
//    `geencursor`;
//  - `xpos` counts from 1 (before the first character); large values stand for the end
//    and are clamped when the caret is placed;
//  - the operations need the window's sheet (and through it the screen manager and the
//    formatter): `attach` it before calling any; without it they do nothing. The plain
//    state is usable on its own, as the cell typing rules use it.

#include <optional>
#include <string>

namespace tarnok {

class sheet;

struct tekstcursor
{
    int top = 0;
    int left = -1000; // -1000: no x given
    int height = 15, width = 0;
    int xpos = 0;                  // 1 = before the first character
    std::string seltop, selbottom; // record keys of a selection's first and last row
    int selleft = 0, selright = 0; // a selection inside a cell, right not included
    long selstart = -1, sellength = 0, selrecno = 0; // inside a rich-text line
    bool geencursor = false;
    bool muisbeneden = false;

    void attach(sheet& grid) { sheet_ = &grid; }

    // Makes the screen line under y current and places the caret, from x when given.
    void verplaatsen(std::optional<int> y = {}, std::optional<int> x = {},
                     bool keep_column = false);
    // Places and shows the caret on the current line and column.
    void zetcursor(std::optional<int> y = {}, bool keep_column = false, std::optional<int> x = {});
    void wiscursor();
    // The caret in the text column of screen line n; shown with `show`. Returns its x.
    int zettekstcursor(bool show, int n, std::optional<int> x = {});
    // Shows the caret at grid x on row `top`.
    void plaatscursor(int x);
    // A cursor key (view-control code) with its shift state.
    void verplaatscursor(int key, int shift);
    // 0 start at the caret, 1 clear, 2 extend by mouse to (y, x), 3 extend by key `y`.
    void selecteren(int action, int y = 0, int x = 0);

private:
    int caret_in_cell(std::optional<int> x);
    void right_in_text();
    void left_in_text();
    void word_move(bool right, bool in_cell);
    void group_move(bool up);
    void part_move(bool up);
    void start_selection();
    void select_text_by_key(int key);
    void select_cells_by_key(int key);
    // The record `step` rows away belongs to the group of `selbottom`.
    bool neighbour_in_group(int step);
    // The current column's cell on every screen line, highlighted between the keys.
    void draw_cell_selection();

    sheet* sheet_ = nullptr;
};

} // namespace tarnok
