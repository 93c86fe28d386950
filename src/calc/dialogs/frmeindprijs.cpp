#include "calc/dialogs/frmeindprijs.h"

#include "calc/calc.h"
#include "calc/dialogs/number_boxes.h"
#include "document/locals.h"
#include "platform/text/number.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

QString plain_amount(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

frmeindprijs::frmeindprijs(calc& engine, const locals& l, QWidget* parent)
    : totals_dialog(engine, l, "Eindtotaal aanpassen", parent)
{
    optExclusief = new QRadioButton("Totaal excl. omzetbelasting aanpassen:", this);
    optInclusief = new QRadioButton("Totaal incl. omzetbelasting aanpassen:", this);
    txtExclusief = new amount_box(this);
    txtInclusief = new amount_box(this);
    grid->addWidget(optExclusief, 2, 0);
    grid->addWidget(txtExclusief, 2, 1);
    grid->addWidget(optInclusief, 3, 0);
    grid->addWidget(txtInclusief, 3, 1);
    optExclusief->setChecked(true);
    connect(txtExclusief, &QLineEdit::textEdited, optExclusief,
            [this] { optExclusief->setChecked(true); });
    connect(txtInclusief, &QLineEdit::textEdited, optInclusief,
            [this] { optInclusief->setChecked(true); });

    auto* methods = new QGroupBox(this);
    auto* m = new QVBoxLayout(methods);
    optEenmalig = new QRadioButton("Door het aanpassen van de eenmalige kosten", methods);
    optWinst = new QRadioButton("Door het aanpassen van winst en risico", methods);
    optPrijzen = new QRadioButton("Door het aanpassen van de inschrijfprijzen", methods);
    for (QRadioButton* o : {optEenmalig, optWinst, optPrijzen})
        m->addWidget(o);
    optEenmalig->setChecked(true);
    body->addWidget(methods);
    finish();
}

void frmeindprijs::show_totals()
{
    totals_dialog::show_totals();
    txtExclusief->setText(plain_amount(l_.s_totaal + l_.s_subtot));
    txtInclusief->setText(plain_amount(l_.s_totaalincl));
}

final_total_request frmeindprijs::request() const
{
    final_total_request r;
    r.including = optInclusief->isChecked();
    QString typed = (r.including ? txtInclusief : txtExclusief)->text();
    r.amount = text::typed_number(typed.toStdString());
    r.method = optWinst->isChecked() ? 2 : optPrijzen->isChecked() ? 3 : 1;
    return r;
}

void frmeindprijs::aanpassen()
{
    const bool including = optInclusief->isChecked();
    engine_.eindtotaalaanpassen(request());
    show_totals();
    (including ? txtInclusief : txtExclusief)->setFocus();
}

void frmeindprijs::run(calc& engine, const locals& l, QWidget* parent)
{
    frmeindprijs dialog(engine, l, parent);
    dialog.exec();
}

} // namespace tarnok
