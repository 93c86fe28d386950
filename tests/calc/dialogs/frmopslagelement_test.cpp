// The surcharge-element dialog: caption, preselection, the generated description, the
// refusals in their order and a typed description kept.

#include "tests/app/qt_app.h"

#include "calc/dialogs/frmopslagelement.h"
#include "platform/ui/scripted_prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using tarnok::frmopslagelement;
using tarnok::surcharge_element_values;

// Drives the dialog through its widgets and compares the description it builds, the questions it
// asks and the values result() gives once akkoord() has accepted. Each dialog gets the same three
// items, the code of the item the surcharge belongs to, whether it is new, and its starting
// values. The tests pick bounds by index in the lists, so the order of these entries matters.
const std::vector<frmopslagelement::entry> items{
    {"220100", "Ontgraven"}, {"220200", "Aanvullen"}, {"300100", "Bestraten"}};

std::string text_of(const QLineEdit* box)
{
    return box->text().toStdString();
}

TEST(frmopslagelement, a_new_element_and_its_generated_description)
{
    test_application();
    frmopslagelement d(items, "300100", true, {});
    EXPECT_EQ(d.windowTitle().toStdString(), "Opslagelement toevoegen");
    EXPECT_EQ(text_of(d.txtTekst), "Opslag");
    EXPECT_EQ(d.cboVan->currentIndex(), -1) << "an empty bound preselects nothing";
    d.cboVan->setCurrentIndex(0);
    EXPECT_EQ(d.cboTm->currentIndex(), 0) << "the upper list follows the lower";
    d.txtOpslag->setText("12,5");
    EXPECT_EQ(text_of(d.txtTekst), "Opslag op post 220100  12,5%");
    d.cboTm->setCurrentIndex(1);
    EXPECT_EQ(text_of(d.txtTekst), "Opslag op post 220100 t/m 220200  12,5%");
    d.optTariffs->setChecked(true);
    // Key clicks reach the box as user input, which setText does not. The upper box takes over
    // "T100" while it is being typed, so the range stays a single tariff and the text has no
    // "t/m".
    QTest::keyClicks(d.txtVan, "T100");
    EXPECT_EQ(text_of(d.txtTm), "T100");
    EXPECT_EQ(text_of(d.txtTekst), "Opslag op tarief T100  12,5%");
    QTest::keyClicks(d.txtTekst, " eigen");
    // The description keeps its old 12,5% from here on, while the result carries the new
    // percentage, 3.
    d.txtOpslag->setText("3");
    EXPECT_EQ(text_of(d.txtTekst), "Opslag op tarief T100  12,5% eigen") << "typed: kept";
    EXPECT_TRUE(d.akkoord());
    const auto r = d.result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, "2");
    EXPECT_EQ(r->lower, "T100");
    EXPECT_EQ(r->percentage, 3);
}

TEST(frmopslagelement, editing_preselects_and_keeps_a_description_of_its_own)
{
    test_application();
    surcharge_element_values v;
    v.lower = "220150";
    v.upper = "220200";
    v.percentage = 10;
    // A description in the generated wording is rebuilt on opening. The bound 220150 is not in the
    // list, so 220200 is preselected, and with both bounds equal the text names one item.
    v.description = "Opslag op post";
    frmopslagelement generated(items, "300100", false, v);
    EXPECT_EQ(generated.windowTitle().toStdString(), "Opslagelement");
    EXPECT_EQ(generated.cboVan->currentIndex(), 1) << "the first entry at or above the bound";
    EXPECT_EQ(text_of(generated.txtTekst), "Opslag op post 220200  10,0%");
    EXPECT_FALSE(generated.own_text);

    v.description = "Algemene kosten";
    frmopslagelement own(items, "300100", false, v);
    EXPECT_EQ(text_of(own.txtTekst), "Algemene kosten");
    own.txtOpslag->setText("5");
    EXPECT_EQ(text_of(own.txtTekst), "Algemene kosten");
}

TEST(frmopslagelement, ok_refuses_in_order_and_stores_zero_after_the_message)
{
    test_application();
    ui::scripted_prompter prompts;
    const ui::scoped_prompter use(prompts);
    // Queues the OK before akkoord() asks and returns the text of the latest question. The list is
    // not cleared between calls, so each expected text has to differ from the one before it.
    const auto refusal = [&](frmopslagelement& d) {
        prompts.answer(ui::button::ok);
        const bool ok = d.akkoord();
        EXPECT_FALSE(ok);
        return prompts.questions.empty() ? std::string() : prompts.questions.back().text;
    };
    frmopslagelement d(items, "220200", true, {});
    d.txtTekst->clear();
    EXPECT_EQ(refusal(d), "De omschrijving is niet ingevuld.");
    d.txtTekst->setText("Opslag");
    // Marks the text as the user's own, so that choosing bounds further on does not replace it.
    d.own_text = true;
    EXPECT_EQ(refusal(d), "Van bestekspost of t/m bestekspost is niet ingevuld.");
    d.cboVan->setCurrentIndex(1);
    EXPECT_EQ(refusal(d), "Het is niet mogelijk om een opslagpercentage over een bestekspost "
                          "aan dezelfde bestekspost te koppelen");
    // The range 220100 to 300100 now has the dialog's own item, 220200, inside it rather than at a
    // bound.
    d.cboVan->setCurrentIndex(0);
    d.cboTm->setCurrentIndex(2);
    EXPECT_EQ(refusal(d), "Bestekspost 220200 ligt binnen de selectie van 220100 t/m 300100.\r"
                          "Dit opslagelement kan niet aan deze post gekoppeld worden.");
    d.optTariffs->setChecked(true);
    EXPECT_EQ(refusal(d), "Van tarief of t/m tarief is niet ingevuld.");
    EXPECT_EQ(prompts.questions.back().title, "Opslagelement");
    d.txtVan->setText("A");
    d.txtTm->setText("B");
    // A zero percentage gives a message but no refusal: akkoord() still returns true and the
    // result holds 0.
    d.txtOpslag->setText("0");
    prompts.answer(ui::button::ok);
    EXPECT_TRUE(d.akkoord());
    EXPECT_EQ(prompts.questions.back().text, "Het opslagpercentage is niet ingevuld.");
    ASSERT_TRUE(d.result());
    EXPECT_EQ(d.result()->percentage, 0);
}

} // namespace
