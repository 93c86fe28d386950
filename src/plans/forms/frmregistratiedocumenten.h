#pragma once
// `frmregistratiedocumenten`, the modal picker "Registratieformulier invoegen": one sorted
// list of the registration-form templates. "OK" and a double click answer the selected
// entry (empty when none is); "Annuleren" and the cancel key answer an empty text.

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace tarnok {

class frmregistratiedocumenten : public QDialog
{
    Q_OBJECT
public:
    frmregistratiedocumenten(const std::vector<std::string>& names, QWidget* parent = nullptr);

    std::string result_text() const { return result_; }
    // Shows the picker modally and returns its answer.
    static std::string ask(const std::vector<std::string>& names, QWidget* parent);

    QListWidget* lstFormulieren = nullptr;
    QPushButton *cmdOK = nullptr, *cmdAnnuleren = nullptr;

private:
    void choose();

    std::string result_;
};

} // namespace tarnok
