#pragma once
// `frminfobestek` ("Eigenschappen van het bestek"): the document properties dialog. Its
// pages show the values of the moment it opened; OK writes every page back
// (`apply_document_properties`), Cancel writes nothing. Pages whose switch is off are
// not made, so the tabs after them move up.

#include "document/properties_ok.h"

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tarnok {

struct frminfobestek_context
{
    xbase::session& s;
    properties_window& window;
    locals& l;
    calc_interface& calc;
    properties_modes modes{};
    bool isbeheerder = false;
    // The table calcsets: number and description, in its order.
    std::vector<std::pair<double, std::string>> calcsets{};
    // The currency conversion panel of the calculation engine, told the dialog it converts
    // for; none: the page is empty.
    std::function<QWidget*(QWidget* parent, class frminfobestek& dialog)> euro_panel{};
    // The project picker; the chosen key, empty when cancelled.
    std::function<std::string()> project_picker{};
};

class frminfobestek : public QDialog
{
    Q_OBJECT
public:
    explicit frminfobestek(const frminfobestek_context& context, QWidget* parent = nullptr);

    // Modal; returns when it closes.
    static void open(const frminfobestek_context& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const noexcept { return tabs_; }
    QPushButton* ok_button() const noexcept { return ok_; }
    QPushButton* annuleren_button() const noexcept { return annuleren_; }
    // The label of the "Samenvatting" page by its caption ("Type:", "Locatie:" ...), or
    // the file name's label with an empty caption.
    QString summary(const QString& caption) const;
    // What the conversion panel calls once it converted the document to "Euro" or
    // "Gulden": the currency choice follows, the print conversion box and its note hide,
    // and the first tab shows. The conversion itself stays, whatever OK or Cancel do.
    void euro_omgerekend(const std::string& munteenheid);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* general_page();
    QWidget* summary_page();
    QWidget* tenderers_page();
    QWidget* calculation_page();
    QWidget* currency_page();
    QWidget* euro_page();
    QWidget* surcharges_page();
    QWidget* extra_info_page();
    QWidget* parameters_page();
    void fill_summary();
    void show_tenderer(int index);
    void collect();
    void akkoord();

    frminfobestek_context ctx_;
    document_properties values_;
    QTabWidget* tabs_;
    QPushButton* ok_;
    QPushButton* annuleren_;
    std::vector<std::pair<QString, QLabel*>> summary_labels_;
    QCheckBox* attributes_[3] = {};
    // General.
    QLineEdit *omschrijving_ = nullptr, *besteknummer_ = nullptr, *aanbestedingtekst_ = nullptr;
    QLineEdit *netwerk_ = nullptr, *projectplaats_ = nullptr, *contactpersoon_ = nullptr;
    QComboBox *aanbesteding_ = nullptr, *munteenheid_ = nullptr;
    QCheckBox* euro_ = nullptr;
    QLabel* euro_note_ = nullptr;
    // Tenderers.
    QListWidget* inschrijvers_ = nullptr;
    QLineEdit* tenderer_boxes_[5] = {};
    int tenderer_ = 0;
    // Calculation.
    QRadioButton *aanpassen_[2] = {}, *lagen_[2] = {};
    QComboBox *calcset_ = nullptr, *decimalen_ = nullptr, *afronden_ = nullptr;
    QCheckBox *project_ = nullptr, *niet929394_ = nullptr, *subpost_ = nullptr, *boven_ = nullptr;
    QLineEdit* projectnummer_ = nullptr;
    // Currency.
    QLineEdit *valuta_long_ = nullptr, *valuta_short_ = nullptr, *valuta_sign_ = nullptr;
    QLineEdit* valuta_koers_ = nullptr;
    QSpinBox* valuta_decimals_ = nullptr;
    // Lists.
    QTableWidget *surcharges_ = nullptr, *extra_info_ = nullptr, *parameters_ = nullptr;
};

} // namespace tarnok
