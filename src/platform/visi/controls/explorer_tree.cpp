/*
 * Shows the component's projects as top-level tree items, each with one child per entry of the
 * fixed `reports` table. A child carries its report's id and name as item data, so a click is
 * answered from the item alone without asking the component. `inittree` only empties the tree and
 * sets the header; the rows come from `updateexplorer`, which clears first and so can be called
 * repeatedly.
 */
#include "platform/visi/controls/explorer_tree.h"

#include "platform/xml/document.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace visi_component {

namespace {

// The store's reports that every project offers.
const struct
{
    const char* id;
    const char* name;
    const char* caption;
} reports[] = {
    {"rpt_bestanden", "ZoekTransactieTarnokProject_trProject", "Transacties met bestanden"},
};

} // namespace

explorer_tree::explorer_tree(helper& component, QWidget* parent)
    : QWidget(parent), component_(component)
{
    setObjectName("oBoom");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderLabel("Verkenner");
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        emit TreeClick();
        const QString id = item->data(0, Qt::UserRole).toString();
        // Project rows have no parent item, so a click on one raises `TreeClick` alone.
        if (item->parent() && !id.isEmpty())
            emit ReportClick(id, item->data(0, Qt::UserRole + 1).toString());
    });
}

void explorer_tree::inittree(const std::string& options)
{
    tree_->clear();
    tree_->header()->setVisible(options != "noheader");
}

bool explorer_tree::updateexplorer()
{
    // Cleared before the component is asked, so a failed call leaves an empty tree instead of the
    // earlier projects.
    tree_->clear();
    const auto answer = component_.projectenlijst();
    if (!answer) return false;
    try {
        const auto doc = xml::document::parse_text(*answer, {.drop_blank_text = true});
        for (const xml::node& p : doc.root().elements("project")) {
            const auto name = p.child("name");
            auto* project = new QTreeWidgetItem(
                tree_, {QString::fromStdString(name ? name->text() : std::string())});
            for (const auto& r : reports) {
                auto* report = new QTreeWidgetItem(project, {r.caption});
                // The click handler reads the same two roles back: `UserRole` the id, `UserRole +
                // 1` the name.
                report->setData(0, Qt::UserRole, r.id);
                report->setData(0, Qt::UserRole + 1, r.name);
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    tree_->expandAll();
    return true;
}

} // namespace visi_component
