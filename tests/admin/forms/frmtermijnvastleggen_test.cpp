// The question before a statement is fixed: its texts for a period and for the final
// account, its two answers, and no other way out.
#include "admin/forms/frmtermijnvastleggen.h"

#include "forms_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(frmtermijnvastleggen, a_period_is_fixed_by_definitief_and_left_by_concept)
{
    forms_app();
    // With a number the dialog asks about that period and shows it in the heading, so 3 gives
    // "Termijn 3"; the test below passes no number and gets the texts of the final account.
    tarnok::frmtermijnvastleggen d(3);
    EXPECT_EQ(d.windowTitle(), "Termijn definitief maken");
    EXPECT_EQ(d.lblkop->text(), "Termijn 3");
    EXPECT_TRUE(d.lbltekst1->text().startsWith("Dit is een nieuwe termijn.\nKlik op de knop "
                                               "Definitief wanneer deze termijn definitief is"));
    EXPECT_TRUE(d.lbltekst2->text().endsWith("De termijn wordt dan niet vastgelegd."));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_LT(d.cmddefinitief->x(), d.cmdconcept->x());

    // vraag() does not return until the question is answered, so the click is queued first on a
    // zero timer and runs once the dialog's event loop turns. Definitief makes it return 1,
    // Concept 0.
    QTimer::singleShot(0, [&] { d.cmddefinitief->click(); });
    EXPECT_EQ(d.vraag(), 1);
    // Escape does not close it; Concept does.
    QTimer::singleShot(0, [&] {
        // A plain QDialog rejects on Escape, which would end vraag() at this point. The visibility
        // check has to come before the Concept click, since that click closes the dialog.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &escape);
        EXPECT_TRUE(d.isVisible());
        d.cmdconcept->click();
    });
    EXPECT_EQ(d.vraag(), 0);
}

TEST(frmtermijnvastleggen, the_final_account_has_its_own_texts)
{
    forms_app();
    tarnok::frmtermijnvastleggen d;
    EXPECT_EQ(d.windowTitle(), "Staat van afrekening definitief maken");
    EXPECT_EQ(d.lblkop->text(), "Staat van afrekening");
    EXPECT_TRUE(d.lbltekst1->text().contains("De administratie wordt gemarkeerd als afgesloten."));
    EXPECT_TRUE(d.lbltekst2->text().startsWith("Klik op de knop Concept wanneer de staat van "
                                               "afrekening nog niet definitief is."));
    EXPECT_GT(d.lbltekst2->y(), d.lbltekst1->y());
}

} // namespace
