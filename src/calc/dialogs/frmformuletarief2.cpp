/*
 * Edits a quantity formula in which placeholders such as <1> refer to numbered variables, and
 * shows the result while the user types. keys_ holds the references, values_ their values as text,
 * and both run in the order of the visible list. refresh_list rebuilds values and list from the
 * keys, so it has to follow each change of keys_ and precede the compute that is to count. OK
 * hands the text, keys, rounding and tie settings together to formula::store_formula.
 */
#include "calc/dialogs/frmformuletarief2.h"

#include "app/procedures/amounts.h"
#include "app/procedures/questions.h"
#include "calc/calc.h"
#include "calc/formula_variables.h"
#include "calc/dialogs/frmvariabeletoevoegen.h"
#include "calc/formula.h"
#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

namespace tarnok {

using namespace calc_rows;

namespace {

} // namespace

frmformuletarief2::frmformuletarief2(xbase::session& s, std::string alias, calc& engine, locals& l,
                                     bool three_decimals, QWidget* parent)
    : QDialog(parent), s_(s), alias_(std::move(alias)), engine_(engine), l_(l)
{
    setWindowTitle("Hoeveelheid");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Kept as a replaceable member: the "Toevoegen" handler calls whatever pick holds at the
    // moment of the click.
    pick = [this](xbase::table& t) { return frmvariabeletoevoegen::ask(t, this); };
    auto* grid = new QGridLayout(this);
    chkKoppeling = new QCheckBox(
        "Koppeling tussen de hoeveelheid en de hoeveelheid resultaatsverplichting", this);
    optVerhouding = new QRadioButton("Verhoudingsgewijs", this);
    optFormule = new QRadioButton(this);
    auto* caption = new QLabel("Formule:", this);
    txtFormule = new QLineEdit(this);
    txtFormule->setMaxLength(100);
    lstVariabelen = new QTreeWidget(this);
    lstVariabelen->setHeaderLabels({"Nr", "Omschrijving", "Waarde"});
    lstVariabelen->setRootIsDecorated(false);
    cmdToevoegen = new QPushButton("Toevoegen", this);
    cmdVerwijderen = new QPushButton("Verwijderen", this);
    cboAfronding = new QComboBox(this);
    cboAfronding->addItems({"Geheel getal", "Eén decimaal", "Twee decimalen"});
    lblResultaat = new QLabel(this);
    cmdOK = new QPushButton("OK", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    grid->addWidget(chkKoppeling, 0, 0, 1, 3);
    grid->addWidget(optVerhouding, 1, 0);
    grid->addWidget(optFormule, 2, 0);
    grid->addWidget(caption, 2, 1);
    grid->addWidget(txtFormule, 2, 2);
    grid->addWidget(new QLabel("Variabelen:", this), 3, 0);
    grid->addWidget(lstVariabelen, 4, 0, 1, 3);
    grid->addWidget(cmdToevoegen, 5, 1);
    grid->addWidget(cmdVerwijderen, 5, 2);
    grid->addWidget(new QLabel("Afronding:", this), 6, 0);
    grid->addWidget(cboAfronding, 6, 1, 1, 2);
    grid->addWidget(new QLabel("Hoeveelheid:", this), 7, 0);
    grid->addWidget(lblResultaat, 7, 1);
    grid->addWidget(cmdOK, 8, 1);
    grid->addWidget(cmdAnnuleren, 8, 2);

    xbase::table& t = doc();
    row_ = t.recno();
    // Read once at opening; compute falls back to this quantity whenever the formula does not
    // apply.
    old_ = t.get("hoeveelhd").as_number();
    result_ = old_;
    // On a build-up line the tie cannot be switched off: the box is disabled here and ticked
    // below. The fourth rounding entry exists only for such a line, and only with three_decimals.
    if (build_up_line()) {
        chkKoppeling->setEnabled(false);
        if (three_decimals) cboAfronding->addItem("Drie decimalen");
    }
    chkKoppeling->setChecked(true);
    const std::string formule = trimmed_text(t, "formule");
    // The text and the keys come from one conversion and belong together, as the placeholders in
    // the text count through the keys. A build-up line is converted without a main item.
    const formula::display d = formula::to_display(
        t, formule, build_up_line() ? std::string() : formula::main_item_above(t));
    keys_ = d.keys;
    txtFormule->setText(QString::fromStdString(d.text));
    refresh_list();
    const int rounding = formula::decimals_of(trimmed_text(t, "formulea")) + 1;
    // The index in the box equals the number of decimals. The clamp catches a value the box does
    // not offer: 3 decimals with three entries gives index 2.
    cboAfronding->setCurrentIndex(std::clamp(rounding - 1, 0, cboAfronding->count() - 1));
    (formule.empty() ? optVerhouding : optFormule)->setChecked(true);
    // An excelname starting with "N" or "n" overrides what was set just above: the row opens
    // untied, on proportional, with two decimals. Build-up lines are exempt, as their tie is
    // fixed.
    if (!build_up_line() && text::upper(trimmed_text(t, "excelname")).starts_with("N")) {
        chkKoppeling->setChecked(false);
        optVerhouding->setChecked(true);
        cboAfronding->setCurrentIndex(2);
    }
    // Until here compute returns at once, so the controls could be filled in any order. The one
    // call below then sets both the result and which controls are enabled.
    opening_ = false;
    compute();

    connect(chkKoppeling, &QCheckBox::toggled, this, [this] { compute(); });
    // One connection serves both radio buttons: they share a parent and exclude each other, so
    // choosing either one toggles this one.
    connect(optVerhouding, &QRadioButton::toggled, this, [this] { compute(); });
    connect(txtFormule, &QLineEdit::textChanged, this, [this] { compute(); });
    connect(cboAfronding, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    connect(cmdToevoegen, &QPushButton::clicked, this, [this] { add_variable(pick(doc())); });
    connect(cmdVerwijderen, &QPushButton::clicked, this, [this] { remove_selected(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { akkoord(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

void frmformuletarief2::run(xbase::session& s, const std::string& alias, calc& engine, locals& l,
                            bool three_decimals, QWidget* parent)
{
    frmformuletarief2 dialog(s, alias, engine, l, three_decimals, parent);
    dialog.exec();
}

xbase::table& frmformuletarief2::doc() const
{
    return s_.get(alias_);
}

// Looks at the dialog's own row, not at the current one; the guard puts the record pointer back on
// return, so a caller can ask in the middle of other work.
bool frmformuletarief2::build_up_line() const
{
    xbase::table& t = doc();
    const xbase::position_guard keep(t);
    t.go(row_);
    return position(t) == "CC";
}

void frmformuletarief2::refresh_list()
{
    lstVariabelen->clear();
    values_.clear();
    xbase::table& t = doc();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const formula::shown_variable v = formula::describe(t, keys_[i]);
        values_.push_back(v.value);
        // Numbered from 1, so that the number in the list is the one to type between the angle
        // brackets: keys_[0] is <1>.
        new QTreeWidgetItem(lstVariabelen,
                            {QString::number(i + 1), QString::fromStdString(v.description),
                             QString::fromStdString(v.value)});
    }
}

void frmformuletarief2::compute()
{
    if (opening_) return;
    // The formula counts only when the tie is on and the formula option is chosen. Without the tie
    // both options and the rounding are disabled too, but they keep their settings.
    const bool tied = chkKoppeling->isChecked();
    const bool by_formula = tied && optFormule->isChecked();
    txtFormule->setEnabled(by_formula);
    cboAfronding->setEnabled(tied);
    optVerhouding->setEnabled(tied);
    optFormule->setEnabled(tied);
    result_ = by_formula ? formula::compute(txtFormule->text().toStdString(), values_,
                                            cboAfronding->currentIndex())
                         : old_;
    // At least two decimals are shown, also when rounding to whole numbers: index 0 gives max(2,
    // 0) = 2, and index 3 gives 3.
    lblResultaat->setText(QString::fromStdString(
        text::alltrim(maakgetal(result_, true, std::max(2, cboAfronding->currentIndex())))));
}

void frmformuletarief2::add_variable(const std::string& key)
{
    if (key.empty() || key == "Params") return;
    // Each key can be in the list once; a second choice of it brings a message and leaves the
    // formula and list as they were.
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) {
        xakkoord("Dit item bestaat al", "Variabele toevoegen", 64);
        return;
    }
    keys_.push_back(key);
    // Setting the text already runs compute through textChanged, while values_ still lacks the new
    // entry. The compute after refresh_list gives the result that stays.
    if (txtFormule->text().trimmed().isEmpty()) txtFormule->setText("<1>");
    refresh_list();
    compute();
}

void frmformuletarief2::remove_selected()
{
    QTreeWidgetItem* chosen = lstVariabelen->currentItem();
    if (!chosen) return;
    const std::size_t index = static_cast<std::size_t>(lstVariabelen->indexOfTopLevelItem(chosen));
    if (index >= keys_.size()) return;
    // Worked out before the erase, because it needs the index and the number of variables as the
    // present text knows them.
    const std::string renumbered =
        formula::without_variable(txtFormule->text().toStdString(), index, keys_.size());
    keys_.erase(keys_.begin() + static_cast<long>(index));
    // The values are renewed before the new text is set, so the compute that the text change sets
    // off already works with the shortened list.
    refresh_list();
    txtFormule->setText(QString::fromStdString(renumbered));
    // Needed for a text that stays the same: QLineEdit then sends no textChanged, though the
    // values have changed.
    compute();
}

void frmformuletarief2::akkoord()
{
    formula::store_formula(doc(), row_, engine_,
                           {txtFormule->text().toStdString(), keys_, cboAfronding->currentIndex(),
                            chkKoppeling->isChecked(), optVerhouding->isChecked()});
    // Leaves the table on the edited row for the caller, wherever storing has moved it.
    doc().go(row_);
    accept();
}

} // namespace tarnok
