#pragma once
// `frmindexeren`, "Inschrijfprijzen indexeren": the subtotal, tail items and final total,
// and one percentage by which "Aanpassen" indexes every priced item of the subtotal.

#include "calc/dialogs/totals_dialog.h"

class QDoubleSpinBox;

namespace tarnok {

class frmindexeren : public totals_dialog
{
public:
    frmindexeren(calc& engine, const locals& l, QWidget* parent = nullptr);
    static void run(calc& engine, const locals& l, QWidget* parent);

    // Indexes and closes; at -100 % nothing happens and the dialog stays.
    void aanpassen() override;
    // `totaal`: subtotal and tail items.
    double totaal() const { return totaal_; }

    QLineEdit* txtEindtotaal = nullptr;
    QDoubleSpinBox* spnPercentage = nullptr;

private:
    void show_totals() override;

    double totaal_ = 0;
};

} // namespace tarnok
