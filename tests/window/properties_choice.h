#pragma once
// An option of the document's properties dialog chosen as a user does: once the dialog is
// open, its radio button with `caption` is clicked and the dialog is closed with OK.

#include "document/forms/frminfobestek.h"
#include "document/locals.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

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

// "Inschrijfprijzen wel aanpassen" chosen in the window's properties dialog, so that tender
// prices follow the build-up; true when the dialog offered it and the window took it.
inline bool follow_the_build_up(tarnok::frmbestek& w)
{
    bool shown = false;
    choose_in_properties("Inschrijfprijzen wel aanpassen", shown);
    w.eigenschappen();
    return shown && w.window_locals().iscalcauto == 2;
}

// The calculation page's tariff source set as a user sets it: "Tariefbedragen koppelen aan
// project" ticked with `project` typed in its box, or cleared when `project` is empty, and
// the dialog closed with OK; `set` tells whether the page had the box.
inline void link_tariffs_in_properties(const QString& project, bool& set)
{
    QTimer::singleShot(0, [project, &set] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        auto* linked = d->findChild<QCheckBox*>("chkTariefAanProject");
        auto* number = d->findChild<QLineEdit*>("txtProject");
        if (linked && number) {
            if (linked->isChecked() == project.isEmpty()) linked->click();
            if (!project.isEmpty()) {
                number->clear();
                QTest::keyClicks(number, project);
            }
            set = true;
        }
        d->ok_button()->click();
    });
}

// The tenderers (name and place) typed on the dialog's page "Inschrijvers" as the user types
// them, each chosen in the list first, and the dialog closed with OK; `typed` tells whether
// the page was there to type on.
inline void type_tenderers_in_properties(const std::vector<std::pair<QString, QString>>& tenderers,
                                         bool& typed)
{
    QTimer::singleShot(0, [tenderers, &typed] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        auto* page = d->findChild<QWidget*>("pgInschrijvers");
        auto* list = d->findChild<QListWidget*>("lstInschrijvers");
        auto* name = d->findChild<QLineEdit*>("txtInschrijver");
        auto* place = d->findChild<QLineEdit*>("txtGevestigd");
        if (page && list && name && place) {
            d->tabs()->setCurrentWidget(page);
            for (std::size_t n = 0; n < tenderers.size(); ++n) {
                list->setCurrentRow(static_cast<int>(n));
                QTest::keyClicks(name, tenderers[n].first);
                QTest::keyClicks(place, tenderers[n].second);
            }
            typed = true;
        }
        d->ok_button()->click();
    });
}

} // namespace window_test
