/*
 * Shows the 224 characters from code 32 up in a grid of 8 rows by 28 columns and pastes the chosen
 * one into the window's text. Clicks and released keys both lead to choose(), which sets the
 * current cell and its label; invoegen() later reads that current cell, so the table itself holds
 * the choice. Rows and columns count from 1 in the form's own methods and from 0 in Qt, and the
 * code converts wherever the two meet.
 */
#include "window/frmsymbool.h"

#include "grid/kolom.h"
#include "grid/sheet.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnok {

namespace {

std::string character(int code)
{
    return text::from_cp1252(std::string(1, static_cast<char>(code)));
}

} // namespace

// Position 1 is the space, and positions up to 95 are codes up to 126, which are shown as the
// character itself; from code 127 on the Alt code is given. Row 5, column 17 has n = 4 * 28 + 17 =
// 129 and code 160, so its label ends in "Alt+0160".
std::string frmsymbool::keystroke(int row, int column)
{
    const int n = (row - 1) * 28 + column;
    const int code = code_of(row, column);
    if (n == 1) return "Toetsaanslag: Spatiebalk";
    if (n <= 95) return "Toetsaanslag: " + character(code);
    return "Toetsaanslag: Alt+0" + std::to_string(code);
}

frmsymbool::frmsymbool(frmbestek* window, QWidget* parent) : QDialog(parent), window_(window)
{
    setWindowTitle("Symbool invoegen");
    auto* bar = new QToolBar(this);
    auto* close_button = new QToolButton(bar);
    close_button->setText("Sluiten");
    bar->addWidget(close_button);
    bar->addSeparator();
    cmdInvoegen = new QToolButton(bar);
    cmdInvoegen->setText("Symbool invoegen");
    bar->addWidget(cmdInvoegen);
    fcSymbolen = new QTableWidget(8, 28, this);
    fcSymbolen->horizontalHeader()->hide();
    fcSymbolen->verticalHeader()->hide();
    fcSymbolen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font(QString::fromStdString(window ? window->fontname() : std::string("Arial")));
    font.setPointSize(10);
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 28; ++c) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(character(code_of(r, c))));
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setFont(font);
            fcSymbolen->setItem(r - 1, c - 1, cell);
        }
    for (int c = 0; c < 28; ++c)
        fcSymbolen->setColumnWidth(c, 22);
    lblToetsaanslag = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(fcSymbolen);
    layout->addWidget(lblToetsaanslag);
    cmdInvoegen->setEnabled(may_insert());
    fcSymbolen->installEventFilter(this);
    connect(close_button, &QToolButton::clicked, this, [this] { sluiten(); });
    connect(cmdInvoegen, &QToolButton::clicked, this, [this] { invoegen(); });
    connect(fcSymbolen, &QTableWidget::cellClicked, this,
            [this](int r, int c) { choose(r + 1, c + 1); });
    connect(fcSymbolen, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        choose(r + 1, c + 1);
        invoegen();
    });
}

// Columns count from 1 and an entry may be null, so the number and the pointer are tested before
// istekst is read.
bool frmsymbool::may_insert() const
{
    if (!window_) return false;
    const sheet* g = window_->grid_sheet();
    if (!g || g->kolomnr < 1 || std::size_t(g->kolomnr) >= g->kolom.size()) return false;
    const auto& column = g->kolom[std::size_t(g->kolomnr)];
    return column && column->istekst;
}

void frmsymbool::choose(int row, int column)
{
    fcSymbolen->setCurrentCell(row - 1, column - 1);
    lblToetsaanslag->setText(QString::fromStdString(keystroke(row, column)));
}

// The column is tested again here because the button's state was set once, in the constructor, and
// the current column may have changed since. Without a current cell Qt gives -1, which makes row 0
// and ends the call.
void frmsymbool::invoegen()
{
    if (!may_insert() || !window_->line_editor()) return;
    const int row = fcSymbolen->currentRow() + 1, column = fcSymbolen->currentColumn() + 1;
    if (row < 1 || column < 1) return;
    sheet* g = window_->grid_sheet();
    g->invoerkolomnr = g->tekstkolom;
    editor& edit = *window_->line_editor();
    // plakkeuze is off for this one paste and goes on again for the pastes that follow.
    edit.plakkeuze = false;
    edit.selectieplakken(character(code_of(row, column)), false);
    edit.plakkeuze = true;
    fcSymbolen->setFocus();
}

void frmsymbool::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        sluiten();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmsymbool::eventFilter(QObject* watched, QEvent* event)
{
    // A key released in the grid chooses its cell, so the arrow keys choose too.
    if (watched == fcSymbolen && event->type() == QEvent::KeyRelease &&
        fcSymbolen->currentRow() >= 0)
        choose(fcSymbolen->currentRow() + 1, fcSymbolen->currentColumn() + 1);
    return QDialog::eventFilter(watched, event);
}

} // namespace tarnok
