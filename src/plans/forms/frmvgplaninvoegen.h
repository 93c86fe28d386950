#pragma once
// `frmvgplaninvoegen`, the modal dialog "Veiligheids- en gezondheidsplan invoegen": from
// which risk libraries a plan's risks come, and which library wins where both link a main
// code. Its answer is two characters: the source ("3" both, "1" the outside library only,
// "2" the own only, a blank for none ticked) and the precedence ("1", "2" or "3" for the
// first, second or third option, also while the options are disabled); two blanks for
// "Annuleren" and for closing the dialog.

#include <QDialog>

#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmvgplaninvoegen : public QDialog
{
    Q_OBJECT
public:
    explicit frmvgplaninvoegen(QWidget* parent = nullptr);

    // The answer of the dialog as it stands (what "OK" returns).
    std::string answer() const;
    // What the dialog returned: `answer()` after "OK", two blanks otherwise.
    std::string result_text() const { return result_; }
    // Shows the dialog modally and returns its result.
    static std::string ask(QWidget* parent);

    QCheckBox *chkAboma = nullptr, *chkEigen = nullptr;
    QRadioButton *optBeide = nullptr, *optAboma = nullptr, *optEigen = nullptr;
    QPushButton *cmdOK = nullptr, *cmdAnnuleren = nullptr;

private:
    void check_options();

    std::string result_ = "  ";
};

} // namespace tarnok
