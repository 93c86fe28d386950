/*
 * Asks for a short and a long description and returns them as one string, joined by a carriage
 * return. `open` checks the permission, builds the dialog and runs `vraag`, which waits for the
 * button handlers to set `result_`.
 */
#include "admin/forms/frmtabname.h"

#include "app/dialogs/dialog_setup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarnok {

frmtabname::frmtabname(const std::string& name, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("Nieuw tabblad");
    auto* g = new QGridLayout(this);
    txtKort = new QLineEdit(this);
    // The limit is set before the text is filled in, so a longer name is cut: of 20 characters, 15
    // stay.
    txtKort->setMaxLength(15);
    txtLang = new QLineEdit(this);
    txtLang->setMaxLength(40);
    txtLang->setMinimumWidth(300);
    g->addWidget(new QLabel("Omschrijving kort:", this), 0, 0);
    g->addWidget(txtKort, 0, 1);
    g->addWidget(new QLabel("Omschrijving lang:", this), 1, 0);
    g->addWidget(txtLang, 1, 1);
    g->setRowMinimumHeight(2, 40);
    // "Wk\rWeek" splits into "Wk" and "Week"; a name without a carriage return goes to the long
    // field as a whole.
    const std::size_t cr = name.find('\r');
    if (cr == std::string::npos) {
        txtLang->setText(QString::fromStdString(name));
    } else {
        txtKort->setText(QString::fromStdString(name.substr(0, cr)));
        txtLang->setText(QString::fromStdString(name.substr(cr + 1)));
    }
    cmdOK = new QPushButton("OK", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Two empty fields still give "\r", so this answer differs from the empty one of a cancel.
        result_ = txtKort->text().toStdString() + "\r" + txtLang->text().toStdString();
        accept();
    });
    connect(cmdAnnuleren, &QPushButton::clicked, this, [this] {
        result_.clear();
        reject();
    });
    setformfont(*this);
    adjustSize();
    setbuttons(*this, {cmdAnnuleren, cmdOK});
}

std::string frmtabname::vraag()
{
    result_.clear();
    exec();
    return result_;
}

std::string frmtabname::open(const std::string& name, const std::function<bool()>& may_open,
                             QWidget* parent)
{
    // An empty function counts as permission.
    if (may_open && !may_open()) return {};
    frmtabname d(name, parent);
    return d.vraag();
}

} // namespace tarnok
