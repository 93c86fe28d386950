#include "app/dialogs/login_dialog.h"

#include "app/dialogs/dialog_setup.h"
#include "app/shell/application.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace tarnok {

namespace {

QWidget* owner(QWidget* parent)
{
    if (parent) return parent;
    return oapp ? &oapp->mainwindow() : nullptr;
}

// The service's promotion; the contact lines are ours to choose.
const char* const promotion_text =
    "Met de actuele kostengegevens van de uitgever haalt u de risico's uit uw begroting.\n"
    "Gegevens vindt u eenvoudig en de koppeling met het programma is snel in gebruik.\n"
    "Vul hier uw login-gegevens in om de bibliotheek te openen of ga voor meer informatie "
    "naar:\n"
    "Bouwdata Online, klantenservice\n"
    "Telefoon 020 - 000 00 00\n"
    "www.bouwdata-online.example";

} // namespace

login_dialog::login_dialog(const ui::login_request& request, QWidget* parent)
    : QDialog(owner(parent), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(request.promotion ? "frmreedinloggen" : "frmdrawinloggen");
    setWindowTitle(QString::fromStdString(request.caption));
    setModal(true);
    if (!request.icon_file.empty())
        setWindowIcon(QIcon(QString::fromStdString(request.icon_file)));
    else if (oapp)
        setWindowIcon(oapp->mainwindow().windowIcon());

    int top = 10;
    if (request.promotion) {
        promotion_ = new QPlainTextEdit(QString::fromUtf8(promotion_text), this);
        promotion_->setObjectName("txtpromotie");
        promotion_->setReadOnly(true);
        promotion_->setGeometry(10, top, 380, 96);
        promotion_->installEventFilter(this);
        top += 106;
    }
    auto* name_label = new QLabel(QString::fromUtf8("Inlognaam:"), this);
    name_label->setGeometry(10, top + 3, 90, 16);
    naam_ = new QLineEdit(QString::fromStdString(request.name), this);
    naam_->setObjectName("txtinlognaam");
    naam_->setGeometry(100, top, 190, 21);
    // Every caller splits the answer at the first "|".
    naam_->setValidator(new QRegularExpressionValidator(QRegularExpression("[^|]*"), naam_));
    auto* password_label = new QLabel(QString::fromUtf8("Wachtwoord:"), this);
    password_label->setGeometry(10, top + 31, 90, 16);
    wachtwoord_ = new QLineEdit(QString::fromStdString(request.password), this);
    wachtwoord_->setObjectName("txtwachtwoord");
    wachtwoord_->setEchoMode(QLineEdit::Password);
    wachtwoord_->setGeometry(100, top + 28, 190, 21);
    for (QLineEdit* e : {naam_, wachtwoord_})
        e->installEventFilter(this);
    setFixedSize(request.promotion ? 400 : 300, top + 90);

    ok_ = new QPushButton(QString::fromUtf8("OK"), this);
    ok_->setObjectName("cmdok");
    ok_->setDefault(true);
    annuleren_ = new QPushButton(QString::fromUtf8("Annuleren"), this);
    annuleren_->setObjectName("cmdannuleren");
    for (QPushButton* b : {ok_, annuleren_})
        b->resize(75, 23);
    setformfont(*this);
    setbuttons(*this, {annuleren_, ok_});
    setTabOrder(naam_, wachtwoord_);
    setTabOrder(wachtwoord_, ok_);
    setTabOrder(ok_, annuleren_);

    connect(ok_, &QPushButton::clicked, this, [this] {
        answer_ = ui::login_answer{naam_->text().toStdString(), wachtwoord_->text().toStdString()};
        accept();
    });
    connect(annuleren_, &QPushButton::clicked, this, &QDialog::reject);
    (request.name.empty() ? naam_ : wachtwoord_)->setFocus();
}

std::optional<ui::login_answer> login_dialog::ask(const ui::login_request& request)
{
    login_dialog dialog(request);
    dialog.exec();
    return dialog.answer();
}

bool login_dialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == promotion_) {
            // The promotion is read, not entered.
            QTimer::singleShot(0, naam_, [this] { naam_->setFocus(); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // After the focus has settled, or the click that brought it places the caret.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void login_dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

} // namespace tarnok
