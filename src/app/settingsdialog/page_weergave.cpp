#include "app/dialogs/setting_controls.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/page_controls.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "menus/kelm.h"
#include "platform/gdi/colours.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>

namespace tarnok {

namespace {

struct swatch
{
    const char* name;
    const char* label;
};

constexpr swatch swatches[] = {
    {"shpfcEditTekst", "Standaard tekst:"},      {"shpfcLockedText", "Vaste tekst:"},
    {"shpfcAanwijzing", "Aanwijzingen CROW:"},   {"shpfcWerkPakket", "Werkpakketten:"},
    {"shpfcTarieven", "Tarieven alleen lezen:"}, {"shpfcEditTarieven", "Tarieven bewerken:"},
    {"shpfcBackGround", "Achtergrond:"},         {"shpfcLines", "Lijnen werkbeschrijvingen:"},
    {"shpfcKeuringsplan", "Keuringsplan:"},
};

constexpr const char* themes[] = {
    "Office XP",
    "Office 2000",
    "Office 2003",
    "Windows XP",
    "Office 2003 op Windows XP",
    "Visual Studio 2005",
    "Office 2007 Blauw",
    "Office 2007 Zwart",
    "Office 2007 Water",
    "Office 2007 Zilver",
    "Office 2010 Blauw",
    "Office 2010 Zilver",
    "Office 2010 Zwart",
    "Windows 7",
};

// The entry of the appearance list that the command bars show now (1-based).
int shown_theme(const kelm& k)
{
    return k.theme.colour_scheme ? 7 + k.customtheme : k.theme.number + 1;
}

// The colours of document texts and the appearance of the program.
class weergave_page : public settings_page
{
public:
    QString name() const override { return "kleuren"; }
    QString caption() const override { return "Weergave"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        auto* grid = new QGridLayout(&page);
        grid->addWidget(new QLabel("Kleuren van besteksteksten:", &page), 0, 0, 1, -1);
        for (const swatch& s : swatches) {
            const int row = grid->rowCount();
            grid->addWidget(new QLabel(QString::fromUtf8(s.label), &page), row, 0);
            auto* shape = new shpdefault(QString::fromUtf8(s.name), &page);
            shape->setFixedSize(40, 16);
            grid->addWidget(shape, row, 1);
        }
        auto& tabs =
            add_setting_box(page, *grid, "chkTabbalk", "Tabbalk met de geopende bestanden tonen");
        tabs.setEnabled(false);
        const int row = grid->rowCount();
        grid->addWidget(new QLabel("Uiterlijk van het programma conform:", &page), row, 0);
        list_ = new QComboBox(&page);
        list_->setObjectName("cboThema");
        for (const char* t : themes)
            list_->addItem(QString::fromUtf8(t));
        grid->addWidget(list_, row, 1);
        QObject::connect(list_, &QComboBox::activated, list_, [this, &dialog](int index) {
            zetvisualtheme(dialog.app(), index + 1);
            dialog.activateWindow();
        });
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault&, bool user_changed) override
    {
        // The list shows the running program's appearance, whoever is shown.
        if (!user_changed && goKelm) list_->setCurrentIndex(shown_theme(*goKelm) - 1);
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        if (step != ok_step::appearance || !goKelm) return;
        dialog.app().settings->setdefaultvalue(
            "VisualTheme", xbase::value(static_cast<double>(shown_theme(*goKelm))));
    }

private:
    QComboBox* list_ = nullptr;
};

} // namespace

void zetvisualtheme(application& app, int position)
{
    if (!goKelm || position < 1 || position > 14) return;
    kelm& k = *goKelm;
    k.customtheme = 0;
    if (position >= 7) {
        k.customtheme = position - 7;
        k.theme = {true, position - 7};
    } else {
        k.theme = {false, position - 1};
    }
    QPalette palette = app.mainwindow().palette();
    palette.setColor(QPalette::Window, gdi::colour(k.scheme_colour(1)));
    app.mainwindow().setPalette(palette);
    if (const auto& follow = app.window_calls().theme_changed)
        for (const auto& row : app.forms)
            if (application::is_document(row.form)) follow(*row.form);
}

std::unique_ptr<settings_page> make_weergave_page()
{
    return std::make_unique<weergave_page>();
}

} // namespace tarnok
