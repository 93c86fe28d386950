/*
 * Shows the available columns as a list with drawn check marks and applies the user's choice to
 * the grid. fill() loads the columns from kolommen_lijst() into tree items, which then hold the
 * whole state of the dialog: id, check mark and grey flag. Clicks change just those items through
 * switch_item(). The grid and the screen manager are first touched when ok() or standaard() runs,
 * so cancelling has nothing to undo.
 */
#include "grid/forms/frmkolommen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// Sits beside Qt::UserRole, which holds the column id on the same cell.
constexpr int checked_role = Qt::UserRole + 1;
// Whole-number division: 220 / 15 gives 14, so a press at x below 14 counts as one on the check
// mark.
constexpr int icon_area = 220 / 15; // 220 twips from the item's left edge

// The "checked" and "unchecked" images, drawn as the style draws a check box.
QIcon check_icon(bool on)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    QStyleOptionButton o;
    o.rect = QRect(1, 1, 14, 14);
    o.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &painter);
    return QIcon(p);
}

} // namespace

frmkolommen::frmkolommen(sheet& grid, schermmanager& scm, QWidget* parent)
    : QDialog(parent), grid_(grid), scm_(scm)
{
    setWindowTitle("Kolommen");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(":/icons/Z&P_Tarnok_Document16.ico"));
    setModal(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName("lvKolommen");
    list_->setColumnCount(2);
    list_->setHeaderLabels({QString(), "Kolommen"});
    list_->header()->resizeSection(0, 17);
    list_->header()->resizeSection(1, 325);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // not see the presses.
    list_->viewport()->installEventFilter(this);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { switch_item(item); });

    ok_ = new QPushButton("OK", this);
    standard_ = new QPushButton("Standaard", this);
    cancel_ = new QPushButton("Annuleren", this);
    connect(ok_, &QPushButton::clicked, this, &frmkolommen::ok);
    connect(standard_, &QPushButton::clicked, this, &frmkolommen::standaard);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch();
    buttons->addWidget(standard_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 5, 5);
    layout->setSpacing(16);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(360, 420);
    fill();
}

void frmkolommen::fill()
{
    list_->clear();
    for (const kolomkeuze_item& c : kolommen_lijst(grid_, scm_)) {
        auto* item = new QTreeWidgetItem(list_);
        item->setData(0, Qt::UserRole, QString::fromStdString(c.id));
        item->setData(0, checked_role, c.shown);
        item->setIcon(0, check_icon(c.shown));
        item->setText(1, QString::fromStdString(c.tekst));
        if (c.grey) {
            item->setForeground(0, QColor(128, 128, 128));
            item->setForeground(1, QColor(128, 128, 128));
            // The grey flag uses Qt::UserRole on column 1; the same role on column 0 is the id, so
            // the column number matters when reading either.
            item->setData(1, Qt::UserRole, true);
        }
    }
}

bool frmkolommen::is_checked(const QTreeWidgetItem* item) const
{
    return item && item->data(0, checked_role).toBool();
}

// Sole place where a check mark changes after filling: the role and the icon must be set together,
// as is_checked() reads the role and the user sees the icon. Null and grey items are ignored.
void frmkolommen::switch_item(QTreeWidgetItem* item)
{
    if (!item || item->data(1, Qt::UserRole).toBool()) return;
    const bool on = !is_checked(item);
    item->setData(0, checked_role, on);
    item->setIcon(0, check_icon(on));
}

bool frmkolommen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // itemAt() gives null below the last row, which switch_item() accepts.
        if (e->position().x() < icon_area) switch_item(list_->itemAt(e->position().toPoint()));
    }
    // The press is passed on rather than consumed, so the list still selects the row and
    // recognises a double click.
    return QDialog::eventFilter(watched, event);
}

void frmkolommen::ok()
{
    hide();
    // Collects the ids in list order. Grey items are included when checked; their mark is still as
    // fill() set it.
    std::vector<std::string> checked;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        if (is_checked(item))
            checked.push_back(item->data(0, Qt::UserRole).toString().toStdString());
    }
    kolommen_ok(grid_, scm_, checked);
    accept();
}

// The check marks on screen play no part here; the defaults are applied directly.
void frmkolommen::standaard()
{
    hide();
    kolommen_standaard(grid_, scm_);
    accept();
}

} // namespace tarnok
