#pragma once
// `frmaanpassencalcset`, "Aanpassen calculatieset": every build-up line and the whole
// tariff list of the document moved to the calculation set chosen.

#include <QDialog>

class QComboBox;
class QPushButton;

namespace xbase {
class session;
}

namespace tarnok {

class calc;

class frmaanpassencalcset : public QDialog
{
public:
    // `engine`: the active document window's; without one OK only closes.
    frmaanpassencalcset(xbase::session& s, calc* engine, QWidget* parent = nullptr);
    void akkoord();

    QComboBox* cboCalcset = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

private:
    calc* engine_;
};

} // namespace tarnok
