/*
 * Fills the image list with one icon file for each key, named after that key, and loads the drag
 * cursor from the same folder.
 */
#include "explorer/treeimageskelm.h"

namespace tarnok {

const std::vector<std::string>& treeimageskelm::keys()
{
    static const std::vector<std::string> k{
        "ClsdFold", "OpenFold", "Doc",    "checked", "unchecked", "plus",   "min",    "DocRAW",
        "DocWord",  "DocPDF",   "DocXLS", "DocZip",  "DocPPT",    "DocBMP", "DocAcad"};
    return k;
}

treeimageskelm::treeimageskelm(const std::filesystem::path& icons_folder)
{
    for (const std::string& key : keys())
        add_file(key, (icons_folder / (key + ".ico")).string());
    const QString cursor = QString::fromStdString((icons_folder / "dragmove.cur").string());
    // The second format is tried only when reading the file as ICO fails.
    if (!drag_cursor_.load(cursor, "ICO")) drag_cursor_.load(cursor, "CUR");
}

} // namespace tarnok
