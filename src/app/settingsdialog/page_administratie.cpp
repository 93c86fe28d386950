#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/page_controls.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// The switches of the contract administration.
class administratie_page : public settings_page
{
public:
    QString name() const override { return "administratie"; }
    QString caption() const override { return "Administratie"; }

    void make(QWidget& page, frmdefault&) override
    {
        auto* grid = new QGridLayout(&page);
        add_setting_box(page, *grid, "ChkextraTabsWeekRapport",
                        "Extra tabbladen bij invoeren dag/weekrapport");
        add_setting_box(page, *grid, "chkopenlaatsteweekpluseen",
                        "Bij kiezen weekrapport altijd de laatste week plus één als default "
                        "geven");
        auto* group = new QGroupBox(QString::fromUtf8("Verrekening van over- en onderschrijdingen "
                                                      "op niet-verrekenbare posten volgens:"),
                                    &page);
        group->setObjectName("opgNietVerrekenbaar");
        auto* options = new QVBoxLayout(group);
        price_ = new QRadioButton("Verrekenprijs", group);
        price_->setObjectName("optVerrekenprijs");
        changed_ = new QRadioButton("Gewijzigde inschrijfprijs", group);
        changed_->setObjectName("optGewijzigdeInschrijfprijs");
        options->addWidget(price_);
        options->addWidget(changed_);
        grid->addWidget(group, grid->rowCount(), 0, 1, -1);
        add_setting_box(page, *grid, "chkismeldingoverschrijdingnv",
                        "Waarschuwen wanneer een niet-verrekenbare post met meer dan 10% gaat "
                        "overschrijden");
        add_setting_box(page, *grid, "chkismeldingtermijnmaken",
                        "Melding tonen wanneer een termijn gemaakt kan worden");
        add_setting_box(page, *grid, "chkgereedmelden", "Gereedmelden");
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault& dialog, bool) override
    {
        const bool by_price = dialog.app().global->afwijkingnietverrekenbaar == 0;
        (by_price ? price_ : changed_)->setChecked(true);
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        if (step != ok_step::settlement) return;
        rawglobals& g = *dialog.app().global;
        g.afwijkingnietverrekenbaar = price_->isChecked() ? 0 : 1;
        dialog.app().settings->setdefaultvalue("afwijkingnietverrekenbaar",
                                               xbase::value(g.afwijkingnietverrekenbaar));
    }

private:
    QRadioButton* price_ = nullptr;
    QRadioButton* changed_ = nullptr;
};

} // namespace

std::unique_ptr<settings_page> make_administratie_page()
{
    return std::make_unique<administratie_page>();
}

} // namespace tarnok
