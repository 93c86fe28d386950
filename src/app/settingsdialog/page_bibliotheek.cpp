/*
 * Lists the library entries in a table and lets the user add, remove, relocate and refresh them.
 * The button actions work on the data folder through the library functions and end in bijwerken,
 * which runs the library update and rebuilds the table. ids_ runs parallel to the table rows and
 * turns the selected row into an entry id. The actions and the first filling run inside guarded,
 * so an exception becomes a message. There is no store, so OK has nothing left to save here.
 */
#include "app/procedures/questions.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/datafolder/library_list.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <system_error>

namespace tarnok {

namespace {

namespace fs = std::filesystem;

// The installation's library of reference documents; every change is written at once.
class bibliotheek_page : public settings_page
{
public:
    QString name() const override { return "pgBibliotheek"; }
    QString caption() const override { return "Bibliotheek"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        app_ = &dialog.app();
        auto* grid = new QGridLayout(&page);
        list_ = new QTableWidget(0, 2, &page);
        list_->setObjectName("grdBibliotheek");
        list_->setHorizontalHeaderLabels({"Locatie", "Naam"});
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->setSelectionBehavior(QAbstractItemView::SelectRows);
        list_->horizontalHeader()->setStretchLastSection(true);
        grid->addWidget(list_, 0, 0, 1, 4);
        // Places a button in the row below the table and connects it to its action; the button is
        // also the context object, so the connection ends with it.
        auto button = [&](const char* name, const char* caption, int column, auto action) {
            auto* b = new QPushButton(QString::fromUtf8(caption), &page);
            b->setObjectName(name);
            QObject::connect(b, &QPushButton::clicked, b, action);
            grid->addWidget(b, 1, column);
        };
        button("cmdBibNieuw", "Nieuw...", 0, [this] {
            guarded([&] {
                const library_entry e = add_library_entry(data(), "Nieuw");
                fill();
                list_->setCurrentCell(list_->rowCount() - 1, 0);
                // The entry already exists when the file dialog opens. change gets its id rather
                // than its row, so it works on the new entry whatever row is selected.
                change(e.id);
            });
        });
        button("cmdBibWissen", "Wissen...", 1, [this] {
            // An id of 0 means that no row is selected, and the click is then ignored.
            const long id = current_id();
            if (id == 0) return;
            guarded([&] {
                if (xakkoord("Verwijzing naar dit bibliotheekbestek verwijderen?", "", 32 + 4) ==
                    "J")
                    remove_library_entry(data(), id);
                // Runs after either answer, so refusing the removal still refreshes the data.
                bijwerken();
            });
        });
        button("cmdBibWijzigen", "Wijzigen...", 2, [this] {
            if (const long id = current_id()) guarded([&] { change(id); });
        });
        button("cmdBibBijwerken", "Data bijwerken", 3, [this] { guarded([&] { bijwerken(); }); });
    }

    void load(frmdefault&, bool user_changed) override
    {
        // The list is left as it stands when user_changed is set.
        if (!user_changed) guarded([&] { fill(); });
    }

private:
    // Read from the global at each call, so a data folder that has changed in the meantime is used
    // from the next action on.
    fs::path data() const { return fs::u8path(app_->global->datadirectory); }

    long current_id() const
    {
        const int row = list_->currentRow();
        return row >= 0 && row < static_cast<int>(ids_.size()) ? ids_[row] : 0;
    }

    void fill()
    {
        list_->setRowCount(0);
        ids_.clear();
        // Lower case makes the search for the documents folder ignore letter case. With c:/docs as
        // that folder, C:/Docs/Roads/A12.BST is listed as /roads and a12. Only the shown text is
        // shortened; the entry keeps its full location.
        const std::string documents = text::lower(app_->global->bestekdirectory);
        for (const auto& e : library_entries(data())) {
            const fs::path p = fs::u8path(e.locatie);
            std::string folder = text::lower(p.parent_path().string());
            if (!documents.empty())
                if (auto at = folder.find(documents); at != std::string::npos)
                    folder.erase(at, documents.size());
            const int row = list_->rowCount();
            list_->insertRow(row);
            list_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(folder)));
            list_->setItem(
                row, 1,
                new QTableWidgetItem(QString::fromStdString(text::lower(p.stem().string()))));
            ids_.push_back(e.id);
        }
    }

    // The open-file dialog for the entry; the data is brought up to date either way.
    void change(long id)
    {
        ui::file_request r;
        r.mode = ui::file_request::kind::open;
        r.filters = {{"Bestekken", "*.BST"}};
        std::error_code ec;
        const std::string folder = app_->global->bestekdirectory;
        // The error code keeps is_directory from throwing on an unreachable folder; the dialog
        // then gets no starting folder.
        if (fs::is_directory(fs::u8path(folder), ec)) r.folder = folder;
        if (const auto choice = ui::current().choose_file(r); choice && !choice->path.empty())
            set_library_location(data(), id, choice->path);
        bijwerken();
    }

    void bijwerken()
    {
        // The session closes bibdata before the update starts on the data folder; keep this order.
        app_->session().close("bibdata");
        library_context c{data(), files::temp_folder(),
                          [](const std::string& s) { zetmessage(s); }};
        const std::vector<std::string> removed = run_library_update(c);
        // The table is rebuilt before the message, so it already shows the new state while the
        // removed entries are being reported, one on each line.
        fill();
        if (!removed.empty()) {
            std::string text;
            for (const auto& line : removed)
                text += (text.empty() ? "" : "\n") + line;
            xakkoord(text, "", 48);
        }
    }

    // Qt does not support exceptions that leave a slot, so they have to be caught here. f runs
    // before guarded returns, which is why the callers can capture locals by reference.
    template <class F> void guarded(F f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            zetmessage();
            xakkoord(std::string("De bibliotheek kon niet bijgewerkt worden: ") + e.what(), "",
                     16);
        }
    }

    application* app_ = nullptr;
    QTableWidget* list_ = nullptr;
    std::vector<long> ids_;
};

} // namespace

std::unique_ptr<settings_page> make_bibliotheek_page()
{
    return std::make_unique<bibliotheek_page>();
}

} // namespace tarnok
