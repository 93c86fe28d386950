/*
 * Turns Qt key events into the program's codes in two steps that share no state. key_down reduces
 * the event to a Windows virtual-key code and a modifier mask, then applies range rules for
 * digits, letters and F2 to F10, and key_table for other keys. characters takes the event's text
 * through code page 1252 and character_passes. The two depend on each other's choices: letters and
 * Space come from key_down, so character_passes refuses them, while plain digits come as
 * characters. committed handles input-method text, which has no key-down step.
 */
#include "viewctl/keys.h"

#include "platform/text/cp1252.h"

#include <QKeyEvent>

#include <array>

namespace viewctl {

namespace {

// One key without a regular rule, with its code in each modifier column.
struct table_row
{
    int vk;
    short plain, shift, ctrl, alt; // -1000: the key yields nothing in that table
};
// Kept apart from real codes, which can be negative: plain F2 to F10 give -1 to -9.
constexpr short none = -1000;

// Looked up by the first number: Home is 36, so Ctrl+Home gives 29.
constexpr table_row key_table[] = {
    {8, 127, 127, 127, 14}, {9, 9, none, 9, none},      {13, 13, 13, 10, 13},
    {27, 27, 27, 27, 27},   {32, 32, 32, 32, 32},       {33, 18, 57, 31, 153},
    {34, 3, 51, 30, 161},   {35, 6, 49, ctrl_end, 159}, {36, 1, 55, 29, 151},
    {37, 19, 52, 26, 155},  {38, 5, 56, 141, 152},      {39, 4, 54, 2, 157},
    {40, 24, 50, 145, 160}, {45, 22, 22, 146, 162},     {46, 7, 7, 147, 163},
    {112, 28, 84, 94, 104}, {122, 133, 135, 137, 139},  {123, 134, 136, 138, 140},
};

// Scan codes of the letter keys, A to Z.
constexpr std::array<short, 26> letter_scan_codes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                     36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                     31, 20, 22, 47, 17, 45, 21, 44};

enum class column { plain, shift, ctrl, alt };

// Shift wins over Ctrl and Ctrl over Alt. Shift+Ctrl therefore reads the shift column, and AltGr
// (2 + 4) the ctrl column; the key_code still carries the full mask.
column column_of(short modifiers)
{
    if (modifiers & 1) return column::shift;
    if (modifiers & 2) return column::ctrl;
    if (modifiers & 4) return column::alt;
    return column::plain;
}

short from_row(const table_row& r, column c)
{
    switch (c) {
    case column::plain:
        return r.plain;
    case column::shift:
        return r.shift;
    case column::ctrl:
        return r.ctrl;
    case column::alt:
        return r.alt;
    }
    return none;
}

// The code page 1252 code of one character, -1 when it has none.
int cp1252_code(QChar c)
{
    const QString one(c);
    const std::string utf8 = one.toStdString();
    if (!text::fits_cp1252(utf8)) return -1;
    const std::string byte = text::to_cp1252(utf8);
    return byte.size() == 1 ? static_cast<unsigned char>(byte[0]) : -1;
}

constexpr char16_t euro_sign = u'\u20AC';

bool is_euro(const QKeyEvent& e)
{
    return e.text() == QChar(euro_sign);
}

bool is_ascii_letter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A letter key that typed a character other than a letter (an accent composed on it):
// that character alone reports the key.
bool typed_other_than_letter(const QKeyEvent& e)
{
    const QString t = e.text();
    return t.size() == 1 && t.at(0).unicode() >= 32 && !is_ascii_letter(t.at(0));
}

// Whether the key may type the character, by its modifiers, as on Windows: with Ctrl
// alone only the control character of Ctrl+letter, with Alt alone (a system key)
// nothing. Ctrl with Alt is AltGr, which types.
bool may_type(const QKeyEvent& e, QChar c)
{
    // The mask 6 leaves Shift out, so Shift+Ctrl counts as Ctrl alone; 0 and 6 reach the default.
    switch (modifier_state(e) & 6) {
    case 2:
        return c.unicode() < 32 && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z;
    case 4:
        return false;
    default:
        return true;
    }
}

// The code the character step raises for one character, 0 for none.
short character_code(QChar c)
{
    // A character outside the code page gives -1, which character_passes refuses.
    const int code = cp1252_code(c);
    // A caret reaches the host as typed.
    return code == 94 || character_passes(code) ? static_cast<short>(code) : short(0);
}

} // namespace

int virtual_key(const QKeyEvent& e)
{
    const int k = e.key();
    // Qt's values for digits and capital letters equal the Windows codes, so they pass unchanged;
    // keypad digits move to 96 to 105.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return e.modifiers() & Qt::KeypadModifier ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. It shares code 9 here, and the Shift bit tells the
    // two apart in key_table.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_Asterisk:
        // Off the keypad the asterisk counts as the 8 key (56). key_down gives nothing for that
        // without Ctrl+Alt, and the character step reports the 42.
        return e.modifiers() & Qt::KeypadModifier ? 106 : 56;
    case Qt::Key_Plus:
        return e.modifiers() & Qt::KeypadModifier ? 107 : 187;
    case Qt::Key_Minus:
        return e.modifiers() & Qt::KeypadModifier ? 109 : 189;
    case Qt::Key_Period:
        return e.modifiers() & Qt::KeypadModifier ? 110 : 190;
    case Qt::Key_Slash:
        return e.modifiers() & Qt::KeypadModifier ? 111 : 191;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

short modifier_state(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers m = e.modifiers();
    short s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    // AltGr is Ctrl+Alt to the program, as on Windows.
    if (m & Qt::GroupSwitchModifier) s |= 6;
    return s;
}

key_code key_down(int vk, short modifiers, bool caps_lock)
{
    const column c = column_of(modifiers);
    auto code = [&](int value) { return key_code{static_cast<short>(value), modifiers}; };
    if (vk >= '0' && vk <= '9') {
        // Ctrl+Alt falls in the ctrl column, hence the second test for Alt. The modifiers are
        // cleared because the result is a typed character.
        if (c == column::ctrl && vk == '5' && (modifiers & 4)) return {128, 0}; // the euro
        return {};
    }
    if (vk >= 'A' && vk <= 'Z') {
        switch (c) {
        case column::plain:
            // Adding 32 makes the letter lower case: 65 becomes 97.
            return code(caps_lock ? vk : vk + 32);
        case column::shift:
            return code(vk);
        case column::ctrl:
            // Gives the control codes 1 to 26 for A to Z, except that Ctrl+H yields 127, the same
            // code as Backspace.
            return code(vk == 'H' ? 127 : vk - 64);
        case column::alt:
            return code(letter_scan_codes[vk - 'A']);
        }
    }
    // F2 to F10 run in step with the key: F2 (113) gives -1, 85 with Shift, 95 with Ctrl and 105
    // with Alt. F1, F11 and F12 are in key_table.
    if (vk >= 113 && vk <= 121) {
        switch (c) {
        case column::plain:
            return code(112 - vk);
        case column::shift:
            return code(vk - 28);
        case column::ctrl:
            return code(vk - 18);
        case column::alt:
            return code(vk - 8);
        }
    }
    for (const table_row& r : key_table)
        if (r.vk == vk) {
            const short v = from_row(r, c);
            // A `none` cell returns an empty key_code, without the modifiers, so it equals "no
            // key".
            return v == none ? key_code{} : code(v);
        }
    // With Alt, a key that has no row reports its virtual-key code. Zero is left out so that an
    // unknown key does not return a code 0 with the Alt bit set.
    if (c == column::alt && vk != 0) return code(vk);
    return {};
}

key_code key_down(const QKeyEvent& e)
{
    // Tested on the text before the key is looked at, because which key types the sign depends on
    // the keyboard layout.
    if (is_euro(e)) return {128, 0};
    const int vk = virtual_key(e);
    // Leaves the key to the character step. If AltGr+Q types "@", going on would give 17 from the
    // ctrl column besides the character's 64.
    if (vk >= 'A' && vk <= 'Z' && typed_other_than_letter(e)) return {};
    // Caps Lock shows in the text of a plain letter key.
    const QString t = e.text();
    // Matters for the plain column alone; key_down ignores it under any modifier.
    const bool caps = t.size() == 1 && t.at(0).isLetter() && t.at(0).isUpper();
    return key_down(vk, modifier_state(e), caps);
}

// Refuses what the key-down step reports itself, such as the letters 65 to 90 and 97 to 122, Space
// (32), Enter (13) and Escape (27).
bool character_passes(int code)
{
    if (code < 0 || code > 255) return false;
    if (code <= 9 || code == 12 || (code >= 23 && code <= 25)) return true;
    if (code >= 33 && code <= 64) return true;
    if (code == 91 || code == 92 || code == 93 || code == 95) return true;
    if (code >= 123 && code <= 125) return true;
    // Starts above 128, the euro sign, which key_down reports; accented letters such as 233 pass.
    return code >= 129;
}

std::vector<key_code> characters(const QKeyEvent& e)
{
    std::vector<key_code> out;
    // Shift+Tab types nothing. Tab's key-down has reported it already: its character as
    // well would move the grid on by two cells, and type two tabs into a line.
    if (e.key() == Qt::Key_Backtab || e.key() == Qt::Key_Tab) return out;
    for (const QChar c : e.text())
        if (const short code = character_code(c); code != 0 && may_type(e, c))
            out.push_back({code, 0});
    return out;
}

// No key-down step has seen this text, so letters, Space and the euro, which the character filter
// turns down, are added here directly. A character without a usable code is dropped: "aé" gives 97
// and 233.
std::vector<key_code> committed(const QString& text)
{
    std::vector<key_code> out;
    for (const QChar c : text) {
        if (is_ascii_letter(c) || c == u' ')
            out.push_back({static_cast<short>(c.unicode()), 0});
        else if (c == euro_sign)
            out.push_back({128, 0});
        else if (const short code = character_code(c))
            out.push_back({code, 0});
    }
    return out;
}

} // namespace viewctl
