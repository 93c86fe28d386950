/*
 * Two grid pages edit the rows of a shared work table, `env_.ukraw`: one sets calculated against
 * actual costs, the other holds the entries of a day. A redraw walks the table and keeps in
 * `rows_` the record number behind each grid row, which is how an edit finds its record again.
 * `edited` goes to that record, lets a store function write the cell and then redraws. Redraws set
 * `filling_`, so cell signals they raise are not taken for typing. `cmdBereken` brings in the data
 * and `cmdSave` passes the work table on for storing in `env_.ukrb`.
 */
#include "admin/forms/hours_pages.h"

#include "document/document_table.h"
#include "document/explorer_pickers.h"
#include "document/row_plain_text.h"
#include "platform/text/number.h"
#include "platform/xbase/guard.h"
#include "platform/text/strings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

namespace {

// One grid column: its heading, the work-table field it shows, and whether its cells start
// unlocked. `edited` uses the same `field` to tell the store function what to change.
struct column
{
    const char* caption;
    const char* field;
    bool editable;
};

// The position in this array is the column number. `show_rows` uses 0, 1 to 3, 7 and 8 as plain
// numbers, so moving or inserting a column means changing those too. It also resets the locks of
// columns 0 to 3 for each row, whatever `editable` says.
const column uren_columns[] = {
    {"Tarief", "nummer", false},
    {"Omschrijving", "omschrijf", false},
    {"Eenheid", "eenheid", false},
    {"Eh.Prijs", "bedrag", false},
    {"Aantal berekend", "vc_aantal", false},
    {"Kosten berekend", "vc_bedrag", false},
    {"Eh.Prijs Werkelijk", "nc_ehpr", true},
    {"Aantal Werkelijk", "nc_aantal", true},
    {"Kosten werkelijk", "nc_bedrag", false},
};

// Column numbers 2, 5, 6, 8 and 9 of this array return as plain numbers in `pgProjUren_page`, and
// its key table lists others, so the order here and there must stay the same.
const column dag_columns[] = {
    {"Medewerker", "medewerker", true}, {"Machine", "machine", true},
    {"Tarief", "nummer", true},         {"Omschrijving", "omschrijf", true},
    {"Leverancier", "reken", true},     {"Bestekspost", "postnr", true},
    {"Werksoort", "werksoort", true},   {"Eenheid", "eenheid", true},
    {"Eh.Prijs", "nc_ehpr", true},      {"Aantal", "nc_aantal", true},
};

// A cell's text of a work-table field: numbers with two decimals, blank when 0.
std::string cell_of(const xbase::table& t, const char* field)
{
    const xbase::value v = t.get(field);
    if (v.kind() == xbase::value_kind::number) {
        const double x = v.as_number();
        // Work kinds are whole numbers.
        const int decimals = std::string_view(field) == "werksoort" ? 0 : 2;
        // 12.5 becomes "12.50" and work kind 7 becomes "7". `show_labels` also uses the latter as
        // the key to find the work kind's name, so added decimals would change that key.
        return x == 0 ? std::string() : text::alltrim(text::str(x, 14, decimals));
    }
    return text::rtrim(v.as_string());
}

double num(const xbase::table& t, const char* field)
{
    return t.get(field).as_number();
}

// Trimmed on both sides, because callers use the result as a search key or test it for empty.
std::string str(const xbase::table& t, const char* field)
{
    return text::alltrim(t.get(field).as_string());
}

// The name of a master row, or `missing`.
std::string name_in(xbase::table* m, const std::string& value, const char* missing)
{
    if (!m) return missing;
    // The look-up moves the master table's current record, which other code may rely on. The name
    // has to be read while the found row is still current.
    xbase::position_guard keep(*m);
    return find_master(*m, value) ? str(*m, "omschrijf") : std::string(missing);
}

// `N` comes from the array itself, so the column count and the headings cannot drift apart.
template <std::size_t N> void make_grid(sheetgrid::grid& g, const column (&cols)[N])
{
    g.set_cols(int(N));
    g.set_rows(0);
    QStringList heads;
    for (const column& c : cols)
        heads << c.caption;
    g.setHorizontalHeaderLabels(heads);
    g.horizontalHeader()->show();
}

// Rebuilds the grid from the table in its current order, so that `rows[r]` is the record number of
// grid row `r`. The table is left at its end, so a caller must `go` to a record before reading a
// field. Callers set `filling_` around it.
template <std::size_t N>
void fill(sheetgrid::grid& g, xbase::table& t, std::vector<long>& rows, const column (&cols)[N])
{
    g.set_rows(0);
    rows.clear();
    for (t.go_top(); !t.eof(); t.skip()) {
        rows.push_back(t.recno());
        g.add_row();
        const int r = g.rows() - 1;
        for (std::size_t c = 0; c < N; ++c) {
            g.set_cell_text(r, int(c), cell_of(t, cols[c].field));
            g.set_locked(r, int(c), !cols[c].editable);
        }
    }
}

} // namespace

// Lets the user choose a value from the catalogue tree for the active cell. Without an active
// cell, on a locked one or on an empty answer nothing changes.
void hours_page::pick(sheetgrid::grid& g, const std::string& mode)
{
    const int row = g.active_row(), col = g.active_col();
    if (row < 0 || col < 0 || g.locked(row, col)) return;
    std::string display = mode;
    if (mode == "aktieve bestek" && env_.document) display = env_.document->path().string();
    const std::string answer = catalogusmodaltree({display, mode});
    if (answer.empty()) return;
    // The part kept depends on the mode: for "tari" what follows the first 6 characters, for the
    // active document 6 characters after the first 2, otherwise all before the first double blank.
    // "23001234 x" gives "001234" in the second case, and "AB12  Kraan" gives "AB12" in the last.
    // `substr` throws when it starts past the end, hence the `min`: a "tari" answer of 3
    // characters gives an empty value.
    std::string value;
    if (mode == "tari")
        value = text::alltrim(answer.substr(std::min<std::size_t>(6, answer.size())));
    else if (mode == "aktieve bestek")
        value = text::alltrim(answer.substr(std::min<std::size_t>(2, answer.size()), 6));
    else
        value = text::alltrim(answer.substr(0, answer.find("  ")));
    // `filling_` is not set here, so a `cell_changed` raised by this goes through `edited`, just
    // like typing.
    g.set_cell_text(row, col, value);
}

bool pgUren_page::eventFilter(QObject* watched, QEvent* e)
{
    // Only key presses of the grid are handled here. Returning true keeps a key from the grid
    // itself.
    if (watched != grdUkraw || e->type() != QEvent::KeyPress)
        return hours_page::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F3 && grdUkraw->active_col() == 0) {
        pick(*grdUkraw, "tari");
        return true;
    }
    // Down below the last row adds an empty row of calculation set 0.
    if (k->key() == Qt::Key_Down &&
        !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
        env_.ukraw && grdUkraw->active_row() == grdUkraw->rows() - 1) {
        xbase::table& t = *env_.ukraw;
        t.append_blank();
        t.set("calcset", xbase::value(0.0));
        t.flush();
        // The record number is kept because `show_rows` moves the table. The new row is then
        // looked up by it, as the table's order need not put it last.
        const long rec = t.recno();
        show_rows();
        const auto at = std::find(rows_.begin(), rows_.end(), rec);
        if (at != rows_.end()) grdUkraw->set_active(int(at - rows_.begin()), 0);
        return true;
    }
    return hours_page::eventFilter(watched, e);
}

pgUren_page::pgUren_page(hours_env& env, QWidget* parent) : hours_page(env, parent)
{
    setObjectName("pgUren");
    auto* v = new QVBoxLayout(this);
    grdUkraw = new sheetgrid::grid(this);
    make_grid(*grdUkraw, uren_columns);
    v->addWidget(grdUkraw, 1);
    auto* bottom = new QHBoxLayout;
    optInWeek = new QRadioButton("in week", this);
    optTmWeek = new QRadioButton("t/m week", this);
    optInWeek->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(optInWeek, 1);
    group->addButton(optTmWeek, 2);
    txtVCBedrag = new QLineEdit(this);
    txtNCBedrag = new QLineEdit(this);
    txtVCBedrag->setReadOnly(true);
    txtNCBedrag->setReadOnly(true);
    bottom->addWidget(optInWeek);
    bottom->addWidget(optTmWeek);
    bottom->addStretch();
    bottom->addWidget(new QLabel("Kosten berekend", this));
    bottom->addWidget(txtVCBedrag);
    bottom->addWidget(new QLabel("Kosten werkelijk", this));
    bottom->addWidget(txtNCBedrag);
    v->addLayout(bottom);
    // `idClicked` follows a click and not `setChecked`, so setting the default above does not call
    // `option_changed`.
    connect(group, &QButtonGroup::idClicked, this, [this](int) {
        if (option_changed) option_changed();
    });
    connect(grdUkraw, &sheetgrid::grid::cell_changed, this,
            [this](int row, int col) { edited(row, col); });
    grdUkraw->installEventFilter(this);
}

bool pgUren_page::in_week() const
{
    return optInWeek->isChecked();
}

// Has the costs calculated for the week of `monday` (7 days, `monday` up to `monday + 6`) or from
// `start` up to today, and shows them. Without a project or `env_.admi` the grid stays as it was.
void pgUren_page::cmdBereken(text::date monday, text::date start)
{
    if (env_.project.empty() || !env_.admi) return;
    const text::date today = env_.today ? env_.today() : text::date::today();
    if (in_week())
        env_.admi->berekeningnacalculatiexcalc(monday, monday + 6);
    else
        env_.admi->berekeningnacalculatiexcalc(start, today);
    // Fetched again after the calculation, so that `show_rows` reads the table the session holds
    // now and not an earlier pointer.
    if (env_.session && env_.session->used("ukraw")) env_.ukraw = &env_.session->get("ukraw");
    show_rows();
}

// Works in three passes: fill the grid, add up both cost columns, then set locks and colours per
// row. Each pass goes to its records anew, because the one before leaves the table elsewhere.
void pgUren_page::show_rows()
{
    if (!env_.ukraw) return;
    filling_ = true;
    fill(*grdUkraw, *env_.ukraw, rows_, uren_columns);
    double vc = 0, nc = 0;
    for (long n : rows_) {
        env_.ukraw->go(n);
        vc += env_.ukraw->get("vc_bedrag").as_number();
        nc += env_.ukraw->get("nc_bedrag").as_number();
    }
    txtVCBedrag->setText(QString::fromStdString(text::alltrim(text::str(vc, 14, 2))));
    txtNCBedrag->setText(QString::fromStdString(text::alltrim(text::str(nc, 14, 2))));
    // Red starts as soon as the actual costs reach the calculated ones: 99 against 100 is black,
    // 100 against 100 is red.
    txtNCBedrag->setStyleSheet(nc < vc ? "color: black" : "color: red");
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        xbase::table& t = *env_.ukraw;
        t.go(rows_[i]);
        const int r = int(i);
        // The tariff number can be changed only while both quantities are zero.
        grdUkraw->set_locked(r, 0, num(t, "vc_aantal") != 0 || num(t, "nc_aantal") != 0);
        // A tariff found in the master table keeps its description, unit and calculated price
        // locked; for other numbers these three cells are opened.
        const bool master = tariff_in(env_.tari, num(t, "calcset"), str(t, "nummer")).has_value();
        for (int c = 1; c <= 3; ++c)
            grdUkraw->set_locked(r, c, master);
        const QColor ink = num(t, "nc_aantal") < num(t, "vc_aantal") ? Qt::black : Qt::red;
        grdUkraw->set_foreground(r, 7, ink);
        grdUkraw->set_foreground(r, 8, ink);
    }
    filling_ = false;
}

// Fills unit, actual price and description after a new tariff number, trying the calculation first
// and the master table second. If neither knows the number, the three fields are emptied, so
// nothing of the former tariff remains.
void pgUren_page::tariff_rule(xbase::table& t, const std::string& number)
{
    const double set = num(t, "calcset");
    const long at = t.recno();
    tariff_query q;
    q.calcset = set;
    q.number = number;
    tariff_results res;
    const double price = env_.calc ? env_.calc->gettariefbedrag2(&q, &res) : 0;
    // Back to the edited record before writing: if the price look-up moved the work table, the
    // fields would otherwise land in another row.
    t.go(at);
    // A price of 0 counts as not found, and the master table is tried next.
    if (price > 0) {
        t.set("eenheid", xbase::value(res.eenheid));
        t.set("nc_ehpr", xbase::value(price));
        t.set("omschrijf", xbase::value(res.tekst));
    } else if (const auto m = tariff_in(env_.tari, set, number)) {
        t.set("eenheid", xbase::value(m->eenheid));
        t.set("nc_ehpr", xbase::value(m->bedrag));
        t.set("omschrijf", xbase::value(m->opmerking));
    } else {
        t.set("eenheid", xbase::value(std::string()));
        t.set("nc_ehpr", xbase::value(0.0));
        t.set("omschrijf", xbase::value(std::string()));
    }
}

void pgUren_page::edited(int row, int col)
{
    // Changes made by a redraw are skipped, as are rows without a record in `rows_`.
    if (filling_ || !env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    xbase::table& t = *env_.ukraw;
    t.go(rows_[std::size_t(row)]);
    store_week_cell(t, uren_columns[col].field, grdUkraw->cell_text(row, col),
                    [this](xbase::table& line, const std::string& number) {
                        tariff_rule(line, number);
                    });
    // The edited record stays current, also when a new tariff number moves it.
    const long rec = t.recno();
    show_rows();
    const auto at = std::find(rows_.begin(), rows_.end(), rec);
    // If the record is no longer among the rows, the same row number is made active instead.
    grdUkraw->set_active(at == rows_.end() ? row : int(at - rows_.begin()), col);
    if (changed) changed();
}

void pgUren_page::cmdSave(const std::string& week)
{
    if (!env_.ukrb || !env_.ukraw || env_.project.empty()) return;
    store_uren(*env_.ukrb, *env_.ukraw, env_.project, week, text::datetime::now());
}

pgProjUren_page::pgProjUren_page(hours_env& env, QWidget* parent) : hours_page(env, parent)
{
    setObjectName("pgProjUren");
    auto* v = new QVBoxLayout(this);
    grdUkraw2 = new sheetgrid::grid(this);
    make_grid(*grdUkraw2, dag_columns);
    // Columns 8 and 9 are the price and the quantity.
    grdUkraw2->set_numeric(8, true, 2);
    grdUkraw2->set_numeric(9, true, 2);
    grdUkraw2->setToolTip({});
    v->addWidget(grdUkraw2, 1);
    auto* names = new QGridLayout;
    // Places a caption and, one column to its right, an empty label for the value; the pairs thus
    // take grid columns 0 and 1, and 2 and 3.
    const auto label = [&](const char* caption, const char* name, int row, int col) {
        names->addWidget(new QLabel(caption, this), row, col);
        auto* l = new QLabel(this);
        l->setObjectName(name);
        names->addWidget(l, row, col + 1);
        return l;
    };
    LabTarief = label("Tarief:", "LabTarief", 0, 0);
    labMedewerker = label("Medewerker:", "labMedewerker", 0, 2);
    labLeverancier = label("Leverancier:", "labLeverancier", 1, 0);
    labMachine = label("Machine:", "labMachine", 1, 2);
    labBestekspost = label("Bestekspost:", "labBestekspost", 2, 0);
    labWerksoort = label("Werksoort:", "labWerksoort", 2, 2);
    v->addLayout(names);
    connect(grdUkraw2, &sheetgrid::grid::cell_changed, this,
            [this](int row, int col) { edited(row, col); });
    grdUkraw2->installEventFilter(this);
    connect(grdUkraw2, &QTableWidget::currentCellChanged, this, [this](int row, int, int before, int) {
        if (filling_) return;
        // A refusal note stays while the user moves within the row and goes when another row is
        // entered.
        if (row != before) refused_note_.clear();
        // Entering the item cell repeats the item's look-up, refusing nothing.
        if (grdUkraw2->active_col() == 5 && env_.ukraw && row >= 0 && row < int(rows_.size())) {
            xbase::table& t = *env_.ukraw;
            t.go(rows_[std::size_t(row)]);
            const std::string item = str(t, "postnr");
            if (!item.empty() && day_item_rule(lookups(), t, item)) {
                // The rule may have moved the table, so the row is made current again before its
                // work kind is read. The cell is written under `filling_`, so it does not count as
                // an edit.
                t.go(rows_[std::size_t(row)]);
                filling_ = true;
                grdUkraw2->set_cell_text(row, 6, cell_of(t, "werksoort"));
                filling_ = false;
            }
        }
        show_labels();
    });
}

bool pgProjUren_page::eventFilter(QObject* watched, QEvent* e)
{
    // Focus is only noted here; the event still goes on to the base class.
    if (watched == grdUkraw2 && e->type() == QEvent::FocusIn) grid_entered();
    if (watched != grdUkraw2 || e->type() != QEvent::KeyPress)
        return hours_page::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const int col = grdUkraw2->active_col();
    // The pickers (F3) and the master-data windows (F8) of the cells.
    struct cell_keys
    {
        int col;
        const char* picker;
        const char* form;
    };
    // A null `form` means the column has no master-data window, and F8 then passes on to the base
    // class. In the columns that have one, F8 is consumed even when `env_.stamgegevens` is not
    // set.
    static const cell_keys keys[] = {{0, "medew", "frmmedewerker"}, {1, "machine", "frmmachine"},
                                     {2, "tari", nullptr},          {4, "reken", "frmleverancier"},
                                     {5, "aktieve bestek", nullptr}, {6, "werksrt", "frmwerksoort"}};
    for (const cell_keys& k : keys) {
        if (k.col != col) continue;
        if (key == Qt::Key_F3) {
            pick(*grdUkraw2, k.picker);
            return true;
        }
        if (key == Qt::Key_F8 && k.form) {
            if (env_.stamgegevens)
                env_.stamgegevens(k.form,
                                  text::alltrim(grdUkraw2->cell_text(grdUkraw2->active_row(), col)));
            return true;
        }
    }
    return hours_page::eventFilter(watched, e);
}

void pgProjUren_page::show_rows()
{
    if (!env_.ukraw) return;
    filling_ = true;
    // Read before `fill`, which empties the grid and with it the active cell.
    const int at_row = grdUkraw2->active_row(), at_col = grdUkraw2->active_col();
    // The item check of the current row runs again on every redraw.
    if (at_row >= 0 && at_row < int(rows_.size()) &&
        rows_[std::size_t(at_row)] <= env_.ukraw->reccount()) {
        // `rows_` still dates from the previous draw while the table may have been loaded anew. An
        // old record number of 12 is therefore skipped when only 5 records exist.
        env_.ukraw->go(rows_[std::size_t(at_row)]);
        const std::string item = str(*env_.ukraw, "postnr");
        if (!item.empty()) day_item_rule(lookups(), *env_.ukraw, item);
    }
    fill(*grdUkraw2, *env_.ukraw, rows_, dag_columns);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        xbase::table& t = *env_.ukraw;
        t.go(rows_[i]);
        // The price is black only when it equals that of the tariff in calculation set 0; another
        // price or an unknown tariff makes it red.
        const auto m = tariff_in(env_.tari, 0, str(t, "nummer"));
        grdUkraw2->set_foreground(int(i), 8,
                                  m && m->bedrag == num(t, "nc_ehpr") ? Qt::black : Qt::red);
        if (QTableWidgetItem* cell = grdUkraw2->item(int(i), 2))
            cell->setToolTip(
            "Toets F3 voor zoeklijst tarieven in stamgegevens, F4 voor zoeklijst tarieven in "
            "bestek, F8 voor stamgegevens");
    }
    // The same row number is restored, not the same record. If the grid now has fewer rows, no
    // cell is set here.
    if (at_row >= 0 && at_row < grdUkraw2->rows()) grdUkraw2->set_active(at_row, std::max(0, at_col));
    filling_ = false;
    // Needed here because the cell-change handler returns early while `filling_` is set.
    show_labels();
}

// Shows the names behind the codes of the active row. The tariff text comes from the row itself,
// the others are looked up, with a fixed "niet gevonden" text when that fails.
void pgProjUren_page::show_labels()
{
    const int row = grdUkraw2->active_row();
    if (!env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    xbase::table& t = *env_.ukraw;
    t.go(rows_[std::size_t(row)]);
    LabTarief->setText(QString::fromStdString(text::rtrim(t.get("omschrijf").as_string())));
    labMedewerker->setText(QString::fromStdString(
        name_in(env_.medew, str(t, "medewerker"), "Medewerker niet gevonden")));
    labLeverancier->setText(
        QString::fromStdString(name_in(env_.reken, str(t, "reken"), "Leverancier niet gevonden")));
    labMachine->setText(
        QString::fromStdString(name_in(env_.machine, str(t, "machine"), "Machine niet gevonden")));
    labWerksoort->setText(QString::fromStdString(
        name_in(env_.werksrt, cell_of(t, "werksoort"), "Werksoort niet gevonden")));
    std::string item = "Bestekspost niet gevonden";
    if (env_.document && !str(t, "postnr").empty()) {
        xbase::position_guard keep(*env_.document);
        // The key is "23" and the item number padded to 6 positions: "1234" is sought as "231234
        // ". The guard is there because the search moves the document's current row.
        if (document::seek_row(*env_.document, "23" + text::padr(str(t, "postnr"), 6))) {
            std::string tekst = document::row_plain_text(*env_.document);
            // Line breaks are dropped without a blank in their place, and the first 50 characters
            // are kept so that the label stays on one line.
            std::erase(tekst, '\r');
            std::erase(tekst, '\n');
            item = text::rtrim(text::left(tekst, 50));
        }
    }
    labBestekspost->setText(QString::fromStdString(item));
    // Comes last, so that a refusal takes the place of the employee's name.
    if (!refused_note_.empty()) labMedewerker->setText(QString::fromStdString(refused_note_));
}

// Loads the day from `env_.ukrb` into the work table and redraws.
void pgProjUren_page::cmdBereken(const projuren_day& day)
{
    if (!env_.ukrb || !env_.ukraw) return;
    load_projuren(*env_.ukrb, *env_.ukraw, day);
    show_rows();
}

void pgProjUren_page::cmdSave(const projuren_day& day)
{
    if (!env_.ukrb || !env_.ukraw) return;
    store_projuren(*env_.ukrb, *env_.ukraw, day);
}

void pgProjUren_page::cmdAppend(int mode)
{
    if (!env_.ukraw) return;
    xbase::table& t = *env_.ukraw;
    // Mode 1 adds a row only from the last one, and only if its quantity is not 0, so empty rows
    // do not pile up. `row < 0` is tested as well, since without rows the last index is -1 too.
    if (mode == 1) {
        const int row = grdUkraw2->active_row();
        if (row != int(rows_.size()) - 1 || row < 0) return;
        t.go(rows_[std::size_t(row)]);
        if (t.get("nc_aantal").as_number() == 0) return;
    }
    append_day_row(t);
    show_rows();
    grdUkraw2->set_active(grdUkraw2->rows() - 1, 0);
    grdUkraw2->setFocus();
}

void pgProjUren_page::cmdDelete(const projuren_day& day)
{
    const int row = grdUkraw2->active_row();
    if (!env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    env_.ukraw->go(rows_[std::size_t(row)]);
    env_.ukraw->remove();
    // Saved at once, so the stored day follows the deletion without a separate save.
    cmdSave(day);
    show_rows();
    // The employee column takes the focus; with no row left, entering adds one.
    if (!rows_.empty()) grdUkraw2->set_active(std::min(row, int(rows_.size()) - 1), 0);
    grdUkraw2->setFocus();
    // Called directly because `setFocus` raises no focus event when the grid already has the
    // focus.
    grid_entered();
    if (changed) changed();
}

// Makes sure there is a row to type in. `cmdAppend` sets the focus and can lead back here, but by
// then `rows_` holds the new row and no second one is added.
void pgProjUren_page::grid_entered()
{
    if (!filling_ && env_.ukraw && (rows_.empty() || grdUkraw2->active_row() >= int(rows_.size())))
        cmdAppend(0);
}

void pgProjUren_page::kopieer(const projuren_day& day)
{
    if (!env_.ukrb) return;
    // The copy is made in `env_.ukrb`, so the day has to be loaded again before the grid can show
    // it.
    copy_last_day(*env_.ukrb, day);
    cmdBereken(day);
}

void pgProjUren_page::edited(int row, int col)
{
    if (filling_ || !env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    xbase::table& t = *env_.ukraw;
    t.go(rows_[std::size_t(row)]);
    // Cleared before the store call, which fills it again on a refusal; an accepted edit thus
    // removes an older note.
    refused_note_.clear();
    if (!store_day_cell(lookups(), t, dag_columns[col].field, grdUkraw2->cell_text(row, col),
                        &refused_note_)) {
        // Refused: the cell shows the row's value again.
        filling_ = true;
        grdUkraw2->set_cell_text(row, col, cell_of(t, dag_columns[col].field));
        filling_ = false;
        show_labels();
        return;
    }
    show_rows();
    // The redraw has already restored the row; this returns to the edited column before `changed`
    // is called.
    grdUkraw2->set_active(row, col);
    if (changed) changed();
}

// Filled by position, so the order must match the members of `day_lookups`. It is built anew for
// each call and so follows later changes in `env_`.
day_lookups pgProjUren_page::lookups() const
{
    return {env_.ukrb, env_.medew,   env_.machine,  env_.calc,   env_.tari,
            env_.reken, env_.werksrt, env_.document, env_.project};
}

} // namespace tarnok
