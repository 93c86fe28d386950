#pragma once
// The print dialog's own pages of the bestek kinds: "Bestek" with its part boxes
// and range lists, "Inschrijvingsstaat" and "Bouwstoffen". They show the dialog's options
// and page state and write the user's changes back; the rules live in `print_dialog`.

#include "print/dialog/print_dialog.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnok {

class page_bestek : public QWidget
{
    Q_OBJECT
public:
    explicit page_bestek(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();

    std::array<QCheckBox*, bestek_box_count> boxes{};
    QComboBox *cboVanPost = nullptr, *cboTmPost = nullptr, *cboVanBepaling = nullptr,
              *cboTmBepaling = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdDeselect = nullptr;

private:
    print_dialog& dialog_;
    bool filling_ = false;
};

class page_inschrijfstaat : public QWidget
{
    Q_OBJECT
public:
    explicit page_inschrijfstaat(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    // Called with the new state of "Deze afdrukdatum gebruiken:" and on every change of
    // the date or time while it is ticked.
    std::function<void(bool)> alternative_date;

    QCheckBox *chkInschrijfstaat = nullptr, *chkInschrijfbiljet = nullptr,
              *chkVoorbladInschrijfstaat = nullptr, *chkLegeregel = nullptr,
              *chkVerkleinen = nullptr, *chkStaart = nullptr, *chkBlancoStaartMetAsom = nullptr,
              *chkDuitseLayout = nullptr, *chkPostext = nullptr, *chkAfdrukdatum = nullptr,
              *chkBijdrageformulier = nullptr;
    QLabel *lblGedaante = nullptr, *lblDe = nullptr, *lblTaal = nullptr;
    QLineEdit *txtGedaante = nullptr, *txtDe = nullptr, *txtAfdruktijd = nullptr;
    QComboBox* cboTaal = nullptr;
    QDateEdit* txtAfdrukdatum = nullptr;
    QWidget* staartFrame = nullptr;

private:
    void apply_rules();
    print_dialog& dialog_;
    bool filling_ = false;
};

class page_bouwstoffen : public QWidget
{
    Q_OBJECT
public:
    explicit page_bouwstoffen(print_dialog& dialog, QWidget* parent = nullptr);
    void refresh();
    void read();
    std::array<QRadioButton*, 4> choices{};

private:
    print_dialog& dialog_;
};

} // namespace tarnok
