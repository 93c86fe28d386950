// Keys sent to both builds as real key events: the codes raised, in order.
#include "control_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

using codes = std::vector<std::pair<int, int>>;

class keys : public control_test
{
protected:
    codes send(int key, Qt::KeyboardModifiers m, const QString& text)
    {
        events.log.clear();
        QKeyEvent e(QEvent::KeyPress, key, m, text);
        QCoreApplication::sendEvent(widget(), &e);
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
    int plain, shift, ctrl, alt;
};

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
    const std::pair<Qt::KeyboardModifiers, int> columns[] = {{Qt::NoModifier, 0},
                                                             {Qt::ShiftModifier, 1},
                                                             {Qt::ControlModifier, 2},
                                                             {Qt::AltModifier, 4}};
    for (const table_row& row : key_table) {
        const int expected[] = {row.plain, row.shift, row.ctrl, row.alt};
        for (int c = 0; c < 4; ++c) {
            const auto [modifiers, state] = columns[c];
            // Letter keys carry their letter, as the keyboard gives it.
            QString text;
            if (row.key >= Qt::Key_A && row.key <= Qt::Key_Z && (c == 0 || c == 1))
                text = QChar(c == 0 ? row.key + 32 : row.key);
            const codes got = send(row.key, modifiers, text);
            const codes want = expected[c] == 0 ? codes{} : codes{{expected[c], state}};
            EXPECT_EQ(got, want) << row.name << " in column " << c;
        }
    }
}

struct sequence_case
{
    const char* why;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
    codes want;
};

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
    {"then e: the vowel, then the accented character",
     Qt::Key_E,
     Qt::NoModifier,
     u"\u00E9",
     {{101, 0}, {233, 0}}},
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
    {"a cp1252 character above 128",
     Qt::Key_Adiaeresis,
     Qt::NoModifier,
     u"\u00E4",
     {{97, 0}, {228, 0}}},
    {"Space once", Qt::Key_Space, Qt::NoModifier, u" ", {{32, 0}}},
    {"Esc once", Qt::Key_Escape, Qt::NoModifier, u"\x1b", {{27, 0}}},
};

TEST_P(keys, sequences_of_key_down_and_character)
{
    for (const sequence_case& c : sequences)
        EXPECT_EQ(send(c.key, c.modifiers, QString::fromUtf16(c.text)), c.want) << c.why;
}

TEST_P(keys, a_key_release_raises_nothing)
{
    events.log.clear();
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(widget(), &e);
    EXPECT_TRUE(events.log.empty());
}

INSTANTIATE_TEST_SUITE_P(builds, keys, ::testing::Values(which::edit, which::viewer), build_name);

} // namespace
