/*
 * Asks for a level and a number in a modal dialog with five radio options and a number field.
 * Checking an option runs `voorstel`, which limits the field to that level's digits and fills in
 * the number proposed from the document row. OK copies the field into `retvalue`, which `vraag`
 * returns once the modal loop ends.
 */
#include "content/forms/frmnieuwebepaling.h"

#include "app/dialogs/dialog_setup.h"
#include "content/provision_number.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarnok {

frmnieuwebepaling::frmnieuwebepaling(xbase::table& doc, bool notice, QWidget* parent)
    : QDialog(parent), doc_(doc), notice_(notice)
{
    setWindowTitle("Nieuwe bepaling");
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Toevoegen van een:", this));
    auto* group = new QGroupBox(this);
    auto* options = new QVBoxLayout(group);
    const char* captions[] = {"Hoofdstuk", "Paragraaf - 3 cijfers", "Paragraaf - 4 cijfers",
                              "Atikel", "Lid"};
    for (int i = 0; i < 5; ++i) {
        opgbepaling[std::size_t(i)] = new QRadioButton(captions[i], group);
        options->addWidget(opgbepaling[std::size_t(i)]);
        // Switching options toggles two buttons, the one going off and the one going on; only the
        // latter makes a proposal, with the options counted from 1.
        connect(opgbepaling[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) voorstel(i + 1);
        });
    }
    layout->addWidget(group);
    layout->addWidget(new QLabel("Nummer:", this));
    txtnummer = new QLineEdit(this);
    layout->addWidget(txtnummer);
    cmdok = new QPushButton("OK", this);
    cmdannuleren = new QPushButton("Annuleren", this);
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        retvalue = txtnummer->text().toStdString();
        accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, &QDialog::reject);
    if (doc_.get("indicatief").as_string().starts_with("0")) opgbepaling[1]->setEnabled(false);
    // Checking the button fires its handler at once, so `voorstel` runs here and needs `txtnummer`
    // to exist already.
    opgbepaling[std::size_t(provision_option(doc_) - 1)]->setChecked(true);
    setformfont(*this);
    // The buttons stand outside the layout, below the number.
    layout->addSpacing(cmdok->height() + 5);
    adjustSize();
    setbuttons(*this, {cmdannuleren, cmdok});
}

void frmnieuwebepaling::voorstel(int option)
{
    const int digits = provision_digits(option);
    txtnummer->setMaxLength(digits);
    // The pattern also accepts fewer digits or none, so OK can give a short or empty number.
    txtnummer->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("\\d{0,%1}").arg(digits)), txtnummer));
    txtnummer->setText(QString::fromStdString(provision_proposal(doc_, option, notice_)));
    txtnummer->setFocus();
}

std::string frmnieuwebepaling::vraag()
{
    // Clearing first keeps a number from an earlier OK from coming back after a cancel.
    retvalue.clear();
    exec();
    return retvalue;
}

} // namespace tarnok
