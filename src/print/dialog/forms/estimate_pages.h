#pragma once
// The print dialog's pages of the estimate: "Calculatie" with the option sets, the range
// and the contents, and "Calculatie-layout" with the layout and the column list. They show
// the dialog's options and write the user's changes back; the rules live in `print_dialog`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tarnok {

class page_calculatie : public QWidget
{
    Q_OBJECT
public:
    explicit page_calculatie(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    // Called with the new state of "Deze datum gebruiken:" and on every change of the date
    // or time while it is ticked.
    std::function<void(bool)> alternative_date;
    // Around a set chosen, made or deleted: every page is read before and shown after.
    std::function<void()> read_all, refresh_all;

    std::map<std::string, QCheckBox*> boxes; // by the option's field name
    QSpinBox* spnLagen = nullptr;
    QLabel *lblLagen = nullptr, *lblTaal = nullptr;
    QLineEdit *txtVan = nullptr, *txtTm = nullptr, *txtAfdruktijd = nullptr;
    QPushButton *cmdVan = nullptr, *cmdTm = nullptr, *cmdNieuw = nullptr, *cmdWissen = nullptr;
    QComboBox *cboTaal = nullptr, *cboInstelling = nullptr;
    QCheckBox* chkAfdrukdatum = nullptr;
    QDateEdit* txtAfdrukdatum = nullptr;

private:
    void apply_rules();
    print_dialog& dialog_;
    bool filling_ = false;
};

class page_calculatie_layout : public QWidget
{
    Q_OBJECT
public:
    explicit page_calculatie_layout(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();

    std::map<std::string, QCheckBox*> boxes;
    QSpinBox* spnNieuwePagina = nullptr;
    QComboBox* cboTotaalregel = nullptr;
    QLabel *lblGedaante = nullptr, *lblDe = nullptr;
    QLineEdit *txtGedaante = nullptr, *txtDe = nullptr;
    QListWidget* lstKolommen = nullptr;

private:
    void apply_rules();
    print_dialog& dialog_;
    bool filling_ = false;
};

} // namespace tarnok
