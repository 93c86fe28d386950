#pragma once
// The element window's page "Extra": the mass price change, the recalculation of the set's
// composites, the element exports and the spreadsheet import. The operations themselves
// work without the window (masterdata/mass_change.h, element_export.h, element_import.h).

#include <QWidget>

#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmstamElementen;

class extra_page : public QWidget
{
    Q_OBJECT
public:
    extra_page(frmstamElementen& window, bool issap);

    // "Aanpassen", "Annuleren", "Herberekenen", "Elementen exporteren...",
    // "Elementen importeren...".
    void aanpassen();
    void annuleren();
    void herberekenen();
    void exporteren();
    void importeren();

    QRadioButton *optPercentage = nullptr, *optBedrag = nullptr;
    QLineEdit *txtBedrag = nullptr, *txtPercentage = nullptr;
    QPushButton *cmdAanpassen = nullptr, *cmdAnnuleren = nullptr, *cmdHerberekenen = nullptr,
                *cmdExporteren = nullptr, *cmdImporteren = nullptr;

private:
    frmstamElementen& w_;
    bool issap_;
};

} // namespace tarnok
