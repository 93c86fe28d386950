/*
 * Builds a form from a message type's XML and turns the filled form back into message XML for the
 * component. `setmessage` comes first: it empties the form, the file name and the file attributes,
 * so values, table cells and the attachment have to be added after it. `elements_` ties each type
 * name to its widget; the setters, the event filter and `message_xml` all go through it.
 * `sendbuttonenabled` is the single test for whether a message can go, used both for the
 * `CheckSendButton` signal and at the start of `sendmessage`.
 */
#include "platform/visi/controls/message_editor.h"

#include "platform/xml/document.h"
#include "platform/xml/schema.h"

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace visi_component {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Columns are addressed by one digit, "0" to "9", hence ten.
constexpr int table_columns = 10;

} // namespace

message_editor::message_editor(helper& component, std::filesystem::path schema, QWidget* parent)
    : QWidget(parent), component_(component), schema_(std::move(schema))
{
    setObjectName("oBericht");
    form_ = new QFormLayout(this);
    subject_ = new QLineEdit(this);
    subject_->setObjectName("txtOnderwerp");
    form_->addRow("Onderwerp:", subject_);
    connect(subject_, &QLineEdit::textChanged, this,
            [this] { emit CheckSendButton(sendbuttonenabled()); });
}

void message_editor::clear()
{
    // Row 0 is the subject row from the constructor and stays. `removeRow` deletes the widgets of
    // the others, which leaves the pointers in `elements_` dangling until it is cleared as well.
    while (form_->rowCount() > 1)
        form_->removeRow(1);
    elements_.clear();
    file_name_.clear();
    file_extension_.clear();
    file_attributes_.clear();
    // Emptying a filled subject fires `textChanged`, so `CheckSendButton` can go out here in the
    // middle of a load. It then says false, since the file name and the subject are both empty by
    // now; `setmessage` sends the final state at its end.
    subject_->clear();
}

bool message_editor::setmessage(bool reply, const std::string& transaction_id, bool read_only,
                                const std::string& action)
{
    clear();
    // Decides what unlocks sending: the file name for "savefile", the subject for any other
    // action.
    carries_file_ = action == "savefile";
    reply_ = reply;
    // An id passed for a new message is dropped; `message_xml` writes a `transaction` element only
    // when this is not empty.
    transaction_ = reply ? transaction_id : std::string();
    message_type_ = reply ? "BestekAntwoord" : "BestekVerzenden";
    const auto answer = component_.berichttype(message_type_);
    if (!answer) return false;
    std::optional<xml::document> doc;
    try {
        doc = xml::document::parse_text(*answer, {.drop_blank_text = true});
    } catch (const std::exception&) {
        return false;
    }
    // Checked before the first widget is made, so a type that does not validate leaves just the
    // subject row.
    if (!xml::validate(*doc, schema_).valid()) return false;
    for (const xml::node& e : doc->root().elements("element")) {
        element el;
        el.type = e.attribute("type").value_or("");
        el.name = e.attribute("name").value_or(el.type);
        // The caller can lock the whole message, but cannot unlock an element that the type marks
        // as read-only.
        el.read_only = read_only || e.attribute("readonly").value_or("false") == "true";
        QWidget* w = nullptr;
        if (e.attribute("table").value_or("false") == "true") {
            // Starts without rows; `addtablevalue` creates them.
            el.table = new QTableWidget(0, table_columns, this);
            el.table->setEditTriggers(el.read_only ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::AllEditTriggers);
            w = el.table;
        } else {
            el.field = new QLineEdit(q(e.attribute("value").value_or("")), this);
            el.field->setReadOnly(el.read_only);
            w = el.field;
        }
        w->setObjectName(q(el.type));
        w->installEventFilter(this);
        form_->addRow(q(el.name + ":"), w);
        elements_.push_back(el);
    }
    // A new message keeps its empty subject, so without a file to carry it cannot be sent until
    // someone supplies one.
    if (reply) subject_->setText(q(doc->root().attribute("subject").value_or("")));
    emit MessageLoaded();
    emit CheckSendButton(sendbuttonenabled());
    return true;
}

// Returns the first element of the type if several share it, or null. The pointer leads into
// `elements_` and is void once `setmessage` rebuilds that vector.
message_editor::element* message_editor::find(const std::string& type)
{
    for (element& e : elements_)
        if (e.type == type) return &e;
    return nullptr;
}

const message_editor::element* message_editor::find(const std::string& type) const
{
    // The other overload changes nothing, so the cast merely saves a second copy of the loop.
    return const_cast<message_editor*>(this)->find(type);
}

// Attributes are appended, so a repeated name is sent twice, and they go out only if `addfile` has
// named a file.
void message_editor::addfileattributes(const std::string& name, const std::string& value)
{
    file_attributes_.emplace_back(name, value);
}

void message_editor::addfile(const std::string& name, const std::string& extension)
{
    file_name_ = name;
    file_extension_ = extension;
    emit CheckSendButton(sendbuttonenabled());
}

void message_editor::setsubject(const std::string& text)
{
    subject_->setText(q(text));
}

std::string message_editor::subject() const
{
    return subject_->text().toStdString();
}

void message_editor::addvalue(const std::string& element_type, const std::string& value)
{
    // An unknown type, or one shown as a table, is passed over silently.
    if (element* e = find(element_type); e && e->field) e->field->setText(q(value));
}

std::string message_editor::value(const std::string& element_type) const
{
    const element* e = find(element_type);
    // Empty can mean an empty field, a table or an unknown type; the caller cannot tell these
    // apart.
    return e && e->field ? e->field->text().toStdString() : std::string();
}

void message_editor::cleartable(const std::string& element_type)
{
    if (element* e = find(element_type); e && e->table) e->table->setRowCount(0);
}

void message_editor::addtablevalue(const std::string& element_type, const std::string& column,
                                   const std::string& value)
{
    element* e = find(element_type);
    // Exactly one digit gets through, so "10" is ignored and the subtraction below stays within 0
    // to 9.
    if (!e || !e->table || column.size() != 1 || column[0] < '0' || column[0] > '9') return;
    QTableWidget& t = *e->table;
    // Columns "0", "1", "0" in that order give two rows: two cells in the first, one in the
    // second. Any other column on an empty table also starts a row, as there is no last one to
    // fill.
    if (column == "0" || t.rowCount() == 0) t.insertRow(t.rowCount());
    t.setItem(t.rowCount() - 1, column[0] - '0', new QTableWidgetItem(q(value)));
}

bool message_editor::iselementreadonly(const std::string& element_type) const
{
    const element* e = find(element_type);
    // An unknown type counts as read-only.
    return !e || e->read_only;
}

std::string message_editor::stored_file_name() const
{
    const QString name = q(file_name_);
    const QString extension = q(file_extension_);
    // The extension is appended as given, so it has to bring its own dot: "plan" with ".pdf"
    // becomes "plan.pdf", while "plan.PDF" stays as it is.
    return (name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension).toStdString();
}

// `message_type_` is empty until `setmessage` has run, so nothing can be sent before that. A
// subject of spaces alone counts as empty.
bool message_editor::sendbuttonenabled() const
{
    // A message without a document goes once it has a subject: the transaction's name.
    return !message_type_.empty() &&
           (carries_file_ ? !file_name_.empty() : !subject_->text().trimmed().isEmpty());
}

std::string message_editor::message_xml(const std::string& file_base64) const
{
    xml::document doc = xml::document::create("message");
    xml::node root = doc.root();
    root.set_attribute("type", message_type_);
    if (!transaction_.empty()) root.append_element("transaction").append_text(transaction_);
    root.append_element("subject").append_text(subject());
    for (const element& e : elements_) {
        if (e.field) {
            xml::node v = root.append_element("value");
            v.set_attribute("type", e.type);
            v.append_text(e.field->text().toStdString());
            continue;
        }
        xml::node t = root.append_element("table");
        t.set_attribute("type", e.type);
        for (int r = 0; r < e.table->rowCount(); ++r) {
            xml::node row = t.append_element("row");
            // Cells that were never set are null and left out; `n` keeps the position of the rest.
            // A row with only cells 0 and 3 gives two `column` elements, with `n` 0 and 3.
            for (int c = 0; c < table_columns; ++c)
                if (const QTableWidgetItem* cell = e.table->item(r, c)) {
                    xml::node col = row.append_element("column");
                    col.set_attribute("n", std::to_string(c));
                    col.append_text(cell->text().toStdString());
                }
        }
    }
    if (!file_name_.empty()) {
        xml::node f = root.append_element("file");
        f.set_attribute("name", stored_file_name());
        for (const auto& [name, value] : file_attributes_) {
            xml::node a = f.append_element("attribute");
            a.set_attribute("name", name);
            a.set_attribute("value", value);
        }
        f.append_element("content").append_text(file_base64);
    }
    return doc.serialise_without_declaration();
}

std::string message_editor::sendmessage()
{
    if (!sendbuttonenabled()) return {};
    std::string content;
    if (!file_name_.empty()) {
        const QString path = outbox_.filePath(q(stored_file_name()));
        // Removes what an earlier send left under this name, so that a file found below was
        // written in answer to this signal.
        QFile::remove(path);
        // The file is read as soon as the signal returns, so the receiver must finish writing
        // within its slot; a queued connection would come too late.
        emit SaveFile(path, q(file_name_));
        QFile file(path);
        // No file from the receiver means no message: nothing is sent and the result is empty.
        if (!file.open(QIODevice::ReadOnly)) return {};
        content = file.readAll().toBase64().toStdString();
    }
    // A failed call and an empty answer both come out as an empty string.
    return component_.berichtverzenden(message_xml(content)).value_or(std::string());
}

bool message_editor::eventFilter(QObject* watched, QEvent* event)
{
    for (const element& e : elements_) {
        // `setmessage` gives each element either a field or a table, so one of the two pointers is
        // set.
        QWidget* w = e.field ? static_cast<QWidget*>(e.field) : e.table;
        if (w != watched) continue;
        if (event->type() == QEvent::FocusIn)
            emit ElementFocus(q(e.type), q(e.name), q(e.type));
        else if (event->type() == QEvent::KeyPress)
            emit ElementKeyPush(static_cast<QKeyEvent*>(event)->key(), q(e.type), q(e.name),
                                q(e.type));
        break;
    }
    // Keys and focus changes are only reported; the event still goes on to the widget.
    return QWidget::eventFilter(watched, event);
}

} // namespace visi_component
