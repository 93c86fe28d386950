#include "app/procedures/questions.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/page_controls.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/text/number.h"
#include "platform/ui/prompter.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <system_error>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

bool is_file(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::u8path(path), ec);
}

// The explorer's font and detail pane, and the user's reference documents.
class verkenner_page : public settings_page
{
public:
    QString name() const override { return "Verkenner"; }
    QString caption() const override { return "Verkenner"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        dialog_ = &dialog;
        auto* grid = new QGridLayout(&page);
        grid->addWidget(new QLabel("Fontgrootte:", &page), 0, 0);
        sizes_ = new QComboBox(&page);
        sizes_->setObjectName("CboVerkennerFontSize");
        grid->addWidget(sizes_, 0, 1);
        fonts_ = new QComboBox(&page);
        fonts_->setObjectName("CboVerkennerFontName");
        fonts_->addItems(QFontDatabase::families());
        fonts_->setVisible(false);

        grid->addWidget(new QLabel("Referentiebestekken en -begrotingen", &page), 1, 0, 1, -1);
        list_ = new QListWidget(&page);
        list_->setObjectName("GrdReferentie");
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list_, &QWidget::customContextMenuRequested, list_,
                         [this](const QPoint& at) {
                             dialog_->RightClick("GrdReferentie", *list_, list_->mapToGlobal(at));
                         });
        grid->addWidget(list_, 2, 0, 1, 3);
        auto button = [&](const char* name, const char* caption, int column, auto action) {
            auto* b = new QPushButton(QString::fromUtf8(caption), &page);
            b->setObjectName(name);
            QObject::connect(b, &QPushButton::clicked, b, action);
            grid->addWidget(b, 3, column);
        };
        button("cmdNieuw", "Nieuw...", 0, [this] {
            list_->addItem("Nieuw");
            list_->setCurrentRow(list_->count() - 1);
            list_->setFocus();
            change();
        });
        button("cmdWissen", "Wissen...", 1, [this] {
            if (!list_->currentItem()) return;
            if (xakkoord("Verwijzing naar dit referentiebestek verwijderen?", "", 32 + 3) != "J")
                return;
            delete list_->takeItem(list_->currentRow());
            keep();
        });
        button("cmdWijzigen", "Wijzigen...", 2, [this] { change(); });
        add_setting_box(page, *grid, "chkVerkennerListview", "Detailvenster weergeven");
        add_setting_box(page, *grid, "chkverkennerinfonaast",
                        "Detailvenster naast het selectievenster plaatsen");
        grid->setRowStretch(grid->rowCount(), 1);
    }

    void load(frmdefault& dialog, bool) override
    {
        const rawglobals& g = *dialog.app().global;
        fonts_->setCurrentText(QString::fromStdString(g.verkennerfontname));
        sizes_->clear();
        for (int size = 8; size <= 18; ++size)
            sizes_->addItem(QString::number(size));
        sizes_->setCurrentText(QString::number(static_cast<int>(g.verkennerfontsize)));
        list_->clear();
        for (const auto& path : dialog.references)
            list_->addItem(QString::fromStdString(path));
    }

    void store(ok_step step, frmdefault& dialog) override
    {
        application& app = dialog.app();
        rawglobals& g = *app.global;
        if (step == ok_step::explorer_font) {
            g.verkennerfontname = fonts_->currentText().toStdString();
            g.verkennerfontsize = text::val(sizes_->currentText().toStdString());
            app.settings->setdefaultvalue("VerkennerFontName", xbase::value(g.verkennerfontname));
            app.settings->setdefaultvalue("VerkennerFontSize", xbase::value(g.verkennerfontsize));
            if (app.explorer_settings_changed) app.explorer_settings_changed();
        } else if (step == ok_step::references) {
            for (std::size_t n = 1; n <= g.refs.size(); ++n)
                app.settings->deletedefaultvalue("refs" + std::to_string(n));
            g.refs.clear();
            for (const auto& path : dialog.references)
                if (is_file(path)) g.refs.push_back(path);
            for (std::size_t n = 0; n < g.refs.size(); ++n)
                app.settings->setdefaultvalue("refs" + std::to_string(n + 1),
                                              xbase::value(g.refs[n]));
            if (g.refs.empty()) g.refs.emplace_back();
        }
    }

private:
    // "Wijzigen...": a document file for the current row.
    void change()
    {
        QListWidgetItem* row = list_->currentItem();
        if (!row) return;
        const std::string folder = dialog_->app().global->bestekdirectory;
        ui::file_request r;
        r.mode = ui::file_request::kind::open;
        r.filters = {{"Bestekken", "*.BST"}};
        std::error_code ec;
        if (fs::is_directory(fs::u8path(folder), ec)) r.folder = folder;
        if (const auto choice = ui::current().choose_file(r); choice && !choice->path.empty())
            row->setText(QString::fromStdString(choice->path));
        keep();
    }

    void keep()
    {
        dialog_->references.clear();
        for (int i = 0; i < list_->count(); ++i)
            dialog_->references.push_back(list_->item(i)->text().toStdString());
    }

    frmdefault* dialog_ = nullptr;
    QComboBox* fonts_ = nullptr;
    QComboBox* sizes_ = nullptr;
    QListWidget* list_ = nullptr;
};

} // namespace

std::unique_ptr<settings_page> make_verkenner_page()
{
    return std::make_unique<verkenner_page>();
}

} // namespace tarnok
