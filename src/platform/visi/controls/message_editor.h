#pragma once
// The message editor control `oBericht`: a message of the store's message type as fields
// (a value each) and tables (columns "0" to "9"), its subject and its file attachment.
// Sending asks for the attachment with `SaveFile` (the receiver writes the file to the
// path it names), then stores the message with the file through the component.
// Message types come from the component as XML that `message_type.xsd` describes; a type
// that does not validate loads nothing.

#include "platform/visi/helper.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class QFormLayout;
class QLineEdit;
class QTableWidget;

namespace visi_component {

class message_editor : public QWidget
{
    Q_OBJECT
public:
    // `schema`: the message types' schema file.
    message_editor(helper& component, std::filesystem::path schema, QWidget* parent = nullptr);

    // Loads the message type of a reply in `transaction_id` or of a new transaction and
    // raises `MessageLoaded` and `CheckSendButton`; false when the type could not be had.
    bool setmessage(bool reply, const std::string& transaction_id, bool read_only,
                    const std::string& action);
    void addfileattributes(const std::string& name, const std::string& value);
    void addfile(const std::string& name, const std::string& extension);
    void setsubject(const std::string& text);
    void addvalue(const std::string& element_type, const std::string& value);
    void cleartable(const std::string& element_type);
    // Column "0" starts a new row; the others fill the last one.
    void addtablevalue(const std::string& element_type, const std::string& column,
                       const std::string& value);
    bool iselementreadonly(const std::string& element_type) const;
    bool sendbuttonenabled() const;
    // The transaction the message was stored in; empty when none.
    std::string sendmessage();

    std::string subject() const;
    std::string value(const std::string& element_type) const;
    // Where `SaveFile` asks for the attachment.
    std::filesystem::path outbox() const { return outbox_.path().toStdString(); }

signals:
    void CloseMessagewindow(bool force_reload, const QString& transaction_id);
    void MessageLoaded();
    void CheckSendButton(bool enabled);
    void SaveFile(const QString& file, const QString& name);
    void ElementKeyPush(int key_code, const QString& id, const QString& name,
                        const QString& element_type);
    void ElementFocus(const QString& id, const QString& name, const QString& element_type);
    void ChooseTransaction(const QString& transaction_name, const QString& message_name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct element
    {
        std::string type, name;
        bool read_only = false;
        QLineEdit* field = nullptr;
        QTableWidget* table = nullptr;
    };
    void clear();
    element* find(const std::string& type);
    const element* find(const std::string& type) const;
    std::string message_xml(const std::string& file_base64) const;
    // The attachment's name with its extension.
    std::string stored_file_name() const;

    helper& component_;
    std::filesystem::path schema_;
    QFormLayout* form_ = nullptr;
    QLineEdit* subject_ = nullptr;
    std::vector<element> elements_;
    std::string transaction_, message_type_;
    bool reply_ = false, carries_file_ = false;
    std::string file_name_, file_extension_;
    std::vector<std::pair<std::string, std::string>> file_attributes_;
    QTemporaryDir outbox_;
};

} // namespace visi_component
