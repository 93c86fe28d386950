/*
 * Drives the dialog that asks for the name of a new setting with simulated keys and clicks, then
 * reads its result, its cleaned name and its layout. Most checks work on a dialog shown without
 * blocking; the static ask runs its own event loop, so there the user's part is queued beforehand.
 * The last test also needs a main window and an application object, because the dialog takes its
 * parent and icon from them.
 */
#include "../qt_app.h"
#include "app/dialogs/frmnieuweinstelling.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using tarnok::frmnieuweinstelling;

TEST(frmnieuweinstelling, ok_answers_the_name_without_commas_and_surrounding_blanks)
{
    test_application();
    const struct
    {
        const char* typed;
        const char* naam;
    } cases[] = {
        {"Wegen, fase 2", "Wegen fase 2"},
        {"  riool,,  ", "riool"},
        {",", ""},
        {"   ", ""},
        {"a,b , c", "ab  c"},
    };
    // Commas are dropped first and the outer blanks after that: "  riool,,  " becomes "riool",
    // while "a,b , c" keeps the two blanks that stood around its second comma. A name of only
    // commas or blanks is still accepted with OK and gives an empty text.
    for (const auto& c : cases) {
        frmnieuweinstelling dialog;
        dialog.show();
        QTest::keyClicks(dialog.text_box(), QString::fromUtf8(c.typed));
        // Enter in the text box only goes on to "OK".
        QTest::keyClick(dialog.text_box(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(dialog.focusWidget(), dialog.ok_button()) << c.typed;
        QTest::keyClick(dialog.ok_button(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog.naam(), c.naam) << c.typed;
    }
}

TEST(frmnieuweinstelling, annuleren_escape_and_the_close_box_answer_nothing)
{
    test_application();
    // Three separate routes out of the dialog. Each must discard the text already typed, so that a
    // caller can take an empty name as no answer.
    const std::function<void(frmnieuweinstelling&)> ways[] = {
        [](frmnieuweinstelling& d) { QTest::mouseClick(d.annuleren_button(), Qt::LeftButton); },
        [](frmnieuweinstelling& d) { QTest::keyClick(d.text_box(), Qt::Key_Escape); },
        [](frmnieuweinstelling& d) { d.close(); },
    };
    int way = 0;
    for (const auto& close : ways) {
        frmnieuweinstelling dialog;
        dialog.show();
        QTest::keyClicks(dialog.text_box(), "Wegen");
        close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << way;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << way;
        EXPECT_EQ(dialog.naam(), "") << way++;
    }
}

TEST(frmnieuweinstelling, ask_waits_modally_for_the_answer)
{
    test_application();
    // Queued before ask is called, since ask returns only once the dialog is closed. The timer
    // fires inside the dialog's event loop, when it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<frmnieuweinstelling*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->text_box(), "Riolering, 2e fase");
        QTest::mouseClick(dialog->ok_button(), Qt::LeftButton);
    });
    EXPECT_EQ(frmnieuweinstelling::ask(), "Riolering 2e fase");
}

TEST(frmnieuweinstelling, a_modal_dialog_of_the_main_window_with_its_buttons_at_the_bottom_right)
{
    test_application();
    tarnok::main_window window;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    window.setWindowIcon(QIcon(picture));
    tarnok::application app(window, "/nonexistent");
    window.resize(800, 600);
    window.show();

    // No parent is passed in, so the application object above must exist before this line for the
    // dialog to find the main window.
    frmnieuweinstelling dialog;
    EXPECT_EQ(dialog.parentWidget(), &window);
    // Equal cache keys mean that both windows share one icon, not merely icons that look alike.
    EXPECT_EQ(dialog.windowIcon().cacheKey(), window.windowIcon().cacheKey());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Nieuwe instelling");
    EXPECT_TRUE(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_NE(dialog.findChild<QLabel*>("lblnaam"), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("lblnaam")->text().toStdString(),
              "Naam nieuwe instelling:");
    EXPECT_TRUE(dialog.text_box()->text().isEmpty());
    EXPECT_EQ(dialog.ok_button()->text().toStdString(), "OK");
    EXPECT_EQ(dialog.annuleren_button()->text().toStdString(), "Annuleren");

    // Read before the dialog is shown: the buttons must already be in place after construction.
    const QRect cancel = dialog.annuleren_button()->geometry();
    const QRect ok = dialog.ok_button()->geometry();
    // QRect::right() is the last column inside the rectangle, left + width - 1, so a difference of
    // 6 leaves five free pixels. The same holds for the bottom edge and for the gap between the
    // buttons.
    EXPECT_EQ(cancel.right(), dialog.width() - 6);
    EXPECT_EQ(cancel.bottom(), dialog.height() - 6);
    EXPECT_EQ(ok.right(), cancel.left() - 6);
    EXPECT_EQ(ok.top(), cancel.top());

    dialog.show();
    // Halving odd sizes rounds, so the two centres may differ by a pixel in each direction.
    EXPECT_LE(
        (dialog.frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 2);
    dialog.reject();
}

} // namespace
