/*
 * Extends the totals dialog with a final total and a percentage, and lets the engine index the
 * prices by it. The constructor adds its widgets to the grid and body of the base class and calls
 * finish last.
 */
#include "calc/dialogs/frmindexeren.h"

#include "app/procedures/amounts.h"
#include "calc/calc.h"
#include "calc/dialogs/number_boxes.h"
#include "document/locals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnok {

frmindexeren::frmindexeren(calc& engine, const locals& l, QWidget* parent)
    : totals_dialog(engine, l, "Inschrijfprijzen indexeren ", parent)
{
    txtEindtotaal = read_only(this);
    grid->addWidget(new QLabel("Eindtotaal:", this), 2, 0);
    grid->addWidget(txtEindtotaal, 2, 1);

    auto* change = new QHBoxLayout;
    spnPercentage = new percentage_box(this);
    spnPercentage->setDecimals(2);
    spnPercentage->setRange(-100, 100);
    spnPercentage->setSingleStep(0.25);
    spnPercentage->setValue(0);
    change->addWidget(new QLabel("Prijzen voor het subtotaal aanpassen met:", this));
    change->addWidget(spnPercentage);
    change->addWidget(new QLabel("%", this));
    body->addLayout(change);
    finish();
}

void frmindexeren::show_totals()
{
    totals_dialog::show_totals();
    // Read from l_ anew at each call: s_totaal 1000 and s_subtot 50 give 1050.
    totaal_ = l_.s_totaal + l_.s_subtot;
    txtEindtotaal->setText(QString::fromStdString(maakgetal(totaal_, true, 2)));
}

void frmindexeren::aanpassen()
{
    // Takes in a typed percentage that the box has not yet processed. If the engine then returns
    // false, the dialog stays open with its totals untouched.
    spnPercentage->interpretText();
    if (!engine_.indexereninschrijfprijzen(spnPercentage->value())) return;
    show_totals();
    accept();
}

void frmindexeren::run(calc& engine, const locals& l, QWidget* parent)
{
    frmindexeren dialog(engine, l, parent);
    dialog.exec();
}

} // namespace tarnok
