#include "app/helpwindows/frmreleasenotes.h"

#include "app/dialogs/dialog_setup.h"
#include "app/helpwindows/buttons_p.h"
#include "platform/text/strings.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace tarnok {

frmreleasenotes::frmreleasenotes(const std::string& question, const std::string& notes,
                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmreleasenotes");
    setWindowTitle("Controle op updates");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (parent) setWindowIcon(parent->window()->windowIcon());

    question_ = new QLabel(QString::fromStdString(question), this);
    question_->setObjectName("question");
    question_->setTextFormat(Qt::PlainText);
    question_->setWordWrap(true);
    question_->setGeometry(10, 10, 460, 60);
    auto* heading = new QLabel("Wijzigingen:", this);
    heading->setGeometry(10, 75, 460, 18);
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName("notes");
    notes_->setReadOnly(true);
    notes_->setPlainText(QString::fromStdString(text::strtran(notes, "~~", "\n")));
    notes_->setGeometry(10, 95, 460, 190);

    ja_ = new QPushButton("Ja", this);
    ja_->setObjectName("Ja");
    nee_ = new QPushButton("Nee", this);
    nee_->setObjectName("Nee");
    connect(ja_, &QPushButton::clicked, this, [this] {
        // Not `= "J"`: GCC 12 warns of an overlap there when it optimises (-Wrestrict).
        result_.assign(1, 'J');
        accept();
    });
    connect(nee_, &QPushButton::clicked, this, &QDialog::reject);
    setformfont(*this);
    // Sized once, with their font, before they are placed at the bottom right.
    fix_size(*ja_);
    fix_size(*nee_);
    resize(480, 330);
    if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::string frmreleasenotes::vraag(const std::string& question, const std::string& notes,
                                   QWidget* parent)
{
    frmreleasenotes window(question, notes, parent);
    window.exec();
    return window.result();
}

void frmreleasenotes::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    setbuttons(*this, {nee_, ja_});
}

} // namespace tarnok
