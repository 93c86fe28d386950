#pragma once
// `frmInvoegenKeet`: the last week of a site-hut administration to take over, from the
// first week new to this administration to the copy's last week.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarnok {

class frmInvoegenKeet : public QDialog
{
public:
    frmInvoegenKeet(int first, int last, QWidget* parent = nullptr);

    // The chosen last week, 0 when cancelled.
    int vraag();

    QLabel* lblVan = nullptr;
    QComboBox* cboWeek = nullptr;
    QPushButton* cmdAkkoord = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

protected:
    // Closing the window otherwise keeps the chosen week.
    void reject() override { done(QDialog::Accepted); }

private:
    bool cancelled_ = false;
};

} // namespace tarnok
