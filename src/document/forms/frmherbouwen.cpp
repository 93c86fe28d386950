/*
 * Builds a modal dialog of tick boxes from one table and turns the ticked ones into a single
 * string of option words. The constructor and option_text() both walk that table, so the order on
 * screen and the order of the words agree. OK stores the string before the dialog closes,
 * rejecting the dialog clears it, and ask() hands back what is left.
 */
#include "document/forms/frmherbouwen.h"

#include "app/dialogs/dialog_setup.h"
#include "document/forms/dialog_support.h"

#include <QCheckBox>
#include <QPushButton>

#include <iterator>

namespace tarnok {

namespace {

struct option_box
{
    const char* name;
    const char* caption;
    const char* word; // nullptr: the place of "logfile", which needs no box
};

// In the order the option words join; the boxes stand in this order too.
constexpr option_box boxes[] = {
    {"chkAlgemeen", "Algemene controle", "algemeen"},
    {"chkStaart", "Ontbrekende staartposten (incl. bijdragen)", "staart"},
    {"chkRegelnr", "Dubbele regelnummers", "catdubbel"},
    {"ChkCatalogus1", "Versie van hoofdcodes", "oudehoofdcodes"},
    {"chkRomptekst", "Maak alle rompteksten gelijk aan 1e regel van besteksposten",
     "RomptekstGelijkAanEersteRegelBestekspost"},
    {"chkTarievenlijst", "Tarievenlijst bijwerken", "Tarieflijst"},
    {"chkTarieven", "Tarieventeksten, bedragen en eenheden volgens stambestand", "tarieven"},
    {"chkInschrijvingsbiljet", "Inschrijvingsbiljet", "inschrijvingsbiljet"},
    {nullptr, nullptr, nullptr},
    {"chkTariefHoeveelheden", "Hoeveelheden van tarieven berekenen", "tariefhoeveelheden"},
    {"chkAanwijzingsteksten", "Aanwijzingsteksten", "aanwijzingsteksten"},
    {"chkKramel", "Tarieven bijwerken naar de nieuwe tariefstructuur (Tavrik)", "kramel"},
    {"chkFormules", "Formules in volgposten verwijzen naar bijbehorende nulpost", "formules"},
};

} // namespace

frmherbouwen::frmherbouwen(bool kramel, bool multi_layer, QWidget* parent)
    : QDialog(dialog_owner(parent), Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmHerbouwen");
    setWindowTitle(QString::fromUtf8("Bestek repareren"));
    setModal(true);
    set_document_icon(*this);

    int y = 10;
    for (const option_box& b : boxes) {
        // The row without a box takes no height: twelve boxes bring y from 10 to 10 + 12 * 22 =
        // 274, and the dialog becomes 314 high.
        if (!b.name) continue;
        auto* c = new QCheckBox(QString::fromUtf8(b.caption), this);
        c->setObjectName(b.name);
        c->setGeometry(10, y, 420, 20);
        y += 22;
    }
    box("chkAlgemeen")->setChecked(true);
    box("chkTariefHoeveelheden")->setEnabled(multi_layer);
    // The positions are fixed, so hiding this box leaves an empty line between its neighbours.
    box("chkKramel")->setVisible(kramel);
    setFixedSize(440, y + 40);

    annuleren_ = new QPushButton(QString::fromUtf8("Annuleren"), this);
    annuleren_->setObjectName("Command1");
    annuleren_->resize(75, 23);
    ok_ = new QPushButton(QString::fromUtf8("OK"), this);
    ok_->setObjectName("Command2");
    ok_->resize(75, 23);
    ok_->setDefault(true);
    setformfont(*this);
    setbuttons(*this, {annuleren_, ok_});
    connect(ok_, &QPushButton::clicked, this, [this] {
        retval_ = option_text();
        accept();
    });
    // Escape and the close box end the dialog through reject() as well.
    connect(annuleren_, &QPushButton::clicked, this, &QDialog::reject);
    // Clears a text left by an earlier OK if the same dialog object is shown again and then
    // cancelled.
    connect(this, &QDialog::rejected, this, [this] { retval_.clear(); });
}

std::string frmherbouwen::ask(bool kramel, bool multi_layer, QWidget* parent)
{
    frmherbouwen dialog(kramel, multi_layer, parent);
    // The result of exec() is not needed: after OK the text holds at least "logfile", so an empty
    // one means cancelled.
    dialog.exec();
    return dialog.retval();
}

std::string frmherbouwen::option_text() const
{
    // The words join without a separator: with only chkAlgemeen and chkTarieven ticked the text is
    // "algemeentarievenlogfile".
    std::string text;
    for (const option_box& b : boxes) {
        if (!b.name) {
            text += "logfile";
            continue;
        }
        // Every named row got its box in the constructor, so the lookup finds one. isHidden()
        // tells of an explicit hide; isVisible() would be false for all boxes as long as the
        // dialog is not on screen.
        const QCheckBox* c = box(b.name);
        // A hidden or disabled box contributes nothing, whatever its state.
        if (c->isChecked() && c->isEnabled() && !c->isHidden()) text += b.word;
    }
    return text;
}

QCheckBox* frmherbouwen::box(const char* name) const
{
    return findChild<QCheckBox*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

void frmherbouwen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

} // namespace tarnok
