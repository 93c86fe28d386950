#pragma once
// `tekstcursor`: the text cursor's state. Its `top` is the y of the caret's screen row;
// the visible caret is placed from it. Caret placing and moving come with typing.

#include <string>

namespace tarnok {

struct tekstcursor
{
    int top = 0;
    int xpos = 0;                  // 1 = before the first character
    std::string seltop, selbottom; // record keys of a selection's first and last row
    int selleft = 0, selright = 0; // a selection inside a cell, right not included
    long selstart = -1, sellength = 0, selrecno = 0; // inside a rich-text line
};

} // namespace tarnok
