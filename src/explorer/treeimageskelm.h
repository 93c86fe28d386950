#pragma once
// `treeimageskelm`, the image list of the explorer's trees and lists and of the document
// window's trees: the pictures of the icons folder under their keys, and the drag cursor
// "dragmove.cur" that the explorer's lists and trees drag with. A picture that cannot be
// read is left out, so its key shows no picture.

#include "platform/treeview/image_list.h"

#include <QPixmap>

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

class treeimageskelm : public treeview::image_list
{
public:
    explicit treeimageskelm(const std::filesystem::path& icons_folder);

    static const std::vector<std::string>& keys();
    const QPixmap& drag_cursor() const { return drag_cursor_; }

private:
    QPixmap drag_cursor_;
};

} // namespace tarnok
