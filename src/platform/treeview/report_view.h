#pragma once
// The flat report view on the tree-view widget: columns with width and alignment, headers
// that can be hidden, full-row selection, a small picture per row from a keyed image list,
// a tag per row, and sub-items with their own colour and tooltip. Mouse events are
// signalled in pixels before the control's own handling.

#include <QColor>
#include <QPixmap>
#include <QTreeWidget>

#include <string>
#include <string_view>

namespace treeview {

class image_list;
using row = QTreeWidgetItem;

class report_view : public QTreeWidget
{
    Q_OBJECT

public:
    explicit report_view(QWidget* parent = nullptr);

    void set_images(const image_list* images) { images_ = images; }

    // Columns: a width in pixels and the text's alignment.
    int add_column(std::string_view header, int width,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    void clear_columns();
    void set_headers_visible(bool on);
    bool headers_visible() const;
    int column_width(int column) const;
    void set_column_width(int column, int width);

    row* add_row(std::string_view text, std::string_view tag = {}, std::string_view image = {});
    int row_count() const { return topLevelItemCount(); }
    row* row_at(int i) const { return topLevelItem(i); }
    void clear_rows() { clear(); }

    static std::string text(const row* r, int column = 0);
    static std::string tag(const row* r);
    static std::string image(const row* r);
    void set_image(row* r, std::string_view image);
    static void set_fore_colour(row* r, const QColor& colour);
    static QColor fore_colour(const row* r);
    // Sub-item `column` (1 is the first after the row's own text).
    static void set_sub_item(row* r, int column, std::string_view text,
                             const QColor& colour = QColor(), std::string_view tooltip = {});

    row* selected() const;
    // The row at a point in pixels, or nullptr.
    row* row_at_point(int x, int y) const;
    double twips_x() const { return twips_x_; }
    double twips_y() const { return twips_y_; }

signals:
    void mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void mouse_moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y);
    void double_clicked();
    void resized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const image_list* images_ = nullptr;
    double twips_x_ = 15;
    double twips_y_ = 15;
};

} // namespace treeview
