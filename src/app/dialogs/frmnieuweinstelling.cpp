#include "app/dialogs/frmnieuweinstelling.h"

#include "app/dialogs/dialog_setup.h"
#include "app/shell/application.h"
#include "platform/text/strings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace tarnok {

namespace {

QWidget* owner(QWidget* parent)
{
    if (parent) return parent;
    return oapp ? &oapp->mainwindow() : nullptr;
}

} // namespace

frmnieuweinstelling::frmnieuweinstelling(QWidget* parent)
    : QDialog(owner(parent), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowCloseButtonHint)
{
    setObjectName("frmnieuweinstelling");
    setWindowTitle(QString::fromUtf8("Nieuwe instelling"));
    setModal(true);
    if (oapp) setWindowIcon(oapp->mainwindow().windowIcon());
    setFixedSize(300, 100);

    label_ = new QLabel(QString::fromUtf8("Naam nieuwe instelling:"), this);
    label_->setObjectName("lblnaam");
    label_->setGeometry(10, 10, 280, 16);
    text_ = new QLineEdit(this);
    text_->setObjectName("txtnaam");
    text_->setGeometry(10, 30, 280, 21);
    text_->installEventFilter(this);
    ok_ = new QPushButton(QString::fromUtf8("OK"), this);
    ok_->setObjectName("cmdok");
    annuleren_ = new QPushButton(QString::fromUtf8("Annuleren"), this);
    annuleren_->setObjectName("cmdannuleren");
    for (QPushButton* b : {ok_, annuleren_})
        b->resize(75, 23);

    setformfont(*this);
    setbuttons(*this, {annuleren_, ok_});
    setTabOrder(text_, ok_);
    setTabOrder(ok_, annuleren_);

    connect(ok_, &QPushButton::clicked, this, [this] {
        naam_ = text::alltrim(text::chrtran(text_->text().toStdString(), ",", ""));
        accept();
    });
    connect(annuleren_, &QPushButton::clicked, this, &QDialog::reject);
    text_->setFocus();
}

std::string frmnieuweinstelling::ask(QWidget* parent)
{
    frmnieuweinstelling dialog(parent);
    dialog.exec();
    return dialog.naam();
}

bool frmnieuweinstelling::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmnieuweinstelling::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

} // namespace tarnok
