#pragma once
// The program's key codes from Qt key events, the same in both builds: the key-down
// step reads key, modifiers and (from the key's text) Caps Lock and gives at most one
// code; the character step gives at most one code per character of the event's text,
// in code page 1252. A code of 0 is no key: nothing is raised. A key gives one code:
// a national letter (ä, ç, ñ) has no key-down code, its character reports it, and
// with Ctrl or Alt alone it types nothing. What an input method commits (a dead key's accent
// on its letter) comes as one code per character.

#include <QString>

#include <vector>

class QKeyEvent;

namespace viewctl {

// Ctrl+End has a code of its own: Ctrl+W already gives 23 with Ctrl, and the two must not
// do the same.
inline constexpr short ctrl_end = 149;

struct key_code
{
    short code = 0;
    short shift = 0; // 1 Shift, 2 Ctrl, 4 Alt
    bool operator==(const key_code&) const = default;
};

// The Windows virtual-key code of a Qt key (0 when it has none).
int virtual_key(const QKeyEvent& e);
short modifier_state(const QKeyEvent& e);

// The key-down translation of a virtual-key code under a modifier state; `caps_lock`
// makes plain letters upper case, `scan_code` serves the Alt table of letters.
key_code key_down(int vk, short modifiers, bool caps_lock);
key_code key_down(const QKeyEvent& e);

// The codes the character step raises for the event's text (modifier 0 each).
std::vector<key_code> characters(const QKeyEvent& e);
// The codes of input-method text, one per character: letters and Space as their keys
// give them, other characters as the character step does (modifier 0 each).
std::vector<key_code> committed(const QString& text);
// One character code of code page 1252: raised or not.
bool character_passes(int code);

} // namespace viewctl
