/*
 * Shows the rows of a conversion in a table and writes the user's choices straight back into those
 * rows. The constructor builds the window and calls fill() once, which puts a drop-down list in
 * each row that still needs a code. A choice goes into `conversion_` at once, so ok() has nothing
 * to collect and only asks the conversion to apply itself. The dialog holds a reference, so the
 * conversion must outlive it.
 */
#include "rawexchange/forms/frmconversie2015.h"

#include "rawexchange/conversie2015.h"

#include "app/dialogs/dialog_setup.h"
#include "platform/ui/prompter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// The blue of `vlag` 2 marks the same rows that fill() gives a drop-down list, so the two tests
// belong together.
QColor colour_of(int vlag)
{
    if (vlag == 1) return Qt::red;
    if (vlag == 2) return Qt::blue;
    return Qt::black;
}

} // namespace

frmconversie2015::frmconversie2015(raw::conversie2015& conversion, QWidget* parent)
    : QDialog(parent), conversion_(conversion)
{
    setWindowTitle("Besteksposten plakken");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("grdposten");
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels(
        {"Post", "Originele hoofdcode", "Nieuwe hoofdcode", "Omschrijving", "Opmerking"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_);
    layout->addSpacing(30);
    auto* ok_button = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Annuleren", this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    fill();
    setformfont(*this);
    resize(760, 360);
    setbuttons(*this, {cancel, ok_button});
}

// Table row i stands for conversion row i, and the drop-down lists keep that index. The rows must
// therefore not be added to, removed or reordered while the dialog is open.
void frmconversie2015::fill()
{
    auto& rows = conversion_.rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const raw::conversion_row& r = rows[std::size_t(i)];
        const QString post = QString::fromStdString(r.post).trimmed();
        const QStringList cells = {
            r.heading() ? post.left(4) : post.left(6), QString::fromStdString(r.origineel),
            QString::fromStdString(r.nieuw), QString::fromStdString(r.omschr),
            QString::fromStdString(r.opmerking)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setForeground(colour_of(r.vlag));
            // Only the short headings are bold: "21" is, a heading of four characters such as
            // "2101" is not.
            if (col == 3 && r.heading() && post.size() < 4) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grid_->setItem(i, col, item);
        }
        if (r.vlag != 2) continue;
        auto* box = new QComboBox(grid_);
        box->setEditable(false);
        // The blank first entry carries no data, so going back to it empties `nieuw` again.
        box->addItem(QString());
        for (const auto& [code, why] : conversion_.candidates(r))
            box->addItem(QString::fromStdString(code) + "  " + QString::fromStdString(why),
                         QString::fromStdString(code));
        // Connected after the entries are added: the first addItem() makes entry 0 current, and
        // with the connection in place that would overwrite `nieuw` with an empty code.
        connect(box, &QComboBox::currentIndexChanged, this, [this, i, box] {
            conversion_.rows()[std::size_t(i)].nieuw = box->currentData().toString().toStdString();
        });
        grid_->setCellWidget(i, 2, box);
    }
}

QComboBox* frmconversie2015::choice(int row) const
{
    return qobject_cast<QComboBox*>(grid_->cellWidget(row, 2));
}

void frmconversie2015::ok()
{
    // A false from verwerken() leaves the dialog open with the choices as they are, so the user
    // can complete them and press OK again.
    if (conversion_.verwerken()) accept();
}

bool frmconversie2015::ask()
{
    return exec() == QDialog::Accepted;
}

bool frmconversie2015::show(raw::conversie2015& conversion)
{
    return ui::current().form("Besteksposten plakken", [&conversion] {
        frmconversie2015 dialog(conversion);
        return dialog.ask();
    });
}

} // namespace tarnok
