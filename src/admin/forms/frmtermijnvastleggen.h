#pragma once
// `frmtermijnvastleggen`: the modal question whether a progress statement (with its
// period number) or the final account (without one) is printed as definitive and fixed,
// or as a concept. There is no way out but its two buttons.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tarnok {

class frmtermijnvastleggen : public QDialog
{
public:
    // Period 0: the final account.
    explicit frmtermijnvastleggen(int period = 0, QWidget* parent = nullptr);

    // 1 "Definitief", 0 "Concept".
    int vraag();

    QLabel* lblkop = nullptr;
    QLabel* lbltekst1 = nullptr;
    QLabel* lbltekst2 = nullptr;
    QPushButton* cmddefinitief = nullptr;
    QPushButton* cmdconcept = nullptr;
    int retvalue = 0;

protected:
    void reject() override {}
};

} // namespace tarnok
