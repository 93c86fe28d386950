// Keys and input-method text sent to both builds as real events: the codes raised, in order.
#include "control_fixture.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

using codes = std::vector<std::pair<int, int>>;

// Events go straight to the widget with sendEvent, so a key's codes are already in the log when
// the call returns and no test has to wait. The control is kept for a whole test: what one key
// leaves behind can show up in the codes of a later one.
class keys : public control_test
{
protected:
    // Clearing the log first limits the answer to the codes of this one key. The event is built
    // without native values, so the control sees a scan code, virtual key and modifier mask of
    // zero; cases that need those build their own event.
    codes send(int key, Qt::KeyboardModifiers m, const QString& text)
    {
        events.log.clear();
        QKeyEvent e(QEvent::KeyPress, key, m, text);
        QCoreApplication::sendEvent(widget(), &e);
        return key_presses();
    }
    // Each pair is the code and the modifier state, in the order in which they were raised.
    // Records with another event name are passed over, so a test on codes doesn't depend on what
    // else the control reports.
    codes key_presses() const
    {
        codes out;
        for (const recorded& r : events.log)
            if (r.event == "KeyPress") out.emplace_back(int(r.args[0]), int(r.args[1]));
        return out;
    }
};

// One key of the table in its four columns (plain, Shift, Ctrl, Alt); 0: nothing.
struct table_row
{
    const char* name;
    int key;
    // Codes can be negative: plain F2 is -1 and plain F10 is -9. Because 0 marks an empty column,
    // this table cannot expect an event whose code is 0.
    int plain, shift, ctrl, alt;
};

// In the Ctrl column the letters give their place in the alphabet: A is 1, Q is 17, W is 23 and Z
// is 26. H breaks that rule with 127 instead of 8, the same code as Backspace, so keep its own
// row.
const table_row key_table[] = {
    {"Backspace", Qt::Key_Backspace, 127, 127, 127, 14},
    {"Tab", Qt::Key_Tab, 9, 0, 9, 0},
    {"Enter", Qt::Key_Return, 13, 13, 10, 13},
    {"Esc", Qt::Key_Escape, 27, 27, 27, 27},
    {"Space", Qt::Key_Space, 32, 32, 32, 32},
    {"PageUp", Qt::Key_PageUp, 18, 57, 31, 153},
    {"PageDown", Qt::Key_PageDown, 3, 51, 30, 161},
    {"End", Qt::Key_End, 6, 49, 149, 159},
    {"Home", Qt::Key_Home, 1, 55, 29, 151},
    {"Left", Qt::Key_Left, 19, 52, 26, 155},
    {"Up", Qt::Key_Up, 5, 56, 141, 152},
    {"Right", Qt::Key_Right, 4, 54, 2, 157},
    {"Down", Qt::Key_Down, 24, 50, 145, 160},
    {"Insert", Qt::Key_Insert, 22, 22, 146, 162},
    {"Delete", Qt::Key_Delete, 7, 7, 147, 163},
    {"digit 0", Qt::Key_0, 0, 0, 0, 0},
    {"digit 5", Qt::Key_5, 0, 0, 0, 0},
    {"A", Qt::Key_A, 97, 65, 1, 30},
    {"H", Qt::Key_H, 104, 72, 127, 35},
    {"Q", Qt::Key_Q, 113, 81, 17, 16},
    {"W", Qt::Key_W, 119, 87, 23, 17},
    {"Z", Qt::Key_Z, 122, 90, 26, 44},
    {"F1", Qt::Key_F1, 28, 84, 94, 104},
    {"F2", Qt::Key_F2, -1, 85, 95, 105},
    {"F6", Qt::Key_F6, -5, 89, 99, 109},
    {"F10", Qt::Key_F10, -9, 93, 103, 113},
    {"F11", Qt::Key_F11, 133, 135, 137, 139},
    {"F12", Qt::Key_F12, 134, 136, 138, 140},
    {"Pause (unlisted)", Qt::Key_Pause, 0, 0, 0, 19},
};

TEST_P(keys, every_key_of_the_table_in_every_modifier_column)
{
    // The second number is the state expected beside the code. The states add up when modifiers
    // combine: the cases further down expect 3 for Ctrl with Shift (2 + 1) and 6 for AltGr (2 +
    // 4).
    const std::pair<Qt::KeyboardModifiers, int> columns[] = {{Qt::NoModifier, 0},
                                                             {Qt::ShiftModifier, 1},
                                                             {Qt::ControlModifier, 2},
                                                             {Qt::AltModifier, 4}};
    for (const table_row& row : key_table) {
        // The order here must be that of `columns`, since one index picks from both; a swap would
        // compare the code of one modifier with the state of another.
        const int expected[] = {row.plain, row.shift, row.ctrl, row.alt};
        for (int c = 0; c < 4; ++c) {
            const auto [modifiers, state] = columns[c];
            // Letter keys carry their letter, as the keyboard gives it.
            QString text;
            // Qt numbers the letter keys by their capitals, so Key_A is 65 and 65 + 32 = 97 gives
            // the small "a" for the plain column. The Ctrl and Alt columns go without text, which
            // leaves the key code alone to be tested; a Ctrl key with its control character is a
            // case in `sequences`.
            if (row.key >= Qt::Key_A && row.key <= Qt::Key_Z && (c == 0 || c == 1))
                text = QChar(c == 0 ? row.key + 32 : row.key);
            const codes got = send(row.key, modifiers, text);
            // A 0 becomes an empty list and another value a list of exactly one pair: F1 in the
            // Shift column wants {84, 1}. Whole lists are compared, so a code that is raised twice
            // fails as well.
            const codes want = expected[c] == 0 ? codes{} : codes{{expected[c], state}};
            EXPECT_EQ(got, want) << row.name << " in column " << c;
        }
    }
}

// For what one row of the table can't say: combined modifiers, text that differs from the key, and
// keys that raise two codes or none.
struct sequence_case
{
    const char* why;
    int key;
    Qt::KeyboardModifiers modifiers;
    // UTF-16 ended by a zero, which is how QString::fromUtf16 finds its length; u"" stands for a
    // key that brings no character.
    const char16_t* text;
    codes want;
};

// The state tells a key code from a character code. Ctrl+C raises {3, 2} for the key and then {3,
// 0} for the character in its text. So "%" typed with Shift is {37, 0}, while the letter A with
// Shift is {65, 1}. Where key and character would give the same code, as for Enter or Space, a
// single pair is wanted.
const sequence_case sequences[] = {
    {"Ctrl+Shift+Right: the Shift table wins",
     Qt::Key_Right,
     Qt::ControlModifier | Qt::ShiftModifier,
     u"",
     {{54, 3}}},
    {"Ctrl+Shift+letter: upper case",
     Qt::Key_B,
     Qt::ControlModifier | Qt::ShiftModifier,
     u"",
     {{66, 3}}},
    {"Caps Lock on: plain letter upper case", Qt::Key_A, Qt::NoModifier, u"A", {{65, 0}}},
    {"Caps Lock on with Shift: still upper case", Qt::Key_A, Qt::ShiftModifier, u"a", {{65, 1}}},
    {"F10", Qt::Key_F10, Qt::NoModifier, u"", {{-9, 0}}},
    {"Backspace, then its control character",
     Qt::Key_Backspace,
     Qt::NoModifier,
     u"\b",
     {{127, 0}, {8, 0}}},
    {"Tab once: its character is not reported again",
     Qt::Key_Tab,
     Qt::NoModifier,
     u"\t",
     {{9, 0}}},
    {"Shift+Tab: nothing", Qt::Key_Backtab, Qt::ShiftModifier, u"\t", {}},
    {"Ctrl+C, then its control character",
     Qt::Key_C,
     Qt::ControlModifier,
     u"\x03",
     {{3, 2}, {3, 0}}},
    {"Ctrl+V only once", Qt::Key_V, Qt::ControlModifier, u"\x16", {{22, 2}}},
    {"Enter once", Qt::Key_Return, Qt::NoModifier, u"\r", {{13, 0}}},
    {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, u"\n", {{10, 2}}},
    {"Alt+Q: its scan code", Qt::Key_Q, Qt::AltModifier, u"q", {{16, 4}}},
    {"Alt+D", Qt::Key_D, Qt::AltModifier, u"d", {{32, 4}}},
    {"Ctrl+Alt+5: the euro", Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, u"", {{128, 0}}},
    {"Ctrl+Alt+4: nothing", Qt::Key_4, Qt::ControlModifier | Qt::AltModifier, u"", {}},
    {"a euro from the layout (AltGr) once",
     Qt::Key_E,
     Qt::GroupSwitchModifier,
     u"\u20AC",
     {{128, 0}}},
    {"AltGr with a letter: its Ctrl code, modifier 6",
     Qt::Key_Q,
     Qt::GroupSwitchModifier,
     u"",
     {{17, 6}}},
    {"dead acute: nothing yet", Qt::Key_Dead_Acute, Qt::NoModifier, u"", {}},
    {"a letter key that typed its accented letter: that character once",
     Qt::Key_E,
     Qt::NoModifier,
     u"\u00E9",
     {{233, 0}}},
    {"a digit only from the character", Qt::Key_5, Qt::NoModifier, u"5", {{53, 0}}},
    {"a keypad digit only from the character", Qt::Key_7, Qt::KeypadModifier, u"7", {{55, 0}}},
    {"Shift+digit punctuation", Qt::Key_Percent, Qt::ShiftModifier, u"%", {{37, 0}}},
    {"Alt with a keypad digit: its key code",
     Qt::Key_5,
     Qt::AltModifier | Qt::KeypadModifier,
     u"",
     {{101, 4}}},
    {"the caret as typed", Qt::Key_AsciiCircum, Qt::ShiftModifier, u"^", {{94, 0}}},
    {"the grave accent: nothing", Qt::Key_QuoteLeft, Qt::NoModifier, u"`", {}},
    {"the tilde: nothing", Qt::Key_AsciiTilde, Qt::ShiftModifier, u"~", {}},
    {"a character outside code page 1252: nothing", 0x0142, Qt::NoModifier, u"\u0142", {}},
    {"a cp1252 character above 128, once",
     Qt::Key_Adiaeresis,
     Qt::NoModifier,
     u"\u00E4",
     {{228, 0}}},
    {"Space once", Qt::Key_Space, Qt::NoModifier, u" ", {{32, 0}}},
    {"Esc once", Qt::Key_Escape, Qt::NoModifier, u"\x1b", {{27, 0}}},
};

// EXPECT and not ASSERT, so that one wrong case doesn't hide the ones after it; `why` names the
// case in the message.
TEST_P(keys, sequences_of_key_down_and_character)
{
    for (const sequence_case& c : sequences)
        EXPECT_EQ(send(c.key, c.modifiers, QString::fromUtf16(c.text)), c.want) << c.why;
}

// Key events as the X server delivers them through Qt (key, modifiers, the X keycode,
// the keysym, the X modifier mask, the text), with no input method composing. A
// modifier key comes with the state before it; Qt adds its own modifier.
struct x_event
{
    const char* why;
    int key;
    Qt::KeyboardModifiers modifiers;
    // These become the native scan code, virtual key and modifiers of the QKeyEvent. The keycode
    // stands for the physical key and the keysym for what the layout makes of it: keycode 48 is
    // the dead acute in the "us intl" cases and the a umlaut in the "de" ones.
    quint32 keycode, keysym, x_modifiers;
    const char16_t* text;
    codes want;
};

constexpr auto shift = Qt::ShiftModifier;
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto alt = Qt::AltModifier;
constexpr auto altgr = Qt::GroupSwitchModifier;
// The X core masks for Shift, Lock, Control, Mod1 and Mod5. Caps Lock shows only in this mask,
// because Qt::KeyboardModifiers has no flag for it.
constexpr quint32 x_shift = 0x1, x_lock = 0x2, x_ctrl = 0x4, x_alt = 0x8, x_level3 = 0x80;

// Text that comes along with Ctrl or Alt is mostly not wanted as a code: Ctrl+Backspace gives only
// {127, 2}, and Alt+5 gives nothing although its text is "5". Ctrl+A is the exception, with {1, 2}
// followed by {1, 0}. The Alt key itself arrives without a modifier, yet its code must carry state
// 4.
const x_event x_events[] = {
    {"us intl dead acute", Qt::Key_Dead_Acute, {}, 48, 0xfe51, 0, u"", {}},
    {"us intl Shift+dead diaeresis", Qt::Key_Dead_Diaeresis, shift, 48, 0xfe57, x_shift, u"", {}},
    {"e", Qt::Key_E, {}, 26, 0x65, 0, u"e", {{101, 0}}},
    {"the Shift key", Qt::Key_Shift, {}, 50, 0xffe1, 0, u"", {}},
    {"the Ctrl key", Qt::Key_Control, {}, 37, 0xffe3, 0, u"", {}},
    {"the Caps Lock key", Qt::Key_CapsLock, {}, 66, 0xffe5, 0, u"", {}},
    {"the AltGr key", Qt::Key_AltGr, {}, 92, 0xfe03, 0, u"", {}},
    {"Ctrl+A, then its control character",
     Qt::Key_A,
     ctrl,
     38,
     0x61,
     x_ctrl,
     u"\x01",
     {{1, 2}, {1, 0}}},
    {"be c cedilla", Qt::Key_Ccedilla, {}, 18, 0xe7, 0, u"\u00E7", {{231, 0}}},
    {"be c cedilla with Caps Lock", Qt::Key_Ccedilla, {}, 18, 0xc7, x_lock, u"\u00C7", {{199, 0}}},
    {"de a umlaut", Qt::Key_Adiaeresis, {}, 48, 0xe4, 0, u"\u00E4", {{228, 0}}},
    {"de Shift+A umlaut", Qt::Key_Adiaeresis, shift, 48, 0xc4, x_shift, u"\u00C4", {{196, 0}}},
    {"de A umlaut with Caps Lock",
     Qt::Key_Adiaeresis,
     {},
     48,
     0xc4,
     x_lock,
     u"\u00C4",
     {{196, 0}}},
    {"de Ctrl+a umlaut: no Ctrl+A, no text",
     Qt::Key_Adiaeresis,
     ctrl,
     48,
     0xe4,
     x_ctrl,
     u"\u00E4",
     {}},
    {"de Ctrl+Shift+A umlaut: nothing",
     Qt::Key_Adiaeresis,
     ctrl | shift,
     48,
     0xc4,
     x_ctrl | x_shift,
     u"\u00C4",
     {}},
    {"de o umlaut", Qt::Key_Odiaeresis, {}, 47, 0xf6, 0, u"\u00F6", {{246, 0}}},
    {"de u umlaut", Qt::Key_Udiaeresis, {}, 34, 0xfc, 0, u"\u00FC", {{252, 0}}},
    {"de a with Caps Lock", Qt::Key_A, {}, 38, 0x41, x_lock, u"A", {{65, 0}}},
    {"de AltGr+E: the euro once", 0x20ac, altgr, 26, 0x20ac, x_level3, u"\u20AC", {{128, 0}}},
    {"de AltGr+Q: the at sign once", Qt::Key_At, altgr, 24, 0x40, x_level3, u"@", {{64, 0}}},
    {"Ctrl+5: its control character types nothing",
     Qt::Key_5,
     ctrl,
     14,
     0x35,
     x_ctrl,
     u"\x1d",
     {}},
    {"Ctrl+End", Qt::Key_End, ctrl, 115, 0xff57, x_ctrl, u"", {{149, 2}}},
    {"Ctrl+Backspace: no Backspace character",
     Qt::Key_Backspace,
     ctrl,
     22,
     0xff08,
     x_ctrl,
     u"\b",
     {{127, 2}}},
    {"Ctrl+Tab: no Tab character", Qt::Key_Tab, ctrl, 23, 0xff09, x_ctrl, u"\t", {{9, 2}}},
    {"the Alt key: its own key code", Qt::Key_Alt, {}, 64, 0xffe9, 0, u"", {{18, 4}}},
    {"Alt+5 types no digit", Qt::Key_5, alt, 14, 0x35, x_alt, u"5", {}},
    {"de Alt+a umlaut types nothing", Qt::Key_Adiaeresis, alt, 48, 0xe4, x_alt, u"\u00E4", {}},
    {"es n tilde", Qt::Key_Ntilde, {}, 47, 0xf1, 0, u"\u00F1", {{241, 0}}},
    {"es Shift+N tilde", Qt::Key_Ntilde, shift, 47, 0xd1, x_shift, u"\u00D1", {{209, 0}}},
};

TEST_P(keys, keys_of_national_layouts_as_x_delivers_them_give_one_code)
{
    for (const x_event& x : x_events) {
        events.log.clear();
        // This constructor takes the three native values, which send() cannot pass on; that is why
        // the log is cleared here by hand.
        QKeyEvent e(QEvent::KeyPress, x.key, x.modifiers, x.keycode, x.keysym, x.x_modifiers,
                    QString::fromUtf16(x.text));
        QCoreApplication::sendEvent(widget(), &e);
        EXPECT_EQ(key_presses(), x.want) << x.why;
    }
}

struct commit_case
{
    const char* why;
    const char16_t* commit;
    codes want;
};

// Committed text has no modifiers, so the state is 0 even for a capital: "Ab c" starts with {65,
// 0}, where Shift+A as a key gives {65, 1}. The numbers are those of code page 1252: U+00E9 keeps
// its value 233, the euro U+20AC becomes 128, and U+0142 has no place there and is dropped.
const commit_case commits[] = {
    {"dead acute, then e", u"\u00E9", {{233, 0}}},
    {"dead diaeresis, then e", u"\u00EB", {{235, 0}}},
    {"dead acute, then Space: the apostrophe", u"'", {{39, 0}}},
    {"letters and Space as their keys give them", u"Ab c", {{65, 0}, {98, 0}, {32, 0}, {99, 0}}},
    {"the euro", u"\u20AC", {{128, 0}}},
    {"the caret", u"^", {{94, 0}}},
    {"the grave accent and the tilde: nothing", u"`~", {}},
    {"a character outside code page 1252: nothing", u"\u0142", {}},
};

TEST_P(keys, input_method_text_gives_one_code_per_character)
{
    // Qt asks a widget with this query whether it takes input-method text. Were the answer false,
    // a dead key would not be composed in real use, even if the commits sent directly below still
    // passed.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(widget(), &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool()) << "dead keys compose only then";
    for (const commit_case& c : commits) {
        events.log.clear();
        // A default event has no text being composed, so only the commit string reaches the
        // control.
        QInputMethodEvent e;
        e.setCommitString(QString::fromUtf16(c.commit));
        QCoreApplication::sendEvent(widget(), &e);
        EXPECT_EQ(key_presses(), c.want) << c.why;
    }
    events.log.clear();
    // The accent is passed as text still being composed, with nothing committed. A code at this
    // point would make the accent appear once by itself and again within the finished letter.
    QInputMethodEvent composing(QStringLiteral("\u00B4"), {});
    QCoreApplication::sendEvent(widget(), &composing);
    EXPECT_EQ(key_presses(), codes{}) << "an accent still composing";
}

TEST_P(keys, a_key_release_raises_nothing)
{
    events.log.clear();
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(widget(), &e);
    // The whole log is checked and not just the key presses, so a release may not raise an event
    // under another name either.
    EXPECT_TRUE(events.log.empty());
}

// Both builds must meet the same tables; a difference between them fails under the name of the
// build concerned.
INSTANTIATE_TEST_SUITE_P(builds, keys, ::testing::Values(which::edit, which::viewer), build_name);

} // namespace
