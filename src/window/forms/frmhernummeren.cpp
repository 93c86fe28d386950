/*
 * Shows the entries of a renumbering list in a grid and writes typed numbers back to that list.
 * Sorting changes only `order_`, which maps each grid row to an entry; the entries stay where they
 * are. Each change goes to the list first, and `fill` then redraws the grid from it. The list is
 * held by reference and must outlive the dialog.
 */
#include "window/forms/frmhernummeren.h"

#include "app/dialogs/dialog_setup.h"
#include "platform/text/strings.h"
#include "window/forms/frmopeenvolgend.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

frmhernummeren::frmhernummeren(renumbering_list& list, std::function<bool()> apply,
                               QWidget* parent)
    : QDialog(parent), list_(list), apply_(std::move(apply))
{
    setWindowTitle(QString::fromStdString(list.title()));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    grdlijst = new QTableWidget(0, 3, this);
    grdlijst->setHorizontalHeaderLabels({"Nieuw", "Origineel", "Omschrijving"});
    grdlijst->verticalHeader()->hide();
    grdlijst->horizontalHeader()->setStretchLastSection(true);
    grdlijst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(grdlijst);
    auto* buttons = new QHBoxLayout;
    cmdsorteernieuw = new QPushButton("Sorteer op Nieuw", this);
    cmdsorteerorigineel = new QPushButton("Sorteer op Origineel", this);
    buttons->addWidget(cmdsorteernieuw);
    buttons->addWidget(cmdsorteerorigineel);
    if (list.part() == "23") {
        cmdopeenvolgend = new QPushButton("Opeenvolgend...", this);
        buttons->addWidget(cmdopeenvolgend);
        connect(cmdopeenvolgend, &QPushButton::clicked, this, [this] { opeenvolgend(); });
    }
    buttons->addStretch();
    cmdok = new QPushButton("OK", this);
    cmdannuleren = new QPushButton("Annuleren", this);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdannuleren);
    layout->addLayout(buttons);
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        if (apply_()) accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdsorteernieuw, &QPushButton::clicked, this, [this] { sorteer(true); });
    connect(cmdsorteerorigineel, &QPushButton::clicked, this, [this] { sorteer(false); });
    // `fill` sets cells too, which raises this same signal; without the `filling_` test each
    // redraw would be taken for typing and start another.
    connect(grdlijst, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (filling_ || column != 0) return;
        typed(row, grdlijst->item(row, 0)->text().toStdString());
    });
    setformfont(*this);
    // Gives `order_` its first contents and fills the grid, which is empty until then.
    sorteer(false);
    resize(600, 400);
}

void frmhernummeren::fill()
{
    filling_ = true;
    grdlijst->setRowCount(int(order_.size()));
    for (int row = 0; row < int(order_.size()); ++row) {
        const renumber_entry& e = list_.entries[order_[std::size_t(row)]];
        auto cell = [&](int column, const std::string& value, bool editable) {
            auto* item = new QTableWidgetItem(QString::fromStdString(text::rtrim(value)));
            if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // In part 23 the description is bold where the original number has fewer than four
            // characters: "12" gives bold, "1234" does not.
            if (column == 2 && list_.part() == "23" && text::len(text::rtrim(e.origineel)) < 4) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grdlijst->setItem(row, column, item);
        };
        cell(0, e.nieuw, true);
        cell(1, e.origineel, false);
        cell(2, e.omschr, false);
    }
    filling_ = false;
}

// The row is translated through `order_`: with the order 2, 0, 1, typing in row 0 changes entry 2.
// The grid is redrawn but not sorted again, so the row stays in place.
void frmhernummeren::typed(int row, const std::string& number)
{
    if (row < 0 || std::size_t(row) >= order_.size()) return;
    list_.set_new(order_[std::size_t(row)], number);
    fill();
}

void frmhernummeren::sorteer(bool by_new)
{
    by_new_ = by_new;
    order_.resize(list_.entries.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    // Numbers are compared as text, so "10" comes before "9". Equal ones keep the list's order,
    // because `order_` was just reset to it and the sort is stable.
    std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const renumber_entry &x = list_.entries[a], &y = list_.entries[b];
        return by_new_ ? x.nieuw < y.nieuw : x.origineel < y.origineel;
    });
    fill();
}

void frmhernummeren::opeenvolgend()
{
    // Without a current cell Qt reports row -1, which becomes the first row; the test for an empty
    // order below covers a grid without rows.
    const int row = std::max(0, grdlijst->currentRow());
    const std::string current =
        order_.empty() ? std::string() : list_.entries[order_[std::size_t(row)]].nieuw;
    // Proposes at most the first four characters of the row's new number: "123456" gives "1234".
    frmopeenvolgend ask(text::rtrim(text::left(current, 4)), this);
    const std::string answer = ask.vraag();
    if (answer.empty()) return;
    list_.opeenvolgend(answer);
    fill();
}

} // namespace tarnok
