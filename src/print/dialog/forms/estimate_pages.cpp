/*
 * Builds the two estimate tabs and moves values between their controls and the dialog's SETTINGS1
 * and estimate(). Two tables tie tick boxes to options, and the same tables serve making, showing
 * and reading them. refresh() goes from options to controls and ends in apply_rules(), which
 * shows, hides and enables controls by what estimate_states() answers; read() goes the other way.
 * A handler that needs the rules calls read() first, because the rules are asked of the dialog and
 * not of the controls.
 */
#include "print/dialog/forms/estimate_pages.h"

#include "print/dialog/forms/date_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace tarnok {

namespace {

// Ties one tick box to one option. The pointer to a member of settings lets a single loop show or
// read a whole table.
struct bound_box
{
    // The key in `boxes`. A name used twice in one table would push the first box out of the map.
    const char* field;
    const char* caption;
    int settings::*option;
};

// Table order is the order on the page. The names are also looked up one by one, as in
// boxes["c_verschil"]; for a missing name operator[] would add a null pointer and the call on it
// would crash, so rename an entry and its lookups together.
const bound_box calculatie_boxes[] = {
    {"c_inschrijfprijzen", "Inschrijfprijzen", &settings::c_inschrijfprijzen},
    {"c_werkbeschrijvingen", "Werkbeschrijvingen", &settings::c_werkbeschrijvingen},
    {"c_werkpakketten", "Werkpakketten", &settings::c_werkpakketten},
    {"c_tarieven", "Tarieven", &settings::c_tarieven},
    {"c_blancostaartblad", "Blanco staartblad", &settings::c_blancostaartblad},
    {"c_blancostaartmetasom", "Aannemingssom afdrukken", &settings::c_blancostaartmetasom},
    {"c_verschil", "Verschil kostprijs en inschrijfprijs afdrukken", &settings::c_verschil},
    {"c_btwverdelen", "BTW over de posten verdelen", &settings::c_btwverdelen},
    {"c_staartverdelen", "Staartposten over de posten verdelen", &settings::c_staartverdelen},
    {"c_budgetten", "Budgetten", &settings::c_budgetten},
    {"c_notities", "Notities afdrukken", &settings::c_notities},
    {"c_subpostennietafdrukken", "Subposten niet afdrukken", &settings::c_subpostennietafdrukken},
    {"c_bedrag0nietafdrukken", "Posten zonder bedrag niet afdrukken",
     &settings::c_bedrag0nietafdrukken},
};

// Of the names in vorad_hidden this table holds c_tussenposttotaal and c_nieuwepaginastaart; the
// other four are in calculatie_boxes.
const bound_box layout_boxes[] = {
    {"c_legeregel", "Lege regel tussen de posten", &settings::c_legeregel},
    {"c_koponderbouwing", "Kop boven de onderbouwing", &settings::c_koponderbouwing},
    {"c_legeregelwp", "Lege regel tussen de werkpakketten", &settings::c_legeregelwp},
    {"c_tussenposttotaal", "Totalen van de tussenposten afdrukken", &settings::c_tussenposttotaal},
    {"c_nieuwepaginastaart", "Paginaovergang bij de staartposten",
     &settings::c_nieuwepaginastaart},
    {"c_totaalinclbtw", "Totaal incl. BTW afdrukken", &settings::c_totaalinclbtw},
};

// The options a print per business unit does without.
const char* const vorad_hidden[] = {"c_btwverdelen",      "c_staartverdelen",
                                    "c_blancostaartblad", "c_tussenposttotaal",
                                    "c_verschil",         "c_nieuwepaginastaart"};

// The boxes belong to `parent`, so the map holds plain pointers that are not deleted through it.
// Placing them in a grid is left to the caller.
template <std::size_t n>
void make_boxes(QWidget* parent, const bound_box (&table)[n],
                std::map<std::string, QCheckBox*>& out)
{
    for (const bound_box& b : table) {
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), parent);
        box->setObjectName(QString("chk_") + b.field);
        out[b.field] = box;
    }
}

// Ticks a box for the value 1 only: an option holding 2 shows unticked, and the next read_boxes()
// stores 0 for it.
template <std::size_t n>
void show_boxes(const bound_box (&table)[n], std::map<std::string, QCheckBox*>& boxes,
                const settings& o)
{
    for (const bound_box& b : table)
        boxes[b.field]->setChecked(o.*b.option == 1);
}

// Stores exactly 1 or 0, also for boxes the rules have hidden or greyed.
template <std::size_t n>
void read_boxes(const bound_box (&table)[n], std::map<std::string, QCheckBox*>& boxes, settings& o)
{
    for (const bound_box& b : table)
        o.*b.option = boxes[b.field]->isChecked() ? 1 : 0;
}

// Each page passes its own map, which holds only part of the listed names; find() skips the
// others, where operator[] would insert null pointers. With `hidden` false the boxes are shown
// again.
void hide_for_vorad(std::map<std::string, QCheckBox*>& boxes, bool hidden)
{
    for (const char* f : vorad_hidden)
        if (const auto found = boxes.find(f); found != boxes.end())
            found->second->setVisible(!hidden);
}

} // namespace

// Lays out the grid with `row` as the next free row: two for the range, thirteen boxes and one for
// spnLagen, then language, date and option set, which leaves the stretch on row 19. The values
// come later, from refresh().
page_calculatie::page_calculatie(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgCalculatie");
    auto* grid = new QGridLayout(this);
    int row = 0;
    txtVan = new QLineEdit(this);
    txtTm = new QLineEdit(this);
    cmdVan = new QPushButton("...", this);
    cmdTm = new QPushButton("...", this);
    for (auto [caption, text, button] :
         {std::tuple{"Van:", txtVan, cmdVan}, std::tuple{"T/m:", txtTm, cmdTm}}) {
        // read() does not take these texts back, so typing is blocked and the range is picked with
        // the buttons.
        text->setReadOnly(true);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(text, row, 1, 1, 2);
        grid->addWidget(button, row++, 3);
    }
    make_boxes(this, calculatie_boxes, boxes);
    for (const bound_box& b : calculatie_boxes) {
        grid->addWidget(boxes[b.field], row++, 0, 1, 4);
        if (std::string(b.field) == "c_tarieven") {
            lblLagen = new QLabel("Aantal lagen:", this);
            spnLagen = new QSpinBox(this);
            // setValue() clamps to this range: a stored 0 shows as 1, and read() then writes the 1
            // back.
            spnLagen->setRange(1, 26);
            grid->addWidget(lblLagen, row, 0);
            grid->addWidget(spnLagen, row++, 1);
        }
    }
    lblTaal = new QLabel("Taal:", this);
    cboTaal = new QComboBox(this);
    // The code travels as item data, so refresh() and read() work with the code and not with the
    // place in the list.
    for (const language_entry& l : print_languages())
        cboTaal->addItem(l.caption, l.code);
    grid->addWidget(lblTaal, row, 0);
    grid->addWidget(cboTaal, row++, 1);
    // filling_ is asked at the moment of each change, which keeps the row silent while refresh()
    // sets its date and time.
    const alternative_date_boxes date = alternative_date_row(
        this, grid, row++, "Deze datum gebruiken:", [this] { return filling_; },
        [this](bool on) {
            // The form assigns this function after the constructor has run, so it is tested at the
            // time of the call.
            if (alternative_date) alternative_date(on);
        });
    chkAfdrukdatum = date.check;
    txtAfdrukdatum = date.date;
    txtAfdruktijd = date.time;
    cboInstelling = new QComboBox(this);
    cboInstelling->setObjectName("cboInstelling");
    cmdNieuw = new QPushButton("Nieuwe instelling", this);
    cmdWissen = new QPushButton("Wissen", this);
    grid->addWidget(new QLabel("Instelling:", this), row, 0);
    grid->addWidget(cboInstelling, row, 1);
    grid->addWidget(cmdNieuw, row, 2);
    grid->addWidget(cmdWissen, row++, 3);
    grid->setRowStretch(row, 1);

    // read() has to come first: estimate_states() takes no arguments and can learn of the new tick
    // only through the dialog. While refresh() is busy the boxes are half filled, and reading them
    // would overwrite options that are still to be shown.
    auto rules = [this] {
        if (filling_) return;
        read();
        apply_rules();
    };
    for (const char* f : {"c_tarieven", "c_werkpakketten", "c_blancostaartblad"})
        connect(boxes[f], &QCheckBox::toggled, this, rules);
    auto position = [this](bool first) {
        dialog_.pick_position(first);
        refresh();
    };
    connect(cmdVan, &QPushButton::clicked, this, [position] { position(true); });
    connect(cmdTm, &QPushButton::clicked, this, [position] { position(false); });
    // Gives the three set controls one fixed order of steps. Reading first puts unsaved edits into
    // the options before the dialog acts on them.
    auto set_action = [this](const std::function<void()>& act) {
        if (read_all) read_all();
        act();
        if (refresh_all) refresh_all();
    };
    // activated is sent for the user's choice only, so refilling the list in refresh() does not
    // choose a set. The index is the place in estimate().sets, the order in which refresh() adds
    // the names.
    connect(cboInstelling, &QComboBox::activated, this, [this, set_action](int index) {
        set_action([this, index] { dialog_.choose_set(index); });
    });
    connect(cmdNieuw, &QPushButton::clicked, this,
            [this, set_action] { set_action([this] { dialog_.new_set(); }); });
    connect(cmdWissen, &QPushButton::clicked, this,
            [this, set_action] { set_action([this] { dialog_.delete_set(); }); });
}

// Does not read the controls, so a caller reacting to the user has to bring SETTINGS1 up to date
// first.
void page_calculatie::apply_rules()
{
    const estimate_controls c = dialog_.estimate_states();
    boxes["c_werkpakketten"]->setVisible(c.werkpakketten_shown);
    lblLagen->setVisible(c.lagen_shown);
    spnLagen->setVisible(c.lagen_shown);
    spnLagen->setEnabled(c.lagen_enabled);
    boxes["c_tarieven"]->setText(QString::fromStdString(c.tarieven_caption));
    boxes["c_verschil"]->setEnabled(c.verschil_enabled);
    boxes["c_blancostaartmetasom"]->setEnabled(c.metasom_enabled);
    lblTaal->setVisible(c.taal_shown);
    cboTaal->setVisible(c.taal_shown);
    hide_for_vorad(boxes, c.vorad_hidden);
    filling_ = true;
    // Set from SETTINGS1 after estimate_states() has run, so the tick shows what the option holds
    // at that point.
    boxes["c_verschil"]->setChecked(dialog_.SETTINGS1.c_verschil == 1);
    filling_ = false;
}

void page_calculatie::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    const estimate_page& p = dialog_.estimate();
    filling_ = true;
    show_boxes(calculatie_boxes, boxes, o);
    spnLagen->setValue(o.c_lagen);
    txtVan->setText(QString::fromStdString(p.van_text));
    txtTm->setText(QString::fromStdString(p.tm_text));
    // An unlisted language gives -1 and an empty choice, which read() leaves alone.
    cboTaal->setCurrentIndex(cboTaal->findData(o.taal));
    chkAfdrukdatum->setChecked(o.alternatievedatum_calc == 1);
    // An empty date shows as today, and the next read() stores that day.
    txtAfdrukdatum->setDate(to_qdate(o.printdatum2));
    txtAfdruktijd->setText(with_colon(o.printtijd2));
    cboInstelling->clear();
    for (const std::string& s : p.sets)
        cboInstelling->addItem(QString::fromStdString(s));
    cboInstelling->setCurrentIndex(p.chosen);
    filling_ = false;
    apply_rules();
}

void page_calculatie::read()
{
    settings& o = dialog_.SETTINGS1;
    read_boxes(calculatie_boxes, boxes, o);
    o.c_lagen = spnLagen->value();
    // isHidden() tells about the box itself. isVisible() would also be false while another tab is
    // in front, and the chosen language would then be lost.
    if (!cboTaal->isHidden() && cboTaal->currentIndex() >= 0)
        o.taal = cboTaal->currentData().toInt();
    o.alternatievedatum_calc = chkAfdrukdatum->isChecked();
    o.printdatum2 = from_qdate(txtAfdrukdatum->date());
    o.printtijd2 = digits_of(txtAfdruktijd);
}

page_calculatie_layout::page_calculatie_layout(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgCalculatieLayout");
    auto* grid = new QGridLayout(this);
    int row = 0;
    spnNieuwePagina = new QSpinBox(this);
    spnNieuwePagina->setRange(0, 4);
    grid->addWidget(new QLabel("Paginaovergang bij posten met:", this), row, 0);
    grid->addWidget(spnNieuwePagina, row, 1);
    grid->addWidget(new QLabel("cijfer(s)", this), row++, 2);
    make_boxes(this, layout_boxes, boxes);
    for (const bound_box& b : layout_boxes)
        grid->addWidget(boxes[b.field], row++, 0, 1, 3);
    cboTotaalregel = new QComboBox(this);
    cboTotaalregel->addItems({"Aannemingssom", "Totaal", "Totaal exclusief BTW"});
    grid->addWidget(new QLabel("Totaalregel:", this), row, 0);
    grid->addWidget(cboTotaalregel, row++, 1, 1, 2);
    lblGedaante = new QLabel("Gedaan te:", this);
    txtGedaante = new QLineEdit(this);
    txtGedaante->setMaxLength(30);
    lblDe = new QLabel("De:", this);
    txtDe = new QLineEdit(this);
    txtDe->setMaxLength(20);
    grid->addWidget(lblGedaante, row, 0);
    grid->addWidget(txtGedaante, row++, 1, 1, 2);
    grid->addWidget(lblDe, row, 0);
    grid->addWidget(txtDe, row++, 1, 1, 2);
    lstKolommen = new QListWidget(this);
    lstKolommen->setObjectName("lstKolommen");
    grid->addWidget(new QLabel("Kolommen:", this), 0, 3);
    // The left-hand controls fill rows 0 to 9, so `row` is 10 here: the list starts under its
    // label on row 1 and spans ten rows, down to the stretch row.
    grid->addWidget(lstKolommen, 1, 3, row, 1);
    grid->setRowStretch(row, 1);
    // The choice is stored before the rules are asked. setCurrentIndex() in refresh() does not
    // send activated, so filling the page does not come through here.
    connect(cboTotaalregel, &QComboBox::activated, this, [this] {
        read();
        apply_rules();
    });
}

void page_calculatie_layout::apply_rules()
{
    const estimate_controls c = dialog_.estimate_states();
    boxes["c_legeregelwp"]->setEnabled(c.legeregelwp_enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{lblGedaante, txtGedaante, lblDe, txtDe})
        w->setEnabled(c.gedaante_enabled);
    hide_for_vorad(boxes, c.vorad_hidden);
    filling_ = true;
    boxes["c_legeregelwp"]->setChecked(dialog_.SETTINGS1.c_legeregelwp == 1);
    filling_ = false;
}

void page_calculatie_layout::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    filling_ = true;
    show_boxes(layout_boxes, boxes, o);
    spnNieuwePagina->setValue(o.c_nieuwepaginabijxcijfers);
    cboTotaalregel->setCurrentIndex(o.c_teksttotaal);
    txtGedaante->setText(QString::fromStdString(o.inschr_gedaante));
    txtDe->setText(QString::fromStdString(o.inschr_de));
    const estimate_page& p = dialog_.estimate();
    lstKolommen->clear();
    // rows[r] is an index into estimate_columns() and ticks[r] is its tick. List row r stands for
    // the same r when read() writes the ticks back, so the list must keep this order.
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        auto* item = new QListWidgetItem(QString::fromUtf8(estimate_columns()[p.rows[r]].caption),
                                         lstKolommen);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(p.ticks[r] ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    apply_rules();
}

void page_calculatie_layout::read()
{
    settings& o = dialog_.SETTINGS1;
    read_boxes(layout_boxes, boxes, o);
    o.c_nieuwepaginabijxcijfers = spnNieuwePagina->value();
    // Without a choice the index is -1, which is stored as 0, the first entry.
    o.c_teksttotaal = std::max(0, cboTotaalregel->currentIndex());
    o.inschr_gedaante = txtGedaante->text().toStdString();
    o.inschr_de = txtDe->text().toStdString();
    estimate_page& p = dialog_.estimate();
    // Stops at the shorter of the list and the ticks, so a difference in length since the last
    // refresh() can't reach outside the vector.
    for (int r = 0; r < lstKolommen->count() && r < int(p.ticks.size()); ++r)
        p.ticks[std::size_t(r)] = lstKolommen->item(r)->checkState() == Qt::Checked;
}

} // namespace tarnok
