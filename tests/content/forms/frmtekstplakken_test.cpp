// The text-paste dialog: which forms of the text it offers, its preview and its answers.
#include "content/forms/frmtekstplakken.h"

#include "forms_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(frmtekstplakken, a_plain_text_offers_only_its_plain_form)
{
    forms_app();
    // The flag says whether the text is rich; with false the formatted choice is disabled and
    // plain is preselected.
    tarnok::frmtekstplakken d("gewone tekst", false);
    EXPECT_EQ(d.windowTitle(), "Plakken");
    EXPECT_FALSE(d.optopgemaakt->isEnabled());
    EXPECT_TRUE(d.optplat->isChecked());
    EXPECT_EQ(d.rtfplakken->toPlainText(), "gewone tekst");
    QTimer::singleShot(0, [&] { d.cmdok->click(); });
    EXPECT_EQ(d.vraag(), "gewone tekst");
}

TEST(frmtekstplakken, a_rich_text_is_pasted_as_it_is_or_plain_and_the_preview_takes_no_keys)
{
    forms_app();
    // The first space after \b0 ends the control word and the second is text, so the plain form
    // reads "vet en niet" with its space kept.
    const std::string rich = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b vet\\b0  en niet}";
    tarnok::frmtekstplakken d(rich, true);
    EXPECT_TRUE(d.optopgemaakt->isEnabled());
    // Plain is the starting choice for rich text too.
    EXPECT_EQ(d.answer(), "vet en niet");
    d.optopgemaakt->setChecked(true);
    EXPECT_EQ(d.rtfplakken->toPlainText(), "vet en niet");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // sendEvent delivers the key at once, so the preview can be compared on the next line.
    QApplication::sendEvent(d.rtfplakken, &key);
    EXPECT_EQ(d.rtfplakken->toPlainText(), "vet en niet");
    QTimer::singleShot(0, [&] { d.cmdok->click(); });
    // The formatted choice returns the original string, codes included, not the preview's text.
    EXPECT_EQ(d.vraag(), rich);
    QTimer::singleShot(0, [&] { d.cmdannuleren->click(); });
    EXPECT_EQ(d.vraag(), "");
}

} // namespace
