#pragma once
// The tree-view control: nodes with unique text keys, added below a node given by key (a
// key already in the tree is refused), each with text, tag, image key, fore colour and the
// expanded and selected flags, and the links to parent, children and siblings. Expand and
// collapse are signalled also when a program step expands a node. Mouse presses, moves and
// keys are signalled before the control's own handling; drags run through `run_drag`.
// Positions in events are pixels; hit tests take twips, with the factors read when the
// control is made (1440 / logical pixels per inch).

#include <QColor>
#include <QPixmap>
#include <QTreeWidget>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace treeview {

class image_list;
using node = QTreeWidgetItem;

class tree_view : public QTreeWidget
{
    Q_OBJECT

public:
    explicit tree_view(QWidget* parent = nullptr);

    void set_images(const image_list* images) { images_ = images; }
    const image_list* images() const { return images_; }

    // Adds a node below the node of `parent_key` (empty: a root). Answers nullptr, adding
    // nothing, when the key is already in the tree or the parent key is unknown.
    node* add(std::string_view parent_key, std::string_view key, std::string_view text,
              std::string_view image = {});
    node* add(node* parent, std::string_view key, std::string_view text,
              std::string_view image = {});
    void remove(std::string_view key);
    void remove(node* n);
    void clear_nodes();
    node* find(std::string_view key) const;
    // The nodes in the order they were added (the removed ones left out).
    std::vector<node*> nodes() const;
    int node_count() const { return static_cast<int>(by_key_.size()); }

    static std::string key(const node* n);
    static std::string text(const node* n);
    static void set_text(node* n, std::string_view text);
    static std::string tag(const node* n);
    static void set_tag(node* n, std::string_view tag);
    static std::string image(const node* n);
    void set_image(node* n, std::string_view image);
    static void set_fore_colour(node* n, const QColor& colour);
    static QColor fore_colour(const node* n);

    static node* parent_of(const node* n) { return n ? n->parent() : nullptr; }
    static node* first_child(const node* n);
    static node* next_sibling(const node* n);
    static node* previous_sibling(const node* n);
    node* first_sibling(const node* n) const;
    node* last_sibling(const node* n) const;
    static int child_count(const node* n) { return n ? n->childCount() : 0; }

    // Expanding raises `expanding` also here (before the children show), collapsing
    // raises `collapsed`.
    void set_expanded(node* n, bool expanded);
    static bool is_expanded(const node* n) { return n && n->isExpanded(); }
    void select(node* n);
    node* selected() const;
    static bool is_selected(const node* n) { return n && n->isSelected(); }
    // Expands the collapsed ancestors and scrolls the node into view.
    void make_visible(node* n);

    // The node at a point in twips from the top left of the visible area, or nullptr.
    node* hit_test(double x_twips, double y_twips) const;
    double twips_x() const { return twips_x_; }
    double twips_y() const { return twips_y_; }

    // The window-style bit of the connecting lines; off draws none.
    void set_lines(bool on);
    bool lines() const { return lines_; }
    // Expand buttons and pictures shown; off shows the nodes as plain text.
    void set_plain(bool plain);

signals:
    void expanding(treeview::node* n);
    void collapsed(treeview::node* n);
    void node_clicked(treeview::node* n);
    // Buttons are the held buttons (press: the pressed one); x and y in pixels.
    void mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void mouse_moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y);
    void key_pressed(QKeyEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    node* make(node* parent, std::string_view key, std::string_view text, std::string_view image);
    void forget(node* n);

    const image_list* images_ = nullptr;
    std::unordered_map<std::string, node*> by_key_;
    long long added_ = 0;
    double twips_x_ = 15;
    double twips_y_ = 15;
    bool lines_ = true;
};

} // namespace treeview
