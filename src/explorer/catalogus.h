#pragma once
// `catalogus`, the explorer window ("Verkenner"): the sources of the active document's
// module in a selector on its command bar, a tab bar over the pages "Inhoud" (the tree)
// and "Zoeken" (the search results), and the info pane below or beside them. The chosen
// entry goes to the active document window's drop; while that drop is not there an
// insertion reaches nothing. One free window exists at a time, as the form `_catalogus`.
//
// The search page searches the current source, the deficode list replaces the tree for
// one main code, and the info pane shows the details of the chosen entry with the marks
// that the drop reads. Made as a picker (`make_picker`), the same window hands back a code
// instead of inserting.

#include "document/explorer_source.h"
#include "explorer/deficode_list.h"
#include "explorer/explorer_sources.h"
#include "explorer/tree_host.h"
#include "platform/commandbar/bound_commands.h"
#include "platform/treeview/report_view.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace commandbar {
class manager;
}
namespace xbase {
class session;
}

namespace tarnok {

class formextensions;
class lstzoeken;
class master_data;
class olelist;
class oletree2;
class rawglobals;
class settings_access;
class treeimageskelm;

// What the window needs of the program around it.
struct explorer_env
{
    xbase::session& session;
    rawglobals& globals;
    master_data& data;
    std::filesystem::path data_folder;
    std::filesystem::path icons_folder;
    std::function<QWidget*()> active_document{};
    // The open windows in the form list's order.
    std::function<std::vector<QWidget*>()> open_windows{};
    // leesrawini("verkenner", key).
    std::function<std::string(const std::string&)> ini{};
    // `oapp.setdefaultvalue` of a number.
    std::function<void(const std::string&, double)> store_setting{};
    bool* noactivatecat = nullptr;
    // For the stored placement; both may be absent.
    settings_access* settings = nullptr;
    QWidget* main_window = nullptr;
};

class catalogus : public QMainWindow, public tree_host, public explorer_source
{
    Q_OBJECT

public:
    explicit catalogus(explorer_env env, QWidget* parent = nullptr);
    ~catalogus() override;

    // (display, code, start value, third, fourth), each optional.
    bool Init(const std::vector<std::string>& params = {});

    std::vector<source_row> afiles;
    std::size_t aliststartcount = 0;
    // A picker's result; empty until OK.
    std::string hoofdcode_;
    std::string defipostnr;
    bool dragok = false;
    bool hidelookup = false;
    bool cbminit = false;
    bool initialised = false;
    // Opened from a field's validation: the focus moves of opening and navigation are off.
    bool lvalidwhenfunctie = false;
    QPointer<QWidget> oform;

    // The chosen row of the source list (1-based; 0 none) and its code.
    int listindex() const { return row_; }
    std::string source_code() const;
    // The selector's interactive change.
    void choose_source(int row);
    // The open documents' rows made current (run on each activation and when the selector
    // is left), with the search page enabled only for the sources it can search.
    void refresh_source_list();
    bool search_enabled() const;

    void initcbm();
    void zettab(int page);
    int active_page() const;
    void maakpginfo();
    bool has_info_page() const;
    void lookup();
    void lookup_click();
    void clearselection();
    void initzoeken();
    // The search page: `cmdZoeken`, `cmdPlakken`, the sort of element results.
    void cmdzoeken();
    void cmdplakken();
    void sorteerzoeken(int mode);
    int sorteermodezoeken = 0;
    QComboBox& search_box() { return *zoeken_; }
    QComboBox& zoeken_in() { return *zoeken_in_; }
    QComboBox& waar() { return *waar_; }
    QComboBox& waar2() { return *waar2_; }
    std::vector<std::string> history() const;

    // The deficode list (`List1`) and its buttons.
    deficode_list& defi() { return defi_; }
    bool deficode_mode() const;
    void setlist();
    void getdefi(const std::string& position, std::optional<std::string> content = {});
    void getalldefi();
    // With Shift held, in the tree: every node expanded (next) or collapsed (previous).
    void cmdnext(bool shift = false);
    void cmdprevious(bool shift = false);
    void toonalles();
    // A drag of the deficode list's current row with that button (1 left, 2 right).
    void deficode_dragged(int button);
    treeview::report_view& deficode_view() { return *deficodes_; }
    // Runs the deficode list's drag; the drop sets `dragok`. Tests may replace it.
    std::function<void()> deficode_drag;
    QLabel& labhoofdcode() { return *labhoofdcode_; }
    QLabel& labhoofdcodetekst() { return *labhoofdcodetekst_; }

    // The info pane.
    void initinfo();
    void zetinfo(treeview::node* n) override;
    void resetinfo();
    std::string infopost = "xx";
    // The explorer settings changed: the window stays above others while
    // `verkennerontop` holds, the tree takes the explorer font, and the info pane is laid
    // out again and filled for the selected node.
    void follow_settings();
    void addbestek() {}

    // The modal pickers: "catalogusmodal" (the element and catalogue picker) and
    // "catalogusmodaltree" (the tree picker); `Init` follows with the caller's parameters.
    enum class picker { none, modal, tree };
    void make_picker(picker kind, catalogus* explorer);
    // The tree picker's parameters after its mode is translated (and the prompt set).
    std::vector<std::string> picker_parameters(const std::vector<std::string>& params);
    picker picker_kind() const { return picker_; }
    // What OK hands back for the chosen node or result.
    std::string picker_result();
    // Opens at the explorer's place and hides it (nothing without one), with a node chosen.
    void take_place_of(catalogus* explorer);
    // Shows the replaced explorer again; the result stays in `hoofdcode_`.
    void picker_closed();
    // Called when the window closes (the pickers' event loop ends on it).
    std::function<void()> closed;
    QPointer<catalogus> catform;
    QLabel* prompt() { return prompt_; }
    // Insertion: the window OK (focus back here after) and the command-bar OK.
    void cmdok();
    void cmdakkoord();
    void onactivate();
    void Destroy();

    oletree2& tree() { return *tree_; }
    lstzoeken& results() { return *results_; }
    olelist* info() { return info_; }
    QComboBox& selector() { return *selector_; }
    QToolButton& lookup_button() { return *lookup_button_; }
    // Whether the look-up button is on its bar (it may sit in the bar's overflow).
    bool lookup_shown() const;
    commandbar::manager& bars() { return *bars_; }
    QSplitter* splitter() { return splitter_; }
    const commandbar::bound_commands& commands() const { return commands_; }
    // The splitter position reached: stored as the setting once the drag ends.
    void splitter_released();

    // tree_host
    double calcset_at(int index) const override;
    std::optional<std::string> source_file(int index) const override;
    void set_button(int b) override { button_ = b; }
    bool is_modal() const override { return isModal(); }
    void set_caption(const std::string& caption) override;
    std::string source_list_text() const override;
    void set_busy(bool busy) override;

    // explorer_source
    std::string control() const override { return control_; }
    std::string currentalias() const override;
    std::string nodx_key() const override;
    std::string nodx_text() const override;
    std::string nodx_tag() const override;
    bool nodx_expanded() const override;
    std::string getparentnivo() const override;
    std::string hoofdcode() const override { return defi_.hoofdcode; }
    std::string defipos() const override { return defi_.defipos; }
    std::string defiinh() const override { return defi_.defiinh; }
    int button() const override { return button_; }
    void set_dragok(bool ok) override { dragok = ok; }
    void getselection() override;
    std::string form_name() const override;
    std::string caption() const override;
    std::string deficode_item() const override { return defipostnr; }
    int list_count() const override;
    int list_index() const override;
    bool list_selected(int row) const override;
    std::string list_cell(int row, int column) const override;
    std::string lvinfo_tag() const override;
    bool lvinfo_visible() const override;
    std::string lvinfo_text() const override;
    std::string lvinfo_subitem() const override;
    bool lvinfo_checked(int entry) const override;
    void dragged_from(const std::string& control_name) override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enable_search();
    void build_layout();
    void bind_commands();
    int choose_start_row(const std::vector<std::string>& params);
    void position_on_start(const std::string& code, const std::string& start);
    void tree_key(QKeyEvent* event);
    bool type_ahead(QKeyEvent* event);
    void build_search_page(QWidget* page);
    void fill_choices(QComboBox& box, const std::vector<std::string>& choices);
    void search_choice_changed();
    void show_deficode_list(bool on);
    void deficode_ok();
    void show_deficodes();
    std::string info_key(treeview::node* n, bool search_page);
    void make_info();
    void remove_info_page();
    void extra_info(treeview::node* n);
    std::string czoek;
    void tree_double_click();
    void walk_digits();
    void insert(bool from_window);
    void remember_source();
    int element_row_of(double set) const;
    int row_of_code(const std::string& code) const;
    void fill_selector();
    source_context sources_context() const;
    std::vector<open_document> open_documents() const;

    explorer_env env_;
    std::unique_ptr<treeimageskelm> images_;
    std::unique_ptr<commandbar::manager> bars_;
    commandbar::bound_commands commands_;
    std::unique_ptr<formextensions> placement_;
    QStackedWidget* pages_ = nullptr;
    QSplitter* splitter_ = nullptr;
    oletree2* tree_ = nullptr;
    lstzoeken* results_ = nullptr;
    olelist* info_ = nullptr;
    treeview::report_view* deficodes_ = nullptr;
    QLabel* labhoofdcode_ = nullptr;
    QLabel* labhoofdcodetekst_ = nullptr;
    QLabel* prompt_ = nullptr;
    QComboBox* zoeken_ = nullptr;
    QComboBox* zoeken_in_ = nullptr;
    QComboBox* waar_ = nullptr;
    QComboBox* waar2_ = nullptr;
    QLabel* label_zoeken_in_ = nullptr;
    QLabel* label_waar_ = nullptr;
    deficode_list defi_;
    picker picker_ = picker::none;
    QComboBox* selector_ = nullptr;
    QToolButton* lookup_button_ = nullptr;
    QAction* lookup_action_ = nullptr;
    int row_ = 0;
    // A code without a row of the list (a master table given at opening).
    std::string code_override_;
    int button_ = 1;
    std::string control_ = "tree";
    bool destroyed_ = false;
    bool choosing_ = false;
};

} // namespace tarnok
