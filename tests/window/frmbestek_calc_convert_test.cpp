// The estimate's whole-document tools through the real window: the currency conversion
// panel on the properties dialog.

#include "program_menus_fixture.h"

#include "calc/dialogs/euro.h"
#include "document/forms/frminfobestek.h"
#include "document/locals.h"
#include "menus/kelm.h"
#include "platform/ui/scripted_prompter.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_calc_convert : public program_menus_test
{
protected:
    // Item 020010: 1 000,00 guilders for 3 m3.
    tarnok::frmbestek& open_guilders()
    {
        tarnok::frmbestek& w = open([](xbase::table& t) {
            for (double line : {0.0, 1.0}) {
                add_text_row(t, "23", "02001000", line, "post 020010", "0");
                t.set("eenheid", xbase::value(std::string("m3")));
                t.set("hoeveelhd", xbase::value(3.0));
                t.set("calcbedrag", xbase::value(1000.0));
            }
        });
        tarnok::locals& l = w.window_locals();
        l.valuta_short = "gld";
        l.valuta_long = "gulden";
        l.valuta_sign = "f";
        w.mychangefoldmode("CALC");
        return w;
    }
    double head_field(tarnok::frmbestek& w, const std::string& key, const char* field)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(recno_of(w, "23", key, 0));
        return t.get(field).as_number();
    }
};

// The page "Euro-conversie" holds the panel; its button converts the open document after
// the question, the dialog follows with the currency "Euro", and the panel offers the way
// back. OK keeps the document in euros.
TEST_F(frmbestek_calc_convert, the_properties_page_converts_the_document_to_euros)
{
    tarnok::frmbestek& w = open_guilders();
    prompts_.answer(ui::button::yes); // "Werkelijk alle bedragen omrekenen naar euro's?"
    prompts_.answer(ui::button::ok);  // "Alle bedragen zijn geconverteerd ..."
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<tarnok::frminfobestek*>(QApplication::activeModalWidget());
        if (!d) return;
        int page = -1;
        for (int i = 0; i < d->tabs()->count(); ++i)
            if (d->tabs()->tabText(i) == "Euro-conversie") page = i;
        ASSERT_GE(page, 0);
        d->tabs()->setCurrentIndex(page);
        auto* panel =
            dynamic_cast<tarnok::euro*>(d->tabs()->widget(page)->findChild<QWidget*>("euro"));
        ASSERT_NE(panel, nullptr);
        shown = true;
        EXPECT_TRUE(panel->Optiongroup1[0]->isChecked());
        EXPECT_EQ(panel->Command1->text().toStdString(),
                  "Alle bedragen omrekenen van guldens naar euro's");
        EXPECT_TRUE(panel->Edit1->toPlainText().startsWith("Wat wordt er aangepast:"));
        panel->Command1->click();
        EXPECT_EQ(d->tabs()->currentIndex(), 0) << "the first page shows again";
        EXPECT_EQ(d->findChild<QComboBox*>("cboMunteenheid")->currentText().toStdString(), "Euro");
        EXPECT_TRUE(panel->Optiongroup1[1]->isChecked()) << "the way back is offered";
        EXPECT_EQ(panel->Command1->text().toStdString(),
                  "Alle bedragen omrekenen van euro's naar guldens");
        d->ok_button()->click();
    });
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('eigenschappen')"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(prompts_.questions.size(), 2u);
    EXPECT_EQ(prompts_.questions[0].title, "Omrekenen bestek naar euro's");
    EXPECT_EQ(prompts_.questions[1].text,
              "Alle bedragen zijn geconverteerd naar Euro's.\r\nHet is aan te raden dit "
              "bestek onder een andere naam op te slaan");
    // The window has its administration table open: unit prices in five decimals.
    ASSERT_TRUE(app_->session().used(w.name() + "admi"));
    EXPECT_DOUBLE_EQ(head_field(w, "02001000", "calcbedrag"), 453.78);
    EXPECT_DOUBLE_EQ(head_field(w, "02001000", "prijs"), 151.26007);
    ASSERT_TRUE(table(w).has_field("insbedrag"));
    EXPECT_DOUBLE_EQ(head_field(w, "02001000", "insbedrag"), 453.78021);
    EXPECT_EQ(w.window_locals().prijs_decimals, 5);
    EXPECT_EQ(w.window_locals().valuta_short, "EUR");
    EXPECT_DOUBLE_EQ(w.window_locals().s_totaal, 453.78);
    EXPECT_EQ(menus_->otoolbarcalculatie->find("mnuOverzicht")->caption(), "453,78");
    EXPECT_TRUE(w.ischanged());
}

} // namespace
