#pragma once
// `bestektree`, the tree of a document window's navigation pane. Named "tvResultaat"
// (any case) it is the result tree of the pane's search: it builds nothing, ignores
// refreshes and jumps to the row of a chosen result. Any other name makes it the
// document-structure tree: the document and its parts at the top, the levels below made
// from the document table each time a node is expanded (a placeholder child until then).
//
// What callers rely on: every expansion, refresh and jump leaves the window's table
// selected, on the record, order and filter it had (a jump moves the record only when it
// found its row). Keys are unique; stored attached entries keep "DC" + number + "_", and
// entries inside an attached folder join the folder's number and their position with
// "."; a program-wide `__tmp__` cursor is never touched.

#include "platform/treeview/tree_view.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

class bestektree_host;

class bestektree : public treeview::tree_view
{
    Q_OBJECT
public:
    bestektree(bestektree_host& host, const QString& name, QWidget* parent = nullptr);

    bool result_tree() const noexcept { return result_; }
    // Builds the top level (the result tree only sets its look).
    void Init();
    // 0 refresh, 1 retitle the current row's node (from `rich` when given), 2 rebuild,
    // 3 retitle the root. Nothing in the result tree.
    void bijwerken(int mode = 0, const std::string* rich = nullptr);
    void clearchildnodes(treeview::node* n);
    void spring();
    void documenttoevoegen(treeview::node* parent, const std::string& stored,
                           const std::string& number, const std::string& code);
    void registratiedocumententoevoegen(treeview::node* form);

    // The events, as the control raises them (x and y in pixels; key codes as Windows).
    void MouseDown(Qt::MouseButton button, int x, int y);
    void KeyDown(int& key);
    void DblClick();

    // The result tree's node of the last press.
    treeview::node* bewaarnode = nullptr;
    // The result tree's search text.
    std::string searched;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Expand(treeview::node* n);
    void Collapse(treeview::node* n);
    void add_root();
    void add_parts();
    void fill(treeview::node* n, const std::string& code);
    void fill_items(treeview::node* n, const std::string& code);
    void fill_health(treeview::node* n);
    void fill_plan(treeview::node* n, const std::string& code);
    void fill_forms(treeview::node* n);
    void fill_tariffs(treeview::node* n);
    void fill_claims(treeview::node* n, const std::string& part);
    void fill_documents(treeview::node* n);
    void fill_folder(treeview::node* n, const std::string& code);
    void fill_workbooks(treeview::node* n);
    void fill_provisions(treeview::node* n, const std::string& code);
    void fill_sections(treeview::node* n, const std::string& code);
    void retitle(const std::string* rich);
    treeview::node* add_unique(treeview::node* parent, std::string key, const std::string& text,
                               const std::string& image);
    std::string root_text() const;
    std::vector<std::filesystem::path> workbooks() const;
    void jump_structure();
    void jump_result();

    bestektree_host& host_;
    bool result_ = false;
    bool filling_ = false;
};

} // namespace tarnok
