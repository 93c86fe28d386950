#pragma once
// `frmbestek`, the window of one open document: its start (`Init`) opens or makes the
// document, composes the grid on the view control and brings the document into a
// consistent state off-screen; its close request (`QueryUnload`) asks to save, then
// removes the working files, the lock and the autosave backup. It is the host the
// document roads, the grid, the dispatcher and the exchange call.
//
// What callers rely on: a start that answers false leaves nothing of its open behind (no
// working copy, no lock of its own, no table open under its name); after a true start
// `ischanged` is false and the row pointer stands in part "05" or later. The dynamic
// properties "locals" (true), "s_versie", "module" and "originalfilename" are what the
// shell reads of it.

#include "app/commands/dispatch_document.h"
#include "app/procedures/visi_service.h"
#include "document/backup.h"
#include "document/calc_interface.h"
#include "document/explorer_source.h"
#include "document/open_document.h"
#include "grid/document_window.h"
#include "platform/commandbar/bound_commands.h"
#include "print/engine/print_host.h"
#include "rawexchange/exchange_context.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mail {
class launcher;
}

class QFrame;
class QMimeData;
class QScrollBar;
class QTimer;

namespace navpane {
class loader;
class navigation_pane;
} // namespace navpane

namespace tarnok {

class admi_object;
class application;
class bestek_content;
class bestekstructuurkelm;
class bestektree_host;
class treeimageskelm;
class clipboard_window;
class cbobestek;
class cusexcel;
class cboversie;
class editor;
class grid_input;
class line_selection;
class menu_protocol;
struct numbering_context;
struct selection_view;
class rtfedit;
class lineaal;
class schermmanager;
class scroll_bar_link;
class scrollbarh;
class scrollbarv;
class sheet;
class undo;
class zipfll;
class zptooltip;
class zpwindow;

class menu_window;

class frmbestek : public QWidget,
                  public backup_host,
                  public dispatch_document,
                  public raw::exchange_window,
                  public print_host,
                  public explorer_drop
{
    Q_OBJECT
public:
    explicit frmbestek(application& app, QWidget* parent = nullptr);
    ~frmbestek() override;

    // The start: `parbestek` "open", "open database", "new", a path or a template path;
    // `tluitverkenner` the request came from the file manager. False: refused or cancelled.
    bool Init(const std::string& parbestek = {}, bool tluitverkenner = false);
    // Refused (false) while a cell editor stays open; otherwise the window goes.
    bool Release();
    // The close query: false keeps the window open.
    bool QueryUnload();
    // The frame: activation (false: refused), deactivation with the screen copy of every
    // document window, the layout of ruler, view, bars and pane, and the repaint.
    bool Activate();
    bool Deactivate();
    int formresize();
    // The command bars' theme changed: the grid's header colours, the header and content
    // drawn again, the caption, the structure pane and ruler strip on the theme's colour
    // (colour 4 under visual themes 2 and 4, else 2).
    void follow_theme();
    // The options changed the program's settings: the window takes them again as it took
    // them when it opened (files, document, administration, engine, the sheet's and the
    // auto-correct pairs); the sheet re-reads its colours and the document is drawn again.
    // The data folder and the way the document was opened stay as they were.
    void follow_program_settings();
    // The grid's screen copy: 0 made, 1 dropped, 2 put back.
    void screen_copy(int action);
    // `tooncatalogus`'s picker key: an open, editable main-code cell of an item gets the
    // look-up key; false (nothing sent) otherwise.
    bool picker_key();
    void mypaint(int start_row = 0, int end_row = 0, bool text_only = false);
    // To the start of a part ("30": the first line after its opening row at the top of the
    // view); a part the document lacks leaves the window as it was.
    void ganaar(const std::string& part);
    // The toolbar's Save in project-store mode: a new document without a VISI transaction
    // goes to the project store, any other to its file. False: not saved.
    bool savebestekselect();
    // The table's filter and current key, and the call that selects the table again with
    // them in order `zp1`, puts the instruction rows back and repaints: what a store into
    // the VISI project store leaves as it found. None without an open document table.
    std::function<void()> keep_view_for_store();
    // The copy command: "C" copy and "X" cut of the row selection (or of a text selection
    // in a line) into the program's clipboard, "del" the selection freed, "U" the rows as
    // RAW text for other programs.
    void copy(const std::string& type);
    // The delete command (Ctrl+Del): its guards, the row selection, and the row at the
    // caret handed to its subsystem's delete or to `tverw`.
    void delete_command();
    // The paste. Type "U" puts the rows of the work table `_rawtemp` in place of the rows
    // they stand for, exactly as they are, and recalculates; it asks nothing and records
    // nothing. The other types paste what the clipboard holds (the program's clipboard
    // table, RAW text, or plain text for the line editor) in one undo step; a drag passes
    // its source alias and the key it chose. Refused (false, with a message) in a fixed
    // estimate, a protected document and while the administration is active.
    bool paste(const std::string& type = {}, const std::string& source = {},
               const std::string& new_key = {}, bool spreadsheet = false);
    // The rows a caller put into `_rawcopytemp` pasted as the program's own (the marker on
    // the clipboard, the line editor's paste question off), with a program setting held at
    // `value` meanwhile; the user's clipboard and the setting come back afterwards.
    bool paste_own_rows(const std::string& type, bool* setting, bool value);
    // Set by callers that filled `_rawcopytemp` themselves, and by a drag within the window.
    bool ispostenkopieren = false;
    bool copybinnenbestek = false;
    // Drag and drop. `startdrag` sets `oapp.global.dragdata` to the selection or to the
    // caret's line and starts the view control's drag of it; `OLEDragDrop` drops a drag
    // string (true when rows were pasted); `DragDrop` inserts an explorer entry at the view
    // point, or without one at the caret's line (the explorer's OK); `drop_on_view` is the
    // view control's drop, which reads only the program's drag formats.
    void startdrag();
    bool OLEDragDrop(const std::string& data, int effect, int x, int y);
    void DragDrop(explorer_source& source, std::optional<std::pair<int, int>> at = std::nullopt);
    void drop_from_explorer(explorer_source& source) override { DragDrop(source); }
    bool editor_stays_open() override { return testforeditobject(); }
    void drop_on_view(const QMimeData* data, float x, float y);
    // Runs a started drag in place of the view control's (tests hand the data on); it
    // takes the data.
    std::function<void(QMimeData*)> drag_runner;
    // The titles above a pasted provision; a free heading number of `length` digits.
    void checktitles(const std::string& key, const std::string& source = {});
    std::string getnewtussenpostnr(int length);
    // The message the paste would refuse with now; empty when it would paste.
    std::string paste_refusal() const;
    // The numbering of items and provisions (`window/numbering/numbering.h`). `insertpost`'s
    // count and `omnummer`'s caret row have no influence.
    std::string getnewpostnr(bool follow_on = false);
    bool insertpost(const std::string& start, int step, int count = 0);
    int omnummer(bool no_paint, int row, const std::string& old_number,
                 const std::string& new_number = {}, const std::string& nota_key = {},
                 bool new_item = false);
    std::string getnewbepalingnr();
    bool insertbepaling(const std::string& start, int step);
    std::string getnewtussenbepalingnr(const std::string& pasted_key);
    bool insertlid(const std::string& start, int step);
    // The renumbering dialog on the part of the current row; refused in a definitive
    // administration and while a cell editor stays open.
    void frmhernummeren();
    // Search and go to. `zoeken` finds the next row holding `text` from the caret's row
    // (from the start of the content with `from_beginning`, which a hit turns off) and
    // selects the text in its line; false when nothing more was found (and said).
    // `vervangen` replaces the current selection once ("Tekst vervangen") and searches
    // on. `ganaar_key` moves to the first row at or after `prefix` ("23" items, "30"
    // provisions, empty for paragraphs) + `number`; a number of value 0 goes nowhere.
    bool zoeken(const std::string& text, bool& from_beginning);
    // The window command: closes an open search dialog and opens one on the page of the
    // letter ("Z" search, "V" replace, "G" go to), unless a cell editor stays open.
    void open_search(const std::string& action);
    bool vervangen(const std::string& replacement, const std::string& text, bool& from_beginning);
    void ganaar_key(const std::string& prefix, const std::string& number);
    // `bestek.herbouwen`: the document repair with its options dialog; false when refused
    // or cancelled.
    bool herbouwen();
    // `bestek.conv2000`: a bestek of the 1995 catalogue moved to that of 2000, with its
    // report. No menu item calls it.
    void conv2000();
    // `eigenschappen`: the properties dialog of the document, in the administration module
    // the administration's; nothing while a cell editor stays open.
    void eigenschappen();
    // The copy buffer `_rawcopytemp`, made from the rows of the document window `source`
    // of catalogue year `year`, completed for a paste: the parents' quantities (`hvrvp`)
    // and bare tariff prices of its build-up lines, `catversie`, a running `dummynr`, and
    // the catalogue's `jaarmaand` of item heads. The source's record, order and filter
    // stay; the buffer is left selected. Without a buffer nothing happens.
    void checkkopiebuffer(const std::string& source, int year);
    // The structure pane: shown, hidden or toggled; `bestekfocus` takes the input back.
    void initbestektree(bool change = false);
    void bestekfocus();
    // True while the structure pane has the input.
    bool pane_has_input() const;
    void set_pane_input(bool on);
    // `cntZoeken` and `OleImageList`, made by the first `initbestektree`; nullptr before.
    bestekstructuurkelm* cntZoeken() const noexcept { return cntzoeken_.get(); }
    treeimageskelm* OleImageList() const noexcept { return oleimagelist_.get(); }
    // `cntZoeken.bijwerken` with the mode and, for mode 1, the new text of the line.
    void cntzoeken_bijwerken(int mode, const std::string* text = nullptr);
    // The structure pane's searches for the items of a tariff and for surcharge elements.
    void pane_zoektarief(const std::string& number);
    void pane_zoekopslagelementen();
    // The insert/overwrite panel of the status bar.
    void zetstatusovr();
    // What the menus and toolbars read of the window; the View and Edit refreshes for it.
    const menu_window& menu_view() const;
    void menubeeld();
    void menubewerk();
    // The menus and toolbars an activation refreshes: the document pads shown, the View
    // menu (with the menus it refreshes), the Edit menu and the part list of the toolbar.
    void activation_menus();
    // The document context menu for the current line and column, at the pointer.
    void menu_popup();
    // The wheel: direction below 0 towards the end of the document. Five lines a notch,
    // the caret kept on its document line while that stays visible; at the end or start
    // of the document the caret steps one line instead. A changed figure in its cell is
    // stored first and the view stays.
    void MouseWheel(int direction);
    // The layout once a move or size of the window has ended: `formresize`'s answer, 0
    // without a grid.
    int onresize();
    // The context menu's "Kopiëren van de tekst van deficode": the texts of the current
    // row's deficode to the clipboard, plain and rich, and as the program's own last copy.
    void copydeficode();
    // "Koptekst...": the header-lines editor on this document; nothing in a read-only
    // document or while a cell editor stays open.
    void koptekst();
    // The footer lines and the signature block of the administration reports.
    void frmvoetregelsadmi();
    void frmondertekeningadmi();
    // A contract administration of its own for the print dialog, on this window's
    // document and its print copies; none without the window's settings.
    std::unique_ptr<tarnok::admi> new_admi();
    // The administration member made for the opened document; none before it is made.
    tarnok::admi* window_admi();
    // The print operation: a print copy of the document's rows (and in the administration
    // module of its administration) opened as `zp` (and `admi`), the print procedure with
    // the report kind and the view code, the copies removed; the window's table, order,
    // filter and record stay. Nothing while a cell editor stays open.
    void printbestek(const std::string& kind, const std::string& view);
    // The print copies `zp` (and `admi`) made afresh from the window's rows, as a
    // preparation does before it prints what another user may have fixed meanwhile;
    // `administration` takes the administration's copy also outside its module.
    void make_print_copies(bool administration = false);
    // Both copies closed and their files removed.
    void remove_print_copies();
    // The mail of the document ("mapizip", "mapi"), of its exchange file ("mapirsx",
    // "mapizsx") or of the preview's PDF `file` under `title` ("mapipdf"); the mail copy
    // is removed from the temp folder afterwards.
    void verzenden(const std::string& action, const std::string& file = {},
                   const std::string& title = {});
    // The mail layer's launcher and the folder of a message no mail program takes; empty:
    // the system's and the document folder.
    mail::launcher* mail_launcher = nullptr;
    std::filesystem::path mail_save_folder;
    // The spelling check, when the spelling control is there.
    void spelling();
    // The width in pixels of a text of the current row as the grid draws it: from the tab
    // stop of the row's indentation, each tab to the next stop (every 1.5 cm).
    int mytextwidth(const std::string& ctext);

    // Keys and mouse, in the view control's codes and pixels.
    void KeyPress(int code, int shift = 0);
    void MouseDown(short button, short shift, float x, float y);
    void MouseUp(short button, short shift, float x, float y);
    void MouseMove(short button, short shift, float x, float y);
    void DblClick(std::optional<int> row = std::nullopt);
    // The id of the editable column under the point, "formversie", "inuitklappen" or "".
    std::string myclicktest(int row, int x);
    // An in-place cell editor that stays open after being asked to close: true. The
    // version chooser is removed on the way: it stores a version the moment one is picked.
    bool testforeditobject();
    // The host of the in-place cell editors (`zpcontrol`); nullptr before it is made.
    QWidget* cell_editor_host() const;
    // The list editor open over a cell; none once it is closing.
    cbobestek* open_cell_editor() const;
    // Closes and removes it. Hiding the editor moves the focus, and what that focus change
    // runs may ask for the editor again: a closing editor is no longer found.
    void close_cell_editor(cbobestek& editor);

    // Module, view and row filter.
    void scope(int repaint = 1);
    // The screen's top row and caret line, and the table's field count, before a structure
    // change that may write the table anew (its deleted rows left out, the rows after them
    // renumbered). Once the fields changed, `screen_after_rewrite` applies the view again,
    // lays the screen out on the same rows and takes the new field count.
    struct screen_place
    {
        std::size_t fields = 0;
        long top = 0;
        int line = 0;
    };
    screen_place screen_before_rewrite();
    void screen_after_rewrite(screen_place& place);
    void mychangeview(const std::string& code, bool repaint = true);
    void mychangefoldmode(const std::string& module);

    // The grid's typing and caret inputs the keys reach; nullptr puts back the grid's own
    // (tests put a recording one in between).
    void set_grid_input(grid_input* input);
    grid_input* current_grid_input() const noexcept { return input_; }
    // The calculation engine the window's members call; nullptr puts back the neutral one
    // that writes only the fields it names (the engine installs itself, tests a double).
    void set_calc(calc_interface* engine) { calc_engine_ = engine; }
    // The quantities' link to the document's workbook (`cusexcel`), made when first asked.
    spreadsheet_link& quantity_link();
    // The engine the window's members call: the one set, or the neutral one.
    calc_interface& calc_engine();
    // The window's clock (yyyymmdd), which its engine and administration read: today, or
    // the day a test set (0 puts today back).
    int today_yyyymmdd() const override;
    void set_today(int yyyymmdd) { today_ = yyyymmdd; }
    // `calc.reedovernemen` of the window's own engine: a cost build-up of the cost-data
    // library inserted under the current item; empty on success, else the text to show.
    std::string reedovernemen(const std::string& xml);
    // Where the window reports its changes to the menus; nullptr puts back the program's
    // builder (tests record the calls).
    void set_menu_protocol(menu_protocol* protocol);
    menu_protocol& menus() const noexcept { return *protocol_; }
    // A step of the open that needs the window's own engine (an exchange file's tariffs
    // and build-up lines), run once as soon as the engine is made; false fails the open.
    void after_calc(std::function<bool(calc_interface&)> step) { after_calc_ = std::move(step); }

    // document_host
    std::string name() const override { return name_; }
    std::string originalfilename() const override { return dispatch_document::originalfilename; }
    std::string temporyfilename() const override { return temporyfilename_; }
    bool ischanged() const override { return dispatch_document::ischanged; }
    void set_ischanged(bool changed) override { dispatch_document::ischanged = changed; }
    std::string fontname() const override;
    void set_fontname(const std::string& name) override;
    double fontsize() const override;
    void set_fontsize(double points) override;
    bool font_installed(std::string_view name) const override;
    void set_uitversie7(bool on) override { uitversie7_ = on; }
    void sheet_startedit(std::string_view column) override;
    // The screen rebuilt from the current record and drawn.
    void scm_verversen() override;

    // backup_host
    xbase::session& session() override;
    tarnok::locals& window_locals() override;
    zipfll* zip() override { return zip_.get(); }
    bool foutopgetreden() const override;
    void statusbarzetplaatstekst(const std::string& text) override;
    void zetmessage(const std::string& text) override;
    void statusbarzeticon(int icon) override;
    void zoeken_bijwerken(int kind, const std::string& text) override;
    void set_name(const std::string& name) override { name_ = name; }
    void set_originalfilename(const std::string& path) override;
    void set_temporyfilename(const std::string& path) override { temporyfilename_ = path; }
    const file_settings& files() const override { return files_; }
    std::vector<std::string> window_captions() const override;
    std::vector<std::string> open_documents() const override;
    void addtorecentfilelist(const std::string& path) override;
    std::string frmcommondialog(int action, const std::string& initial) override;
    int frmreservekopie(const std::string& path, bool working_copy, bool backup) override;
    std::string frmnewbestek() override;
    std::string getnewbestek() override;
    void setwindowcaption() override;
    bool uitversie7() const override { return uitversie7_; }
    bool opslaanalsviaopslaan() const override { return opslaanalsviaopslaan_; }
    void set_opslaanalsviaopslaan(bool on) override { opslaanalsviaopslaan_ = on; }
    void set_sjabloongebruikt(bool on) override { sjabloongebruikt_ = on; }
    bool readonlygeopend() const override;
    void set_readonlygeopend(bool on) override;
    bestek* content() override;
    long bestekcode() const override { return bestekcode_; }
    void set_bestekcode(long code) override { bestekcode_ = code; }
    std::string frmkiesbestek() override;
    // The spreadsheet export's layout.
    int frmexportxls() override;
    std::string mapifilename() const override { return mapifilename_; }

    // The dispatcher's document window.
    const command_table& methods() const override { return methods_; }
    const command_table* member(std::string_view name) const override;
    const document_locals& locals() const override;
    void reservekopie() override;
    void failure_notice(const runtime_error& error) override;

    // The exchange's document window.
    std::string alias() const override { return name_; }
    tarnok::locals& locals() override { return window_locals(); }
    raw::registration registration_values() const override { return registration_; }
    void set_registration_values(const raw::registration& r) override { registration_ = r; }

    // The print job's document window: the view control's font, the document's values,
    // its table under the window's name and its catalogue's version letters.
    std::string view_font_name() const override { return fontname(); }
    print_document_values values() const override;
    xbase::session* document_session() const override;
    std::string document_alias() const override { return name_; }
    std::string versiehoofdcode(const std::string& hoofdcode) const override;
    calc_interface* calc() const override { return calc_engine_; }
    // The estimate writers' engine (backup_host's `calc`), the same one.
    calc_interface* calc() override { return calc_engine_; }
    // What the bestek's report builders write and show: the window's `locals` and
    // its memo window.
    tarnok::locals* print_locals() const override { return locals_.get(); }
    tarnok::bestek* print_bestek() const override;
    void memo_window(const std::string& text, const std::string& caption,
                     bool may_save) const override;
    // The calculation reports' duplicate-item check and master data.
    bool checkdubbeleposten() const override;
    master_data* print_master_data() const override;

    // The members, as far as their subsystems exist; nullptr before they are made.
    tarnok::sheet* grid_sheet() const noexcept { return sheet_.get(); }
    tarnok::rtfedit* grid_rtfedit() const noexcept { return rtfedit_.get(); }
    document_window& grid() noexcept;
    tarnok::schermmanager* grid_scm() const noexcept { return scm_.get(); }
    tarnok::editor* line_editor() const noexcept { return edit_.get(); }
    tarnok::undo* journal() const noexcept { return undo_.get(); }
    tarnok::line_selection& selection() noexcept { return *selection_; }
    QWidget* view_widget() const noexcept { return control_; }
    QFrame* ruler() const noexcept { return shpliniaal_; }
    // The ruler inside its frame (`sheetlineaal`); nullptr before the grid is made.
    tarnok::lineaal* sheetlineaal() const noexcept { return lineaal_; }
    QWidget* structure_pane() const noexcept { return olbzoeken_; }
    QScrollBar* vscrollbar() const noexcept { return vscroll_; }
    QScrollBar* hscrollbar() const noexcept { return hscroll_; }
    bestekinstellingen visilocals;

    // Properties of the start.
    long bestekcode_ = 0; // a document of the database store; 0 for a file
    bool isinitializing = true;
    bool herberekenen = false;
    bool noresize = false;
    bool noresizeevent = false;
    bool noactivate = false;
    bool indeactivate = false;
    int savewindowstate = 2;
    int ypixeltorow = 0;
    int xpixeltocol = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class grid_face;
    friend class grid_face;
    class content_face;
    class clipboard_face;
    friend class clipboard_face;
    class edit_face;
    friend class edit_face;
    class sheet_input;
    class menu_face;
    friend class menu_face;
    class drop_face;
    friend class drop_face;
    class tree_face;
    friend class tree_face;
    class admi_face;
    friend class admi_face;
    class plan_face;
    friend class plan_face;

    bool start(const std::string& parbestek, bool tluitverkenner);
    bool open_document(const std::string& parbestek, bool tluitverkenner, bool& nieuw);
    void discard_start();
    bool start_table(bool nieuw);
    void make_members();
    bool old_catalogue_agreed();
    void first_row_in_content(bool nieuw_or_foreign);
    bool head_document_chosen();
    void release_members();
    void publish_properties();
    void make_screen();
    void make_structure_pane();
    void first_structure_pane();
    void pane_button(const std::string& button);
    void show_tree(bool contents);
    // The RAW catalogue of the document's year in the data folder, and opened as `cat`.
    std::filesystem::path catalogue_file();
    void open_catalogue_of_year();
    void onsetfocus();
    void onmousewheel(int delta);
    // The screen's scroll bars show the grid's bar states.
    void follow_bars();
    // The same once the step that set them is done, however many times it did.
    void bars_changed();
    // Steps of the key and mouse routing.
    bool editor_step(int& code, int& shift, std::string& choice);
    bool on_a_day_figure() const;
    void run_key(int code, int shift);
    void next_view();
    void add_command();
    void border_release(float x);
    void shift_select();
    void cell_click(short button, float x);
    // The version chooser of a registration form, over the current head row's version mark.
    void kiesformulierversie();
    // Takes the version chooser off the window (closed first when still open).
    void remove_editobject();
    void double_click_action(int row);
    void undo_close();
    selection_view selection_face();
    numbering_context numbering();
    xbase::table& doc();
    void bind_methods();
    void bind_menu_methods();
    void bind_content_methods();
    void bind_item_methods();
    // The `bestek` object with the plan operations, and their commands.
    void make_bestek();
    void bind_plan_methods();
    void nieuwe_kpregel();
    // The commands of the wheel, context menu and administration day members; the
    // administration member made for the opened document.
    void bind_event_methods();
    void make_admi();
    clipboard_window& program_clipboard();
    bool paste_lines(const std::string& type, const std::string& source,
                     const std::string& new_key, bool spreadsheet);
    void Destroy();

    application& app_;
    file_settings files_;
    document_settings settings_;
    std::string name_, temporyfilename_, mapifilename_;
    bool uitversie7_ = false, opslaanalsviaopslaan_ = false, sjabloongebruikt_ = false;
    bool started_ = false, closed_ = false;
    // Protected when the start ended (general bestek file, closed administration): such a
    // document cannot be saved, so its close asks nothing.
    bool read_only_since_opening_ = false;
    int today_ = 0;
    open_trace trace_;
    raw::registration registration_;
    // The window's calculation engine, made for each opening of its document before the
    // normalisation; installed unless a test set its own.
    void make_calc(tarnok::locals& l);
    // The window's own engine takes the program's settings again.
    void calc_takes_settings();
    no_calc calc_;
    calc_interface* calc_engine_ = nullptr;
    menu_protocol* protocol_;
    std::unique_ptr<calc_interface> engine_;
    std::function<bool(calc_interface&)> after_calc_;
    // Shared, so that the window's other files need not know these types.
    std::shared_ptr<cusexcel> quantity_link_;
    mutable document_locals dispatch_locals_;
    command_table methods_;
    // The commands of the `bestek` and `undo` members the menus call.
    command_table bestek_methods_;
    // The commands of the screen manager (`scm`) the toolbars call.
    command_table scm_methods_;
    command_table undo_methods_;
    // The commands of the calculation engine (`calc`) the menus call.
    command_table calc_methods_;
    void bind_calc_methods();
    command_table admi_methods_;

    std::unique_ptr<zipfll> zip_;
    std::unique_ptr<tarnok::locals> locals_;
    std::unique_ptr<content_face> content_face_;
    std::unique_ptr<plan_face> plan_face_;
    std::unique_ptr<bestek_content> bestek_;
    std::unique_ptr<admi_face> admi_face_;
    std::unique_ptr<admi_object> admi_;
    std::unique_ptr<clipboard_window> clipboard_;
    std::unique_ptr<grid_face> grid_;
    std::unique_ptr<menu_face> menus_;
    std::unique_ptr<zptooltip> zptooltip_;
    std::unique_ptr<zpwindow> zpwindow_;
    std::unique_ptr<tarnok::sheet> sheet_;
    std::unique_ptr<tarnok::rtfedit> rtfedit_;
    std::unique_ptr<tarnok::schermmanager> scm_;
    std::unique_ptr<tarnok::scrollbarv> vbar_;
    std::unique_ptr<tarnok::scrollbarh> hbar_;
    std::unique_ptr<tarnok::undo> undo_;
    std::unique_ptr<edit_face> edit_host_;
    std::unique_ptr<tarnok::editor> edit_;
    std::unique_ptr<tarnok::line_selection> selection_;
    std::unique_ptr<sheet_input> own_input_;
    grid_input* input_ = nullptr;
    QScrollBar* vscroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    scroll_bar_link* vlink_ = nullptr; // children of their bars
    scroll_bar_link* hlink_ = nullptr;
    QWidget* control_ = nullptr;             // the view control's widget
    QPointer<tarnok::cboversie> editobject_; // the version chooser, until the window removes it
    QFrame* shpliniaal_ = nullptr;
    tarnok::lineaal* lineaal_ = nullptr; // a child of the ruler's frame
    QWidget* corner_ = nullptr;
    QWidget* olbzoeken_ = nullptr; // the structure pane
    navpane::navigation_pane* olbpane_ = nullptr;
    std::unique_ptr<navpane::loader> pane_classes_;
    std::unique_ptr<bestektree_host> tree_host_;
    std::unique_ptr<treeimageskelm> oleimagelist_;
    std::unique_ptr<bestekstructuurkelm> cntzoeken_;
    bool pane_input_ = false;
    QTimer* size_rests_ = nullptr; // the end of a size drag
    bool bars_follow_posted_ = false;
    int laid_out_rows_ = 0; // rows of the line area at the last layout
};

} // namespace tarnok
