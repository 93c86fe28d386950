/*
 * Shows a workbook's defined names in a modal dialog and hands the pick back in `cexcelname`.
 * `make` reads the names through the `cusexcel` link before any widget exists, so a failed read
 * gives no dialog at all; the caller then runs the form and looks at `cexcelname`, which a cancel
 * leaves empty.
 */
#include "exchange/forms/rangenames.h"

#include "app/dialogs/dialog_setup.h"
#include "exchange/forms/workbook_link.h"
#include "platform/text/strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

rangenames* rangenames::make(cusexcel& link, const std::filesystem::path& cexcelfile,
                             const std::string& cname, QWidget* parent)
{
    const auto names = link.names(cexcelfile);
    if (!names) return nullptr;
    return new rangenames(*names, cname, parent);
}

rangenames::rangenames(const std::vector<std::string>& names, const std::string& current,
                       QWidget* parent)
    : QDialog(parent), cname(current)
{
    setObjectName("rangenames");
    setWindowTitle("Hoeveelheid  koppelen aan een Excel-sheetcel");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Gedefinieerde namen:", this));
    lstNames = new QListWidget(this);
    for (const std::string& n : names) {
        lstNames->addItem(QString::fromStdString(n));
        // Upper case on both sides and the trimmed current name let " totaal " select "Totaal";
        // without a match this loop selects no row.
        if (text::upper(n) == text::upper(text::alltrim(cname)))
            lstNames->setCurrentRow(lstNames->count() - 1);
    }
    layout->addWidget(lstNames);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(lstNames, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    setformfont(*this);
}

void rangenames::ok()
{
    // With no current row the dialog still closes as accepted, but `cexcelname` stays empty, which
    // `choose_name` handles like a cancel.
    if (const QListWidgetItem* item = lstNames->currentItem())
        cexcelname = item->text().toStdString();
    accept();
}

} // namespace tarnok
