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
    explicit extra_page(frmstamElementen& window);

    // "Aanpassen", "Annuleren", "Herberekenen", "Elementen exporteren...",
    // "Elementen importeren...".
    void aanpassen();
    void annuleren();
    void herberekenen();
    void exporteren();
    void importeren();
    // "Profielprijzen...": a copy of the chosen workbook filled with net prices, opened.
    void profielprijzen();

    QRadioButton *optPercentage = nullptr, *optBedrag = nullptr;
    QLineEdit *txtBedrag = nullptr, *txtPercentage = nullptr;
    QPushButton *cmdAanpassen = nullptr, *cmdAnnuleren = nullptr, *cmdHerberekenen = nullptr,
                *cmdExporteren = nullptr, *cmdImporteren = nullptr, *cmdProfielen = nullptr;

private:
    frmstamElementen& w_;
};

} // namespace tarnok
