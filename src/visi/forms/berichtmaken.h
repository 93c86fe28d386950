#pragma once
// `berichtmaken`: the modal dialog in which the user composes the VISI message that
// carries the active document as its attachment, a reply in its transaction or the first
// message of a new one. Its editor control fills the linked elements from the value table
// and asks for the attachment, which the document window writes; the send tells the client
// the transaction the message was stored in, the cancel sets the client's `annuleren`.
// A send whose attachment was not written is refused and the dialog stays open.

#include "visi/koppelingen.h"
#include "visi/visi.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace visi_component {
class message_editor;
}

namespace tarnok {

// What the dialog reads of the program beside the client.
struct berichtmaken_env
{
    xbase::session* session = nullptr;
    std::filesystem::path data_folder;
    // The schema of the store's message types.
    std::filesystem::path schema;
    // The link dialog; by default `koppelen`.
    koppelen_dialog koppelen;
};

class berichtmaken : public QDialog
{
    Q_OBJECT
public:
    berichtmaken(visi& client, visi_document& window, const visi_message& m,
                 berichtmaken_env env, QWidget* parent = nullptr);
    ~berichtmaken() override;

    visi_component::message_editor* editor() const noexcept { return editor_; }
    QPushButton* send_button() const noexcept { return send_; }
    QLabel* hint() const noexcept { return hint_; }

    void reject() override;

private:
    void messageloaded();
    void savefile(const QString& file, const QString& name);
    void keypush(int key, const QString& id, const QString& name, const QString& type);
    void elementfocus(const QString& id, const QString& name, const QString& type);
    void versturen();

    class elements;
    visi& client_;
    visi_document& window_;
    visi_message m_;
    berichtmaken_env env_;
    visi_component::message_editor* editor_ = nullptr;
    std::unique_ptr<elements> elements_;
    QPushButton* send_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* hint_ = nullptr;
    bool attachment_written_ = false, attachment_asked_ = false;
};

} // namespace tarnok
