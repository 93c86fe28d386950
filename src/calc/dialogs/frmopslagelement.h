#pragma once
// `frmopslagelement`, the modal dialog of a surcharge element: a range of items or of
// tariff numbers, a description and a percentage. It hands its values back as a
// structure; nothing when cancelled. Refusals are shown through `xakkoord` and keep it
// open.

#include "calc/calc.h"

#include <QDialog>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class frmopslagelement : public QDialog
{
public:
    // An entry of the item lists: the item number (6) and its plain text (50).
    using entry = std::pair<std::string, std::string>;

    frmopslagelement(std::vector<entry> items, std::string holding_item, bool nieuw,
                     const surcharge_element_values& values, QWidget* parent = nullptr);

    // The dialog over the head rows of the document table `alias`, shown modally.
    static std::optional<surcharge_element_values> ask(xbase::session& s, const std::string& alias,
                                                       const std::string& holding_item, bool nieuw,
                                                       const surcharge_element_values& values,
                                                       QWidget* parent);
    // Every head row of part "23" in document order.
    static std::vector<entry> item_list(xbase::table& document);

    // OK: the checks in order; true when they passed and the dialog accepted.
    bool akkoord();
    // The generated description, while the description is not the user's own.
    void zettekst();
    std::optional<surcharge_element_values> result() const { return result_; }

    QRadioButton* optItems = nullptr;
    QRadioButton* optTariffs = nullptr;
    QComboBox* cboVan = nullptr;
    QComboBox* cboTm = nullptr;
    QLineEdit* txtVan = nullptr;
    QLineEdit* txtTm = nullptr;
    QLineEdit* txtTekst = nullptr;
    QLineEdit* txtOpslag = nullptr;
    QPushButton* cmdAkkoord = nullptr;
    QPushButton* cmdAnnuleer = nullptr;
    // The description was typed (or kept from the element): not generated any more.
    bool own_text = false;

private:
    std::string lower() const;
    std::string upper() const;
    double percentage() const;
    void enable_boxes();

    std::string item_;
    bool setting_text_ = false;
    std::optional<surcharge_element_values> result_;
};

} // namespace tarnok
