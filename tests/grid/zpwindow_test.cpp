// The host classes over a real view control: keys, shortcuts, paint, focus and mouse.
#include "grid/zpwindow.h"
#include "platform/ui/clipboard/drag.h"
#include "recording_window.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

using tarnok::zpwindow;
using calls = std::vector<std::string>;

// Fixture that drives the wrapper through real Qt events on the control. What reaches the window
// is read back from window.calls as lines of text, in order of arrival.
class host_wrapper : public ::testing::Test
{
protected:
    // Sends a press without a release. sendEvent delivers synchronously, so window.calls is
    // complete when this returns and a test may compare it at once.
    void key(int k, Qt::KeyboardModifiers m, const QString& text)
    {
        QKeyEvent e(QEvent::KeyPress, k, m, text);
        QCoreApplication::sendEvent(&window.control(), &e);
    }
    // Only the control's events and the window's handlers: no row of a document is read.
    recording_window window;
    // Must stay declared after window: members are built in declaration order, and the wrapper
    // takes the window and its control by reference. It is destroyed first for the same reason.
    zpwindow wrapper{window, window.control()};
};

TEST_F(host_wrapper, an_accented_vowel_arrives_once_and_takes_back_nothing)
{
    // "ideeën": the e before the composed ë stays.
    key(Qt::Key_E, Qt::NoModifier, "e");
    // A composed vowel comes as committed text of the input method, not as a key press. It must
    // give one keypress with its character code (ë is 235) and leave the 101 of the e before it
    // alone.
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("ë"));
    QCoreApplication::sendEvent(&window.control(), &composed);
    EXPECT_EQ(window.calls, (calls{"keypress 101 0", "keypress 235 0"}));
    window.calls.clear();
    // A key that typed its accented vowel, and a key of its own for one.
    key(Qt::Key_E, Qt::NoModifier, QString::fromUtf8("é"));
    key(Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
    // The code is that of the typed character, not of the key: Key_E gives 233 with é and 201 with
    // É. Shift shows only in the character; the second figure stays 0.
    key(Qt::Key_E, Qt::ShiftModifier, QString::fromUtf8("É"));
    EXPECT_EQ(window.calls, (calls{"keypress 233 0", "keypress 233 0", "keypress 201 0"}));
}

TEST_F(host_wrapper, a_shortcut_key_and_its_repeat_reach_nothing)
{
    std::vector<std::pair<short, short>> asked;
    // The code is the control character of the key's text (Ctrl+C is 3) and shift 2 stands for
    // Ctrl. The handler refuses every other pair, including the repeat (3, 0).
    window.shortcut = [&](short code, short shift) {
        asked.emplace_back(code, shift);
        return code == 3 && shift == 2; // Ctrl+C runs "Kopiëren"
    };
    key(Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(wrapper.shortcut, 0) << "the repeat cleared it";
    // One press asks twice, first with the Ctrl state and then as a plain character. The second is
    // refused by the handler and still does not reach the window as a keypress, because the
    // wrapper remembered code 3; swallowing it sets the memory back to 0.
    EXPECT_EQ(asked, (std::vector<std::pair<short, short>>{{3, 2}, {3, 0}}));
    key(Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(window.calls, (calls{"keypress 98 0"}));
    // A shortcut without a repeat: the next other key goes through.
    window.calls.clear();
    // This handler takes 22 whatever the shift, and the code is still remembered after the press.
    // The x that follows has another code, so it must be passed on as 120 and clear the memory
    // instead of being swallowed.
    window.shortcut = [](short code, short) { return code == 22; };
    key(Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(wrapper.shortcut, 22);
    key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(window.calls, (calls{"keypress 120 0"}));
    EXPECT_EQ(wrapper.shortcut, 0);
}

TEST_F(host_wrapper, paint_draws_the_grid_only_with_settings_and_table)
{
    struct paint_case
    {
        // State the window is put in before the paint, in this order: settings present, document
        // table open, paints ignored, screen copy pending.
        bool locals, table, ignoring, copy;
        calls want;
        const char* why;
    };
    const paint_case cases[] = {
        {false, true, false, false, {}, "no settings object yet"},
        {true, false, false, false, {}, "no document table"},
        {true, true, true, false, {}, "paints are being ignored"},
        {true, true, false, true, {"bitmapterugzetten (ignoring paints)"}, "the screen copy"},
        {true,
         true,
         false,
         false,
         {"afdrukken (ignoring paints)", "kopafdrukken (ignoring paints)"},
         "lines and headers"},
    };
    for (const paint_case& c : cases) {
        window.calls.clear();
        window.locals = c.locals;
        window.table_open = c.table;
        window.ignoreonpaint = c.ignoring;
        window.schermkopie = c.copy;
        // The calls carry "(ignoring paints)" when the flag was set while they ran, so the table
        // also checks that drawing cannot set off a nested paint.
        window.control().RePaint(); // raises the control's Paint
        EXPECT_EQ(window.calls, c.want) << c.why;
        // The flag must come back to the value it had before: false after a drawn paint, and still
        // true in the case that began with true.
        EXPECT_EQ(window.ignoreonpaint, c.ignoring) << c.why;
    }
}

TEST_F(host_wrapper, focus_loss_hides_the_caret_and_the_next_gain_places_it)
{
    // Taken before a caret is shown. The caret is looked for in grab(), the control as it appears
    // on screen, while this drawing image must be the same after the caret is hidden.
    const QImage image = window.control().hdc()->image();
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&window.control(), &in);
    EXPECT_EQ(window.calls, (calls{"select_table"})) << "a gain without a loss moves nothing";
    window.zetcursor();
    // The mask drops the alpha byte, so 0 is a black caret pixel and 0xFFFFFF the white ground.
    EXPECT_EQ(window.control().grab().toImage().pixel(40, 20) & 0xFFFFFF, 0u);
    window.calls.clear();
    QCoreApplication::sendEvent(&window.control(), &out);
    EXPECT_EQ(window.calls, (calls{"wiscursor", "wiscursor"}));
    EXPECT_TRUE(window.islostfocus);
    EXPECT_EQ(window.control().grab().toImage().pixel(40, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(window.control().hdc()->image(), image) << "hiding leaves the image as it was";
    window.calls.clear();
    // Moving the caret from 20 to 60 tells a fresh placement from a restored one: a caret put back
    // at its old height would leave the pixel at (40, 60) white.
    window.caret_y = 60; // the cursor's place may have changed meanwhile
    QCoreApplication::sendEvent(&window.control(), &in);
    EXPECT_EQ(window.calls, (calls{"select_table", "zetcursor"}));
    EXPECT_FALSE(window.islostfocus);
    EXPECT_EQ(window.control().grab().toImage().pixel(40, 60) & 0xFFFFFF, 0u);
}

TEST_F(host_wrapper, mouse_events_reach_the_window_and_the_wheel_does_not)
{
    // Takes the button that changed and the buttons held separately, as Qt does. A move has no
    // changed button and a release no longer holds its own, yet both must reach the window as
    // button 1.
    auto mouse = [&](QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(12, 34), window.control().mapToGlobal(QPointF(12, 34)), b, held,
                      Qt::ControlModifier);
        QCoreApplication::sendEvent(&window.control(), &e);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    short d = 1, s = 0;
    float x = 0, y = 0;
    // Called directly on the wrapper and expected to add nothing to the calls. A right press gives
    // "rightclick" alone, without a mousedown before it.
    wrapper.MouseWheel(d, s, x, y);
    EXPECT_EQ(window.calls, (calls{"mousedown 1 2 12 34", "mousemove 1 2 12 34",
                                   "mouseup 1 2 12 34", "rightclick", "dblclick"}));
}

TEST_F(host_wrapper, drags_over_and_onto_the_control_reach_the_window)
{
    struct drag_case
    {
        const char* name;
        bool own; // the program's drag of lines, else foreign text
        bool accepted;
        calls reached;
    };
    const drag_case cases[] = {
        {"the program's own drag", true, true, {"dragover", "dragdrop"}},
        // Foreign data is not droppable; the window's drop reads no other format.
        {"foreign text", false, false, {"dragdrop"}},
    };
    for (const drag_case& c : cases) {
        SCOPED_TRACE(c.name);
        window.calls.clear();
        QMimeData data;
        // Both cases carry the same text, so the difference in outcome comes from the data format
        // alone.
        if (c.own)
            data.setData(ui::drag::lines_format, "werk|23010001");
        else
            data.setText("werk|23010001");
        QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window.control(), &enter);
        QDragMoveEvent over(QPoint(30, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&window.control(), &over);
        EXPECT_EQ(over.isAccepted(), c.accepted);
        QDropEvent drop(QPointF(30, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        // Sent straight to the control even after a refused move, so the foreign text does reach
        // the window as a drop although it gave no dragover.
        QCoreApplication::sendEvent(&window.control(), &drop);
        EXPECT_EQ(window.calls, c.reached);
    }
}

TEST(zptooltip, the_container_is_invisible)
{
    // Qt needs an application object before the first widget, and this test has no fixture to make
    // one.
    test_application();
    QWidget parent;
    auto* container = new QWidget(&parent);
    // The parent is shown first: a child of a hidden parent is invisible anyway, and the check
    // would then prove nothing about the tooltip.
    parent.show();
    tarnok::zptooltip tip(container);
    EXPECT_FALSE(tip.widget()->isVisible());
}

} // namespace
