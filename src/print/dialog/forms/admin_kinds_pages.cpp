/*
 * Builds one page widget whose controls depend on the kind string given to the constructor, and
 * moves values between those controls and the dialog. Controls that a kind does not use stay null
 * or absent from the map, so refresh and read test the pointer or the kind before they touch them.
 * refresh copies the options and the page state of the administration print into the widgets, and
 * read copies them back. The options live in the dialog's SETTINGS1, while the chosen group and
 * period go through admin_kinds, whose result is tested for null first.
 */
#include "print/dialog/forms/admin_kinds_pages.h"

#include "print/dialog/forms/option_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

// The last branch has no test of its own, so a kind that matches none of the earlier strings gets
// the page "pgRisicoregeling".
page_admin_kinds::page_admin_kinds(print_dialog& dialog, const std::string& kind, QWidget* parent)
    : QWidget(parent), dialog_(dialog), kind_(kind)
{
    auto* layout = new QVBoxLayout(this);
    auto radios = [&](std::initializer_list<const char*> captions) {
        auto* group = new QButtonGroup(this);
        int i = 0;
        for (const char* c : captions) {
            // The position sets the stored value: the button at index i has id i + 1, and refresh
            // and read use the same offset, so reordering captions changes what a stored option
            // means. The array has four slots, so a call can pass at most four captions.
            options[std::size_t(i)] = new QRadioButton(QString::fromUtf8(c), this);
            group->addButton(options[std::size_t(i)], i + 1);
            layout->addWidget(options[std::size_t(i++)]);
        }
        return group;
    };
    if (kind == "inschrijfprijzen") {
        setObjectName("pgInschrijfprijzen");
        box("a_btw", "BTW afdrukken");
        box("a_legeregel", "Lege regel tussen de posten");
        box("a_inschralleenvoorblad", "Alleen voorblad afdrukken");
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("Titel:", this));
        txtKop = new QLineEdit(this);
        txtKop->setObjectName("txtKop");
        row->addWidget(txtKop);
        layout->addLayout(row);
        box("a_postext", "Alternatief postnummer afdrukken");
    } else if (kind == "verschilanalyse") {
        setObjectName("pgVerschilanalyse");
        box("a_legeregel", "Lege regel tussen de posten");
        box("a_postext", "Alternatief postnummer afdrukken");
    } else if (kind == "postenboek") {
        setObjectName("pgPostenboek");
        box("a_postext", "Alternatief postnummer afdrukken");
        box("a_opmerkingen", "Opmerkingen afdrukken");
    } else if (kind == "risicobasis") {
        setObjectName("pgRisicobasis");
        layout->addWidget(new QLabel("Afdruk maken:", this));
        radios({"Gegroepeerd op productgroep", "Productgroepen per bestekspost"});
    } else if (kind == "kostenverdeling") {
        setObjectName("pgKostenverdeling");
        QButtonGroup* group = radios({"Inschrijvingsstaat", "Termijnstaat", "Afrekenstaat",
                                      "Vergelijking budget en kosten"});
        box("a_budgetbesteksposten", "Besteksposten afdrukken");
        cmbTermijn = new QComboBox(this);
        cmbTermijn->setObjectName("cmbTermijn");
        layout->addWidget(cmbTermijn);
        box("a_budgetapart",
            "Besteksposten, bestekswijzigingen en extra declaraties op aparte pagina's");
        // idClicked comes from clicks and not from setChecked, which is why refresh has to call
        // apply_budget_rules itself.
        connect(group, &QButtonGroup::idClicked, this, [this] { apply_budget_rules(); });
    } else {
        setObjectName("pgRisicoregeling");
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("Periode:", this));
        cboPeriode = new QComboBox(this);
        cboPeriode->setObjectName("cboPeriode");
        row->addWidget(cboPeriode);
        layout->addLayout(row);
        box("a_postext", "Alternatief postnummer afdrukken");
    }
    layout->addStretch();
}

QCheckBox* page_admin_kinds::box(const char* field, const char* caption)
{
    return add_option_box(this, boxes, field, caption);
}

// Needs cmbTermijn and the a_budgetapart box, which only the "kostenverdeling" page creates.
// "Termijnstaat" (index 1) shows the list and enables the box; "Afrekenstaat" (index 2) hides the
// list but keeps the box enabled; the other two hide the list and disable the box.
void page_admin_kinds::apply_budget_rules()
{
    const bool statement = options[1]->isChecked();
    cmbTermijn->setVisible(statement);
    boxes["a_budgetapart"]->setEnabled(statement || options[2]->isChecked());
}

void page_admin_kinds::refresh()
{
    settings& o = dialog_.SETTINGS1;
    show_option_boxes(boxes, o, admin_option);
    if (txtKop) txtKop->setText(QString::fromStdString(o.a_kop));
    admin_kinds_print* p = dialog_.admin_kinds();
    if (kind_ == "risicobasis")
        for (int i = 0; i < 2; ++i)
            options[std::size_t(i)]->setChecked(o.a_risicouitdraai == i + 1);
    if (cboPeriode && p) {
        cboPeriode->clear();
        for (const std::string& g : p->page.groups)
            cboPeriode->addItem(QString::fromStdString(g));
        // Groups count from 1 and rows from 0. Group 0 gives index -1, no selection, and read
        // turns that back into 0.
        cboPeriode->setCurrentIndex(p->page.group - 1);
    }
    if (cmbTermijn && p) {
        for (int i = 0; i < 4; ++i) {
            options[std::size_t(i)]->setChecked(o.a_budgetuitdraai == i + 1);
            options[std::size_t(i)]->setEnabled(i == 0 || p->page.budget_choices);
        }
        cmbTermijn->clear();
        const auto& periods = p->administration().atermijn;
        // Only the periods up to the default one.
        for (int n = 1; n <= p->page.period.termijn && n <= int(periods.size()); ++n) {
            const termijn& t = periods[std::size_t(n - 1)];
            cmbTermijn->addItem(period_text(t));
        }
        // With default period 3 and five periods the list holds periods 1 to 3 and row 2 is
        // chosen. A default of 0 leaves the list empty with index -1.
        cmbTermijn->setCurrentIndex(p->page.period.termijn - 1);
        apply_budget_rules();
    }
}

void page_admin_kinds::read()
{
    settings& o = dialog_.SETTINGS1;
    read_option_boxes(boxes, o, admin_option);
    if (txtKop) o.a_kop = txtKop->text().toStdString();
    admin_kinds_print* p = dialog_.admin_kinds();
    // With neither button checked this stores 1, the value of the first.
    if (kind_ == "risicobasis") o.a_risicouitdraai = options[1]->isChecked() ? 2 : 1;
    if (cboPeriode && p) p->page.group = cboPeriode->currentIndex() + 1;
    if (cmbTermijn && p) {
        for (int i = 0; i < 4; ++i)
            if (options[std::size_t(i)]->isChecked()) o.a_budgetuitdraai = i + 1;
        // Index -1 means that no period is selected, and the period then stays as it was.
        if (cmbTermijn->currentIndex() >= 0) p->choose_period(cmbTermijn->currentIndex() + 1);
    }
}

} // namespace tarnok
