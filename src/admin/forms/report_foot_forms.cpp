/*
 * Runs two modal dialogs that each offer a choice between a standard text and an own text for the
 * foot of a report. zetdeel loads the controls from the table and clears gewijzigd, editing sets
 * it, and schrijven writes the controls back and clears it again. Escape, the window's close
 * button and the toolbar's "Sluiten" all end in sluiten, which asks about saving when gewijzigd is
 * set. Without a table a dialog opens with no toolbar, and its zetdeel and schrijven return at
 * once.
 */
#include "admin/forms/report_foot_forms.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "platform/rtf/qt_document.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/strings.h"
#include "platform/widgets/rich_text_view.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// The dialog's toolbar; each button runs its operation.
template <class Dialog> QToolBar* make_toolbar(Dialog& d)
{
    auto* bar = new QToolBar("Toolbar", &d);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [&](const char* name, const char* caption, const char* icon,
                         void (Dialog::*op)()) {
        QAction* a = bar->addAction(QIcon(QString(":/icons/") + icon), caption);
        a->setObjectName(name);
        // `op` is captured by value, since it is a parameter of `add` and gone by the time the
        // button is clicked. `d` may be a reference, because the connection ends with the dialog.
        QObject::connect(a, &QAction::triggered, &d, [&d, op] { (d.*op)(); });
        return a;
    };
    d.mnuSluiten = add("mnuSluiten", "Sluiten", "kelm_sluiten.bmp", &Dialog::sluiten);
    d.mnuOpslaan = add("mnuOpslaan", "Bewaren", "kelm_filesave.bmp", &Dialog::schrijven);
    bar->addSeparator();
    d.mnuKopieren = add("mnuKopieren", "Kopiëren", "kelm_editcopy.bmp", &Dialog::kopieren);
    d.mnuPlakken = add("mnuPlakken", "Plakken", "kelm_editpaste.bmp", &Dialog::plakken);
    return bar;
}

void dialog_frame(QDialog& d)
{
    d.setModal(true);
    d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
    d.setWindowIcon(QIcon(":/icons/Z&P_Tarnok_Document16.ico"));
}

// The shared question at closing; true: save.
bool ask_save(const char* what, const char* title)
{
    return xakkoord(std::string(what) + "\r\nWilt u de wijzigingen bewaren?", title, 36) == "J";
}

} // namespace

frmvoetregelsadmi::frmvoetregelsadmi(xbase::table* document, QWidget* parent)
    : QDialog(parent), document_(document)
{
    dialog_frame(*this);
    setWindowTitle("Voettekst - ");
    auto* layout = new QVBoxLayout(this);
    if (document_) {
        toolbar = make_toolbar(*this);
        layout->setMenuBar(toolbar);
    }
    opt1 = new QRadioButton("Voettekst bestaat uit de parafen van de ondertekenaars (zie "
                            "Eigenschappen van de Administratie)",
                            this);
    opt2 = new QRadioButton("Voettekst bestaat uit de volgende regels:", this);
    auto* group = new QButtonGroup(this);
    group->addButton(opt1, 1);
    group->addButton(opt2, 2);
    opt2->setChecked(true);
    layout->addWidget(opt1);
    layout->addWidget(opt2);
    for (int n = 0; n < 3; ++n) {
        txtRegel[n] = new QLineEdit(this);
        txtRegel[n]->setObjectName(QString("txtRegel%1").arg(n + 1));
        txtRegel[n]->setMaxLength(200);
        layout->addWidget(txtRegel[n]);
        // Neither textEdited nor idClicked below fires for setText or setChecked, so zetdeel can
        // fill the controls without marking a change.
        connect(txtRegel[n], &QLineEdit::textEdited, this, [this] { gewijzigd = true; });
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        gewijzigd = true;
        enable_lines();
        if (id == 2) txtRegel[0]->setFocus();
    });
    setformfont(*this);
    resize(560, 170);
    if (document_) zetdeel("Administratie");
    enable_lines();
}

void frmvoetregelsadmi::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Entries are still null if a resize comes before the lines exist. With a width of 560 and
    // margins of 9 a line gets 560 - 8 - 18 = 534; the max keeps a narrow window from giving a
    // negative width.
    for (QLineEdit* l : txtRegel)
        if (l) l->setFixedWidth(std::max(0, width() - 8 - 2 * layout()->contentsMargins().left()));
}

void frmvoetregelsadmi::enable_lines()
{
    for (QLineEdit* l : txtRegel)
        l->setEnabled(opt2->isChecked());
}

footer_lines frmvoetregelsadmi::current() const
{
    footer_lines f;
    f.option = opt1->isChecked() ? 1 : 2;
    for (int n = 0; n < 3; ++n)
        f.lines[n] = txtRegel[n]->text().toStdString();
    return f;
}

void frmvoetregelsadmi::zetdeel(const std::string& name)
{
    if (!document_) return;
    // Pending edits are stored before the new values are read, else loading would overwrite them
    // in the controls.
    if (gewijzigd) schrijven();
    setWindowTitle(QString::fromStdString("Voettekst - " + name));
    const footer_lines f = read_footer_lines(*document_);
    (f.option == 1 ? opt1 : opt2)->setChecked(true);
    for (int n = 0; n < 3; ++n)
        txtRegel[n]->setText(QString::fromStdString(f.lines[n]));
    enable_lines();
    gewijzigd = false;
}

void frmvoetregelsadmi::schrijven()
{
    if (!document_) return;
    write_footer_lines(*document_, current());
    gewijzigd = false;
    saved = true;
}

void frmvoetregelsadmi::kopieren()
{
    QApplication::clipboard()->setText(QString::fromStdString(footer_clipboard_text(current())));
}

void frmvoetregelsadmi::plakken()
{
    footer_lines f = current();
    paste_footer_lines(f, QApplication::clipboard()->text().toStdString());
    // setText does not send textEdited, so the flag is set by hand below. It also cuts a line at
    // its maximum length of 200.
    for (int n = 0; n < 3; ++n)
        txtRegel[n]->setText(QString::fromStdString(f.lines[n]));
    // Pasted lines are a change like typed ones.
    gewijzigd = true;
}

void frmvoetregelsadmi::sluiten()
{
    if (gewijzigd && ask_save("De voettekst is gewijzigd.", "Voettekst")) schrijven();
    // done is called directly, because reject is overridden to call sluiten and would come back
    // here without end.
    done(QDialog::Rejected);
}

frmondertekeningadmi::frmondertekeningadmi(xbase::table* admi, QWidget* parent)
    : QDialog(parent), admi_(admi)
{
    dialog_frame(*this);
    setWindowTitle("Ondertekening - ");
    auto* layout = new QVBoxLayout(this);
    if (admi_) {
        toolbar = make_toolbar(*this);
        layout->setMenuBar(toolbar);
    }
    opt1 = new QRadioButton("Standaard ondertekening", this);
    opt2 = new QRadioButton("Ondertekening bestaat uit de volgende regels:", this);
    auto* group = new QButtonGroup(this);
    group->addButton(opt1, 1);
    group->addButton(opt2, 2);
    opt1->setChecked(true);
    txtOndertekening = new QTextEdit(this);
    txtOndertekening->setObjectName("txtOndertekening");
    txtOndertekening->setFont(QFont("Arial", 8));
    // A Tab typed in the text is a tab character.
    txtOndertekening->setTabChangesFocus(false);
    layout->addWidget(opt1);
    layout->addWidget(opt2);
    layout->addWidget(txtOndertekening);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        gewijzigd = true;
        if (id == 2) txtOndertekening->setFocus();
    });
    // Unlike textEdited, textChanged also fires when the program sets the text. New text therefore
    // selects opt2 and marks a change, which standaard and plakken rely on and zetdeel has to
    // undo.
    connect(txtOndertekening, &QTextEdit::textChanged, this, [this] {
        opt2->setChecked(true);
        gewijzigd = true;
    });
    setformfont(*this);
    resize(560, 420);
    if (admi_) zetdeel("Administratie");
}

// Puts the standard text in the editor as an own text: through textChanged opt2 is checked and
// gewijzigd set, but nothing is stored before schrijven.
void frmondertekeningadmi::standaard()
{
    txtOndertekening->setPlainText(
        QString::fromStdString(text::strtran(standard_signature_text(), "\r", "\n")));
}

void frmondertekeningadmi::zetdeel(const std::string& name)
{
    if (!admi_) return;
    setWindowTitle(QString::fromStdString("Ondertekening - " + name));
    // The text is loaded first, the option and the flag after it, because filling the editor fires
    // textChanged. In another order a record with option 1 would open with opt2 checked, or count
    // as changed.
    const signature_block b = read_signature(*admi_);
    if (rtf::is_rtf(b.text)) {
        ui::show_document(*txtOndertekening, rtf::to_qt_document(rtf::read(b.text)));
    } else {
        // The pair \r\n goes first: "a\r\nb\rc" becomes three lines, where replacing \r first
        // would turn the pair into two breaks and leave an empty line.
        txtOndertekening->setPlainText(QString::fromStdString(
            text::strtran(text::strtran(b.text, "\r\n", "\n"), "\r", "\n")));
    }
    (b.option == 2 ? opt2 : opt1)->setChecked(true);
    if (b.option == 2) txtOndertekening->setFocus();
    gewijzigd = false;
}

void frmondertekeningadmi::schrijven()
{
    if (!admi_) return;
    signature_block b;
    b.option = opt2->isChecked() ? 2 : 1;
    // The text is stored as RTF even when it was read as plain text, and also with option 1, so an
    // own text is kept while the standard one is chosen.
    b.text = rtf::write(rtf::from_qt_document(*txtOndertekening->document()));
    write_signature(*admi_, b);
    gewijzigd = false;
    saved = true;
}

void frmondertekeningadmi::kopieren()
{
    QApplication::clipboard()->setText(
        QString::fromStdString(text::rtrim(txtOndertekening->toPlainText().toStdString())));
}

void frmondertekeningadmi::plakken()
{
    // Replaces the whole text, not just a selection, and drops any formatting on the clipboard.
    txtOndertekening->setPlainText(QApplication::clipboard()->text());
}

void frmondertekeningadmi::sluiten()
{
    if (gewijzigd && ask_save("De ondertekening is gewijzigd.", "Ondertekening")) schrijven();
    done(QDialog::Rejected);
}

} // namespace tarnok
