#pragma once
// The print dialog's pages of the other administration kinds: "Inschrijfprijzen",
// "Verschilanalyse", "Postenboek", "Basisgegevens risicoregeling", "Verrekening
// risicoregeling" and "Kostenverdeling" (the claims and budgets show the period choice of
// the post-calculation page). The rules live in `admin_kinds_print`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarnok {

class page_admin_kinds : public QWidget
{
    Q_OBJECT
public:
    page_admin_kinds(print_dialog& dialog, const std::string& kind, QWidget* parent = nullptr);
    void refresh();
    void read();

    std::map<std::string, QCheckBox*> boxes;
    QLineEdit* txtKop = nullptr;
    std::array<QRadioButton*, 4> options{}; // `a_risicouitdraai` or `opgBudget`
    QComboBox *cboPeriode = nullptr, *cmbTermijn = nullptr;

private:
    QCheckBox* box(const char* field, const char* caption);
    void apply_budget_rules();
    print_dialog& dialog_;
    std::string kind_;
};

} // namespace tarnok
