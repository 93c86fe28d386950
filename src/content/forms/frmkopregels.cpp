/*
 * Edits the header lines of a document, one part at a time, as rich text stored in the document's
 * table, and lets the user copy the shown text to other parts. The toolbar's part menu leads to
 * `zetdeel`, which sets the current key and loads its text; `schrijven` is the way back to the
 * table. A changed flag links the two: typing sets it, saving the shown part clears it, and
 * switching parts or closing looks at it first. The second dialog is a checklist that returns the
 * chosen part codes as one comma-terminated string.
 */
#include "content/forms/frmkopregels.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "content/bestek_content.h"
#include "content/header_lines.h"
#include "platform/rtf/qt_document.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/widgets/rich_text_view.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

namespace {

constexpr const char* title = "Kopregels";

} // namespace

// The editor and its change signal must exist before `initcbm` runs, because that call ends by
// loading the first part into the editor.
frmkopregels::frmkopregels(xbase::session& s, document_host& host, locals& l,
                           bestek_content& bestek, QWidget* parent)
    : QDialog(parent), s_(s), host_(host), l_(l), bestek_(bestek)
{
    setWindowTitle(title);
    setModal(true);
    setStyleSheet("QDialog { background: white; }");
    auto* layout = new QVBoxLayout(this);
    cbm = new QToolBar(this);
    layout->addWidget(cbm);
    rtfkopregels = new QTextEdit(this);
    rtfkopregels->setCurrentFont(QFont("Arial", 9));
    rtfkopregels->setAcceptRichText(true);
    layout->addWidget(rtfkopregels);
    // Filling the editor from the table also fires `textChanged`; `loading_` keeps that from
    // counting as an edit by the user.
    connect(rtfkopregels, &QTextEdit::textChanged, this, [this] {
        if (!loading_) changed_ = true;
    });
    choose_parts = [this] { return frmkopregelskopieren::ask(header_parts(doc(), true), this); };
    initcbm();
    resize(640, 300);
}

xbase::table& frmkopregels::doc()
{
    return s_.get(host_.name());
}

// The result lacks the two-character prefix; callers put "00" or "03" in front before using it as
// a key in the table.
std::string frmkopregels::header_key(const std::string& part)
{
    std::string key, caption;
    bestek_.kopregelcode(part, key, caption);
    return key;
}

void frmkopregels::initcbm()
{
    const auto item = [this](const char* caption, bool tip, auto slot) {
        QAction* a = cbm->addAction(QString::fromUtf8(caption));
        if (!tip) a->setToolTip({});
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item("Sluiten", false, [this] { sluiten(); });
    item("Bewaren", true, [this] { schrijven(); });
    cbm->addSeparator();
    item("Kopiëren", true, [this] { kopieren(); });
    item("Plakken", true, [this] { plakken(); });
    cbm->addSeparator();
    besteksdeel = new QToolButton(cbm);
    besteksdeel->setText("Besteksdeel");
    besteksdeel->setToolTip("Besteksdeel");
    besteksdeel->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(besteksdeel);
    besteksdeel->setMenu(menu);
    // A widget in a toolbar is shown or hidden through the action that `addWidget` returns, so
    // that action is kept for the ADMI case below.
    QAction* holder = cbm->addWidget(besteksdeel);
    const auto entry = [this, menu](const std::string& part, const std::string& name) {
        QAction* a = menu->addAction(QString::fromStdString(name));
        a->setData(QString::fromStdString(part));
        // `part` and `name` are captured by value: the strings they refer to are gone by the time
        // the menu entry is clicked.
        connect(a, &QAction::triggered, this, [this, part, name] { zetdeel(part, name); });
    };
    // In ADMI mode there is one part, so the menu button is hidden, "03" is loaded at once and the
    // copy command is not added.
    if (l_.fold_mode == "ADMI") {
        entry("03", "Administratie");
        holder->setVisible(false);
        zetdeel("03", "Administratie");
        return;
    }
    entry("00", "Gehele bestek");
    menu->addSeparator();
    for (const header_part& p : header_parts(doc(), false))
        entry(p.code, p.name);
    entry("39", "Inschrijvingsstaat");
    if (l_.isvgplan) {
        menu->addSeparator();
        entry("42", "Kennisgevingsformulier");
        entry("44", "Veiligheids- en gezondheidsplan");
        entry("46", "Veiligheids- en gezondheidsdossier");
    }
    if (l_.isregistratie) {
        menu->addSeparator();
        entry("60", "Registratieformulieren");
    }
    zetdeel("00", "Gehele bestek");
    cbm->addSeparator();
    kopierennaar_item = item("Kopiëren naar...", true, [this] { kopierennaar(); });
}

// Switching parts saves pending edits without asking whether to keep them. The key is built from
// the mode's prefix and the part's own key, and later saves without an argument go to it.
void frmkopregels::zetdeel(const std::string& part, const std::string& name)
{
    // Must come before `key_` is reassigned, or the old part's text would be written under the new
    // part's key.
    if (changed_) schrijven();
    besteksdeel->setText(QString::fromStdString(name));
    setWindowTitle(QString::fromStdString("Koptekst - " + name));
    const std::string prefix = l_.fold_mode == "ADMI" ? "03" : "00";
    key_ = prefix + header_key(part);
    const xbase::position_guard keep(doc());
    load(header_text(doc(), key_));
    changed_ = false;
}

void frmkopregels::load(const std::string& text)
{
    loading_ = true;
    rtfkopregels->clear();
    // Stored text may be RTF or plain. Plain text is shown as it is, but becomes RTF at the next
    // save, since `rich_text` always writes RTF.
    if (rtf::is_rtf(text))
        ui::show_document(*rtfkopregels, rtf::to_qt_document(rtf::read(text)));
    else
        rtfkopregels->setPlainText(QString::fromStdString(text));
    loading_ = false;
}

std::string frmkopregels::rich_text() const
{
    return rtf::write(rtf::from_qt_document(*rtfkopregels->document()));
}

// Writes what the editor shows now, saved or not, under `key`; an empty key means the shown part.
// Copying to other parts uses the same method with their keys.
void frmkopregels::schrijven(std::string key)
{
    if (key.empty()) key = key_;
    xbase::table& t = doc();
    const xbase::position_guard keep(t);
    // For this key the user may have the headers of the separate parts removed first. Any answer
    // but "J" leaves them alone, and the text is written either way.
    if (key == "0020010000" &&
        xakkoord("Wilt u kopregels die zijn ingevoerd bij\rde aparte besteksdelen overschrijven?",
                 title, 36) == "J")
        remove_part_headers(t);
    write_header(t, key, rich_text());
    host_.set_ischanged(true);
    // Writing to another part's key does not save the shown part, so its edits stay marked as
    // pending.
    if (key == key_) changed_ = false;
}

void frmkopregels::sluiten()
{
    reject();
}

// The close button comes here through `sluiten`, and Escape reaches it through Qt, so each asks
// the same question. Answering no discards the edits; the dialog closes in both cases.
void frmkopregels::reject()
{
    if (changed_ &&
        xakkoord("De kopregels zijn gewijzigd.\rWilt u de wijzigingen bewaren?", title, 36) == "J")
        schrijven();
    changed_ = false;
    QDialog::reject();
}

// Puts the whole text on the clipboard as RTF source, not just the selection; `plakken` recognises
// it by its RTF form.
void frmkopregels::kopieren()
{
    ui::clipboard::set_text(rich_text());
}

// Replaces the entire editor content instead of inserting at the cursor. Nothing reaches the table
// until the next save.
void frmkopregels::plakken()
{
    const std::string text = ui::clipboard::plain_text();
    if (rtf::is_rtf(text))
        ui::show_document(*rtfkopregels, rtf::to_qt_document(rtf::read(text)));
    else
        rtfkopregels->setPlainText(QString::fromStdString(text));
    changed_ = true;
}

void frmkopregels::kopierennaar()
{
    std::string codes = choose_parts ? choose_parts() : std::string();
    if (codes.empty()) return;
    // Copying leaves the shown part's own changed state as it was.
    const bool was_changed = changed_;
    // Drops the closing comma that `answer` adds. Any other function put in `choose_parts` must
    // end its list the same way, or its last code loses a character.
    codes.pop_back();
    std::size_t from = 0;
    // With "05,10" the first pass takes "05" and moves to 3; the second finds no comma, so `min`
    // gives 5, takes "10" and moves to 6, which ends the loop.
    while (from <= codes.size()) {
        const std::size_t comma = std::min(codes.find(',', from), codes.size());
        const std::string part = text::alltrim(codes.substr(from, comma - from));
        if (!part.empty()) schrijven("00" + header_key(part));
        from = comma + 1;
    }
    changed_ = was_changed;
}

// --- the copier --------------------------------------------------------------------

frmkopregelskopieren::frmkopregelskopieren(const std::vector<header_part>& parts, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Kopregels kopiëren");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Kopregels kopiëren naar:", this));
    olelist = new QTreeWidget(this);
    olelist->setColumnCount(1);
    olelist->setHeaderLabels({"Besteksdelen"});
    olelist->setRootIsDecorated(false);
    // Every part starts checked, so pressing OK straight away copies to all of them. The code
    // travels in the item's user data, apart from the visible name.
    for (const header_part& p : parts) {
        auto* i = new QTreeWidgetItem(olelist, {QString::fromStdString(p.name)});
        i->setData(0, Qt::UserRole, QString::fromStdString(p.code));
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(0, Qt::Checked);
    }
    connect(olelist, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem* i, int) {
        i->setCheckState(0, i->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    olelist->installEventFilter(this);
    layout->addWidget(olelist);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Annuleren", this);
    ok->setDefault(true);
    // `retvalue` has to be filled before `accept`, as `ask` reads it once `exec` returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        retvalue = answer();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setformfont(*this);
    resize(320, 360);
    setbuttons(*this, {cancel, ok});
}

// Checked parts "05" and "10" give "05,10,". With nothing checked the result is empty, which the
// caller treats like a cancel.
std::string frmkopregelskopieren::answer() const
{
    std::string out;
    for (int n = 0; n < olelist->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* i = olelist->topLevelItem(n);
        if (i->checkState(0) == Qt::Checked)
            out += i->data(0, Qt::UserRole).toString().toStdString() + ",";
    }
    return out;
}

// Handles Enter, Return and Escape while the list has the focus; returning true keeps the tree
// from processing the key as well.
bool frmkopregelskopieren::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == olelist && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            retvalue = answer();
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::string frmkopregelskopieren::ask(const std::vector<header_part>& parts, QWidget* parent)
{
    frmkopregelskopieren d(parts, parent);
    return d.exec() == QDialog::Accepted ? d.retvalue : std::string();
}

} // namespace tarnok
