#include "document/forms/frmreservekopie.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "app/shell/application.h"
#include "document/forms/dialog_support.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

namespace tarnok {

frmreservekopie::frmreservekopie(const std::string& path, bool working_copy_found,
                                 bool backup_found, QWidget* parent)
    : QDialog(dialog_owner(parent), Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                                        Qt::WindowCloseButtonHint)
{
    setObjectName("frmreservekopie");
    setWindowTitle(QString::fromUtf8("Bestek openen"));
    setModal(true);
    set_document_icon(*this);
    setFixedSize(420, 190);

    auto* pad = new QLabel(QString::fromStdString(path), this);
    pad->setObjectName("lblpad");
    pad->setGeometry(10, 10, 400, 16);
    auto* vraag =
        new QLabel(QString::fromUtf8(
                       "Dit bestand is niet juist afgesloten. Welk bestand moet geopend worden?"),
                   this);
    vraag->setObjectName("lblvraag");
    vraag->setWordWrap(true);
    vraag->setGeometry(10, 30, 400, 32);

    auto* group = new QGroupBox(this);
    group->setObjectName("optkeuze");
    group->setGeometry(10, 64, 400, 84);
    const char* const captions[] = {"De laatst geopende versie in de Temp-folder",
                                    "De reservekopie", "Het originele bestand"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
        options_[i]->setObjectName(QString("option%1").arg(i + 1));
        options_[i]->setGeometry(10, 8 + 24 * i, 380, 20);
    }
    options_[0]->setEnabled(working_copy_found);
    options_[1]->setEnabled(backup_found);
    options_[working_copy_found ? 0 : backup_found ? 1 : 2]->setChecked(true);

    doorgaan_ = new QPushButton(QString::fromUtf8("Doorgaan"), this);
    doorgaan_->setObjectName("cmddoorgaan");
    doorgaan_->resize(75, 23);
    doorgaan_->setDefault(true);
    setformfont(*this);
    setbuttons(*this, {doorgaan_});
    connect(doorgaan_, &QPushButton::clicked, this, [this] { done(keuze()); });
}

int frmreservekopie::ask(const std::string& path, bool working_copy_found, bool backup_found,
                         QWidget* parent)
{
    splashweg();
    frmreservekopie dialog(path, working_copy_found, backup_found, parent);
    const int result = dialog.exec();
    return result >= 1 && result <= 3 ? result : 3;
}

int frmreservekopie::keuze() const
{
    for (int i = 0; i < 3; ++i)
        if (options_[i]->isChecked()) return i + 1;
    return 3;
}

void frmreservekopie::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void frmreservekopie::reject() {}

void frmreservekopie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

} // namespace tarnok
