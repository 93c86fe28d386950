/*
 * Builds a totals dialog in two steps. The constructor lays out the two common boxes, and finish()
 * adds the buttons, has the engine renew its totals and shows them. Whatever is added to grid or
 * body between the two steps stands above the buttons.
 */
#include "calc/dialogs/totals_dialog.h"

#include "app/procedures/amounts.h"
#include "calc/calc.h"
#include "document/locals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

totals_dialog::totals_dialog(calc& engine, const locals& l, const char* caption, QWidget* parent)
    : QDialog(parent), engine_(engine), l_(l)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    body = new QVBoxLayout(this);
    grid = new QGridLayout;
    txtSubtotaal = read_only(this);
    txtStaartposten = read_only(this);
    grid->addWidget(new QLabel("Subtotaal:", this), 0, 0);
    grid->addWidget(txtSubtotaal, 0, 1);
    grid->addWidget(new QLabel("Staartposten:", this), 1, 0);
    grid->addWidget(txtStaartposten, 1, 1);
    body->addLayout(grid);
}

// The parent owns the box, so the caller only places it in a layout.
QLineEdit* totals_dialog::read_only(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// To be called once, after the other rows are in place: a second call would add a second pair of
// buttons.
void totals_dialog::finish()
{
    auto* buttons = new QHBoxLayout;
    cmdAanpassen = new QPushButton("Aanpassen", this);
    cmdSluiten = new QPushButton("Sluiten", this);
    buttons->addStretch();
    buttons->addWidget(cmdAanpassen);
    buttons->addWidget(cmdSluiten);
    body->addLayout(buttons);
    connect(cmdAanpassen, &QPushButton::clicked, this, [this] { aanpassen(); });
    connect(cmdSluiten, &QPushButton::clicked, this, &QDialog::reject);
    // The totals are renewed first, because show_totals only formats the figures it finds in l_.
    engine_.refresh_totals();
    show_totals();
}

void totals_dialog::show_totals()
{
    txtSubtotaal->setText(QString::fromStdString(maakgetal(l_.s_totaal, true, 2)));
    txtStaartposten->setText(QString::fromStdString(maakgetal(l_.s_subtot, true, 2)));
}

} // namespace tarnok
