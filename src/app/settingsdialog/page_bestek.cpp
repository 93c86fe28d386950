/*
 * Builds two settings pages that consist mainly of check boxes, each tied to its setting by the
 * name given to add_setting_box. The first page has no load or store of its own. The second adds
 * an amount that travels separately: load shows the global value, leaving the spin box updates
 * that global, and store writes the global to the settings. One check box appears on both pages,
 * and the second page links the two while it is being made.
 */
#include "app/dialogs/setting_controls.h"
#include "app/settings/ini_file.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/page_controls.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/text/strings.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace tarnok {

namespace {

// Both pages use this name and caption for the shared box, and calculatie_page also searches by
// the name, so the two boxes must keep the same one.
constexpr const char* same_first_line = "chkIs00GelijkAan01";
constexpr const char* same_first_line_caption =
    "Romptekst altijd gelijk aan de eerste regel van de bestekspost";

// The switches for editing specifications.
class bestek_page : public settings_page
{
public:
    QString name() const override { return "pgBestek"; }
    QString caption() const override { return "Bestek"; }

    void make(QWidget& page, frmdefault&) override
    {
        auto* grid = new QGridLayout(&page);
        add_setting_box(page, *grid, "ChkIsCopyVastPostnr",
                        "Bij kopieren van besteksposten postnummers handhaven");
        add_setting_box(page, *grid, "chkIsEindNaToevoegen",
                        "Na het toevoegen van een bestekspost naar het eind van de post springen");
        add_setting_box(page, *grid, same_first_line, same_first_line_caption);
        add_setting_box(page, *grid, "chkIsAanwijzingenAan",
                        "Aanwijzingen in deel 2.2 zichtbaar bij het openen van een bestek");
        add_setting_box(page, *grid, "chkIsPostnummerVragen",
                        "Bij het toevoegen van een bestekspost altijd naar het postnummer vragen");
        add_setting_box(page, *grid, "chkIsVolgpostAanpassen",
                        "Hoeveelheid van een volgpost is gerelateerd aan de hoeveelheid van de "
                        "nulpost");
        add_setting_box(page, *grid, "chkIsEersteDeficodes",
                        "Bij een nieuwe bestekspost alle eerste deficodes van de posities "
                        "selecteren");
        add_setting_box(page, *grid, "ChkIsCopyVastBepalingnr",
                        "Bij kopieren van bepaling bepalingnummers handhaven");
        add_setting_box(page, *grid, "Chkromptekstenaan", "Rompteksten altijd tonen");
        // The empty row after the last box takes the spare height, which keeps the boxes together
        // at the top.
        grid->setRowStretch(grid->rowCount(), 1);
    }
};

// The switches for editing calculations and the control amount of printing.
class calculatie_page : public settings_page
{
public:
    QString name() const override { return "calculatie"; }
    QString caption() const override { return "Calculatie"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        // The lambda on amount_ keeps this reference, so the global object must stay in place for
        // as long as the spin box exists.
        rawglobals& g = *dialog.app().global;
        auto* grid = new QGridLayout(&page);
        add_setting_box(page, *grid, "Chkishoeveelhedenonderbouwing3cijfers",
                        "Hoeveelheden in onderbouwing met 3 cijfers achter de komma");
        add_setting_box(page, *grid, "chkIsTariefBedragNietAanpassen",
                        "Tariefbedragen kunnen niet aangepast worden");
        add_setting_box(page, *grid, "chkIsTariefTekstNietAanpassen",
                        "Tariefomschrijvingen en -eenheden kunnen niet aangepast worden");
        const int row = grid->rowCount();
        auto* label = new QLabel("Tijdens het afdrukken controleren op afwijkingen tussen "
                                 "kostprijs en inschrijfprijs van meer dan:",
                                 &page);
        label->setWordWrap(true);
        grid->addWidget(label, row, 0);
        amount_ = new QDoubleSpinBox(&page);
        amount_->setObjectName("txtcalccontrolebedrag");
        amount_->setDecimals(2);
        // The spin box keeps its value within these bounds, so a negative amount cannot be
        // entered, and a stored amount outside them is shown as the nearest bound.
        amount_->setRange(0, 999999999.99);
        grid->addWidget(amount_, row, 1);
        grid->addWidget(new QLabel("euro", &page), row, 2);
        // editingFinished comes when the user presses Enter or leaves the field, not at each
        // keystroke, so half-typed amounts do not reach the global. The global changes here,
        // before store runs.
        QObject::connect(amount_, &QDoubleSpinBox::editingFinished, amount_,
                         [this, &g] { g.calccontrolebedrag = amount_->value(); });
        add_setting_box(page, *grid, "chkiscalcvrijdeel",
                        "Vrije gedeelte voor begroting is niet gelijk aan het vrije gedeelte "
                        "voor bestek");
        auto& same = add_setting_box(page, *grid, same_first_line, same_first_line_caption);
        // The link is made only if pgBestek already exists with its box in it, so that page has to
        // be made before this one. Otherwise this box works alone.
        if (QWidget* other_page = dialog.page("pgBestek"))
            if (auto* other = other_page->findChild<chkdefault*>(same_first_line)) {
                // One setting shown twice: either box moves the other.
                QObject::connect(&same, &QCheckBox::toggled, other, &QCheckBox::setChecked);
                QObject::connect(other, &QCheckBox::toggled, &same, &QCheckBox::setChecked);
            }
        add_setting_box(page, *grid, "chkisCopyTariefAsPost",
                        "Bij drag-drop van een element op een lege regel, het element toevoegen "
                        "als bestekspost");
        add_setting_box(page, *grid, "chkkopierenmetopslag",
                        "Bij het kopiëren van een tarief, het opslagpercentage ook meenemen");
        auto& take = add_setting_box(page, *grid, "chktariefovernemenmetopslag",
                                     "Bij het overnemen van een nieuw tarief uit de "
                                     "stamgegevens, ook het opslagpercentage meenemen");
        // The INI file can lock this choice: the value 1 greys the box out, while another value or
        // none leaves it usable.
        take.setEnabled(text::alltrim(leesrawini("calc", "geenkeuzeopslagpercentagemeenemen")) !=
                        "1");
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault& dialog, bool) override
    {
        // setValue does not send editingFinished, so showing the amount does not write it back to
        // the global.
        amount_->setValue(dialog.app().global->calccontrolebedrag);
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        // Saves on its own step of OK only. The amount comes from the global and not from amount_,
        // so it is the value that editingFinished last put there, or the loaded one if the field
        // was not edited.
        if (step != ok_step::control_amount) return;
        dialog.app().settings->setdefaultvalue(
            "CalcControleBedrag", xbase::value(dialog.app().global->calccontrolebedrag));
    }

private:
    QDoubleSpinBox* amount_ = nullptr;
};

} // namespace

std::unique_ptr<settings_page> make_bestek_page()
{
    return std::make_unique<bestek_page>();
}

std::unique_ptr<settings_page> make_calculatie_page()
{
    return std::make_unique<calculatie_page>();
}

} // namespace tarnok
