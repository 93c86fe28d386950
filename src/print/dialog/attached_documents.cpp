/*
 * Keeps linked files and folders as a tree in one flat vector, where a node is known by its index
 * and refers to its parent and children by index. documenteninlezen joins the pieces of each link
 * and hands it to documenttoevoegen, which resolves the path and may add a node; expand feeds
 * folder entries through the same method, so both follow the same rules. Nodes are marked as
 * removed and never erased, which keeps indexes held by callers valid. collect finally reads the
 * ticks set by nodecheck.
 */
#include "print/dialog/attached_documents.h"

#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

// The table also decides which files appear: documenttoevoegen drops a file whose extension gives
// an empty key, so "doc" is listed and "docx" is not.
std::string document_image(const std::string& extension)
{
    static const std::map<std::string, std::string> images = {
        {"DOC", "DocWord"}, {"RTF", "DocWord"}, {"DOT", "DocWord"}, {"PDF", "DocPDF"},
        {"XLS", "DocXLS"},  {"XLT", "DocXLS"},  {"BMP", "DocBMP"},  {"GIF", "DocBMP"},
        {"JPG", "DocBMP"},  {"JPEG", "DocBMP"},
    };
    const auto found = images.find(text::upper(extension));
    return found == images.end() ? std::string() : found->second;
}

namespace {

// The last part of a stored path, whichever separator it uses.
std::string last_part(std::string path)
{
    // Trailing separators go first, otherwise a folder stored as "plans\maps\" would give an empty
    // name instead of "maps".
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string extension_of(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// A stored absolute path of this machine, or of a Windows machine (drive dropped).
fs::path absolute_path(const std::string& text)
{
    if (!text.empty() && text[0] == '/') {
        const auto found = files::find_nocase(text);
        return found ? *found : fs::path(text);
    }
    return files::from_windows(text, "/");
}

// With the error_code form a path that cannot be examined counts as no folder, where the other
// form would throw.
bool is_dir(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool is_file(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec) && !fs::is_directory(p, ec);
}

} // namespace

attached_documents::attached_documents(fs::path document_file, fs::path document_folder)
    : base_(document_file.empty() ? std::move(document_folder) : document_file.parent_path())
{
}

bool attached_documents::documenteninlezen(const std::vector<document_link_row>& rows)
{
    if (filled_) return answer_;
    // Set before the rows are read, so a document without links is not read again either.
    filled_ = true;
    std::vector<document_link_row> sorted = rows;
    // The codes compare as text, so link "10" comes before link "2"; regelnr then puts the pieces
    // of one link in order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const std::string ka = text::alltrim(a.hoofdcode), kb = text::alltrim(b.hoofdcode);
        return ka != kb ? ka < kb : a.regelnr < b.regelnr;
    });
    for (const bool folders : {true, false}) {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const document_link_row& row = sorted[i];
            if ((text::alltrim(row.code_hvh) == "M") != folders || row.regelnr != 1) continue;
            answer_ = true;
            std::string stored = row.tekst;
            // The pieces are joined untrimmed, because a blank at a cut may belong to the name.
            for (std::size_t j = i + 1; j < sorted.size() && sorted[j].hoofdcode == row.hoofdcode;
                 ++j)
                stored += sorted[j].tekst;
            documenttoevoegen(-1, stored, text::alltrim(row.hoofdcode), folders ? "M" : "");
        }
    }
    return answer_;
}

// The text before "*" goes into absolute in each case, since the node's name is taken from it even
// when the file is found through the relative part. That part wins only if it exists below base_;
// otherwise the absolute path is returned without a check that it exists.
fs::path attached_documents::resolved(const std::string& stored, std::string& absolute) const
{
    const std::string s = text::alltrim(stored);
    const auto star = s.find('*');
    absolute = star == std::string::npos ? s : s.substr(0, star);
    if (star != std::string::npos) {
        const std::string relative = s.substr(star + 1);
        if (!relative.empty() && !base_.empty()) {
            const fs::path moved = files::from_windows(relative, base_);
            std::error_code ec;
            if (fs::exists(moved, ec)) return moved;
        }
    }
    return absolute_path(absolute);
}

void attached_documents::documenttoevoegen(int parent, const std::string& stored,
                                           const std::string& number, const std::string& code)
{
    std::string absolute;
    const fs::path path = resolved(stored, absolute);
    document_node n;
    n.text = last_part(absolute);
    n.number = number;
    if (code == "M") {
        n.key = "MP" + number + "_";
        n.image = "ClsdFold";
        std::string tag = path.string();
        if (tag.empty() || tag.back() != '/') tag += '/';
        n.tag = tag;
        n.grey = !is_dir(path);
        const int node = add(parent, n);
        // The placeholder gives an existing folder something below it before it has been listed;
        // expand recognises it and replaces it.
        if (!nodes_[std::size_t(node)].grey) {
            document_node placeholder;
            placeholder.key = "DCD" + number + "_";
            placeholder.placeholder = true;
            add(node, placeholder);
        }
        return;
    }
    n.image = document_image(extension_of(n.text));
    if (n.image.empty() || !is_file(path)) return;
    n.key = "DC" + number + "_";
    n.tag = path.string();
    add(parent, n);
}

// Growing nodes_ can move its elements, so a reference to a node must not be used after this call;
// the index stays good.
int attached_documents::add(int parent, document_node n)
{
    n.parent = parent;
    nodes_.push_back(std::move(n));
    const int index = int(nodes_.size()) - 1;
    if (parent >= 0) nodes_[std::size_t(parent)].children.push_back(index);
    return index;
}

void attached_documents::clearchildnodes(int node)
{
    std::vector<int> below = nodes_[std::size_t(node)].children;
    nodes_[std::size_t(node)].children.clear();
    while (!below.empty()) {
        const int n = below.back();
        below.pop_back();
        document_node& child = nodes_[std::size_t(n)];
        child.removed = true;
        below.insert(below.end(), child.children.begin(), child.children.end());
        child.children.clear();
    }
}

void attached_documents::expand(int node)
{
    document_node& folder = nodes_[std::size_t(node)];
    if (folder.key.rfind("MP", 0) != 0) return;
    folder.image = "OpenFold";
    folder.expanded = true;
    // A first child that is no placeholder means the folder has been listed already. A folder
    // whose listing left no nodes is read again at each opening.
    if (!folder.children.empty() && !nodes_[std::size_t(folder.children.front())].placeholder)
        return;
    clearchildnodes(node);
    // From here on the node is reached through its index, because documenttoevoegen below adds
    // nodes and could leave the folder reference dangling.
    const fs::path dir = nodes_[std::size_t(node)].tag;
    if (!is_dir(dir)) return;
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return text::upper(a.filename().string()) < text::upper(b.filename().string());
    });
    const std::string number = nodes_[std::size_t(node)].number;
    // The listing puts the sub-folders first; an entry's number is its place in it.
    int position = 0;
    // Entries that are not shown also use up a number: with sub-folder a and files b.txt and c.pdf
    // in folder 1, c.pdf gets 1_3 and no node has 1_2.
    for (const bool folders : {true, false})
        for (const fs::path& entry : entries)
            if (is_dir(entry) == folders)
                documenttoevoegen(node, entry.string(), number + "_" + std::to_string(++position),
                                  folders ? "M" : "");
}

void attached_documents::nodecheck(int node, bool checked)
{
    nodes_[std::size_t(node)].checked = checked;
    if (nodes_[std::size_t(node)].key.rfind("MP", 0) != 0) return;
    // The children must exist before they can take the tick. A sub-folder ticked this way is not
    // listed itself, and collect passes over folders, so the files inside it are not yet included.
    expand(node);
    for (int child : nodes_[std::size_t(node)].children)
        nodes_[std::size_t(child)].checked = checked;
}

std::vector<std::string> attached_documents::collect() const
{
    std::vector<std::string> ticked;
    for (const document_node& n : nodes_)
        if (!n.removed && n.checked && !n.placeholder && n.key.rfind("MP", 0) != 0)
            ticked.push_back(n.tag);
    if (ticked.empty()) ticked.emplace_back();
    return ticked;
}

std::vector<int> attached_documents::top_level() const
{
    std::vector<int> top;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].parent < 0 && !nodes_[i].removed) top.push_back(int(i));
    return top;
}

} // namespace tarnok
