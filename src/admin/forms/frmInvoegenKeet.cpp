/*
 * Lets the user pick one week from a contiguous range and turns the choice into a number. The
 * constructor fills the list once, and `vraag` runs the dialog and reads the selection. The
 * outcome rests on `cancelled_`, not on the result code of `exec`.
 */
#include "admin/forms/frmInvoegenKeet.h"

#include "app/dialogs/dialog_setup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

frmInvoegenKeet::frmInvoegenKeet(int first, int last, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Invoegen administratie");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    lblVan = new QLabel("Van weeknr " + QString::number(first) + " tot en met weeknr: ", this);
    cboWeek = new QComboBox(this);
    // With first 12 and last 15 the list holds 12 to 15 and starts on index 3, week 15.
    for (int w = first; w <= last; ++w)
        cboWeek->addItem(QString::number(w), w);
    cboWeek->setCurrentIndex(cboWeek->count() - 1);
    row->addWidget(lblVan);
    row->addWidget(cboWeek);
    layout->addLayout(row);
    layout->addSpacing(30);
    cmdAkkoord = new QPushButton("Akkoord", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    connect(cmdAkkoord, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, [this] {
        // Must be set before closing, as `vraag` looks at this flag alone.
        cancelled_ = true;
        done(QDialog::Rejected);
    });
    setformfont(*this);
    adjustSize();
    setFixedSize(size());
    setbuttons(*this, {cmdAnnuleren, cmdAkkoord});
}

int frmInvoegenKeet::vraag()
{
    cancelled_ = false;
    centre_on_owner(*this);
    exec();
    // An empty range (first above last) leaves index -1 and also answers 0.
    if (cancelled_ || cboWeek->currentIndex() < 0) return 0;
    return cboWeek->currentData().toInt();
}

} // namespace tarnok
