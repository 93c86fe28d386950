#pragma once
// The pointer and the pixels of the X server a test runs under, beside the keyboard of
// x11/x_keyboard.h: pointer moves, clicks and drags through xdotool, and the screen as
// the server shows it (`import -window root`), never a widget's own drawing.

#include "x11/x_keyboard.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <source_location>

namespace x_screen {

using x_keyboard::press;
using x_keyboard::run;
using x_keyboard::type;

QImage shot();
void move_to(int x, int y);
void click(int x, int y, int button = 1);
// Two clicks in one go, so that a loaded server does not take them for two single ones.
void double_click(int x, int y);
void drag(int x1, int y1, int x2, int y2);
// A drag as a hand makes it, for a tree whose drag starts at the first small move over the
// node: pressed, a few pixels moved, then on to the drop point in slower steps.
void hand_drag(int x1, int y1, int x2, int y2);
// Waits until the screen shows what the last input caused (no change for a moment). Two
// equal shots are all it asks: before a loaded program has taken the input they are equal
// too, so where the input must change the screen, wait with `changed_from` instead.
QImage settled(int max_ms = 5000);
// The settled screen once `holds` accepts it (two equal shots it accepts); the last shot
// when it did not within `max_ms`.
QImage settled_when(const std::function<bool(const QImage&)>& holds, int max_ms,
                    std::source_location where = std::source_location::current());
// The settled screen once `area` differs from `from` in at least `share` of its pixels; the
// last shot when it did not within `max_ms`.
QImage changed_from(const QImage& from, const QRect& area, double share = 0.002,
                    int max_ms = 20000,
                    std::source_location where = std::source_location::current());
// `text` typed into the grid cell `cell` as a user types it: clicked near its left edge,
// `first` pressed (say "Home", to type before what the cell holds), the text typed and
// Down pressed to leave the cell; the settled screen once the cell differs from `before`
// in 2 % of its pixels, the last shot when it did not within a minute.
QImage typed_in_cell(const QImage& before, const QRect& cell, const QString& text,
                     const QStringList& first = {},
                     std::source_location where = std::source_location::current());
// The settled screen once `area` shows `to` again (less than `share` of its pixels differ);
// the last shot when it did not within `max_ms`.
QImage back_to(const QImage& to, const QRect& area, double share = 0.002, int max_ms = 20000,
               std::source_location where = std::source_location::current());
// The settled screen once the mapped `window` has been drawn over what `before` showed
// there (a third of its area changed); the last shot when it was not within `max_ms`.
QImage drawn_over(const QImage& before, unsigned long window, int max_ms = 20000,
                  std::source_location where = std::source_location::current());
// What the screen shows of a main window: the share of its area still the server's black
// root, and the words of its menu bar, the top rows.
struct window_paint
{
    QRect area;
    double background = 1;
    int menu_words = 0;
    bool drawn() const { return !area.isEmpty() && background < 0.1 && menu_words >= 2; }
};
window_paint paint_of(const QImage& screen, const QRect& window);
// The settled screen once the largest visible window of the process titled `title` (a
// start's splash may bear the title too) has been drawn as a main window; a null image
// when it was not within `max_ms`, with what the screen showed of it in `seen`.
QImage drawn(qint64 pid, const QString& title, int max_ms, window_paint& seen);
// How many windows the test's X server shows (a popup menu adds one while it is up).
int shown_windows();
// Whether `act` opened a popup (the server shows more windows than before it) within
// `max_ms`, so that the keys meant for the popup do not go to the window below.
// Whether the window is placed by the program itself (a menu, a list, a tooltip): no dialog.
bool is_popup(unsigned long w);
bool popup_after(const std::function<void()>& act, int max_ms = 60000);
// Whether the drop-down list that `open` opens took `keys` and closed again within `max_ms`
// each, so that what follows meets the dialog, not the list.
bool picked_from_list(const std::function<void()>& open, const QStringList& keys,
                      int max_ms = 60000);
// The visible top-level window of the process whose title starts with `title`; 0 none.
unsigned long window_of(qint64 pid, const QString& title, int max_ms);
// The same where the title must match as well as the process.
unsigned long window_titled(qint64 pid, const QString& title, int max_ms = 60000);
// Whether the keyboard goes to `window` within `max_ms`, as it does once a window shown
// has taken it.
bool has_keyboard(unsigned long window, int max_ms = 10000);
// Where the X server shows a window; empty when it does not.
QRect geometry_of(unsigned long window);
// What the clipboard holds, asked of the X server as any program asks it; a text in
// parentheses when it holds none.
std::string clipboard_text();
// What the box at `at` shows, clicked, selected and copied as a user copies it.
std::string box_text(const QPoint& at);
// The box at `at` clicked, its text replaced by `text` and left with Tab.
void type_into(const QPoint& at, const QString& text);
// What a window manager's close box does: asks the window to close (WM_DELETE_WINDOW).
void close_box(unsigned long window);

// A window of one colour over `area` of the screen, above the others, while it lives, as
// another program's window lies over the program's: once it goes, what it hid shows only
// when the program below draws it again.
class cover
{
public:
    explicit cover(const QRect& area);
    ~cover();
    cover(const cover&) = delete;
    cover& operator=(const cover&) = delete;
    void remove();

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

} // namespace x_screen
