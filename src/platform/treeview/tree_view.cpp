/*
 * Keeps a Qt tree widget and a hash map from key to item in step, so that a node is found by its
 * key without walking the tree. Both public ways of adding end in one private method that refuses
 * a duplicate key, and removing a branch drops the keys of its whole subtree before the items are
 * deleted. Key, tag, image name and insertion number are stored on the item itself, so the static
 * accessors need nothing but the node. Qt's signals and input events are passed on as this class's
 * own signals.
 */
#include "platform/treeview/tree_view.h"

#include "platform/treeview/image_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace treeview {

namespace {

// Starts at Qt::UserRole because the lower numbers are Qt's own roles, which hold the text, icon
// and foreground of the same item.
enum role { key_role = Qt::UserRole, tag_role, image_role, order_role };

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string s(const QVariant& v)
{
    return v.toString().toStdString();
}

} // namespace

tree_view::tree_view(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // A twip is 1/1440 inch, so 96 logical pixels per inch give 15 twips to a pixel.
    twips_x_ = 1440.0 / logicalDpiX();
    twips_y_ = 1440.0 / logicalDpiY();
    connect(this, &QTreeWidget::itemExpanded, this, [this](node* n) { emit expanding(n); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](node* n) { emit collapsed(n); });
    connect(this, &QTreeWidget::itemClicked, this, [this](node* n) { emit node_clicked(n); });
}

node* tree_view::make(node* parent, std::string_view k, std::string_view t, std::string_view image)
{
    std::string key_text(k);
    // Tested before the item is constructed, because constructing it with a parent already inserts
    // it into the tree.
    if (by_key_.count(key_text)) return nullptr;
    auto* n = parent ? new node(parent) : new node(this);
    n->setData(0, key_role, q(k));
    // The counter only grows, also across removals and `clear_nodes`, so a later node always sorts
    // after an earlier one in `nodes`.
    n->setData(0, order_role, ++added_);
    n->setText(0, q(t));
    by_key_.emplace(std::move(key_text), n);
    set_image(n, image);
    return n;
}

node* tree_view::add(std::string_view parent_key, std::string_view k, std::string_view t,
                     std::string_view image)
{
    node* parent = nullptr;
    // An unknown parent key must stop here: a null parent passed on to `make` would add the node
    // as a root.
    if (!parent_key.empty() && !(parent = find(parent_key))) return nullptr;
    return make(parent, k, t, image);
}

node* tree_view::add(node* parent, std::string_view k, std::string_view t, std::string_view image)
{
    return make(parent, k, t, image);
}

// Drops the keys of the node and all its descendants from the map. It reads each key from its
// item, so it has to run while the items still exist.
void tree_view::forget(node* n)
{
    for (int i = 0; i < n->childCount(); ++i)
        forget(n->child(i));
    by_key_.erase(key(n));
}

void tree_view::remove(node* n)
{
    if (!n) return;
    forget(n);
    // Qt deletes the children with the item and takes it out of the tree, so no map entry for the
    // branch may be left by now.
    delete n;
}

void tree_view::remove(std::string_view k)
{
    remove(find(k));
}

void tree_view::clear_nodes()
{
    by_key_.clear();
    clear();
}

node* tree_view::find(std::string_view k) const
{
    const auto it = by_key_.find(std::string(k));
    return it == by_key_.end() ? nullptr : it->second;
}

std::vector<node*> tree_view::nodes() const
{
    std::vector<node*> out;
    out.reserve(by_key_.size());
    for (const auto& [k, n] : by_key_)
        out.push_back(n);
    // The hash map has no useful order, so the insertion numbers restore it: after adding 1, 2 and
    // 3 and removing 2, the result is 1, 3.
    std::sort(out.begin(), out.end(), [](const node* a, const node* b) {
        return a->data(0, order_role).toLongLong() < b->data(0, order_role).toLongLong();
    });
    return out;
}

std::string tree_view::key(const node* n)
{
    return n ? s(n->data(0, key_role)) : std::string();
}

std::string tree_view::text(const node* n)
{
    return n ? n->text(0).toStdString() : std::string();
}

void tree_view::set_text(node* n, std::string_view t)
{
    if (n) n->setText(0, q(t));
}

std::string tree_view::tag(const node* n)
{
    return n ? s(n->data(0, tag_role)) : std::string();
}

void tree_view::set_tag(node* n, std::string_view t)
{
    if (n) n->setData(0, tag_role, q(t));
}

std::string tree_view::image(const node* n)
{
    return n ? s(n->data(0, image_role)) : std::string();
}

void tree_view::set_image(node* n, std::string_view image)
{
    if (!n) return;
    n->setData(0, image_role, q(image));
    // The name is kept even when no icon can be made from it, so `image` still answers it. The
    // icon is looked up only here; a list installed later reaches a node when its image is set
    // again.
    n->setIcon(0, images_ && !image.empty() ? images_->icon(image) : QIcon());
}

void tree_view::set_fore_colour(node* n, const QColor& colour)
{
    if (n) n->setForeground(0, colour);
}

QColor tree_view::fore_colour(const node* n)
{
    return n ? n->foreground(0).color() : QColor();
}

node* tree_view::first_child(const node* n)
{
    return n && n->childCount() > 0 ? n->child(0) : nullptr;
}

node* tree_view::next_sibling(const node* n)
{
    if (!n) return nullptr;
    // Roots have no parent item, so their position is asked of the tree widget instead. Of three
    // siblings, index 1 leads to index 2, and index 2 gives nullptr because 3 < 3 fails.
    if (node* p = n->parent()) {
        const int i = p->indexOfChild(const_cast<node*>(n));
        return i + 1 < p->childCount() ? p->child(i + 1) : nullptr;
    }
    QTreeWidget* w = n->treeWidget();
    const int i = w->indexOfTopLevelItem(const_cast<node*>(n));
    return i + 1 < w->topLevelItemCount() ? w->topLevelItem(i + 1) : nullptr;
}

node* tree_view::previous_sibling(const node* n)
{
    if (!n) return nullptr;
    if (node* p = n->parent()) {
        const int i = p->indexOfChild(const_cast<node*>(n));
        return i > 0 ? p->child(i - 1) : nullptr;
    }
    QTreeWidget* w = n->treeWidget();
    const int i = w->indexOfTopLevelItem(const_cast<node*>(n));
    return i > 0 ? w->topLevelItem(i - 1) : nullptr;
}

node* tree_view::first_sibling(const node* n) const
{
    if (!n) return nullptr;
    return n->parent() ? n->parent()->child(0) : topLevelItem(0);
}

node* tree_view::last_sibling(const node* n) const
{
    if (!n) return nullptr;
    if (node* p = n->parent()) return p->child(p->childCount() - 1);
    return topLevelItem(topLevelItemCount() - 1);
}

void tree_view::set_expanded(node* n, bool expanded)
{
    if (n) n->setExpanded(expanded);
}

void tree_view::select(node* n)
{
    if (!n) {
        // Clears the selection only; Qt's current item stays where it was.
        clearSelection();
        return;
    }
    setCurrentItem(n);
    n->setSelected(true);
}

node* tree_view::selected() const
{
    const QList<node*> items = selectedItems();
    // Single selection mode, set in the constructor, leaves at most one item in the list.
    return items.isEmpty() ? nullptr : items.front();
}

void tree_view::make_visible(node* n)
{
    if (!n) return;
    std::vector<node*> up;
    for (node* p = n->parent(); p; p = p->parent())
        up.push_back(p);
    // The ancestors were collected from the nearest upwards, so walking them backwards expands the
    // outermost first, and `expanding` is raised in that order. Those already open are skipped and
    // raise nothing.
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        if (!(*it)->isExpanded()) (*it)->setExpanded(true);
    scrollToItem(n);
}

node* tree_view::hit_test(double x_twips, double y_twips) const
{
    // The division is truncated to whole pixels: at 15 twips to a pixel, 100 twips become pixel 6.
    const QPoint p(static_cast<int>(x_twips / twips_x_), static_cast<int>(y_twips / twips_y_));
    node* n = itemAt(p);
    if (!n) return nullptr;
    // The row's indent and button are not the node: only its picture and text are.
    const QRect r = visualItemRect(n);
    // With a 16-pixel icon and a text 50 pixels wide, the node reaches 20 + 58 = 78 pixels from
    // the row's left edge; offset 77 hits and 78 misses.
    const int icon = n->icon(0).isNull() ? 0 : iconSize().width() + 4;
    const int text = fontMetrics().horizontalAdvance(n->text(0)) + 8;
    return p.x() >= r.left() && p.x() < r.left() + icon + text ? n : nullptr;
}

void tree_view::set_lines(bool on)
{
    lines_ = on;
    // This replaces the widget's whole style sheet, so a sheet set on it elsewhere does not
    // survive either call.
    setStyleSheet(on ? QString() : QStringLiteral("QTreeView::branch { border-image: none; }"));
}

void tree_view::set_plain(bool plain)
{
    setRootIsDecorated(!plain);
    // The items keep their icons, so leaving plain mode needs no change to any node. `hit_test`
    // reads this size too.
    setIconSize(plain ? QSize(0, 0) : QSize(16, 16));
}

void tree_view::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // These are pixels, so a handler multiplies them by `twips_x` and `twips_y` before calling
    // `hit_test`.
    emit mouse_pressed(event->button(), event->modifiers(), p.x(), p.y());
    QTreeWidget::mousePressEvent(event);
}

void tree_view::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouse_moved(event->buttons(), event->modifiers(), p.x(), p.y());
    // The control's own move handling would start its own drag of items.
    if (!(event->buttons() & Qt::LeftButton)) QTreeWidget::mouseMoveEvent(event);
}

void tree_view::keyPressEvent(QKeyEvent* event)
{
    // A handler that takes the key accepts it; otherwise the control's own handling runs.
    event->ignore();
    emit key_pressed(event);
    // Qt delivers key events already accepted, so without the `ignore` above this test would
    // withhold every key from the base class. A handler has to accept during the emit, which needs
    // a direct connection.
    if (!event->isAccepted()) QTreeWidget::keyPressEvent(event);
}

} // namespace treeview
