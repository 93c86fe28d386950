/*
 * Asks whether a period or the final account is to be fixed, and returns the answer as a number.
 * The constructor picks its wording by `period`, and both buttons close the dialog through
 * `accept`, differing only in the `retvalue` they set. `vraag` therefore returns `retvalue` and
 * ignores what `exec` gives back.
 */
#include "admin/forms/frmtermijnvastleggen.h"

#include "app/dialogs/dialog_setup.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnok {

frmtermijnvastleggen::frmtermijnvastleggen(int period, QWidget* parent) : QDialog(parent)
{
    setModal(true);
    // There is no close button hint, and since `reject` does nothing, Escape leaves the window
    // open too.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const bool final_account = period == 0;
    setWindowTitle(final_account ? "Staat van afrekening definitief maken"
                                 : "Termijn definitief maken");
    auto* layout = new QVBoxLayout(this);
    lblkop = new QLabel(final_account ? QString("Staat van afrekening")
                                      : "Termijn " + QString::number(period),
                        this);
    lbltekst1 = new QLabel(
        final_account
            ? "Klik op de knop Definitief wanneer de staat van afrekening definitief is en "
              "vastgelegd moet worden. De administratie wordt gemarkeerd als afgesloten. Het "
              "bestek wordt tevens opgeslagen."
            : "Dit is een nieuwe termijn.\nKlik op de knop Definitief wanneer deze termijn "
              "definitief is en vastgelegd moet worden. Deze termijn en voorgaande termijnen "
              "kunnen daarna niet meer gewijzigd worden. Het bestek wordt tevens opgeslagen.",
        this);
    lbltekst2 =
        new QLabel(final_account ? "Klik op de knop Concept wanneer de staat van afrekening nog "
                                   "niet definitief is. De staat van afrekening wordt dan niet "
                                   "vastgelegd."
                                 : "Klik op de knop Concept wanneer deze termijn nog niet "
                                   "definitief is. De termijn wordt dan niet vastgelegd.",
                   this);
    // A wrapped label needs a known width to work out its height, which `adjustSize` uses below.
    for (QLabel* l : {lbltekst1, lbltekst2}) {
        l->setWordWrap(true);
        l->setFixedWidth(380);
    }
    layout->addWidget(lblkop);
    layout->addWidget(lbltekst1);
    layout->addWidget(lbltekst2);
    layout->addSpacing(35);
    cmddefinitief = new QPushButton("Definitief", this);
    cmdconcept = new QPushButton("Concept", this);
    connect(cmddefinitief, &QPushButton::clicked, this, [this] {
        retvalue = 1;
        accept();
    });
    connect(cmdconcept, &QPushButton::clicked, this, [this] {
        retvalue = 0;
        // Concept has to use `accept` as well: `reject` is empty here and would not close the
        // window.
        accept();
    });
    setformfont(*this);
    // Copied from the label after `setformfont`, so only the weight differs from the font it has
    // by then.
    QFont heading = lblkop->font();
    heading.setBold(true);
    lblkop->setFont(heading);
    // The size is first fitted to the contents and then frozen; the other way round the window
    // could not adapt.
    adjustSize();
    setFixedSize(size());
    setbuttons(*this, {cmdconcept, cmddefinitief});
}

int frmtermijnvastleggen::vraag()
{
    // A second call starts from concept again, whatever was answered before.
    retvalue = 0;
    exec();
    return retvalue;
}

} // namespace tarnok
