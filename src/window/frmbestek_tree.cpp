// The window's navigation pane: its two panes, the trees' image list, the container
// `cntZoeken`, and the window as the trees' host.

#include "app/procedures/questions.h"
#include "document/document_table.h"
#include "explorer/bestek_panes.h"
#include "explorer/bestektree.h"
#include "explorer/bestektree_host.h"
#include "explorer/treeimageskelm.h"
#include "menus/kelm.h"
#include "menus/popup_menus.h"
#include "plans/plans.h"
#include "platform/commandbar/command_bars.h"
#include "platform/navpane/navigation_pane.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"

#include <QApplication>
#include <QToolButton>

namespace tarnok {

// Lets the trees work through the bestektree_host interface without knowing the window. As a
// nested class it can reach the window's private members, and it holds no state of its own beyond
// the reference.
class frmbestek::tree_face : public bestektree_host
{
public:
    explicit tree_face(frmbestek& w) : w_(w) {}

    xbase::session& session() override { return w_.session(); }
    std::string name() const override { return w_.name_; }
    tarnok::locals& locals() override { return w_.window_locals(); }
    std::string originalfilename() const override { return w_.originalfilename(); }
    std::filesystem::path bestekdirectory() const override
    {
        return w_.app_.global ? std::filesystem::path(w_.app_.global->bestekdirectory)
                              : std::filesystem::path();
    }
    bool v_isbestek() const override { return w_.files_.v_isbestek; }
    void end_cell_edit() override
    {
        if (w_.sheet_) w_.sheet_->startedit("xx");
    }
    void initbestektree_toggle() override { w_.initbestektree(true); }
    void enable_pane() override { w_.set_pane_input(true); }
    // The flag is cleared first. The focus moves to the document only if it is somewhere in the
    // pane now, so a focus elsewhere in the program isn't taken away.
    void disable_pane() override
    {
        w_.pane_input_ = false;
        if (w_.olbpane_ && w_.olbpane_->isAncestorOf(QApplication::focusWidget()) && w_.control_)
            w_.control_->setFocus();
    }
    void eigenschappen() override { w_.eigenschappen(); }
    void hide_caret() override { w_.grid_->wiscursor(); }
    void place_caret() override { w_.grid_->zetcursor(); }
    void show_current() override
    {
        if (!w_.sheet_ || !w_.scm_) return;
        xbase::table& t = w_.doc();
        // The record is remembered because choosing the column layout may move the table, and the
        // page must start from this row.
        const long here = t.recno();
        // MouseWheel sets the same "xx" when the wheel has reached another part. It is no part
        // number, so it matches no row's `bestekdeel`.
        w_.sheet_->bestekdeel = "xx";
        w_.sheet_->zethuidigeindeling();
        if (here >= 1 && here <= t.reccount()) t.go(here);
        w_.grid_->wiscursor();
        w_.scm_->startpagina();
        w_.scm_->wissen();
        w_.scm_->afdrukken();
        w_.scm_->set_regelnummer(1);
        w_.grid_->cursor.top = w_.grid_->bestektop;
        w_.grid_->zetcursor();
    }
    // Follows the same sequence as the end of zoeken(): drop the selection, redraw, return to the
    // row, load it into the text editor, and only then set and draw the new selection. Setting it
    // earlier would let the redraw work with a half-changed page.
    void select_in_current(long start, long length) override
    {
        if (!w_.scm_ || !w_.rtfedit_) return;
        xbase::table& t = w_.doc();
        const long row = t.recno();
        tekstcursor& c = w_.grid_->cursor;
        c.sellength = 0;
        c.selrecno = 0;
        w_.scm_verversen();
        t.go(row);
        w_.rtfedit_->zetrtf(row);
        c.selstart = start;
        c.sellength = length;
        c.selrecno = row;
        w_.scm_->afdrukkenselectie();
    }
    void message(const std::string& text, const std::string& title) override
    {
        xakkoord(text, title, 64);
    }
    // The linked documents' and registration workbooks' operations of the window's plans.
    void documentopenen(const std::filesystem::path& path, bool registration) override
    {
        // Only a window whose document object is a `plans` has linked documents. For any other
        // kind, or for none, the cast gives null and the call does nothing.
        auto* p = dynamic_cast<plans*>(w_.bestek_.get());
        if (!p) return;
        if (registration)
            p->registratiedocumentopenen(path.string());
        else
            p->documentopenen(path.string());
    }
    void deldocument(const std::filesystem::path& path, const std::string& n) override
    {
        auto* p = dynamic_cast<plans*>(w_.bestek_.get());
        // Unlike opening, deleting is also refused for a read-only document.
        if (p && w_.locals_ && !w_.locals_->isreadonly) p->deldocument(path.string(), n);
    }
    // Pad 19 filled for the contents tree's selected node and shown at the pointer.
    void menu_popuptree(int, int) override
    {
        bestektree* tree = w_.cntzoeken_ ? w_.cntzoeken_->gettvinhoud() : nullptr;
        const treeview::node* n = tree ? tree->selected() : nullptr;
        if (!goKelm || !n || !w_.locals_) return;
        const treeview::node* parent = treeview::tree_view::parent_of(n);
        const tree_node node{treeview::tree_view::key(n), treeview::tree_view::text(n),
                             treeview::tree_view::tag(n),
                             parent ? treeview::tree_view::text(parent) : std::string()};
        if (!tarnok::menu_popuptree(*goKelm, node, w_.locals_->fold_mode)) return;
        if (commandbar::pad* pad = goKelm->omenupad(popup_tree_pad)) pad->popup_at_pointer();
    }

private:
    // The window owns this object through `tree_host_`, so the reference stays valid as long as
    // the face exists.
    frmbestek& w_;
};

// Creates the pane empty and hidden; first_structure_pane() fills it. The loader has to exist
// before the pane, which is constructed with a reference to it, while the pane itself is a Qt
// child of the window.
void frmbestek::make_structure_pane()
{
    pane_classes_ = std::make_unique<navpane::loader>();
    olbpane_ = new navpane::navigation_pane(*pane_classes_, this);
    olbpane_->setObjectName("olbZoeken");
    olbpane_->setMinimumHeight(200);
    olbpane_->setVisible(false);
    olbpane_->installEventFilter(this);
    connect(olbpane_, &navpane::navigation_pane::button_clicked, this,
            [this](const QString& b) { pane_button(b.toStdString()); });
    olbzoeken_ = olbpane_;
}

// Expects the pane and loader from make_structure_pane(). The image list and the tree host are
// made first because add_bestek_panes() receives both, and it runs before the buttons that name
// `_paneinhoud` and `_panezoeken`.
void frmbestek::first_structure_pane()
{
    const std::filesystem::path icons = app_.program_folder() / "icons";
    oleimagelist_ = std::make_unique<treeimageskelm>(icons);
    tree_host_ = std::make_unique<tree_face>(*this);
    cntzoeken_ = std::make_unique<bestekstructuurkelm>(*olbpane_);
    add_bestek_panes(*pane_classes_, *tree_host_, oleimagelist_.get());
    olbpane_->add_button("btnInhoud", "Bestekstructuur",
                         QString::fromStdString((icons / "kelm_ganaardeel.bmp").string()),
                         "_paneinhoud");
    olbpane_->add_button("btnCalendar", "Zoeken",
                         QString::fromStdString((icons / "kelm_editfind.bmp").string()),
                         "_panezoeken");
    // The pane's receiving the focus gives it the input, also inside its search item.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && olbpane_ && olbpane_->isAncestorOf(now)) set_pane_input(true);
    });
    for (const char* b : {"btnInhoud", "btnCalendar"})
        olbpane_->button(b)->installEventFilter(this);
    // Selected last, when both buttons exist and their event filters are in place.
    olbpane_->select("btnInhoud");
}

// Anything other than `btnInhoud` shows the result tree. A click on either button also gives the
// pane the input.
void frmbestek::pane_button(const std::string& button)
{
    show_tree(button == "btnInhoud");
    set_pane_input(true);
}

// The two trees are switched as opposites, so when both exist one is visible and the other hidden.
// Either can still be missing, which is why each is tested.
void frmbestek::show_tree(bool contents)
{
    if (!cntzoeken_) return;
    if (bestektree* t = cntzoeken_->gettvinhoud()) t->setVisible(contents);
    if (bestektree* t = cntzoeken_->gettvresultaat()) t->setVisible(!contents);
}

// The text counts only in mode 1. Mode 0 becomes the call without arguments, and mode 1 without a
// text falls through to the last branch and passes just its number.
void frmbestek::cntzoeken_bijwerken(int mode, const std::string* text)
{
    if (!cntzoeken_) return;
    if (mode == 1 && text)
        cntzoeken_->bijwerken(1, *text);
    else if (mode == 0)
        cntzoeken_->bijwerken();
    else
        cntzoeken_->bijwerken(mode);
}

// The engine names the tariff; the pane lists its items. Both first show the structure
// pane when it is off or collapsed.
void frmbestek::pane_zoektarief(const std::string& number)
{
    if (!locals_ || !cntzoeken_) return;
    // A margin under 45 counts as collapsed: 44 opens the pane, 45 leaves it alone. The test
    // matters because the trees' toggle request uses this same call, so it is made only when the
    // pane has to appear.
    if (!locals_->bestektree || locals_->kantlijn < 45) initbestektree(true);
    cntzoeken_->zoektarief(number);
}

void frmbestek::pane_zoekopslagelementen()
{
    // Both are checked before the pane is touched, so without a container no pane is opened for a
    // list that can't be shown.
    if (!locals_ || !cntzoeken_) return;
    if (!locals_->bestektree || locals_->kantlijn < 45) initbestektree(true);
    cntzoeken_->zoekopslagelementen();
}

} // namespace tarnok
