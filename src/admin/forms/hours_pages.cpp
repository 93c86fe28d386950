#include "admin/forms/hours_pages.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

struct column
{
    const char* caption;
    const char* field;
    bool editable;
};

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
        return x == 0 ? std::string() : text::alltrim(text::str(x, 14, 2));
    }
    return text::rtrim(v.as_string());
}

void put(xbase::table& t, const char* field, const std::string& text)
{
    if (t.get(field).kind() == xbase::value_kind::number)
        t.set(field, xbase::value(text::val(text)));
    else
        t.set(field, xbase::value(text));
}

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
    connect(group, &QButtonGroup::idClicked, this, [this](int) {
        if (option_changed) option_changed();
    });
    connect(grdUkraw, &sheetgrid::grid::cell_changed, this,
            [this](int row, int col) { edited(row, col); });
}

bool pgUren_page::in_week() const
{
    return optInWeek->isChecked();
}

void pgUren_page::cmdBereken(text::date monday, text::date start)
{
    if (env_.project.empty() || !env_.admi) return;
    const text::date today = env_.today ? env_.today() : text::date::today();
    if (in_week())
        env_.admi->berekeningnacalculatiexcalc(monday, monday + 6);
    else
        env_.admi->berekeningnacalculatiexcalc(start, today);
    if (env_.session && env_.session->used("ukraw")) env_.ukraw = &env_.session->get("ukraw");
    show_rows();
}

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
    txtNCBedrag->setStyleSheet(nc < vc ? "color: black" : "color: red");
    filling_ = false;
}

void pgUren_page::edited(int row, int col)
{
    if (filling_ || !env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    xbase::table& t = *env_.ukraw;
    t.go(rows_[std::size_t(row)]);
    put(t, uren_columns[col].field, grdUkraw->cell_text(row, col));
    // The line cost rule: the actual price, else the calculated one.
    const double p = t.get("nc_ehpr").as_number() != 0 ? t.get("nc_ehpr").as_number()
                                                       : t.get("bedrag").as_number();
    t.set("nc_bedrag", xbase::value(text::round(t.get("nc_aantal").as_number() * p, 2)));
    t.set("ischanged", xbase::value(true));
    const int at = row;
    show_rows();
    grdUkraw->set_active(at, col);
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
    grdUkraw2->set_numeric(8, true, 2);
    grdUkraw2->set_numeric(9, true, 2);
    v->addWidget(grdUkraw2, 1);
    connect(grdUkraw2, &sheetgrid::grid::cell_changed, this,
            [this](int row, int col) { edited(row, col); });
}

void pgProjUren_page::show_rows()
{
    if (!env_.ukraw) return;
    filling_ = true;
    fill(*grdUkraw2, *env_.ukraw, rows_, dag_columns);
    filling_ = false;
}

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
    if (mode == 1) {
        const int row = grdUkraw2->active_row();
        if (row != int(rows_.size()) - 1 || row < 0) return;
        t.go(rows_[std::size_t(row)]);
        if (t.get("nc_aantal").as_number() == 0) return;
    }
    t.append_blank();
    t.flush();
    show_rows();
    grdUkraw2->set_active(grdUkraw2->rows() - 1, 0);
}

void pgProjUren_page::cmdDelete(const projuren_day& day)
{
    const int row = grdUkraw2->active_row();
    if (!env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    env_.ukraw->go(rows_[std::size_t(row)]);
    env_.ukraw->remove();
    cmdSave(day);
    show_rows();
    if (changed) changed();
}

void pgProjUren_page::kopieer(const projuren_day& day)
{
    if (!env_.ukrb) return;
    copy_last_day(*env_.ukrb, day);
    cmdBereken(day);
}

void pgProjUren_page::edited(int row, int col)
{
    if (filling_ || !env_.ukraw || row < 0 || row >= int(rows_.size())) return;
    xbase::table& t = *env_.ukraw;
    t.go(rows_[std::size_t(row)]);
    const std::string field = dag_columns[col].field;
    const std::string value = text::alltrim(grdUkraw2->cell_text(row, col));
    // A value not in the master data is refused: the cell shows the row's value again.
    xbase::table* master = field == "medewerker" ? env_.medew
                           : field == "machine"  ? env_.machine
                                                 : nullptr;
    if (master && !value.empty() && !find_number(*master, value)) {
        filling_ = true;
        grdUkraw2->set_cell_text(row, col, cell_of(t, dag_columns[col].field));
        filling_ = false;
        return;
    }
    put(t, dag_columns[col].field, value);
    if (field == "nummer" && !value.empty() && env_.ukrb) {
        const double price = latest_price(*env_.ukrb, env_.project, value);
        if (price != 0) t.set("nc_ehpr", xbase::value(price));
    }
    t.set("ischanged", xbase::value(true));
    show_rows();
    if (changed) changed();
}

} // namespace tarnok
