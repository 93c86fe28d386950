/*
 * One class serves all the estimate reports: the constructor makes only the widgets of the given
 * kind, and a kind it does not know gets an empty page. refresh() and read() do not look at the
 * kind; they walk through boxes and test the other pointers for null. Most check boxes find their
 * setting through a table from field name to member, so the name given to box() must match an
 * entry there. The breakdown and the two BTW boxes act at once, by read(), a rule applied
 * elsewhere, and refresh().
 */
#include "print/dialog/forms/report_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// Ties a check box's name to the int setting it stands for, so that one loop can show or store
// them all. A name missing here is skipped by both loops without a message; "samenvatting" is such
// a name and is handled on its own in refresh() and read(). The map is built at the first call and
// shared by all pages.
const std::map<std::string, int settings::*>& flag_fields()
{
    static const std::map<std::string, int settings::*> fields = {
        {"c_groeperenopnummer", &settings::c_groeperenopnummer},
        {"c_tariefgeenopslagen", &settings::c_tariefgeenopslagen},
        {"c_tarsamen1", &settings::c_tarsamen1},
        {"c_tarsamen2", &settings::c_tarsamen2},
        {"samenvattingtussenhoofden", &settings::samenvattingtussenhoofden},
        {"c_staartverdelen", &settings::c_staartverdelen},
        {"c_btw", &settings::c_btw},
        {"c_btwverdelen", &settings::c_btwverdelen},
        {"c_totaalinclbtw", &settings::c_totaalinclbtw},
        {"c_controletotaal", &settings::c_controletotaal},
        {"a_postext", &settings::a_postext},
    };
    return fields;
}

} // namespace

// Creates the box and registers it under its field name, but leaves placing it to the caller. The
// page owns the box as its Qt parent; the map only points to it.
QCheckBox* page_report::box(const char* field, const char* caption)
{
    auto* b = new QCheckBox(QString::fromUtf8(caption), this);
    b->setObjectName(QString("chk_") + field);
    boxes[field] = b;
    return b;
}

page_report::page_report(print_dialog& dialog, const std::string& kind, QWidget* parent)
    : QWidget(parent), dialog_(dialog), kind_(kind)
{
    setObjectName(QString::fromStdString("pg_" + kind));
    auto* column = new QVBoxLayout(this);
    // Makes the four digit buttons inside a titled frame and fills cijfers, all four or none.
    // refresh() and read() go by the position in that array, where index 0 means one digit, and
    // not by the button ids.
    auto digit_group = [this, column](const char* caption) {
        auto* group = new QGroupBox(QString::fromUtf8(caption), this);
        auto* inner = new QVBoxLayout(group);
        auto* buttons = new QButtonGroup(group);
        const char* const captions[4] = {"1 cijfer", "2 cijfers", "3 cijfers", "4 cijfers"};
        for (int i = 0; i < 4; ++i) {
            cijfers[std::size_t(i)] = new QRadioButton(captions[i], group);
            buttons->addButton(cijfers[std::size_t(i)], i + 1);
            inner->addWidget(cijfers[std::size_t(i)]);
        }
        column->addWidget(group);
    };
    if (kind == "tarieven") {
        auto* grid = new QGridLayout;
        cboCalcset = new QComboBox(this);
        cboUitdraai = new QComboBox(this);
        cboUitdraai->setObjectName("cboUitdraai");
        lblCijfers = new QLabel("Aantal cijfers:", this);
        cboCijfers = new QComboBox(this);
        // Row n - 1 shows n, so a c_tariefhoofdstuk of 3 is index 2.
        for (int n = 1; n <= 6; ++n)
            cboCijfers->addItem(QString::number(n));
        grid->addWidget(new QLabel("Calculatieset:", this), 0, 0);
        grid->addWidget(cboCalcset, 0, 1);
        grid->addWidget(cboUitdraai, 1, 0, 1, 2);
        grid->addWidget(lblCijfers, 2, 0);
        grid->addWidget(cboCijfers, 2, 1);
        column->addLayout(grid);
        auto* units = new QButtonGroup(this);
        eenheden[0] = new QRadioButton("De eenheden in de begroting gebruiken", this);
        eenheden[1] = new QRadioButton("De eenheden in de tarievenlijst gebruiken", this);
        for (int i = 0; i < 2; ++i) {
            units->addButton(eenheden[std::size_t(i)], i + 1);
            column->addWidget(eenheden[std::size_t(i)]);
        }
        column->addWidget(box("c_groeperenopnummer", "Alleen groeperen op tariefnummer,"));
        column->addWidget(new QLabel("niet op nummer en omschrijving", this));
        column->addWidget(box("c_tariefgeenopslagen", "Tariefbedragen zonder opslag"));
        // Qt emits activated only for a choice by the user, not for the clear() and
        // setCurrentIndex() calls in refresh(), so this handler needs no test of filling_. read()
        // comes first because refresh() overwrites the widgets.
        connect(cboUitdraai, &QComboBox::activated, this, [this](int index) {
            read();
            dialog_.tariffs().choose_breakdown(index);
            refresh();
        });
    } else if (kind == "tarievensamenvatting") {
        column->addWidget(box("c_tarsamen1", "Samenvatting afdrukken"));
        column->addWidget(box("c_tarsamen2", "Gedetaileerd overzicht afdrukken"));
        digit_group("Besteksposten samenvatten op:");
        // This box is in no layout and stays hidden, yet it is in boxes, so refresh() and read()
        // carry its setting along: 1 stays 1, and another value comes back as 0.
        box("samenvattingtussenhoofden", "Tussenhoofden afdrukken")->setVisible(false);
    } else if (kind == "samenvatting") {
        digit_group("Begroting verdicht afdrukken op: ");
        column->addWidget(box("samenvattingtussenhoofden", "Tussenhoofden afdrukken"));
        column->addWidget(box("c_staartverdelen", "Staartposten over de posten verdelen"));
        column->addWidget(box("c_btw", "BTW afdrukken"));
        column->addWidget(box("c_btwverdelen", "BTW over de posten verdelen"));
        column->addWidget(box("c_totaalinclbtw", "Totaal incl. BTW afdrukken"));
        // One loop connects both boxes, with spread telling them apart. The capture "spread =
        // spread" copies the value into the lambda, since C++17 does not let a structured binding
        // be captured by name.
        for (auto [field, spread] : {std::pair{"c_btw", false}, std::pair{"c_btwverdelen", true}})
            connect(boxes[field], &QCheckBox::toggled, this, [this, spread = spread](bool on) {
                // toggled also fires when the program sets a box. Without the test of filling_,
                // refresh() would start a read() while only part of the boxes were filled, and old
                // widget values would overwrite settings. Unticking needs no rule and is stored by
                // the next read().
                if (filling_ || !on) return;
                // btw_ticked() works on the settings, so the new tick must be stored before it and
                // the result shown after it.
                read();
                btw_ticked(dialog_.SETTINGS1, spread);
                refresh();
            });
    } else if (kind == "budget") {
        // This name is not in flag_fields(), so the loops over boxes pass it by and separate lines
        // serve it.
        column->addWidget(box("samenvatting", "Samenvatting begroting afdrukken op:"));
        digit_group("");
        auto* title = new QGridLayout;
        txtTitel = new QLineEdit(this);
        title->addWidget(new QLabel("Titel:", this), 0, 0);
        title->addWidget(txtTitel, 0, 1);
        column->addLayout(title);
    } else if (kind == "controlecalc") {
        column->addWidget(box("c_controletotaal", "Alleen totaaloverzicht afdrukken"));
    } else if (kind == "dekking") {
        column->addWidget(box("a_postext", "Alternatief postnummer afdrukken"));
    }
    column->addStretch();
}

void page_report::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    filling_ = true;
    for (auto& [field, b] : boxes) {
        const auto found = flag_fields().find(field);
        if (found != flag_fields().end()) b->setChecked(o.*found->second == 1);
    }
    if (const auto b = boxes.find("samenvatting"); b != boxes.end())
        b->second->setChecked(o.samenvatting);
    // The range test keeps the index valid: a value of 0 would become -1 and, as an unsigned
    // number, point far outside the array. Outside 1 to 4 the buttons stay as they are.
    if (cijfers[0] && o.samenvattingcijfers >= 1 && o.samenvattingcijfers <= 4)
        cijfers[std::size_t(o.samenvattingcijfers - 1)]->setChecked(true);
    if (txtTitel) txtTitel->setText(QString::fromStdString(o.budgettitel));
    if (cboUitdraai) {
        const tariff_page& p = dialog_.tariffs();
        cboCalcset->clear();
        for (const auto& [description, set] : p.calcsets)
            cboCalcset->addItem(QString::fromStdString(description), set);
        // calcset and breakdown count from 0 and serve as indexes directly, whereas
        // c_tariefhoofdstuk below counts from 1.
        cboCalcset->setCurrentIndex(p.calcset);
        cboUitdraai->clear();
        for (const tariff_breakdown& b : p.breakdowns)
            cboUitdraai->addItem(b.caption);
        cboUitdraai->setCurrentIndex(p.breakdown);
        lblCijfers->setVisible(p.digits_shown);
        cboCijfers->setVisible(p.digits_shown);
        cboCijfers->setCurrentIndex(o.c_tariefhoofdstuk - 1);
        // Any value other than 2 selects the first button, and read() then stores it as 1.
        eenheden[o.c_tariefeenheden == 2 ? 1 : 0]->setChecked(true);
    }
    filling_ = false;
}

void page_report::read()
{
    settings& o = dialog_.SETTINGS1;
    for (auto& [field, b] : boxes) {
        const auto found = flag_fields().find(field);
        if (found != flag_fields().end()) o.*found->second = b->isChecked() ? 1 : 0;
    }
    if (const auto b = boxes.find("samenvatting"); b != boxes.end())
        o.samenvatting = b->second->isChecked();
    // The test of cijfers[0] in the loop condition skips the loop on pages without digit buttons,
    // where the pointers are null.
    for (int i = 0; cijfers[0] && i < 4; ++i)
        if (cijfers[std::size_t(i)]->isChecked()) o.samenvattingcijfers = i + 1;
    if (txtTitel) o.budgettitel = txtTitel->text().toStdString();
    if (cboUitdraai) {
        // Without a selection the index is -1, which is stored as 0. The chosen breakdown is not
        // read here, as it is passed on by the handler through choose_breakdown().
        dialog_.tariffs().calcset = std::max(0, cboCalcset->currentIndex());
        o.c_tariefhoofdstuk = cboCijfers->currentIndex() + 1;
        o.c_tariefeenheden = eenheden[1]->isChecked() ? 2 : 1;
    }
}

} // namespace tarnok
