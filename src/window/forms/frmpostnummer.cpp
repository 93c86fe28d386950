/*
 * Asks for a new number and returns it as text. The constructor sets up one of three variants by
 * `part`: document or paragraph, paragraph alone, or item; `ok` repeats that split to turn the
 * text typed into `result_`. The OK button ends the dialog only when `ok` returns true, so an item
 * number that is refused can be corrected in place. `vraag` clears the old answer, runs the dialog
 * and returns `result_` after an accept.
 */
#include "window/forms/frmpostnummer.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "platform/text/strings.h"
#include "window/forms/form_buttons_p.h"
#include "window/numbering/item_number_entry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarnok {

frmpostnummer::frmpostnummer(xbase::table& doc, const tarnok::locals& l,
                             const std::string& proposal, int width, const std::string& part,
                             bool bestekswijziging, QWidget* parent)
    : QDialog(parent), doc_(doc), l_(l), part_(part), bestekswijziging_(bestekswijziging)
{
    const bool documents = part == "48" || part == "68";
    const bool paragraphs = part == "42" || part == "44" || part == "46";
    setWindowTitle(documents    ? "Nieuw document of paragraaf"
                   : paragraphs ? "Nieuwe paragraaf"
                                : "Nieuwe bestekspost");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblnummer =
        new QLabel(paragraphs ? "Nieuw paragraafnummer:" : "Nieuw bestekspostnummer:", this);
    layout->addWidget(lblnummer);
    txtnummer = new QLineEdit(this);
    if (documents) {
        lblnummer->hide();
        optdocument = new QRadioButton("Nieuw document", this);
        optparagraaf = new QRadioButton("Nieuw paragraafnummer:", this);
        layout->addWidget(optdocument);
        layout->addWidget(optparagraaf);
        // On a row with a blank `indicatief`, or past the last row, the paragraph choice is
        // switched off and a new document is the one answer left.
        const bool empty_key =
            doc.eof() || text::alltrim(doc.get("indicatief").as_string()).empty();
        (empty_key ? optdocument : optparagraaf)->setChecked(true);
        optparagraaf->setEnabled(!empty_key);
        txtnummer->setEnabled(!empty_key);
        if (!empty_key) txtnummer->setText(QString::fromStdString(shown_proposal(part, proposal)));
        // Connected after the first choice is made, so the field's starting state is set by hand
        // above.
        connect(optdocument, &QRadioButton::toggled, txtnummer,
                [this](bool on) { txtnummer->setEnabled(!on); });
    } else if (paragraphs) {
        txtnummer->setMaxLength(10);
        txtnummer->setText(QString::fromStdString(shown_proposal(part, proposal)));
    } else {
        // The length and the validator come before the text; a proposal longer than the limit is
        // cut by `setText`.
        txtnummer->setMaxLength(width == 0 ? 6 : width);
        txtnummer->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9 .+-]*"), txtnummer));
        txtnummer->setText(QString::fromStdString(proposal));
    }
    txtnummer->selectAll();
    layout->addWidget(txtnummer);
    forms::ok_and_cancel(*this, *layout, cmdok, cmdannuleren);
    connect(cmdok, &QPushButton::clicked, this, [this] {
        if (ok()) accept();
    });
    connect(cmdannuleren, &QPushButton::clicked, this, [this] {
        result_.clear();
        reject();
    });
    setformfont(*this);
    adjustSize();
    setbuttons(*this, {cmdannuleren, cmdok});
}

bool frmpostnummer::ok()
{
    const std::string typed = txtnummer->text().toStdString();
    // The radio button exists in the document variant alone, so its pointer tells the variant.
    if (optdocument) {
        result_ = document_number(doc_, part_, optdocument->isChecked(), typed);
        return true;
    }
    if (part_ == "42" || part_ == "44" || part_ == "46") {
        result_ = paragraph_number(typed);
        return true;
    }
    const item_number_entry e = check_item_number(doc_, l_, bestekswijziging_, typed);
    // A message means refusal: `result_` keeps its old value and the field gets the focus back.
    if (!e.message.empty()) {
        xakkoord(e.message, "", 48);
        txtnummer->setFocus();
        return false;
    }
    result_ = e.number;
    return true;
}

std::string frmpostnummer::vraag()
{
    result_.clear();
    if (exec() != QDialog::Accepted) return {};
    return result_;
}

} // namespace tarnok
