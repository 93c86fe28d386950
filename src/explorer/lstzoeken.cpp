/*
 * Keeps each search result as one line of visible text plus the full column list as item data, and
 * turns mouse moves with a held button into a drag. The result getters read the hidden columns
 * back, so add_result fixes the column order they depend on.
 */
#include "explorer/lstzoeken.h"

#include "explorer/explorer_drag.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QMouseEvent>

namespace tarnok {

lstzoeken::lstzoeken(QWidget* parent) : QListWidget(parent)
{
    start_drag = [this] { run_explorer_drag(*this, drag_cursor); };
}

void lstzoeken::add_result(const std::vector<std::string>& columns, int width)
{
    QStringList all;
    for (const std::string& c : columns)
        all << QString::fromStdString(c);
    const QString first = all.value(0);
    // Padding does not shorten: a first column longer than width pushes the second to the right.
    // Passing the list as parent appends the item and gives the list ownership.
    auto* item = new QListWidgetItem(first.leftJustified(width) + "  " + all.value(1), this);
    item->setData(Qt::UserRole, all);
}

std::string lstzoeken::column(int r, int c) const
{
    const QListWidgetItem* it = item(r);
    // An absent row has no item, and value() gives an empty string past the last column.
    if (!it || c < 1) return {};
    return it->data(Qt::UserRole).toStringList().value(c - 1).toStdString();
}

namespace {

int first_selected(const QListWidget& list)
{
    for (int r = 0; r < list.count(); ++r)
        if (list.item(r)->isSelected()) return r;
    // The current row may be -1, in which case the getters return empty text or 0.
    return list.currentRow();
}

} // namespace

std::string lstzoeken::result_number() const
{
    return text::alltrim(column(first_selected(*this), 3));
}

double lstzoeken::result_set() const
{
    return text::val(column(first_selected(*this), 4));
}

std::string lstzoeken::result_level() const
{
    return text::alltrim(column(first_selected(*this), 5));
}

bool lstzoeken::drags_with(Qt::MouseButtons buttons) const
{
    return (buttons & Qt::LeftButton) || ((buttons & Qt::RightButton) && currentalias == "CAT");
}

void lstzoeken::mouseMoveEvent(QMouseEvent* event)
{
    if (!drags_with(event->buttons())) {
        QListWidget::mouseMoveEvent(event);
        // The base class is bypassed while dragging, so the move does not extend the selection.
        return;
    }
    if (clear_dragdata) clear_dragdata();
    if (start_drag) start_drag();
}

} // namespace tarnok
