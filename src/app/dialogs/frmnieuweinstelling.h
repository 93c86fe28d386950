#pragma once
// `frmnieuweinstelling` ("Nieuwe instelling"): asks the name of a new named print
// setting. The names are kept as a comma-separated list, so the answer holds no comma.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarnok {

class frmnieuweinstelling : public QDialog
{
    Q_OBJECT
public:
    // Without a parent it belongs to oapp's main window, whose icon it carries.
    explicit frmnieuweinstelling(QWidget* parent = nullptr);

    // Modal; the name after "OK", empty after "Annuleren", Escape or the close box (no
    // setting is to be made).
    static std::string ask(QWidget* parent = nullptr);

    // The text typed without any comma and without blanks around it, once "OK" closed the
    // dialog; empty otherwise.
    const std::string& naam() const noexcept { return naam_; }

    QLineEdit* text_box() const noexcept { return text_; }
    QPushButton* ok_button() const noexcept { return ok_; }
    QPushButton* annuleren_button() const noexcept { return annuleren_; }

protected:
    // Enter in the text box goes on to "OK" instead of closing.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label_;
    QLineEdit* text_;
    QPushButton* ok_;
    QPushButton* annuleren_;
    std::string naam_;
};

} // namespace tarnok
