// The explorer window's search page and deficode list.

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "document/explorer_source.h"
#include "explorer/catalogus.h"
#include "explorer/explorer_search.h"
#include "explorer/lstzoeken.h"
#include "explorer/oletree2.h"
#include "explorer/treeimageskelm.h"
#include "platform/commandbar/command_bars.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

namespace tarnok {

using treeview::node;

namespace {

// Wider than the info pane's `element_code`: TARI and IMAG share the search choices, the group
// choice and the sorting, although they have no info list.
bool element_source(const std::string& code)
{
    return code == "TARI" || code == "PAKK" || code == "IMAG" || code == "ELEMENTEN";
}

// Goes by the icon, in its open or closed form, so the answer does not change when the folder is
// expanded.
bool folder(const node* n)
{
    const std::string image = oletree2::image(n);
    return image == "ClsdFold" || image == "OpenFold";
}

std::string text_of(const QComboBox& box)
{
    return box.currentText().toStdString();
}

// Enter runs the search where the focus is, Tab goes to the results.
class search_keys : public QObject
{
public:
    // The window is the parent, so it deletes the filter, and the filter does not outlive the
    // window it refers to.
    search_keys(catalogus& w, QWidget& results) : QObject(&w), w_(w), results_(results) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            w_.cmdzoeken();
            // Returning true ends the key here; the combo box or its line edit does not act on
            // Enter as well.
            return true;
        }
        // Goes straight to the results, past the other choice boxes that Tab would normally visit.
        if (key->key() == Qt::Key_Tab) {
            results_.setFocus();
            return true;
        }
        // Backspace with nothing before the cursor and nothing selected is swallowed, so it cannot
        // travel on to another handler. The plain choice boxes are no line edits and pass it
        // through.
        if (key->key() == Qt::Key_Backspace)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                if (edit->cursorPosition() == 0 && !edit->hasSelectedText()) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    catalogus& w_;
    QWidget& results_;
};

} // namespace

// Builds the page and connects its signals once; `initzoeken` fits the choices to the source
// later. `images_` must already exist, as the result list takes its drag cursor from it.
void catalogus::build_search_page(QWidget* page)
{
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(2, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    auto* label = new QLabel("Zoeken naar:", page);
    label->setObjectName("lblZoeken");
    zoeken_ = new QComboBox(page);
    zoeken_->setObjectName("cboZoeken");
    zoeken_->setEditable(true);
    zoeken_->setInsertPolicy(QComboBox::NoInsert);
    auto* plakken = new QPushButton(page);
    plakken->setObjectName("cmdPlakken");
    plakken->setIcon(
        QIcon(QString::fromStdString((env_.icons_folder / "kelm_editpaste.bmp").string())));
    plakken->setToolTip("Plakken");
    auto* zoeken = new QPushButton("Zoeken", page);
    zoeken->setObjectName("cmdZoeken");
    label_zoeken_in_ = new QLabel("Zoeken in:", page);
    zoeken_in_ = new QComboBox(page);
    zoeken_in_->setObjectName("cboZoekenIn");
    label_waar_ = new QLabel("Waar:", page);
    waar_ = new QComboBox(page);
    waar_->setObjectName("cboWaar");
    waar2_ = new QComboBox(page);
    waar2_->setObjectName("cboWaar2");
    results_ = new lstzoeken(page);
    results_->setObjectName("lstResultaat");
    results_->drag_cursor = images_->drag_cursor();
    results_->clear_dragdata = [this] { env_.globals.dragdata.clear(); };
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(label, 0, 0);
    grid->addWidget(zoeken_, 0, 1, 1, 2);
    grid->addWidget(plakken, 0, 3);
    grid->addWidget(zoeken, 0, 4);
    grid->addWidget(label_zoeken_in_, 1, 0);
    grid->addWidget(zoeken_in_, 1, 1, 1, 4);
    grid->addWidget(label_waar_, 2, 0);
    grid->addWidget(waar_, 2, 1);
    grid->addWidget(waar2_, 2, 2, 1, 3);
    grid->addWidget(results_, 3, 0, 1, 5);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    auto* keys = new search_keys(*this, *results_);
    for (QWidget* w : {static_cast<QWidget*>(zoeken_), static_cast<QWidget*>(zoeken_in_),
                       static_cast<QWidget*>(waar_), static_cast<QWidget*>(waar2_)})
        w->installEventFilter(keys);
    // Typing in an editable combo box goes to its line edit, a widget of its own, which therefore
    // needs the filter too. The Backspace rule works only through this one.
    zoeken_->lineEdit()->installEventFilter(keys);
    connect(zoeken, &QPushButton::clicked, this, [this] { cmdzoeken(); });
    connect(plakken, &QPushButton::clicked, this, [this] { cmdplakken(); });
    // `activated` comes only from the user's choice and not from `setCurrentIndex`, so filling the
    // boxes in `initzoeken` does not set off these handlers.
    connect(zoeken_in_, &QComboBox::activated, this, [this] { search_choice_changed(); });
    // Any choice of scope, "In alles" included, sets the match back to a part of the field.
    connect(waar2_, &QComboBox::activated, this, [this] {
        const int i = waar_->findText("Gedeelte van het veld");
        if (i >= 0) waar_->setCurrentIndex(i);
    });
    // With null, `zetinfo` reads the list's current row instead of a tree node.
    connect(results_, &QListWidget::itemClicked, this, [this] { zetinfo(nullptr); });
    connect(results_, &QListWidget::itemDoubleClicked, this, [this] { cmdok(); });
    connect(results_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const std::string code = source_code();
        // Sorting is offered for the same four codes as `element_source` accepts.
        if (code != "TARI" && code != "PAKK" && code != "ELEMENTEN" && code != "IMAG") return;
        auto* menu = new QMenu(this);
        // `popup` returns at once, so the menu lives on the heap and deletes itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction("Sorteren op nummer", this, [this] { sorteerzoeken(0); });
        menu->addAction("Sorteren op omschrijving", this, [this] { sorteerzoeken(1); });
        menu->popup(results_->viewport()->mapToGlobal(at));
    });
}

// Leaves the box alone when it already holds these choices, so the user's choice survives a
// repeated `initzoeken`; a different list starts at its first entry.
void catalogus::fill_choices(QComboBox& box, const std::vector<std::string>& choices)
{
    QStringList now;
    for (int i = 0; i < box.count(); ++i)
        now << box.itemText(i);
    QStringList wanted;
    for (const std::string& c : choices)
        wanted << QString::fromStdString(c);
    if (now == wanted) return;
    box.clear();
    box.addItems(wanted);
    box.setCurrentIndex(0);
}

// Fits the page to the current source. The texts put in here are also what `search_choice_changed`
// looks up and what `cmdzoeken` passes to the search, so a changed wording has to be followed
// there.
void catalogus::initzoeken()
{
    results_->currentalias = tree_->currentalias;
    const std::string code = source_code();
    const bool elements = element_source(code);
    const bool risks = code == "VGPLAN" || code == "VGABOMA";
    if (code == "CAT") {
        fill_choices(*zoeken_in_, {"Omschrijving", "Nummer"});
        fill_choices(*waar_, {"Gehele hoofdcodeteksten", "Titels"});
    } else if (elements) {
        fill_choices(*zoeken_in_, {"Omschrijving", "Nummer"});
        fill_choices(*waar_, {"Gedeelte van het veld", "Heel veld", "Begin van het veld",
                              "Eind van het veld"});
        std::vector<std::string> third{"In alles"};
        if (node* n = tree_->selected()) {
            // The group is the node itself when it is a folder or a level, otherwise its parent.
            // An element "Deur" under the folder "Kozijnen" thus adds "Kozijnen"; a node without a
            // parent adds nothing.
            node* group = folder(n) || oletree2::tag(n) == "nivo" ? n : oletree2::parent_of(n);
            if (group) third.push_back(oletree2::text(group));
        }
        // Rebuilt on each call, without the check in `fill_choices`, because the second entry
        // follows the selected node. The choice falls back to "In alles".
        waar2_->clear();
        for (const std::string& t : third)
            waar2_->addItem(QString::fromStdString(t));
        waar2_->setCurrentIndex(0);
    } else if (risks) {
        fill_choices(*zoeken_in_, {"Omschrijving"});
        fill_choices(*waar_, {"Knelpunten en maatregelen", "Knelpunten", "Maatregelen"});
    } else {
        fill_choices(*zoeken_in_, {"Omschrijving"});
        fill_choices(*waar_, {"Tekst"});
    }
    // The remaining sources have one choice per box, so the boxes are hidden, but they stay filled
    // because `cmdzoeken` still reads them.
    const bool shown = code == "CAT" || elements || risks;
    for (QWidget* w :
         {static_cast<QWidget*>(zoeken_in_), static_cast<QWidget*>(waar_),
          static_cast<QWidget*>(label_zoeken_in_), static_cast<QWidget*>(label_waar_)})
        w->setVisible(shown);
    waar2_->setVisible(elements);
    // Several results can be selected at once only for the element sources.
    results_->setSelectionMode(elements ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
}

// Moves the match along with the field to search: "Nummer" chooses "Titels" for CAT and "Begin van
// het veld" for the element sources, and "Omschrijving" brings back the wide match. A text that is
// not in the box changes nothing.
void catalogus::search_choice_changed()
{
    const std::string code = source_code();
    const bool number = text_of(*zoeken_in_) == "Nummer";
    auto choose = [this](const char* t) {
        const int i = waar_->findText(t);
        if (i >= 0) waar_->setCurrentIndex(i);
    };
    if (code == "CAT") choose(number ? "Titels" : "Gehele hoofdcodeteksten");
    if (element_source(code)) choose(number ? "Begin van het veld" : "Gedeelte van het veld");
}

// The combo box itself is the store of the history; its items are read from top to bottom.
std::vector<std::string> catalogus::history() const
{
    std::vector<std::string> out;
    for (int i = 0; i < zoeken_->count(); ++i)
        out.push_back(zoeken_->itemText(i).toStdString());
    return out;
}

void catalogus::cmdzoeken()
{
    // Only blanks at the end are dropped. A text of nothing but blanks stops here and leaves the
    // earlier results standing.
    const std::string typed = text::rtrim(zoeken_->currentText().toStdString());
    if (typed.empty()) return;
    std::vector<std::string> h = history();
    put_in_history(h, typed, false);
    // Clearing an editable box wipes the typed text as well, which is why it was read first.
    zoeken_->clear();
    for (const std::string& e : h)
        zoeken_->addItem(QString::fromStdString(e));
    zoeken_->setCurrentIndex(0);
    set_busy(true);
    results_->clear();
    search_choices c;
    c.code = source_code();
    // The search gets the text in capitals; the history keeps it as typed.
    c.text = text::upper(typed);
    c.zoeken_in = text_of(*zoeken_in_);
    c.waar = text_of(*waar_);
    // Index 1 is the group's name, which `initzoeken` adds after "In alles".
    c.in_group = element_source(c.code) && waar2_->currentIndex() == 1;
    node* selected = tree_->selected();
    c.level = tree_->getparentnivo(selected);
    if (c.in_group && selected) {
        node* group = folder(selected) || oletree2::tag(selected) == "nivo"
                          ? selected
                          : oletree2::parent_of(selected);
        // A folder's number starts at position 7 of its tag: "    12A5" gives "A5". A "nivo" node
        // has no number, so `group_number` stays as it was and the level alone marks the group.
        if (group && oletree2::tag(group) != "nivo")
            c.group_number = text::alltrim(text::substr(oletree2::tag(group), 7));
    }
    c.calcset = calcset_at(row_);
    c.sort = sorteermodezoeken;
    c.extelementnr = env_.globals.extelementnr;
    c.document_alias = tree_->currentalias;
    c.data_folder = env_.data_folder;
    const search_outcome found = run_search(env_.session, c);
    // Ends the busy state before a message can wait for the user.
    set_busy(false);
    // A message means there is nothing to list: the results were cleared above and stay empty.
    if (!found.message.empty()) {
        xakkoord(found.message, "Zoeken", 64);
        return;
    }
    // The search may report another match than the one asked for; the box then shows the one it
    // reports.
    if (found.waar != c.waar) {
        const int i = waar_->findText(QString::fromStdString(found.waar));
        if (i >= 0) waar_->setCurrentIndex(i);
    }
    const bool elements = element_source(c.code);
    // `tables` is whatever is left over, so a source code without a case of its own gets width 9.
    // IMAG gets 16; CAT and a code such as BESTEK get 8.
    const bool tables = !elements && c.code != "CAT" && c.code != "VGPLAN" &&
                        c.code != "VGABOMA" && c.code.rfind("BESTEK", 0) != 0;
    const int width = elements ? 16 : tables ? 9 : 8;
    for (const auto& r : found.rows)
        results_->add_result(r, width);
    if (results_->count() > 0) {
        // The row is made current before `zetinfo` below, which reads its columns. Without results
        // the focus stays where it was and `zetinfo` empties the pane.
        results_->setCurrentRow(0);
        results_->setFocus();
    }
    zetinfo(nullptr);
}

// Puts the clipboard's text in the history and the box without searching; the focus goes there so
// that Enter can start the search. A clipboard without text changes nothing.
void catalogus::cmdplakken()
{
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty()) return;
    std::vector<std::string> h = history();
    put_in_history(h, clip.toStdString(), true);
    zoeken_->clear();
    for (const std::string& e : h)
        zoeken_->addItem(QString::fromStdString(e));
    zoeken_->setCurrentIndex(0);
    zoeken_->setFocus();
}

// The order is made by the search itself, so sorting runs it again with the text now in the box.
// The mode also holds for later searches; with an empty box only the mode changes.
void catalogus::sorteerzoeken(int mode)
{
    sorteermodezoeken = mode;
    cmdzoeken();
}

// Finds a node by the letters typed so far, kept in `czoek`, and works only in a window with a
// prompt. The result tells whether the key was used up.
bool catalogus::type_ahead(QKeyEvent* event)
{
    if (!prompt_) return false;
    const int key = event->key();
    const QString typed = event->text();
    if (key == Qt::Key_Backspace) {
        // Backspace and Home change only the typed text; the selected node stays.
        if (!czoek.empty()) czoek = text::left(czoek, static_cast<long>(text::len(czoek)) - 1);
    } else if (key == Qt::Key_Home) {
        czoek.clear();
    } else if (typed.size() == 1 && (typed[0].isLetterOrNumber() || typed[0] == ' ')) {
        // The search text starts with a blank and each node text gets one in front, so a match
        // begins at the start of a word: "be" finds "Beton" and "Gewapend beton" but not "Arbeid".
        const std::string wanted =
            (czoek.empty() ? std::string(" ") : czoek) + text::lower(typed.toStdString());
        node* hit = nullptr;
        for (node* n : tree_->nodes())
            if ((" " + text::lower(oletree2::text(n))).find(wanted) != std::string::npos) {
                hit = n;
                break;
            }
        // A letter that would leave no match is used up but not added, so the next letter
        // continues from the last text that matched.
        if (!hit) return true;
        czoek = wanted;
        tree_->make_visible(hit);
        tree_->select(hit);
    } else {
        return false;
    }
    // Built from the fixed text in the "prompt" property each time; adding to the label's own text
    // would repeat the earlier letters.
    prompt_->setText(prompt_->property("prompt").toString() + QString::fromStdString(czoek));
    event->accept();
    return true;
}

// The deficode list

bool catalogus::deficode_mode() const
{
    // `row_` counts from 1 and is 0 without a row, so the bounds are tested before `afiles` is
    // read. The mode hangs on the caption, which must stay exactly "Deficodes".
    return row_ >= 1 && row_ <= static_cast<int>(afiles.size()) &&
           afiles[row_ - 1].caption == "Deficodes";
}

// The list and the splitter with the tree take turns. The tab bar goes with the splitter, so the
// pages cannot be switched while the list shows, and `cmdAlles` appears only with the list.
// `bars_` may still be null.
void catalogus::show_deficode_list(bool on)
{
    deficodes_->setVisible(on);
    deficodes_->setEnabled(on);
    labhoofdcode_->setVisible(on);
    labhoofdcodetekst_->setVisible(on);
    splitter_->setVisible(!on);
    if (bars_)
        if (commandbar::toolbar* tabs = bars_->find_toolbar("ToolbarTab"))
            tabs->widget()->setVisible(!on);
    if (bars_)
        if (commandbar::toolbar* bar = bars_->find_toolbar("cmdBar"))
            if (auto* alles = bar->find("cmdAlles")) alles->set_visible(on);
}

void catalogus::show_deficodes()
{
    show_deficode_list(true);
    xbase::table* cat = env_.session.find("cat");
    if (cat && cat->has_tag("cat_h")) cat->set_order("cat_h");
    // Tells the drop, through `control()`, that the entry comes from this list and not from the
    // tree.
    control_ = "deficodes";
    setlist();
}

// Adds the rows in the order of `alstarray`. `deficode_ok` and `deficode_dragged` use a row's
// index to look up its entry there, so the view may not be sorted or filtered on its own.
static void show_rows(treeview::report_view& view, const deficode_list& d)
{
    view.clear_rows();
    for (const deficode_row& r : d.alstarray) {
        treeview::row* row = view.add_row(r.digit[0], r.pos + r.inh);
        // Digit 1 is the row's own text, so digits 2 to 6 go to sub-items 1 to 5 and the
        // description to 6.
        for (int k = 2; k <= 6; ++k)
            treeview::report_view::set_sub_item(row, k - 1, r.digit[k - 1]);
        treeview::report_view::set_sub_item(row, 6, r.text);
    }
    for (int i : d.selected)
        if (auto* row = view.row_at(i)) row->setSelected(true);
    if (d.current >= 0)
        if (auto* row = view.row_at(d.current)) {
            // `NoUpdate` moves the current row without touching the selection restored just above.
            view.setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            view.scrollToItem(row);
        }
}

// `defi_` works out the contents and this copies them to the widgets. `getdefi` and `getalldefi`
// refresh only the rows, so the two labels change here alone.
void catalogus::setlist()
{
    defi_.setlist();
    labhoofdcode_->setText(QString::fromStdString(defi_.labhoofdcode));
    labhoofdcodetekst_->setText(QString::fromStdString(defi_.labhoofdcodetekst));
    show_rows(*deficodes_, defi_);
}

void catalogus::getdefi(const std::string& position, std::optional<std::string> content)
{
    defi_.getdefi(position, std::move(content));
    show_rows(*deficodes_, defi_);
}

void catalogus::getalldefi()
{
    defi_.getalldefi();
    show_rows(*deficodes_, defi_);
}

void catalogus::toonalles()
{
    // While `alledefi` is set, an insertion leaves the list where it is instead of moving on to
    // the next.
    defi_.alledefi = true;
    getalldefi();
}

// Pages the deficode list when that is showing, whatever Shift says. Otherwise it expands the
// whole tree with Shift, or selects the next sibling without it.
void catalogus::cmdnext(bool shift)
{
    if (deficode_mode()) {
        defi_.next();
        show_rows(*deficodes_, defi_);
        return;
    }
    if (shift) {
        // Children come in as their parent expands, so the walk takes them as they arrive.
        std::vector<node*> open;
        // Pushed in reverse, so the stack gives the nodes from top to bottom: with A and B at the
        // top, A and everything below it come before B.
        for (int i = tree_->topLevelItemCount(); i-- > 0;)
            open.push_back(tree_->topLevelItem(i));
        while (!open.empty()) {
            node* n = open.back();
            open.pop_back();
            tree_->set_expanded(n, true);
            for (int i = n->childCount(); i-- > 0;)
                open.push_back(n->child(i));
        }
        return;
    }
    if (node* n = tree_->selected()) {
        node* next = oletree2::next_sibling(n);
        // Stays among the siblings and goes round: after the last one the first is selected.
        tree_->select(next ? next : tree_->first_sibling(n));
    }
}

void catalogus::cmdprevious(bool shift)
{
    if (deficode_mode()) {
        defi_.previous();
        show_rows(*deficodes_, defi_);
        return;
    }
    if (shift) {
        // Collapsing needs no walk like the one in `cmdnext`, since no children have to come in
        // first.
        tree_->collapseAll();
        return;
    }
    if (node* n = tree_->selected()) {
        node* previous = oletree2::previous_sibling(n);
        // From the first sibling it goes round to the last.
        tree_->select(previous ? previous : tree_->last_sibling(n));
    }
}

// Inserts the current row by calling the document's drop directly, without a drag. Without a
// document or a current row nothing happens.
void catalogus::deficode_ok()
{
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    treeview::row* r = deficodes_->currentItem();
    if (!document || !r) return;
    const int at = deficodes_->indexOfTopLevelItem(r);
    if (at < 0 || at >= static_cast<int>(defi_.alstarray.size())) return;
    // `defipos` serves two ends: the position the list is showing, and the one the drop reads
    // through `defipos()`. The row's position takes its place only for the drop.
    const std::string shown = defi_.defipos;
    defi_.defipos = defi_.alstarray[at].pos;
    defi_.defiinh = defi_.alstarray[at].inh;
    control_ = "deficodes";
    // The flag belongs to the surrounding program and is raised just while the drop runs; the
    // pointer may be null.
    if (env_.noactivatecat) *env_.noactivatecat = true;
    // A window that is no `explorer_drop` receives nothing, but the list still moves on below.
    if (auto* drop = dynamic_cast<explorer_drop*>(document)) drop->drop_from_explorer(*this);
    if (env_.noactivatecat) *env_.noactivatecat = false;
    // Put back before `cmdnext`, so that the list moves on from the position it was showing.
    defi_.defipos = shown;
    if (!defi_.alledefi) cmdnext();
}

// The drag counterpart of `deficode_ok`: the document receives the row through the drop, and the
// mouse button goes along for it to read.
void catalogus::deficode_dragged(int button)
{
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    treeview::row* r = deficodes_->currentItem();
    if (!document || !r || !deficodes_->isEnabled() || defi_.defipos.empty()) return;
    const int at = deficodes_->indexOfTopLevelItem(r);
    if (at < 0 || at >= static_cast<int>(defi_.alstarray.size())) return;
    // Cleared first, so that an earlier successful drop cannot count for this drag.
    dragok = false;
    button_ = button;
    const std::string shown = defi_.defipos;
    defi_.defipos = defi_.alstarray[at].pos;
    defi_.defiinh = defi_.alstarray[at].inh;
    control_ = "deficodes";
    // Position, content, control and button are all set by now, because the drop reads them during
    // this call. It has to return after the drop, as `dragok` is read straight away.
    if (deficode_drag) deficode_drag();
    if (!dragok) return;
    defi_.defipos = shown;
    // Back to the left button, the value that `button_` starts with.
    button_ = 1;
    if (!defi_.alledefi) cmdnext();
}

} // namespace tarnok
