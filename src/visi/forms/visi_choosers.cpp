/*
 * Builds three modal dialogs that record the user's choice in the shared client. In openen and
 * transacties a click in the transactions control stores the transaction and message number in the
 * client and fetches the document, and the client's fout then decides whether the button is
 * enabled. openen goes on to open that document, transacties hands the choice to its callback, and
 * projectkiezen writes the chosen project's id and name. Each dialog is accepted only when its
 * step succeeded, so a failure leaves it open for another choice.
 */
#include "visi/forms/visi_choosers.h"

#include "platform/text/strings.h"
#include "platform/visi/controls/transactions.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnok {

std::string visi_message_number(const std::string& message_id)
{
    // "msg_12" gives "12", and an id without the prefix, such as "12", comes back unchanged.
    return text::left(message_id, 4) == "msg_" ? message_id.substr(4) : message_id;
}

namespace {

// The clicked transaction's document file fetched as a check; whether it was had.
bool fetched(visi& client, const QString& transaction, const QString& message)
{
    // bestandophalen takes no arguments, so the choice is put in the client first. Both numbers
    // stay set when the fetch fails; only fout tells the difference.
    client.transnr = transaction.toStdString();
    client.messnr = visi_message_number(message.toStdString());
    client.bestandophalen();
    return client.fout.empty();
}

} // namespace

openen::openen(visi& client, std::function<bool()> open_other, QWidget* parent)
    : QDialog(parent), client_(client), open_other_(std::move(open_other))
{
    setWindowTitle("Kies een besteksbestand");
    // The control works on the client's helper object, so visihelper must already yield one here,
    // and the client must outlive the dialog.
    control_ = new visi_component::transactions(*client.visihelper(), this);
    open_ = new QPushButton("Openen", this);
    open_->setDefault(true);
    open_->setEnabled(false);
    auto* cancel = new QPushButton("Annuleren", this);
    other_ = new QLabel("<a href=\"#\" style=\"text-decoration:none\">Andere bestandsformaten...</a>",
                        this);
    other_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The link is empty when the pointer leaves the label. Only the underline changes between the
    // two texts, so it appears just while hovering.
    connect(other_, &QLabel::linkHovered, this, [this](const QString& link) {
        other_->setText(link.isEmpty()
                            ? "<a href=\"#\" style=\"text-decoration:none\">Andere bestandsformaten...</a>"
                            : "<a href=\"#\">Andere bestandsformaten...</a>");
    });
    connect(other_, &QLabel::linkActivated, this, &openen::other_clicked);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(other_, 1);
    buttons->addWidget(open_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(control_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    connect(control_, &visi_component::transactions::ClickTransaction, this,
            [this](const QString& id, const QString& message, const QString&) {
                // The button follows the latest click: a failed fetch disables it again after an
                // earlier success.
                open_->setEnabled(fetched(client_, id, message));
            });
    connect(open_, &QPushButton::clicked, this, &openen::openen_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The control is filled last, when its handlers are connected.
    control_->updateview("openfile", "trProject");
}

void openen::openen_clicked()
{
    // The method is public and can be called without a click, so it checks for a transaction
    // itself.
    if (client_.transnr.empty()) return;
    client_.openbestand();
    // After an error the dialog stays open and another transaction can be picked.
    if (client_.fout.empty()) accept();
}

void openen::other_clicked()
{
    // An unset callback does nothing, and an open that returns false keeps this dialog in place.
    if (open_other_ && open_other_()) accept();
}

transacties::transacties(visi& client, const std::string& mode,
                         std::function<bool(bool, const std::string&)> editor, QWidget* parent)
    : QDialog(parent), onderdeel(mode), client_(client), store_(std::move(editor))
{
    client_.projectopenen(client_.projectid); // an error here is not shown
    control_ = new visi_component::transactions(*client.visihelper(), this);
    nieuw_ = new QPushButton("Opnemen als nieuw document...", this);
    nieuw_->setObjectName("cmdNieuw");
    antwoord_ = new QPushButton("Opnemen bij een bestaand document...", this);
    antwoord_->setObjectName("cmdAntwoord");
    // Only the reply needs an existing transaction; the button for a new document works from the
    // start.
    antwoord_->setEnabled(false);
    auto* cancel = new QPushButton("Annuleren", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(nieuw_);
    buttons->addWidget(antwoord_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(control_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    connect(control_, &visi_component::transactions::ClickTransaction, this,
            [this](const QString& id, const QString& message, const QString&) {
                // The dialog keeps its own copy of the id for the reply. It is set even when the
                // fetch fails, but the reply button is then disabled.
                transnr = id.toStdString();
                antwoord_->setEnabled(fetched(client_, id, message));
            });
    // An empty id turns the call into that of a new message, so the callback never gets a reply
    // without a transaction.
    connect(antwoord_, &QPushButton::clicked, this, [this] { store(!transnr.empty(), transnr); });
    // A new document ignores a transaction clicked earlier: the callback gets false and an empty
    // id.
    connect(nieuw_, &QPushButton::clicked, this, [this] { store(false, {}); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    control_->updateview("openfile", "trProject");
}

void transacties::store(bool reply, const std::string& transaction)
{
    if (store_ && store_(reply, transaction)) accept();
}

projectkiezen::projectkiezen(visi& client, xbase::session& s, QWidget* parent)
    : QDialog(parent), client_(client)
{
    setWindowTitle("VISI-Project kiezen");
    list_ = new QTreeWidget(this);
    list_->setHeaderLabels({"Naam"});
    list_->setRootIsDecorated(false);
    // The project list is requested before visiproj is looked up. If the table is not found, the
    // list stays empty.
    client_.projectenlijst();
    if (xbase::table* t = s.find("visiproj"))
        for (t->go_top(); !t->eof(); t->skip(1)) {
            auto* item = new QTreeWidgetItem(
                list_, {QString::fromStdString(text::rtrim(t->get("naam").as_string()))});
            // The name is shown and the id travels along as item data; choose reads both back from
            // the row.
            item->setData(0, Qt::UserRole,
                          QString::fromStdString(text::rtrim(t->get("id").as_string())));
        }
    // With the first project selected, the default button can open it at once.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("Openen", QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton("Annuleren", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &projectkiezen::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &projectkiezen::choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

void projectkiezen::choose()
{
    const QTreeWidgetItem* item = list_->currentItem();
    // With an empty list there is no current row, so the dialog stays open and the client's
    // project is unchanged.
    if (!item) return;
    client_.projectid = item->data(0, Qt::UserRole).toString().toStdString();
    client_.projectnaam = item->text(0).toStdString();
    accept();
}

} // namespace tarnok
