/*
 * Lists the component's transactions with their messages as child rows and opens reports as
 * further tabs. Item data on column 0 carries what the signals need, so clicks are answered
 * without a call to the component. `updateview` remembers its mode, filter and colour, and
 * `refreshtransactions` replays them, also after `newtransaction` has stored a message. `clicked_`
 * links a click to a later `print`; it points at an item the list owns and lasts only until the
 * next `updateview`.
 */
#include "platform/visi/controls/transactions.h"

#include "platform/visi/controls/message_editor.h"
#include "platform/xml/document.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace visi_component {

namespace {

// Transaction rows set the first two roles and message rows all four, so an empty `message_role`
// marks a transaction row.
enum role { id_role = Qt::UserRole, type_role, message_role, file_role };

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string child_text(const xml::node& n, std::string_view name)
{
    const auto c = n.child(name);
    return c ? c->text() : std::string();
}

// Folds a failed call and an answer that does not parse into the same empty result.
std::optional<xml::document> parsed(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    try {
        return xml::document::parse_text(*text, {.drop_blank_text = true});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The text of an item and the items below it, indented by level.
void describe(const QTreeWidgetItem* item, int level, std::string& out)
{
    // Four spaces a level: a transaction printed at level 0 has its messages indented by four.
    out += std::string(static_cast<std::size_t>(level) * 4, ' ');
    for (int c = 0; c < item->columnCount(); ++c)
        out += (c ? "\t" : "") + item->text(c).toStdString();
    out += "\n";
    for (int i = 0; i < item->childCount(); ++i)
        describe(item->child(i), level + 1, out);
}

} // namespace

transactions::transactions(helper& component, QWidget* parent)
    : QWidget(parent), component_(component)
{
    setObjectName("visiTransactions");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    list_ = new QTreeWidget(tabs_);
    list_->setObjectName("lstTransacties");
    list_->setHeaderLabels({"Transactie", "Soort"});
    // The list must stay tab 0: `report_count`, `report` and `closetabs` take every later tab for
    // a report.
    tabs_->addTab(list_, "Transacties");
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { clicked(i); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { double_clicked(i); });
}

bool transactions::updateview(const std::string& mode, const std::string& filter,
                              const QColor& back_colour)
{
    mode_ = mode;
    filter_ = filter;
    colour_ = back_colour;
    // `clear()` deletes the item this points to, so it must not outlive the rows.
    clicked_ = nullptr;
    list_->clear();
    // The default colour is invalid and leaves the palette as it was.
    if (back_colour.isValid()) {
        QPalette p = list_->palette();
        p.setColor(QPalette::Base, back_colour);
        list_->setPalette(p);
    }
    if (mode.empty()) return true;
    // The filter counts only in "openfile" mode; other modes send an empty one.
    const auto doc = parsed(component_.transacties(mode == "openfile" ? filter : std::string()));
    if (!doc) return false;
    for (const xml::node& t : doc->root().elements("transaction")) {
        auto* item =
            new QTreeWidgetItem(list_, {q(child_text(t, "name")), q(child_text(t, "type"))});
        item->setData(0, id_role, q(child_text(t, "id")));
        item->setData(0, type_role, q(child_text(t, "type")));
        for (const xml::node& m : t.elements("message")) {
            auto* message = new QTreeWidgetItem(item, {q(child_text(m, "name"))});
            // Repeats the transaction's id and type on the message row, so `clicked` reads both
            // the same way from either kind of row.
            message->setData(0, id_role, item->data(0, id_role));
            message->setData(0, type_role, item->data(0, type_role));
            message->setData(0, message_role, q(child_text(m, "messnr")));
            message->setData(0, file_role, q(child_text(m, "file")));
        }
    }
    list_->expandAll();
    return true;
}

void transactions::clicked(QTreeWidgetItem* item)
{
    clicked_ = item;
    // Message number "7" gives the id "msg_7"; a transaction without messages gives an empty id.
    QString number = item->data(0, message_role).toString();
    // A transaction's own row stands for its last message.
    if (number.isEmpty() && item->childCount() > 0)
        number = item->child(item->childCount() - 1)->data(0, message_role).toString();
    emit ClickTransaction(item->data(0, id_role).toString(),
                          number.isEmpty() ? QString() : "msg_" + number,
                          item->data(0, type_role).toString());
}

void transactions::double_clicked(QTreeWidgetItem* item)
{
    // Transaction rows never get `file_role`, so a double click on one raises nothing.
    const QString file = item->data(0, file_role).toString();
    if (!file.isEmpty()) emit OpenFile(file);
}

void transactions::openreport(const std::string& id, const std::string& name)
{
    // A failed call still opens the tab, with no text in it.
    const auto answer = component_.overzicht(name);
    auto* report = new QPlainTextEdit(q(answer.value_or(std::string())), tabs_);
    report->setReadOnly(true);
    report->setObjectName(q(id));
    tabs_->setCurrentIndex(tabs_->addTab(report, q(name)));
}

int transactions::report_count() const
{
    return tabs_->count() - 1;
}

QWidget* transactions::report(int i) const
{
    // Skips the list's tab: report 0 is tab 1.
    return tabs_->widget(i + 1);
}

bool transactions::closetabs()
{
    while (tabs_->count() > 1) {
        QWidget* w = tabs_->widget(tabs_->count() - 1);
        // A report that refuses its close keeps its tab and the others before it.
        if (!w->close()) return false;
        // `removeTab` takes the page out without deleting it, hence the explicit delete.
        tabs_->removeTab(tabs_->count() - 1);
        delete w;
    }
    tabs_->setCurrentIndex(0);
    return true;
}

bool transactions::print(int what)
{
    if (!printer) return false;
    std::string text;
    // For a message row this is its parent, for a transaction row the row itself, and null when
    // nothing was clicked.
    const QTreeWidgetItem* transaction =
        clicked_ && clicked_->parent() ? clicked_->parent() : clicked_;
    switch (what) {
    // Needs no click, and prints even when the list is empty, then with empty text.
    case 1:
        for (int i = 0; i < list_->topLevelItemCount(); ++i)
            describe(list_->topLevelItem(i), 0, text);
        printer("Transactie-overzicht", text);
        return true;
    case 2:
        if (!clicked_) return false;
        describe(clicked_, 0, text);
        printer("Bericht", text);
        return true;
    case 3:
        if (!transaction) return false;
        describe(transaction, 0, text);
        printer("Transactiediagram", text);
        return true;
    default:
        return false;
    }
}

bool transactions::refreshtransactions()
{
    // `updateview` stores the mode it is given, so after the first refresh "tarnokrefresh" is the
    // remembered mode and is passed on unchanged from then on.
    return updateview(mode_ == "tarnok" ? "tarnokrefresh" : mode_, filter_, colour_);
}

bool transactions::newtransaction()
{
    QDialog window(this);
    window.setWindowTitle("Nieuwe transactie");
    auto* editor = new message_editor(component_, schema, &window);
    auto* send = new QPushButton("Verzenden", &window);
    auto* cancel = new QPushButton("Annuleren", &window);
    send->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(editor, 1);
    layout->addLayout(buttons);
    // Connected before `setmessage` below, whose `CheckSendButton` disables the button while the
    // subject is still empty.
    connect(editor, &message_editor::CheckSendButton, send, &QPushButton::setEnabled);
    connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    std::string stored;
    // The captured locals outlive the connection's use, since `exec` returns before they go. An
    // empty result keeps the window open with the input intact, so the user can try again or
    // cancel.
    connect(send, &QPushButton::clicked, &window, [&] {
        stored = editor->sendmessage();
        if (!stored.empty()) window.accept();
    });
    // The empty action means no file is expected, so the subject alone unlocks sending.
    if (!editor->setmessage(false, {}, false, {})) return false;
    window.resize(480, 360);
    if (window.exec() != QDialog::Accepted) return false;
    // The refresh result is not passed on: true here says that the message was stored.
    refreshtransactions();
    return true;
}

} // namespace visi_component
