#pragma once
// An option of the document's properties dialog chosen as a user does: once the dialog is
// open, its radio button with `caption` is clicked and the dialog is closed with OK.

#include "document/forms/frminfobestek.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace window_test {

// `chosen` tells afterwards whether the dialog offered the option.
inline void choose_in_properties(const QString& caption, bool& chosen)
{
    QTimer::singleShot(0, [caption, &chosen] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        for (QRadioButton* r : d->findChildren<QRadioButton*>())
            if (r->text() == caption) {
                r->click();
                chosen = true;
            }
        d->ok_button()->click();
    });
}

// The document's standard calculation set `set` chosen in the same way on the dialog's
// calculation page; `chosen` tells whether the dialog offered it.
inline void choose_set_in_properties(double set, bool& chosen)
{
    QTimer::singleShot(0, [set, &chosen] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        if (auto* sets = d->findChild<QComboBox*>("cboCalcset")) {
            sets->setCurrentIndex(sets->findData(set));
            chosen = sets->currentIndex() >= 0;
        }
        d->ok_button()->click();
    });
}

} // namespace window_test
