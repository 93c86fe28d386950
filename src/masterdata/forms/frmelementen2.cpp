/*
 * Shows the elements of one calculation set and level and edits the current one. The two choices
 * at the top give the filter on tari, and the pages work on its one current row. Typed details go
 * through edit_field(), which stores them and recalculates when a price was touched; run_recalc2()
 * also runs ahead of page changes, new rows, deletions and closing. refresh() fills the details
 * and the page in front, while the tab colours need a call of set_tab_marks(). After construction
 * open() must run to set the filter and choose the first row.
 */
#include "masterdata/forms/frmelementen2.h"

#include "masterdata/forms/element_pages.h"
#include "masterdata/forms/extra_page.h"
#include "masterdata/forms/frmelementen2_p.h"
#include "masterdata/forms/onderbouwing_page.h"

#include "app/procedures/questions.h"
#include "app/shell/window_state.h"
#include "masterdata/element_details.h"
#include "masterdata/element_key.h"
#include "masterdata/explorer_drag.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/widgets/memo_text.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace tarnok {

using xbase::field_type;
using xbase::table;
using xbase::value;
using namespace element_window_detail;

std::string element_print_request::argument() const
{
    // The last part is an element key without a number, so it stands for the set and level. nummer
    // goes in as it is; cmdPrint has padded it to 22 places.
    return kind + "|" + level_description + "|" + nummer + "|" + level_code + "|" +
           element_key(criterion.calcset, criterion.nivo, "");
}

frmstamElementen::frmstamElementen(kelm& menus, stam_env env, element_window_env extra,
                                   QWidget* parent)
    : frmstamgegevens(menus, std::move(env), parent), extra_(std::move(extra))
{
    setObjectName("frmstamElementen");
    setWindowTitle("Stamgegevens elementen");
    setMinimumSize(600, 400);
    setAcceptDrops(true);
    open_table("_element", "tari", "tari_n", false);
    open_table("_koppeling", "pm", "pmn", false);
    // The same file opened again under another alias has its own current row, so a lookup there
    // leaves the row shown through tari where it is.
    open_table("_element", "tari1", "tari_n", false);
    open_table("_element", "tari2", "tari_n", false);
    // These tables may be absent. fill_choice() then finds no alias and leaves the box empty.
    for (const char* stem : {"calcsets", "nivo", "prijsidx", "werksrt"})
        if (std::filesystem::exists(data_folder() / (std::string(stem) + ".dbf")))
            open_table(stem, stem, "nummer", false);
    if (std::filesystem::exists(data_folder() / "tsoort.dbf"))
        open_table("tsoort", "tsoort", "tsoort", false);
    if (std::filesystem::exists(data_folder() / "reken.dbf"))
        open_table("reken", "reken", "nummer", false);
    if (extra_.levprijzen) open_table("levprijs", "levprijs", "nummer", false);
    // Opening tables may have changed the selection, and the filter below goes to the selected
    // one.
    workspace().select("tari");
    // Until a set is chosen the list shows set 0.
    selected().set_filter(element_filter(selected(), element_criteria{}));
    build_top();
    build_pages();
    // Connected after the pages are built, because page_changed() uses their pointers and
    // cmdKopieren.
    connect(PageFrame1, &QTabWidget::currentChanged, this, [this](int i) { page_changed(i); });
    // The parameter env hides the member function and has been moved from, hence this->env().
    const stam_env& own = this->env();
    if (own.settings && own.main_window)
        placement_ = std::make_unique<formextensions>(*this, *own.settings, *own.main_window);
}

// unique_ptr needs the complete formextensions to delete it, which is known in this file.
frmstamElementen::~frmstamElementen() = default;

void frmstamElementen::build_top()
{
    auto* top = new QWidget(this);
    top->setObjectName("top_choices");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(4, 2, 4, 2);
    cboCalcset = new QComboBox(top);
    cboCalcset->setObjectName("cboCalcset");
    cboCalcset->setMaxVisibleItems(15);
    cboNivo = new QComboBox(top);
    cboNivo->setObjectName("cboNivo");
    row->addWidget(new QLabel("Calculatieset:", top));
    row->addWidget(cboCalcset, 1);
    row->addWidget(new QLabel("Niveau:", top));
    row->addWidget(cboNivo, 1);
    fill_choice(cboCalcset, "calcsets", true);
    fill_choice(cboNivo, "nivo", false);
    // activated comes from a choice by the user, not from code, so open() can set the boxes
    // without starting choice_changed().
    connect(cboCalcset, &QComboBox::activated, this, [this] { choice_changed(); });
    connect(cboNivo, &QComboBox::activated, this, [this] { choice_changed(); });
    top_ = top;
    place_choices();
}

void frmstamElementen::place_choices()
{
    // The choices lie between the toolbar and the page frame.
    top_->setGeometry(0, top_band, width(), choice_band);
    // One pixel further out on the left, right and bottom, which puts the frame's border outside
    // the window.
    PageFrame1->setGeometry(-1, top_band + choice_band, width() + 2,
                            height() - top_band - choice_band + 1);
}

void frmstamElementen::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that place_choices() has the last word on the page frame.
    frmstamgegevens::resizeEvent(event);
    place_choices();
    // Out of sight with the class's buttons: the toolbar's "Kopiëren" is what the user works.
    if (cmdKopieren) cmdKopieren->move(0, height() + 10);
}

void frmstamElementen::fill_choice(QComboBox* box, const std::string& alias, bool numeric)
{
    table* t = workspace().find(alias);
    if (!t) return;
    xbase::position_guard keep(*t);
    // A table without descriptions shows its numbers.
    const char* description = t->has_field("omschrijf") ? "omschrijf" : "nummer";
    for (t->go_top(); !t->eof(); t->skip(1)) {
        // Levels keep their text, so a code such as 00 does not lose its zeros; the other codes
        // are stored as numbers.
        const QVariant v = numeric ? QVariant(number_of(*t, "nummer"))
                                   : QVariant(QString::fromStdString(trimmed(*t, "nummer")));
        box->addItem(QString::fromStdString(trimmed(*t, description)), v);
    }
}

void frmstamElementen::build_pages()
{
    onderbouwing =
        new onderbouwing_page(*this, extra_.isbudget, workspace().get("pm").has_field("prodtype"));
    pgOnderbouwing = onderbouwing;
    pgGebruik = gebruik = new gebruik_page(*this);
    pgInfo = info = new info_page(*this);
    Page5 = extra = new extra_page(*this);
    PageFrame1->addTab(pgOnderbouwing, "Onderbouwing");
    PageFrame1->addTab(pgGebruik, "Gebruikt in");
    if (extra_.levprijzen) {
        // Without supplier prices this page stays null, which is why later comparisons test the
        // current page first.
        pgLeveranciers = leveranciers = new leveranciers_page(*this);
        PageFrame1->addTab(pgLeveranciers, "Leveranciers");
    }
    PageFrame1->addTab(pgSelect, "Selectie");
    PageFrame1->addTab(pgInfo, "Extra info");
    PageFrame1->addTab(Page5, "Extra");
    build_details();
    build_list();
    build_selection();
    cmdKopieren = new QPushButton("Kopieren", this);
    cmdKopieren->setObjectName("cmdKopieren");
    cmdKopieren->setToolTip("Kopieer tarief/werkpakket met onderbouwing");
    cmdKopieren->move(0, height() + 10);
    connect(cmdKopieren, &QPushButton::clicked, this, [this] { cmdKopie(); });
    btnafdrukken->set_visible(true);
    btnkopie->set_visible(true);
    last_page_ = pgEdit;
}

void frmstamElementen::build_details()
{
    // The rows keep their height in a low window: the page scrolls.
    auto* scroll = new QScrollArea(pgEdit);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* form = new QWidget;
    form->setObjectName("element_fields");
    auto* f = new QFormLayout(form);
    scroll->setWidget(form);
    static_cast<QVBoxLayout*>(pgEdit->layout())->insertWidget(0, scroll, 1);
    const table& t = selected();
    const auto line = [&](QLineEdit*& box, const char* name, const char* label,
                          const std::string& field) {
        box = new QLineEdit(form);
        box->setObjectName(name);
        f->addRow(label, box);
        connect(box, &QLineEdit::editingFinished, this, [this, box, field] {
            if (filling_ || !box->isModified()) return;
            // Cleared before storing: a message box takes the focus, which sends editingFinished
            // again, and the value would then be stored a second time.
            box->setModified(false);
            // After a refusal the refresh in edit_field() has put the stored value back.
            if (!edit_field(field, box->text().toStdString())) box->setFocus();
        });
    };
    const auto choice = [&](QComboBox*& box, const char* name, const char* label,
                            const std::string& field) {
        box = new QComboBox(form);
        box->setObjectName(name);
        f->addRow(label, box);
        connect(box, &QComboBox::activated, this, [this, box, field] {
            if (filling_) return;
            // edit_field() takes typed text, so the code 3.0 is handed over as "3".
            edit_field(field, text::shown_number(box->currentData().toDouble(), 0));
        });
    };
    line(txtNummer, "txtNummer", "Nummer:", "nummer");
    edtOpmerking = new QPlainTextEdit(form);
    edtOpmerking->setObjectName("edtOpmerking");
    edtOpmerking->setMaximumHeight(70);
    f->addRow("Omschrijving:", edtOpmerking);
    connect(edtOpmerking, &QPlainTextEdit::textChanged, this, [this] {
        // Stored at every keystroke. Filling the memo from refresh_details() sends the same
        // signal, which filling_ stops.
        if (!filling_) edit_field("opmerking", ui::memo_text(*edtOpmerking));
    });
    line(txtEenheid, "txtEenheid", "Eenheid:", "eenheid_c");
    line(txtBruto, "txtBruto", "Brutoprijs:", "bedragex");
    line(txtOpslag, "txtOpslag", "Opslag:", "opslag");
    line(txtNetto, "txtNetto", "Nettoprijs:", "bedrag");
    choice(cboBtw, "cboBtw", "BTW:", "btw_code");
    cboBtw->addItem("Geen", 1.0);
    cboBtw->addItem("Laag", 2.0);
    cboBtw->addItem("Hoog", 3.0);
    line(txtDatum, "txtDatum", "Datum:", "datum");
    choice(cboPrijsindex, "cboPrijsindex", "Prijsindex:", "prijsindex");
    fill_choice(cboPrijsindex, "prijsidx", true);
    choice(cboTariefsoort, "cboTariefsoort", "Tariefsoort:", "type");
    fill_choice(cboTariefsoort, "tsoort", true);
    choice(cboKostentype, "cboKostentype", "Kostentype:", "kostentype");
    // The codes run from 1 to 5, one above the index in kostentypes.
    for (int i = 0; i < 5; ++i)
        cboKostentype->addItem(kostentypes[i], double(i + 1));
    choice(cboWerksoort, "cboWerksoort", "Werksoort:", "werksoort");
    fill_choice(cboWerksoort, "werksrt", true);
    cboWerksoort->setEnabled(t.has_field("werksoort"));
    line(txtLeverancier, "txtLeverancier", "Leverancier:", "leverancr");
    cboTariefCalcset = new QComboBox(form);
    cboTariefCalcset->setObjectName("cboTariefCalcset");
    fill_choice(cboTariefCalcset, "calcsets", true);
    f->addRow("Calculatieset:", cboTariefCalcset);
    cboTariefNivo = new QComboBox(form);
    cboTariefNivo->setObjectName("cboTariefNivo");
    fill_choice(cboTariefNivo, "nivo", false);
    f->addRow("Niveau:", cboTariefNivo);
    // Both boxes share this: a change in one moves the element with the value that stands in the
    // other.
    const auto move = [this] {
        if (filling_) return;
        move_to(cboTariefCalcset->currentData().toDouble(),
                cboTariefNivo->currentData().toString().toStdString());
    };
    connect(cboTariefCalcset, &QComboBox::activated, this, move);
    connect(cboTariefNivo, &QComboBox::activated, this, move);
    auto* note = new QLabel("Let op! Met deze 2 velden kunt u de calculatieset en het nivo van "
                            "een element veranderen. Boven in het scherm kunt u op deze "
                            "informatie filters maken",
                            form);
    note->setWordWrap(true);
    f->addRow(note);
    chkKop = new QCheckBox("Groep- of rubrieksomschrijving", form);
    chkKop->setObjectName("chkKop");
    f->addRow(chkKop);
    connect(chkKop, &QCheckBox::clicked, this, [this](bool on) {
        if (!filling_) set_heading(on);
    });
    // In tables without article numbers these boxes stay null, and refresh_details() passes over
    // them.
    if (t.has_field("artikelnr")) {
        line(txtArtikelnr, "txtArtikelnr", "Artikelnummer:", "artikelnr");
        line(txtGtincode, "txtGtincode", "Gtincode", "gtincode");
        line(txtBegindatum, "txtBegindatum", "Begindatum:", "begindatum");
        line(txtEinddatum, "txtEinddatum", "Einddatum:", "einddatum");
        line(txtContractnr, "txtContractnr", "Contractnummer:", "contractnr");
    }
}

bool frmstamElementen::open(std::optional<double> calcset, const std::string& nummer,
                            const std::string& level)
{
    double set = 0;
    // A set given by the caller is fixed: its box is disabled below.
    if (calcset) {
        set = *calcset;
        set_locked_ = true;
    } else if (table* sets = workspace().find("calcsets")) {
        xbase::position_guard keep(*sets);
        sets->go_top();
        // The first set serves when none is active. With sets 1 (inactive) and 2 (active) the loop
        // changes the 1 into 2; without a calcsets table or row it stays 0.
        if (!sets->eof()) set = number_of(*sets, "nummer");
        for (; !sets->eof(); sets->skip(1))
            if (sets->get("actief").as_logical()) {
                set = number_of(*sets, "nummer");
                break;
            }
    }
    const std::string nivo_code = level_key(text::alltrim(level).empty() ? "00" : level);
    // The filter is read from the boxes, so a set or level without a row in its table must be
    // added before it can be chosen.
    if (cboCalcset->findData(set) < 0)
        cboCalcset->addItem(text::shown_number(set, 0).c_str(), set);
    select_data(cboCalcset, set);
    if (cboNivo->findData(QString::fromStdString(nivo_code)) < 0)
        cboNivo->addItem(QString::fromStdString(nivo_code), QString::fromStdString(nivo_code));
    select_data(cboNivo, QString::fromStdString(nivo_code));
    cboCalcset->setEnabled(!set_locked_);
    elementsoort = nivo_code;
    nivo = nivo_code;
    setfilter();
    if (!frmstamgegevens::Init()) return false;
    place_choices();
    table& t = selected();
    if (!text::alltrim(nummer).empty()) {
        // An element that is not found gives the first row instead.
        if (!seek_element(t, {set, nivo_code, text::alltrim(nummer)})) t.go_top();
    } else {
        t.go_top();
    }
    refresh();
    set_tab_marks();
    return true;
}

double frmstamElementen::chosen_set() const
{
    return cboCalcset->currentData().toDouble();
}

std::string frmstamElementen::chosen_level() const
{
    return level_key(cboNivo->currentData().toString().toStdString());
}

element_criteria frmstamElementen::getfilter() const
{
    element_criteria c;
    c.calcset = chosen_set();
    c.nivo = chosen_level();
    return c;
}

element_criteria frmstamElementen::criterion() const
{
    // During a selection its own criteria count, not the boxes.
    return selectie ? active_selection : getfilter();
}

void frmstamElementen::setfilter()
{
    table& t = selected();
    // Takes the boxes and not the selection, so page_changed() tests selectie first and
    // choice_changed() ends the selection.
    t.set_filter(element_filter(t, getfilter()));
}

void frmstamElementen::run_recalc2()
{
    const price_walk walk = recalc2(workspace());
    if (const std::string r = walk.report(); !r.empty()) xakkoord(r, "", 48);
}

void frmstamElementen::choice_changed()
{
    // The row being left is settled under the old filter; after setfilter() it may no longer be
    // visible.
    run_recalc2();
    beforerowchange();
    nivo = chosen_level();
    if (selectie) annuleer_selectie();
    setfilter();
    selected().go_top();
    refresh();
    set_tab_marks();
}

bool frmstamElementen::price_editable()
{
    return tarnok::price_editable(workspace(), selected());
}

void frmstamElementen::show_memo(const std::string& text, const std::string& caption)
{
    if (extra_.memo) extra_.memo(text, caption);
}

void frmstamElementen::store_page_price(const std::string& typed)
{
    table& t = selected();
    if (t.eof() || !price_editable()) return;
    const double price = text::typed_number(typed);
    const double surcharge = number_of(t, "opslag");
    t.set("bedrag", value(price));
    // Works back from net to gross: 110 with a surcharge of 10 gives 110 / 1.1 = 100. At -100 the
    // divisor would be 0, so the gross price becomes 0.
    t.set("bedragex",
          value(surcharge == -100 ? 0 : text::round(price / (1 + surcharge / 100), 6)));
    bedragvalid(t);
}

bool frmstamElementen::edit_field(const std::string& field, const std::string& typed)
{
    table& t = selected();
    if (t.eof() || !t.has_field(field)) return false;
    // A heading goes its own way, since set_heading() also commits the row.
    if (field == "kop") {
        set_heading(text::val(typed) != 0);
        return true;
    }
    const typed_detail r = store_detail(workspace(), t, field, typed);
    if (!r.refusal.empty()) xakkoord(r.refusal, "", 48);
    // Recalculation is needed just when the stored field touches the price.
    if (r.price) run_recalc2();
    // Texts typed a key at a time are not shown again under the cursor.
    if (field != "opmerking" && field != "uitleg") refresh();
    return r.stored;
}

void frmstamElementen::set_heading(bool kop)
{
    table& t = selected();
    if (t.eof()) return;
    store_detail(workspace(), t, "kop", kop ? "1" : "0");
    commit_rows(true);
    // kop decides which fields are read-only, so they are shown anew.
    refresh();
}

bool frmstamElementen::move_to(double calcset, const std::string& level)
{
    table& t = selected();
    if (t.eof()) return false;
    std::string refusal;
    {
        // The filter hides other sets and levels, which the move has to reach; it is lifted for
        // this block and is back before the message and the refresh.
        filter_lift lift(t);
        refusal = move_element(workspace(), calcset, level);
    }
    if (!refusal.empty()) xakkoord(refusal, "", 48);
    // After a refusal this also puts both boxes back to the stored set and level.
    refresh();
    focus_number();
    return refusal.empty();
}

void frmstamElementen::focus_number()
{
    if (txtNummer->isVisible()) txtNummer->setFocus();
}

void frmstamElementen::refresh()
{
    refresh_details();
    // Pages behind are skipped; page_changed() refreshes one when it comes to the front.
    if (PageFrame1->currentWidget() == PgLijst) refresh_list_page();
    QWidget* page = PageFrame1->currentWidget();
    if (page == pgOnderbouwing) onderbouwing->refresh();
    if (page == pgGebruik) gebruik->refresh();
    if (page == pgInfo) info->refresh();
    // Both pointers can be null, and two nulls would compare equal.
    if (page && page == pgLeveranciers) leveranciers->refresh();
}

void frmstamElementen::refresh_details()
{
    table& t = selected();
    // While this is on, the change handlers store nothing. It must be off again on each way out,
    // or typing would no longer be stored.
    filling_ = true;
    const bool there = !t.eof();
    // Runs before any field is read, so its outcome is what gets shown.
    settle_shown_element(workspace(), t);
    const bool heading = there && number_of(t, "kop") != 0;
    const bool priced = there && price_editable();
    const auto show = [&](QLineEdit* box, const std::string& field, bool editable) {
        if (!box) return;
        std::string s;
        if (there && t.has_field(field)) {
            const value v = t.get(field);
            // The column type counts next to the value's kind, so a null in a date column also
            // goes to date_text(). Numbers get the column's decimals.
            if (v.kind() == xbase::value_kind::date ||
                t.field(t.field_index(field)).type == field_type::date)
                s = date_text(t, field);
            else if (v.kind() == xbase::value_kind::number)
                s = text::shown_number(v.as_number(), t.field(t.field_index(field)).decimals);
            else if (!v.is_null())
                s = text::rtrim(v.as_string());
        }
        box->setText(QString::fromStdString(s));
        box->setModified(false);
        box->setReadOnly(!there || !editable);
    };
    show(txtNummer, "nummer", true);
    show(txtEenheid, "eenheid_c", !heading);
    show(txtBruto, "bedragex", priced);
    show(txtOpslag, "opslag", priced);
    show(txtNetto, "bedrag", priced);
    show(txtDatum, "datum", true);
    show(txtLeverancier, "leverancr", !heading);
    show(txtArtikelnr, "artikelnr", true);
    show(txtGtincode, "gtincode", true);
    show(txtBegindatum, "begindatum", true);
    show(txtEinddatum, "einddatum", true);
    show(txtContractnr, "contractnr", true);
    ui::set_memo_text(*edtOpmerking, there && !t.get("opmerking").is_null()
                                         ? text::rtrim(t.get("opmerking").as_string())
                                         : std::string());
    // Without a row -1 is looked for, which is no code in this box.
    select_data(cboBtw, there ? number_of(t, "btw_code") : -1.0);
    cboBtw->setEnabled(priced);
    // cmdNew() stores -2 here, so negative values do occur; -99 stands for no row.
    select_data(cboPrijsindex, there ? number_of(t, "prijsindex") : -99.0);
    select_data(cboTariefsoort, there ? number_of(t, "type") : -1.0);
    select_data(cboKostentype, there ? number_of(t, "kostentype") : -1.0);
    if (t.has_field("werksoort"))
        select_data(cboWerksoort, there ? number_of(t, "werksoort") : -1.0);
    select_data(cboTariefCalcset, there ? number_of(t, "calcset") : -1.0);
    select_data(cboTariefNivo, QString::fromStdString(there ? level_key(trimmed(t, "nivo")) : ""));
    chkKop->setChecked(heading);
    filling_ = false;
}

void frmstamElementen::go_to(long recno)
{
    table& t = selected();
    if (t.recno() != recno) t.go(recno);
}

int frmstamElementen::page_index(QWidget* page) const
{
    return page ? PageFrame1->indexOf(page) : -1;
}

void frmstamElementen::set_tab_marks()
{
    table& t = selected();
    const bool there = !t.eof();
    bool composite = false, used = false, info = false;
    if (there) {
        composite = iscalculated(workspace());
        table& pm = workspace().get("pm");
        xbase::position_guard keep(pm);
        // pmn2 is the order in which pm can be searched by the component in tarief. Order and row
        // are put back afterwards, so the build-up page is not disturbed.
        order_scope order(pm, "pmn2");
        const element_key_parts k = key_of(t);
        if (pm.seek(value(element_key(k.calcset, k.nivo, k.nummer))))
            for (; !pm.eof() && !used; pm.skip(1)) {
                // The seek can land on a longer number with the same beginning. For element 12 a
                // row with 120 is passed over, 12 itself counts as use, and 13 ends the search.
                const std::string n = trimmed(pm, "tarief");
                if (n == k.nummer) used = true;
                if (!n.starts_with(k.nummer)) break;
            }
        const value uitleg = t.get("uitleg");
        const value foto = t.get("fotopad");
        const std::string path = foto.is_null() ? "" : text::alltrim(foto.as_string());
        // A path to a picture that is not on disk does not colour the tab.
        info = (!uitleg.is_null() && !text::alltrim(uitleg.as_string()).empty()) ||
               (!path.empty() && std::filesystem::is_regular_file(path));
    }
    QTabBar* bar = PageFrame1->tabBar();
    const auto mark = [&](QWidget* page, bool blue) {
        if (const int i = page_index(page); i >= 0)
            bar->setTabTextColor(i, blue ? QColor(Qt::blue) : QColor(Qt::black));
    };
    mark(pgOnderbouwing, composite);
    mark(pgGebruik, used);
    mark(pgInfo, info);
    // Composites, headings and an empty list have no supplier prices to enter.
    if (pgLeveranciers)
        PageFrame1->setTabEnabled(page_index(pgLeveranciers),
                                  there && !composite && number_of(t, "kop") == 0);
}

void frmstamElementen::page_changed(int)
{
    QWidget* page = PageFrame1->currentWidget();
    run_recalc2();
    // Leaving the list sets the filter from the boxes again, except during a selection, whose own
    // filter must stay.
    if (last_page_ == PgLijst && page != PgLijst && !selectie) setfilter();
    if (page == PgLijst) grid1->setFocus();
    // Updated after the test above, which needs the page being left.
    last_page_ = page;
    set_action_buttons();
    refresh();
}

void frmstamElementen::set_action_buttons()
{
    QWidget* page = PageFrame1->currentWidget();
    if (page == pgGebruik || page == pgInfo) {
        cmdNew_->setEnabled(false);
        cmdDelete_->setEnabled(false);
        CmdRevert_->setEnabled(false);
    } else if (page == pgSelect) {
        cmdPrev_->setEnabled(false);
        cmdNext_->setEnabled(false);
        cmdNew_->setEnabled(false);
        cmdDelete_->setEnabled(false);
        CmdRevert_->setEnabled(false);
    } else {
        cmdPrev_->setEnabled(true);
        cmdNext_->setEnabled(true);
        cmdDelete_->setEnabled(true);
        CmdRevert_->setEnabled(true);
        // While a selection is active neither a new element nor a copy can be made.
        cmdNew_->setEnabled(!selectie);
    }
    cmdKopieren->setEnabled(!selectie);
}

void frmstamElementen::dragEnterEvent(QDragEnterEvent* event)
{
    if (dynamic_cast<explorer_drag_source*>(event->source())) event->acceptProposedAction();
}

void frmstamElementen::dropEvent(QDropEvent* event)
{
    // Qt sends a drop only after an accepted enter, so drags from elsewhere stop at
    // dragEnterEvent().
    drop_element(dynamic_cast<explorer_drag_source*>(event->source()));
    event->acceptProposedAction();
}

void frmstamElementen::afterrowchange()
{
    run_recalc2();
    // The marks belong to the current element and are worked out again for each row.
    set_tab_marks();
}

void frmstamElementen::cmdNew()
{
    run_recalc2();
    QWidget* page = PageFrame1->currentWidget();
    if (page == pgOnderbouwing) {
        onderbouwing->add_row();
        set_tab_marks();
        return;
    }
    if (page && page == pgLeveranciers) {
        leveranciers->add_row();
        set_tab_marks();
        return;
    }
    frmstamgegevens::cmdNew();
    table& t = selected();
    if (!t.eof()) {
        // The new row gets the chosen set and level at once; without them it would fall outside
        // the filter and vanish from the list.
        t.set("calcset", value(chosen_set()));
        t.set("nivo", value(chosen_level()));
        t.set("elementsoo", value(elementsoort));
        t.set("prijsindex", value(-2));
    }
    refresh();
    set_tab_marks();
}

void frmstamElementen::cmdDelete()
{
    QWidget* page = PageFrame1->currentWidget();
    run_recalc2();
    if (page == pgOnderbouwing) {
        onderbouwing->delete_row();
        set_tab_marks();
        return;
    }
    if (page && page == pgLeveranciers) {
        leveranciers->delete_row();
        set_tab_marks();
        return;
    }
    table& t = selected();
    if (t.eof()) return;
    std::string refusal;
    {
        // As in move_to(), the filter is off for the work and back before anything is shown.
        filter_lift lift(t);
        refusal = delete_element(workspace());
    }
    if (!refusal.empty()) {
        xakkoord(refusal, "", 48);
    } else {
        // The removal is committed before the move to a remaining row; after a refusal the current
        // row stays.
        commit_rows(true);
        cmdPrev();
    }
    set_tab_marks();
}

void frmstamElementen::cmdKopie()
{
    // A row that cannot be left is not copied either.
    if (!beforerowchange()) return;
    table& t = selected();
    if (t.eof()) return;
    std::string refusal;
    {
        filter_lift lift(t);
        refusal = copy_element(workspace());
    }
    if (!refusal.empty()) {
        xakkoord(refusal, "RAW", 64);
        return;
    }
    commit_rows(true);
    cmdNext();
    cmdPrev();
}

bool frmstamElementen::cmdPrint()
{
    if (!frmstamgegevens::cmdPrint()) return false;
    table& t = selected();
    // Printing may move the row. The number is kept, and used again while that record exists; at
    // the end of the table recno() lies past reccount(), so nothing is done.
    const long here = t.recno();
    element_print_request request;
    request.level_description = cboNivo->currentText().toStdString();
    request.nummer = text::padr(t.eof() ? std::string() : trimmed(t, "nummer"), 22);
    request.level_code = chosen_level();
    request.criterion = criterion();
    if (extra_.print) extra_.print(request);
    if (here <= t.reccount()) t.go(here);
    refresh();
    activateWindow();
    return true;
}

void frmstamElementen::run(const std::string& command)
{
    // Compared in lower case, so "cmdKopie" fits as well; other commands go to the base class.
    if (text::lower_ascii(command) == "cmdkopie") {
        cmdKopie();
        return;
    }
    frmstamgegevens::run(command);
}

void frmstamElementen::closeEvent(QCloseEvent* event)
{
    // The last price changes are worked out and committed before the base class handles the close.
    run_recalc2();
    commit_rows(true);
    frmstamgegevens::closeEvent(event);
}

} // namespace tarnok
