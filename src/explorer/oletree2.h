#pragma once
// `oletree2`, the explorer's tree of one source: the catalogue (CAT), the elements of a
// calculation set (TARI), the IMAG time norms, the cost centres, the inspection-plan
// points, the safety-and-health risks, a document, or a master table. `Init` builds the top
// level; the first expansion of a node fills its children. Nodes carry, in fixed formats,
// what the drop and the pickers read (see the node rules in the source files).
//
// Every build and expansion leaves the shared tables' selection, orders, records and
// filters as they were. Generated keys count on for the life of the control.

#include "masterdata/explorer_drag_source.h"
#include "platform/treeview/tree_view.h"

#include <QPixmap>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace xbase {
class session;
class table;
} // namespace xbase

namespace tarnok {

class master_data;
class rawglobals;
class tree_host;
class treeimageskelm;

struct tree_context
{
    xbase::session& session;
    rawglobals& globals;
    master_data& data;
    // Where a source's table is opened from when it is not open.
    std::filesystem::path data_folder;
};

// Also what the element window reads of a dragged element node.
class oletree2 : public treeview::tree_view, public explorer_drag_source
{
    Q_OBJECT

public:
    oletree2(tree_context context, tree_host& host, const treeimageskelm& images,
             QWidget* parent = nullptr);
    ~oletree2() override;

    std::string currentalias;
    int index = 0;
    long nlastnodekey = 0;
    double ntreefactorx = 1;
    double ntreefactory = 1;
    std::string zoek;
    treeview::node* nodx = nullptr;
    // Runs the drag; the host may replace it (tests record it).
    std::function<void()> start_drag;

    // Builds the top level of a source; false when a document source cannot be read.
    bool Init(std::string_view code, int row = 0);
    void Expand(treeview::node* n);
    void Collapse(treeview::node* n);
    void expand_tari(treeview::node* n);
    std::string getnodekey();
    std::string getparentnivo(const treeview::node* n) const;
    bool walktree(treeview::node* n, std::string_view search);
    // Pixels, as the control's events give them.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, int x, int y);
    void KeyPress(QKeyEvent* event);
    // Remembers the open nodes of the catalogue and general-bestek trees.
    void Destroy();

    // The calculation set of the tree: the host's source list at `index`.
    double calcset() const;
    tree_context& context() { return ctx_; }

    // The dragged node (`nodx`): its tag and the level above it.
    std::string source_alias() const override { return currentalias; }
    bool dragging_node() const override { return true; }
    std::string node_tag() const override { return tag(nodx); }
    std::string dragged_text() const override { return nodx ? text(nodx) : std::string(); }
    std::string source_list_text() const override;
    std::string node_level() const override { return getparentnivo(nodx); }
    std::string result_number() const override { return {}; }
    double result_set() const override { return 0; }
    std::string result_level() const override { return {}; }
    tree_host& host() { return host_; }

private:
    bool build_top_level();
    void build_catalogue();
    void build_levels();
    void build_imag();
    void build_cost_centres();
    void build_master_table();
    void build_plan_points();
    void build_risks();
    bool build_document();
    void expand_catalogue(treeview::node* n, const std::string& code);
    void expand_heading(treeview::node* n);
    void expand_imag(treeview::node* n);
    void expand_risks(treeview::node* n);
    void expand_plan_points(treeview::node* n, const std::string& code);
    void expand_document(treeview::node* n, const std::string& code);
    void expand_part23(treeview::node* n, const std::string& code);
    void expand_health_part(treeview::node* n, const std::string& code);
    void expand_tariff_part(treeview::node* n, const std::string& code);
    void expand_provisions(treeview::node* n, const std::string& code);
    void restore_open_nodes(const std::vector<std::string>& keys);
    xbase::table& source_table();
    // The source's table, opened from the data folder when needed; none when missing.
    xbase::table* find_source_table();
    // The table under `alias`, opened from the data folder's "<alias>.dbf" when no work
    // area holds it yet; nullptr when the folder lacks it.
    xbase::table* find_table(const std::string& alias);
    void toggle_mark(treeview::node* n);

    tree_context ctx_;
    tree_host& host_;
    const treeimageskelm& images_;
    bool expanding_ = false;
};

} // namespace tarnok
