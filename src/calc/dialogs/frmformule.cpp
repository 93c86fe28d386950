#include "calc/dialogs/frmformule.h"

#include "app/procedures/amounts.h"
#include "calc/calc.h"
#include "calc/formula_variables.h"
#include "calc/rows_p.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace tarnok {

using namespace calc_rows;

namespace {

bool quantity_row(const xbase::table& t)
{
    return text::right(text::rtrim(t.get("indicatief").as_string()), 2) == "00" &&
           t.get("regelnr").as_number() == 1;
}

// The quantity of the nearest main item's quantity row at or above the current row.
double base_above(xbase::table& t)
{
    const xbase::position_guard keep(t);
    t.set_order(document::tag_zp1);
    for (; !t.bof() && !t.eof(); t.skip(-1))
        if (text::alltrim(t.get("bestekdeel").as_string()) == "23" && quantity_row(t) &&
            is_main_item(item_of(t)))
            return text::round(t.get("hoeveelhd").as_number(), 2);
    return 0;
}

QString dutch(double v)
{
    return QString::fromStdString(text::alltrim(maakgetal(v, true, 2)));
}

} // namespace

frmformule::frmformule(xbase::session& s, std::string alias, calc& engine, QWidget* parent)
    : QDialog(parent), s_(s), alias_(std::move(alias)), engine_(engine)
{
    setWindowTitle("Hoeveelheid ter inlichting");
    auto* grid = new QGridLayout(this);
    lblBasis = new QLabel(this);
    chkKoppeling = new QCheckBox(
        "Koppeling tussen de hoeveelheid en de hoeveelheid resultaatsverplichting", this);
    optVerhouding = new QRadioButton("Verhoudingsgewijs", this);
    optFormule = new QRadioButton(this);
    auto* caption = new QLabel("Formule:", this);
    txtFormule = new QLineEdit(this);
    txtFormule->setMaxLength(60);
    auto* rounding = new QLabel("Afronding:", this);
    cboAfronding = new QComboBox(this);
    cboAfronding->addItems({"Geheel getal", "Eén decimaal", "Twee decimalen"});
    lblResultaat = new QLabel(this);
    cmdKopieren = new QPushButton("Kopiëren", this);
    cmdKopieren->setToolTip("Formule kopiëren");
    cmdPlakken = new QPushButton("Plakken", this);
    cmdPlakken->setToolTip("Formule plakken");
    cmdOK = new QPushButton("OK", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    grid->addWidget(new QLabel("Hoeveelheid resultaatsverplichting (=<HR>):", this), 0, 0);
    grid->addWidget(lblBasis, 0, 1);
    grid->addWidget(chkKoppeling, 1, 0, 1, 3);
    grid->addWidget(optVerhouding, 2, 0);
    grid->addWidget(optFormule, 3, 0);
    grid->addWidget(caption, 3, 1);
    grid->addWidget(txtFormule, 3, 2);
    grid->addWidget(rounding, 4, 0);
    grid->addWidget(cboAfronding, 4, 1, 1, 2);
    grid->addWidget(new QLabel("Hoeveelheid ter inlichting:", this), 5, 0);
    grid->addWidget(lblResultaat, 5, 1);
    grid->addWidget(cmdKopieren, 6, 0);
    grid->addWidget(cmdPlakken, 6, 1);
    grid->addWidget(cmdOK, 7, 1);
    grid->addWidget(cmdAnnuleren, 7, 2);

    xbase::table& t = doc();
    row_ = t.recno();
    base_ = base_above(t);
    shown_ = text::round(t.get("hoeveelhd").as_number(), 2);
    lblBasis->setText(dutch(base_));
    const std::string stored =
        text::rtrim(t.has_field("excelname") ? t.get("excelname").as_string() : "");
    const std::size_t bar = stored.find('|');
    const int suffix = bar == std::string::npos ? 0 : int(text::val(stored.substr(bar + 1)));
    const int choice = suffix == 1 || suffix == 2 ? suffix - 1 : 2;
    const std::string upper = text::upper(stored);
    if (stored.empty() || stored == "|1" || stored == "|2") {
        chkKoppeling->setChecked(true);
        optVerhouding->setChecked(true);
        cboAfronding->setCurrentIndex(choice);
        if (shown_ == 0 || base_ == 0) {
            txtFormule->setText("<hr>");
        } else {
            char ratio[64];
            std::snprintf(ratio, sizeof ratio, "%.3f", shown_ / base_);
            txtFormule->setText(QString("<hr> * ") + QString(ratio).replace('.', ','));
        }
    } else if (upper.front() == 'N') {
        chkKoppeling->setChecked(false);
        optVerhouding->setChecked(true);
        cboAfronding->setCurrentIndex(2);
    } else {
        chkKoppeling->setChecked(true);
        optFormule->setChecked(true);
        txtFormule->setText(QString::fromStdString(stored.substr(0, bar)));
        cboAfronding->setCurrentIndex(choice);
    }
    opening_ = false;
    compute();

    connect(chkKoppeling, &QCheckBox::toggled, this, [this] { compute(); });
    connect(optVerhouding, &QRadioButton::toggled, this, [this] { compute(); });
    connect(optFormule, &QRadioButton::clicked, this, [this] { txtFormule->setFocus(); });
    connect(txtFormule, &QLineEdit::textChanged, this, [this] { compute(); });
    connect(cboAfronding, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    connect(cmdKopieren, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(txtFormule->text()); });
    connect(cmdPlakken, &QPushButton::clicked, this, [this] {
        txtFormule->setText(QApplication::clipboard()->text());
        optFormule->setChecked(true);
        compute();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { akkoord(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void frmformule::run(xbase::session& s, const std::string& alias, calc& engine, QWidget* parent)
{
    frmformule dialog(s, alias, engine, parent);
    dialog.exec();
}

xbase::table& frmformule::doc() const
{
    return s_.get(alias_);
}

std::string frmformule::formula_text() const
{
    return formula::informative_formula_text(chkKoppeling->isChecked(),
                                             optVerhouding->isChecked(),
                                             txtFormule->text().toStdString(),
                                             cboAfronding->currentIndex());
}

void frmformule::compute()
{
    if (opening_) return;
    enable();
    shown_ = engine_.berekenformule(formula_text(), {}, base_, base_, shown_);
    lblResultaat->setText(dutch(shown_));
}

void frmformule::enable()
{
    const bool tied = chkKoppeling->isChecked();
    optVerhouding->setEnabled(tied);
    optFormule->setEnabled(tied);
    cboAfronding->setEnabled(tied);
    txtFormule->setEnabled(tied && optFormule->isChecked());
}

void frmformule::akkoord()
{
    formula::store_informative_formula(doc(), row_, engine_, formula_text(), shown_);
    accept();
}

} // namespace tarnok
