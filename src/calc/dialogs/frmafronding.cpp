#include "calc/dialogs/frmafronding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

frmafronding::frmafronding(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Afronding");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("De afronding is gewijzigd. Welke actie moet ondernomen worden?", this));
    optAfronden = new QRadioButton("Eenheidsprijzen afronden", this);
    optDoorrekenen =
        new QRadioButton("Begroting doorrekenen (inschrijfprijzen volgens tarieven)", this);
    optNiets = new QRadioButton("Eenheidsprijzen niet aanpassen", this);
    optAfronden->setChecked(true);
    for (QRadioButton* o : {optAfronden, optDoorrekenen, optNiets})
        layout->addWidget(o);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

int frmafronding::choice() const
{
    return optAfronden->isChecked() ? 1 : optDoorrekenen->isChecked() ? 2 : 3;
}

int frmafronding::ask(QWidget* parent)
{
    frmafronding dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : 0;
}

} // namespace tarnok
