// The renumbering question: its texts for both actions and its answers per way of closing.
#include "window/forms/frmomnummervraag.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Built on the first call and shared by both tests, since Qt needs one application object before
// any widget and allows no second one. The arguments are static too, because QApplication keeps
// references to them for its whole life.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

TEST(frmomnummervraag, texts_follow_the_action)
{
    app();
    tarnok::frmomnummervraag move("Bestekspost 010010 verplaatsen of kopiëren naar 010020?");
    EXPECT_EQ(move.windowTitle(), "Omnummeren");
    EXPECT_EQ(move.lblvraag->text(),
              QString::fromUtf8("Bestekspost 010010 verplaatsen of kopiëren naar 010020?"));
    EXPECT_EQ(move.optkeuze1->text(), "Verplaatsen");
    EXPECT_EQ(move.optkeuze2->text(), QString::fromUtf8("Kopiëren"));
    EXPECT_TRUE(move.optkeuze1->isChecked());
    // The explanation label exists only for the "nieuwepost" action, so it has to be checked for
    // null before use.
    EXPECT_EQ(move.lbltoelichting, nullptr);

    tarnok::frmomnummervraag insert("Bestekspostnummer 010010 bestaat al.", "nieuwepost");
    EXPECT_EQ(insert.windowTitle(), "Nieuwe bestekspost toevoegen");
    EXPECT_EQ(insert.optkeuze1->text(), "Invoegen");
    EXPECT_EQ(insert.optkeuze2->text(), "Overschrijven");
    ASSERT_NE(insert.lbltoelichting, nullptr);
    // The caller's sentence comes first and the dialog appends its own question about inserting or
    // overwriting.
    EXPECT_EQ(insert.lbltoelichting->text(),
              "Bestekspostnummer 010010 bestaat al. De nieuwe post invoegen en onderliggende "
              "posten omnummeren, of de bestaande post overschrijven?");
    EXPECT_TRUE(insert.lbltoelichting->wordWrap());
}

TEST(frmomnummervraag, answers_by_the_way_it_closes)
{
    app();
    struct close_case
    {
        const char* reason;
        std::function<void(tarnok::frmomnummervraag&)> act;
        int answer;
    };
    // OK gives the number of the checked option, 1 or 2; Annuleren gives 3, and closing without a
    // button gives 0.
    const std::vector<close_case> cases{
        {"OK on the preset option", [](auto& f) { f.cmdok->click(); }, 1},
        {"OK on the second option",
         [](auto& f) {
             f.optkeuze2->setChecked(true);
             f.cmdok->click();
         },
         2},
        {"Annuleren", [](auto& f) { f.cmdannuleren->click(); }, 3},
        {"the close box", [](auto& f) { f.close(); }, 0},
        {"Escape", [](auto& f) { f.reject(); }, 0},
    };
    for (const auto& c : cases) {
        tarnok::frmomnummervraag f("Artikel 010203 verplaatsen of kopiëren naar 010204?");
        // Queued before the question opens, the action runs once vraag() processes events. Called
        // directly, it would act on a dialog not yet shown.
        QTimer::singleShot(0, &f, [&] { c.act(f); });
        EXPECT_EQ(f.vraag(), c.answer) << c.reason;
    }
}

} // namespace
