#include "app/helpwindows/frmhulpopafstand.h"

#include "app/dialogs/dialog_setup.h"
#include "app/helpwindows/buttons_p.h"
#include "app/procedures/questions.h"
#include "platform/files/lookup.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr const char* explanation =
    "Met Hulp op afstand kan een supportmedewerker van Zandrel & Pormis"
    " meekijken op uw computer en eventueel problemen direct verhelpen.\n"
    "Nadat u op Hulp op afstand starten hebt geklikt,"
    " verschijnt een venster met daarop een id en wachtwoord.\n"
    "Het id en wachtwoord geeft u telefonisch door aan de supportmedewerker."
    " Hierna kan de supportmedewerker meekijken.";

} // namespace

frmhulpopafstand::frmhulpopafstand(fs::path program_folder, QWidget* parent)
    : QDialog(parent), program_folder_(std::move(program_folder))
{
    setObjectName("frmhulpopafstand");
    setWindowTitle("Hulp op afstand");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (parent) setWindowIcon(parent->window()->windowIcon());

    auto* text = new QPlainTextEdit(this);
    text->setObjectName("uitleg");
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setPlainText(explanation);
    text->setGeometry(10, 10, 440, 130);

    start_ = new QPushButton("Hulp op afstand starten", this);
    start_->setObjectName("starten");
    cancel_ = new QPushButton("Annuleren", this);
    cancel_->setObjectName("Annuleren");
    // Escape is the dialog's reject, which "Annuleren" is too.
    connect(start_, &QPushButton::clicked, this, [this] { starten(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setformfont(*this);
    // Sized once, with their font, before they are placed at the bottom right.
    fix_size(*start_);
    fix_size(*cancel_);
    resize(460, 185);
    if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmhulpopafstand::starten()
{
    const fs::path tool = files::resolve_nocase(program_folder_ / "Support.exe");
    std::error_code ec;
    const bool started = fs::is_regular_file(tool, ec) &&
                         QProcess::startDetached(QString::fromStdString(tool.string()), {},
                                                 QString::fromStdString(program_folder_.string()));
    accept();
    // Told, or the user waits for an id and password that never come.
    if (!started)
        xakkoord("Hulp op afstand kan niet worden gestart:\r" + tool.string(), "Hulp op afstand",
                 48);
}

void frmhulpopafstand::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    setbuttons(*this, {cancel_, start_});
}

} // namespace tarnok
