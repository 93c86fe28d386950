#pragma once
// `frmexportxls`, "Exporteren naar Excel-sheet": which sheet the spreadsheet export makes,
// as the layout code its writer takes (1, 2, 30, 31, 41 to 44; 0 when cancelled).

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmexportxls : public QDialog
{
public:
    // `issap`: the SAP link setting, which shows and ticks the element-number column.
    explicit frmexportxls(bool issap, QWidget* parent = nullptr);
    static int ask(bool issap, QWidget* parent);

    // The value returned; 0 until "OK".
    int result = 0;

    QRadioButton* options[4] = {};
    QButtonGroup* Optiongroup1 = nullptr;
    QCheckBox* chkElementnummer = nullptr;
    QComboBox* cboBouwstoffen = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleer = nullptr;

private:
    void option_changed();
};

} // namespace tarnok
