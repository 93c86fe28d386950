// The formula dialogs over a document the tests build, with the real engine: the tie to
// the main item, variables with their placeholders, and what OK stores and carries on.

#include "tests/app/program/catalogue_items.h"
#include "tests/app/qt_app.h"
#include "tests/calc/calc_fixture.h"
#include "tests/calc/typed_item_figures.h"

#include "calc/dialogs/frmformule.h"
#include "calc/dialogs/frmformuletarief.h"
#include "calc/dialogs/frmformuletarief2.h"
#include "calc/dialogs/frmvariabeletoevoegen.h"
#include "calc/formula_variables.h"
#include "document/properties_lists.h"
#include "platform/ui/scripted_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using namespace calc_test;

class formula_dialogs : public calc_fixture
{
protected:
    void SetUp() override
    {
        test_application();
        calc_fixture::SetUp();
        // The items as the new-item command inserts them from the catalogue, their
        // quantities typed, and the work package W100 dropped on item 102010, its first
        // line, T100 "Grondwerker", then typed as 3 hours.
        s_.close(host_.alias);
        ASSERT_TRUE(insert_from_catalogue(
            data_ / "_testdoc1.bst", data_,
            {{"101010", "711010"}, {"101011", "711010"}, {"102010", "711020"}}));
        s_.open(data_ / "_testdoc1.bst", host_.alias, {.mode = xbase::open_mode::exclusive});
        doc().set_order("zp1");
        engine =
            std::make_unique<tarnok::calc>(s_, host_.alias, locals(), *data_lookup_, settings_);
        tarnok::typed_item_figures typed(s_, host_.alias, locals(), *engine);
        typed.type_quantity("101010", 7);
        typed.type_quantity("101011", 2);
        typed.type_quantity("102010", 1);
        engine->addfromelement(0, "01", "W100", "102010", 0, "");
        main = row_of("10101000", 0);
        sub = row_of("10101100", 0);
        line = row_of("102010CC", 1, "T100");
        ASSERT_NE(line, 0) << "the tariff's build-up line";
        engine->sethoeveelheid(at(line), at(line).get("hoeveelhd").as_number(), 3, "3");
    }
    long row_of(const std::string& key, double regelnr, const std::string& code = {})
    {
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == regelnr &&
                (code.empty() || text::rtrim(t.get("hoofdcode").as_string()) == code))
                return t.recno();
        return 0;
    }
    std::string text_of(long recno, const char* field)
    {
        return text::rtrim(at(recno).get(field).as_string());
    }
    static std::string shown(const QLabel* l) { return l->text().toStdString(); }
    // The parameters as the properties' parameter page stores them.
    void add_parameter_rows()
    {
        tarnok::keyed_entry breedte, lengte;
        breedte.kenmerk = "breedte";
        breedte.inhoud = "2,5";
        lengte.kenmerk = "lengte";
        lengte.inhoud = "5";
        tarnok::write_parameters(doc(), {breedte, lengte}, false, 0, *engine);
    }

    std::unique_ptr<tarnok::calc> engine;
    long main = 0, sub = 0, head_of_102010 = 0, line = 0;
    ui::scripted_prompter prompts;
    const ui::scoped_prompter use{prompts};
};

TEST_F(formula_dialogs, the_tie_opens_on_its_formula_and_ok_carries_the_result)
{
    // The sub-item priced at 10: its amount follows its quantity by the ratio of the new
    // to the old.
    tarnok::typed_item_figures(s_, host_.alias, locals(), *engine).type_unit_price("101011", 10);
    ASSERT_DOUBLE_EQ(number(sub, "calcbedrag"), 20);
    {
        // The tie typed first: half the main item, to one decimal.
        doc().go(sub + 1);
        tarnok::frmformule typed(s_, host_.alias, *engine);
        typed.optFormule->setChecked(true);
        typed.txtFormule->setText("<hr>*0,5");
        typed.cboAfronding->setCurrentIndex(1);
        typed.akkoord();
        ASSERT_EQ(text_of(sub + 1, "excelname"), "<hr>*0,5|2");
    }
    doc().go(sub + 1);
    tarnok::frmformule d(s_, host_.alias, *engine);
    EXPECT_EQ(d.windowTitle().toStdString(), "Hoeveelheid ter inlichting");
    EXPECT_EQ(shown(d.lblBasis), "7,00");
    EXPECT_TRUE(d.chkKoppeling->isChecked());
    EXPECT_TRUE(d.optFormule->isChecked());
    EXPECT_EQ(d.txtFormule->text().toStdString(), "<hr>*0,5");
    EXPECT_EQ(d.cboAfronding->currentText().toStdString(), "Eén decimaal");
    EXPECT_EQ(shown(d.lblResultaat), "3,50");

    d.cboAfronding->setCurrentIndex(0);
    EXPECT_EQ(shown(d.lblResultaat), "4,00") << "3.5 to a whole number";
    d.chkKoppeling->setChecked(false);
    EXPECT_EQ(d.formula_text(), "N");
    EXPECT_FALSE(d.txtFormule->isEnabled());
    d.chkKoppeling->setChecked(true);
    d.akkoord();
    EXPECT_EQ(text_of(sub + 1, "excelname"), "<hr>*0,5|1");
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 4);
    EXPECT_DOUBLE_EQ(number(sub, "hoeveelhd"), 4) << "a sub-item's head row follows";
    EXPECT_DOUBLE_EQ(number(sub, "calcbedrag"), 40) << "carried on from 3.5";
}

TEST_F(formula_dialogs, a_proportional_tie_prepares_the_ratio)
{
    doc().go(sub + 1);
    tarnok::frmformule d(s_, host_.alias, *engine);
    EXPECT_TRUE(d.optVerhouding->isChecked());
    EXPECT_EQ(d.cboAfronding->currentText().toStdString(), "Twee decimalen");
    EXPECT_EQ(d.txtFormule->text().toStdString(), "<hr> * 0,286");
    EXPECT_FALSE(d.txtFormule->isEnabled());
    EXPECT_EQ(shown(d.lblResultaat), "2,00");
}

TEST_F(formula_dialogs, a_sub_item_offers_its_main_item_and_ok_stores_the_reference)
{
    doc().go(sub + 1);
    tarnok::frmformuletarief2 d(s_, host_.alias, *engine, locals(), false);
    EXPECT_EQ(d.windowTitle().toStdString(), "Hoeveelheid");
    ASSERT_EQ(d.keys(), (std::vector<std::string>{"W101010"}));
    EXPECT_EQ(d.txtFormule->text().toStdString(), "<1>");
    EXPECT_TRUE(d.optVerhouding->isChecked());
    EXPECT_EQ(d.lstVariabelen->topLevelItem(0)->text(2).toStdString(), "7,00");
    EXPECT_DOUBLE_EQ(d.result(), 2) << "proportional keeps the quantity";

    d.optFormule->setChecked(true);
    EXPECT_DOUBLE_EQ(d.result(), 7);
    // The same variable twice is refused; another one is added.
    prompts.answer(ui::button::ok);
    d.add_variable("W101010");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit item bestaat al");
    EXPECT_EQ(prompts.questions[0].title, "Variabele toevoegen");
    d.add_variable("T102010T100");
    EXPECT_EQ(d.lstVariabelen->topLevelItem(1)->text(1).toStdString(), "T100  Grondwerker");
    d.txtFormule->setText("<1>*2+<2>");
    EXPECT_DOUBLE_EQ(d.result(), 17);
    d.akkoord();

    // Both lines got identifiers the stored formula names.
    const std::string head_id = text_of(main, "hiddenid");
    const std::string line_id = text_of(line, "hiddenid");
    EXPECT_EQ(head_id.size(), 32u);
    EXPECT_EQ(line_id.size(), 32u);
    EXPECT_EQ(text_of(sub + 1, "formule"), "{" + head_id + "}*2+{" + line_id + "}");
    EXPECT_EQ(text_of(sub + 1, "formulea"), "3");
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 17);

    // The stored formula opens again as placeholders, and follows the main item.
    doc().go(sub + 1);
    tarnok::frmformuletarief2 again(s_, host_.alias, *engine, locals(), false);
    EXPECT_EQ(again.txtFormule->text().toStdString(), "<1>*2+<2>");
    EXPECT_EQ(again.keys(), (std::vector<std::string>{"W101010", "T102010T100"}));
    EXPECT_TRUE(again.optFormule->isChecked());
    engine->sethoeveelheid(at(main + 1), 7, 10, "10");
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 23);
}

TEST_F(formula_dialogs, removing_a_variable_keeps_each_placeholder_on_its_own)
{
    add_parameter_rows();
    doc().go(sub + 1);
    tarnok::frmformuletarief2 d(s_, host_.alias, *engine, locals(), false);
    d.optFormule->setChecked(true);
    d.add_variable("Pbreedte");
    d.add_variable("Plengte");
    d.txtFormule->setText("<2>*<3>");
    EXPECT_DOUBLE_EQ(d.result(), 12.5);
    d.lstVariabelen->setCurrentItem(d.lstVariabelen->topLevelItem(0));
    d.remove_selected();
    EXPECT_EQ(d.txtFormule->text().toStdString(), "<1>*<2>");
    EXPECT_DOUBLE_EQ(d.result(), 12.5);
    d.lstVariabelen->setCurrentItem(d.lstVariabelen->topLevelItem(0));
    d.remove_selected();
    EXPECT_EQ(d.txtFormule->text().toStdString(), "<0>*<1>");
    EXPECT_DOUBLE_EQ(d.result(), 0) << "the removed variable's placeholder names nothing";
}

TEST_F(formula_dialogs, untied_stores_n_and_a_build_up_line_is_always_carried_on)
{
    // A formula of its own typed in this dialog, the quantity then typed over it.
    tarnok::formula::store_formula(doc(), sub + 1, *engine, {"3", {}, 2});
    ASSERT_EQ(text_of(sub + 1, "formule"), "3");
    engine->sethoeveelheid(at(sub + 1), number(sub + 1, "hoeveelhd"), 2, "2");
    doc().go(sub + 1);
    {
        tarnok::frmformuletarief2 d(s_, host_.alias, *engine, locals(), false);
        d.chkKoppeling->setChecked(false);
        EXPECT_DOUBLE_EQ(d.result(), 2);
        d.akkoord();
    }
    EXPECT_EQ(text_of(sub + 1, "excelname"), "N");
    EXPECT_EQ(text_of(sub + 1, "formule"), "");
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 2);

    // The main item's quantity by a formula naming the line (twice its 3 hours), then
    // typed over, so that it lags the line.
    tarnok::formula::store_formula(doc(), main + 1, *engine, {"<1>*2", {"T102010T100"}, 2});
    ASSERT_DOUBLE_EQ(number(main + 1, "hoeveelhd"), 6);
    engine->sethoeveelheid(at(main + 1), 6, 7, "7");
    ASSERT_DOUBLE_EQ(number(main + 1, "hoeveelhd"), 7);
    doc().go(line);
    tarnok::frmformuletarief2 d(s_, host_.alias, *engine, locals(), true);
    EXPECT_FALSE(d.chkKoppeling->isEnabled());
    EXPECT_EQ(d.cboAfronding->count(), 4) << "three decimals for build-up quantities";
    EXPECT_TRUE(d.keys().empty()) << "no main item is offered on a build-up line";
    d.akkoord();
    EXPECT_DOUBLE_EQ(number(line, "hoeveelhd"), 3);
    EXPECT_DOUBLE_EQ(number(main + 1, "hoeveelhd"), 6) << "carried on though unchanged";
}

TEST_F(formula_dialogs, the_picker_lists_parameters_items_and_their_lines_once)
{
    add_parameter_rows();
    // The package dropped again: the same lines twice in one item, listed once.
    engine->addfromelement(0, "01", "W100", "102010", 0, "");
    tarnok::frmvariabeletoevoegen d(doc());
    EXPECT_EQ(d.windowTitle().toStdString(), "Variabele toevoegen");
    std::vector<std::string> tree;
    for (int i = 0; i < d.tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* root = d.tree->topLevelItem(i);
        tree.push_back(root->data(0, Qt::UserRole).toString().toStdString() + " " +
                       root->text(0).toStdString());
        for (int j = 0; j < root->childCount(); ++j)
            tree.push_back("  " + root->child(j)->data(0, Qt::UserRole).toString().toStdString() +
                           " " + root->child(j)->text(0).toStdString());
    }
    // The package heads (their text is rich text) and each tariff line once.
    EXPECT_EQ(tree,
              (std::vector<std::string>{
                  "Params Parameters", "  Pbreedte breedte  (2,5)", "  Plengte lengte  (5)",
                  "W101010 101010  Ontgraven van proefgrond  (7,00 m3)",
                  "W101011 101011  Ontgraven van proefgrond  (2,00 m3)",
                  "W102010 102010  Aanvullen met zand  (1,00 m3)",
                  "  M102010W100 W100    (0,00 m3)", "  T102010T100 T100  Grondwerker  (3,00 uur)",
                  "  T102010T200 T200  Hydraulische kraan 20 ton  (0,05 uur)",
                  "  M102010W10a W10a    (0,00 m3)"}));
    EXPECT_EQ(d.key(), "");
    d.tree->setCurrentItem(d.tree->topLevelItem(3)->child(1));
    EXPECT_EQ(d.key(), "T102010T100");
}

// A build-up line's production typed as a formula: the production and the line's quantity
// follow as it is typed; OK stores formula and norm and the quantity, Cancel nothing; the
// dialog opens on build-up lines only.
TEST_F(formula_dialogs, a_production_formula_gives_the_production_and_the_lines_quantity)
{
    tarnok::typed_item_figures(s_, host_.alias, locals(), *engine).type_quantity("102010", 10);
    at(line);
    engine->setproductie("2");
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Annuleren");
        at(line);
        tarnok::frmformuletarief d(s_, host_.alias, *engine, 5, false);
        EXPECT_EQ(shown(d.lblHoeveelheid), "10,00");
        EXPECT_EQ(shown(d.lblProductie), "2,00000") << "the line's own production";
        d.txtFormule->setText("2*2,5");
        EXPECT_EQ(shown(d.lblProductie), "5,00000");
        EXPECT_EQ(shown(d.lblHoeveelheidTarief), "2,00") << "10 at 5 per unit";
        (ok ? d.cmdOK : d.cmdAnnuleren)->click();
        EXPECT_EQ(text_of(line, "excelname"), ok ? "2*2,5" : "");
        EXPECT_EQ(text_of(line, "prod_norm"), ok ? "5." : "2");
        // The 3 hours typed for one unit of the item are 30 for ten.
        EXPECT_DOUBLE_EQ(at(line).get("hoeveelhd").as_number(), ok ? 2 : 30);
    }
    at(main);
    EXPECT_FALSE(tarnok::frmformuletarief::run(s_, host_.alias, *engine, 5, false, nullptr))
        << "an item's row is no build-up line";
}

} // namespace
