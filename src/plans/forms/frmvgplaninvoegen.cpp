/*
 * Builds a modal dialog in which two ticked sources and three precedence options give one
 * two-character answer. ask() shows it and reads the result after exec() returns. "OK" stores
 * answer() in result_ before accepting, and any rejection puts two blanks back, so callers can
 * tell a cancelled dialog by its blanks alone. The source ticks also drive check_options(), which
 * keeps the options usable only while both sources are chosen.
 */
#include "plans/forms/frmvgplaninvoegen.h"

#include "app/dialogs/dialog_setup.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

frmvgplaninvoegen::frmvgplaninvoegen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmvgplaninvoegen");
    setWindowTitle("Veiligheids- en gezondheidsplan invoegen");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Veiligheids- en gezondheidsplanregel ophalen uit:", this));
    chkAboma = new QCheckBox("Aboma-stamgegevens", this);
    chkAboma->setObjectName("chkAboma");
    chkEigen = new QCheckBox("Eigen stamgegevens", this);
    chkEigen->setObjectName("chkEigen");
    // Each box is ticked before its signal is connected: check_options() uses the three options,
    // which are still null here. Both ticks on matches the options' initial enabled state.
    for (QCheckBox* box : {chkAboma, chkEigen}) {
        box->setChecked(true);
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { check_options(); });
    }
    layout->addWidget(
        new QLabel("Wanneer een hoofdcode voorkomt in Aboma en in de eigen bibliotheek:", this));
    optBeide = new QRadioButton("Risico's ophalen uit beide bibliotheken", this);
    optBeide->setObjectName("optBeide");
    optAboma = new QRadioButton("Risico's alleen uit Aboma ophalen", this);
    optAboma->setObjectName("optAboma");
    optEigen = new QRadioButton("Risico's alleen uit de eigen bibliotheek ophalen", this);
    optEigen->setObjectName("optEigen");
    for (QRadioButton* option : {optBeide, optAboma, optEigen})
        layout->addWidget(option);
    optBeide->setChecked(true);
    layout->addSpacing(40);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    cmdAnnuleren->setObjectName("cmdAnnuleren");
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        result_ = answer();
        accept();
    });
    // The cancel key rejects the dialog as "Annuleren" does.
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { result_ = "  "; });
    setformfont(*this);
    adjustSize();
    setbuttons(*this, {cmdAnnuleren, cmdOK});
}

void frmvgplaninvoegen::check_options()
{
    // Disabling leaves the chosen option checked, so the choice returns when both boxes are ticked
    // again.
    const bool both = chkAboma->isChecked() && chkEigen->isChecked();
    for (QRadioButton* option : {optBeide, optAboma, optEigen})
        option->setEnabled(both);
}

std::string frmvgplaninvoegen::answer() const
{
    const bool outside = chkAboma->isChecked(), own = chkEigen->isChecked();
    // With only chkEigen ticked and optAboma still chosen the answer is "22"; with neither box
    // ticked and optBeide chosen it is " 1".
    const std::string source = outside && own ? "3" : outside ? "1" : own ? "2" : " ";
    const std::string precedence = optAboma->isChecked() ? "2" : optEigen->isChecked() ? "3" : "1";
    return source + precedence;
}

std::string frmvgplaninvoegen::ask(QWidget* parent)
{
    frmvgplaninvoegen dialog(parent);
    if (parent) dialog.move(parent->geometry().center() - dialog.rect().center());
    dialog.exec();
    return dialog.result_text();
}

} // namespace tarnok
