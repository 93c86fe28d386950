/*
 * Edits a general remark and the remark of one week at a time. `weeks_` belongs to the caller and
 * holds the current week; `edtweek` shows that week's text. Each change of week follows one order:
 * store the text, move `weeks_`, load the new text, then `refresh` the list and date. The general
 * remark reaches `retvalue` only through OK.
 */
#include "admin/forms/frmMemoAdmi.h"

#include "app/dialogs/dialog_setup.h"
#include "platform/widgets/memo_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnok {

frmMemoAdmi::frmMemoAdmi(week_remarks& weeks, const std::string& text, const std::string& caption,
                         const QFont& font, QWidget* parent)
    : QDialog(parent), retvalue(text), weeks_(weeks)
{
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setWindowTitle(QString::fromStdString(caption.empty() ? "Opmerking" : caption));
    setMinimumSize(200, 150);
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    layout->addWidget(pages, 1);

    edtalgemeen = new QPlainTextEdit(pages);
    edtalgemeen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::set_memo_text(*edtalgemeen, text);
    pages->addTab(edtalgemeen, "Algemeen");

    auto* week_page = new QWidget(pages);
    auto* week_layout = new QVBoxLayout(week_page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("Weeknr.:", week_page));
    cboweek = new QComboBox(week_page);
    cboweek->setMaxVisibleItems(15);
    bar->addWidget(cboweek);
    bar->addWidget(new QLabel("Datum:", week_page));
    lbldatum = new QLabel(week_page);
    bar->addWidget(lbldatum);
    bar->addStretch(1);
    cmdvorige = new QToolButton(week_page);
    cmdvorige->setArrowType(Qt::LeftArrow);
    cmdvorige->setToolTip("Vorige opmerking");
    cmdvolgende = new QToolButton(week_page);
    cmdvolgende->setArrowType(Qt::RightArrow);
    cmdvolgende->setToolTip("Volgende opmerking");
    bar->addWidget(cmdvorige);
    bar->addWidget(cmdvolgende);
    week_layout->addLayout(bar);
    edtweek = new QPlainTextEdit(week_page);
    week_layout->addWidget(edtweek, 1);
    pages->addTab(week_page, "Weken");
    pages->setTabEnabled(1, weeks_.has_weeks());

    auto* buttons = new QHBoxLayout;
    cmdok = new QPushButton("OK", this);
    cmdannuleren = new QPushButton("Annuleren", this);
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addWidget(cmdannuleren);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The list must reach the current week even when `aweek` is shorter: 10 entries and `weeknr`
    // 12 give 12 items.
    const int weeks_listed = std::max<int>(int(weeks_.aweek.size()), weeks_.weeknr);
    for (int n = 1; n <= weeks_listed; ++n)
        cboweek->addItem(QString::number(n));

    // Connected after the list is filled, because the first item added makes the combo box select
    // index 0. `week_chosen` would then store the still empty `edtweek` as a remark.
    connect(cboweek, &QComboBox::currentIndexChanged, this, [this](int i) { week_chosen(i); });
    connect(cmdvorige, &QToolButton::clicked, this, [this] { step(true); });
    connect(cmdvolgende, &QToolButton::clicked, this, [this] { step(false); });
    connect(pages, &QTabWidget::currentChanged, this,
            [this](int page) { (page == 0 ? edtalgemeen : edtweek)->setFocus(); });
    // The week on screen has not been left yet, so its text is stored here too. Annuleren skips
    // both steps, but weeks left earlier stay stored.
    connect(cmdok, &QPushButton::clicked, this, [this] {
        schrijfopmerking();
        retvalue = ui::memo_text(*edtalgemeen);
        accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, &QDialog::reject);

    setformfont(*this);
    // Set after `setformfont`, so that the caller's font is the one that stays on the text boxes.
    edtalgemeen->setFont(font);
    edtweek->setFont(font);
    leesopmerking();
    refresh();
    // Opens on the week page when only the current week has a remark.
    if (text.empty() && !edtweek->toPlainText().isEmpty()) pages->setCurrentIndex(1);
    (pages->currentIndex() == 0 ? edtalgemeen : edtweek)->setFocus();
    resize(420, 300);
}

// The result of `exec` can be ignored: `retvalue` starts as the given text and changes only on OK.
std::string frmMemoAdmi::vraag()
{
    exec();
    return retvalue;
}

void frmMemoAdmi::leesopmerking()
{
    ui::set_memo_text(*edtweek, weeks_.leesopmerking());
}

void frmMemoAdmi::schrijfopmerking()
{
    weeks_.schrijfopmerking(ui::memo_text(*edtweek));
}

void frmMemoAdmi::refresh()
{
    // Selecting the week below emits `currentIndexChanged`; the flag keeps `week_chosen` from
    // treating that as a user's choice.
    loading_ = true;
    // Catches up when `weeknr` has passed the end of the list: 10 items and week 12 add 11 and 12.
    while (cboweek->count() < weeks_.weeknr)
        cboweek->addItem(QString::number(cboweek->count() + 1));
    cboweek->setCurrentIndex(weeks_.weeknr - 1);
    loading_ = false;
    lbldatum->setText(QString::fromStdString(weeks_.datum.dmy()));
}

// Indexes count from 0 and weeks from 1, so index 4 chooses week 5.
void frmMemoAdmi::week_chosen(int index)
{
    if (loading_ || index < 0) return;
    // Must precede `choose_week`, otherwise the old week's text would be written to the new week.
    schrijfopmerking();
    weeks_.choose_week(index + 1);
    leesopmerking();
    refresh();
    edtweek->setFocus();
}

void frmMemoAdmi::step(bool back)
{
    schrijfopmerking();
    // When there is no move, `edtweek` keeps the text that was just stored.
    if (back ? weeks_.vorige() : weeks_.volgende()) leesopmerking();
    refresh();
    edtweek->setFocus();
}

} // namespace tarnok
