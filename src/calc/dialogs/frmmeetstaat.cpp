/*
 * Shows the measurement grid of the current table row, filled from its stored sheet or set up
 * empty, with four column sums and a formula result below it. Edits to cells or formula run
 * compute(), which rewrites the five total labels; bewaren() reads the chosen label back as the
 * quantity, so the labels carry data and are not mere display. The timer calls tick(), which turns
 * a measuring line on the clipboard into a row. bewaren() and sluiten() both stop the timer and
 * set ignore_ticks_ first, so no row is added while the sheet is being stored or the question is
 * open.
 */
#include "calc/dialogs/frmmeetstaat.h"

#include "app/procedures/questions.h"
#include "calc/calc.h"
#include "calc/takeoff.h"
#include "document/row_plain_text.h"
#include "platform/commandbar/command_bars.h"
#include "platform/files/folders.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QToolBar>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

namespace tarnok {

namespace {

// Column 0 is hidden, so the description is the first visible column; count, length, area and
// volume follow in columns 2 to 5.
constexpr int description = 1;
constexpr std::array<const char*, 5> headers = {"Omschrijving", "Aantal", "Lengte", "Oppervlakte",
                                                "Inhoud"};
// Entry i belongs to choice i + 1, the numbering that choice() and the stored `meetkolom` use.
constexpr std::array<const char*, 5> captions = {
    "Totaal aantal <a>:", "Totaal lengte <l>:", "Totaal oppervlakte <o>:", "Totaal inhoud <i>:",
    "Formule:"};
const std::string no_label = "Nieuwe meting";

// A measured value as a cell shows it: a decimal comma, no trailing zeros.
std::string cell_value(double v)
{
    // With five decimals 12.5 becomes "12.50000", then "12.5" and finally "12,5"; 3 loses its
    // zeros and then the bare point. Zeros are stripped only when there is a point, otherwise 100
    // would shrink to 1.
    std::string t = text::alltrim(text::str(v, 30, 5));
    if (t.find('.') != std::string::npos) {
        while (t.ends_with('0'))
            t.pop_back();
        if (t.ends_with('.')) t.pop_back();
    }
    return text::strtran(t, ".", ",");
}

// A unique file in the program's temp folder, removed when it goes.
std::unique_ptr<QTemporaryFile> temporary_file()
{
    auto f = std::make_unique<QTemporaryFile>(
        QString::fromStdString((files::temp_folder() / "meetstaat_XXXXXX.xml").string()));
    // Opening creates the file and fixes its unique name; it is closed again because the callers
    // write and read it by name. The object must stay alive meanwhile, as its destructor deletes
    // the file. Callers have to handle null.
    if (!f->open()) return nullptr;
    f->close();
    return f;
}

std::string read_whole(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The order matters: widgets, then the stored data, then the first compute(), and only then the
// signal connections, so that filling the sheet does not run the handlers that mark it as changed.
frmmeetstaat::frmmeetstaat(xbase::session& s, std::string alias, calc& engine, meetstaat_env env,
                           QWidget* parent)
    : QDialog(parent), s_(s), alias_(std::move(alias)), engine_(engine), env_(std::move(env))
{
    setObjectName("frmmeetstaat");
    setWindowTitle("Meetstaat");
    resize(620, 420);
    auto* layout = new QVBoxLayout(this);
    build_toolbar();
    layout->setMenuBar(bar_host_);
    grdMeetstaat = new sheetgrid::grid(this);
    layout->addWidget(grdMeetstaat, 1);
    auto* totals = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        optTotaal[std::size_t(i)] = new QRadioButton(captions[std::size_t(i)], this);
        lblTotaal[std::size_t(i)] = new QLabel(this);
        lblTotaal[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The ids start at 1, so an id equals the choice number and can be compared with
        // takeoff::formula.
        group->addButton(optTotaal[std::size_t(i)], i + 1);
        totals->addWidget(optTotaal[std::size_t(i)], i, 0);
        totals->addWidget(lblTotaal[std::size_t(i)], i, 2);
    }
    txtFormule = new QLineEdit(this);
    totals->addWidget(txtFormule, 4, 1);
    layout->addLayout(totals);

    xbase::table& t = doc();
    // A table without the take-off fields is accepted: the sheet then opens empty and the formula
    // box stays blank.
    const std::string stored = t.has_field("meetstaat") ? t.get("meetstaat").as_string() : "";
    if (stored.empty())
        new_sheet();
    else
        open_stored(stored);
    // A stored choice outside 1 to 5, such as the 0 used when the field is absent, gives way to
    // the total that suits the line's unit.
    const int kolom = t.has_field("meetkolom") ? int(t.get("meetkolom").as_number()) : 0;
    const int chosen = kolom >= takeoff::count && kolom <= takeoff::formula
                           ? kolom
                           : takeoff::choice_by_unit(t.get("eenheid").as_string());
    optTotaal[std::size_t(chosen - 1)]->setChecked(true);
    if (t.has_field("meetform"))
        txtFormule->setText(QString::fromStdString(text::alltrim(t.get("meetform").as_string())));
    compute();
    setWindowTitle(QString::fromStdString(
        takeoff::caption(t.get("indicatief").as_string(), document::row_plain_text(t))));

    connect(grdMeetstaat, &sheetgrid::grid::cell_changed, this, [this] {
        mark_changed();
        compute();
    });
    // A switch of buttons toggles two of them, one off and one on; only the one going on counts.
    // No compute() is needed, since every total is shown whichever is chosen.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on) return;
        mark_changed();
        if (id == takeoff::formula) txtFormule->setFocus();
    });
    // textEdited fires for typing only, not for setText(). Typing a formula also selects the
    // formula total.
    connect(txtFormule, &QLineEdit::textEdited, this, [this] {
        mark_changed();
        optTotaal[takeoff::formula - 1]->setChecked(true);
        compute();
    });
    connect(&timer, &QTimer::timeout, this, [this] { tick(); });
    // From here on moves are reported to the environment, and only later edits make sluiten() ask
    // about storing.
    opening_ = false;
    changed_ = false;
    timer.start(200);
}

// Defined here because the header only forward-declares commandbar::manager, and destroying
// `bars_` needs the complete type.
frmmeetstaat::~frmmeetstaat() = default;

void frmmeetstaat::run(xbase::session& s, const std::string& alias, calc& engine,
                       meetstaat_env env, QWidget* parent)
{
    frmmeetstaat d(s, alias, engine, std::move(env), parent);
    d.exec();
}

xbase::table& frmmeetstaat::doc() const
{
    return s_.get(alias_);
}

void frmmeetstaat::build_toolbar()
{
    // The command bars want a main window; a borderless one holds the sheet's bar.
    bar_host_ = new QMainWindow(this, Qt::Widget);
    // These strings must match the `.command` values of the buttons below; a command without a
    // match does nothing.
    bars_ = std::make_unique<commandbar::manager>(*bar_host_, [this](const std::string& c) {
        if (c == "sluiten") sluiten();
        if (c == "bewaren") bewaren();
        if (c == "nieuweregel") nieuweregel();
        if (c == "verwijderen") verwijderen();
    });
    commandbar::toolbar& bar = bars_->add_toolbar("Toolbar", "Toolbar");
    bar.widget()->setMovable(false);
    const auto icon = [this](const char* file) {
        return env_.icons_folder.empty() ? std::string() : env_.icons_folder + "/" + file;
    };
    bar.add({.name = "mnuSluiten",
             .caption = "Sluiten",
             .icon = icon("kelm_sluiten.bmp"),
             .command = "sluiten"});
    bar.add({.name = "mnuBewaren",
             .caption = "Bewaren en sluiten",
             .icon = icon("kelm_filesave.bmp"),
             .command = "bewaren"});
    bar.add({.name = "mnuNieuw",
             .caption = "Nieuwe regel",
             .icon = icon("kelm_toevoegen.bmp"),
             .command = "nieuweregel",
             .begin_group = true});
    bar.add({.name = "mnuVerwijderen",
             .caption = "Verwijderen",
             .icon = icon("kelm_wissen.bmp"),
             .command = "verwijderen"});
}

// A hidden first column, a hidden fixed row, the locked header row and no measurements.
void frmmeetstaat::new_sheet()
{
    sheetgrid::grid& g = *grdMeetstaat;
    g.set_cols(6);
    g.set_rows(first_row);
    g.set_fixed_rows(first_row);
    g.set_fixed_cols(1);
    g.set_column_width(0, 0);
    g.set_row_hidden(0, true);
    g.set_column_width(description, 240);
    for (int c = 0; c < 5; ++c) {
        g.set_cell_text(first_row - 1, c + 1, headers[std::size_t(c)]);
        g.set_locked(first_row - 1, c + 1, true);
    }
    g.set_numeric(2, true, 0);
    for (int c = 3; c <= 5; ++c) {
        g.set_numeric(c, true, 2);
        g.set_column_width(c, 80);
    }
}

// A stored sheet that cannot be read opens empty; the stored one stays unless the user
// stores.
void frmmeetstaat::open_stored(const std::string& stored)
{
    // This text is shown when no temporary file could be made; otherwise load_file() gets the
    // chance to put its own reason in its place.
    std::string why = "Er kan geen tijdelijk bestand gemaakt worden.";
    bool loaded = false;
    if (auto f = temporary_file()) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before load_file() reads it.
        std::ofstream(f->fileName().toStdString(), std::ios::binary | std::ios::trunc) << stored;
        loaded = grdMeetstaat->load_file(f->fileName().toStdString(), &why);
    }
    if (loaded) return;
    new_sheet();
    xakkoord("De opgeslagen meetstaat kan niet gelezen worden; er wordt een lege meetstaat "
             "getoond.\n" +
                 why,
             "Meetstaat", 48);
}

int frmmeetstaat::choice() const
{
    for (int i = 0; i < 5; ++i)
        if (optTotaal[std::size_t(i)]->isChecked()) return i + 1;
    return takeoff::count;
}

std::string frmmeetstaat::total_text(int which) const
{
    return lblTotaal[std::size_t(which - 1)]->text().toStdString();
}

void frmmeetstaat::compute()
{
    takeoff::sums sums{};
    const sheetgrid::grid& g = *grdMeetstaat;
    // Sum 0 comes from column 2 and sum 3 from column 5. A sheet without measurement rows skips
    // the loop and leaves all sums at 0.
    for (int r = first_row; r < g.rows(); ++r)
        for (std::size_t c = 0; c < sums.size(); ++c)
            sums[c] += takeoff::number_of(g.cell_text(r, int(c) + 2));
    const std::string formula = txtFormule->text().toStdString();
    for (int i = 1; i <= 5; ++i)
        lblTotaal[std::size_t(i - 1)]->setText(QString::fromStdString(
            takeoff::shown_text(i, takeoff::shown_total(i, sums, formula))));
}

void frmmeetstaat::nieuweregel()
{
    grdMeetstaat->add_row();
    grdMeetstaat->set_active(grdMeetstaat->rows() - 1, description);
    mark_changed();
}

void frmmeetstaat::verwijderen()
{
    const int row = grdMeetstaat->active_row();
    // Keeps the hidden row and the header from being removed, and covers an active row that lies
    // outside the grid.
    if (row < first_row || row >= grdMeetstaat->rows()) return;
    grdMeetstaat->remove_row(row);
    mark_changed();
    compute();
}

void frmmeetstaat::tick()
{
    if (ignore_ticks_) return;
    // The timer rests while a line is handled and is started again at the end, so ticks cannot
    // overlap.
    timer.stop();
    if (const auto m = takeoff::read_measuring_line(ui::clipboard::plain_text())) {
        sheetgrid::grid& g = *grdMeetstaat;
        // On an empty sheet the last row is the header, whose description is filled, so a row is
        // added. A last row with an empty description is reused. Each line taken in gets a label,
        // if need be `no_label`, so the next one starts a new row instead of overwriting it.
        if (!g.cell_text(g.rows() - 1, description).empty()) nieuweregel();
        const int row = g.rows() - 1;
        g.set_cell_text(row, description, m->label.empty() ? no_label : m->label);
        g.set_cell_text(row, 2, cell_value(m->count));
        g.set_cell_text(row, 3, cell_value(m->length));
        g.set_cell_text(row, 4, cell_value(m->area));
        g.set_cell_text(row, 5, cell_value(m->volume));
        g.setFocus();
        g.set_active(row, description);
        // `no_label` is 13 characters long, so the default label is selected and typing replaces
        // it.
        g.select_text(0, 13);
        // Without this the next tick would read the same line and add it again.
        ui::clipboard::empty();
    }
    timer.start(200);
}

void frmmeetstaat::bewaren()
{
    timer.stop();
    ignore_ticks_ = true;
    calc::takeoff_store store;
    // When the file cannot be made or saved, the sheet is taken from to_xml() instead.
    if (auto f = temporary_file(); f && grdMeetstaat->save_file(f->fileName().toStdString()))
        store.sheet = read_whole(f->fileName());
    else
        store.sheet = grdMeetstaat->to_xml();
    store.choice = choice();
    store.formula = txtFormule->text().toStdString();
    store.shown = total_text(store.choice);
    // The quantity is parsed from the shown text, so the line gets the figure the user saw,
    // including its rounding.
    store.quantity = takeoff::number_of(store.shown);
    engine_.bewaarmeetstaat(store);
    QDialog::done(QDialog::Accepted);
}

void frmmeetstaat::sluiten()
{
    timer.stop();
    ignore_ticks_ = true;
    if (!changed_) {
        // The base class's done() is called directly, because reject() is overridden to come back
        // to this method.
        QDialog::done(QDialog::Rejected);
        return;
    }
    // "J" stores and "N" drops the changes; any other answer leaves the dialog open and resumes
    // the polling below.
    const std::string answer = xakkoord(
        "Deze meetstaat is gewijzigd.\nMoet deze meetstaat bewaard worden?", "Meetstaat", 3 + 32);
    if (answer == "J") {
        bewaren();
        return;
    }
    if (answer == "N") {
        QDialog::done(QDialog::Rejected);
        return;
    }
    // Only a measuring line goes; what else the user copied stays.
    if (takeoff::read_measuring_line(ui::clipboard::plain_text())) ui::clipboard::empty();
    ignore_ticks_ = false;
    timer.start(200);
}

// Qt calls this for Escape and for the window's close button, so these also pass the question
// about unsaved changes.
void frmmeetstaat::reject()
{
    sluiten();
}

void frmmeetstaat::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (!opening_ && env_.moved) env_.moved();
}

} // namespace tarnok
