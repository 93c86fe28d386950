#pragma once
// `frmindexerentarieven`, "Tariefbedragen indexeren": one percentage into a surcharge of
// the current, the selected, all or the matching tariffs; each "Aanpassen" is one undo
// step and the dialog stays open for the next.

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace xbase {
class session;
}

namespace tarnok {

class calc;
struct surcharge_raise;

class frmindexerentarieven : public QDialog
{
public:
    // `calcset`: the document's calculation set, chosen first in its list.
    frmindexerentarieven(xbase::session& s, calc& engine, double calcset,
                         QWidget* parent = nullptr);
    static void run(xbase::session& s, calc& engine, double calcset, QWidget* parent);

    // The raise as the controls stand.
    surcharge_raise raise() const;
    void aanpassen();

    QDoubleSpinBox* spnPercentage = nullptr;
    QRadioButton* optGeselecteerd = nullptr;
    QRadioButton* optTarief = nullptr;
    QRadioButton* optAlle = nullptr;
    QRadioButton* optCriteria = nullptr;
    QCheckBox* chkCalcset = nullptr;
    QComboBox* cboCalcset = nullptr;
    QCheckBox* chkNummer = nullptr;
    QLineEdit* txtNummer = nullptr;
    QCheckBox* chkTariefsoort = nullptr;
    QComboBox* cboTariefsoort = nullptr;
    QCheckBox* chkKostentype = nullptr;
    QComboBox* cboKostentype = nullptr;
    QRadioButton* optPerc1 = nullptr;
    QRadioButton* optPerc2 = nullptr;
    QRadioButton* optPerc3 = nullptr;
    QPushButton* cmdAanpassen = nullptr;
    QPushButton* cmdSluiten = nullptr;

private:
    void refresh(bool opening);
    void fill_lists(double calcset);

    xbase::session& s_;
    calc& engine_;
};

} // namespace tarnok
