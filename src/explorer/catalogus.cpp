/*
 * Runs a tool window in which a source is picked from a combo box, browsed as a tree or searched,
 * and handed over to the active document. Init loads the rows into afiles, chooses the 1-based
 * row_ and fills the tree; choose_source repeats that for a later choice, and onactivate brings
 * the list up to date when the window comes forward. Toolbar buttons reach the methods by command
 * name. insert notes in control_ which control supplies the data and passes the window to the
 * document, which can then read the choice through currentalias, the nodx methods and the list
 * methods. Destroy does its work once, whether closing or destruction comes first.
 */
#include "explorer/catalogus.h"

#include "app/commands/dispatch_document.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/settings/recent_files.h"
#include "app/shell/window_state.h"
#include "document/document_host.h"
#include "explorer/document_copy.h"
#include "explorer/explorer_drag.h"
#include "explorer/lstzoeken.h"
#include "explorer/olelist.h"
#include "explorer/oletree2.h"
#include "explorer/tree_fields.h"
#include "explorer/treeimageskelm.h"
#include "platform/commandbar/command_bars.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnok {

using treeview::node;

namespace {

// The icon name is the only sign of a folder, so a node showing "checked" or "unchecked" counts as
// a leaf even if it has children.
bool is_folder(const node* n)
{
    const std::string image = oletree2::image(n);
    return image == "ClsdFold" || image == "OpenFold";
}

// Codes that a caller may name in Init's second parameter. choose_start_row sends a code outside
// this table to the first row, "CAT" included.
const char* const element_codes[] = {"PAKK",    "TARI", "IMAG",     "MEDEW",  "WERKSRT",
                                     "PROJECT", "UITV", "REKEN",    "MACHIN", "MACHINE",
                                     "GROOTBK", "BTW",  "ELEMENTEN"};

// The match is exact and case-sensitive; choose_start_row puts the code in upper case first.
bool named_code(const std::string& code)
{
    for (const char* c : element_codes)
        if (code == c) return true;
    return false;
}

// A dispatch document keeps its module in its locals, another widget in the dynamic property
// "module". No document, or a property that was not set, gives an empty string.
std::string module_of(QWidget* document)
{
    if (auto* d = dynamic_cast<dispatch_document*>(document)) return d->locals().fold_mode;
    return document ? document->property("module").toString().toStdString() : std::string();
}

// Without a document or an "s_versie" property the year counts as 2015. A value that is no number
// becomes 0 through toInt and so falls on the side before 2015.
int year_of(QWidget* document)
{
    if (!document) return 2015;
    const QVariant v = document->property("s_versie");
    return v.isValid() ? v.toInt() : 2015;
}

} // namespace

// images_ and defi_ read the member env_, because the parameter is moved from; env_ must therefore
// be declared ahead of them in the class. placement_ stays null unless both the settings and the
// main window are given.
catalogus::catalogus(explorer_env env, QWidget* parent)
    : QMainWindow(parent), env_(std::move(env)),
      images_(std::make_unique<treeimageskelm>(env_.icons_folder)), defi_(env_.session)
{
    setObjectName("_catalogus");
    setWindowTitle("Verkenner");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setMinimumSize(150, 200);
    resize(320, 520);
    bind_commands();
    bars_ = std::make_unique<commandbar::manager>(
        *this, [this](const std::string& command) { commands_.run(command); });
    build_layout();
    if (env_.settings && env_.main_window)
        placement_ =
            std::make_unique<formextensions>(*this, *env_.settings, *env_.main_window, true);
}

// Covers a window deleted without being closed. After closeEvent the call returns at once on
// destroyed_.
catalogus::~catalogus()
{
    Destroy();
}

// The names must agree with the command texts in initcbm: the button with "zettab2()" ends up in
// zettab(2). The handlers ignore their arguments and return true.
void catalogus::bind_commands()
{
    // n is captured by value, since the parameter is gone by the time the command runs.
    auto page = [this](int n) {
        return [this, n](const std::vector<commandbar::argument>&) -> commandbar::argument {
            zettab(n);
            return true;
        };
    };
    commands_.bind("zettab1", page(1));
    commands_.bind("zettab2", page(2));
    commands_.bind("zettab3", page(3));
    commands_.bind("sluiten", [this](const std::vector<commandbar::argument>&) {
        close();
        return commandbar::argument(true);
    });
    commands_.bind("akkoord", [this](const std::vector<commandbar::argument>&) {
        cmdakkoord();
        return commandbar::argument(true);
    });
    commands_.bind("toonalles", [this](const std::vector<commandbar::argument>&) {
        toonalles();
        return commandbar::argument(true);
    });
}

// The order of the pages is fixed: tree at index 0, search at 1, and later the info page at 2.
// zettab, active_page, enable_search and maakpginfo all count on it.
void catalogus::build_layout()
{
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(central);
    pages_->setObjectName("pfVerkenner");
    tree_ = new oletree2(tree_context{env_.session, env_.globals, env_.data, env_.data_folder},
                         *this, *images_, pages_);
    tree_->setObjectName("Oletree");
    // The window's own keys take the tree's place.
    disconnect(tree_, &treeview::tree_view::key_pressed, tree_, nullptr);
    connect(tree_, &treeview::tree_view::key_pressed, this, [this](QKeyEvent* e) { tree_key(e); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { tree_double_click(); });
    // A click starts a new position, so digits typed for the old one are dropped before the info
    // is shown.
    connect(tree_, &treeview::tree_view::node_clicked, this, [this](node* n) {
        tree_->zoek.clear();
        zetinfo(n);
    });
    // Moving by keys chooses a node as a click does.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) {
        // n is null when the tree loses its current item. Until Init has set initialised,
        // selections made while the tree is loading do not reach zetinfo.
        if (n && initialised) zetinfo(n);
    });
    pages_->addWidget(tree_);
    auto* search = new QWidget(pages_);
    search->setObjectName("cntZoeken");
    build_search_page(search);
    pages_->addWidget(search);
    labhoofdcode_ = new QLabel(central);
    labhoofdcode_->setObjectName("labhoofdcode");
    labhoofdcodetekst_ = new QLabel(central);
    labhoofdcodetekst_->setObjectName("labHoofdcodeTekst");
    labhoofdcodetekst_->setWordWrap(true);
    deficodes_ = new treeview::report_view(central);
    deficodes_->setObjectName("List1");
    deficodes_->set_headers_visible(false);
    deficodes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Six narrow code columns headed "1" to "6" come before the wide description.
    for (int k = 1; k <= 6; ++k)
        deficodes_->add_column(std::to_string(k), 10);
    deficodes_->add_column("Omschrijving", 500);
    connect(deficodes_, &treeview::report_view::double_clicked, this, [this] { cmdok(); });
    connect(deficodes_, &treeview::report_view::mouse_moved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, int, int) {
                // The left button is tested first, so it wins when both are down. deficode_dragged
                // gets 1 for left and 2 for right.
                if (b & Qt::LeftButton)
                    deficode_dragged(1);
                else if (b & Qt::RightButton)
                    deficode_dragged(2);
            });
    deficode_drag = [this] { run_explorer_drag(*deficodes_, images_->drag_cursor()); };
    labhoofdcode_->hide();
    labhoofdcodetekst_->hide();
    deficodes_->hide();

    // Horizontal puts the info beside the pages, vertical puts it below them. The setting is read
    // here while the window is being built.
    const bool beside = env_.globals.verkennerinfonaast;
    splitter_ = new QSplitter(beside ? Qt::Horizontal : Qt::Vertical, central);
    splitter_->setObjectName("lblSplitter");
    splitter_->setChildrenCollapsible(false);
    // The pages go in first, so they are sizes()[0], the part whose share splitter_released
    // stores.
    splitter_->addWidget(pages_);
    if (env_.globals.verkennerlistview) make_info();
    box->addWidget(splitter_);
    box->addWidget(labhoofdcode_);
    box->addWidget(labhoofdcodetekst_);
    box->addWidget(deficodes_);
    setCentralWidget(central);
}

// Init may run more than once on the same window; cbminit keeps the bars from being added twice.
// It has to run before Init touches selector_, which is created here.
void catalogus::initcbm()
{
    if (cbminit) return;
    const std::string icons = env_.icons_folder.string() + "/";
    commandbar::toolbar& bar = bars_->add_toolbar("cmdBar", "Verkenner");
    bar.add({.name = "cmdSluiten",
             .caption = "Sluiten",
             .icon = icons + "kelm_sluiten.bmp",
             .command = "sluiten()",
             .caption_shown = false,
             .tooltip = "Sluiten"});
    selector_ = new QComboBox(bar.widget());
    selector_->setObjectName("cmdOnderdeel");
    selector_->setMaxVisibleItems(20);
    selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selector_->setMinimumContentsLength(12);
    bar.widget()->addWidget(selector_);
    // eventFilter watches for the loss of focus, the moment at which the list of open documents is
    // refreshed.
    selector_->installEventFilter(this);
    // activated fires on a choice by the user and not on setCurrentIndex, so refilling the combo
    // does not load a source. Combo index 0 is row 1.
    connect(selector_, &QComboBox::activated, this, [this](int i) { choose_source(i + 1); });
    bar.add({.name = "cmdAkkoord",
             .caption = "Akkoord",
             .icon = icons + "kelm_akkoord.bmp",
             .command = "akkoord()",
             .begin_group = true,
             .caption_shown = false,
             .tooltip = "Akkoord"});
    bar.add({.name = "cmdAlles", .caption = "Toon alles", .command = "toonalles()"})
        .set_visible(false);
    lookup_button_ = new QToolButton(bar.widget());
    lookup_button_->setObjectName("cmdLookUp");
    lookup_button_->setText("...");
    lookup_button_->setToolTip("Zoek op in bestek of stamgegevens");
    lookup_action_ = bar.widget()->addWidget(lookup_button_);
    connect(lookup_button_, &QToolButton::clicked, this, [this] { lookup_click(); });
    addToolBarBreak();
    commandbar::toolbar& tabs = bars_->add_toolbar("ToolbarTab", "Tabbladen");
    tabs.add({.name = "mnuInhoud",
              .caption = "  Inhoud  ",
              .command = "zettab1()",
              .begin_group = true})
        .set_checked(true);
    tabs.add({.name = "mnuZoeken",
              .caption = "  Zoeken  ",
              .command = "zettab2()",
              .begin_group = true});
    // Stays hidden until maakpginfo has added the third page; before that zettab(3) does nothing.
    tabs.add({.name = "mnuInfo",
              .caption = "  Info  ",
              .command = "zettab3()",
              .begin_group = true,
              .visible = false});
    cbminit = true;
}

// params[1] names a code or a title, params[2] a start position and a numeric params[3] a set;
// params[0] is the document name used with "aktieve bestek" or "tarievenlijst". Exactly five
// values ask for the deficodes instead. False means that nothing was opened.
bool catalogus::Init(const std::vector<std::string>& params)
{
    if (!tree_) return false;
    initcbm();
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    // Outside picker use, a document whose editor must stay open refuses the explorer. This comes
    // before afiles or the tree change, so a refusal leaves the current source as it was.
    if (picker_ == picker::none)
        if (auto* drop = dynamic_cast<explorer_drop*>(document); drop && drop->editor_stays_open())
            return false;
    oform = document;
    setWindowIcon(QApplication::windowIcon());
    pages_->setCurrentIndex(0);
    show_deficode_list(false);
    afiles = load_sources(sources_context());
    // Marks how many rows came from load_sources. refresh_sources gets this count together with
    // the open documents, so it must be taken before those are merged in.
    aliststartcount = afiles.size();
    fill_selector();
    refresh_source_list();
    // Rows are looked up in afiles, so the list has to be complete by now. An empty list gives row
    // 0, and setCurrentIndex(-1) then leaves the combo without a choice.
    row_ = choose_start_row(params);
    selector_->setCurrentIndex(row_ - 1);
    // A picker was opened for one source, so the user may not switch to another.
    if (picker_ != picker::none) selector_->setEnabled(false);
    const bool deficodes = params.size() == 5;
    // The five values carry the main code, position, content and item number. row_ moves to the
    // row titled "Deficodes", while the tree below is still loaded with "CAT".
    if (deficodes) {
        defi_.hoofdcode = params[1];
        defi_.defipos = params[2];
        defi_.defiinh = params[3];
        defipostnr = params[4];
        for (std::size_t i = 0; i < afiles.size(); ++i)
            if (afiles[i].caption == "Deficodes") row_ = static_cast<int>(i) + 1;
        selector_->setCurrentIndex(row_ - 1);
    }
    tree_->show();
    tree_->Init(deficodes ? std::string("CAT") : source_code(), row_);
    if (params.size() >= 3 && !params[2].empty()) position_on_start(source_code(), params[2]);
    // For a list of rates the first node whose text begins with "Tarieven" is opened and selected;
    // the search stops there.
    if (params.size() >= 2 && text::lower(params[1]) == "tarievenlijst")
        for (node* n : tree_->nodes())
            if (oletree2::text(n).rfind("Tarieven", 0) == 0) {
                tree_->set_expanded(n, true);
                tree_->select(n);
                break;
            }
    zetmessage();
    initinfo();
    zoeken_->clear();
    for (const std::string& h : env_.globals.verkenner_zoeken)
        if (!h.empty()) zoeken_->addItem(QString::fromStdString(h));
    // Adding items to an empty combo makes the first one current. Resetting the index and the text
    // keeps an old search from appearing as the new one.
    zoeken_->setCurrentIndex(-1);
    zoeken_->setEditText({});
    // Set only after the tree is loaded and positioned, so the selections made above were ignored.
    // zetinfo(nullptr) below then fills the info for the first time.
    initialised = true;
    remember_source();
    env_.globals.deficodesgeselecteerd = "XX";
    zetinfo(nullptr);
    initzoeken();
    zoeken_in_->setCurrentIndex(0);
    waar_->setCurrentIndex(0);
    enable_search();
    lookup();
    if (deficodes) show_deficodes();
    if (!lvalidwhenfunctie) tree_->setFocus();
    return true;
}

// Without a document, module, year and calcset keep the defaults of source_context.
source_context catalogus::sources_context() const
{
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    source_context c{env_.session, env_.globals, env_.data_folder};
    if (document) {
        c.module = module_of(document);
        c.catalogue_year = year_of(document);
        c.calcset = document->property("calcset").toDouble();
    }
    c.ini = env_.ini;
    return c;
}

// Windows that are no document_host are passed over. Each entry holds the original file name first
// and the temporary one second.
std::vector<open_document> catalogus::open_documents() const
{
    std::vector<open_document> out;
    if (!env_.open_windows) return out;
    for (QWidget* w : env_.open_windows())
        if (auto* host = dynamic_cast<document_host*>(w))
            out.push_back({host->originalfilename(), host->temporyfilename()});
    return out;
}

// clear() also drops the current index, so the combo is set back to row_ afterwards. row_ itself
// does not change.
void catalogus::fill_selector()
{
    if (!selector_) return;
    selector_->clear();
    for (const source_row& r : afiles)
        selector_->addItem(QString::fromStdString(r.caption));
    if (row_ > 0) selector_->setCurrentIndex(row_ - 1);
}

// Merges the open documents into afiles and updates the combo, the search tab and the lookup
// button. The tree is not reloaded here; onactivate does that itself when the catalogue changes.
// With one source left, row_ is set to 1.
void catalogus::refresh_source_list()
{
    refresh_sources(afiles, aliststartcount, open_documents());
    fill_selector();
    if (afiles.size() == 1 && row_ != 1) {
        row_ = 1;
        selector_->setCurrentIndex(0);
    }
    enable_search();
    lookup();
}

// Also greys the search page itself, not just its tab. If that page is in front when the new
// source can't be searched, the window returns to the tree.
void catalogus::enable_search()
{
    const bool on = search_enabled();
    if (commandbar::toolbar* tabs = bars_ ? bars_->find_toolbar("ToolbarTab") : nullptr)
        if (auto* b = tabs->find("mnuZoeken")) b->set_enabled(on);
    if (pages_ && pages_->count() > 1) pages_->widget(1)->setEnabled(on);
    if (!on && pages_ && active_page() == 2) zettab(1);
}

// "BESTEK" counts as a prefix, so "BESTEK2" passes too; the other codes must match in full. An
// empty code, as from row 0, gives false.
bool catalogus::search_enabled() const
{
    static const std::array<std::string_view, 16> searchable{
        "CAT",     "TARI",    "PAKK", "IMAG",  "ELEMENTEN", "VGPLAN",  "VGABOMA", "MEDEW",
        "WERKSRT", "PROJECT", "UITV", "REKEN", "MACHIN",    "MACHINE", "GROOTBK", "BTW"};
    const std::string code = source_code();
    return code.starts_with("BESTEK") ||
           std::find(searchable.begin(), searchable.end(), code) != searchable.end();
}

// Returns the 1-based row of the first match, or 0, so callers can use the result as a condition.
int catalogus::row_of_code(const std::string& code) const
{
    for (std::size_t i = 0; i < afiles.size(); ++i)
        if (afiles[i].code == code) return static_cast<int>(i) + 1;
    return 0;
}

// Has no early exit, so the last match wins: with set 7 on rows 3 and 5 the result is 5. Rows
// whose value is a file name hold no double and are skipped.
int catalogus::element_row_of(double set) const
{
    int found = 0;
    for (std::size_t i = 0; i < afiles.size(); ++i)
        if (const auto* n = std::get_if<double>(&afiles[i].value);
            n && afiles[i].code == "ELEMENTEN" && *n == set)
            found = static_cast<int>(i) + 1;
    return found;
}

// The first rule that fits decides: a code named by the caller, then a document named by title,
// then the remembered row, then the module of the active document, then the catalogue or the first
// row. It returns 0 only when afiles is empty.
int catalogus::choose_start_row(const std::vector<std::string>& params)
{
    // source_code prefers the override to the row, so one left from an earlier start would hide
    // the row chosen now.
    code_override_.clear();
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    const std::string module = document ? module_of(document) : std::string();
    const double set = document ? document->property("calcset").toDouble() : 0;
    const int first = afiles.empty() ? 0 : 1;
    const int first_elements = row_of_code("ELEMENTEN");
    // Tries the row of the document's own set, then for module "ADMI" the "KOSTPLAATS" row, then
    // the first "ELEMENTEN" row, and lastly the first row.
    auto module_elements = [&] {
        if (const int r = element_row_of(set)) return r;
        if (module == "ADMI" && row_of_code("KOSTPLAATS")) return row_of_code("KOSTPLAATS");
        return first_elements ? first_elements : first;
    };
    // A fourth value counts only if val makes it non-zero. Four values ending in "0" therefore
    // skip the block for named codes.
    const bool numeric_fourth = params.size() == 4 && text::val(params[3]) != 0;
    const std::string second = params.size() >= 2 ? text::lower(params[1]) : std::string();
    if ((params.size() == 2 || params.size() == 3 || numeric_fourth) &&
        second != "aktieve bestek" && second != "tarievenlijst") {
        const std::string code = text::upper(params[1]);
        if (!named_code(code)) return first;
        // The set number goes before the code: with "MEDEW" and "12" the elements row of set 12 is
        // chosen if there is one.
        if (numeric_fourth)
            if (const int r = element_row_of(text::val(params[3]))) return r;
        if (code == "ELEMENTEN") {
            // Without a start position the document's module picks the elements row. With one, or
            // for module "BSTK", the first "ELEMENTEN" row is taken.
            const bool no_start = params.size() < 3 || params[2].empty();
            if (no_start && document && module != "BSTK") return module_elements();
            return first_elements ? first_elements : first;
        }
        if (const int r = row_of_code(code)) return r;
        // The code is known but has no row of its own. The combo shows the first row, while
        // source_code returns this code and the tree loads it.
        code_override_ = code;
        return first;
    }
    if (second == "aktieve bestek" || second == "tarievenlijst") {
        // The document may have been opened after the list was filled, so it is merged in before
        // its title is sought. The name is shortened with padnaaminkorten to compare with the
        // captions.
        refresh_source_list();
        const std::string caption = padnaaminkorten(params[0], 30);
        for (std::size_t i = 0; i < afiles.size(); ++i)
            if (afiles[i].caption == caption) return static_cast<int>(i) + 1;
        return first;
    }
    const std::string& remembered = env_.globals.cataloguscombovalue;
    const int remembered_row = env_.globals.cataloguscombolistindex;
    // "ELEMENTEN" is not restored from memory, so its row is worked out again from the active
    // document. The range test is needed because the list may have become shorter.
    if (!remembered.empty() && remembered != "ELEMENTEN" && remembered_row >= 1 &&
        remembered_row <= static_cast<int>(afiles.size()))
        return remembered_row;
    if (document) {
        if (module == "VGPL" && row_of_code("VGPLAN")) return row_of_code("VGPLAN");
        if (module == "KEUR" && row_of_code("PLANOPZ")) return row_of_code("PLANOPZ");
        if (module != "BSTK") return module_elements();
        return row_of_code("CAT") ? row_of_code("CAT") : first;
    }
    // Reached only without a document, since the block above returns in every case.
    if (env_.globals.v_isbestek && row_of_code("CAT")) return row_of_code("CAT");
    return first;
}

// Opens the tree down to the start position. For the element sources, "1234" first opens the node
// whose text begins with "12", then below it number "3" and then "34".
void catalogus::position_on_start(const std::string& code, const std::string& start)
{
    const bool elements =
        code == "TARI" || code == "PAKK" || code == "IMAG" || code == "ELEMENTEN";
    const std::string head = text::left(start, 2);
    // Leaves the loop right after expanding and selecting, so it does not go on through a node
    // list that may just have changed.
    auto open_first = [this](const std::function<bool(node*)>& wanted) {
        for (node* n : tree_->nodes())
            if (wanted(n)) {
                tree_->set_expanded(n, true);
                tree_->select(n);
                return true;
            }
        return false;
    };
    open_first([&](node* n) { return oletree2::text(n).rfind(head, 0) == 0; });
    if (text::len(start) > 2) {
        if (elements) {
            const std::string number = text::substr(start, 3);
            // Each pass takes one character more and fetches nodes() again, so nodes that appeared
            // through the previous expansion are found. The parent level must equal head, because
            // the same number can occur under another group.
            for (long k = 1; k <= static_cast<long>(text::len(number)); ++k)
                open_first([&](node* n) {
                    return text::alltrim(text::substr(oletree2::tag(n), 7)) ==
                               text::left(number, k) &&
                           tree_->getparentnivo(n) == head;
                });
        } else {
            // Other sources have no steps per digit: a node whose text begins with the whole
            // position is opened, or else walktree looks for it from that node until it succeeds.
            for (node* n : tree_->nodes()) {
                if (oletree2::text(n).rfind(start, 0) == 0) {
                    tree_->set_expanded(n, true);
                    tree_->select(n);
                    break;
                }
                if (tree_->walktree(n, start)) break;
            }
        }
    }
    if (!lvalidwhenfunctie) tree_->setFocus();
}

// Asks the override first, then the row. A row outside afiles gives an empty string, so callers
// need no range test of their own.
std::string catalogus::source_code() const
{
    if (!code_override_.empty()) return code_override_;
    if (row_ < 1 || row_ > static_cast<int>(afiles.size())) return {};
    return afiles[row_ - 1].code;
}

// Handles a choice by the user; row is 1-based. The deficodes row works on the record of the
// active document and returns early, so the tree keeps its content and remember_source is not
// reached.
void catalogus::choose_source(int row)
{
    if (row < 1 || row > static_cast<int>(afiles.size())) return;
    if (auto* alles = bars_->find_toolbar("cmdBar")->find("cmdAlles")) alles->set_visible(false);
    const bool deficode_row = afiles[row - 1].caption == "Deficodes";
    if (deficode_row) {
        QWidget* document = env_.active_document ? env_.active_document() : nullptr;
        auto* host = dynamic_cast<document_host*>(document);
        xbase::table* t = host ? env_.session.find(host->name()) : nullptr;
        // Without a document only "Toon alles" goes; the tree and its source stay.
        if (!t) {
            // The combo already shows the new choice, so it is put back to the row still in use.
            // row_ has not been changed at this point.
            if (selector_ && row_ >= 1) selector_->setCurrentIndex(row_ - 1);
            return;
        }
        row_ = row;
        code_override_.clear();
        // An item's text or deficode row gives its main code; a heading or a build-up
        // line (position "CC" lies above "99") none.
        const std::string ind = tree_fields::field(*t, "indicatief");
        defi_.hoofdcode = "999999";
        if (t->has_field("hoofdcode") && tree_fields::field(*t, "bestekdeel") == "23" &&
            text::substr(ind, 6, 1) != " " && text::substr(ind, 7, 2) <= "99")
            defi_.hoofdcode = text::alltrim(tree_fields::field(*t, "hoofdcode"));
        defi_.defipos = "1";
        defi_.defiinh = "1";
        // The first six characters identify the item: "12345601" gives "123456", with the "01"
        // tested above as its position.
        defipostnr = text::left(ind, 6);
        show_deficodes();
        lookup();
        return;
    }
    row_ = row;
    // Must precede tree_->Init, which is given the result of source_code; an old override would
    // load the previous code again.
    code_override_.clear();
    show_deficode_list(false);
    pages_->show();
    tree_->show();
    tree_->Init(source_code(), row_);
    // The hits belong to the source just left.
    results_->clear();
    if (!lvalidwhenfunctie)
        (active_page() == 2 ? static_cast<QWidget*>(results_) : tree_)->setFocus();
    enable_search();
    lookup();
    initinfo();
    zetinfo(nullptr);
    initzoeken();
    remember_source();
}

// Saves the code and row that choose_start_row reads at the next start. The deficodes row is left
// out, so the source used before it comes back.
void catalogus::remember_source()
{
    if (row_ >= 1 && row_ <= static_cast<int>(afiles.size()) &&
        afiles[row_ - 1].caption == "Deficodes")
        return;
    env_.globals.cataloguscombovalue = source_code();
    env_.globals.cataloguscombolistindex = row_;
}

// page is 1-based. A page that does not exist yet is refused before the tabs change, so the
// checked tab keeps matching the page in front.
void catalogus::zettab(int page)
{
    if (page < 1 || page > pages_->count()) return;
    pages_->setCurrentIndex(page - 1);
    if (commandbar::toolbar* tabs = bars_->find_toolbar("ToolbarTab")) {
        const char* names[] = {"mnuInhoud", "mnuZoeken", "mnuInfo"};
        for (int i = 0; i < 3; ++i)
            if (auto* b = tabs->find(names[i])) b->set_checked(i == page - 1);
    }
    if (page == 1 && !lvalidwhenfunctie) tree_->setFocus();
    if (page == 2) initzoeken();
}

// Turns Qt's zero-based index into the page number that zettab takes; 2 is the search page.
int catalogus::active_page() const
{
    return pages_->currentIndex() + 1;
}

// The page count serves as the flag, so a second call adds nothing. The page is appended last and
// so becomes page 3, after which its tab can be shown.
void catalogus::maakpginfo()
{
    if (pages_->count() >= 3) return;
    auto* page = new QWidget(pages_);
    page->setObjectName("Extra info");
    auto* box = new QVBoxLayout(page);
    auto* uitleg = new QTextEdit(page);
    uitleg->setObjectName("edtUitleg");
    uitleg->setReadOnly(true);
    uitleg->setFrameShape(QFrame::NoFrame);
    box->addWidget(uitleg);
    auto* foto = new QLabel(page);
    foto->setObjectName("imgFoto");
    foto->setScaledContents(false);
    box->addWidget(foto);
    pages_->addWidget(page);
    if (commandbar::toolbar* tabs = bars_->find_toolbar("ToolbarTab"))
        if (auto* b = tabs->find("mnuInfo")) b->set_visible(true);
}

bool catalogus::has_info_page() const
{
    return pages_->count() >= 3;
}

// Looks at the code of the row itself and not at source_code, so an override does not affect the
// button.
void catalogus::lookup()
{
    if (!lookup_action_) return;
    const std::string code = row_ >= 1 && row_ <= static_cast<int>(afiles.size())
                                 ? afiles[row_ - 1].code
                                 : std::string();
    // A widget on a toolbar shows and hides through its action.
    lookup_action_->setVisible(!hidelookup && code.rfind("BESTEK", 0) == 0);
}

// Asks the action rather than the button, so the answer does not depend on the window being on
// screen.
bool catalogus::lookup_shown() const
{
    return lookup_action_ && lookup_action_->isVisible();
}

// Moves the active document to the record of the selected node. The source must be a file
// belonging to that document: with temporary name "ab12.tmp" the source "ab12.tmp.st1" fits, as
// its extension contains "st" and its stem is the same name. When a condition fails, it returns
// without a message.
void catalogus::lookup_click()
{
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    auto* host = dynamic_cast<document_host*>(document);
    const auto file = source_file(row_);
    node* n = tree_->selected();
    if (!host || !file || !n) return;
    const std::filesystem::path p(*file);
    if (p.extension().string().find("st") == std::string::npos) return;
    if (std::filesystem::path(host->temporyfilename()).filename() != p.stem()) return;
    xbase::table* t = env_.session.find(host->name());
    if (!t || !t->has_tag("zp1")) return;
    const std::string k = oletree2::key(n);
    t->set_order("zp1");
    // The key without its last character is the search value, so "1101k" seeks "1101".
    if (!t->seek(xbase::value(text::left(k, static_cast<long>(text::len(k)) - 1)))) return;
    t->skip();
    host->scm_verversen();
}

// Removes the ticks and also the list in globals, so an earlier choice can't go along with the
// next insert.
void catalogus::clearselection()
{
    for (node* n : tree_->nodes())
        if (oletree2::image(n) == "checked") tree_->set_image(n, "unchecked");
    env_.globals.tarievenselectie = false;
    env_.globals.tarievengeselecteerd.clear();
}

// Collects the ticked nodes into globals: tags "TARI  12" and "TARI  15" give "12|15|", taken from
// the seventh character on. The ticks go off while collecting, so a second call straight after it
// yields an empty list.
void catalogus::getselection()
{
    env_.globals.tarievenselectie = false;
    env_.globals.tarievengeselecteerd.clear();
    for (node* n : tree_->nodes())
        if (oletree2::image(n) == "checked") {
            env_.globals.tarievenselectie = true;
            env_.globals.tarievengeselecteerd += text::substr(oletree2::tag(n), 7) + "|";
            tree_->set_image(n, "unchecked");
        }
}

// Used by the double click (from_window true) and by the Akkoord button (false). The flag decides
// which window is active afterwards: the explorer or the document.
void catalogus::insert(bool from_window)
{
    if (picker_ != picker::none) {
        if (!tree_->selected()) return;
        // Read before close(), because closing runs Destroy, which takes down the tree.
        hoofdcode_ = picker_result();
        close();
        return;
    }
    if (deficode_mode()) return deficode_ok();
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    if (!document) return;
    if (auto* host = dynamic_cast<document_host*>(document))
        if (env_.session.used(host->name())) env_.session.select(host->name());
    if (active_page() == 2) {
        // The hits come from the source in the tree, so the list takes over its alias;
        // currentalias() returns this one while control_ is "list".
        results_->currentalias = tree_->currentalias;
        control_ = "list";
    } else {
        // Holds on to the selected node, since nodx_key, nodx_text and the related methods read
        // nodx and not the selection.
        tree_->nodx = tree_->selected();
        if (!tree_->nodx) return;
        const std::string code = tree_->currentalias;
        // For these two sources a folder is only a heading and is not inserted. Other sources do
        // let a folder through.
        if ((code == "TARI" || code == "PAKK") && is_folder(tree_->nodx)) return;
        control_ = "tree";
    }
    auto* drop = dynamic_cast<explorer_drop*>(document);
    // Stays on until the explorer is active again; meanwhile onactivate does not pull the focus to
    // the results.
    if (from_window && env_.noactivatecat) *env_.noactivatecat = true;
    if (drop) drop->drop_from_explorer(*this);
    // Comes after the drop, because the document may still collect the ticked nodes during it.
    if (control_ == "tree") clearselection();
    if (from_window) {
        activateWindow();
        if (env_.noactivatecat) *env_.noactivatecat = false;
    } else {
        document->activateWindow();
    }
}

void catalogus::cmdok()
{
    insert(true);
}

void catalogus::cmdakkoord()
{
    insert(false);
}

void catalogus::tree_double_click()
{
    node* n = tree_->selected();
    if (!n) return;
    // A double click sets the tick and never removes it, so a node already ticked goes along as
    // well.
    if (oletree2::image(n) == "checked" || oletree2::image(n) == "unchecked")
        tree_->set_image(n, "checked");
    if (!is_folder(n)) cmdok();
}

// Continues from the selected key, which ends in one extra character. An expanded "11k" with "02"
// looks for "1102"; a collapsed "1102k" loses three characters and with "03" looks for its
// neighbour "1103".
void catalogus::walk_digits()
{
    node* at = tree_->selected();
    std::string prefix;
    if (at) {
        const std::string k = oletree2::key(at);
        const long length = static_cast<long>(text::len(k));
        prefix = oletree2::is_expanded(at) ? text::left(k, length - 1) : text::left(k, length - 3);
    }
    const std::string wanted = prefix + tree_->zoek;
    // Emptied before the search, so digits without a match don't stay behind in front of the next
    // two.
    tree_->zoek.clear();
    for (node* n : tree_->nodes()) {
        if (oletree2::key(n).rfind(wanted, 0) != 0) continue;
        tree_->make_visible(n);
        tree_->select(n);
        // A folder opens, so the next two digits go one level deeper; a leaf is inserted at once.
        if (is_folder(n))
            tree_->set_expanded(n, true);
        else
            cmdok();
        return;
    }
}

// type_ahead gets the key first. In the catalogue digits are gathered in pairs for walk_digits,
// and Enter is accepted there without inserting; in other sources Enter does what a double click
// does.
void catalogus::tree_key(QKeyEvent* event)
{
    if (type_ahead(event)) return;
    const int key = event->key();
    const bool catalogue = tree_->currentalias == "CAT";
    if (catalogue && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt numbers the digit keys consecutively, so Key_7 minus Key_0 gives 7 and thus the
        // character '7'.
        tree_->zoek += static_cast<char>('0' + (key - Qt::Key_0));
        if (text::len(tree_->zoek) >= 2) walk_digits();
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!catalogue) tree_double_click();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        close();
        event->accept();
    }
}

void catalogus::keyPressEvent(QKeyEvent* event)
{
    if (type_ahead(event)) return;
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ActivationChange comes on gaining and on losing activation; isActiveWindow lets only the first
// through.
void catalogus::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) onactivate();
}

// Adapts the window to the document now active. Ticks are dropped on each activation. The sources
// are reloaded when the first row shows the wrong edition, such as a 2012 document with
// "RAW-Catalogus 2015" on top.
void catalogus::onactivate()
{
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    oform = document;
    clearselection();
    zetmessage();
    if (document && !afiles.empty()) {
        const int year = year_of(document);
        // Refers into afiles, so it may not be used once the list is replaced below.
        const std::string& first = afiles[0].caption;
        if ((year < 2015 && first.rfind("RAW-Catalogus 2015", 0) == 0) ||
            (year >= 2015 && first.rfind("RAW-Catalogus 2010", 0) == 0)) {
            // Taken before the reload, because source_code reads the old list. Only a catalogue
            // tree depends on the edition and is loaded again.
            const std::string code = source_code();
            afiles = load_sources(sources_context());
            aliststartcount = afiles.size();
            refresh_source_list();
            if (code == "CAT") tree_->Init("CAT", row_);
        }
    }
    refresh_source_list();
    if (!env_.noactivatecat || !*env_.noactivatecat)
        if (active_page() == 2) results_->setFocus();
}

// Stores the share of the pages in whole percents: sizes 240 and 80 give 75. Without an info pane
// there is nothing to divide, and a total of 0 would make the division invalid.
void catalogus::splitter_released()
{
    if (!info_) return;
    const QList<int> sizes = splitter_->sizes();
    const int whole = sizes.value(0) + sizes.value(1);
    if (whole <= 0) return;
    const double percent = text::round(100.0 * sizes.value(0) / whole, 0);
    env_.globals.verkennersplit = percent;
    if (env_.store_setting) env_.store_setting("verkennersplit", percent);
}

// The combo also loses focus when its own popup opens; refilling it then would empty the list
// being shown, hence the test on the view. handle(1) lies between the two panes, as Qt keeps
// handle 0 hidden.
bool catalogus::eventFilter(QObject* watched, QEvent* event)
{
    // Documents opened or closed meanwhile join or leave the list when it is left.
    if (watched == selector_ && event->type() == QEvent::FocusOut &&
        !selector_->view()->isVisible())
        refresh_source_list();
    // The position is stored once the drag ends, not on every move.
    if (splitter_ && splitter_->count() > 1 && watched == splitter_->handle(1) &&
        event->type() == QEvent::MouseButtonRelease)
        splitter_released();
    return QMainWindow::eventFilter(watched, event);
}

void catalogus::closeEvent(QCloseEvent* event)
{
    Destroy();
    QMainWindow::closeEvent(event);
    // Called last, after which no member is touched here.
    if (closed) closed();
}

// nodx is cleared before the tree goes, so it does not point to a removed node. The search history
// goes back to globals, where Init reads it, and the work area of the active document is selected
// again at the end.
void catalogus::Destroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    tree_->nodx = nullptr;
    tree_->Destroy();
    remove_document_copies(env_.session);
    env_.globals.verkenner_zoeken = history();
    if (picker_ != picker::none) picker_closed();
    QWidget* document = env_.active_document ? env_.active_document() : nullptr;
    if (auto* host = dynamic_cast<document_host*>(document))
        if (env_.session.used(host->name())) env_.session.select(host->name());
}

// index is 1-based like row_. A row that holds a file name, or an index outside the list, gives 0.
double catalogus::calcset_at(int index) const
{
    if (index < 1 || index > static_cast<int>(afiles.size())) return 0;
    const auto* n = std::get_if<double>(&afiles[index - 1].value);
    return n ? *n : 0;
}

// Counterpart of calcset_at for rows whose value is a file name; a row with a set number gives
// nullopt.
std::optional<std::string> catalogus::source_file(int index) const
{
    if (index < 1 || index > static_cast<int>(afiles.size())) return std::nullopt;
    const auto* p = std::get_if<std::string>(&afiles[index - 1].value);
    return p ? std::optional<std::string>(*p) : std::nullopt;
}

std::string catalogus::source_list_text() const
{
    return selector_ ? selector_->currentText().toStdString() : std::string();
}

void catalogus::set_caption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

// Qt stacks override cursors, so each call with true needs one with false, or the wait cursor
// remains.
void catalogus::set_busy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// Follows control_ as set by insert or dragged_from. "deficodes", and "info" without an info pane,
// fall back to the alias of the tree.
std::string catalogus::currentalias() const
{
    if (control_ == "list") return results_->currentalias;
    if (control_ == "info" && info_) return info_->currentalias;
    return tree_->currentalias;
}

std::string catalogus::form_name() const
{
    return objectName().toStdString();
}

// Unlike source_list_text this does not test selector_, so initcbm must have run.
std::string catalogus::caption() const
{
    return selector_->currentText().toStdString();
}

int catalogus::list_count() const
{
    return results_->count();
}

// Qt gives -1 when no hit is current.
int catalogus::list_index() const
{
    return results_->currentRow();
}

// A row outside the list has no item and counts as not selected.
bool catalogus::list_selected(int row) const
{
    const QListWidgetItem* item = results_->item(row);
    return item && item->isSelected();
}

std::string catalogus::list_cell(int row, int column) const
{
    return results_->column(row, column);
}

std::string catalogus::lvinfo_tag() const
{
    return info_ ? info_->drag_tag : std::string();
}

bool catalogus::lvinfo_visible() const
{
    return info_ && info_->isVisible();
}

// The first column of the selected info row; lvinfo_subitem gives the second. Without an info pane
// or a selected row both return an empty string.
std::string catalogus::lvinfo_text() const
{
    const treeview::row* r = info_ ? info_->selected() : nullptr;
    return r ? treeview::report_view::text(r, 0) : std::string();
}

std::string catalogus::lvinfo_subitem() const
{
    const treeview::row* r = info_ ? info_->selected() : nullptr;
    return r ? treeview::report_view::text(r, 1) : std::string();
}

bool catalogus::lvinfo_checked(int entry) const
{
    const treeview::row* r = info_ ? info_->row_at(entry) : nullptr;
    return r && treeview::report_view::image(r) == "checked";
}

// Does for dragging what insert does for a double click: it records where the data comes from. The
// name is compared in upper case, and an unknown name means the tree. A nodx already set is kept,
// as the selection may differ from the node being dragged.
void catalogus::dragged_from(const std::string& control_name)
{
    const std::string name = text::upper_ascii(control_name);
    if (name == "LSTRESULTAAT")
        control_ = "list";
    else if (name == "LVINFO")
        control_ = "info";
    else if (name == "LIST1")
        control_ = "deficodes";
    else {
        control_ = "tree";
        if (!tree_->nodx) tree_->nodx = tree_->selected();
    }
}

// This method and the nodx methods after it read the node held by insert or dragged_from, so one
// of those must come first.
std::string catalogus::nodx_key() const
{
    return oletree2::key(tree_->nodx);
}

std::string catalogus::nodx_text() const
{
    return oletree2::text(tree_->nodx);
}

std::string catalogus::nodx_tag() const
{
    return oletree2::tag(tree_->nodx);
}

bool catalogus::nodx_expanded() const
{
    return oletree2::is_expanded(tree_->nodx);
}

std::string catalogus::getparentnivo() const
{
    return tree_->getparentnivo(tree_->nodx);
}

} // namespace tarnok
