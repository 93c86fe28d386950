#pragma once
// `frmtekstplakken`: the modal choice to paste a clipboard text with its formatting or as
// plain text, with a preview that takes no typing. `vraag` answers the text to paste, or
// an empty text when cancelled.

#include <QDialog>

#include <string>

class QPushButton;
class QRadioButton;
class QTextEdit;

namespace tarnok {

class frmtekstplakken : public QDialog
{
public:
    frmtekstplakken(std::string text, bool formatted, QWidget* parent = nullptr);

    std::string vraag();
    // The answer OK gives: the text itself, or with the plain option its plain text.
    std::string answer() const;

    QRadioButton* optopgemaakt = nullptr;
    QRadioButton* optplat = nullptr;
    QTextEdit* rtfplakken = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;
    std::string retvalue;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preview();

    std::string text_;
};

} // namespace tarnok
