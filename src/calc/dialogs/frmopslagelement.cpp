/*
 * Lets the user define a surcharge percentage over a range of items or of tariffs, and hands back
 * the values or nothing. ask() collects the items first and then runs the dialog, which works on
 * that list and no longer on the table. Until `own_text` is set, changes to the range or the
 * percentage make zettekst() write the description anew. akkoord() checks the input and fills
 * `result_` before closing; cancelling clears it.
 */
#include "calc/dialogs/frmopslagelement.h"

#include "app/procedures/questions.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarnok {

namespace {

const char* const title = "Opslagelement";

std::string box_text(const QLineEdit* box)
{
    return text::rtrim(box->text().toStdString());
}

// One decimal is always shown: 5 becomes "5,0" and 12.5 becomes "12,5".
std::string comma(double p)
{
    return text::strtran(text::alltrim(text::str(p, 12, 1)), ".", ",");
}

// Takes the first entry, in list order, that is not below the bound, so a number no longer in the
// list lands on a later one: with 230100 and 230200 listed, 230150 selects 230200. An empty bound,
// or one above all entries, selects nothing.
void preselect(QComboBox* list, const std::string& bound)
{
    list->setCurrentIndex(-1);
    if (bound.empty()) return;
    for (int i = 0; i < list->count(); ++i)
        if (text::rtrim(list->itemData(i).toString().toStdString()) >= bound) {
            list->setCurrentIndex(i);
            return;
        }
}

} // namespace

std::vector<frmopslagelement::entry> frmopslagelement::item_list(xbase::table& t)
{
    std::vector<entry> out;
    // Taken before the filter, the order and the record pointer are touched, because the caller's
    // table is walked itself and not a copy.
    xbase::position_guard keep(t);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip(1)) {
        // Only rows of part "23" with line number 0 and a number ending in "00" are offered.
        const std::string ind = text::rtrim(t.get("indicatief").as_string());
        if (text::rtrim(t.get("bestekdeel").as_string()) != "23" || text::right(ind, 2) != "00" ||
            t.get("regelnr").as_number() != 0)
            continue;
        // Each carriage return and line feed becomes a space, which keeps the entry on one line;
        // the text is then cut to 50 characters.
        const std::string plain =
            text::rtrim(text::left(text::chrtran(document::row_plain_text(t), "\r\n", "  "), 50));
        out.push_back({text::left(ind, 6), plain});
    }
    return out;
}

std::optional<surcharge_element_values>
frmopslagelement::ask(xbase::session& s, const std::string& alias, const std::string& item,
                      bool nieuw, const surcharge_element_values& values, QWidget* parent)
{
    frmopslagelement dialog(item_list(s.get(alias)), item, nieuw, values, parent);
    dialog.exec();
    return dialog.result();
}

frmopslagelement::frmopslagelement(std::vector<entry> items, std::string holding_item, bool nieuw,
                                   const surcharge_element_values& v, QWidget* parent)
    : QDialog(parent), item_(std::move(holding_item))
{
    setWindowTitle(nieuw ? "Opslagelement toevoegen" : "Opslagelement");
    setModal(true);
    auto* grid = new QGridLayout(this);
    optItems = new QRadioButton("Van bestekspost:", this);
    optTariffs = new QRadioButton("Van tarief:", this);
    cboVan = new QComboBox(this);
    cboTm = new QComboBox(this);
    // Both lists get the same entries in the same order; the handler of `cboVan` relies on this
    // when it passes its index on to `cboTm`. The bare number is kept as item data, which lower()
    // and upper() read instead of the visible text.
    for (QComboBox* list : {cboVan, cboTm})
        for (const auto& [number, plain] : items)
            list->addItem(QString::fromStdString(number + "  " + plain),
                          QString::fromStdString(number));
    txtVan = new QLineEdit(this);
    txtTm = new QLineEdit(this);
    txtVan->setMaxLength(22);
    txtTm->setMaxLength(22);
    txtTekst = new QLineEdit(this);
    txtTekst->setMaxLength(50);
    txtOpslag = new QLineEdit(this);
    txtOpslag->setMaxLength(6);
    cmdAkkoord = new QPushButton("OK", this);
    cmdAnnuleer = new QPushButton("Annuleren", this);
    cmdAkkoord->setDefault(true);
    grid->addWidget(optItems, 0, 0);
    grid->addWidget(cboVan, 0, 1);
    grid->addWidget(new QLabel("T/m bestekspost:", this), 1, 0);
    grid->addWidget(cboTm, 1, 1);
    grid->addWidget(optTariffs, 2, 0);
    grid->addWidget(txtVan, 2, 1);
    grid->addWidget(new QLabel("T/m tarief:", this), 3, 0);
    grid->addWidget(txtTm, 3, 1);
    grid->addWidget(new QLabel("Omschrijving:", this), 4, 0);
    grid->addWidget(txtTekst, 4, 1);
    grid->addWidget(new QLabel("Opslagpercentage:", this), 5, 0);
    grid->addWidget(txtOpslag, 5, 1);
    grid->addWidget(cmdAkkoord, 6, 0);
    grid->addWidget(cmdAnnuleer, 6, 1);

    txtOpslag->setText(QString::fromStdString(comma(v.percentage)));
    // Type "2" is a range of tariffs; any other value is treated as a range of items.
    if (v.type == "2") {
        optTariffs->setChecked(true);
        txtVan->setText(QString::fromStdString(v.lower));
        txtTm->setText(QString::fromStdString(v.upper));
    } else {
        optItems->setChecked(true);
    }
    // For a tariff range an empty bound is passed, so neither list has a selection.
    preselect(cboVan, v.type == "2" ? std::string() : text::rtrim(v.lower));
    preselect(cboTm, v.type == "2" ? std::string() : text::rtrim(v.upper));
    enable_boxes();
    if (nieuw) {
        // A placeholder: `own_text` is not set here, so the first change of range or percentage
        // replaces it.
        txtTekst->setText("Opslag");
    } else {
        txtTekst->clear();
        zettekst();
        const std::string generated = box_text(txtTekst);
        // The text is generated from the stored values and compared with the stored description.
        // If that is the beginning of it, it counts as generated and keeps following the input; a
        // prefix is enough, so a shortened text still matches. Anything else is the user's own
        // wording and is put back.
        if (!generated.starts_with(text::rtrim(v.description))) {
            txtTekst->setText(QString::fromStdString(v.description));
            own_text = true;
        }
        txtOpslag->setFocus();
    }

    // Connected after the stored values are in place; otherwise selecting the lower bound would
    // overwrite the upper one.
    connect(optItems, &QRadioButton::toggled, this, [this] {
        enable_boxes();
        zettekst();
    });
    // A new lower bound also becomes the upper one, giving a range of one item that the user can
    // widen afterwards. zettekst() is called here too, as `cboTm` sends no signal when its index
    // stays the same.
    connect(cboVan, &QComboBox::currentIndexChanged, this, [this](int i) {
        cboTm->setCurrentIndex(i);
        zettekst();
    });
    connect(cboTm, &QComboBox::currentIndexChanged, this, [this] { zettekst(); });
    connect(txtVan, &QLineEdit::textEdited, this, [this](const QString& s) {
        txtTm->setText(s);
        zettekst();
    });
    connect(txtTm, &QLineEdit::textEdited, this, [this] { zettekst(); });
    connect(txtOpslag, &QLineEdit::textChanged, this, [this] { zettekst(); });
    // setText() does not raise textEdited, so text written by zettekst() is not taken for the
    // user's. Once set, the flag stays on for this dialog.
    connect(txtTekst, &QLineEdit::textEdited, this, [this] { own_text = true; });
    connect(cmdAkkoord, &QPushButton::clicked, this, [this] { akkoord(); });
    connect(cmdAnnuleer, &QPushButton::clicked, this, [this] {
        result_.reset();
        reject();
    });
}

void frmopslagelement::enable_boxes()
{
    const bool items = optItems->isChecked();
    cboVan->setEnabled(items);
    cboTm->setEnabled(items);
    txtVan->setEnabled(!items);
    txtTm->setEnabled(!items);
}

// With nothing selected the item data is empty and so is the result, which akkoord() refuses.
std::string frmopslagelement::lower() const
{
    if (optTariffs->isChecked()) return box_text(txtVan);
    return text::rtrim(cboVan->currentData().toString().toStdString());
}

std::string frmopslagelement::upper() const
{
    if (optTariffs->isChecked()) return box_text(txtTm);
    return text::rtrim(cboTm->currentData().toString().toStdString());
}

// Rounded to the one decimal that is displayed, so 12.34 counts as 12.3 in both the description
// and the result.
double frmopslagelement::percentage() const
{
    return text::round(text::typed_number(box_text(txtOpslag)), 1);
}

void frmopslagelement::zettekst()
{
    if (own_text) return;
    const std::string start = optTariffs->isChecked() ? "Opslag op tarief " : "Opslag op post ";
    // Equal bounds are named once: "Opslag op post 230100  5,0%" against "Opslag op post 230100
    // t/m 230300  5,0%".
    const std::string from = lower(), to = upper();
    std::string s = start + from;
    if (from != to) s += " t/m " + to;
    s += "  " + comma(percentage()) + "%";
    // The box holds 50 characters and setText() cuts at that. With two tariffs of 22 characters,
    // the 17 of the opening words, 22 and the 5 of " t/m " leave room for only 6 of the upper
    // bound.
    txtTekst->setText(QString::fromStdString(s));
}

// The checks run in order and the first that fails shows its message and returns false, leaving
// the dialog open with the input intact.
bool frmopslagelement::akkoord()
{
    const bool items = optItems->isChecked();
    const std::string description = box_text(txtTekst), from = lower(), to = upper();
    const auto refuse = [](const std::string& message) {
        xakkoord(message, title, 64);
        return false;
    };
    if (description.empty()) return refuse("De omschrijving is niet ingevuld.");
    if (items && (from.empty() || to.empty()))
        return refuse("Van bestekspost of t/m bestekspost is niet ingevuld.");
    // Comes before the range check, which would refuse this case as well but with a message about
    // a range.
    if (items && from == to && from == text::rtrim(item_))
        return refuse("Het is niet mogelijk om een opslagpercentage over een bestekspost aan "
                      "dezelfde bestekspost te koppelen");
    if (items) {
        // Padding to 7 gives the numbers equal width for the text comparison, bounds included: for
        // 230100 to 230300, item 230200 is refused and 230400 passes. Tariff ranges have no such
        // test.
        const std::string i = text::padr(item_, 7);
        if (i >= text::padr(from, 7) && i <= text::padr(to, 7))
            return refuse("Bestekspost " + text::rtrim(item_) + " ligt binnen de selectie van " +
                          from + " t/m " + to +
                          ".\rDit opslagelement kan niet aan deze post "
                          "gekoppeld worden.");
    }
    if (!items && (from.empty() || to.empty()))
        return refuse("Van tarief of t/m tarief is niet ingevuld.");
    // An element of 0 % is stored after the message: its amount stays 0.
    if (percentage() == 0) xakkoord("Het opslagpercentage is niet ingevuld.", title, 64);
    surcharge_element_values v;
    v.type = items ? "1" : "2";
    v.description = description;
    v.lower = from;
    v.upper = to;
    v.percentage = percentage();
    // Must be set before accept(), which ends the dialog that ask() is waiting for.
    result_ = v;
    accept();
    return true;
}

} // namespace tarnok
