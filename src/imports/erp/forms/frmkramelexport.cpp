/*
 * Builds a modal dialog with two check boxes and turns its outcome into one number for the export.
 * The constructor ties the buttons to accept and reject; run shows the form and returns what
 * action reads from the dialog result and the boxes.
 */
#include "imports/erp/forms/frmkramelexport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

frmkramelexport::frmkramelexport(int stored_version, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmkramelexport");
    setWindowTitle("Tavrik-exportbestand verzenden");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Welke export moet verstuurd worden?", this));
    bw_ = new QCheckBox("BW-export - versie " + QString::number(stored_version + 1), this);
    bw_->setObjectName("chkBW");
    bw_->setChecked(true);
    sap_ = new QCheckBox("SAP-export", this);
    sap_->setObjectName("chkSAP");
    layout->addWidget(bw_);
    layout->addWidget(sap_);
    auto* buttons = new QHBoxLayout;
    auto* go = new QPushButton("Doorgaan", this);
    go->setObjectName("cmdDoorgaan");
    go->setDefault(true);
    auto* cancel = new QPushButton("Annuleren", this);
    cancel->setObjectName("cmdAnnuleren");
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int frmkramelexport::action() const
{
    // The boxes keep their state after a reject, so the result is tested first: a cancelled dialog
    // would otherwise still give 1 for the checked BW box. The boxes then add up, 1 + 2 = 3.
    if (result() != QDialog::Accepted) return 0;
    return (bw_->isChecked() ? 1 : 0) + (sap_->isChecked() ? 2 : 0);
}

int frmkramelexport::run(int stored_version, QWidget* parent)
{
    frmkramelexport form(stored_version, parent);
    form.exec();
    return form.action();
}

} // namespace tarnok
