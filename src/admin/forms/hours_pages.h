#pragma once
// The two "Nacalculatie" pages of the report window, for a document with an hours
// project code: `pgUren`, the registered hours per tariff of the shown week (or up to
// today) beside the calculated ones, and `pgProjUren`, the day's rows of employees,
// machines and costs. Both show the per-user work table `ukraw`; their rows go to the
// shared hours table `ukrb` when the window stores the day while the page is active.

#include "admin/admi_object.h"
#include "admin/day_cells.h"
#include "admin/hours_store.h"
#include "platform/sheetgrid/sheet_grid.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarnok {

// What both pages work on.
struct hours_env
{
    xbase::session* session = nullptr;
    xbase::table* ukrb = nullptr;  // the shared hours table; none: nothing is stored
    xbase::table* ukraw = nullptr; // the work table
    xbase::table* medew = nullptr; // employees and machines, when the data folder has them
    xbase::table* machine = nullptr;
    admi_object* admi = nullptr;
    // The prices of tariffs (none: only the master tariffs price) and the master tables
    // of the look-ups: tariffs (`tari`, order `tari_c`), suppliers and work kinds.
    calc_interface* calc = nullptr;
    xbase::table* tari = nullptr;
    xbase::table* reken = nullptr;
    xbase::table* werksrt = nullptr;
    // The document table, whose items the day rows name.
    xbase::table* document = nullptr;
    // F8: the master-data window (`frmmedewerker` …) opened on a value; none: nothing.
    std::function<void(const std::string& form, const std::string& value)> stamgegevens;
    std::string project, username;
    std::function<text::date()> today;
};

// What both pages keep: the work-table rows behind the grid's rows.
class hours_page : public QWidget
{
public:
    hours_page(hours_env& env, QWidget* parent) : QWidget(parent), env_(env) {}
    std::function<void()> changed;

protected:
    // F3 in a cell: the picker on that master table, its choice typed into the cell.
    void pick(sheetgrid::grid& g, const std::string& mode);
    hours_env& env_;
    std::vector<long> rows_;
    bool filling_ = false;
};

class pgUren_page : public hours_page
{
public:
    pgUren_page(hours_env& env, QWidget* parent = nullptr);

    // `cmdBereken` for the week beginning on `monday` ("in week") or from `start` up to
    // today ("t/m week"); `cmdSave` with the window's week text.
    void cmdBereken(text::date monday, text::date start);
    void cmdSave(const std::string& week);
    bool in_week() const;

    sheetgrid::grid* grdUkraw = nullptr;
    QLineEdit* txtVCBedrag = nullptr;
    QLineEdit* txtNCBedrag = nullptr;
    QRadioButton* optInWeek = nullptr;
    QRadioButton* optTmWeek = nullptr;
    // The option group changed: the window stores and computes.
    std::function<void()> option_changed;

private:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void show_rows();
    void edited(int row, int col);
    // A typed tariff priced by the engine, else by the master tariffs.
    void tariff_rule(xbase::table& t, const std::string& number);
};

class pgProjUren_page : public hours_page
{
public:
    pgProjUren_page(hours_env& env, QWidget* parent = nullptr);

    void cmdBereken(const projuren_day& day);
    void cmdSave(const projuren_day& day);
    // Mode 1 appends only below a last row with a quantity.
    void cmdAppend(int mode = 0);
    // The row deleted and stored; the grid entered again.
    void cmdDelete(const projuren_day& day);
    // Entering the grid with the work table after its last row appends a row (mode 0).
    void grid_entered();
    // The last registered day copied onto the shown day, then loaded.
    void kopieer(const projuren_day& day);

    sheetgrid::grid* grdUkraw2 = nullptr;
    // Under the grid: the names of the current row's tariff, employee, supplier,
    // machine, item and work kind.
    QLabel* LabTarief = nullptr;
    QLabel* labMedewerker = nullptr;
    QLabel* labLeverancier = nullptr;
    QLabel* labMachine = nullptr;
    QLabel* labBestekspost = nullptr;
    QLabel* labWerksoort = nullptr;

private:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void show_rows();
    void show_labels();
    void edited(int row, int col);
    day_lookups lookups() const;
    std::string refused_note_;
};

} // namespace tarnok
