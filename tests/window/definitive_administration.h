#pragma once
// A document window's administration given its state as a user gives it: the window
// switched into the administration (unless it is there) and its properties answered with
// the state and OK.

#include "admin/forms/frmInfoAdmi.h"
#include "document/locals.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <functional>

namespace window_test {

// The administration's properties answered with the state of `index` in their list (0
// "voorlopig", 1 "definitief", 2 "afgesloten") and OK, the window switched into the
// administration first unless it is there. `answer` is the fixture's slot that answers the
// properties while it is set; `before` fills their controls first. The answer says how often
// they were answered.
inline int answer_administration_state(tarnok::frmbestek& w, std::function<void(QDialog&)>& answer,
                                       int index,
                                       const std::function<void(tarnok::frmInfoAdmi&)>& before)
{
    int answered = 0;
    answer = [index, &before, &answered](QDialog& d) {
        auto& f = dynamic_cast<tarnok::frmInfoAdmi&>(d);
        if (before) before(f);
        f.cboVersie->setCurrentIndex(index);
        emit f.cboVersie->activated(index);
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
    return answered;
}

// Made definitive as a user makes it. `typed` fills the properties' controls first; with
// `take_over_prices`, "Calculatie overnemen" is pressed, as a priced document needs for its
// tender sum to match. The answer says whether the window is in the administration and it
// is definitive.
inline bool
into_definitive_administration(tarnok::frmbestek& w, std::function<void(QDialog&)>& answer,
                               bool take_over_prices = false,
                               const std::function<void(tarnok::frmInfoAdmi&)>& typed = {})
{
    const int answered =
        answer_administration_state(w, answer, 1, [take_over_prices, &typed](auto& f) {
            if (typed) typed(f);
            if (take_over_prices) f.cmdCalcovernemen->click();
        });
    return answered == 1 && w.window_locals().fold_mode == "ADMI" && w.window_locals().s_admin;
}

// Closed ("afgesloten") through the properties, which protects the document; the answer
// says whether it is.
inline bool into_closed_administration(tarnok::frmbestek& w, std::function<void(QDialog&)>& answer)
{
    return answer_administration_state(w, answer, 2, {}) == 1 && w.window_locals().isreadonly;
}

} // namespace window_test
