#pragma once
// A keyed image list for tree and report views. Pictures are addressed by key; the index 0
// stands for no picture, so a key that is not in the list gives index 0 and a null icon.

#include <QIcon>
#include <QPixmap>

#include <string>
#include <string_view>
#include <vector>

namespace treeview {

class image_list
{
public:
    // Adds or replaces the picture of a key; answers its index (1-based).
    int add(std::string_view key, const QPixmap& picture);
    // Adds the picture read from a file; false (nothing added) when it cannot be read.
    bool add_file(std::string_view key, const std::string& file);
    int index_of(std::string_view key) const;
    QIcon icon(std::string_view key) const;
    QPixmap picture(std::string_view key) const;
    int count() const { return static_cast<int>(rows_.size()); }

private:
    struct row
    {
        std::string key;
        QPixmap picture;
        QIcon icon;
    };
    std::vector<row> rows_;
};

} // namespace treeview
