#pragma once
// `frmInfoAdmi` ("Eigenschappen van de administratie"): the pages over
// `admin_properties`. The controls show its `info`; OK takes them back and stores them
// (the dialog stays open when storing is refused), Annuleren writes nothing.

#include "admin/properties.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarnok {

struct frmInfoAdmi_env
{
    // The currency panel of the page "Euro" on `parent`; it calls `converted` after its
    // conversion. None: the page stays empty.
    std::function<QWidget*(QWidget* parent, std::function<void()> converted)> euro_panel;
    // "Ondertekening bewerken": the signature editor.
    std::function<void()> ondertekening;
    // `oapp.global.isadmi3`: the work-report grid is there.
    bool isadmi3 = true;
};

class frmInfoAdmi : public QDialog
{
public:
    frmInfoAdmi(admin_properties& model, frmInfoAdmi_env env, QWidget* parent = nullptr);

    void save();
    void zettermijnoverzicht();
    // The enabled states of the pages' controls for the current state.
    void evaluate();

    QTabWidget* tabs = nullptr;
    // Algemeen.
    QLineEdit *txtObjectnr = nullptr, *txtOmschrijf = nullptr, *txtDaanbesteding = nullptr,
              *txtDaanvang = nullptr, *txtDoplevering = nullptr, *txtVersie_n20 = nullptr,
              *txtAanneemsom = nullptr, *txtUkrsProject = nullptr;
    QComboBox* cboVersie = nullptr;
    QPlainTextEdit *edtCVersie = nullptr, *edtCopdrachtgever = nullptr, *edtCaannemer = nullptr,
                   *edtCdirectie = nullptr;
    QLabel* lblAanneemsom = nullptr;
    QPushButton* cmdCalcovernemen = nullptr;
    // Instellingen.
    QComboBox *cboNwktermijn = nullptr, *cboRisico = nullptr, *cboRisicoRaam = nullptr,
              *cboPrijsDecimalen = nullptr, *cboHoevDecimalen = nullptr,
              *cboWerkadministratie = nullptr;
    QRadioButton *optBankgarantie = nullptr, *optInhouding = nullptr;
    QLineEdit* txtBedragZekerheidstelling = nullptr;
    QRadioButton *optUkakwrAuto = nullptr, *optUkakwrHand = nullptr;
    QCheckBox* chkOverschrijdingenNV = nullptr;
    QRadioButton *optOphoogAuto = nullptr, *optOphoogHand = nullptr;
    QLineEdit* txtOphoogpercentage = nullptr;
    QRadioButton *optKortingAuto = nullptr, *optKortingHand = nullptr;
    // Risicoregeling.
    QWidget* pgRisico = nullptr;
    QTableWidget* grdRisico = nullptr;
    // Ondertekening.
    QCheckBox* chkSignOpdrachtgever = nullptr;
    QComboBox* cboOndertekening[4] = {};
    QLabel* lblOndertekening = nullptr;
    // Opmerkingen.
    QPlainTextEdit* edtCopmerking = nullptr;
    // Termijnen.
    QListWidget* lstTermijnen = nullptr;
    QPushButton* cmdTermijnVerwijderen = nullptr;
    // Euro.
    QWidget* pgEuro = nullptr;
    QPushButton *cmdOK = nullptr, *cmdAnnuleren = nullptr;

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fill();
    void take();
    void price_decimals();
    void choose_version(int index);
    bool number_field_left(QLineEdit* field, int width, int decimals);
    bool date_field_left(QLineEdit* field);

    admin_properties& m_;
    frmInfoAdmi_env env_;
    bool filling_ = false;
};

} // namespace tarnok
