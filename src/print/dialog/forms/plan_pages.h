#pragma once
// The print dialog's own pages of the plans, the registration forms and the element list:
// "Keuringsplan", "Veiligheids- en gezondheidsplan", "Registratieformulieren" and the
// element list's page. They show the dialog's options and write the user's changes back;
// the rules live in `print_dialog`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarnok {

class page_keuringsplan : public QWidget
{
    Q_OBJECT
public:
    explicit page_keuringsplan(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    QCheckBox *chkDirectie = nullptr, *chkOpzichter = nullptr, *Check1 = nullptr,
              *Check2 = nullptr;

private:
    print_dialog& dialog_;
};

class page_vgplan : public QWidget
{
    Q_OBJECT
public:
    explicit page_vgplan(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    // A date box left with a date that does not exist: said, and the focus stays.
    std::function<void(const std::string&)> inform;

    QCheckBox *chkKennis = nullptr, *chkPlan = nullptr, *chkDossier = nullptr,
              *chkOverig = nullptr, *Check1 = nullptr, *chkDatumSelectie = nullptr;
    QRadioButton *optOntwerp = nullptr, *optUitvoering = nullptr;
    QLineEdit *txtDatumVan = nullptr, *txtDatumTm = nullptr;
    std::array<QRadioButton*, 2> sortering{};
    std::array<QRadioButton*, 3> bundelen{};
    std::array<QRadioButton*, 2> soort{};

private:
    void apply_rules();
    void check_date(QLineEdit* box);
    print_dialog& dialog_;
    bool filling_ = false;
};

class page_registratie : public QWidget
{
    Q_OBJECT
public:
    explicit page_registratie(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    std::array<QRadioButton*, 15> opgFormulier{};
    QComboBox* cboVolgnummer = nullptr;

private:
    print_dialog& dialog_;
};

class page_elementen : public QWidget
{
    Q_OBJECT
public:
    explicit page_elementen(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    QCheckBox *chkOnderbouwing = nullptr, *Check1 = nullptr;
    std::array<QRadioButton*, 2> optSelectie{};

private:
    print_dialog& dialog_;
};

} // namespace tarnok
