#pragma once
// The calculation's tender prices taken over into the administration as a user does it:
// the administration's properties opened from the window, "Inschrijfprijzen van de
// calculatie overnemen" pressed, OK. The button is there while the administration is
// still "voorlopig".

#include "admin/forms/frmInfoAdmi.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace window_test {

// `properties_watch` is the fixture's timer that cancels the properties on sight; it is
// held while the dialog is driven here.
inline void take_over_tender_prices(tarnok::frmbestek& w, QTimer& properties_watch)
{
    properties_watch.stop();
    bool pressed = false, accepted = false;
    QTimer::singleShot(0, [&pressed, &accepted] {
        auto* d = dynamic_cast<tarnok::frmInfoAdmi*>(QApplication::activeModalWidget());
        if (!d) return;
        pressed = d->cmdCalcovernemen->isEnabled();
        if (pressed) d->cmdCalcovernemen->click();
        d->cmdOK->click();
        accepted = !d->isVisible();
        if (!accepted) static_cast<QDialog*>(d)->reject();
    });
    w.eigenschappen();
    properties_watch.start(10);
    EXPECT_TRUE(pressed) << "the take-over button was not there";
    EXPECT_TRUE(accepted) << "the properties refused their OK";
}

} // namespace window_test
