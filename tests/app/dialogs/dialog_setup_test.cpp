/*
 * Builds small forms in memory, hands them to setbuttons or setformfont, and reads the resulting
 * positions, captions and fonts back from the widgets. No form is shown, so both helpers must do
 * their work during the call itself. The forms stand on the stack and own their child widgets,
 * which keeps the raw pointers valid until the end of a test.
 */
#include "../qt_app.h"
#include "app/dialogs/dialog_setup.h"
#include "platform/gdi/fonts.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(setbuttons, from_the_right_edge_leftwards_five_pixels_apart)
{
    test_application();
    QWidget form;
    form.resize(400, 300);
    auto* first = new QPushButton(&form);
    auto* second = new QPushButton(&form);
    auto* third = new QPushButton(&form);
    first->resize(80, 25);
    second->resize(80, 30);
    third->resize(100, 25);
    tarnok::setbuttons(form, {first, second, third});
    // Worked from the bottom right corner: x = 400 - 5 - 80 = 315 and y = 300 - 5 - 25 = 270. The
    // next button starts at 315 - 5 - 80 = 230, the last at 230 - 5 - 100 = 125.
    EXPECT_EQ(first->pos(), QPoint(315, 270));
    EXPECT_EQ(second->pos(), QPoint(230, 270)); // the top follows the first button
    EXPECT_EQ(third->pos(), QPoint(125, 270));
}

TEST(setformfont, dialog_font_and_translated_captions_as_deep_as_the_walk_goes)
{
    test_application();
    QDialog form;
    form.setWindowTitle("Instellingen");
    auto* label = new QLabel("Naam:", &form);
    auto* button = new QPushButton("Annuleren", &form);
    auto* pages = new QTabWidget(&form);
    // Made without a parent: addTab takes the page over, and with it the label, so both can be
    // reached from the form.
    auto* page = new QWidget;
    auto* on_page = new QLabel("Kleuren:", page);
    pages->addTab(page, "Weergave");
    auto* options = new QGroupBox(&form);
    auto* option = new QRadioButton("Verrekenprijs", options);
    auto* container = new QFrame(&form);
    auto* inside = new QLabel("Binnen", container);

    tarnok::setformfont(form, [](const std::string& s) { return "EN " + s; });

    EXPECT_EQ(form.windowTitle(), "EN Instellingen");
    EXPECT_EQ(label->text(), "EN Naam:");
    EXPECT_EQ(button->text(), "EN Annuleren");
    EXPECT_EQ(pages->tabText(0), "EN Weergave");
    EXPECT_EQ(on_page->text(), "EN Kleuren:");
    // Option buttons keep their captions; so do the controls of any other container.
    EXPECT_EQ(option->text(), "Verrekenprijs");
    EXPECT_EQ(inside->text(), "Binnen");

    const QString family = gdi::family_for("Tahoma");
    // The option button is in this list although its caption was left alone: a control can get the
    // font without being translated.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(on_page), static_cast<QWidget*>(option)}) {
        EXPECT_EQ(w->font().family(), family) << w->metaObject()->className();
        EXPECT_EQ(w->font().pointSizeF(), 8) << w->metaObject()->className();
    }
}

TEST(setformfont, without_a_translator_the_captions_stay_dutch)
{
    test_application();
    QWidget form;
    auto* label = new QLabel("Naam nieuwe instelling:", &form);
    tarnok::setformfont(form);
    EXPECT_EQ(label->text(), "Naam nieuwe instelling:");
    EXPECT_EQ(label->font().family(), gdi::family_for("Tahoma"));
}

} // namespace
