#pragma once
// The calculation-set window `frmcalcset` ("Stamgegevens calculatie-sets"), its picker
// `frmcalcsets` and the copy window `frmkopiecalcset`. The window edits `calcsets`
// unbuffered; renumbering and deleting a set carry through to its elements, build-ups
// and supplier prices.

#include "masterdata/forms/frmstamgegevens.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace tarnok {

class frmcalcset : public frmstamgegevens
{
    Q_OBJECT
public:
    frmcalcset(kelm& menus, stam_env env, QWidget* parent = nullptr);

    void cmdNew() override;
    void cmdDelete() override;
    void refresh() override;
    // A changed number: refused when another set has it, else the set is renumbered.
    bool renumber(double to);

    QLineEdit* txtNummer = nullptr;
    QCheckBox* chkActief = nullptr;
    double number_in_effect = 0;

private:
    void open_cascade_tables();
};

// "Kies een calculatie-set": the number, two blanks and the description of the chosen
// set; empty when cancelled. The table's row stays where it was.
class frmcalcsets : public QDialog
{
public:
    frmcalcsets(xbase::table& calcsets, QWidget* parent = nullptr);
    std::string chosen() const;

    QListWidget* lstSets = nullptr;
};

// "Kopieren calculatieset": copies a set into a new one on the program's tables.
class frmkopiecalcset : public QDialog
{
public:
    frmkopiecalcset(xbase::session& program, QWidget* parent = nullptr);
    // OK: after the question, copies; false when nothing was copied.
    bool ok();

    QComboBox* cboVan = nullptr;
    QSpinBox* txtNaar = nullptr;

private:
    xbase::session& program_;
};

} // namespace tarnok
