/*
 * Connects three pages of the print dialog to its state, in two ways. The first page writes each
 * tick, pick or button press straight into the dialog's bestek page state and needs no read; the
 * other two hold the user's changes in their widgets until read copies them to SETTINGS1. In all
 * three, refresh goes the other way and shows the stored state. Setting a widget from code can
 * emit the same signals as a user's change, so the first two pages raise filling_ while they
 * refresh and their toggle handlers then do nothing.
 */
#include "print/dialog/forms/bestek_pages.h"

#include "print/dialog/forms/date_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// Object names by the value of bestek_box: the constructor uses one index for the name, the
// caption, the widget and the page state, so the order here has to follow that enumeration. A name
// left out would shift the later ones and leave a null pointer at the end.
const char* const box_names[bestek_box_count] = {"chkVrij1",
                                                 "chkDeel0",
                                                 "chkDeel1",
                                                 "chkDeel21",
                                                 "chkVerklaring",
                                                 "chkDeel22",
                                                 "chkDeel3",
                                                 "chkVrij2",
                                                 "chkVrij3",
                                                 "chkBiljet",
                                                 "chkInschrijfstaat",
                                                 "chkInhoudsopgave",
                                                 "chkBijdrageformulier"};

// A list of entries that the user can only pick from; the list shows the code and the text.
QComboBox* entry_list(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->setMaxVisibleItems(16);
    box->setMinimumContentsLength(40);
    return box;
}

// Row i shows entries[i], so a row number can serve directly as an index into the list. A chosen
// of -1 leaves nothing selected.
void fill(QComboBox* box, const std::vector<list_entry>& entries, int chosen)
{
    box->clear();
    for (const list_entry& e : entries)
        box->addItem(QString::fromStdString(e.code + "  " + e.text));
    box->setCurrentIndex(chosen);
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    return box;
}

} // namespace

page_bestek::page_bestek(print_dialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgBestek");
    auto* grid = new QGridLayout(this);
    for (int b = 0; b < bestek_box_count; ++b) {
        QCheckBox* box = check(this, box_names[b], bestek_box_caption(bestek_box(b)));
        boxes[std::size_t(b)] = box;
        grid->addWidget(box, b, 0, 1, 2);
        // toggled is also emitted when refresh calls setChecked; filling_ keeps that from counting
        // as a change by the user. The index b is captured by value because the loop variable is
        // gone when the handler runs.
        connect(box, &QCheckBox::toggled, this, [this, b](bool on) {
            if (!filling_) dialog_.bestek().boxes[std::size_t(b)].checked = on;
        });
    }
    // The part boxes take rows 0 to bestek_box_count - 1, so the range lists start right below
    // them.
    int row = bestek_box_count;
    cboVanPost = entry_list(this, "cboVanPost");
    cboTmPost = entry_list(this, "cboTmPost");
    cboVanBepaling = entry_list(this, "cboVanBepaling");
    cboTmBepaling = entry_list(this, "cboTmBepaling");
    const std::pair<const char*, QComboBox*> lists[] = {{"Van bestekspost:", cboVanPost},
                                                        {"T/m bestekspost:", cboTmPost},
                                                        {"Van bepaling:", cboVanBepaling},
                                                        {"T/m bepaling:", cboTmBepaling}};
    for (const auto& [caption, box] : lists) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row++, 1);
    }
    // Ties a list to the page method that handles its pick. The method may change more than the
    // picked list, so the whole page is shown again afterwards. activated comes only from a choice
    // by the user, so the setCurrentIndex calls in refresh do not lead back here.
    auto pick = [this](QComboBox* box, void (bestek_page::*picked)(int)) {
        connect(box, &QComboBox::activated, this, [this, picked](int index) {
            (dialog_.bestek().*picked)(index);
            refresh();
        });
    };
    pick(cboVanPost, &bestek_page::pick_vanpost);
    pick(cboTmPost, &bestek_page::pick_tmpost);
    pick(cboVanBepaling, &bestek_page::pick_vanbepaling);
    pick(cboTmBepaling, &bestek_page::pick_tmbepaling);

    cmdSelect = new QPushButton("Alles selecteren", this);
    cmdSelect->setObjectName("cmdSelect");
    cmdDeselect = new QPushButton("Alles deselecteren", this);
    cmdDeselect->setObjectName("cmdDeselect");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdDeselect);
    buttons->addStretch();
    grid->addLayout(buttons, row++, 0, 1, 2);
    // row is now one past the buttons; the stretch on this empty row takes up spare height and
    // keeps the controls together at the top.
    grid->setRowStretch(row, 1);
    // select_all works on the page state and not on the widgets, so the boxes show the result only
    // after refresh.
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        dialog_.bestek().select_all();
        refresh();
    });
    connect(cmdDeselect, &QPushButton::clicked, this, [this] {
        dialog_.bestek().deselect_all();
        refresh();
    });
}

// Shows the page state in the widgets without writing anything back. It runs after each pick and
// after both buttons, so it has to cope with lists that are already filled.
void page_bestek::refresh()
{
    const bestek_page& p = dialog_.bestek();
    filling_ = true;
    for (int b = 0; b < bestek_box_count; ++b) {
        const check_control& c = p.boxes[std::size_t(b)];
        boxes[std::size_t(b)]->setChecked(c.checked);
        boxes[std::size_t(b)]->setEnabled(c.enabled);
        boxes[std::size_t(b)]->setVisible(c.visible);
    }
    // The lists are rebuilt only when the number of entries differs from what they show, so an
    // ordinary pick does not refill them. Both lists hold the same entries and are filled
    // together, so the count of one answers for both.
    if (cboVanPost->count() != int(p.posten.size())) {
        fill(cboVanPost, p.posten, p.vanpost);
        fill(cboTmPost, p.posten, p.tmpost);
    }
    if (cboVanBepaling->count() != int(p.bepalingen.size())) {
        fill(cboVanBepaling, p.bepalingen, p.vanbepaling);
        fill(cboTmBepaling, p.bepalingen, p.tmbepaling);
    }
    // Set on every refresh, because the fills above are usually skipped while a pick may have
    // moved either end of a range.
    cboVanPost->setCurrentIndex(p.vanpost);
    cboTmPost->setCurrentIndex(p.tmpost);
    cboVanBepaling->setCurrentIndex(p.vanbepaling);
    cboTmBepaling->setCurrentIndex(p.tmbepaling);
    filling_ = false;
}

page_inschrijfstaat::page_inschrijfstaat(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgInschrijfstaat");
    auto* grid = new QGridLayout(this);
    chkInschrijfstaat = check(this, "chkInschrijfstaat", "Inschrijvingsstaat afdrukken");
    chkInschrijfbiljet = check(this, "chkInschrijfbiljet", "Inschrijvingsbiljet afdrukken");
    chkVoorbladInschrijfstaat =
        check(this, "chkVoorbladInschrijfstaat", "Voorblad inschrijvingsstaat afdrukken");
    chkLegeregel =
        check(this, "chkLegeregel", "Lege regel tussen de posten op de inschrijvingsstaat");
    int row = 0;
    for (QCheckBox* box :
         {chkInschrijfstaat, chkInschrijfbiljet, chkVoorbladInschrijfstaat, chkLegeregel})
        grid->addWidget(box, row++, 0, 1, 3);
    lblGedaante = new QLabel("Gedaan te:", this);
    txtGedaante = new QLineEdit(this);
    txtGedaante->setObjectName("txtGedaante");
    // The limit also cuts text set from code: a stored text of 35 characters shows as 30 after
    // refresh, and the next read stores those 30.
    txtGedaante->setMaxLength(30);
    lblDe = new QLabel("De:", this);
    txtDe = new QLineEdit(this);
    txtDe->setObjectName("txtDe");
    txtDe->setMaxLength(20);
    grid->addWidget(lblGedaante, row, 0);
    grid->addWidget(txtGedaante, row++, 1, 1, 2);
    grid->addWidget(lblDe, row, 0);
    grid->addWidget(txtDe, row++, 1, 1, 2);
    chkVerkleinen = check(this, "chkVerkleinen",
                          "Tekst kleiner afdrukken als de tekst niet in de tekstkolom past");
    grid->addWidget(chkVerkleinen, row++, 0, 1, 3);

    // Both boxes are children of this frame, so hiding the frame in apply_rules hides them as
    // well, whatever their own visibility.
    staartFrame = new QGroupBox(this);
    auto* staart = new QVBoxLayout(staartFrame);
    chkStaart = check(staartFrame, "chkStaart", "Blanco staartblad");
    chkBlancoStaartMetAsom =
        check(staartFrame, "chkBlancoStaartMetAsom", "Aannemingssom afdrukken");
    staart->addWidget(chkStaart);
    staart->addWidget(chkBlancoStaartMetAsom);
    grid->addWidget(staartFrame, row++, 0, 1, 3);

    lblTaal = new QLabel("Taal:", this);
    cboTaal = new QComboBox(this);
    cboTaal->setObjectName("cboTaal");
    // The language code travels as item data. refresh finds the row by code and read takes the
    // code back, so the order of the list can change without touching stored options.
    for (const language_entry& l : print_languages())
        cboTaal->addItem(l.caption, l.code);
    grid->addWidget(lblTaal, row, 0);
    grid->addWidget(cboTaal, row++, 1, 1, 2);
    chkDuitseLayout = check(this, "chkDuitseLayout", "Afdrukken volgens de duitse layout");
    chkPostext = check(this, "chkPostext", "Alternatief postnummer afdrukken");
    grid->addWidget(chkDuitseLayout, row++, 0, 1, 3);
    grid->addWidget(chkPostext, row++, 0, 1, 3);

    // The state of filling_ is passed as a function, so the row can ask for it at the moment of a
    // change. The second function looks up alternative_date only when it is called, so the owner
    // can assign that callback after the page is built, or leave it empty.
    const alternative_date_boxes date = alternative_date_row(
        this, grid, row++, "Deze afdrukdatum gebruiken:", [this] { return filling_; },
        [this](bool on) {
            if (alternative_date) alternative_date(on);
        });
    chkAfdrukdatum = date.check;
    chkAfdrukdatum->setObjectName("chkAfdrukdatum");
    txtAfdrukdatum = date.date;
    txtAfdrukdatum->setObjectName("txtAfdrukdatum");
    txtAfdruktijd = date.time;
    txtAfdruktijd->setObjectName("txtAfdruktijd");
    chkBijdrageformulier = check(this, "chkBijdrageformulier", "Bijdrageformulier afdrukken");
    grid->addWidget(chkBijdrageformulier, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);

    // The rules work from the options and not from the widgets, so read has to come before
    // apply_rules. The test of filling_ matters here: refresh sets this box while the controls
    // after it still hold old values, and a read at that point would overwrite their options
    // before they had been shown.
    connect(chkStaart, &QCheckBox::toggled, this, [this] {
        if (filling_) return;
        read();
        apply_rules();
    });
    // No test of filling_ is needed, since activated is not emitted when refresh sets the row.
    connect(cboTaal, &QComboBox::activated, this, [this] {
        read();
        apply_rules();
    });
}

// Changes visibility only. A hidden control keeps its value, and read still stores it; the
// language list is the one exception.
void page_inschrijfstaat::apply_rules()
{
    const inschrijf_controls c = inschrijf_visibility(dialog_.bestek_doc(), dialog_.SETTINGS1);
    staartFrame->setVisible(c.blanco_shown);
    chkBlancoStaartMetAsom->setVisible(c.metasom_shown);
    lblGedaante->setVisible(c.gedaante_shown);
    txtGedaante->setVisible(c.gedaante_shown);
    lblDe->setVisible(c.de_shown);
    txtDe->setVisible(c.de_shown);
    lblTaal->setVisible(c.taal_shown);
    // This call also decides whether read stores the language, because read asks isHidden. That
    // reports the list's own state, whereas isVisible would also be false when the list is shown
    // but the page around it is not.
    cboTaal->setVisible(c.taal_shown);
    chkDuitseLayout->setVisible(c.duitse_shown);
    chkPostext->setVisible(c.postext_shown);
}

// Only the value 1 ticks a box. An option holding 2 shows unticked, and the next read stores 0 for
// it.
void page_inschrijfstaat::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    filling_ = true;
    chkInschrijfstaat->setChecked(o.printinschrijfstaat == 1);
    chkInschrijfbiljet->setChecked(o.printinschrijfbiljet == 1);
    chkVoorbladInschrijfstaat->setChecked(o.printvoorbladinschrijfstaat == 1);
    chkLegeregel->setChecked(o.inschr_legeregel == 1);
    txtGedaante->setText(QString::fromStdString(o.inschr_gedaante));
    txtDe->setText(QString::fromStdString(o.inschr_de));
    chkVerkleinen->setChecked(o.tekstverkleinen == 1);
    chkStaart->setChecked(o.c_blancostaartblad == 1);
    chkBlancoStaartMetAsom->setChecked(o.c_blancostaartmetasom == 1);
    // A code that is not in the list gives findData -1 and so no selection; read then leaves the
    // stored language alone.
    cboTaal->setCurrentIndex(cboTaal->findData(o.taal));
    chkDuitseLayout->setChecked(o.c_duitselayout == 1);
    chkPostext->setChecked(o.c_postext == 1);
    chkAfdrukdatum->setChecked(o.alternatievedatum_inschr == 1);
    txtAfdrukdatum->setDate(to_qdate(o.printdatum2));
    txtAfdruktijd->setText(with_colon(o.printtijd2));
    chkBijdrageformulier->setChecked(o.b_bijdrageformulier == 1);
    filling_ = false;
    // Comes last because the boxes above were set with their handlers silenced, so nothing else
    // has adjusted the visibility to the loaded options.
    apply_rules();
}

// Copies every control into the options, each tick as 0 or 1. It takes whatever the widgets hold,
// so refresh must have filled them before the first call.
void page_inschrijfstaat::read()
{
    settings& o = dialog_.SETTINGS1;
    o.printinschrijfstaat = chkInschrijfstaat->isChecked();
    o.printinschrijfbiljet = chkInschrijfbiljet->isChecked();
    o.printvoorbladinschrijfstaat = chkVoorbladInschrijfstaat->isChecked();
    o.inschr_legeregel = chkLegeregel->isChecked();
    o.inschr_gedaante = txtGedaante->text().toStdString();
    o.inschr_de = txtDe->text().toStdString();
    o.tekstverkleinen = chkVerkleinen->isChecked();
    o.c_blancostaartblad = chkStaart->isChecked();
    o.c_blancostaartmetasom = chkBlancoStaartMetAsom->isChecked();
    // Without the list the language stays as the opening chose it.
    if (cboTaal->currentIndex() >= 0 && !cboTaal->isHidden())
        o.taal = cboTaal->currentData().toInt();
    o.c_duitselayout = chkDuitseLayout->isChecked();
    o.c_postext = chkPostext->isChecked();
    o.alternatievedatum_inschr = chkAfdrukdatum->isChecked();
    o.printdatum2 = from_qdate(txtAfdrukdatum->date());
    // The time passes through with_colon when shown and digits_of when read, so a change to one
    // form needs the matching change to the other.
    o.printtijd2 = digits_of(txtAfdruktijd);
    o.b_bijdrageformulier = chkBijdrageformulier->isChecked();
}

page_bouwstoffen::page_bouwstoffen(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgBouwstoffen");
    auto* column = new QVBoxLayout(this);
    const char* const captions[4] = {"Alle bouwstoffen", "Bouwstoffen te leveren",
                                     "Bouwstoffen ter beschikking gesteld",
                                     "Bouwstoffen ter inlichting"};
    auto* group = new QButtonGroup(this);
    // The button at index i stands for option value i + 1: "Bouwstoffen te leveren" at index 1 is
    // stored as 2. refresh and read rely on this order.
    for (int i = 0; i < 4; ++i) {
        choices[std::size_t(i)] = new QRadioButton(captions[i], this);
        group->addButton(choices[std::size_t(i)], i + 1);
        column->addWidget(choices[std::size_t(i)]);
    }
    column->addStretch();
}

void page_bouwstoffen::refresh()
{
    const int chosen = dialog_.SETTINGS1.b_bouwstoffen;
    // The range test protects the index: a value of 0 would become -1 and wrap to a huge array
    // position. Outside 1 to 4 the buttons stay as they are.
    if (chosen >= 1 && chosen <= 4) choices[std::size_t(chosen - 1)]->setChecked(true);
}

// With no button checked the stored option is left unchanged, so a value that refresh could not
// show survives until the user picks one.
void page_bouwstoffen::read()
{
    for (int i = 0; i < 4; ++i)
        if (choices[std::size_t(i)]->isChecked()) dialog_.SETTINGS1.b_bouwstoffen = i + 1;
}

} // namespace tarnok
