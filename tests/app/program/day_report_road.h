#pragma once
// A day's report started as a user starts it in an administration: Ctrl+Insert in the
// main window, the report's date typed, OK.

#include "real_program.h"
#include "x_screen.h"

#include <QImage>
#include <QString>

#include <functional>

// Whether the report window opened on `ddmmyyyy` and closed again; `shot` is shown the
// window with the date typed.
inline bool book_day_report(real_program& p, const QString& ddmmyyyy,
                            const std::function<void(const QImage&)>& shot = {})
{
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+Insert"});
    const unsigned long w = x_screen::window_of(p.pid(), "Dag- en weekrapport", 120000);
    if (!w) return false;
    const QRect r = x_screen::geometry_of(w);
    x_screen::type_into(QPoint(r.x() + 90, r.y() + 22), ddmmyyyy);
    if (shot) shot(x_screen::settled());
    x_screen::click(r.right() - 137, r.bottom() - 21); // OK
    return eventually([&] { return !x_screen::window_of(p.pid(), "Dag- en weekrapport", 0); },
                      60000);
}
