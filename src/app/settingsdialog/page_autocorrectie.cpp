/*
 * Shows the auto-correct pairs in a two-column list with two edit fields and keeps changes in
 * pairs_ until OK. Clicking a row copies it to the fields and sets the nieuw_ button to replacing;
 * typing in the first field sets it back to adding. A row number in list_ is also the index in
 * pairs_, so each change to pairs_ is followed by fill. On OK, store gives the application a
 * trimmed, sorted copy and writes pairs_ itself to the file.
 */
#include "app/procedures/autocorrect.h"
#include "app/procedures/questions.h"
#include "app/settingsdialog/frmdefault.h"
#include "app/settingsdialog/page_controls.h"
#include "app/settingsdialog/pages.h"
#include "app/shell/application.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace tarnok {

namespace {

// The installation's auto-correct list: edited in a working copy, written by OK.
class autocorrectie_page : public settings_page
{
public:
    QString name() const override { return "pgAutoCorrectie"; }
    QString caption() const override { return "Auto-correctie"; }

    void make(QWidget& page, frmdefault& dialog) override
    {
        app_ = &dialog.app();
        // A wholly empty pair is only the filler that store leaves in acl when no pairs remain, so
        // it must not become a blank row.
        for (const auto& pair : app_->acl)
            if (!pair.first.empty() || !pair.second.empty()) pairs_.push_back(pair);
        auto* grid = new QGridLayout(&page);
        add_setting_box(page, *grid, "chkAutoCorrectie", "Tekst vervangen tijdens typen");
        const int row = grid->rowCount();
        grid->addWidget(new QLabel("Vervangen:", &page), row, 0);
        grid->addWidget(new QLabel("Door:", &page), row, 1);
        from_ = new QLineEdit(&page);
        from_->setObjectName("txtVervangen");
        to_ = new QLineEdit(&page);
        to_->setObjectName("txtDoor");
        grid->addWidget(from_, row + 1, 0);
        grid->addWidget(to_, row + 1, 1);
        list_ = new QTreeWidget(&page);
        list_->setObjectName("lstACL");
        list_->setColumnCount(2);
        list_->setHeaderHidden(true);
        list_->setRootIsDecorated(false);
        grid->addWidget(list_, row + 2, 0, 1, 2);
        nieuw_ = new QPushButton("Nieuw", &page);
        nieuw_->setObjectName("cmdNieuw");
        nieuw_->setEnabled(false);
        auto* wissen = new QPushButton("Wissen", &page);
        wissen->setObjectName("cmdWissen");
        grid->addWidget(nieuw_, row + 3, 0);
        grid->addWidget(wissen, row + 3, 1);
        fill();

        QObject::connect(list_, &QTreeWidget::itemClicked, list_, [this] { take_row(); });
        // textEdited is sent for edits by the user and not for setText, so take_row can fill the
        // fields without setting the button back to Nieuw. The caption holds the mode: press
        // compares it with Vervangen.
        QObject::connect(from_, &QLineEdit::textEdited, from_, [this] {
            nieuw_->setText("Nieuw");
            enable();
        });
        QObject::connect(to_, &QLineEdit::textEdited, to_, [this] { enable(); });
        QObject::connect(nieuw_, &QPushButton::clicked, nieuw_, [this] { press(); });
        QObject::connect(wissen, &QPushButton::clicked, wissen, [this] { wis(); });
    }

    void store(ok_step step, frmdefault&) override
    {
        if (step != ok_step::autocorrect || !edited_) return;
        autocorrect_pairs active;
        for (const auto& [a, b] : pairs_)
            if (!text::alltrim(a).empty()) active.emplace_back(text::alltrim(a), text::alltrim(b));
        std::stable_sort(active.begin(), active.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        // With no active pairs, acl gets one empty pair instead of becoming an empty list.
        app_->acl = active.empty() ? autocorrect_pairs{{}} : active;
        const auto file = autocorrect_target(app_->program_folder(), files::documents_folder());
        // acl has been replaced by now, so the running program has the new list even if this write
        // fails.
        if (!write_autocorrect_file(file, pairs_))
            xakkoord("Het bestand " + file.string() + " kon niet geschreven worden.",
                     "Auto-correctie", 48);
    }

private:
    // Gives -1 when no row is current; callers test for that before they index pairs_.
    int current() const { return list_->indexOfTopLevelItem(list_->currentItem()); }

    // Rebuilds the rows in the order of pairs_. clear drops the selection, so the caller passes
    // the row to select again; -1 selects none.
    void fill(int chosen = -1)
    {
        list_->clear();
        for (const auto& [a, b] : pairs_)
            list_->addTopLevelItem(
                new QTreeWidgetItem({QString::fromStdString(a), QString::fromStdString(b)}));
        if (chosen >= 0 && chosen < list_->topLevelItemCount())
            list_->setCurrentItem(list_->topLevelItem(chosen));
    }

    void take_row()
    {
        const int i = current();
        if (i < 0) return;
        from_->setText(QString::fromStdString(pairs_[i].first));
        to_->setText(QString::fromStdString(pairs_[i].second));
        nieuw_->setText("Vervangen");
        nieuw_->setEnabled(false);
    }

    void enable() { nieuw_->setEnabled(!from_->text().isEmpty() && !to_->text().isEmpty()); }

    void press()
    {
        const std::string from = text::alltrim(from_->text().toStdString());
        const std::string to = text::alltrim(to_->text().toStdString());
        const bool replace = nieuw_->text() == "Vervangen";
        const int i = current();
        // Replacing changes only the second text, so the check gets the first text as stored in
        // the row, not what the field holds.
        if (const std::string refusal =
                autocorrect_refusal(replace && i >= 0 ? pairs_[i].first : from, to);
            !refusal.empty()) {
            xakkoord(refusal, "Auto-correctie", 48);
            return;
        }
        if (replace) {
            if (i < 0) return;
            pairs_[i].second = to;
        } else {
            // Stored texts can still carry blanks from the loaded list, so they are trimmed before
            // comparing. A match is only selected in the list; pairs_ and edited_ stay as they
            // were.
            const auto same = std::find_if(pairs_.begin(), pairs_.end(), [&](const auto& p) {
                return text::alltrim(p.first) == from;
            });
            if (same != pairs_.end()) {
                xakkoord("Deze karakterreeks bestaat al.", "Auto-correctie", 64);
                fill(static_cast<int>(same - pairs_.begin()));
                return;
            }
            pairs_.emplace_back(from, to);
            std::stable_sort(pairs_.begin(), pairs_.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            // Sorting moves the new pair, so its row is looked up afterwards: adding b to a and c
            // gives index 1.
            const auto added = std::find(pairs_.begin(), pairs_.end(), std::pair{from, to});
            fill(static_cast<int>(added - pairs_.begin()));
            nieuw_->setEnabled(false);
            edited_ = true;
            return;
        }
        fill(i);
        nieuw_->setEnabled(false);
        edited_ = true;
    }

    void wis()
    {
        const int i = current();
        if (i < 0) return;
        pairs_.erase(pairs_.begin() + i);
        // Selects the row that moves into the gap, or else the new last row. Deleting index 2 of 3
        // gives min(2, 1) = 1; deleting the only row gives min(0, -1) = -1, which selects nothing
        // and empties the fields below.
        fill(std::min(i, static_cast<int>(pairs_.size()) - 1));
        edited_ = true;
        if (current() >= 0) {
            take_row();
        } else {
            from_->clear();
            to_->clear();
        }
    }

    application* app_ = nullptr;
    autocorrect_pairs pairs_;
    bool edited_ = false;
    QTreeWidget* list_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QPushButton* nieuw_ = nullptr;
};

} // namespace

std::unique_ptr<settings_page> make_autocorrectie_page()
{
    return std::make_unique<autocorrectie_page>();
}

} // namespace tarnok
