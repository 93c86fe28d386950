#pragma once
// The print dialog's pages of the money statements: "Termijnstaat", "Staat van
// afrekening", "Eindafrekening" and "Overzicht betalingen", and the page "Voorblad" with
// its cover text. They show the dialog's options and the statement's page and write the
// user's changes back; the rules live in `statement_print`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace tarnok {

class page_statement : public QWidget
{
    Q_OBJECT
public:
    page_statement(print_dialog& dialog, const std::string& kind, QWidget* parent = nullptr);
    void refresh();
    void read();

    // Check boxes by the option's field name.
    std::map<std::string, QCheckBox*> boxes;
    QComboBox* cmbTermijn = nullptr;
    QLineEdit *txtStartdatum = nullptr, *txtKop = nullptr;
    QDateEdit* dtpEind = nullptr;
    std::array<QRadioButton*, 4> opglntonen{};
    std::array<QRadioButton*, 4> Optiongroup1{};
    QLineEdit *txtAfgerekend = nullptr, *txtOverig = nullptr;
    QLabel* lblOverig = nullptr;

private:
    QCheckBox* box(const char* field, const char* caption);
    print_dialog& dialog_;
    std::string kind_;
    bool filling_ = false;
};

class page_cover : public QWidget
{
    Q_OBJECT
public:
    explicit page_cover(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    QPlainTextEdit* txtVoorblad = nullptr;

private:
    print_dialog& dialog_;
};

} // namespace tarnok
