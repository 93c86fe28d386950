#pragma once
// A contract variation added as the administration's command "Bestekswijziging
// toevoegen..." adds it: in the weekly-report view, chosen as the View menu chooses it, on
// the current item row, its number typed in the number dialog. The program marks its rows
// "*"; the command leaves the window in the view of the tender prices.

#include "app/settings/rawglobals.h"
#include "document/locals.h"
#include "window/forms/frmpostnummer.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace window_test {

// `settings` hold the program's choice that opens the number dialog; it is left on.
inline void add_variation(tarnok::frmbestek& w, tarnok::rawglobals& settings,
                          const std::string& number)
{
    ASSERT_EQ(w.window_locals().fold_mode, "ADMI") << "a command of the administration";
    w.mychangeview("weekrapport");
    settings.ispostnummervragen = true;
    QTimer::singleShot(0, [number] {
        auto* d = dynamic_cast<tarnok::frmpostnummer*>(QApplication::activeModalWidget());
        if (!d) return;
        d->txtnummer->setText(QString::fromStdString(number));
        d->cmdok->click();
    });
    const tarnok::command_table* member = w.member("admi");
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(member->run("addbestekswijziging()"));
}

} // namespace window_test
