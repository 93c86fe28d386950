#pragma once
// `frmafdrukraw` ("Afdrukinstellingen"): the print dialog of every document kind. It shows
// the kind's pages, of which it fills the layout pages "Kop- en voettekst",
// "Pagina-instelling", "Bestek-layout" and the attached documents "Documenten", and the
// kinds' own pages where their options exist (others stay empty), and runs `print_dialog`'s steps:
// "Afdrukken" hides it while the preview is open, after which it closes or, when the
// preview asked for the settings, shows itself again.

#include "print/dialog/print_dialog.h"

#include <QDialog>

#include <map>
#include <string>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tarnok {

class cbofontname;
class cbofontsize;
class page_bestek;
class page_calculatie;
class page_calculatie_layout;
class page_bouwstoffen;
class page_elementen;
class page_inschrijfstaat;
class page_keuringsplan;
class page_registratie;
class page_report;
class page_statement;
class page_site_report;
class page_nacalculatie;
class page_admin_kinds;
class page_cover;
class page_vgplan;

class frmafdrukraw : public QDialog
{
    Q_OBJECT
public:
    frmafdrukraw(print_dialog_env env, const std::string& view, const std::string& kind,
                 const std::string& start = {}, QWidget* parent = nullptr);
    ~frmafdrukraw() override;

    // The set-up; false when the dialog is not to open.
    bool setup();
    // Opens the dialog modally for (view, kind, start) and returns when it has closed.
    static void open(print_dialog_env env, const std::string& view, const std::string& kind,
                     const std::string& start = {}, QWidget* parent = nullptr);

    print_dialog& dialog() { return dialog_; }
    // The controls from the options, and the options from the controls.
    void refresh();
    void read();
    void akkoord();

    QTabWidget* PageFrame1 = nullptr;
    QPushButton* cmdAkkoord = nullptr;
    QPushButton* Command1 = nullptr;
    // "Kop- en voettekst".
    QCheckBox *chkAfdrukdatum = nullptr, *chkAfdruktijd = nullptr, *chkPagina1van = nullptr;
    QDateEdit* txtAfdrukdatum = nullptr;
    QLineEdit* txtAfdruktijd = nullptr;
    QSpinBox *txtEerstePagina = nullptr, *txtLaatsteBestek = nullptr,
             *txtLaatsteInschijfbiljet = nullptr;
    QRadioButton *optlaatsteberekenen = nullptr, *optlaatstehandmatig = nullptr;
    QLabel *lblLaatste = nullptr, *lblInschrijfbiljet = nullptr;
    QCheckBox *chkStreep = nullptr, *chkBestandsnaam = nullptr,
              *chkBestandsnaamZonderMap = nullptr, *chkLogo = nullptr;
    QLineEdit* txtLogoBestandnaam = nullptr;
    QPushButton* cmdLogoBestandnaam = nullptr;
    QDoubleSpinBox *txtLogoBreedte = nullptr, *txtLogoHoogte = nullptr, *txtLogoX = nullptr;
    QWidget* logoControls = nullptr;
    // "Pagina-instelling".
    QWidget* fontFrame = nullptr;
    cbofontname* Cbofontname = nullptr;
    cbofontsize* Cbofontsize = nullptr;
    QDoubleSpinBox *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QCheckBox *chkDubbelzijdig = nullptr, *chkLandscape = nullptr, *chkDubbelHorizontaal = nullptr;
    // "Bestek-layout".
    QCheckBox *chkRAWlogo = nullptr, *chkWeduweWezen = nullptr, *chkLegeregel = nullptr,
              *chkNotaAchterElkaar = nullptr, *chkConcept = nullptr,
              *chkConceptAanwijzingen = nullptr, *chkConceptRompteksten = nullptr,
              *chkNotities = nullptr, *chkBestekAfdrukdatum = nullptr;
    QSpinBox* txtNieuwePagina = nullptr;
    QDateEdit* txtBestekAfdrukdatum = nullptr;
    QLineEdit* txtBestekAfdruktijd = nullptr;
    // "Documenten".
    QTreeWidget* tvDocumenten = nullptr;
    // The kinds' own pages.
    page_bestek* pgBestek = nullptr;
    page_inschrijfstaat* pgInschrijfstaat = nullptr;
    page_bouwstoffen* pgBouwstoffen = nullptr;
    page_keuringsplan* pgKeuringsplan = nullptr;
    page_vgplan* pgVgplan = nullptr;
    page_registratie* pgRegistratie = nullptr;
    page_elementen* pgElementen = nullptr;
    page_calculatie* pgCalculatie = nullptr;
    page_calculatie_layout* pgCalculatieLayout = nullptr;
    page_report* pgReport = nullptr;
    page_statement* pgStatement = nullptr;
    page_cover* pgVoorblad = nullptr;
    page_site_report* pgSiteReport = nullptr;
    page_nacalculatie* pgNacalculatie = nullptr;
    page_admin_kinds* pgAdminKinds = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* make_opmaak();
    QWidget* make_pagina();
    QWidget* make_bestek_layout();
    QWidget* make_documenten();
    void apply_rules();
    void fill_tree();
    void add_tree_nodes(QTreeWidgetItem* parent, const std::vector<int>& nodes);
    void copy_bestek_date();

    print_dialog dialog_;
    std::map<QTreeWidgetItem*, int> node_of_;
    bool filling_ = false;
};

} // namespace tarnok
