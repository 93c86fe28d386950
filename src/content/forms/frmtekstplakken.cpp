/*
 * Offers one text in two forms, rich or plain, and previews the form that is chosen. The radio
 * button for rich text decides both: `answer` and `preview` read its state, so the preview shows
 * the form OK will give. `vraag` runs the dialog and returns what OK stored in `retvalue`.
 */
#include "content/forms/frmtekstplakken.h"

#include "app/dialogs/dialog_setup.h"
#include "platform/rtf/qt_document.h"
#include "platform/rtf/reader.h"
#include "platform/widgets/rich_text_view.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarnok {

frmtekstplakken::frmtekstplakken(std::string text, bool formatted, QWidget* parent)
    : QDialog(parent), text_(std::move(text))
{
    setWindowTitle("Plakken");
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Plakken als:", this));
    auto* group = new QGroupBox(this);
    auto* options = new QVBoxLayout(group);
    optopgemaakt = new QRadioButton("opgemaakte tekst", group);
    optplat = new QRadioButton("niet-opgemaakte tekst", group);
    options->addWidget(optopgemaakt);
    options->addWidget(optplat);
    layout->addWidget(group);
    rtfplakken = new QTextEdit(this);
    rtfplakken->installEventFilter(this);
    layout->addWidget(rtfplakken);
    cmdok = new QPushButton("OK", this);
    cmdannuleren = new QPushButton("Annuleren", this);
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        retvalue = answer();
        accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Without formatting the rich option is disabled and, as plain is checked next, the plain text
    // is the only answer OK can give.
    optopgemaakt->setEnabled(formatted);
    optplat->setChecked(true);
    // One connection serves both buttons: they exclude each other, so a switch either way toggles
    // this one. Nothing has toggled it yet, hence the explicit first `preview`.
    connect(optopgemaakt, &QRadioButton::toggled, this, [this] { preview(); });
    preview();
    setformfont(*this);
    adjustSize();
    setbuttons(*this, {cmdannuleren, cmdok});
}

std::string frmtekstplakken::answer() const
{
    return optopgemaakt->isChecked() ? text_ : rtf::rtf2tekst(text_);
}

void frmtekstplakken::preview()
{
    rtfplakken->clear();
    rtfplakken->setCurrentFont(QFont("Arial", 9));
    if (optopgemaakt->isChecked()) {
        ui::show_document(*rtfplakken, rtf::to_qt_document(rtf::read(text_)));
    } else {
        rtfplakken->setPlainText(QString::fromStdString(rtf::rtf2tekst(text_)));
    }
    // Black is put on the whole text through a selection, overriding colours the rich text brings.
    // `textCursor` returns a copy, so the cleared cursor has to be set back or the text stays
    // highlighted.
    rtfplakken->selectAll();
    rtfplakken->setTextColor(Qt::black);
    QTextCursor c = rtfplakken->textCursor();
    c.clearSelection();
    rtfplakken->setTextCursor(c);
}

bool frmtekstplakken::eventFilter(QObject* watched, QEvent* event)
{
    // The preview takes no typing.
    if (watched == rtfplakken && event->type() == QEvent::KeyPress) return true;
    return QDialog::eventFilter(watched, event);
}

std::string frmtekstplakken::vraag()
{
    retvalue.clear();
    exec();
    return retvalue;
}

} // namespace tarnok
