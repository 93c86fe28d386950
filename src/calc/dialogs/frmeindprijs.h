#pragma once
// `frmeindprijs`, "Eindtotaal aanpassen": the total the estimate must reach, excluding or
// including VAT, and how the difference is spread; the dialog stays open after each
// "Aanpassen" and shows the new totals.

#include "calc/dialogs/totals_dialog.h"

class QRadioButton;

namespace tarnok {

struct final_total_request;

class frmeindprijs : public totals_dialog
{
public:
    frmeindprijs(calc& engine, const locals& l, QWidget* parent = nullptr);
    static void run(calc& engine, const locals& l, QWidget* parent);

    final_total_request request() const;
    void aanpassen() override;

    QRadioButton* optExclusief = nullptr;
    QLineEdit* txtExclusief = nullptr;
    QRadioButton* optInclusief = nullptr;
    QLineEdit* txtInclusief = nullptr;
    QRadioButton* optEenmalig = nullptr;
    QRadioButton* optWinst = nullptr;
    QRadioButton* optPrijzen = nullptr;

private:
    void show_totals() override;
};

} // namespace tarnok
