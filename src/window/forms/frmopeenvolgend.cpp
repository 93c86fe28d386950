/*
 * Asks for the range to number and gives it back as one string. The OK handler folds the two radio
 * buttons and the text field into `result_`, the cancel handler empties it, and `vraag` clears it
 * before it runs the dialog.
 */
#include "window/forms/frmopeenvolgend.h"

#include "app/dialogs/dialog_setup.h"
#include "platform/text/strings.h"
#include "window/forms/form_buttons_p.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

frmopeenvolgend::frmopeenvolgend(const std::string& prefix, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Opeenvolgend nummeren");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    optalle = new QRadioButton("Alle besteksposten", this);
    optonder = new QRadioButton("Opeenvolgend nummeren van de besteksposten onder:", this);
    optonder->setChecked(true);
    txtprefix = new QLineEdit(QString::fromStdString(prefix), this);
    txtprefix->selectAll();
    layout->addWidget(optalle);
    layout->addWidget(optonder);
    layout->addWidget(txtprefix);
    forms::ok_and_cancel(*this, *layout, cmdok, cmdannuleren);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        // With `optalle` on, text typed in the field is ignored; otherwise " 21.3 " gives "21.3".
        result_ = optalle->isChecked() ? "-1" : text::alltrim(txtprefix->text().toStdString());
        accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, [this] {
        result_.clear();
        reject();
    });
    setformfont(*this);
    adjustSize();
    setbuttons(*this, {cmdannuleren, cmdok});
}

std::string frmopeenvolgend::vraag()
{
    result_.clear();
    exec();
    return result_;
}

} // namespace tarnok
