#pragma once
// A billing period of a document window fixed as the print of its progress statement fixes
// it: the window's own administration is handed the period, its question is answered
// "Definitief", the window saves the document and is activated again, as the desktop does
// once the question has closed (which takes away the copy the window was painted from).

#include "admin/forms/frmtermijnvastleggen.h"
#include "document/admi.h"
#include "platform/text/date.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace window_test {

// Period `n` from `start` to `end`, printed on `printed`, its amounts 0: what the fixing
// answers (1 fixed, 0 fixed before, -1 not fixed).
inline int fix_period(tarnok::frmbestek& w, int n, text::date printed, text::date start,
                      text::date end)
{
    tarnok::admi* a = w.window_admi();
    if (!a) return -1;
    a->ntermijn = n;
    a->tprintdatum = printed;
    a->startdatum = start;
    a->enddatum = end;
    a->talias = w.name();
    QTimer::singleShot(0, [] {
        if (auto* d =
                dynamic_cast<tarnok::frmtermijnvastleggen*>(QApplication::activeModalWidget()))
            d->cmddefinitief->click();
    });
    const int fixed = a->savetermijn();
    w.window()->activateWindow();
    QApplication::processEvents();
    w.Activate();
    return fixed;
}

} // namespace window_test
