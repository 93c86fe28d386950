/*
 * Shows a text in a modal window with a toolbar above a plain text box, and hands the result back
 * to the caller. Toolbar commands arrive by name in run, which calls the matching method. retvalue
 * starts as the opened text and is replaced only when saving without savetofile, so closing the
 * window gives the original back. Text is converted to LF on its way into the box and to CR LF on
 * its way out.
 */
#include "window/memo/frmmemo.h"

#include "app/dialogs/dialog_setup.h"
#include "menus/kelm.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/prompter.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolBar>

#include <fstream>

namespace tarnok {

namespace {

constexpr int bar_height = 28;

// The text box works with LF; the program's texts end their lines with CR LF or CR.
QString to_box(const std::string& text)
{
    QString s = QString::fromStdString(text);
    // The pair goes first: "a\r\nb" becomes "a\nb", while replacing the single CR first would
    // leave two line ends.
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

std::string from_box(const QString& box)
{
    QString s = box;
    // A cursor's selected text separates its lines with this character, not with LF, so copy
    // depends on this step.
    s.replace(QChar::ParagraphSeparator, '\n');
    s.replace("\n", "\r\n");
    return s.toStdString();
}

} // namespace

frmmemo::frmmemo(kelm& menus, memo_env env, const std::string& text,
                 std::optional<std::string> caption, std::optional<bool> savetofile_arg,
                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      env_(std::move(env))
{
    setModal(true);
    setMinimumSize(50, 50);
    // The text box does not exist yet, but Qt holds back the resize event of a hidden window until
    // it is shown, so resizeEvent finds both the bar and the box.
    resize(600, 400);
    initcbm(menus);

    edtMemo = new QPlainTextEdit(this);
    edtMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edtMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setWindowTitle(QString::fromStdString(caption.value_or("Tekstverwerker")));
    if (savetofile_arg) savetofile = *savetofile_arg;

    if (env_.editor_stays_open && env_.editor_stays_open()) {
        // The window is left half built here: no text, icon or translation. open_modal must check
        // may_open before showing it.
        may_open_ = false;
        return;
    }
    if (env_.document_protected && env_.document_protected()) {
        buttonopslaan->set_enabled(false);
        edtMemo->setReadOnly(true);
    }
    // Kept as it came in, so closing without saving returns the caller's own line ends,
    // unconverted.
    retvalue = text;
    edtMemo->setPlainText(to_box(text));

    if (!env_.icon.isNull()) setWindowIcon(env_.icon);
    caption_translator translate = env_.vertaal;
    if (!translate) translate = [](const std::string& s) { return s; };
    setformfont(*this, translate);
    setWindowTitle(QString::fromStdString(translate(windowTitle().toStdString())));
    edtMemo->setFont(gdi::font("Courier New", 8));
}

frmmemo::~frmmemo() = default;

void frmmemo::initcbm(kelm& menus)
{
    // The command bars want a main window; a borderless one holds the window's bar.
    bar_host_ = new QMainWindow(this);
    // A main window is always made a window of its own; this one is part of the window.
    bar_host_->setWindowFlags(Qt::Widget);
    cbm_ = std::make_unique<commandbar::manager>(
        *bar_host_, [this](const std::string& command) { run(command); });
    // The window has no menu bar: an empty one would push the toolbar out of its band.
    if (QWidget* menu = bar_host_->menuWidget()) menu->hide();
    commandbar::toolbar& bar = cbm_->add_toolbar("Toolbar", "Toolbar");
    bar.widget()->setMovable(false);
    menus.createmenubar(bar, {.name = "mnuSluiten",
                              .caption = "Sluiten",
                              .picture = "icons\\kelm_sluiten.bmp",
                              .command = "sluiten"});
    buttonopslaan = &menus.createmenubar(bar, {.name = "mnuOpslaan",
                                               .caption = "Opslaan",
                                               .picture = "icons\\kelm_filesave.bmp",
                                               .command = "opslaan",
                                               .begin_group = true});
    menus.createmenubar(bar, {.name = "mnuAfdrukken",
                              .caption = "Afdrukken",
                              .picture = "icons\\kelm_fileprint.bmp",
                              .command = "afdrukken"});
    // Made a child after it was made, it is hidden until it is shown itself.
    bar_host_->show();
}

void frmmemo::run(const std::string& command)
{
    if (command == "sluiten") sluiten();
    if (command == "opslaan") opslaan();
    if (command == "afdrukken") afdrukken();
}

std::string frmmemo::text() const
{
    return from_box(edtMemo->toPlainText());
}

void frmmemo::sluiten()
{
    done(QDialog::Rejected);
}

void frmmemo::opslaan()
{
    if (!savetofile) {
        retvalue = text();
        done(QDialog::Accepted);
        return;
    }
    ui::file_request request;
    request.mode = ui::file_request::kind::save;
    request.title = "Bewaar als";
    request.name = "*.txt";
    request.folder = env_.start_folder.string();
    const auto choice = ui::current().choose_file(request);
    if (!choice || choice->path.empty()) return;
    // Appends, so saving twice to one file puts the text in it twice. Binary mode keeps the CR LF
    // from from_box from being expanded again on Windows.
    std::ofstream out(choice->path, std::ios::binary | std::ios::app);
    out << text();
    out.close();
    // Tested after close, so it also catches an open that failed and a last flush that did not
    // reach the disk. The window stays open either way.
    if (!out)
        ui::current().ask("Het bestand " + choice->path + " kan niet worden geschreven.",
                          "Opslaan", 48);
}

void frmmemo::afdrukken()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (isVisible()) show();
    if (!env_.preview) {
        ui::current().ask(
            "Het afdrukcomponent is niet geïnstalleerd. De afdruk kan niet gemaakt worden.",
            "Afdrukken", 64);
        return;
    }
    // Takes the text as it stands in the box, unsaved edits included.
    env_.preview(windowTitle().toStdString(), text());
}

void frmmemo::copy(const std::string& type)
{
    const QString selected = edtMemo->textCursor().selectedText();
    if (selected.isEmpty()) return;
    ui::clipboard::set_text(from_box(selected));
    // "X" cuts; in a protected document it only copies.
    if (type == "X" && !edtMemo->isReadOnly()) edtMemo->textCursor().removeSelectedText();
}

void frmmemo::paste()
{
    // Needed because read-only stops the user's typing, not edits made through a cursor.
    if (edtMemo->isReadOnly()) return;
    edtMemo->textCursor().insertText(to_box(ui::clipboard::plain_text()));
}

void frmmemo::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (env_.repaint_document_windows) env_.repaint_document_windows();
}

void frmmemo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    bar_host_->setGeometry(0, 0, width(), bar_height);
    // The box gets what is left under the bar: 372 of a height of 400, and not less than 0.
    edtMemo->setGeometry(0, bar_height, width(), std::max(0, height() - bar_height));
}

std::string frmmemo::open_modal(kelm& menus, const memo_env& env, const std::string& text,
                                std::optional<std::string> caption, std::optional<bool> savetofile)
{
    frmmemo window(menus, env, text, std::move(caption), savetofile);
    if (!window.may_open()) return {};
    // Centres on the primary screen; the size set in the constructor already counts although the
    // window has not been shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.exec();
    return window.retvalue;
}

} // namespace tarnok
