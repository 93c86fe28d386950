/*
 * Runs the ZSU option dialog and checks the number it answers: 1 with amounts, 2 without, 0 when
 * it is cancelled or closed. Each case passes the closing step to a helper, which queues it and
 * then blocks in ask() until that step has ended the dialog.
 */
#include "../../admin/forms/forms_app.h"

#include "rawexchange/forms/frmzsu.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QPushButton* button(QWidget& w, const QString& caption)
{
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Runs the dialog and lets `act` close it once it shows.
int run(tarnok::frmzsu& d, const std::function<void()>& act)
{
    QTimer::singleShot(0, [&] { act(); });
    return d.ask();
}

TEST(frmzsu, AnswersTheChosenOptionOrZero)
{
    forms_app();
    tarnok::frmzsu d;
    EXPECT_EQ(d.windowTitle(), "Aanmaken ZSU-bestand");
    EXPECT_TRUE(d.with_amounts()->isChecked());
    EXPECT_EQ(d.with_amounts()->text(), "ZSU-bestand inclusief bedragen");
    EXPECT_EQ(d.without_amounts()->text(), "ZSU-bestand zonder bedragen");
    // The lookup gives null for a missing caption, so both buttons are asserted before the steps
    // below click them unchecked.
    ASSERT_TRUE(button(d, "OK"));
    ASSERT_TRUE(button(d, "Annuleren"));
    EXPECT_EQ(run(d, [&] { button(d, "OK")->click(); }), 1);
    EXPECT_EQ(run(d,
                  [&] {
                      d.without_amounts()->setChecked(true);
                      button(d, "OK")->click();
                  }),
              2);
    EXPECT_EQ(run(d, [&] { button(d, "Annuleren")->click(); }), 0);
    // Escape and the window frame reject the dialog: 0.
    EXPECT_EQ(run(d, [&] { d.reject(); }), 0);
    EXPECT_EQ(run(d, [&] { d.close(); }), 0);
}

} // namespace
