/*
 * Lists the open tables of a session in a read-only grid, filled once in the constructor. It only
 * reads the session and keeps no reference to it, so later changes do not show.
 */
#include "app/windows/work_areas.h"

#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnok {

work_areas::work_areas(const xbase::session& session, QWidget* parent)
    : QDialog(parent), list_(new QTableWidget(this))
{
    setObjectName("work_areas");
    setWindowTitle("Tabellen");
    // The cells array below must keep this order, since cells are placed by index.
    const QStringList headers{"Alias", "Bestand", "Record", "Volgorde", "Filter", "Geselecteerd"};
    list_->setObjectName("list");
    list_->setColumnCount(static_cast<int>(headers.size()));
    list_->setHorizontalHeaderLabels(headers);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    // Both sides are put in upper case, so the selected table is found whatever the case of its
    // alias.
    const std::string selected = text::upper(session.selected_alias());
    for (const std::string& alias : session.aliases()) {
        const xbase::table& t = session.get(alias);
        const int row = list_->rowCount();
        list_->insertRow(row);
        const QString cells[] = {
            QString::fromStdString(alias),
            QString::fromStdString(t.path().string()),
            QString("%1 / %2").arg(t.recno()).arg(t.reccount()),
            QString::fromStdString(t.order()),
            t.has_filter() ? "ja" : "",
            text::upper(alias) == selected ? "ja" : "",
        };
        // The grid takes ownership of the items.
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
            list_->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    list_->resizeColumnsToContents();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    resize(720, 360);
}

} // namespace tarnok
