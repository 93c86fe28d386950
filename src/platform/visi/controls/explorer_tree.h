#pragma once
// The explorer tree control `oBoom`: the user's projects with the store's reports of
// each. A click raises `TreeClick`, a click on a report also `ReportClick` (id, name).

#include "platform/visi/helper.h"

#include <QString>
#include <QWidget>

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace visi_component {

class explorer_tree : public QWidget
{
    Q_OBJECT
public:
    explicit explorer_tree(helper& component, QWidget* parent = nullptr);

    // "noheader" hides the column header.
    void inittree(const std::string& options);
    // Asks the component for the projects again; false when it gave no list.
    bool updateexplorer();

    QTreeWidget* tree() const noexcept { return tree_; }

signals:
    void TreeClick();
    void ReportClick(const QString& id, const QString& name);

private:
    helper& component_;
    QTreeWidget* tree_ = nullptr;
};

} // namespace visi_component
