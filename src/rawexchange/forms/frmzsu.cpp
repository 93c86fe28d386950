/*
 * Builds a small modal question with two radio buttons and passes the answer back as the dialog's
 * own result code. OK ends the dialog with choice(), Annuleren with 0, and ask() hands on whatever
 * exec() returns. The public constructor fixes the file kind to "ZSU"; the protected one lets a
 * derived class ask the same for another kind.
 */
#include "rawexchange/forms/frmzsu.h"

#include "app/dialogs/dialog_setup.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

frmzsu::frmzsu(QWidget* parent) : frmzsu("ZSU", parent) {}

frmzsu::frmzsu(const QString& ext, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Aanmaken " + ext + "-bestand");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(":/icons/Z&P_Tarnok_Document16.ico"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    option1_ = new QRadioButton(ext + "-bestand inclusief bedragen", this);
    option2_ = new QRadioButton(ext + "-bestand zonder bedragen", this);
    option1_->setChecked(true);
    layout->addWidget(option1_);
    layout->addWidget(option2_);
    layout->addSpacing(40);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Annuleren", this);
    ok->setDefault(true);
    // The result is a number and not just accepted or rejected: 1 happens to equal
    // QDialog::Accepted but 2 does not, so a caller has to test for 0 to see a cancel.
    connect(ok, &QPushButton::clicked, this, [this] { done(choice()); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    setformfont(*this);
    resize(260, 130);
    setbuttons(*this, {cancel, ok});
}

int frmzsu::choice() const
{
    return option2_->isChecked() ? 2 : 1;
}

int frmzsu::ask()
{
    // Escape and the window frame both reject, which answers 0.
    return exec();
}

} // namespace tarnok
