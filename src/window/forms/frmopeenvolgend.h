#pragma once
// `frmOpeenvolgend`: which items the renumbering dialog numbers consecutively. `vraag`
// answers "-1" for all items, otherwise the prefix typed (trimmed); nothing when
// cancelled.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnok {

class frmopeenvolgend : public QDialog
{
public:
    explicit frmopeenvolgend(const std::string& prefix, QWidget* parent = nullptr);

    std::string vraag();

    QRadioButton* optalle = nullptr;
    QRadioButton* optonder = nullptr;
    QLineEdit* txtprefix = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdannuleren = nullptr;

private:
    std::string result_;
};

} // namespace tarnok
