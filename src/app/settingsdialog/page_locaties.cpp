/*
 * Shows five folder settings, each with an edit field and a button that opens a folder dialog. The
 * fields table drives the page: make, load, store and choose_folder use the same index for a table
 * row and its widget in edits_. Choosing a folder changes only the text in the field; store copies
 * the fields to the globals and the settings on OK. The data folder gets extra care, with a check
 * on its contents when chosen and a notice to the dialog when it changes.
 */
#include "app/procedures/questions.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <system_error>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

// One row of the page. name is the object name of the edit field, key is both its tag and the name
// of the stored setting, and property points to the member of rawglobals that holds the folder.
// text and title are for the folder dialog.
struct folder_field
{
    const char* name;
    const char* label;
    const char* key;
    std::string rawglobals::*property;
    const char* text;
    const char* title;
};

// The order matters: bestek and data below are positions in this table, and store treats the rows
// after data as template folders.
const std::array<folder_field, 5> fields{{
    {"txtBestekDir", "Bestekken:", "BestekDirectory", &rawglobals::bestekdirectory,
     "Selecteer de map met de bestekken", "Bestekken"},
    {"txtDataDir", "Stambestanden:", "DataDirectory", &rawglobals::datadirectory,
     "Selecteer de map met de stambestanden", "Stambestanden"},
    {"txtWordSjabloonDir", "Word-sjablonen:", "WordSjabloonDirectory",
     &rawglobals::wordsjabloondirectory, "Selecteer de map met de Word-sjablonen",
     "Word-sjablonen"},
    {"txtExcelSjabloonDir", "Excel-sjablonen:", "ExcelSjabloonDirectory",
     &rawglobals::excelsjabloondirectory, "Selecteer de map met de Excel-sjablonen",
     "Excel-sjablonen"},
    {"txtBestekSjablonenDir", "Bestek-sjablonen:", "besteksjablonen", &rawglobals::besteksjablonen,
     "Selecteer de map met de bestek-sjablonen", "Bestek-sjablonen"},
}};

constexpr std::size_t bestek = 0, data = 1;

// The folders of the program: documents, master data and the three template folders.
class locaties_page : public settings_page
{
public:
    QString name() const override { return "zoekpaden"; }
    QString caption() const override { return "Locaties"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        application& app = dialog.app();
        auto* grid = new QGridLayout(&page);
        // Only an administrator sees where the settings table is, and only if that table object
        // exists.
        if (app.global->isbeheerder && app.default_) {
            auto* table =
                new QLabel(QString::fromStdString("Eigenschappenbestand: " +
                                                  app.default_->cdefaulttable().string()),
                           &page);
            table->setObjectName("lblEigenschappenbestand");
            grid->addWidget(table, 0, 0, 1, -1);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const folder_field& f = fields[i];
            const int row = grid->rowCount();
            grid->addWidget(new QLabel(QString::fromUtf8(f.label), &page), row, 0);
            auto* edit = new QLineEdit(&page);
            edit->setObjectName(f.name);
            edit->setProperty("tag", QString::fromUtf8(f.key));
            edit->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(edit, &QWidget::customContextMenuRequested, edit,
                             [&dialog, edit](const QPoint& at) {
                                 dialog.RightClick("dir", *edit, edit->mapToGlobal(at));
                             });
            grid->addWidget(edit, row, 1);
            auto* choose = new QPushButton("...", &page);
            choose->setObjectName(QString::fromUtf8(f.name) + "Kiezen");
            // i is captured by value, because the loop variable is gone by the time of a click.
            // app refers to the application object itself, which outlasts this function.
            QObject::connect(choose, &QPushButton::clicked, choose,
                             [this, &app, i] { choose_folder(app, i); });
            grid->addWidget(choose, row, 2);
            edits_[i] = edit;
        }
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault& dialog, bool) override
    {
        // Shown as they are: a folder's letter case matters here.
        for (std::size_t i = 0; i < fields.size(); ++i)
            edits_[i]->setText(
                QString::fromStdString(dialog.app().global.get()->*fields[i].property));
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        if (step != ok_step::folders) return;
        application& app = dialog.app();
        rawglobals& g = *app.global;
        auto text = [&](std::size_t i) { return text::alltrim(edits_[i]->text().toStdString()); };
        // Writes one trimmed field to both places: the global for the running program and the
        // settings for the next start.
        auto keep = [&](std::size_t i) {
            g.*fields[i].property = text(i);
            app.settings->setdefaultvalue(fields[i].key, xbase::value(text(i)));
        };
        // With force_net on, the documents and data folders keep their values whatever the fields
        // say; the template folders below are stored in both cases.
        if (!dialog.force_net()) {
            keep(bestek);
            // The comparison must come before keep(data), which overwrites the old folder in
            // g.datadirectory. After that the two would be equal and the change would go
            // unnoticed.
            const bool changed = folder_text_changed(text(data), g.datadirectory);
            keep(data);
            if (changed) dialog.set_datafolder_changed();
        }
        for (std::size_t i = data + 1; i < fields.size(); ++i)
            keep(i);
    }

private:
    void choose_folder(application& app, std::size_t i)
    {
        const folder_field& f = fields[i];
        ui::file_request r;
        r.mode = ui::file_request::kind::folder;
        r.title = f.title;
        r.text = f.text;
        std::error_code ec;
        const std::string held = app.global.get()->*f.property;
        // Starts from the stored folder, not from unsaved text in the field. If it is empty or no
        // longer exists, the current directory is used.
        r.folder = !held.empty() && fs::is_directory(fs::u8path(held), ec)
                       ? held
                       : fs::current_path(ec).string();
        const auto choice = ui::current().choose_file(r);
        if (!choice || choice->path.empty()) return;
        fs::path chosen = fs::u8path(choice->path);
        // A data folder must contain Dbstk.dbf. The user may also pick the folder above it:
        // choosing C:/Work with the file in C:/Work/rawdata/data fills in that lower folder. If
        // neither has the file, a message follows and the field keeps its text.
        if (i == data && !files::exists_nocase(chosen / "Dbstk.dbf")) {
            const fs::path below = files::resolve_nocase(chosen / "rawdata" / "data");
            if (!files::exists_nocase(below / "Dbstk.dbf")) {
                xakkoord("Bestanden niet aanwezig in deze directory", "", 16);
                return;
            }
            chosen = below;
        }
        edits_[i]->setText(QString::fromStdString(chosen.string()));
    }

    std::array<QLineEdit*, fields.size()> edits_{};
};

} // namespace

std::unique_ptr<settings_page> make_locaties_page()
{
    return std::make_unique<locaties_page>();
}

} // namespace tarnok
