/*
 * Builds the widgets of the post-calculation page and carries values both ways between them and
 * the dialog's settings. The constructor decides from the kind and the current period page which
 * optional widgets exist; refresh() and read() recognise a missing part by its null pointer. A
 * choice in a combo box runs read(), then a step of the dialog or the post-calculation, then
 * refresh(), so that edits elsewhere on the page survive the refill. While refresh() runs,
 * filling_ makes the handlers return at once.
 */
#include "print/dialog/forms/postcalc_pages.h"

#include "print/dialog/forms/option_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

page_nacalculatie::page_nacalculatie(print_dialog& dialog, const std::string& kind,
                                     QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName(postcalc_kind(kind) ? "pgNacalculatie" : "pgPeriode");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* group = new QButtonGroup(this);
    const char* captions[] = {"Termijn:", "Week:", "Hele project"};
    // The button ids are the values of nc_termijn: "Week:" is i = 1 and so has id 2.
    for (int i = 0; i < 3; ++i) {
        opgTermijn[std::size_t(i)] = new QRadioButton(captions[i], this);
        group->addButton(opgTermijn[std::size_t(i)], i + 1);
        grid->addWidget(opgTermijn[std::size_t(i)], i, 0);
    }
    cmbTermijn = new QComboBox(this);
    cmbTermijn->setObjectName("cmbTermijn");
    cmbTermijn->setMaxVisibleItems(15);
    cmbWeek = new QComboBox(this);
    cmbWeek->setObjectName("cmbWeek");
    grid->addWidget(cmbTermijn, 0, 1);
    grid->addWidget(cmbWeek, 1, 1);
    // Two date boxes share a row with the combo box they belong to, the period in row 0 and the
    // week in row 1. For i = 3 the label "t/m:" goes to row 1, column 4, and its box to column 5.
    for (int i = 0; i < 4; ++i) {
        dates[std::size_t(i)] = new QLineEdit(this);
        dates[std::size_t(i)]->setReadOnly(true);
        grid->addWidget(new QLabel(i % 2 ? "t/m:" : "van:", this), i / 2, 2 + (i % 2) * 2);
        grid->addWidget(dates[std::size_t(i)], i / 2, 3 + (i % 2) * 2);
    }
    if (kind == "nacalculatie2") {
        chkResume = new QCheckBox(QString::fromUtf8("Resumé afdrukken"), this);
        chkGroeperenopnummer = new QCheckBox("Groeperen op alleen het tariefnummer", this);
        layout->addWidget(chkResume);
        layout->addWidget(chkGroeperenopnummer);
        // Both sets of radio buttons have the page as parent. A group for each set lets one period
        // and one layout be checked at the same time.
        auto* layouts = new QButtonGroup(this);
        const char* kinds[] = {"Tarievenafdruk", "Bestekspostenafdruk", "Werksoortenafdruk"};
        for (int i = 0; i < 3; ++i) {
            opgAfdruk[std::size_t(i)] = new QRadioButton(kinds[i], this);
            layouts->addButton(opgAfdruk[std::size_t(i)]);
            layout->addWidget(opgAfdruk[std::size_t(i)]);
        }
        // The supplier row is decided here, once: refresh() fills it but does not add or remove it
        // when leverancier_shown changes later.
        const period_page* p = dialog_.period_choice();
        if (p && p->leverancier_shown) {
            auto* row = new QHBoxLayout;
            chkLeverancier = new QCheckBox("Alleen tarieven afdrukken van leverancier:", this);
            chkLeverancier->setObjectName("chkLeverancier");
            cboLeverancier = new QComboBox(this);
            cboLeverancier->setObjectName("cboLeverancier");
            row->addWidget(chkLeverancier);
            row->addWidget(cboLeverancier);
            layout->addLayout(row);
            connect(cboLeverancier, qOverload<int>(&QComboBox::activated), this, [this](int) {
                if (filling_ || !dialog_.postcalc()) return;
                // The settings take in the other widgets first, and the supplier number is taken
                // from the combo box before refresh() clears it.
                read();
                dialog_.postcalc()->choose_supplier(
                    cboLeverancier->currentData().toString().toStdString());
                refresh();
            });
        }
    }
    layout->addStretch();
    // A click changes only this one setting, so no refill is needed; the remaining widgets wait
    // for read().
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        if (!filling_) dialog_.SETTINGS1.nc_termijn = id;
    });
    connect(cmbTermijn, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (filling_ || !dialog_.period_choice()) return;
        read();
        // Rows count from 1 in the dialog and from 0 in the combo box: the third entry, index 2,
        // is row 3.
        dialog_.choose_period_row(index + 1);
        refresh();
    });
    connect(cmbWeek, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (filling_ || !dialog_.period_choice()) return;
        read();
        dialog_.choose_week_row(index + 1);
        refresh();
    });
}

void page_nacalculatie::refresh()
{
    filling_ = true;
    const settings& o = dialog_.SETTINGS1;
    // Qt ignores unchecking the checked button of an exclusive group; it is released when another
    // one is checked. A value outside 1 to 3 therefore leaves the last choice standing.
    for (int i = 0; i < 3; ++i)
        opgTermijn[std::size_t(i)]->setChecked(o.nc_termijn == i + 1);
    const period_page* p = dialog_.period_choice();
    if (p && dialog_.periods()) {
        cmbTermijn->clear();
        for (const termijn& t : *dialog_.periods())
            cmbTermijn->addItem(period_text(t));
        // termijn counts from 1, so 0 gives index -1 and the box shows no selection.
        cmbTermijn->setCurrentIndex(p->termijn - 1);
        cmbWeek->clear();
        for (int w : p->aweek)
            cmbWeek->addItem(QString::number(w));
        // week is a position in aweek counted from 1, not the week's number: with weeks 14, 15 and
        // 16, the value 2 selects 15.
        cmbWeek->setCurrentIndex(p->week - 1);
        const text::date shown[] = {p->startdatum, p->einddatum, p->weekstart, p->weekeind};
        for (int i = 0; i < 4; ++i)
            dates[std::size_t(i)]->setText(QString::fromStdString(shown[i].dmy()));
    }
    // The constructor makes the widgets of the second kind together, so chkResume answers for all
    // of them.
    if (chkResume) {
        chkResume->setChecked(o.nc_resume == 1);
        chkGroeperenopnummer->setChecked(o.nc_groeperenopnummer == 1);
        for (int i = 0; i < 3; ++i)
            opgAfdruk[std::size_t(i)]->setChecked(o.nc_afdruk == i + 1);
    }
    if (cboLeverancier && p) {
        cboLeverancier->clear();
        // count() before addItem() is the index the new entry will get. If the third supplier
        // matches, chosen becomes 2; if none matches it stays -1 and nothing is selected.
        int chosen = -1;
        for (const auto& [number, name] : p->leveranciers) {
            if (number == o.nc_leverancier) chosen = cboLeverancier->count();
            cboLeverancier->addItem(QString::fromStdString(number + "  " + name),
                                    QString::fromStdString(number));
        }
        cboLeverancier->setCurrentIndex(chosen);
        chkLeverancier->setChecked(o.nc_leverancierselectie == 1);
    }
    filling_ = false;
}

void page_nacalculatie::read()
{
    settings& o = dialog_.SETTINGS1;
    // With no button checked, nc_termijn keeps its value.
    for (int i = 0; i < 3; ++i)
        if (opgTermijn[std::size_t(i)]->isChecked()) o.nc_termijn = i + 1;
    if (chkResume) {
        o.nc_resume = chkResume->isChecked() ? 1 : 0;
        o.nc_groeperenopnummer = chkGroeperenopnummer->isChecked() ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            if (opgAfdruk[std::size_t(i)]->isChecked()) o.nc_afdruk = i + 1;
    }
    if (chkLeverancier) {
        o.nc_leverancierselectie = chkLeverancier->isChecked() ? 1 : 0;
        const int i = cboLeverancier->currentIndex();
        // No selection is stored as an empty supplier number.
        o.nc_leverancier = i < 0 ? std::string()
                                 : cboLeverancier->itemData(i).toString().toStdString();
    }
}

} // namespace tarnok
