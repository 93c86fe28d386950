#pragma once
// `frmnieuwebepaling`: the modal question for the level and number of a new provision
// of part "30", proposing the next free number after the current row of the document
// table. `vraag` answers the number on OK, an empty text when cancelled.

#include "platform/xbase/table.h"

#include <QDialog>

#include <array>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmnieuwebepaling : public QDialog
{
public:
    frmnieuwebepaling(xbase::table& doc, bool notice, QWidget* parent = nullptr);

    std::string vraag();
    // The number proposed for the chosen option (also on every change of it).
    void voorstel(int option);

    std::array<QRadioButton*, 5> opgbepaling{};
    QLineEdit* txtnummer = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;
    std::string retvalue;

private:
    xbase::table& doc_;
    bool notice_;
};

} // namespace tarnok
