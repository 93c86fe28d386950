/*
 * Works the simple master-data windows as a user does, through their boxes, buttons and list, and
 * reads the tables back to see what was stored. One window class serves all the forms used here:
 * layout_of finds the layout by form name, and open() builds the window and starts it on a code.
 * Forms differ in when a change reaches the file, so the order of typing, cmdNext or cmdSave, and
 * reading back matters.
 */
#include "master_window_fixture.h"

#include "masterdata/forms/catalogusmodaltree.h"
#include "masterdata/forms/simple_tables.h"

#include <QApplication>
#include <QKeyEvent>

#include <QFormLayout>
#include <QLabel>
#include <QTableWidget>

namespace masterdata_test {
namespace {

using tarnok::frmsimpel;
using tarnok::simple_table;

// Gives a reference to the list's own entry, not a copy. An unknown name throws, so a misspelt
// form ends the test at once.
const simple_table& layout_of(const std::string& form)
{
    for (const auto& t : tarnok::simple_tables())
        if (t.form == form) return t;
    throw std::logic_error("no window " + form);
}

class simple_window : public master_window
{
protected:
    // The caller owns the window, and a test may hold several on the same data folder. Without a
    // code, Init gets an empty string.
    std::unique_ptr<frmsimpel> open(const std::string& form, const std::string& code = {})
    {
        auto w = std::make_unique<frmsimpel>(menus, env(), layout_of(form));
        w->Init(code);
        return w;
    }
    static QLineEdit* box(frmsimpel& w, const char* name) { return w.findChild<QLineEdit*>(name); }
    // A numeric field of record n as the file holds it.
    double stored_figure(const std::string& stem, long n, const std::string& field) const
    {
        // A second, read-only table on the same file, so a value that is still only in the window
        // cannot pass for a stored one. Records count from 1.
        xbase::open_options ro;
        ro.read_only = true;
        auto t = xbase::table::open(data_ / (stem + ".dbf"), ro);
        t->go(n);
        return t->get(field).as_number();
    }
    // The detail box beside the label `caption`.
    static QLineEdit* labelled(frmsimpel& w, const QString& caption)
    {
        // Searches every form layout row by row and returns at the first label whose text equals
        // the caption exactly, colon included. Rows without a label are passed over, and the
        // answer is null when no caption matches or the field is not a line edit. It relies on
        // label widgets being QLabels and on the matching row having a field.
        for (auto* form : w.findChildren<QFormLayout*>())
            for (int r = 0; r < form->rowCount(); ++r)
                if (auto* l = form->itemAt(r, QFormLayout::LabelRole);
                    l && l->widget() && static_cast<QLabel*>(l->widget())->text() == caption)
                    return qobject_cast<QLineEdit*>(
                        form->itemAt(r, QFormLayout::FieldRole)->widget());
        return nullptr;
    }
};

TEST_F(simple_window, a_cost_centre_is_written_on_leaving_the_field_an_employee_after_volgende)
{
    auto centres = open("frmkostenplaatsen", "100");
    type_into(box(*centres, "txtOmschrijf"), "Uitvoering en beheer");
    EXPECT_EQ(stored("kostplaats", 1, "omschrijf"), "Uitvoering en beheer");

    auto employees = open("frmmedewerker", "M01");
    EXPECT_EQ(shown(box(*employees, "txtOmschrijf")), "J. Jansen");
    type_into(box(*employees, "txtOmschrijf"), "J. Jansen-de Boer");
    // type_into signals the end of editing here too, yet the file keeps the old name: this form
    // holds the change until cmdNext.
    EXPECT_EQ(stored("medew", 1, "omschrijf"), "J. Jansen");
    employees->cmdNext();
    EXPECT_EQ(stored("medew", 1, "omschrijf"), "J. Jansen-de Boer");
}

TEST_F(simple_window, new_continues_the_codes_and_a_code_in_use_is_refused)
{
    auto kinds = open("frmwerksoort", "2");
    kinds->cmdNew();
    EXPECT_EQ(shown(box(*kinds, "txtNummer")), "3");
    EXPECT_EQ(shown(box(*kinds, "txtOmschrijf")), "Nieuw");

    auto employees = open("frmmedewerker", "M02");
    // Queued before the typing, because the refusal asks its question as soon as the edit ends.
    prompts.answer(ui::button::ok);
    type_into(box(*employees, "txtNummer"), "M01");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Dit nummer komt al een keer voor.");
    EXPECT_EQ(shown(box(*employees, "txtNummer")), "M02");
    // The box has gone back to M02, so saving now must not bring the refused M01 into record 2.
    employees->cmdSave();
    EXPECT_EQ(stored("medew", 2, "nummer"), "M02");
}

TEST_F(simple_window, the_tariff_box_looks_in_calculation_set_0)
{
    auto employees = open("frmmedewerker", "M01");
    auto* tariff = box(*employees, "txtTarief");
    ASSERT_NE(tariff, nullptr);
    auto* label = employees->findChild<QLabel*>("lblTarief");
    ASSERT_NE(label, nullptr);
    // The description is already there on opening, before anything is typed.
    EXPECT_EQ(label->text().toStdString(), "Grondwerker");
    tariff->setText("W100"); // level 01 of set 0: the look-up finds it by set and number
    EXPECT_EQ(label->text().toStdString(), "Ontgraven en in depot zetten");
}

// A tariff picked with F3 is the record's as a typed one is.
TEST_F(simple_window, a_tariff_picked_in_the_box_is_stored_with_the_employee)
{
    tarnok::set_catalogusmodaltree(
        [](const std::string&, const std::string&) { return std::string("     0T300"); });
    auto employees = open("frmmedewerker", "M01");
    auto* tariff = box(*employees, "txtTarief");
    ASSERT_NE(tariff, nullptr);
    tariff->setFocus();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(tariff, &f3);
    EXPECT_EQ(shown(tariff), "T300");
    employees->cmdNext();
    // The hook outlives the window and this fixture has no tear-down that resets it, so it is
    // cleared here.
    tarnok::set_catalogusmodaltree(nullptr);
    EXPECT_EQ(stored("medew", 1, "tarief_gr"), "T300");
}

TEST_F(simple_window, the_company_unit_list_puts_the_fixed_surcharge_before_the_percentages)
{
    auto units = open("frmbedrijfsonderdelen");
    units->PageFrame1->setCurrentWidget(units->PgLijst);
    std::vector<std::string> headers;
    for (int c = 0; c < units->grid1->columnCount(); ++c)
        headers.push_back(units->grid1->horizontalHeaderItem(c)->text().toStdString());
    // Comparing the whole vector checks the number of columns as well as their names and order.
    EXPECT_EQ(headers,
              (std::vector<std::string>{"Nummer", "Omschrijving", "Opslag uren vast",
                                        "Opslag uren", "Opslag materialen", "Opslag diensten"}));
}

// The figures read as the document window's cells show them, and a comma typed reads back.
TEST_F(simple_window, a_company_unit_s_surcharges_show_a_decimal_comma)
{
    auto units = open("frmbedrijfsonderdelen", "02");
    QLineEdit* hours = labelled(*units, "Opslagperc. uren:");
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(shown(hours), "7,50");
    EXPECT_EQ(shown(labelled(*units, "Opslag uren vast:")), "125,00");

    type_into(hours, "12,5");
    units->cmdSave();
    // Comparing doubles exactly works here because 12.5, like 2.75 below, has an exact binary
    // form.
    EXPECT_EQ(stored_figure("bedrijfson", 2, "opslag1"), 12.5);

    units->PageFrame1->setCurrentWidget(units->PgLijst);
    // Columns: number, description, fixed, hours, materials, services.
    EXPECT_EQ(units->grid1->item(1, 2)->text().toStdString(), "125,00");
    EXPECT_EQ(units->grid1->item(1, 3)->text().toStdString(), "12,50");
    units->grid1->item(1, 5)->setText("2,75");
    EXPECT_EQ(units->grid1->item(1, 5)->text().toStdString(), "2,75");
    units->cmdSave();
    // Column positions do not follow the field numbers: column 3, the hours, is opslag1, and
    // column 5, the services, is opslag3.
    EXPECT_EQ(stored_figure("bedrijfson", 2, "opslag3"), 2.75);
}

} // namespace
} // namespace masterdata_test
