#pragma once
// `frmtabname`: the name of an extra tab of the report window, a short description (at
// most 15 characters, the tab's caption), a carriage return and a long description (at
// most 40, the line above the tab's text). Neither field is checked.

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace tarnok {

class frmtabname : public QDialog
{
public:
    // Opened with the current name, or empty for a new tab.
    explicit frmtabname(const std::string& name = {}, QWidget* parent = nullptr);

    // Shows the dialog: the short field, a carriage return and the long field on "OK",
    // empty when cancelled or closed.
    std::string vraag();
    // The result as it stands (after `vraag`, or after a click in a test).
    const std::string& result() const { return result_; }

    QLineEdit* txtKort = nullptr;
    QLineEdit* txtLang = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuleren = nullptr;

    // Refuses to open (an empty result, no message) when this says no: no active document
    // window, or its cell editor cannot be finished.
    static std::string open(const std::string& name, const std::function<bool()>& may_open,
                            QWidget* parent = nullptr);

private:
    std::string result_;
};

} // namespace tarnok
