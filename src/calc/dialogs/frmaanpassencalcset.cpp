#include "calc/dialogs/frmaanpassencalcset.h"

#include "calc/calc.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tarnok {

frmaanpassencalcset::frmaanpassencalcset(xbase::session& s, calc* engine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), engine_(engine)
{
    setWindowTitle("Aanpassen calculatieset");
    auto* grid = new QGridLayout(this);
    cboCalcset = new QComboBox(this);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setDefault(true);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    grid->addWidget(new QLabel("Alle tarieven volgens calculatieset:", this), 0, 0, 1, 2);
    grid->addWidget(cboCalcset, 1, 0, 1, 2);
    grid->addWidget(cmdOK, 2, 0);
    grid->addWidget(cmdAnnuleren, 2, 1);

    if (xbase::table* sets = s.find("calcsets")) {
        // The list starts at the set on which the table stands.
        const long standing = sets->eof() || sets->bof() ? 0 : sets->recno();
        const xbase::position_guard keep(*sets);
        for (sets->go_top(); !sets->eof(); sets->skip(1)) {
            const double n = sets->get("nummer").as_number();
            cboCalcset->addItem(
                QString::fromStdString(text::alltrim(sets->get("omschrijf").as_string())) + " (" +
                    QString::number(n) + ")",
                n);
            if (sets->recno() == standing) cboCalcset->setCurrentIndex(cboCalcset->count() - 1);
        }
    }
    connect(cmdOK, &QPushButton::clicked, this, [this] { akkoord(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void frmaanpassencalcset::akkoord()
{
    if (engine_ && cboCalcset->currentIndex() >= 0)
        engine_->aanpassencalcset(cboCalcset->currentData().toDouble());
    accept();
}

} // namespace tarnok
