/*
 * Runs the dialog in which a message is filled in and stored. The editor control drives it through
 * signals: once loaded, the message gets its attachment and the values of the link rules; F3 in an
 * element lets the user pick a value; and storing it makes the editor ask for the attachment file.
 * `savefile` and `versturen` share two flags, by which the second learns whether the first wrote
 * the file. The result goes back through `client_`: `transnr` after a store, `annuleren` after a
 * cancel.
 */
#include "visi/forms/berichtmaken.h"

#include "app/procedures/questions.h"
#include "platform/text/date.h"
#include "platform/visi/controls/message_editor.h"
#include "visi/bijlage.h"
#include "visi/forms/koppelen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

// The message's elements as the link rules reach them.
class berichtmaken::elements : public visi_elements
{
public:
    // Holds plain references: editor and button are children of the dialog, which Qt deletes after
    // the dialog's own members, this adapter among them.
    elements(visi_component::message_editor& e, QPushButton& send) : e_(e), send_(send) {}
    void addvalue(const std::string& type, const std::string& v) override { e_.addvalue(type, v); }
    void cleartable(const std::string& type) override { e_.cleartable(type); }
    void addtablevalue(const std::string& type, const std::string& column,
                       const std::string& v) override
    {
        e_.addtablevalue(type, column, v);
    }
    bool iselementreadonly(const std::string& type) const override
    {
        return e_.iselementreadonly(type);
    }
    // Reads the button's state from the editor again, for use after values were filled in by code.
    void follow_send_button() override { send_.setEnabled(e_.sendbuttonenabled()); }

private:
    visi_component::message_editor& e_;
    QPushButton& send_;
};

berichtmaken::berichtmaken(visi& client, visi_document& window, const visi_message& m,
                           berichtmaken_env env, QWidget* parent)
    : QDialog(parent), client_(client), window_(window), m_(m), env_(std::move(env))
{
    setWindowTitle(QString::fromStdString(m.caption));
    // The built-in picker steps in only when the caller gave none, and it needs a session to look
    // things up in.
    if (!env_.koppelen && env_.session) {
        env_.koppelen = [this](const std::string& type, const std::string& name,
                               const std::string&) {
            return koppelen::ask(*env_.session, env_.data_folder, type, name, this);
        };
    }
    editor_ = new visi_component::message_editor(*client.visihelper(), env_.schema, this);
    send_ = new QPushButton("Opslaan", this);
    send_->setObjectName("cmdVersturen");
    send_->setEnabled(false);
    send_->setDefault(true);
    cancel_ = new QPushButton("Annuleren", this);
    cancel_->setObjectName("cmdAnnuleren");
    hint_ = new QLabel(this);
    hint_->setObjectName("lblHelp");
    hint_->hide();
    // Made before the signals are connected, because `messageloaded` dereferences it.
    elements_ = std::make_unique<elements>(*editor_, *send_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint_, 1);
    buttons->addWidget(send_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    using visi_component::message_editor;
    connect(editor_, &message_editor::CloseMessagewindow, this, [this] { accept(); });
    connect(editor_, &message_editor::MessageLoaded, this, &berichtmaken::messageloaded);
    connect(editor_, &message_editor::CheckSendButton, send_, &QPushButton::setEnabled);
    connect(editor_, &message_editor::SaveFile, this, &berichtmaken::savefile);
    connect(editor_, &message_editor::ElementKeyPush, this, &berichtmaken::keypush);
    connect(editor_, &message_editor::ElementFocus, this, &berichtmaken::elementfocus);
    connect(send_, &QPushButton::clicked, this, &berichtmaken::versturen);
    connect(cancel_, &QPushButton::clicked, this, &berichtmaken::reject);

    // Comes after the connections, so that signals raised while the message loads already find
    // their slots.
    editor_->setmessage(m.reply, m.transnr, false, "savefile");
    if (m.reply)
        send_->setEnabled(editor_->sendbuttonenabled());
    else
        editor_->setsubject({});
}

berichtmaken::~berichtmaken() = default;

void berichtmaken::messageloaded()
{
    if (!m_.attachment.empty()) {
        editor_->addfileattributes("documentsoort", "Tarnok-document");
        editor_->addfileattributes("datum", text::date::today().dmy());
        editor_->addfile(m_.attachment, m_.extension);
    }
    if (m_.nieuw && !m_.reply) editor_->setsubject({});
    // Without a session there are no link rules to apply, and the message keeps the values it was
    // loaded with.
    if (env_.session) vulbericht(*env_.session, env_.data_folder, *elements_);
}

void berichtmaken::savefile(const QString& file, const QString& name)
{
    // Set before the test below, so that a message of another kind, or a document window that is
    // gone, counts as asked but not written and `versturen` refuses.
    attachment_asked_ = true;
    attachment_written_ = false;
    if (m_.kind != "bst" || !window_.window) return;
    attachment_written_ = save_attachment(*window_.window, file.toStdString(), name.toStdString());
}

void berichtmaken::keypush(int key, const QString&, const QString& name, const QString& type)
{
    if (!env_.session) return;
    // The control reports the keyboard's key; the link rule knows F3 by its code 114.
    const int code = key == Qt::Key_F3 ? 114 : key;
    // Another user's hold on the link table is waited out with the window going on.
    bool busy = false;
    // `busy` pairs the cursor calls: waiting reported true, true, false sets the cursor once and
    // restores it once. Excluding user input keeps a key or click from starting a second pick
    // during the wait.
    const auto wait = [&busy](bool waiting) {
        if (waiting && !busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!waiting && busy) QGuiApplication::restoreOverrideCursor();
        busy = waiting;
        if (waiting) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Qualified, since the member function of the same name hides the free one.
    tarnok::keypush(code, name.toStdString(), type.toStdString(), m_.part, *env_.session,
                    env_.data_folder, *elements_, env_.koppelen, client_.koppelitem, wait);
}

void berichtmaken::elementfocus(const QString&, const QString& name, const QString& type)
{
    // Hidden first, so that the hint of the element left behind does not linger when the new one
    // has no value to choose.
    hint_->hide();
    if (!env_.session || !visikop_filled(*env_.session) || name.isEmpty() ||
        editor_->iselementreadonly(type.toStdString()))
        return;
    hint_->setText("Toets <F3> om de waarde van '" + name + "' te kiezen.");
    hint_->show();
}

void berichtmaken::versturen()
{
    // Cleared for each attempt, or a file written in an earlier try would vouch for this one.
    attachment_asked_ = attachment_written_ = false;
    const std::string stored = editor_->sendmessage();
    // A message for which no file was asked passes this test. Otherwise a missing file keeps the
    // dialog open and `transnr` unset.
    if (attachment_asked_ && !attachment_written_) {
        xakkoord("Het bestek is niet als bijlage opgeslagen; het bericht is niet verzonden.",
                 m_.caption, 48);
        return;
    }
    // Nothing was stored; the dialog stays open for another try.
    if (stored.empty()) return;
    client_.transnr = stored;
    accept();
}

// Also reached by Escape and by closing the window, as QDialog routes both through `reject`, so
// they count as a cancel too.
void berichtmaken::reject()
{
    client_.annuleren = true;
    QDialog::reject();
}

} // namespace tarnok
