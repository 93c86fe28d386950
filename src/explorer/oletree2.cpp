/*
 * Builds one source's tree and fills it lazily. `Init` sets `currentalias` and `index`, and from
 * then on `currentalias` decides how the top level is built, how a node is filled and what the
 * mouse may do. A node with an empty-text first child is still unfilled; `Expand` swaps that
 * placeholder for the real children. Mouse presses toggle check marks, and a move with a button
 * down records `nodx` before it starts the drag, because the drag source methods read the dragged
 * node from there. `Destroy` stores the selected and open keys, which `restore_open_nodes` replays
 * after a later build.
 */
#include "explorer/oletree2.h"

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "explorer/explorer_drag.h"
#include "explorer/tree_fields.h"
#include "explorer/tree_host.h"
#include "explorer/treeimageskelm.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QKeyEvent>

namespace tarnok {

using treeview::node;
using namespace tree_fields;

namespace {

// The shared tables the trees move through; the guard puts them back.
const std::initializer_list<std::string_view> tree_tables = {
    "cat", "tari", "nivo", "imag", "kostplaats", "plandir", "planopz", "vgplan"};

// Matches by prefix, so "BESTEK1" counts as a document source too.
bool is_document_source(std::string_view code)
{
    return begins_with(code, "BESTEK");
}

bool is_risk_source(std::string_view code)
{
    return code == "VGPLAN" || code == "VGABOMA";
}

} // namespace

oletree2::oletree2(tree_context context, tree_host& host, const treeimageskelm& images,
                   QWidget* parent)
    : treeview::tree_view(parent), ctx_(std::move(context)), host_(host), images_(images)
{
    set_images(&images_);
    start_drag = [this] { run_explorer_drag(*this, images_.drag_cursor()); };
    connect(this, &tree_view::expanding, this, [this](node* n) { Expand(n); });
    connect(this, &tree_view::collapsed, this, [this](node* n) { Collapse(n); });
    connect(this, &tree_view::mouse_pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
                MouseDown(b, m, x, y);
            });
    connect(this, &tree_view::mouse_moved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
                MouseMove(b, m, x, y);
            });
    // The explorer window takes the keys over with its own handling.
    connect(this, &tree_view::key_pressed, this, [this](QKeyEvent* e) { KeyPress(e); });
}

std::string oletree2::source_list_text() const
{
    return host_.source_list_text();
}

oletree2::~oletree2() = default;

// The counter is raised before use, so the first key is "1_".
std::string oletree2::getnodekey()
{
    return std::to_string(++nlastnodekey) + "_";
}

double oletree2::calcset() const
{
    return host_.calcset_at(index);
}

xbase::table* oletree2::find_source_table()
{
    return find_table(text::lower(currentalias));
}

// A table that is already open wins over the file, and the file name is looked up without regard
// to case.
xbase::table* oletree2::find_table(const std::string& alias)
{
    if (xbase::table* t = ctx_.session.find(alias)) return t;
    const auto file = files::find_nocase(ctx_.data_folder / (alias + ".dbf"));
    return file ? &ctx_.session.open(*file, alias) : nullptr;
}

// For callers that cannot go on without the table: where `find_source_table` returns nullptr, this
// throws.
xbase::table& oletree2::source_table()
{
    if (xbase::table* t = find_source_table()) return *t;
    throw xbase::error(xbase::err_file_not_found,
                       "Het bestand " + text::lower(currentalias) + ".dbf bestaat niet.");
}

// True does not prove that a tree was built: an empty code, a hidden control or a missing master
// table also gives true. The control is hidden while it builds, so a nested call returns at once.
bool oletree2::Init(std::string_view code, int row)
{
    if (code.empty() || isHidden()) return true;
    setVisible(false);
    host_.set_busy(true);
    clear_nodes();
    // The nodes were just cleared, so the last dragged node must not be kept.
    nodx = nullptr;
    set_lines(false);
    set_plain(false);
    setFrameShape(QFrame::NoFrame);
    QFont f(
        QString::fromStdString(ctx_.globals.verkennerfontname.empty()
                                   ? std::string("Tahoma")
                                   : ctx_.globals.verkennerfontname),
        static_cast<int>(ctx_.globals.verkennerfontsize > 0 ? ctx_.globals.verkennerfontsize : 8));
    setFont(f);
    index = row;
    std::string upper = text::upper(code);
    // Both codes share the TARI tree, and every later test of `currentalias` sees "TARI".
    if (upper == "PAKK" || upper == "ELEMENTEN") upper = "TARI";
    currentalias = upper;
    bool ok = true;
    {
        // The block ends before the tree is shown and `zetmessage` runs, so the tables are back in
        // place by then.
        xbase::position_guard keep(ctx_.session, tree_tables);
        // A master table the data folder lacks leaves the tree empty.
        xbase::table* table = nullptr;
        // The catalogue, document and risk sources are not looked up by their alias here; the
        // other sources need their table open and selected before the build.
        const bool master = currentalias != "CAT" && !is_document_source(currentalias) &&
                            !is_risk_source(currentalias);
        if (master && (table = find_source_table())) ctx_.session.select(table->alias());
        if (ctx_.session.used("__tmp__")) ctx_.session.close("__tmp__");
        if (!master || table) ok = build_top_level();
    }
    host_.set_caption("Verkenner");
    // Mouse positions arrive in pixels and are multiplied by these factors before `hit_test`.
    ntreefactorx = twips_x();
    ntreefactory = twips_y();
    setVisible(true);
    host_.set_busy(false);
    zetmessage();
    return ok;
}

// Document sources go first because theirs is the only build that can report failure.
bool oletree2::build_top_level()
{
    if (is_document_source(currentalias)) return build_document();
    if (currentalias == "CAT")
        build_catalogue();
    else if (currentalias == "TARI")
        build_levels();
    else if (currentalias == "IMAG")
        build_imag();
    else if (currentalias == "KOSTPLAATS")
        build_cost_centres();
    else if (currentalias == "PLANDIR" || currentalias == "PLANOPZ")
        build_plan_points();
    else if (is_risk_source(currentalias))
        build_risks();
    else
        build_master_table();
    return true;
}

// A first child with text means the node was filled before, so a second expansion changes just the
// picture.
void oletree2::Expand(node* n)
{
    // A call that arrives while another expansion is adding nodes is dropped.
    if (!n || expanding_) return;
    if (!image(n).empty()) set_image(n, "OpenFold");
    node* first = first_child(n);
    if (!first || !text(first).empty()) return;
    expanding_ = true;
    xbase::position_guard keep(ctx_.session, tree_tables);
    // Drops the closing underscore: "7110_" gives "7110".
    const std::string code = text::left(key(n), static_cast<long>(text::len(key(n))) - 1);
    // The tag is tested before the source. Here the placeholder is removed after the filling,
    // which relies on it still being the first child then.
    if (tag(n) == "nivo") {
        expand_tari(n);
        remove(first_child(n));
    } else if (currentalias == "CAT") {
        expand_catalogue(n, code);
    } else if (currentalias == "TARI") {
        expand_heading(n);
    } else if (currentalias == "IMAG") {
        expand_imag(n);
    } else if (is_risk_source(currentalias)) {
        expand_risks(n);
    } else if (currentalias == "PLANDIR" || currentalias == "PLANOPZ") {
        expand_plan_points(n, code);
    } else if (is_document_source(currentalias)) {
        expand_document(n, code);
    }
    expanding_ = false;
    zetmessage();
}

void oletree2::Collapse(node* n)
{
    if (n && !image(n).empty()) set_image(n, "ClsdFold");
}

// The search starts at the node itself and the nearest "nivo" ancestor wins; a key "03_" would
// give "03". No such node, or a null one, gives "00".
std::string oletree2::getparentnivo(const node* n) const
{
    for (const node* p = n; p; p = parent_of(p))
        if (tag(p) == "nivo") return text::left(key(p), 2);
    return "00";
}

// Depth first, the node before its children, stopping at the first hit. The comparison is
// case-sensitive, and a blank search matches `n` itself. Branches not yet expanded hold just a
// placeholder, so their contents are not found.
bool oletree2::walktree(node* n, std::string_view search)
{
    if (!n) return false;
    const std::string wanted = text::rtrim(search);
    if (text(n).find(wanted) != std::string::npos) {
        make_visible(n);
        select(n);
        return true;
    }
    for (node* c = first_child(n); c; c = next_sibling(c))
        if (walktree(c, search)) return true;
    return false;
}

// Nodes with any other picture, such as folders, stay as they are.
void oletree2::toggle_mark(node* n)
{
    if (image(n) == "unchecked")
        set_image(n, "checked");
    else if (image(n) == "checked")
        set_image(n, "unchecked");
}

void oletree2::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y)
{
    if (button != Qt::LeftButton || host_.is_modal()) return;
    host_.set_button(1);
    node* n = hit_test(x * ntreefactorx, y * ntreefactory);
    if (!n) return;
    if (currentalias == "CAT") select(n);
    // Probes 200 units to the left: when no node is hit there, the press was at the node's left
    // edge, on its picture. With a factor of 15 that is about 13 pixels.
    const bool on_picture = !hit_test(x * ntreefactorx - 200, y * ntreefactory);
    if (on_picture || mods == Qt::ControlModifier) toggle_mark(n);
}

void oletree2::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    int button = 0;
    if (buttons & Qt::LeftButton)
        button = 1;
    else if ((buttons & Qt::RightButton) && currentalias == "CAT")
        button = 2;
    if (!button || host_.is_modal() || !host_.takes_drags()) return;
    node* n = hit_test(x * ntreefactorx, y * ntreefactory);
    if (!n) return;
    select(n);
    // Folders of the TARI tree are selected but not dragged.
    if (currentalias == "TARI" && (image(n) == "ClsdFold" || image(n) == "OpenFold")) return;
    // Dragging a node that can be marked also marks it.
    if (image(n) == "checked" || image(n) == "unchecked") set_image(n, "checked");
    nodx = selected();
    host_.zetinfo(nodx);
    // Emptied before the drag starts, so nothing from an earlier drag is left in it.
    ctx_.globals.dragdata.clear();
    host_.set_button(button);
    if (start_drag) start_drag();
    host_.set_button(1);
}

void oletree2::KeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) return;
    if (node* n = selected()) toggle_mark(n);
    event->accept();
}

// Entry 0 is the selected node, the rest are open nodes. They are opened in stored order, since a
// nested node exists only after its parent was expanded; the selection comes last for the same
// reason. Keys no longer found are skipped.
void oletree2::restore_open_nodes(const std::vector<std::string>& keys)
{
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!keys[i].empty())
            if (node* n = find(keys[i])) set_expanded(n, true);
    if (!keys.empty() && !keys[0].empty())
        if (node* n = find(keys[0])) select(n);
}

void oletree2::Destroy()
{
    std::vector<std::string>* memory = nullptr;
    if (currentalias == "CAT")
        memory = &ctx_.globals.verkenner_treecat;
    else if (currentalias == "BESTEK1")
        memory = &ctx_.globals.verkenner_treeabb;
    if (!memory) return;
    // Replaces the earlier list and puts the selected key in slot 0, where `restore_open_nodes`
    // expects it.
    memory->assign(1, key(selected()));
    for (node* n : nodes())
        if (is_expanded(n)) memory->push_back(key(n));
}

} // namespace tarnok
