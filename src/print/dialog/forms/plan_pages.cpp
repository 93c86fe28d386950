/*
 * Builds four pages of the print dialog and moves values between their controls and `SETTINGS1` of
 * the `print_dialog` that each page holds by reference, so that dialog must live as long as a page
 * is in use. A constructor only creates the controls; `refresh` fills them from the options and
 * `read` stores them back, so an edit stays in the controls until `read` runs and a `refresh`
 * before it discards the edit. Two choices act at once instead: the phase on `page_vgplan` and the
 * form on `page_registratie` go to the dialog, after which the page is filled again.
 */
#include "print/dialog/forms/plan_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// The parent owns the box, but the caller still has to put it in a layout.
QCheckBox* check(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    return box;
}

// A group of choices numbered from 1, under a caption.
template <std::size_t n>
QGroupBox* choices(QWidget* parent, const char* caption, const char* const (&captions)[n],
                   std::array<QRadioButton*, n>& buttons)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t i = 0; i < n; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(captions[i]), box);
        // Ids run one above the index, the same numbering that `set_choice` and `choice_of` use
        // for the stored options.
        group->addButton(buttons[i], int(i) + 1);
        column->addWidget(buttons[i]);
    }
    return box;
}

// A number outside 1 to n changes nothing: the button that was checked stays checked, and on a
// fresh page none is.
template <std::size_t n> void set_choice(std::array<QRadioButton*, n>& buttons, int chosen)
{
    if (chosen >= 1 && chosen <= int(n)) buttons[std::size_t(chosen - 1)]->setChecked(true);
}

// Returns the 1-based number of the checked button, or `fallback` when none is checked, so an
// option never receives 0 from here as long as the fallback is not 0.
template <std::size_t n> int choice_of(const std::array<QRadioButton*, n>& buttons, int fallback)
{
    for (std::size_t i = 0; i < n; ++i)
        if (buttons[i]->isChecked()) return int(i) + 1;
    return fallback;
}

// The mask admits digits only and keeps the two dashes in the text, which is why the value has to
// be taken through `date_of`.
QLineEdit* date_text(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask("99-99-9999");
    box->setMaximumWidth(100);
    return box;
}

// An empty masked box reads as its separators only.
std::string date_of(const QLineEdit* box)
{
    const std::string t = box->text().toStdString();
    return t == "--" ? std::string() : t;
}

} // namespace

page_keuringsplan::page_keuringsplan(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgKeuringsplan");
    auto* column = new QVBoxLayout(this);
    chkDirectie = check(this, "chkDirectie", "Aandachts- en controlepunten directie");
    chkOpzichter = check(this, "chkOpzichter", "Aandachts- en controlepunten opzichter");
    Check1 = check(this, "Check1", "Documenten");
    Check2 = check(this, "Check2", "Afdrukken als toetsingsplan");
    for (QCheckBox* box : {chkDirectie, chkOpzichter, Check1, Check2})
        column->addWidget(box);
    column->addStretch();
}

void page_keuringsplan::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    chkDirectie->setChecked(o.keur_directie == 1);
    chkOpzichter->setChecked(o.keur_opzichter == 1);
    Check1->setChecked(o.keur_documenten == 1);
    Check2->setChecked(o.keur_toetsingsplan == 1);
}

// Ticks are stored as 1 or 0, matching the test for 1 in `refresh`; any other stored number shows
// as unticked and becomes 0 here.
void page_keuringsplan::read()
{
    settings& o = dialog_.SETTINGS1;
    o.keur_directie = chkDirectie->isChecked();
    o.keur_opzichter = chkOpzichter->isChecked();
    o.keur_documenten = Check1->isChecked();
    o.keur_toetsingsplan = Check2->isChecked();
}

page_vgplan::page_vgplan(print_dialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgVgplan");
    auto* grid = new QGridLayout(this);
    chkKennis = check(this, "chkKennis", "Kennisgevingsformulier afdrukken");
    chkPlan = check(this, "chkPlan", "Veiligheids- en gezondheidsplan afdrukken");
    chkDossier = check(this, "chkDossier", "Dossier afdrukken");
    chkOverig = check(this, "chkOverig", "Overige documenten afdrukken");
    Check1 = check(this, "Check1", "Inhoudsopgave afdrukken");
    // `row` moves on after each finished row: the check boxes take 0 to 4, the phase 5, the dates
    // 6, the risk table with its grouping 7 and the kind of print 8.
    int row = 0;
    for (QCheckBox* box : {chkKennis, chkPlan, chkDossier, chkOverig, Check1})
        grid->addWidget(box, row++, 0, 1, 4);

    static const char* const phases[] = {"Ontwerpfase", "Uitvoeringsfase"};
    std::array<QRadioButton*, 2> phase{};
    grid->addWidget(choices(this, "Project is in:", phases, phase), row++, 0, 1, 4);
    optOntwerp = phase[0];
    optUitvoering = phase[1];

    chkDatumSelectie = check(this, "chkDatumSelectie", "Datumselectie:");
    txtDatumVan = date_text(this, "txtDatumVan");
    txtDatumTm = date_text(this, "txtDatumTm");
    grid->addWidget(chkDatumSelectie, row, 0);
    grid->addWidget(new QLabel("van", this), row, 1);
    grid->addWidget(txtDatumVan, row, 2);
    grid->addWidget(new QLabel("t/m", this), row, 3);
    grid->addWidget(txtDatumTm, row++, 4);

    static const char* const order[] = {"Bestekspostnummer", "Hoofdcode, gebundeld op:"};
    grid->addWidget(choices(this, "Riscotabel afdrukken op:", order, sortering), row, 0, 1, 2);
    static const char* const digits[] = {"2 cijfers", "4 cijfers", "6 cijfers"};
    grid->addWidget(choices(this, "", digits, bundelen), row++, 2, 1, 3);
    static const char* const kinds[] = {"Definitieve afdruk", "Concept afdruk"};
    grid->addWidget(choices(this, "Soort afdruk:", kinds, soort), row++, 0, 1, 4);
    // By now `row` is 9, an empty row that takes the spare height and keeps the controls together
    // at the top.
    grid->setRowStretch(row, 1);

    // One change of phase toggles both buttons, so the one going off is ignored. `read` comes
    // first: it hands the new phase and the user's other edits to the options before
    // `phase_changed` works on them, and `refresh` would otherwise put the old values back.
    for (QRadioButton* b : phase)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (filling_ || !on) return;
            read();
            dialog_.phase_changed();
            refresh();
        });
    connect(chkDatumSelectie, &QCheckBox::toggled, this, [this] { apply_rules(); });
    for (QLineEdit* box : {txtDatumVan, txtDatumTm})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { check_date(box); });
}

// The message depends on `inform` being set; the return of the focus does not.
void page_vgplan::check_date(QLineEdit* box)
{
    if (valid_date_entry(date_of(box))) return;
    if (inform) inform("Deze datum bestaat niet.");
    // The signal can arrive while the focus is still moving to another control, so the box takes
    // it back only once the event loop runs again. With the box as context, the call is dropped if
    // the box is deleted first.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void page_vgplan::apply_rules()
{
    const vg_page& p = dialog_.vgplan();
    chkKennis->setEnabled(p.kennis.enabled);
    chkDossier->setEnabled(p.dossier.enabled);
    txtDatumVan->setEnabled(chkDatumSelectie->isChecked());
    txtDatumTm->setEnabled(chkDatumSelectie->isChecked());
}

void page_vgplan::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    // Checking a phase button below emits `toggled`; without this flag the handler would call
    // `read` halfway and overwrite the options with controls not yet filled.
    filling_ = true;
    chkKennis->setChecked(o.vg_kennis == 1);
    chkPlan->setChecked(o.vg_plan == 1);
    chkDossier->setChecked(o.vg_dossier == 1);
    chkOverig->setChecked(o.vg_overig == 1);
    Check1->setChecked(o.vg_inhoud == 1);
    (o.vg_fase == 2 ? optUitvoering : optOntwerp)->setChecked(true);
    chkDatumSelectie->setChecked(o.vg_datumselectie == 1);
    txtDatumVan->setText(QString::fromStdString(o.vg_datumvan));
    txtDatumTm->setText(QString::fromStdString(o.vg_datumtm));
    set_choice(sortering, o.vg_sortering);
    set_choice(bundelen, o.vg_bundelen);
    // `isconcept` counts from 0 and the buttons from 1: 1 becomes choice 2, "Concept afdruk", and
    // `read` subtracts 1 again.
    set_choice(soort, o.isconcept + 1);
    filling_ = false;
    // Needed even when no tick changed, because `toggled` is then not emitted and the enabled
    // states would stay as they were.
    apply_rules();
}

void page_vgplan::read()
{
    settings& o = dialog_.SETTINGS1;
    o.vg_kennis = chkKennis->isChecked();
    o.vg_plan = chkPlan->isChecked();
    o.vg_dossier = chkDossier->isChecked();
    o.vg_overig = chkOverig->isChecked();
    o.vg_inhoud = Check1->isChecked();
    // Phase 2 is "Uitvoeringsfase"; everything else counts as 1, "Ontwerpfase", here as in
    // `refresh`.
    o.vg_fase = optUitvoering->isChecked() ? 2 : 1;
    o.vg_datumselectie = chkDatumSelectie->isChecked();
    // A date that does not exist never reaches the options.
    for (auto [box, field] :
         {std::pair{txtDatumVan, &o.vg_datumvan}, std::pair{txtDatumTm, &o.vg_datumtm}})
        if (valid_date_entry(date_of(box))) *field = date_of(box);
    o.vg_sortering = choice_of(sortering, 1);
    // Without a checked button the grouping falls back to 3, "6 cijfers", whereas the other
    // choices fall back to their first.
    o.vg_bundelen = choice_of(bundelen, 3);
    o.isconcept = choice_of(soort, 1) - 1;
}

page_registratie::page_registratie(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgRegistratie");
    auto* column = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    const auto& forms = registration_forms();
    // `opgFormulier` has 15 places and is indexed without a check, so the table of forms may not
    // grow beyond that without enlarging the array.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(forms[i].caption), this);
        b->setObjectName(forms[i].control);
        group->addButton(b, int(i));
        column->addWidget(b);
        opgFormulier[i] = b;
        // `clicked` comes from the user and not from `setChecked`. The new form can have other
        // versions, hence the refill of the list.
        connect(b, &QRadioButton::clicked, this, [this, i] {
            dialog_.choose_form(registration_forms()[i].number);
            refresh();
        });
    }
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("Volgnummer:", this));
    cboVolgnummer = new QComboBox(this);
    cboVolgnummer->setObjectName("cboVolgnummer");
    cboVolgnummer->setEditable(false);
    line->addWidget(cboVolgnummer);
    line->addStretch();
    column->addLayout(line);
    column->addStretch();
}

void page_registratie::refresh()
{
    const registration_page& p = dialog_.registration();
    cboVolgnummer->clear();
    for (const std::string& v : p.versions)
        cboVolgnummer->addItem(QString::fromStdString(v));
    // In a list that is not editable, a number that does not occur selects nothing new: the first
    // version, made current when it was added, stays selected and is what `read` will store.
    cboVolgnummer->setCurrentText(QString::fromStdString(dialog_.SETTINGS1.rf_volgnummer));
}

void page_registratie::read()
{
    // With an empty list the index is -1, and the stored number is kept rather than replaced by an
    // empty text.
    if (cboVolgnummer->currentIndex() >= 0)
        dialog_.SETTINGS1.rf_volgnummer = cboVolgnummer->currentText().toStdString();
}

page_elementen::page_elementen(print_dialog& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgBasisWerkpakketten");
    auto* column = new QVBoxLayout(this);
    chkOnderbouwing = check(this, "chkOnderbouwing", "Onderbouwing afdrukken");
    column->addWidget(chkOnderbouwing);
    static const char* const selection[] = {"Lijst afdrukken", "Huidige element afdrukken"};
    column->addWidget(choices(this, "", selection, optSelectie));
    Check1 = check(this, "Check1", "Extra informatie afdrukken");
    column->addWidget(Check1);
    column->addStretch();
}

void page_elementen::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    chkOnderbouwing->setChecked(o.basis_onderbouwing == 1);
    set_choice(optSelectie, o.basis_selectie);
    Check1->setChecked(o.basis_extrainfo == 1);
}

void page_elementen::read()
{
    settings& o = dialog_.SETTINGS1;
    o.basis_onderbouwing = chkOnderbouwing->isChecked();
    // If `basis_selectie` was 0, `refresh` checked neither button on a new page, and unless the
    // user picks one this stores 1, "Lijst afdrukken".
    o.basis_selectie = choice_of(optSelectie, 1);
    o.basis_extrainfo = Check1->isChecked();
}

} // namespace tarnok
