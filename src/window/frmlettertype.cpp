/*
 * Lets the user choose a document's font, size and code page, and writes the choice into every
 * text row it applies to. The constructor fills the controls from the window's settings and the
 * table's code-page mark; changes after that touch only the controls, the samples and a pending
 * code page. Nothing reaches the document until ok(), which updates the window, sheet and screen
 * manager first and then reformats the rows with those new values. Cancelling therefore has
 * nothing to undo.
 */
#include "window/frmlettertype.h"

#include "app/windows/list_controls.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "grid/document_window.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarnok {

namespace {

// The code-page marks of xBase tables (header byte 29) and their Windows code pages.
constexpr std::pair<std::uint8_t, int> marks[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x64, 852},  {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},  {0x7D, 1255},
    {0x7E, 1256}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
};

// Returns no value on cancel, so the caller can tell that apart from a chosen page. A current page
// that isn't in the table, such as 0, starts the list at its first entry, 437. The list can't be
// typed in, so the text converts to a number.
std::optional<int> picker(QWidget* parent, int current)
{
    QStringList pages;
    int at = 0;
    for (const auto& [mark, page] : marks) {
        if (page == current) at = int(pages.size());
        pages << QString::number(page);
    }
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent, "CodePage", "CodePage:", pages, at, false, &ok);
    if (!ok) return std::nullopt;
    return chosen.toInt();
}

} // namespace

// Gives 0 for a mark that isn't in the table; mark 0x03 gives 1252.
int code_page_number(std::uint8_t mark)
{
    for (const auto& [m, page] : marks)
        if (m == mark) return page;
    return 0;
}

// The inverse of code_page_number(), which works because no page occurs twice in the table. Page 0
// isn't listed and gives mark 0, and that is how a removed code page gets written.
std::uint8_t code_page_mark(int code_page)
{
    for (const auto& [m, page] : marks)
        if (page == code_page) return m;
    return 0;
}

// Sets the starting values before connecting the signals, so filling the controls doesn't run the
// handlers. That is why font_changed() and show_samples() are called directly here.
frmlettertype::frmlettertype(frmbestek& window, bool codepage_activated, QWidget* parent)
    : QDialog(parent), window_(window)
{
    setWindowTitle("Lettertype");
    fontname = new cbofontname(this);
    fontname->setMaxVisibleItems(8);
    fontsize = new cbofontsize(this);
    fontsize23 = new cbofontsize(this);
    lblVoorbeeld1 = new QLabel("Voorbeeld", this);
    lblVoorbeeld2 = new QLabel("Voorbeeld", this);
    auto* lbl23 = new QLabel("Lettergrootte deel 2.2:", this);
    auto* lblCodePage = new QLabel("CodePage:", this);
    txtCodePage2 = new QLineEdit(this);
    txtCodePage2->setReadOnly(true);
    txtCodePage = new QLineEdit(this);
    txtCodePage->setEnabled(false);
    cmdLookUpCodePage = new QPushButton("...", this);
    cmdVerwijder = new QPushButton("Verwijder codepage", this);
    cmdAkkoord = new QPushButton("OK", this);
    cmdAnnuleer1 = new QPushButton("Annuleren", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Lettertype:", this), 0, 0);
    grid->addWidget(fontname, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Lettergrootte:", this), 1, 0);
    grid->addWidget(fontsize, 1, 1);
    grid->addWidget(lbl23, 2, 0);
    grid->addWidget(fontsize23, 2, 1);
    grid->addWidget(lblVoorbeeld1, 3, 0, 1, 3);
    grid->addWidget(lblVoorbeeld2, 4, 0, 1, 3);
    grid->addWidget(lblCodePage, 5, 0);
    grid->addWidget(txtCodePage2, 5, 1);
    grid->addWidget(cmdLookUpCodePage, 5, 2);
    grid->addWidget(txtCodePage, 6, 1);
    grid->addWidget(cmdVerwijder, 6, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAkkoord);
    buttons->addWidget(cmdAnnuleer1);
    grid->addLayout(buttons, 7, 0, 1, 3);
    // The separate size for part 2.2 stays out of sight with its sample; ok() gives both sizes the
    // value of the visible list.
    for (QWidget* w : {static_cast<QWidget*>(lbl23), static_cast<QWidget*>(fontsize23),
                       static_cast<QWidget*>(lblVoorbeeld2)})
        w->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(lblCodePage), static_cast<QWidget*>(txtCodePage2),
          static_cast<QWidget*>(txtCodePage), static_cast<QWidget*>(cmdLookUpCodePage),
          static_cast<QWidget*>(cmdVerwijder)})
        w->setVisible(codepage_activated);
    cmdAnnuleer1->setShortcut(Qt::Key_Escape);
    cmdAkkoord->setDefault(true);

    const tarnok::locals& l = window.window_locals();
    // The document's face may be a Windows name the drawing layer maps: it is listed too.
    const QString face = QString::fromStdString(window.fontname());
    // MatchFixedString ignores case, so "arial" finds "Arial" and no second entry is added. After
    // the insertion the lookup that follows can't fail.
    if (fontname->findText(face, Qt::MatchFixedString) < 0) fontname->insertItem(0, face);
    fontname->setCurrentIndex(fontname->findText(face, Qt::MatchFixedString));
    // Has to come before the sizes are set, because it fills the size lists for the chosen font.
    font_changed();
    fontsize->setCurrentText(QString::number(l.fontsizeoverig));
    fontsize23->setCurrentText(QString::number(l.fontsize23));
    const xbase::table& t = window.session().select(window.name());
    const int page = code_page_number(t.code_page());
    txtCodePage2->setText(QString::number(page));
    txtCodePage->setText(QString("(codepage %1)").arg(page));
    show_samples();
    // A replaceable function, so another way of choosing can be put in place of the standard list
    // dialog.
    choose_code_page = [this](int current) { return picker(this, current); };

    connect(fontname, &QComboBox::currentTextChanged, this, [this] { font_changed(); });
    connect(fontsize, &QComboBox::currentTextChanged, this, [this] { show_samples(); });
    connect(fontsize23, &QComboBox::currentTextChanged, this, [this] { show_samples(); });
    connect(cmdLookUpCodePage, &QPushButton::clicked, this, [this] { lookup_code_page(); });
    connect(cmdVerwijder, &QPushButton::clicked, this, [this] { verwijder_code_page(); });
    connect(cmdAkkoord, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdAnnuleer1, &QPushButton::clicked, this, [this] { reject(); });
}

// Refilling the lists can change their current text, so both sizes are read first and put back
// afterwards. On the first call from the constructor they may still be empty, and then there is
// nothing to restore.
void frmlettertype::font_changed()
{
    const QString size = fontsize->currentText(), size23 = fontsize23->currentText();
    fontsize->filllist(fontname->currentText());
    fontsize23->filllist(fontname->currentText());
    if (!size.isEmpty()) fontsize->setCurrentText(size);
    if (!size23.isEmpty()) fontsize23->setCurrentText(size23);
    show_samples();
}

void frmlettertype::show_samples()
{
    QFont f(fontname->currentText());
    // An empty or unreadable size converts to 0, which QFont doesn't accept as a point size, so
    // the sample is drawn at 1 point or more.
    f.setPointSizeF(std::max(1.0, fontsize->currentText().toDouble()));
    lblVoorbeeld1->setFont(f);
    f.setPointSizeF(std::max(1.0, fontsize23->currentText().toDouble()));
    lblVoorbeeld2->setFont(f);
}

void frmlettertype::lookup_code_page()
{
    const int current = txtCodePage2->text().toInt();
    const std::optional<int> chosen = choose_code_page ? choose_code_page(current) : std::nullopt;
    // Cancelling or choosing the page already shown leaves the pending value as it was, so ok()
    // doesn't mark the table without need.
    if (!chosen || *chosen == current) return;
    new_code_page_ = *chosen;
    txtCodePage2->setText(QString::number(*chosen));
}

void frmlettertype::verwijder_code_page()
{
    // A pending 0 is something else than no pending value: ok() sees that a value is set and
    // writes mark 0 to the table.
    new_code_page_ = 0;
    txtCodePage2->setText("0");
}

// Settings go first, because the row loop reads the sizes from the locals and the refresh at the
// end draws with the new row height.
void frmlettertype::ok()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string name = fontname->currentText().toStdString();
    const double size = fontsize->currentText().toDouble();
    tarnok::locals& l = window_.window_locals();
    sheet* grid = window_.grid_sheet();
    window_.set_fontname(name);
    if (grid) grid->printex(21, name);
    l.fontsizeoverig = size;
    l.fontsize23 = size;
    window_.set_fontsize(size);
    if (grid) grid->printex(22, size);
    // The row height is measured once and given to the screen manager, the sheet and the window,
    // which have to agree on it. The size is cut to whole points for this: 10.5 is measured as 10.
    const int row =
        QFontMetrics(QFont(QString::fromStdString(name), static_cast<int>(size))).height();
    if (schermmanager* scm = window_.grid_scm()) scm->standaardhoogte = row;
    if (grid) grid->ypixeltorow = row;
    window_.ypixeltorow = row;

    xbase::table& t = window_.session().select(window_.name());
    const long before = t.recno();
    if (rtfedit* line = window_.grid_rtfedit()) {
        // Text still being edited is written to its row before the loop, otherwise the loop would
        // reformat the old text.
        line->flush();
        line->recno = 0; // every line is formatted anew in the new font
    }
    rtf::rich_edit edit;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = text::alltrim(t.get("bestekdeel").as_string());
        // Parts below "05" are skipped, except rows of part "00" whose `indicatief` starts with
        // "20". So "00" with "201" is reformatted, "00" with "101" and part "03" are not.
        const bool header = part == "00" && text::left(t.get("indicatief").as_string(), 2) == "20";
        if (part < "05" && !header) continue;
        const std::string rtf = t.get("tekstrtf").as_string();
        // The five characters `{\rtf` tell rich text from plain text. Either way the row is stored
        // as rich text afterwards.
        if (text::left(rtf, 5) == "{\\rtf")
            edit.set_rtf(rtf);
        else
            edit.set_text(rtf);
        // Font and size apply to the selection, so the whole text is selected first. Part "23"
        // takes its own size field, the other parts the general one.
        edit.select(0, edit.length());
        edit.set_sel_font(name);
        edit.set_sel_points(part == "23" ? l.fontsize23 : l.fontsizeoverig);
        t.set("tekstrtf", xbase::value(edit.rtf()));
    }
    if (new_code_page_) {
        t.mark_code_page(code_page_mark(*new_code_page_));
        t.set_order(document::tag_zp1);
    }
    // The loop ended at eof, so the row is restored before the refresh, and once more after it
    // because the refresh may move the table. A number past the last record, as at eof, is not
    // restored.
    if (before > 0 && before <= t.reccount()) t.go(before);
    window_.set_ischanged(true);
    window_.scm_verversen();
    if (before > 0 && before <= t.reccount()) t.go(before);
    window_.grid().zetpositie();
    // Qt keeps override cursors on a stack, so this call pairs with the one at the start of the
    // method.
    QApplication::restoreOverrideCursor();
    accept();
}

} // namespace tarnok
