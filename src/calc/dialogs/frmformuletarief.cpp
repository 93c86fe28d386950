/*
 * Lets the user type a production formula for one build-up line and shows the production and
 * quantity it gives on each change of the text. The constructor remembers the row and fills the
 * widgets, compute works out both figures through the engine, and akkoord recomputes before it has
 * the formula stored. Every compute first puts the table back on the remembered row, because the
 * engine call for the line's own production is given no row.
 */
#include "calc/dialogs/frmformuletarief.h"

#include "app/procedures/amounts.h"
#include "calc/calc.h"
#include "calc/formula.h"
#include "calc/formula_variables.h"
#include "calc/rows_p.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarnok {

using namespace calc_rows;

namespace {

QString dutch(double v, int decimals)
{
    return QString::fromStdString(text::alltrim(maakgetal(v, true, decimals)));
}

} // namespace

frmformuletarief::frmformuletarief(xbase::session& s, std::string alias, calc& engine,
                                   int production_decimals, bool three_decimal_quantities,
                                   QWidget* parent)
    : QDialog(parent), s_(s), alias_(std::move(alias)), engine_(engine),
      production_decimals_(production_decimals),
      quantity_decimals_(three_decimal_quantities ? 3 : 2)
{
    setWindowTitle("Hoeveelheid tarief");
    xbase::table& t = doc();
    // The table is shared through the session, so the row number is kept and compute returns to
    // it, wherever the record pointer has gone since.
    row_ = t.recno();
    auto* grid = new QGridLayout(this);
    lblHoeveelheid = new QLabel(dutch(text::round(engine_.getpakkhvh(alias_), 2), 2), this);
    txtFormule = new QLineEdit(this);
    txtFormule->setMaxLength(30);
    const std::string excelname = trimmed_text(t, "excelname");
    // Only the part before the first '|' is shown as the formula: "2*3|x" gives "2*3". Without a
    // bar, find returns npos and substr keeps the whole text.
    txtFormule->setText(QString::fromStdString(excelname.substr(0, excelname.find('|'))));
    lblProductie = new QLabel(this);
    lblHoeveelheidTarief = new QLabel(this);
    grid->addWidget(new QLabel("Hoeveelheid", this), 0, 0);
    grid->addWidget(lblHoeveelheid, 0, 1);
    grid->addWidget(new QLabel("Productieformule:", this), 1, 0);
    grid->addWidget(txtFormule, 1, 1);
    grid->addWidget(new QLabel("Productie:", this), 2, 0);
    grid->addWidget(lblProductie, 2, 1);
    grid->addWidget(new QLabel("Hoeveelheid tarief:", this), 3, 0);
    grid->addWidget(lblHoeveelheidTarief, 3, 1);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton("OK", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    cmdOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Connected after the box is filled, since compute writes to two labels that do not exist yet
    // at that point; the call below does the first calculation.
    connect(txtFormule, &QLineEdit::textChanged, this, [this] { compute(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmformuletarief::akkoord);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    compute();
}

xbase::table& frmformuletarief::doc() const
{
    return s_.get(alias_);
}

// The production from the formula (an informative-quantity formula on base 0) or the
// line's own, and the line's quantity by it.
void frmformuletarief::compute()
{
    xbase::table& t = doc();
    t.go(row_);
    const std::string f = text::alltrim(txtFormule->text().toStdString());
    // Blanks alone count as no formula, and the line's own production is used then.
    production_ =
        f.empty() ? engine_.getproductie() : formula::informative_quantity(f, {}, 0, 0, 0);
    // The quantity itself is rounded to two or three decimals, so quantity() agrees with the
    // label; production_ stays unrounded and only its label is limited in decimals.
    quantity_ =
        text::round(engine_.berekenhvhtarief(production_, {}, std::nullopt), quantity_decimals_);
    lblProductie->setText(dutch(production_, production_decimals_));
    lblHoeveelheidTarief->setText(dutch(quantity_, quantity_decimals_));
}

void frmformuletarief::akkoord()
{
    compute();
    s_.select(alias_);
    formula::store_production_formula(doc(), row_, engine_, txtFormule->text().toStdString());
    accept();
}

bool frmformuletarief::run(xbase::session& s, const std::string& alias, calc& engine,
                           int production_decimals, bool three_decimal_quantities, QWidget* parent)
{
    const xbase::table& t = s.get(alias);
    // Tested before the dialog is built, so no window appears on a wrong row. True only tells that
    // the dialog was shown, also after "Annuleren".
    if (t.eof() || !is_build_up_line(t)) return false;
    frmformuletarief dialog(s, alias, engine, production_decimals, three_decimal_quantities,
                            parent);
    dialog.exec();
    return true;
}

} // namespace tarnok
