#pragma once
// A document window's administration made definitive as a user makes it: the window
// switched into the administration (unless it is there) and its properties answered
// "definitief" and OK.

#include "admin/forms/frmInfoAdmi.h"
#include "document/locals.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <functional>

namespace window_test {

// `answer` is the fixture's slot that answers the properties while it is set. `typed` fills
// their controls first; with `take_over_prices`, "Calculatie overnemen" is pressed, as a
// priced document needs for its tender sum to match. The answer says whether the window is in the
// administration and it is definitive.
inline bool
into_definitive_administration(tarnok::frmbestek& w, std::function<void(QDialog&)>& answer,
                               bool take_over_prices = false,
                               const std::function<void(tarnok::frmInfoAdmi&)>& typed = {})
{
    int answered = 0;
    answer = [take_over_prices, &typed, &answered](QDialog& d) {
        auto& f = dynamic_cast<tarnok::frmInfoAdmi&>(d);
        if (typed) typed(f);
        if (take_over_prices) f.cmdCalcovernemen->click();
        f.cboVersie->setCurrentIndex(1);
        emit f.cboVersie->activated(1);
        f.cmdOK->click();
        if (f.isVisible()) static_cast<QDialog&>(f).reject();
        ++answered;
    };
    // The switch opens the properties while the basic data are incomplete; else the user
    // opens them in the administration.
    if (w.window_locals().fold_mode != "ADMI") w.mychangefoldmode("ADMI");
    if (answered == 0) w.eigenschappen();
    answer = {};
    // The desktop activates the window again once the dialog has closed.
    w.window()->activateWindow();
    QApplication::processEvents();
    w.Activate();
    return answered == 1 && w.window_locals().fold_mode == "ADMI" && w.window_locals().s_admin;
}

} // namespace window_test
