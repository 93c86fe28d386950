#pragma once
// `invoerkarakter`: one typed key applied to the edit buffer of a cell that is not the
// text column. Six kinds of buffer: text, numbers (an optional "-", digits, "." for the
// decimals; the cell shows ","), dates ("dd-mm-yyyy"), provision numbers (four digit
// pairs each followed by two blanks), work packages (as text) and units (letters, 1-9
// and "/"). The caller redraws the cell and records the undo step.

#include "grid/tekstcursor.h"

#include <string>

namespace tarnok {

enum class buffer_kind {
    text = 0,
    numeric = 1,
    date = 2,
    provision_number = 3,
    work_package = 4,
    unit = 5
};

// What the column says of its buffer.
struct cell_buffer
{
    int max_length = 0;
    buffer_kind kind = buffer_kind::text;
    int decimals = 0;
    std::string extra{};   // characters that stand alone in a number cell ("V", "*")
    std::string allowed{}; // empty: any
};

// Applies `key` (a character code of code page 1252, or F2 -1, Delete 7, Backspace 127,
// Enter 13, Tab 9) to `text`; true when the key was accepted. Moves the caret's `xpos`
// and clears its cell selection as the key asks; `invoegen` is the insert mode.
bool invoerkarakter(int key, std::string& text, const cell_buffer& buffer, tekstcursor& caret,
                    bool invoegen);

} // namespace tarnok
