#pragma once
// The print dialog's page "Nacalculatie" of the two post-calculations: the period, the
// week or the whole project, and for the second kind its layout, résumé and grouping. It
// shows the dialog's options and the post-calculation's page and writes the user's
// changes back; the rules live in `postcalc_print`. In the customer mode of the firm
// Pelgrun it offers the suppliers of the second kind.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarnok {

class page_nacalculatie : public QWidget
{
    Q_OBJECT
public:
    page_nacalculatie(print_dialog& dialog, const std::string& kind, QWidget* parent = nullptr);
    void refresh();
    void read();

    std::array<QRadioButton*, 3> opgTermijn{};
    QComboBox *cmbTermijn = nullptr, *cmbWeek = nullptr;
    std::array<QLineEdit*, 4> dates{}; // period from, to; week from, to
    QCheckBox *chkResume = nullptr, *chkGroeperenopnummer = nullptr;
    std::array<QRadioButton*, 3> opgAfdruk{};
    // The customer mode of the firm Pelgrun only: the one supplier whose tariffs print.
    QCheckBox* chkLeverancier = nullptr;
    QComboBox* cboLeverancier = nullptr;

private:
    print_dialog& dialog_;
    bool filling_ = false;
};

} // namespace tarnok
