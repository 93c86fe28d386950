#pragma once
// The shape of a master-data window as the X server shows it: its toolbar's buttons and
// group lines, and the text boxes and choices of a page, found from their pixels, and
// what a box shows.

#include "x_screen.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace master_window {

inline int luminance(QRgb c)
{
    return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
}

inline bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Runs of columns in the window's toolbar band (its top 30 pixels) that differ from the
// band's background: wide runs are the buttons' pictures, runs of one or two columns the
// lines that begin a group.
inline std::vector<std::pair<int, int>> toolbar_runs(const QImage& img, const QRect& w)
{
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = w.left() + 1; x < w.right() - 4; ++x) {
        bool ink = false;
        for (int y = w.top() + 4; y < w.top() + 26 && !ink; ++y)
            ink = !near(img.pixel(x, y), img.pixel(w.right() - 3, y), 12);
        if (ink && start < 0) start = x;
        if (!ink && start >= 0) {
            runs.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return runs;
}

// The toolbar as the user sees it: 'I' a button's picture, '|' a group's line.
inline std::string toolbar_shape(const QImage& img, const QRect& w)
{
    std::string shape;
    for (const auto& [from, to] : toolbar_runs(img, w))
        shape += to - from >= 9 ? 'I' : (to - from <= 2 ? '|' : '?');
    return shape;
}

// The centre of the n-th button's picture (from 0).
inline QPoint toolbar_button(const QImage& img, const QRect& w, int n)
{
    for (const auto& [from, to] : toolbar_runs(img, w))
        if (to - from >= 9 && n-- == 0) return {(from + to) / 2, w.top() + 15};
    return {};
}

// The text boxes and choices of a page, top to bottom, as their borders show in one column:
// a dark line followed by white inside. Each is given by the point to click in it.
inline std::vector<QPoint> boxes_in_column(const QImage& img, int x, int from_y, int to_y)
{
    std::vector<QPoint> out;
    for (int y = from_y; y < to_y - 8; ++y) {
        if (luminance(img.pixel(x, y)) > 200) continue;
        // A combo box's face runs from white to light grey.
        bool white = true;
        for (int d = 2; d <= 5 && white; ++d)
            white = luminance(img.pixel(x, y + d)) >= 245;
        if (!white) continue;
        int bottom = y + 2;
        while (bottom < to_y && luminance(img.pixel(x, bottom)) >= 230)
            ++bottom;
        out.emplace_back(x, (y + bottom) / 2);
        y = bottom;
    }
    return out;
}

// What the box shows once it shows `expected`, or after a minute: a loaded program may
// still be taking the last click.
inline std::string box_shows(const QPoint& at, const std::string& expected)
{
    std::string seen;
    x_keyboard::wait_until(
        [&] {
            seen = x_screen::box_text(at);
            return seen == expected;
        },
        60000);
    return seen;
}

} // namespace master_window
