/*
 * Holds the page of the statements, in several variants by kind, and the page for the cover text.
 * The statement page divides its values between the settings, which hold the check boxes, titles
 * and digits, and the statement's own page, which holds the period, dates and amounts. Amounts
 * stay text throughout: they have a decimal point in the statement and a comma on the screen, and
 * are converted on each way. Choosing a period runs read(), choose_period() and refresh(), with
 * filling_ set during the refill.
 */
#include "print/dialog/forms/statement_pages.h"

#include "print/dialog/forms/option_boxes.h"

#include "print/dialog/forms/date_boxes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// An amount box entered selects its whole content, so that typing replaces it.
struct select_on_entry : QObject
{
    using QObject::QObject;
    // Watches for the focus and adds the selection without taking the event away. The box is also
    // the context of the timer call, so Qt drops the call if the box is destroyed first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                // After the focus has settled, or the click that brought it places the caret.
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
        // False passes the event on to the box, which needs it to handle the focus itself.
        return false;
    }
};

// Ten digits before and two after a decimal comma, as Dutch users write amounts; no
// thousands points, which would read as another number.
QLineEdit* amount_box(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    // The validator, like the event filter below, has the box as its parent and is destroyed with
    // it.
    auto* v = new QDoubleValidator(-9999999999.99, 9999999999.99, 2, e);
    // Standard notation refuses an exponent such as 1E5, which Qt's default notation would accept.
    v->setNotation(QDoubleValidator::StandardNotation);
    QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    dutch.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    v->setLocale(dutch);
    e->setValidator(v);
    e->installEventFilter(new select_on_entry(e));
    return e;
}

// The statement keeps its amounts with a decimal point.
QString shown_amount(const std::string& amount)
{
    // Every point is replaced, so the amount must come without thousands points: "1250.50" is
    // shown as "1250,50".
    return QString::fromStdString(amount).replace('.', ',');
}

// The reverse of shown_amount(). The text is not parsed or padded: "1250,5" becomes "1250.5", and
// an empty box gives an empty string.
std::string typed_amount(const QLineEdit& box)
{
    return box.text().replace(',', '.').toStdString();
}

} // namespace

page_statement::page_statement(print_dialog& dialog, const std::string& kind, QWidget* parent)
    : QWidget(parent), dialog_(dialog), kind_(kind)
{
    auto* grid = new QVBoxLayout(this);
    // Puts a caption and a widget on one row and returns the label, for a caller that must later
    // hide it together with its widget, as refresh() does with lblOverig.
    auto labelled = [&](const char* label, QWidget* w) {
        auto* row = new QHBoxLayout;
        auto* l = new QLabel(QString::fromUtf8(label), this);
        row->addWidget(l);
        row->addWidget(w);
        row->addStretch();
        grid->addLayout(row);
        return l;
    };
    if (kind == "termijnstaat") {
        setObjectName("pgTermijnstaat");
        cmbTermijn = new QComboBox(this);
        cmbTermijn->setObjectName("cmbTermijn");
        cmbTermijn->setMaxVisibleItems(15);
        labelled("Termijn:", cmbTermijn);
        txtStartdatum = new QLineEdit(this);
        txtStartdatum->setObjectName("txtStartdatum");
        txtStartdatum->setReadOnly(true);
        labelled("van:", txtStartdatum);
        dtpEind = new QDateEdit(this);
        dtpEind->setObjectName("dtpEind");
        dtpEind->setDisplayFormat("dd-MM-yyyy");
        dtpEind->setCalendarPopup(true);
        labelled("t/m:", dtpEind);
        // The position in this list plus 1 is the value of lntonen.
        const char* shows[] = {"Alle posten ", "Alleen posten met verwerkte hoeveelheden",
                               "Alleen posten met verwerkte hoeveelheden in termijn",
                               "Alleen achterblad"};
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            opglntonen[std::size_t(i)] = new QRadioButton(QString::fromUtf8(shows[i]), this);
            group->addButton(opglntonen[std::size_t(i)]);
            grid->addWidget(opglntonen[std::size_t(i)]);
        }
        box("a_btw", "BTW afdrukken");
        box("a_legeregel", "Lege regel tussen de posten");
        box("a_termijnapartover", "Overschrijdingen op aparte pagina tonen");
        box("a_termijnapartstaart", "Staartposten op aparte pagina tonen");
        box("a_termijnapartwijziging", "Bestekswijzigingen op aparte pagina tonen");
        box("a_opmerkingen", "Opmerkingen afdrukken");
        box("a_samenvatting", "Termijn samengevat afdrukken op:");
        // The digit buttons have a group apart from the choice of posts above, so that checking
        // one leaves the other set alone.
        auto* digits = new QButtonGroup(this);
        auto* row = new QHBoxLayout;
        for (int i = 0; i < 4; ++i) {
            // Only the first caption is singular: i = 0 gives "1 cijfer", i = 1 gives "2 cijfers".
            Optiongroup1[std::size_t(i)] =
                new QRadioButton(QString::number(i + 1) + (i ? " cijfers" : " cijfer"), this);
            digits->addButton(Optiongroup1[std::size_t(i)]);
            row->addWidget(Optiongroup1[std::size_t(i)]);
        }
        grid->addLayout(row);
        box("a_postext", "Alternatief postnummer afdrukken");
        txtKop = new QLineEdit(this);
        txtKop->setObjectName("txtKop");
        labelled("Titel:", txtKop);
        box("a_overdik", "Overschrijdingen dik afdrukken");
        box("a_overzichtbetalingen", "Overzicht betalingen afdrukken");
        connect(cmbTermijn, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            if (filling_ || !dialog_.statement()) return;
            // The end date, title and options typed so far are stored before the period changes,
            // because refresh() rewrites those widgets. The period goes to the statement as a row
            // counted from 1.
            read();
            dialog_.statement()->choose_period(index + 1);
            refresh();
        });
    } else if (kind == "overzichttermijnen") {
        setObjectName("pgOverzichtTermijnen");
        txtKop = new QLineEdit(this);
        txtKop->setObjectName("txtKop");
        labelled("Titel:", txtKop);
        box("a_overzichtafreken", "Bedrag van de afrekenstaat afdrukken");
        txtOverig = amount_box(this);
        txtOverig->setObjectName("txtOverig");
        lblOverig = labelled("Bedrag overige:", txtOverig);
        box("a_afrekengeen10procent", "Geen 10%-regeling meer- en minderwerk");
    } else {
        // Every remaining kind comes here. Only "eindafrekening" is the closing variant, which has
        // fewer boxes; the code elsewhere must therefore not assume that a box such as "a_postext"
        // exists.
        const bool closing = kind == "eindafrekening";
        setObjectName(closing ? "pgEindafrekening" : "pgAfrekenstaat");
        QCheckBox* btw = box("a_btw", "BTW afdrukken");
        txtAfgerekend = amount_box(this);
        txtAfgerekend->setObjectName("txtAfgerekend");
        labelled("Afgerekend in termijnen:", txtAfgerekend);
        txtOverig = amount_box(this);
        txtOverig->setObjectName("txtOverig");
        lblOverig = labelled("Bedrag overige:", txtOverig);
        if (!closing) {
            box("a_legeregel", "Lege regel tussen de posten");
            box("a_opmerkingen", "Opmerkingen afdrukken");
        }
        box("a_afrekengeen10procent", "Geen 10%-regeling meer- en minderwerk");
        if (!closing) {
            QCheckBox* verklaring =
                box("a_afrekenverklaringbtw", "Verklaring BTW-berekening afdrukken");
            // The explanation of the BTW can be chosen only while BTW is printed. This link
            // follows the user's clicks, and refresh() sets the same state after a refill.
            connect(btw, &QCheckBox::toggled, verklaring, &QWidget::setEnabled);
            box("a_verwachting", "Prognose-afrekenstaat afdrukken");
            box("a_postext", "Alternatief postnummer afdrukken");
            box("a_vapart", "Verrekenbare hoeveelheden en niet verrekenbare hoeveelheden op "
                            "aparte pagina's");
            box("a_overzichtbetalingen", "Overzicht betalingen afdrukken");
        }
    }
    grid->addStretch();
}

QCheckBox* page_statement::box(const char* field, const char* caption)
{
    return add_option_box(this, boxes, field, caption);
}

// Shows the settings first and the statement's page after them. Without a statement, the period,
// dates and amounts keep what they showed.
void page_statement::refresh()
{
    filling_ = true;
    settings& o = dialog_.SETTINGS1;
    show_option_boxes(boxes, o, admin_option);
    statement_print* st = dialog_.statement();
    // The period list exists only for "termijnstaat", so this test also covers the date boxes, the
    // opglntonen buttons and the named boxes used below.
    if (cmbTermijn && st) {
        cmbTermijn->clear();
        for (const termijn& t : st->administration().atermijn)
            cmbTermijn->addItem(period_text(t));
        // termijn counts from 1; a value of 0 gives -1 and leaves the list without a selection.
        cmbTermijn->setCurrentIndex(st->page.termijn - 1);
        txtStartdatum->setText(QString::fromStdString(st->page.startdatum.dmy()));
        dtpEind->setDate(to_qdate(st->page.einddatum));
        for (int i = 0; i < 4; ++i) {
            opglntonen[std::size_t(i)]->setChecked(st->page.lntonen == i + 1);
            opglntonen[std::size_t(i)]->setEnabled(i == 0 || st->page.lntonen_choices);
        }
        // This must come after show_option_boxes(): for this box the page's splitsen has the last
        // word.
        boxes["a_termijnapartover"]->setChecked(st->page.splitsen);
        boxes["a_termijnapartover"]->setEnabled(st->page.splitsen_enabled);
        boxes["a_overdik"]->setEnabled(st->page.overdik_enabled);
    }
    if (Optiongroup1[0])
        for (int i = 0; i < 4; ++i)
            Optiongroup1[std::size_t(i)]->setChecked(o.a_samenvattingcijfers == i + 1);
    // The title has two settings: a_kop2 for "termijnstaat" and a_kop for the other kind with a
    // title box. read() makes the same choice, and the two must stay equal or a title would move
    // to the other report.
    if (txtKop)
        txtKop->setText(QString::fromStdString(kind_ == "termijnstaat" ? o.a_kop2 : o.a_kop));
    if (st && txtAfgerekend) txtAfgerekend->setText(shown_amount(st->page.afgerekend));
    if (st && txtOverig) txtOverig->setText(shown_amount(st->page.overig));
    // Hiding does not empty the widgets. The amount has already been filled in above, so read()
    // returns it unchanged from the hidden box.
    if (st && kind_ == "overzichttermijnen" && !st->page.kennis_shown) {
        boxes["a_overzichtafreken"]->hide();
        boxes["a_afrekengeen10procent"]->hide();
        txtOverig->hide();
        lblOverig->hide();
    }
    // count() comes first because operator[] would add a null pointer under a missing name, and
    // the loops over boxes would meet it. The state is set here because toggled is not emitted
    // when "a_btw" keeps its value.
    if (boxes.count("a_afrekenverklaringbtw"))
        boxes["a_afrekenverklaringbtw"]->setEnabled(boxes["a_btw"]->isChecked());
    filling_ = false;
}

// Mirrors refresh() with the same tests for missing widgets. The chosen period and the read-only
// start date are not read: the period passes through choose_period() in the handler.
void page_statement::read()
{
    settings& o = dialog_.SETTINGS1;
    read_option_boxes(boxes, o, admin_option);
    statement_print* st = dialog_.statement();
    if (cmbTermijn && st) {
        st->page.einddatum = from_qdate(dtpEind->date());
        // Only a checked button stores a value, so with none checked lntonen stays as it was.
        for (int i = 0; i < 4; ++i)
            if (opglntonen[std::size_t(i)]->isChecked()) st->page.lntonen = i + 1;
        st->page.splitsen = boxes["a_termijnapartover"]->isChecked();
    }
    if (Optiongroup1[0])
        for (int i = 0; i < 4; ++i)
            if (Optiongroup1[std::size_t(i)]->isChecked()) o.a_samenvattingcijfers = i + 1;
    // The conditional expression yields the setting itself, not a copy, so the title is assigned
    // to whichever of the two applies.
    if (txtKop) (kind_ == "termijnstaat" ? o.a_kop2 : o.a_kop) = txtKop->text().toStdString();
    if (st && txtAfgerekend) st->page.afgerekend = typed_amount(*txtAfgerekend);
    if (st && txtOverig) st->page.overig = typed_amount(*txtOverig);
}

page_cover::page_cover(print_dialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
{
    setObjectName("pgVoorblad");
    auto* layout = new QVBoxLayout(this);
    txtVoorblad = new QPlainTextEdit(this);
    txtVoorblad->setObjectName("txtVoorblad");
    layout->addWidget(txtVoorblad);
}

// Shows the cover text of the print object the dialog has. If it had more than one, the last of
// the three would remain in view, and with none the editor keeps its text. The page connects no
// signals, so it needs no filling_ flag.
void page_cover::refresh()
{
    if (statement_print* st = dialog_.statement())
        txtVoorblad->setPlainText(QString::fromStdString(st->page.voorblad));
    if (site_report_print* site = dialog_.site_report())
        txtVoorblad->setPlainText(QString::fromStdString(site->page.voorblad));
    if (admin_kinds_print* other = dialog_.admin_kinds())
        txtVoorblad->setPlainText(QString::fromStdString(other->page.voorblad));
}

// Writes the text to each print object that exists, as plain text without formatting. An emptied
// editor stores an empty cover text.
void page_cover::read()
{
    if (statement_print* st = dialog_.statement())
        st->page.voorblad = txtVoorblad->toPlainText().toStdString();
    if (site_report_print* site = dialog_.site_report())
        site->page.voorblad = txtVoorblad->toPlainText().toStdString();
    if (admin_kinds_print* other = dialog_.admin_kinds())
        other->page.voorblad = txtVoorblad->toPlainText().toStdString();
}

} // namespace tarnok
