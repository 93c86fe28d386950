#pragma once
// `frmreleasenotes`: asks whether to download and install a newer version, above the
// list of its changes. The texts come from the web service and are shown as plain text.

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarnok {

class frmreleasenotes : public QDialog
{
public:
    // `notes` marks its line breaks with "~~".
    frmreleasenotes(const std::string& question, const std::string& notes,
                    QWidget* parent = nullptr);

    // Shows the window modally: "J" when the user chose "Ja", else empty (also for the
    // close box and Esc).
    static std::string vraag(const std::string& question, const std::string& notes,
                             QWidget* parent = nullptr);

    const std::string& result() const noexcept { return result_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string result_;
    QLabel* question_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* ja_ = nullptr;
    QPushButton* nee_ = nullptr;
};

} // namespace tarnok
