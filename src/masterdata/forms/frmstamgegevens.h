#pragma once
// `frmstamgegevens`, the window every master-data window is built on: a toolbar, the pages
// "Details", "Lijst" and "Selectie", record navigation, the new-number rule, deletion and
// search over its edited table in a private workspace of its own. A buffered table's
// edits are written, forced, before an action moves the record pointer and when the
// window closes; a row that cannot be written is reported by its code and stays held, and
// a close whose write failed leaves the window open.

#include "platform/commandbar/command_bars.h"
#include "platform/xbase/session.h"

#include <QIcon>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLineEdit;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QLabel;

namespace tarnok {

class kelm;
class settings_access;

// What a master-data window needs of the program around it.
struct stam_env
{
    std::filesystem::path data_folder; // where its tables are opened from
    std::function<std::string(const std::string&)> vertaal;
    // Each activation: the document windows below keep an off-screen copy of their grid.
    std::function<void()> forms2bitmap;
    QIcon icon;
    // Where the windows that remember their placement keep it; none: not remembered.
    settings_access* settings = nullptr;
    const QWidget* main_window = nullptr;
    bool isrvld = false; // the RVLD customer mode: fields that only it shows
};

class frmstamgegevens : public QWidget
{
    Q_OBJECT
public:
    frmstamgegevens(kelm& menus, stam_env env, QWidget* parent = nullptr);
    ~frmstamgegevens() override;

    // The class's start: deleted records hidden, laid out, and on the record of the start
    // code in the current order when one is given (past the last when it is not found).
    virtual bool Init(const std::string& start_code = {});

    // The private workspace and its edited (selected) table.
    xbase::session& workspace() noexcept { return data_; }
    xbase::table& selected() { return data_.current(); }
    // Opens `stem`.dbf of the data folder shared under `alias` with `order` and selects
    // it; `buffered` switches it to optimistic buffering.
    xbase::table& open_table(const std::string& stem, const std::string& alias,
                             const std::string& order, bool buffered);

    // The actions.
    void cmdNext();
    void cmdPrev();
    virtual void cmdNew();
    virtual void cmdDelete();
    bool cmdClose();
    virtual bool cmdPrint();
    bool cmdSave();
    void CmdRevert();
    void cmdZoek();
    // Runs a toolbar command ("cmdclose", "cmdnew", …).
    virtual void run(const std::string& command);

    // Hooks. `valid` may stop Next, Previous, New, Close and Print; `beforerowchange`
    // writes every held row (false: a row could not be written, and was reported).
    virtual bool valid() { return true; }
    virtual void afterrowchange() {}
    virtual bool beforerowchange();
    // Shows the current record on the pages.
    virtual void refresh();
    // The window's data folder.
    const std::filesystem::path& data_folder() const noexcept { return env_.data_folder; }

    // Puts a detail box on the Details page, bound to a field of the selected table: it
    // shows the field at every refresh and writes its text back when it is left changed.
    // A box of the caller's own (a look-up box) is placed and bound the same way.
    QLineEdit* add_field(const std::string& label, const std::string& field,
                         const std::string& name = {}, QLineEdit* box = nullptr);
    // The list page's columns, and their captions when given; empty: every field.
    std::vector<std::string> list_fields, list_captions;
    // A typed `nummer` that another row of the table has is refused.
    bool unique_numbers = false;
    // Writes a value typed on a page or in the list into a field of the current row,
    // under the window's checks; false when it is refused and nothing was written.
    virtual bool store_typed(const std::string& field, const std::string& typed);

    // The search dialog's answer to the previous text; the class opens `frmzoekstam`.
    std::function<std::string(const std::string& previous)> ask_search;

    std::string laatstezoek;
    bool selectie = false;
    std::string filter;
    std::string elementsoort, nivo;

    commandbar::item *btnnieuw = nullptr, *btnwissen = nullptr, *btnvorige = nullptr,
                     *btnvolgende = nullptr, *btnzoeken = nullptr, *btnafdrukken = nullptr,
                     *btnkopie = nullptr;
    commandbar::manager* cbm() const noexcept { return cbm_.get(); }

    QTabWidget* PageFrame1 = nullptr;
    QWidget *pgEdit = nullptr, *PgLijst = nullptr, *pgSelect = nullptr;
    QTableWidget* grid1 = nullptr;
    QPushButton *cmdNext_ = nullptr, *cmdPrev_ = nullptr, *cmdNew_ = nullptr,
                *cmdDelete_ = nullptr, *cmdClose_ = nullptr, *cmdPrint_ = nullptr,
                *cmdSave_ = nullptr, *CmdRevert_ = nullptr, *cmdZoek_ = nullptr;

protected:
    // The calculation-set box of a window that has one: the calculation set of a new record.
    virtual std::optional<double> cboCalcset() const { return std::nullopt; }
    // Writes the held current row (all: every held row) and reports each row it could not.
    bool commit_rows(bool all);
    // A written row whose stored `nummer` changed; called when `stored_view` is set.
    virtual void renamed(const xbase::value& /*from*/, const xbase::value& /*to*/) {}
    const stam_env& env() const noexcept { return env_; }
    // A second view of the edited table that sees rows as they are stored.
    xbase::table* stored_view = nullptr;
    // Whether the row was added by New and has not been written since.
    bool added_unwritten(long n) const { return added_.count(n) > 0; }
    // Whether a typed value may go into the field; false keeps the box on its old value.
    virtual bool accept_value(const std::string& /*field*/, const std::string& /*typed*/)
    {
        return true;
    }
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct bound_box
    {
        QLineEdit* box;
        std::string field;
    };
    void initcbm(kelm& menus);
    void layout_window();
    void refresh_list();
    void list_row_chosen(int row);
    void list_edited(QTableWidgetItem* item);
    void store_box(const bound_box& b);
    void focus_after_new(bool nieuw);
    // The commit of Sluiten and the close box. A close refused before that fails again
    // asks whether the rows that cannot be written are dropped; true: the window may close.
    bool commit_for_close();

    stam_env env_;
    xbase::session data_;
    QMainWindow* bar_host_ = nullptr;
    std::unique_ptr<commandbar::manager> cbm_;
    QWidget* edit_fields_ = nullptr;
    std::vector<bound_box> boxes_;
    std::vector<long> list_rows_;
    std::vector<std::string> list_shown_;
    bool in_list_edit_ = false;
    std::set<long> added_;
    bool closing_checked_ = false;
    std::vector<long> unwritten_; // the rows the last commit could not write
    bool close_refused_ = false;
};

} // namespace tarnok
