/*
 * Shows flat rows in a QTreeWidget and keeps what belongs to a row on its item, with the tag and
 * image key in data roles of column 0. add_column leaves the alignment on the header item and
 * add_row reads it back, so columns come before rows. An image key is turned into an icon at the
 * moment it is set, so the image list has to be given earlier.
 */
#include "platform/treeview/report_view.h"

#include "platform/treeview/image_list.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace treeview {

namespace {

// image_role takes the number after tag_role, so the two values do not overwrite each other on
// column 0.
enum role { tag_role = Qt::UserRole, image_role };

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

report_view::report_view(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    // An inch is 1440 twips, so this is twips per pixel: 15 at 96 dpi.
    twips_x_ = 1440.0 / logicalDpiX();
    twips_y_ = 1440.0 / logicalDpiY();
}

int report_view::add_column(std::string_view header_text, int width, Qt::Alignment align)
{
    const int c = columnCount();
    setColumnCount(c + 1);
    QTreeWidgetItem* h = headerItem();
    h->setText(c, q(header_text));
    h->setTextAlignment(c, align);
    setColumnWidth(c, width);
    // The alignment of the column's cells is kept on the header for new rows.
    h->setData(c, Qt::UserRole, static_cast<int>(align));
    return c;
}

void report_view::clear_columns()
{
    // clear() removes the rows but leaves the header, so the columns are dropped separately.
    clear();
    setColumnCount(0);
}

void report_view::set_headers_visible(bool on)
{
    header()->setVisible(on);
}

bool report_view::headers_visible() const
{
    // isVisible() would also be false while the window itself is not yet shown; isHidden() tells
    // only whether the header was hidden.
    return !header()->isHidden();
}

int report_view::column_width(int column) const
{
    return columnWidth(column);
}

void report_view::set_column_width(int column, int width)
{
    setColumnWidth(column, width);
}

row* report_view::add_row(std::string_view t, std::string_view tag, std::string_view image)
{
    // Constructing the item with the view as parent appends it, and the view owns it.
    auto* r = new row(this);
    r->setText(0, q(t));
    r->setData(0, tag_role, q(tag));
    for (int c = 0; c < columnCount(); ++c)
        r->setTextAlignment(c, Qt::Alignment(headerItem()->data(c, Qt::UserRole).toInt()));
    set_image(r, image);
    return r;
}

std::string report_view::text(const row* r, int column)
{
    return r ? r->text(column).toStdString() : std::string();
}

std::string report_view::tag(const row* r)
{
    return r ? r->data(0, tag_role).toString().toStdString() : std::string();
}

std::string report_view::image(const row* r)
{
    return r ? r->data(0, image_role).toString().toStdString() : std::string();
}

void report_view::set_image(row* r, std::string_view image)
{
    if (!r) return;
    r->setData(0, image_role, q(image));
    // The key is kept even when no icon can be found. Giving another image list later does not
    // refresh rows already set.
    r->setIcon(0, images_ && !image.empty() ? images_->icon(image) : QIcon());
}

void report_view::set_fore_colour(row* r, const QColor& colour)
{
    if (r) r->setForeground(0, colour);
}

QColor report_view::fore_colour(const row* r)
{
    return r ? r->foreground(0).color() : QColor();
}

void report_view::set_sub_item(row* r, int column, std::string_view t, const QColor& colour,
                               std::string_view tooltip)
{
    if (!r) return;
    r->setText(column, q(t));
    // An invalid colour leaves the present one, whereas an empty tooltip clears the old one.
    if (colour.isValid()) r->setForeground(column, colour);
    r->setToolTip(column, q(tooltip));
}

row* report_view::selected() const
{
    const QList<row*> items = selectedItems();
    // Without a selection the current row is the answer, which may be nullptr.
    return items.isEmpty() ? currentItem() : items.front();
}

row* report_view::row_at_point(int x, int y) const
{
    return itemAt(QPoint(x, y));
}

void report_view::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Emitted before the base class acts, so a slot still sees the selection from before the
    // press.
    emit mouse_pressed(event->button(), event->modifiers(), p.x(), p.y());
    QTreeWidget::mousePressEvent(event);
}

void report_view::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouse_moved(event->buttons(), event->modifiers(), p.x(), p.y());
    // While the left button is down the base class gets no moves, so it neither extends the
    // selection nor starts a drag of its own.
    if (!(event->buttons() & Qt::LeftButton)) QTreeWidget::mouseMoveEvent(event);
}

void report_view::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first, so slots run after its own handling of the double click.
    QTreeWidget::mouseDoubleClickEvent(event);
    emit double_clicked();
}

void report_view::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    emit resized();
}

} // namespace treeview
