#include "app/dialogs/setting_controls.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/page_controls.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace tarnok {

namespace {

// The general switches, the autosave interval, the usage consent, the update check and
// the number of recent files.
class algemeen_page : public settings_page
{
public:
    QString name() const override { return "diverse"; }
    QString caption() const override { return "Algemeen"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        rawglobals& g = *dialog.app().global;
        auto* grid = new QGridLayout(&page);
        add_setting_box(page, *grid, "ChkIsCodePageActivated",
                        "Wijzig codepage bij 'Eigenschappen bestek'");
        add_setting_box(page, *grid, "chkIsOpenLaatsteBestek",
                        "Na starten programma automatisch laatste bestek openen");
        add_setting_box(page, *grid, "chkIsAltijdBewaren",
                        "Bij het sluiten van het bestek altijd vragen of het bestek "
                        "opgeslagen moet worden");
        auto& autosave =
            add_setting_box(page, *grid, "chkIsAutoOpslaan", "Reservekopie maken om de");
        const int row = grid->rowCount() - 1;
        grid->removeWidget(&autosave);
        grid->addWidget(&autosave, row, 0);
        minutes_ = new QSpinBox(&page);
        minutes_->setObjectName("txtAutoOpslaanTijd");
        minutes_->setRange(1, 120);
        grid->addWidget(minutes_, row, 1);
        grid->addWidget(new QLabel("minuten", &page), row, 2);
        // The two number fields edit the running program's values when left.
        QObject::connect(minutes_, &QSpinBox::editingFinished, minutes_,
                         [this, &g] { g.autoopslaantijd = minutes_->value(); });
        add_setting_box(page, *grid, "chkIsPrullenbak",
                        "Na het sluiten van het bestek de tijdelijke besteksbestanden "
                        "verplaatsen naar de prullenbak");
        add_setting_box(page, *grid, "chkBestektree",
                        "Bestekstructuur laten zien bij het openen van het bestek");

        usage_ = new QCheckBox(
            QString::fromUtf8("Gebruiksinformatie versturen naar Zandrel & Pormis"), &page);
        usage_->setObjectName("Check1");
        grid->addWidget(usage_, grid->rowCount(), 0, 1, -1);
        note_ = new QLabel(QString::fromUtf8("Deze informatie wordt alleen gebruikt voor "
                                             "productverbetering, en niet voor commerciële "
                                             "doeleinden."),
                           &page);
        note_->setWordWrap(true);
        grid->addWidget(note_, grid->rowCount(), 0, 1, -1);
        usage_->setVisible(!g.tarnoklogblokkeren);
        note_->setVisible(!g.tarnoklogblokkeren);

        const int update_row = grid->rowCount();
        grid->addWidget(new QLabel("Controleren op updates:", &page), update_row, 0);
        updates_ = new QComboBox(&page);
        updates_->setObjectName("cboUpdate");
        updates_->addItems({"nooit", "om de 7 dagen", "om de 14 dagen", "om de 28 dagen"});
        grid->addWidget(updates_, update_row, 1, 1, 2);

        const int recent_row = grid->rowCount();
        grid->addWidget(new QLabel("Laatst gebruikte bestanden:", &page), recent_row, 0);
        recent_ = new QSpinBox(&page);
        recent_->setObjectName("spnAantalRecentFiles");
        recent_->setRange(1, 9);
        grid->addWidget(recent_, recent_row, 1);
        grid->addWidget(new QLabel("items", &page), recent_row, 2);
        QObject::connect(recent_, &QSpinBox::editingFinished, recent_,
                         [this, &g] { g.recentfiles = recent_->value(); });
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault& dialog, bool) override
    {
        application& app = dialog.app();
        const rawglobals& g = *app.global;
        minutes_->setValue(static_cast<int>(g.autoopslaantijd));
        recent_->setValue(static_cast<int>(g.recentfiles));
        usage_->setChecked(app.settings && app.settings->logical("tarnoklog2"));
        int entry = 1;
        if (!g.checkupdates)
            entry = 0;
        else if (g.checkupdateperiode == 14)
            entry = 2;
        else if (g.checkupdateperiode == 28)
            entry = 3;
        updates_->setCurrentIndex(entry);
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        application& app = dialog.app();
        rawglobals& g = *app.global;
        settings_access& s = *app.settings;
        switch (step) {
        case ok_step::autosave:
            s.setdefaultvalue("AutoOpslaanTijd", xbase::value(g.autoopslaantijd));
            if (app.tmrOpslaan) app.tmrOpslaan->instellen();
            s.setdefaultvalue("aantalrecentfiles", xbase::value(g.recentfiles));
            break;
        case ok_step::usage:
            if (g.tarnoklogblokkeren) break;
            s.setdefaultvalue("tarnoklog2", xbase::value(usage_->isChecked()));
            g.tarnoklog = usage_->isChecked();
            break;
        case ok_step::updates: {
            static constexpr double periods[] = {7, 7, 14, 28};
            const int entry = std::max(0, updates_->currentIndex());
            g.checkupdates = entry != 0;
            g.checkupdateperiode = periods[entry];
            s.setdefaultvalue("checkupdates", xbase::value(g.checkupdates));
            s.setdefaultvalue("checkupdateperiode", xbase::value(g.checkupdateperiode));
            break;
        }
        default:
            break;
        }
    }

private:
    QSpinBox* minutes_ = nullptr;
    QSpinBox* recent_ = nullptr;
    QCheckBox* usage_ = nullptr;
    QLabel* note_ = nullptr;
    QComboBox* updates_ = nullptr;
};

} // namespace

std::unique_ptr<settings_page> make_algemeen_page()
{
    return std::make_unique<algemeen_page>();
}

} // namespace tarnok
