/*
 * Keeps pictures under unique keys in a vector searched from the front. No method removes a row,
 * so an index handed out keeps standing for the same key even when its picture is replaced.
 */
#include "platform/treeview/image_list.h"

namespace treeview {

int image_list::add(std::string_view key, const QPixmap& picture)
{
    if (const int i = index_of(key); i > 0) {
        // Picture and icon are replaced together, or the two lookups would answer with different
        // images for one key.
        rows_[i - 1].picture = picture;
        rows_[i - 1].icon = QIcon(picture);
        return i;
    }
    rows_.push_back({std::string(key), picture, QIcon(picture)});
    return count();
}

bool image_list::add_file(std::string_view key, const std::string& file)
{
    QPixmap p;
    // Icon files hold several sizes; the reader takes the first, which is ours.
    if (!p.load(QString::fromStdString(file)) && !p.load(QString::fromStdString(file), "ICO"))
        return false;
    add(key, p);
    return true;
}

int image_list::index_of(std::string_view key) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key) return static_cast<int>(i) + 1;
    return 0;
}

QIcon image_list::icon(std::string_view key) const
{
    // The index is 1-based, hence the subtraction; 0 must be ruled out first.
    const int i = index_of(key);
    return i > 0 ? rows_[i - 1].icon : QIcon();
}

QPixmap image_list::picture(std::string_view key) const
{
    const int i = index_of(key);
    return i > 0 ? rows_[i - 1].picture : QPixmap();
}

} // namespace treeview
