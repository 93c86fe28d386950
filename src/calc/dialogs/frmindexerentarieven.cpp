/*
 * Gathers a percentage, a choice of tariffs and a target surcharge from the controls and passes
 * them to the engine as one surcharge_raise. The constructor builds the controls, fills the lists
 * from master tables and has refresh set the options the engine offers. Touching a criterion moves
 * the choice to the criteria option, so the user need not select it first. After each raise
 * refresh asks for the options again, because the dialog stays open.
 */
#include "calc/dialogs/frmindexerentarieven.h"

#include "calc/calc.h"
#include "calc/dialogs/number_boxes.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// A master table by alias, opened from the data folder when the program has not.
xbase::table* master(xbase::session& s, const char* alias)
{
    // A table the program already has open is returned as it stands, so the caller has to preserve
    // its position and order.
    if (xbase::table* t = s.find(alias)) return t;
    const auto file = files::data_folder() / (std::string(alias) + ".dbf");
    try {
        return &s.open(file, alias);
    } catch (const std::exception&) {
        // A table that cannot be opened is no error for the dialog: fill then leaves that list
        // empty.
        return nullptr;
    }
}

void fill(QComboBox* box, xbase::session& s, const char* alias, const char* order)
{
    // Taken before master, which may open a table and so change the state of the session. The
    // second guard does the same for the table that is about to be walked through.
    xbase::position_guard keep(s);
    xbase::table* t = master(s, alias);
    if (!t) return;
    xbase::position_guard keep_table(*t);
    // Without this tag the rows come in whatever order the table has.
    if (t->has_tag(order)) t->set_order(order);
    for (t->go_top(); !t->eof(); t->skip(1)) {
        const double n = t->get("nummer").as_number();
        const std::string name = text::alltrim(t->get("omschrijf").as_string());
        // The number goes along as item data, a double, and is what findData and raise work with;
        // the caption is for reading only, such as "Name (12)".
        box->addItem(QString::fromStdString(name) + " (" + QString::number(n) + ")", n);
    }
}

} // namespace

frmindexerentarieven::frmindexerentarieven(xbase::session& s, calc& engine, double calcset,
                                           QWidget* parent)
    : QDialog(parent), s_(s), engine_(engine)
{
    setWindowTitle("Tariefbedragen indexeren");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    spnPercentage = new percentage_box(this);
    spnPercentage->setDecimals(2);
    spnPercentage->setRange(-100, 100);
    spnPercentage->setSingleStep(0.25);
    spnPercentage->setValue(0);
    top->addWidget(new QLabel("Tarieven aanpassen met:", this), 0, 0);
    top->addWidget(spnPercentage, 0, 1);
    top->addWidget(new QLabel("%", this), 0, 2);
    layout->addLayout(top);

    auto* selection = new QGroupBox(this);
    auto* sel = new QGridLayout(selection);
    optGeselecteerd = new QRadioButton("Geselecteerde tarieven aanpassen", selection);
    optTarief = new QRadioButton("Tarief aanpassen", selection);
    optAlle = new QRadioButton("Alle tarieven aanpassen", selection);
    optCriteria = new QRadioButton("Tarieven met de volgende criteria:", selection);
    chkCalcset = new QCheckBox("Calculatieset:", selection);
    cboCalcset = new QComboBox(selection);
    chkNummer = new QCheckBox("Nummer begint met:", selection);
    txtNummer = new QLineEdit(selection);
    chkTariefsoort = new QCheckBox("Tariefsoort:", selection);
    cboTariefsoort = new QComboBox(selection);
    chkKostentype = new QCheckBox("Kostentype:", selection);
    cboKostentype = new QComboBox(selection);
    sel->addWidget(optGeselecteerd, 0, 0, 1, 2);
    sel->addWidget(optTarief, 1, 0, 1, 2);
    sel->addWidget(optAlle, 2, 0, 1, 2);
    sel->addWidget(optCriteria, 3, 0, 1, 2);
    sel->addWidget(chkCalcset, 4, 0);
    sel->addWidget(cboCalcset, 4, 1);
    sel->addWidget(chkNummer, 5, 0);
    sel->addWidget(txtNummer, 5, 1);
    sel->addWidget(chkTariefsoort, 6, 0);
    sel->addWidget(cboTariefsoort, 6, 1);
    sel->addWidget(chkKostentype, 7, 0);
    sel->addWidget(cboKostentype, 7, 1);
    layout->addWidget(selection);

    // A group box of its own keeps these three radio buttons apart from the four above: Qt makes
    // buttons exclusive per parent, so each group holds its own choice.
    auto* place = new QGroupBox("Percentage plaatsen in:", this);
    auto* pl = new QVBoxLayout(place);
    optPerc1 = new QRadioButton("Opslagpercentage", place);
    optPerc2 = new QRadioButton("Opslagpercentage 2", place);
    optPerc3 = new QRadioButton("Opslagpercentage 3", place);
    pl->addWidget(optPerc1);
    pl->addWidget(optPerc2);
    pl->addWidget(optPerc3);
    optPerc1->setChecked(true);
    layout->addWidget(place);

    auto* buttons = new QHBoxLayout;
    cmdAanpassen = new QPushButton("Aanpassen", this);
    cmdSluiten = new QPushButton("Sluiten", this);
    buttons->addWidget(cmdAanpassen);
    buttons->addWidget(cmdSluiten);
    layout->addLayout(buttons);

    fill_lists(calcset);
    refresh(true);

    // Used when the user changes the value of a criterion: it ticks the box belonging to it and
    // selects the criteria option.
    const auto criterion = [this](QCheckBox* box) {
        box->setChecked(true);
        optCriteria->setChecked(true);
    };
    // Only ticking a box moves the choice to the criteria; clearing one leaves the chosen option
    // alone.
    for (QCheckBox* box : {chkCalcset, chkNummer, chkTariefsoort, chkKostentype})
        connect(box, &QCheckBox::toggled, this, [this](bool on) {
            if (on) optCriteria->setChecked(true);
        });
    // Uses clicked, not toggled, so the focus moves only when the user operates the box itself,
    // not when typing in the number field ticks it.
    connect(chkNummer, &QCheckBox::clicked, this, [this](bool on) {
        if (on) txtNummer->setFocus();
    });
    // The activated signal comes only from a choice by the user, so preselecting a set in code
    // does not count as a criterion. The textEdited signal of the number field works likewise.
    connect(cboCalcset, &QComboBox::activated, this, [this, criterion] { criterion(chkCalcset); });
    connect(cboTariefsoort, &QComboBox::activated, this,
            [this, criterion] { criterion(chkTariefsoort); });
    connect(cboKostentype, &QComboBox::activated, this,
            [this, criterion] { criterion(chkKostentype); });
    connect(txtNummer, &QLineEdit::textEdited, this, [this, criterion] { criterion(chkNummer); });
    connect(cmdAanpassen, &QPushButton::clicked, this, [this] { aanpassen(); });
    connect(cmdSluiten, &QPushButton::clicked, this, &QDialog::reject);
}

void frmindexerentarieven::run(xbase::session& s, calc& engine, double calcset, QWidget* parent)
{
    frmindexerentarieven dialog(s, engine, calcset, parent);
    dialog.exec();
}

void frmindexerentarieven::fill_lists(double calcset)
{
    fill(cboCalcset, s_, "calcsets", "nummer");
    // A set that is not in the list gives -1, and the box then stays on its first entry.
    const int own = cboCalcset->findData(calcset);
    if (own >= 0) cboCalcset->setCurrentIndex(own);
    fill(cboTariefsoort, s_, "tsoort", "tsoort");
    // The position in this array fixes the number raise reports, counted from 1: "materiaal" is 3.
    // Changing the order changes the meaning of the choice.
    const char* kinds[] = {"arbeid", "materieel", "materiaal", "onderaanneming", "kosten"};
    for (int i = 0; i < 5; ++i)
        cboKostentype->addItem(kinds[i], i + 1);
}

// The options follow the document's current line; a chosen option that is no longer
// offered gives way to the preselected one.
void frmindexerentarieven::refresh(bool opening)
{
    const surcharge_raise_options o = engine_.indexeren_opties();
    optGeselecteerd->setEnabled(o.selected);
    optTarief->setEnabled(o.current);
    optTarief->setText(QString::fromStdString(o.current_caption));
    // A radio button stays checked when it is disabled, so a choice that is no longer offered has
    // to be detected here and replaced below.
    const bool lost =
        (optGeselecteerd->isChecked() && !o.selected) || (optTarief->isChecked() && !o.current);
    QRadioButton* options[] = {optGeselecteerd, optTarief, optAlle};
    // The preselected option counts from 1 and has to lie between 1 and 3: 2 selects optTarief. A
    // choice that is still offered survives a refresh, including the criteria option.
    if (opening || lost) options[o.preselected - 1]->setChecked(true);
    // Leaves the percentage selected, so that the next one can be typed straight over it.
    spnPercentage->setFocus();
    spnPercentage->selectAll();
}

surcharge_raise frmindexerentarieven::raise() const
{
    surcharge_raise r;
    r.percentage = spnPercentage->value();
    // The numbers follow the order of the options on screen, with 4 for the criteria when none of
    // the other three is checked.
    r.selectie = optGeselecteerd->isChecked() ? 1
                 : optTarief->isChecked()     ? 2
                 : optAlle->isChecked()       ? 3
                                              : 4;
    r.plaats = optPerc2->isChecked() ? 2 : optPerc3->isChecked() ? 3 : 1;
    // Ticked criteria have no effect on the other three options; their fields in the result keep
    // their initial state.
    if (r.selectie != 4) return r;
    // A list that could not be filled has no current entry, and its criterion is then left out
    // even when ticked. The cost type needs no such test, since its list is fixed.
    if (chkCalcset->isChecked() && cboCalcset->currentIndex() >= 0)
        r.calcset = cboCalcset->currentData().toDouble();
    if (chkNummer->isChecked()) r.prefix = txtNummer->text().toStdString();
    if (chkTariefsoort->isChecked() && cboTariefsoort->currentIndex() >= 0)
        r.tariefsoort = cboTariefsoort->currentData().toInt();
    if (chkKostentype->isChecked()) r.kostentype = cboKostentype->currentData().toInt();
    return r;
}

void frmindexerentarieven::aanpassen()
{
    // A percentage still being typed is taken in first, as raise reads the value of the box.
    spnPercentage->interpretText();
    engine_.indexeren(raise());
    refresh(false);
}

} // namespace tarnok
