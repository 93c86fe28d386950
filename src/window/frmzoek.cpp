/*
 * Builds a form with three pages, for searching, replacing and jumping, and passes what the user
 * enters to the document window, which does the work. The search text and the origin appear on two
 * pages and are kept equal, so the code reads them from the first page alone. The lists of the
 * jump page come from the window's table and are filled again when turn_to() points the form at
 * another window. window_ is not owned, so the window has to exist for as long as the form can
 * call it.
 */
#include "window/frmzoek.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "window/frmbestek.h"
#include "window/search/search_rows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarnok {

namespace {

QWidget* origin_group(QWidget* page, QRadioButton*& cursor, QRadioButton*& begin)
{
    auto* group = new QWidget(page);
    auto* layout = new QHBoxLayout(group);
    cursor = new QRadioButton("Vanaf de cursor", group);
    begin = new QRadioButton("Vanaf het begin", group);
    cursor->setChecked(true);
    layout->addWidget(cursor);
    layout->addWidget(begin);
    return group;
}

} // namespace

frmzoek::frmzoek(frmbestek& window, const std::string& action, const std::string& zoek_vervang,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      window_(&window)
{
    setWindowTitle("Zoeken en vervangen");
    auto* layout = new QVBoxLayout(this);
    pageframe = new QTabWidget(this);
    layout->addWidget(pageframe);

    auto* search = new QWidget(pageframe);
    auto* sl = new QFormLayout(search);
    txtzoek = new QLineEdit(search);
    sl->addRow("Zoek naar:", txtzoek);
    sl->addRow(origin_group(search, optcursor, optbegin));
    auto* cmdzoeken = new QPushButton("Zoeken", search);
    auto* cmdannuleer = new QPushButton("Annuleren", search);
    sl->addRow(cmdzoeken, cmdannuleer);
    pageframe->addTab(search, "Zoeken");

    auto* replace = new QWidget(pageframe);
    auto* rl = new QFormLayout(replace);
    txtzoek2 = new QLineEdit(replace);
    txtvervang = new QLineEdit(replace);
    rl->addRow("Zoek naar:", txtzoek2);
    rl->addRow("Vervang door:", txtvervang);
    rl->addRow(origin_group(replace, optcursor2, optbegin2));
    cmdvervangen = new QPushButton("Vervangen", replace);
    auto* cmdzoeken2 = new QPushButton("Zoeken", replace);
    auto* cmdannuleer2 = new QPushButton("Annuleren", replace);
    rl->addRow(cmdvervangen, cmdzoeken2);
    rl->addRow(cmdannuleer2);
    pageframe->addTab(replace, "Vervangen");

    auto* go = new QWidget(pageframe);
    auto* gl = new QFormLayout(go);
    optpost = new QRadioButton("Bestekspost:", go);
    optbepaling = new QRadioButton("Bepaling:", go);
    optparagraaf = new QRadioButton("Paragraaf:", go);
    optpost->setChecked(true);
    cbobestekspost = new QComboBox(go);
    cbobepaling = new QComboBox(go);
    cboparagraaf = new QComboBox(go);
    cbobestekspost->setEditable(true);
    cbobepaling->setEditable(true);
    for (QComboBox* list : {cbobestekspost, cbobepaling, cboparagraaf})
        list->setMaxVisibleItems(15);
    gl->addRow(optpost, cbobestekspost);
    gl->addRow(optbepaling, cbobepaling);
    gl->addRow(optparagraaf, cboparagraaf);
    auto* cmdganaar = new QPushButton("Ga naar", go);
    auto* cmdannuleer3 = new QPushButton("Annuleren", go);
    gl->addRow(cmdganaar, cmdannuleer3);
    pageframe->addTab(go, "Ga naar");

    // One search text and one origin, shown twice.
    connect(txtzoek, &QLineEdit::textEdited, txtzoek2, &QLineEdit::setText);
    // textEdited fires for typing but not for setText(), so the two fields don't set each other
    // off.
    connect(txtzoek2, &QLineEdit::textEdited, txtzoek, &QLineEdit::setText);
    connect(optbegin, &QRadioButton::clicked, this, [this] { set_from_beginning(true); });
    connect(optbegin2, &QRadioButton::clicked, this, [this] { set_from_beginning(true); });
    connect(optcursor, &QRadioButton::clicked, this, [this] { set_from_beginning(false); });
    connect(optcursor2, &QRadioButton::clicked, this, [this] { set_from_beginning(false); });
    connect(txtvervang, &QLineEdit::textChanged, this,
            [this](const QString& s) { cmdvervangen->setEnabled(!s.trimmed().isEmpty()); });
    // The two editable lists report typed text as well as a choice, hence currentTextChanged; the
    // paragraph list can only be chosen from, so activated is enough there.
    connect(cbobestekspost, &QComboBox::currentTextChanged, optpost,
            [this] { optpost->setChecked(true); });
    connect(cbobepaling, &QComboBox::currentTextChanged, optbepaling,
            [this] { optbepaling->setChecked(true); });
    connect(cboparagraaf, &QComboBox::activated, optparagraaf,
            [this] { optparagraaf->setChecked(true); });
    for (QPushButton* b : {cmdzoeken, cmdzoeken2, cmdganaar})
        connect(b, &QPushButton::clicked, this, [this] { zoeken(); });
    connect(cmdvervangen, &QPushButton::clicked, this, [this] { vervangen(); });
    for (QPushButton* b : {cmdannuleer, cmdannuleer2, cmdannuleer3})
        connect(b, &QPushButton::clicked, this, &QWidget::close);

    txtvervang->setText(QString::fromStdString(zoek_vervang));
    txtvervang->selectAll();
    // Setting an empty text on an empty field emits no textChanged, so the button's first state is
    // set explicitly.
    cmdvervangen->setEnabled(!txtvervang->text().trimmed().isEmpty());
    vulcombos();
    // The page is chosen first and replace_page_allowed() follows, because it may have to undo
    // that choice: action "V" opens page 1, and a window that does not allow replacing puts the
    // form back on page 0.
    pageframe->setCurrentIndex(action == "G" ? 2 : action == "V" ? 1 : 0);
    replace_page_allowed();
    setformfont(*this);
}

bool frmzoek::from_beginning() const
{
    return optbegin->isChecked();
}

// setChecked() emits no clicked signal, so the click handlers can call this without being run
// again.
void frmzoek::set_from_beginning(bool on)
{
    (on ? optbegin : optcursor)->setChecked(true);
    (on ? optbegin2 : optcursor2)->setChecked(true);
}

// With fold_mode "BSTK" replacing is off while s_tari_aut is false and on when it is true,
// provided s_admin is false; s_admin turns it off in every mode. The page is left before its tab
// is disabled, so the form lands on the search page.
void frmzoek::replace_page_allowed()
{
    const tarnok::locals& l = window_->window_locals();
    const bool fixed = !l.s_tari_aut && (l.fold_mode == "BSTK" || l.fold_mode == "CALC");
    const bool allowed = !fixed && !l.s_admin;
    if (!allowed && pageframe->currentIndex() == 1) pageframe->setCurrentIndex(0);
    pageframe->setTabEnabled(1, allowed);
}

// The current page decides what the click does. On the jump page the form hides before the jump
// and closes afterwards, even if no paragraph was chosen and no jump took place.
void frmzoek::zoeken()
{
    if (pageframe->currentIndex() == 2) {
        hide();
        if (optparagraaf->isChecked()) {
            if (cboparagraaf->currentIndex() >= 0)
                window_->ganaar_key(
                    "", search::paragraph_key(cboparagraaf->currentData().toLongLong()));
        } else if (optbepaling->isChecked()) {
            window_->ganaar_key("30", cbobepaling->currentText().toStdString());
        } else {
            window_->ganaar_key("23", cbobestekspost->currentText().toStdString());
        }
        close();
        return;
    }
    bool begin = from_beginning();
    window_->zoeken(txtzoek->text().toStdString(), begin);
    // The variable passed to the window is read back, so both pages show the origin that the call
    // leaves in it.
    set_from_beginning(begin);
}

void frmzoek::vervangen()
{
    bool begin = from_beginning();
    window_->vervangen(txtvervang->text().toStdString(), txtzoek->text().toStdString(), begin);
    set_from_beginning(begin);
    txtvervang->setFocus();
}

void frmzoek::vulcombos()
{
    const search::goto_lists lists =
        search::vulcombos(window_->session().select(window_->name()), window_->window_locals());
    // Filling is no choice of the user's: the lists' change signals pick the radio button.
    const QSignalBlocker quiet_items(cbobestekspost);
    const QSignalBlocker quiet_provisions(cbobepaling);
    const QSignalBlocker quiet_paragraphs(cboparagraaf);
    cbobestekspost->clear();
    cbobepaling->clear();
    cboparagraaf->clear();
    for (const std::string& item : lists.items)
        cbobestekspost->addItem(QString::fromStdString(item));
    for (const std::string& provision : lists.provisions)
        cbobepaling->addItem(QString::fromStdString(provision));
    for (const auto& [name, number] : lists.paragraphs)
        cboparagraaf->addItem(QString::fromStdString(name), qlonglong(number));
    // The first item added to a combo box becomes current; with -1 no paragraph counts as chosen,
    // which zoeken() tests before it jumps.
    cboparagraaf->setCurrentIndex(-1);
}

// window_ changes before testforeditobject() is asked, so a true answer skips only the refilling
// and the test of the replace page; searches go to the new window either way.
void frmzoek::turn_to(frmbestek& window)
{
    if (&window == window_) return;
    if (pageframe->currentIndex() == 1) pageframe->setCurrentIndex(0);
    window_ = &window;
    if (window.testforeditobject()) return;
    vulcombos();
    replace_page_allowed();
}

} // namespace tarnok
