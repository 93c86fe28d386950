#pragma once
// `frmzsu`: asks, for a ZSU file, whether the amounts go with it. Returns 1 (with
// amounts), 2 (without) or 0 (cancelled, also by Escape or the window frame).

#include <QDialog>

class QRadioButton;

namespace tarnok {

class frmzsu : public QDialog
{
    Q_OBJECT
public:
    explicit frmzsu(QWidget* parent = nullptr);
    // Shows the dialog modally and gives its result.
    int ask();
    int choice() const;

    QRadioButton* with_amounts() const { return option1_; }
    QRadioButton* without_amounts() const { return option2_; }

protected:
    // The same question for the file kind `ext` ("ZSU", "ZSX").
    frmzsu(const QString& ext, QWidget* parent);

private:
    QRadioButton* option1_;
    QRadioButton* option2_;
};

} // namespace tarnok
