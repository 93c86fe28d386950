#pragma once
// The print dialog's own page of an estimate report: "Tarieven", "Tarievensamenvatting",
// "Samenvatting", "Budgetten", "Controle calculatie" or "Dekkingsoverzicht". It shows the
// dialog's options and writes the user's changes back; the rules live in `print_dialog`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarnok {

class page_report : public QWidget
{
    Q_OBJECT
public:
    page_report(print_dialog& dialog, const std::string& kind, QWidget* parent = nullptr);
    void refresh();
    void read();

    // Check boxes by the option's field name.
    std::map<std::string, QCheckBox*> boxes;
    QComboBox *cboCalcset = nullptr, *cboUitdraai = nullptr, *cboCijfers = nullptr;
    QLabel* lblCijfers = nullptr;
    std::array<QRadioButton*, 2> eenheden{};
    std::array<QRadioButton*, 4> cijfers{};
    QLineEdit* txtTitel = nullptr;

private:
    QCheckBox* box(const char* field, const char* caption);
    print_dialog& dialog_;
    std::string kind_;
    bool filling_ = false;
};

} // namespace tarnok
