/*
 * Edits a multi-line text in a small modal window that stays on top, and returns it as a string.
 * The constructor fills the editor, places the caret and types the first key; `vraag` then blocks
 * until the window closes. `result_` starts as the opening text and is replaced only by `sluiten`,
 * so leaving with Escape or the close button returns that text unchanged.
 */
#include "admin/forms/frmmemoweekrapport.h"

#include "admin/forms/form_icons.h"
#include "app/dialogs/dialog_setup.h"
#include "platform/widgets/memo_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarnok {

namespace {

} // namespace

frmmemoweekrapport::frmmemoweekrapport(const std::string& text, const std::string& caption,
                                       int caret, int key, QWidget* parent)
    : QDialog(parent), result_(text)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QString::fromStdString(caption));
    if (QWidget* main = QApplication::activeWindow()) setWindowIcon(main->windowIcon());
    setMinimumSize(50, 50);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mnuSluiten = bar->addAction(admin_form_icon("kelm_sluiten.bmp"), "Sluiten");
    mnuSluiten->setObjectName("mnuSluiten");
    mnuSluiten->setShortcut(QKeySequence("Ctrl+S"));
    mnuSluiten->setToolTip("Sluiten (Ctrl+S)");
    bar->addSeparator();
    mnuKopieren = bar->addAction(admin_form_icon("kelm_editcopy.bmp"), "Kopiëren");
    mnuKopieren->setObjectName("mnuKopieren");
    mnuPlakken = bar->addAction(admin_form_icon("kelm_editpaste.bmp"), "Plakken");
    mnuPlakken->setObjectName("mnuPlakken");
    connect(mnuSluiten, &QAction::triggered, this, [this] { sluiten(); });
    connect(mnuKopieren, &QAction::triggered, this, [this] { kopieren(); });
    connect(mnuPlakken, &QAction::triggered, this, [this] { plakken(); });
    layout->addWidget(bar);
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(txtMemo);
    setformfont(*this);
    // The size comes from the dialog's own font, so this has to follow `setformfont`.
    txtMemo->setFont(QFont("Arial", font().pointSize()));
    QString shown = QString::fromStdString(text);
    // A line break becomes one character before the caret is placed: "ab\r\ncd" counts 5
    // positions, so a caret of 9 is held at 5.
    shown.replace("\r\n", "\n");
    txtMemo->setPlainText(shown);
    QTextCursor c = txtMemo->textCursor();
    c.setPosition(std::clamp(caret, 0, int(shown.size())));
    txtMemo->setTextCursor(c);
    // Typed after the caret is set, so it lands at that spot. `result_` does not contain it until
    // `sluiten` runs.
    if (key != 0 && key != 13) txtMemo->insertPlainText(QString(QChar(key)));
    resize(420, 260);
}

std::string frmmemoweekrapport::vraag()
{
    exec();
    return result_;
}

void frmmemoweekrapport::sluiten()
{
    result_ = ui::memo_text(*txtMemo);
    accept();
}

void frmmemoweekrapport::kopieren()
{
    // Qt returns the line breaks of a selection as paragraph separators; they become "\r\n" on the
    // clipboard.
    QApplication::clipboard()->setText(
        txtMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n"));
}

void frmmemoweekrapport::plakken()
{
    txtMemo->insertPlainText(QApplication::clipboard()->text());
}

} // namespace tarnok
