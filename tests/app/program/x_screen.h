#pragma once
// The pointer and the pixels of the X server a test runs under, beside the keyboard of
// x11/x_keyboard.h: pointer moves, clicks and drags through xdotool, and the screen as
// the server shows it (`import -window root`), never a widget's own drawing.

#include "x11/x_keyboard.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace x_screen {

using x_keyboard::press;
using x_keyboard::run;
using x_keyboard::type;

QImage shot();
void move_to(int x, int y);
void click(int x, int y, int button = 1);
void drag(int x1, int y1, int x2, int y2);
// Waits until the screen shows what the last input caused (no change for a moment).
QImage settled(int max_ms = 5000);
// The visible top-level window of the process whose title starts with `title`; 0 none.
unsigned long window_of(qint64 pid, const QString& title, int max_ms);
// The same where the title must match as well as the process.
unsigned long window_titled(qint64 pid, const QString& title, int max_ms = 20000);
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

} // namespace x_screen
