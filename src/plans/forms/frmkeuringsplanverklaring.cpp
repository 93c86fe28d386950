/*
 * Edits the rows of one of two small code tables, chosen by the constructor's `list` argument,
 * through a list and two text boxes. `rows_` holds the record number behind each list line; fill()
 * rebuilds list and vector together and ends in show_row(), which loads the boxes. store(),
 * nieuw() and verwijder() change the table first and then call fill() again. The boxes work on the
 * record the table stands on, so its position has to follow the current line of the list.
 */
#include "plans/forms/frmkeuringsplanverklaring.h"

#include "app/dialogs/dialog_setup.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// Text fields of a dbf are padded with blanks to their full width; the padding is cut before the
// text reaches a box or a cell.
std::string trimmed(const xbase::table& t, const char* field)
{
    return text::rtrim(t.get(field).as_string());
}

// A box that selects its text when it is entered.
class selecting_box : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        // Deferred until the event loop runs again: with a mouse click the press is handled after
        // the focus change and would drop a selection made here.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

} // namespace

frmkeuringsplanverklaring::frmkeuringsplanverklaring(xbase::session& s,
                                                     const std::filesystem::path& data_folder,
                                                     const std::string& list, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      s_(s), alias_(list == "Frequentie" ? "planfreq" : "planvers")
{
    setObjectName("frmkeuringsplanverklaring");
    setModal(true);
    setWindowTitle(list == "Frequentie" ? "Verklaring Frequentie" : "Verklaring Verslaglegging");
    // A table that is already open is used as it stands. Otherwise the work area selected before
    // is put back after the opening, so the caller does not find another one selected.
    if (!s_.used(alias_)) {
        const std::string selected = s_.selected_alias();
        s_.open(data_folder / (alias_ + ".dbf"), alias_);
        if (!selected.empty()) s_.select(selected);
    }
    lstCodes = new QTableWidget(0, 2, this);
    lstCodes->setObjectName("lstCodes");
    lstCodes->horizontalHeader()->hide();
    lstCodes->verticalHeader()->hide();
    lstCodes->horizontalHeader()->setStretchLastSection(true);
    lstCodes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstCodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstCodes->setSelectionMode(QAbstractItemView::SingleSelection);
    txtCode = new selecting_box(this);
    txtCode->setObjectName("txtCode");
    txtCode->setMaxLength(10);
    txtOmschr = new selecting_box(this);
    txtOmschr->setObjectName("txtOmschr");
    txtOmschr->setMaxLength(30);
    cmdNieuw = new QPushButton("Nieuw", this);
    cmdVerwijder = new QPushButton("Verwijder", this);
    cmdSluit = new QPushButton("Sluit", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstCodes, 1);
    auto* form = new QFormLayout;
    form->addRow("Code:", txtCode);
    form->addRow("Omschrijving:", txtOmschr);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdNieuw, cmdVerwijder, cmdSluit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Moving in the list moves the table along and reloads the boxes. The row is -1 when no cell
    // is current, and such a row is ignored.
    connect(lstCodes, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        codes().go(rows_[row]);
        show_row();
    });
    // editingFinished also comes when a box merely loses the focus, so store() looks at the
    // modified flag before it writes.
    connect(txtCode, &QLineEdit::editingFinished, this, [this] { store("code", txtCode); });
    connect(txtOmschr, &QLineEdit::editingFinished, this, [this] { store("omschr", txtOmschr); });
    connect(cmdNieuw, &QPushButton::clicked, this, [this] { nieuw(); });
    connect(cmdVerwijder, &QPushButton::clicked, this, [this] { verwijder(); });
    connect(cmdSluit, &QPushButton::clicked, this, [this] { accept(); });
    setformfont(*this);
    resize(420, 320);
    fill(0);
    lstCodes->setFocus();
}

xbase::table& frmkeuringsplanverklaring::codes()
{
    return s_.get(alias_);
}

void frmkeuringsplanverklaring::fill(int current)
{
    xbase::table& t = codes();
    // Without the blocker, emptying and refilling the list could call the handler that moves the
    // table, in the middle of the loop below.
    const QSignalBlocker quiet(lstCodes);
    rows_.clear();
    lstCodes->setRowCount(0);
    for (t.go_top(); !t.eof(); t.skip(1)) {
        const int r = static_cast<int>(rows_.size());
        rows_.push_back(t.recno());
        lstCodes->insertRow(r);
        lstCodes->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(trimmed(t, "code"))));
        lstCodes->setItem(r, 1,
                          new QTableWidgetItem(QString::fromStdString(trimmed(t, "omschr"))));
    }
    if (rows_.empty()) {
        show_row();
        return;
    }
    // Callers may ask for a place outside the list: with three rows, 3 becomes 2 and -1 becomes 0.
    current = std::clamp(current, 0, static_cast<int>(rows_.size()) - 1);
    // The loop left the table at its end and the list's signal is blocked, so the record is set by
    // hand.
    t.go(rows_[current]);
    lstCodes->setCurrentCell(current, 0);
    show_row();
}

void frmkeuringsplanverklaring::show_row()
{
    const xbase::table& t = s_.get(alias_);
    const bool row = !rows_.empty() && !t.eof();
    txtCode->setText(row ? QString::fromStdString(trimmed(t, "code")) : QString());
    txtOmschr->setText(row ? QString::fromStdString(trimmed(t, "omschr")) : QString());
    txtCode->setModified(false);
    txtOmschr->setModified(false);
}

void frmkeuringsplanverklaring::store(const char* field, QLineEdit* box)
{
    xbase::table& t = codes();
    if (!box->isModified() || rows_.empty() || t.eof()) return;
    // Cleared before the write, so that a second editingFinished for the same text finds nothing
    // to store.
    box->setModified(false);
    t.set(field, xbase::value(box->text().toStdString()));
    fill(current());
}

void frmkeuringsplanverklaring::nieuw()
{
    xbase::table& t = codes();
    t.append_blank();
    t.set("code", xbase::value("Nieuw"));
    // The record count is at least the number of lines, and fill() cuts it to the last index: with
    // 5 records, 5 becomes 4.
    fill(static_cast<int>(t.reccount()));
    txtCode->setFocus();
}

void frmkeuringsplanverklaring::verwijder()
{
    const int at = current();
    if (at < 0) return;
    codes().go(rows_[at]);
    codes().remove();
    // The entries below have moved up one place: of A, B and C, deleting B leaves C at place 1,
    // while deleting C asks for place 2 and gets 1.
    fill(at);
    if (!rows_.empty()) lstCodes->setFocus();
}

std::vector<std::string> frmkeuringsplanverklaring::entries() const
{
    std::vector<std::string> out;
    for (int r = 0; r < lstCodes->rowCount(); ++r)
        out.push_back(lstCodes->item(r, 0)->text().toStdString() + "|" +
                      lstCodes->item(r, 1)->text().toStdString());
    return out;
}

// The index fits `rows_` as well as the list, because fill() builds both in step.
int frmkeuringsplanverklaring::current() const
{
    return rows_.empty() ? -1 : lstCodes->currentRow();
}

} // namespace tarnok
