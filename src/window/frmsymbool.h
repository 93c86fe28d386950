#pragma once
// `frmsymbool` ("Symbool invoegen"): a table of the characters 32 to 255 from which the
// user pastes one character at a time at the caret of the active document window. It
// stays open for further characters.

#include <QDialog>

#include <string>

class QLabel;
class QTableWidget;
class QToolButton;

namespace tarnok {

class frmbestek;

class frmsymbool : public QDialog
{
public:
    // `window`: the active document window, nullptr when the active window is none.
    explicit frmsymbool(frmbestek* window, QWidget* parent = nullptr);

    // The code of the cell in row and column, both from 1.
    static int code_of(int row, int column) { return (row - 1) * 28 + column + 31; }
    // "Toetsaanslag: " and how the character of the cell is typed.
    static std::string keystroke(int row, int column);

    // The chosen cell's label; the insert of its character.
    void choose(int row, int column);
    void invoegen();
    void sluiten() { close(); }

    QTableWidget* fcSymbolen;
    QLabel* lblToetsaanslag;
    QToolButton* cmdInvoegen;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool may_insert() const;

    frmbestek* window_;
};

} // namespace tarnok
