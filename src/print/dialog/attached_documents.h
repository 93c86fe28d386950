#pragma once
// The attached documents of a print: the document's links to files and folders as a tree
// with ticks, whose ticked files follow the report on paper. Stored paths may come from
// another machine: each is looked up without regard to case, the relative part (after
// "*") against the document's folder first; only files that exist are listed, a folder
// that does not exist is listed grey and has nothing below it. Keys join numbers with "_"
// ("MP1_11_", "MP11_1_"), so they stay unique.

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

// One linked-document row of the document table (part "03", key "DC").
struct document_link_row
{
    std::string hoofdcode; // the link's number as text
    int regelnr = 1;       // the pieces of one link
    std::string tekst;     // one piece of the stored path
    std::string code_hvh;  // "M" a folder
};

struct document_node
{
    std::string key, text, image, tag;
    int parent = -1;
    std::vector<int> children;
    bool grey = false, checked = false, expanded = false, placeholder = false;
    bool removed = false;
    std::string number;
};

class attached_documents
{
public:
    // `document_file` is the document's file, empty for a new one (relative parts then go
    // from `document_folder`).
    attached_documents(std::filesystem::path document_file, std::filesystem::path document_folder);

    // Fills the tree from the rows on the first call; true when there was at least one
    // link, also when none of them is shown. Later calls answer as the first.
    bool documenteninlezen(const std::vector<document_link_row>& rows);
    bool filled() const { return filled_; }
    // Adds at most one node below `parent` (-1 the top level).
    void documenttoevoegen(int parent, const std::string& stored, const std::string& number,
                           const std::string& code);
    void clearchildnodes(int node);
    // A folder node opened: listed once, sub-folders first, each part sorted by name.
    void expand(int node);
    // A tick on a folder lists it and gives its direct children the same tick.
    void nodecheck(int node, bool checked);
    // `documenten`: the ticked files in the order their nodes were added; one empty entry
    // when none is ticked.
    std::vector<std::string> collect() const;

    // Every node ever added, in the order added; removed ones are marked.
    const std::vector<document_node>& nodes() const { return nodes_; }
    std::vector<int> top_level() const;

private:
    int add(int parent, document_node n);
    std::filesystem::path resolved(const std::string& stored, std::string& absolute) const;

    std::filesystem::path base_;
    std::vector<document_node> nodes_;
    bool filled_ = false, answer_ = false;
};

// The image key of a file's extension (compared in upper case), empty for a file that is
// not shown.
std::string document_image(const std::string& extension);

} // namespace tarnok
