#pragma once
// The transaction control `visiTransactions`: the open project's transactions and their
// messages in a list, with the store's reports in tabs beside it. A click on a message
// raises `ClickTransaction` ("msg_" and its number), a double click on a message with a
// file `OpenFile`. It asks the component for everything it shows.

#include "platform/visi/helper.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <filesystem>

#include <functional>
#include <string>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace visi_component {

class transactions : public QWidget
{
    Q_OBJECT
public:
    explicit transactions(helper& component, QWidget* parent = nullptr);

    // "tarnok" and "tarnokrefresh": every transaction of the open project; "openfile" with
    // "trProject": those holding documents; the empty mode empties the list. False when the
    // component gave no list (the list is then empty).
    bool updateview(const std::string& mode, const std::string& filter,
                    const QColor& back_colour = {});
    // The store's report `name` in a tab of its own.
    void openreport(const std::string& id, const std::string& name);
    // True when the report tabs could be closed: a report that refuses its close stops it.
    bool closetabs();
    // 1 the transaction overview, 2 the clicked message, 3 the clicked transaction's
    // diagram, as text to the printer; false when there is nothing to print.
    bool print(int what);
    bool refreshtransactions();
    // The control's own "Nieuwe transactie" window: the first message of a new transaction
    // in the open project, its subject the transaction's name. True when it was stored; the
    // list then shows it.
    bool newtransaction();

    // Where `print` sends its title and text.
    std::function<void(const std::string& title, const std::string& text)> printer;
    // The message types' schema, for the new transaction's message.
    std::filesystem::path schema;

    QTreeWidget* list() const noexcept { return list_; }
    int report_count() const;
    QWidget* report(int i) const;

signals:
    void ClickTransaction(const QString& transaction_id, const QString& message_id,
                          const QString& type);
    void OpenFile(const QString& file_name);

private:
    void clicked(QTreeWidgetItem* item);
    void double_clicked(QTreeWidgetItem* item);

    helper& component_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* list_ = nullptr;
    std::string mode_, filter_;
    QColor colour_;
    QTreeWidgetItem* clicked_ = nullptr;
};

} // namespace visi_component
