/*
 * Shows the given names in a modal list and keeps the chosen one in `result_`. choose() serves
 * both the OK button and the double click, and a rejected dialog empties the answer. ask() builds
 * the dialog, runs it and reads the answer in one call.
 */
#include "plans/forms/frmregistratiedocumenten.h"

#include "app/dialogs/dialog_setup.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

frmregistratiedocumenten::frmregistratiedocumenten(const std::vector<std::string>& names,
                                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmregistratiedocumenten");
    setWindowTitle("Registratieformulier invoegen");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lstFormulieren = new QListWidget(this);
    lstFormulieren->setObjectName("lstFormulieren");
    std::vector<std::string> sorted = names;
    // The order is that of the plain character codes, so "Z" comes before "a".
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& n : sorted)
        lstFormulieren->addItem(QString::fromStdString(n));
    layout->addWidget(lstFormulieren);
    layout->addSpacing(40);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    cmdAnnuleren->setObjectName("cmdAnnuleren");
    connect(cmdOK, &QPushButton::clicked, this, [this] { choose(); });
    connect(lstFormulieren, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Tied to the signal and not to the button, because the escape key and the window's close
    // button reject the dialog too.
    connect(this, &QDialog::rejected, this, [this] { result_.clear(); });
    setformfont(*this);
    resize(320, 300);
    setbuttons(*this, {cmdAnnuleren, cmdOK});
}

void frmregistratiedocumenten::choose()
{
    const QListWidgetItem* item = lstFormulieren->currentItem();
    // An entry can be current without being selected; it then does not count as chosen.
    result_ = item && item->isSelected() ? item->text().toStdString() : std::string();
    accept();
}

std::string frmregistratiedocumenten::ask(const std::vector<std::string>& names, QWidget* parent)
{
    frmregistratiedocumenten picker(names, parent);
    // The return code is not needed, as a rejection has already emptied the text.
    picker.exec();
    return picker.result_text();
}

} // namespace tarnok
