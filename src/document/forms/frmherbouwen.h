#pragma once
// `frmherbouwen` ("Bestek repareren"): which steps the document repair runs. Its result
// (`retval`) is the option words of the ticked boxes in one fixed order, with "logfile"
// always among them; an empty text when the user cancels or closes the dialog.

#include <QDialog>

#include <string>

class QCheckBox;
class QPushButton;

namespace tarnok {

class frmherbouwen : public QDialog
{
    Q_OBJECT
public:
    // `kramel`: the Kramel customer mode shows the tariff-structure box; `multi_layer`:
    // the tariff-quantities box can be ticked only for a multi-layer build-up.
    frmherbouwen(bool kramel, bool multi_layer, QWidget* parent = nullptr);

    // Modal; the option text, empty when cancelled.
    static std::string ask(bool kramel, bool multi_layer, QWidget* parent = nullptr);

    const std::string& retval() const noexcept { return retval_; }
    // The option text the boxes give now.
    std::string option_text() const;
    // A box by its control name ("chkAlgemeen" ... "chkFormules"); nullptr when unknown.
    QCheckBox* box(const char* name) const;
    QPushButton* ok_button() const noexcept { return ok_; }
    QPushButton* annuleren_button() const noexcept { return annuleren_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* ok_;
    QPushButton* annuleren_;
    std::string retval_;
};

} // namespace tarnok
