#pragma once
// The calculation-set window `frmcalcset` ("Stamgegevens calculatie-sets"), its picker
// `frmcalcsets` and the copy window `frmkopiecalcset`. The window edits `calcsets`
// unbuffered; renumbering and deleting a set carry through to its elements, build-ups
// and supplier prices. In ERP mode the page "Subsets" edits the parts of a set.

#include "masterdata/calcsets.h"
#include "masterdata/forms/frmstamgegevens.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace tarnok {

// What the calculation-set window needs besides the class's: the ERP mode with its page
// "Subsets", and the questions that page asks.
struct calcset_window_env
{
    bool issap = false;
    // A set from the picker ("3  drie"); empty when cancelled. None: `frmcalcsets`.
    std::function<std::string()> choose_set;
    // A document file (.bst) from the central file dialog; empty when cancelled.
    std::function<std::string()> choose_document;
};

class frmcalcset : public frmstamgegevens
{
    Q_OBJECT
public:
    frmcalcset(kelm& menus, stam_env env, calcset_window_env extra = {},
               QWidget* parent = nullptr);

    void cmdNew() override;
    void cmdDelete() override;
    void refresh() override;
    // A changed number: refused when another set has it, else the set is renumbered.
    bool renumber(double to);
    // The list's "Nummer" renumbers as the details field does.
    bool store_typed(const std::string& field, const std::string& typed) override;

    // The page "Subsets" (ERP mode): "Calculatie-set toevoegen", "Begroting toevoegen" and
    // "Wissen" of the selected part.
    void add_set_part();
    void add_document_part();
    void delete_part();

    QLineEdit* txtNummer = nullptr;
    QCheckBox* chkActief = nullptr;
    double number_in_effect = 0;
    QWidget* pgSubsets = nullptr;
    QLabel* lblSubsets = nullptr;
    QListWidget* lstSubsets = nullptr;

private:
    void open_cascade_tables();
    void build_subsets_page();
    void refresh_subsets();
    void add_part(const subset_entry& part);
    void write_parts(const std::vector<subset_entry>& parts);

    calcset_window_env extra_;
    std::vector<subset_entry> parts_;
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
