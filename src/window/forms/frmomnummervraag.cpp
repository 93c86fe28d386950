/*
 * Asks what to do with a number and hands back the choice as an int. The constructor builds one of
 * two variants of the form, and the two buttons' handlers write `result_` before they end the
 * dialog. `vraag` clears `result_`, runs the dialog and reads it back, so the same object can be
 * asked again.
 */
#include "window/forms/frmomnummervraag.h"

#include "app/dialogs/dialog_setup.h"
#include "window/forms/form_buttons_p.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

frmomnummervraag::frmomnummervraag(const std::string& question, const std::string& action,
                                   QWidget* parent)
    : QDialog(parent)
{
    // Another action, the empty default included, gives the move or copy variant; there
    // `lbltoelichting` stays null, so test it before use.
    const bool new_item = action == "nieuwepost";
    setWindowTitle(
        QString::fromStdString(new_item ? "Nieuwe bestekspost toevoegen" : "Omnummeren"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblvraag = new QLabel(QString::fromStdString(question), this);
    layout->addWidget(lblvraag);
    if (new_item) {
        lbltoelichting = new QLabel(
            QString::fromStdString(question + " De nieuwe post invoegen en onderliggende posten "
                                              "omnummeren, of de bestaande post overschrijven?"),
            this);
        lbltoelichting->setWordWrap(true);
        layout->addWidget(lbltoelichting);
    }
    auto* group = new QGroupBox(this);
    auto* options = new QVBoxLayout(group);
    optkeuze1 = new QRadioButton(new_item ? "Invoegen" : "Verplaatsen", group);
    optkeuze2 =
        new QRadioButton(new_item ? "Overschrijven" : QString::fromUtf8("Kopiëren"), group);
    optkeuze1->setChecked(true);
    options->addWidget(optkeuze1);
    options->addWidget(optkeuze2);
    layout->addWidget(group);
    forms::ok_and_cancel(*this, *layout, cmdok, cmdannuleren);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        // The value must be set before `accept`, since `vraag` returns it as soon as `exec` ends.
        result_ = optkeuze2->isChecked() ? 2 : 1;
        accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, [this] {
        result_ = 3;
        reject();
    });
    setformfont(*this);
    adjustSize();
    setbuttons(*this, {cmdannuleren, cmdok});
}

int frmomnummervraag::vraag()
{
    result_ = 0;
    exec();
    return result_;
}

} // namespace tarnok
