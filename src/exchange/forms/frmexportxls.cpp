/*
 * Asks which sheet to export and turns the answer into one layout code. The radio buttons give the
 * main choice, while the check box and the list refine the third and fourth choice. The "OK"
 * handler combines them in result, which ask() hands back after the dialog has closed.
 */
#include "exchange/forms/frmexportxls.h"

#include "app/dialogs/dialog_setup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

frmexportxls::frmexportxls(bool issap, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Exporteren naar Excel-sheet");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Optiongroup1 = new QButtonGroup(this);
    const char* captions[] = {"Inschrijvingstaat", "Besteksteksten", "Onderbouwingen",
                              "Bouwstoffen"};
    for (int i = 0; i < 4; ++i) {
        options[i] = new QRadioButton(captions[i], this);
        // Ids run from 1 to 4, so for the first two options the id is itself the layout code.
        Optiongroup1->addButton(options[i], i + 1);
        grid->addWidget(options[i], i, 0);
    }
    options[0]->setChecked(true);
    chkElementnummer = new QCheckBox("Kolom elementnummer", this);
    chkElementnummer->setEnabled(false);
    chkElementnummer->setVisible(issap);
    // Without the SAP link the box is both hidden and unticked, so "Onderbouwingen" can then only
    // give 30.
    chkElementnummer->setChecked(issap);
    grid->addWidget(chkElementnummer, 2, 1);
    cboBouwstoffen = new QComboBox(this);
    cboBouwstoffen->addItems(
        {"Alle bouwstoffen", "Te leveren", "Ter beschikking gesteld", "Ter inlichting"});
    cboBouwstoffen->setEditable(false);
    cboBouwstoffen->setEnabled(false);
    grid->addWidget(cboBouwstoffen, 3, 1);
    layout->addLayout(grid);
    // The buttons from the right edge leftwards: "Annuleren", then "OK".
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdAnnuleer = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleer);
    layout->addLayout(buttons);
    // idClicked reports clicks by the user, not setChecked(). The enabled states set above must
    // therefore already fit the first option.
    connect(Optiongroup1, &QButtonGroup::idClicked, this, [this](int) { option_changed(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const int option = Optiongroup1->checkedId();
        // "Onderbouwingen" with the box ticked gives 30 + 1 = 31; "Bouwstoffen" with "Ter
        // beschikking gesteld", index 2, gives 40 + 2 + 1 = 43. The two refinements are ignored
        // for the other options, even if they were set earlier.
        result = option == 3   ? 30 + (chkElementnummer->isChecked() ? 1 : 0)
                 : option == 4 ? 40 + cboBouwstoffen->currentIndex() + 1
                               : option;
        accept();
    });
    connect(cmdAnnuleer, &QPushButton::clicked, this, &QDialog::reject);
    // Esc and the close box: the result stays 0.
    connect(this, &QDialog::rejected, this, [this] { result = 0; });
    setformfont(*this);
}

void frmexportxls::option_changed()
{
    const int option = Optiongroup1->checkedId();
    // Disabling keeps the tick and the chosen entry, so they are still there when the user returns
    // to that option.
    cboBouwstoffen->setEnabled(option == 4);
    chkElementnummer->setEnabled(option == 3);
}

int frmexportxls::ask(bool issap, QWidget* parent)
{
    frmexportxls dialog(issap, parent);
    dialog.exec();
    // Reads the member, which hides QDialog::result(); the latter would only tell accepted from
    // rejected.
    return dialog.result;
}

} // namespace tarnok
