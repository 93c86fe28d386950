#pragma once
// The window of the log-in question (`frmdrawinloggen`, and with the promotional text
// `frmreedinloggen`): a modal, centred dialog on top of the others, with "Inlognaam:",
// "Wachtwoord:" (shown as "*"), "OK" (Enter) and "Annuleren" (Escape, the close box too).
// The program's prompter shows it for every log-in question.

#include "platform/ui/prompter.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarnok {

class login_dialog : public QDialog
{
public:
    explicit login_dialog(const ui::login_request& request, QWidget* parent = nullptr);

    // Modal; the fields as typed after "OK", nothing otherwise.
    static std::optional<ui::login_answer> ask(const ui::login_request& request);

    std::optional<ui::login_answer> answer() const { return answer_; }

    QLineEdit* naam() const noexcept { return naam_; }
    QLineEdit* wachtwoord() const noexcept { return wachtwoord_; }
    QPushButton* ok_button() const noexcept { return ok_; }
    QPushButton* annuleren_button() const noexcept { return annuleren_; }
    QPlainTextEdit* promotion() const noexcept { return promotion_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* naam_;
    QLineEdit* wachtwoord_;
    QPushButton* ok_;
    QPushButton* annuleren_;
    QPlainTextEdit* promotion_ = nullptr;
    std::optional<ui::login_answer> answer_;
};

} // namespace tarnok
