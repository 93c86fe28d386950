#pragma once
// `frmafronding`, "Afronding": what to do with the unit prices after the rounding step of
// the document changed. The engine carries the answer out.

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace tarnok {

class frmafronding : public QDialog
{
public:
    explicit frmafronding(QWidget* parent = nullptr);
    // The option chosen on OK (1 to 3); 0 when cancelled.
    static int ask(QWidget* parent);
    int choice() const;

    QRadioButton* optAfronden = nullptr;
    QRadioButton* optDoorrekenen = nullptr;
    QRadioButton* optNiets = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;
};

} // namespace tarnok
