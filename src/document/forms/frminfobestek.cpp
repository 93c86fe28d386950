/*
 * Shows the properties of a document on tabbed pages and writes them back on OK. The constructor
 * reads them into values_, builds the pages from it and fills the file summary last. Tenderer
 * fields go into values_ while the user types; the other fields wait in their widgets until
 * akkoord() runs collect(), after which apply_document_properties() receives values_. Grid rows
 * and the entries of their vectors match by index, so both must grow and shrink together. Some
 * pages exist only in certain modes, and collect() skips the widgets of a page that was not built.
 */
#include "document/forms/frminfobestek.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "document/forms/dialog_support.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarnok {

namespace {

// Takes the text as UTF-8, which s() gives back; the two convert wherever text passes between the
// widgets and values_.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string s(const QString& q)
{
    return q.toStdString();
}

// setMaxLength() also cuts a text that is already present, so a `value` longer than `max` shows
// shortened and is collected that way.
QLineEdit* line_edit(QWidget* parent, const char* name, const std::string& value, int max)
{
    auto* e = new QLineEdit(q(value), parent);
    e->setObjectName(name);
    e->setMaxLength(max);
    return e;
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption, bool on)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    c->setChecked(on);
    return c;
}

// An invalid time gives an empty text, for instance the creation time on a file system that does
// not keep one.
QString stamp(const QDateTime& t)
{
    return t.isValid() ? t.toLocalTime().toString("dd-MM-yyyy HH:mm:ss") : QString();
}

// Items are editable by default; for a read-only cell only that flag is taken off, so it can still
// be selected.
QTableWidgetItem* cell(const std::string& text, bool editable = true)
{
    auto* item = new QTableWidgetItem(q(text));
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A cell that never got an item reads as an empty text.
std::string cell_text(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    return item ? s(item->text()) : std::string();
}

} // namespace

frminfobestek::frminfobestek(const frminfobestek_context& context, QWidget* parent)
    : QDialog(dialog_owner(parent), Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      ctx_(context)
{
    setObjectName("frmInfoBestek");
    setWindowTitle(QString::fromUtf8("Eigenschappen van het bestek"));
    setModal(true);
    set_document_icon(*this);
    // The reader is given the numbers of the available calculation sets, without their names.
    // values_ must be filled before the first page is built, because the page functions take their
    // starting values from it.
    std::vector<double> sets;
    for (const auto& [number, name] : ctx_.calcsets)
        sets.push_back(number);
    values_ = read_document_properties(ctx_.s, ctx_.window, ctx_.l, ctx_.modes, sets);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabs");
    tabs_->addTab(general_page(), "Algemeen");
    tabs_->addTab(summary_page(), "Samenvatting");
    tabs_->addTab(tenderers_page(), "Inschrijvers");
    tabs_->addTab(calculation_page(), "Calculatie");
    // The optional pages come after the four fixed ones, so 0 and 1 stay the indexes of "Algemeen"
    // and "Samenvatting"; setCurrentIndex() relies on that here and in euro_omgerekend().
    if (ctx_.modes.isvaluta) tabs_->addTab(currency_page(), "Valuta");
    // Blanks around the code and its case do not matter: " gld" brings the page as "GLD" does.
    if (text::upper(text::alltrim(ctx_.l.valuta_short)) == "GLD")
        tabs_->addTab(euro_page(), QString::fromUtf8("Euro-conversie"));
    if (ctx_.modes.issap) tabs_->addTab(surcharges_page(), "Opslag");
    tabs_->addTab(extra_info_page(), "Extra info");
    tabs_->addTab(parameters_page(), "Parameters");
    // Has to follow summary_page(), which creates the labels and attribute boxes that are filled
    // here.
    fill_summary();
    tabs_->setCurrentIndex(1);

    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("cmdAkkoord");
    annuleren_ = new QPushButton("Annuleren", this);
    annuleren_->setObjectName("cmdAnnuleer1");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(annuleren_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    setformfont(*this);
    connect(ok_, &QPushButton::clicked, this, &frminfobestek::akkoord);
    connect(annuleren_, &QPushButton::clicked, this, &QDialog::reject);
}

void frminfobestek::open(const frminfobestek_context& context, QWidget* parent)
{
    frminfobestek dialog(context, parent);
    // The result of exec() is dropped, since akkoord() has already applied the values by the time
    // OK ends the dialog.
    dialog.exec();
}

// Looks a label up by its caption in summary_page(), colon included: "Grootte:" gives the size, ""
// the file name, and an unknown caption an empty text.
QString frminfobestek::summary(const QString& caption) const
{
    for (const auto& [c, label] : summary_labels_)
        if (c == caption) return label->text();
    return {};
}

// Brings the open dialog in line with a document whose currency was converted while it is showing,
// so that a later OK collects the new currency. `munteenheid` also becomes the old currency in
// values_, the one a next change is measured from.
void frminfobestek::euro_omgerekend(const std::string& munteenheid)
{
    // This comes first: the change signal may show chkEuro and its note again, and the lines below
    // then hide them.
    munteenheid_->setCurrentText(q(munteenheid));
    values_.general.oldmunteenheid = munteenheid;
    euro_->setVisible(false);
    euro_->setChecked(false);
    euro_note_->setVisible(false);
    // The conversion set the price decimals: OK must not put the old ones back.
    if (decimalen_) {
        const int d = ctx_.l.prijs_decimals;
        // A number of decimals that the list lacks is added first. Otherwise findData() would give
        // -1, the box would go blank and collect() would read 0 from it.
        if (decimalen_->findData(d) < 0) decimalen_->addItem(QString::number(d), d);
        decimalen_->setCurrentIndex(decimalen_->findData(d));
    }
    tabs_->setCurrentIndex(0);
}

void frminfobestek::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre_on_owner(*this);
}

QWidget* frminfobestek::general_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgalgemeen");
    auto* form = new QFormLayout(page);
    const general_properties& g = values_.general;
    omschrijving_ = line_edit(page, "txtOmschrijving", g.omschrijving, 65);
    form->addRow("Omschrijving:", omschrijving_);
    besteknummer_ = line_edit(page, "txtBesteknummer", g.besteknummer, 38);
    form->addRow("Besteknummer:", besteknummer_);
    aanbesteding_ = new QComboBox(page);
    aanbesteding_->setObjectName("cboAanbesteding");
    for (const char* c : aanbesteding_choices)
        aanbesteding_->addItem(c);
    aanbesteding_->setCurrentText(q(g.aanbesteding));
    aanbestedingtekst_ = line_edit(page, "txtAanbesteding", g.aanbestedingtekst, 100);
    // A stored "Ander" has to show its free text here, because the handler below is connected
    // later and does not run for the value set on opening.
    aanbestedingtekst_->setVisible(g.aanbesteding == "Ander");
    connect(aanbesteding_, &QComboBox::currentTextChanged, this, [this](const QString& c) {
        aanbestedingtekst_->setVisible(c == "Ander");
        if (c == "Ander") aanbestedingtekst_->setFocus();
    });
    form->addRow("Soort aanbesteding:", aanbesteding_);
    form->addRow("", aanbestedingtekst_);
    // Without either mode there is no box, and collect() leaves g.netwerk as it was read. With
    // isrvld the field serves as a project code of at most 12 characters, also when issap is on.
    if (ctx_.modes.issap || ctx_.modes.isrvld) {
        netwerk_ = line_edit(page, "txtNetwerk", g.netwerk, ctx_.modes.isrvld ? 12 : 65);
        form->addRow(ctx_.modes.isrvld ? "Projectcode:" : "Netwerknummer:", netwerk_);
    }
    projectplaats_ = line_edit(page, "txtProjectplaats", g.projectplaats, 65);
    form->addRow("Projectplaats:", projectplaats_);
    contactpersoon_ = line_edit(page, "txtContactpersoon", g.contactpersoon, 65);
    form->addRow("Contactpersoon:", contactpersoon_);
    const bool euro_document = g.munteenheid == "Euro";
    // A euro document cannot be turned back into a guilder document here; with the currency
    // switch it may still take a currency of its own, else the page "Valuta" could not be
    // taken.
    const bool own_currency = euro_document && ctx_.modes.isvaluta;
    munteenheid_ = new QComboBox(page);
    munteenheid_->setObjectName("cboMunteenheid");
    // A euro document with isvaluta gets the choices "Euro" and "Zie tabblad". Without isvaluta it
    // gets "Gulden" and "Euro", but the box stays hidden on "Euro" and collect() reads that back.
    if (!own_currency) munteenheid_->addItem("Gulden");
    munteenheid_->addItem("Euro");
    if (ctx_.modes.isvaluta) munteenheid_->addItem("Zie tabblad");
    munteenheid_->setCurrentText(q(g.munteenheid));
    euro_ =
        check(page, "chkEuro", "Bedragen in uitdraaien omrekenen naar euro's", g.euro_in_print);
    euro_note_ = new QLabel("Stelposten worden niet omgerekend", page);
    auto* currency_label = new QLabel("Munteenheid:", page);
    form->addRow(currency_label, munteenheid_);
    form->addRow("", euro_);
    form->addRow("", euro_note_);
    currency_label->setVisible(!euro_document || own_currency);
    munteenheid_->setVisible(!euro_document || own_currency);
    // Hidden until the user changes the currency: the handler below shows both only for a move to
    // "Euro" in a document that was not in euros when the page was built.
    euro_->setVisible(false);
    euro_note_->setVisible(false);
    connect(munteenheid_, &QComboBox::currentTextChanged, this,
            [this, euro_document](const QString& c) {
                euro_->setVisible(c == "Euro" && !euro_document);
                euro_note_->setVisible(c == "Euro" && !euro_document);
            });
    return page;
}

QWidget* frminfobestek::summary_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgBestand");
    auto* form = new QFormLayout(page);
    // The order counts: fill_summary() addresses the labels by index, from 0 for the empty caption
    // to 6 for "Gewijzigd:".
    for (const char* caption :
         {"", "Type:", "Locatie:", "Grootte:", "Korte naam:", "Gemaakt:", "Gewijzigd:"}) {
        auto* label = new QLabel(page);
        summary_labels_.emplace_back(caption, label);
        form->addRow(caption, label);
    }
    summary_labels_[1].second->setText(QString::fromUtf8("Z&P Tarnok-document"));
    auto* box = new QGroupBox("Kenmerken:", page);
    auto* row = new QHBoxLayout(box);
    const char* names[] = {"Alleen-lezen", "Archief", "Verborgen"};
    for (int i = 0; i < 3; ++i) {
        attributes_[i] = check(box, names[i], names[i], false);
        // For display only: the boxes are disabled and collect() does not read them.
        attributes_[i]->setEnabled(false);
        row->addWidget(attributes_[i]);
    }
    form->addRow(box);
    return page;
}

void frminfobestek::fill_summary()
{
    const std::string original = ctx_.window.originalfilename();
    // Such a name is not a path to look up, so size, times and attributes stay blank; the type was
    // already set by summary_page().
    if (original.starts_with("NIEUW: ")) {
        summary_labels_[0].second->setText("Nieuw");
        return;
    }
    const QFileInfo file(q(original));
    summary_labels_[0].second->setText(file.fileName());
    summary_labels_[2].second->setText(file.absolutePath().toLower() + "/");
    // Adds up the files of the folder that belong to the document by name, ignoring case. For the
    // stem "werk" both WERK.abc and werkadmi.abc count, while werk2.abc does not. Hidden files are
    // included.
    qint64 bytes = 0;
    const QDir folder = file.absoluteDir();
    const QString stem = file.completeBaseName();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden))
        if (f.completeBaseName().compare(stem, Qt::CaseInsensitive) == 0 ||
            f.completeBaseName().compare(stem + "admi", Qt::CaseInsensitive) == 0)
            bytes += f.size();
    // Rounded to whole kB with halves going up: 1536 bytes / 1024 = 1.5 gives "2 kB (1536 bytes)".
    summary_labels_[3].second->setText(
        QString("%1 kB (%2 bytes)").arg(std::llround(bytes / 1024.0)).arg(bytes));
    // A short (8.3) name cannot be had here: the label stays empty.
    summary_labels_[5].second->setText(stamp(file.birthTime()));
    summary_labels_[6].second->setText(stamp(file.lastModified()));
    if (file.exists()) {
        attributes_[0]->setChecked(!file.isWritable());
        attributes_[2]->setChecked(file.isHidden());
    }
}

QWidget* frminfobestek::tenderers_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgInschrijvers");
    auto* form = new QFormLayout(page);
    inschrijvers_ = new QListWidget(page);
    inschrijvers_->setObjectName("lstInschrijvers");
    inschrijvers_->addItems({"Inschrijver 1", "Inschrijver 2", "Inschrijver 3"});
    form->addRow(inschrijvers_);
    const char* names[] = {"txtInschrijver", "txtGevestigd", "txtKvK", "txtContactpersoon",
                           "txtFunctie"};
    const char* captions[] = {
        "Naam:", "Gevestigd te:", "KvK-nummer:", "Contactpersoon:", "Functie:"};
    for (int i = 0; i < 5; ++i) {
        tenderer_boxes_[i] = line_edit(page, names[i], "", 60);
        form->addRow(captions[i], tenderer_boxes_[i]);
        // textEdited comes from the user's typing and not from setText(), so show_tenderer() can
        // fill the boxes without writing anything back. The text goes to the tenderer selected at
        // that moment. `fields` must keep the order of `names`, since `i` indexes both.
        connect(tenderer_boxes_[i], &QLineEdit::textEdited, this, [this, i](const QString& v) {
            tenderer& t = values_.general.inschrijvers[tenderer_];
            std::string* fields[] = {&t.naam, &t.gevestigd, &t.kvk, &t.contactpersoon, &t.functie};
            *fields[i] = s(v);
        });
    }
    // Connected before row 0 is selected: that selection is what first fills the boxes, which must
    // all exist by then.
    connect(inschrijvers_, &QListWidget::currentRowChanged, this, &frminfobestek::show_tenderer);
    inschrijvers_->setCurrentRow(0);
    return page;
}

void frminfobestek::show_tenderer(int index)
{
    // Qt reports -1 when no row is current; the three tenderers have the indexes 0 to 2.
    if (index < 0 || index > 2) return;
    tenderer_ = index;
    const tenderer& t = values_.general.inschrijvers[index];
    const std::string* fields[] = {&t.naam, &t.gevestigd, &t.kvk, &t.contactpersoon, &t.functie};
    for (int i = 0; i < 5; ++i)
        tenderer_boxes_[i]->setText(q(*fields[i]));
}

QWidget* frminfobestek::calculation_page()
{
    auto* page = new QWidget;
    page->setObjectName("Calculatie");
    auto* form = new QFormLayout(page);
    const calculation_properties& c = values_.calculation;
    auto* adjust = new QGroupBox(page);
    adjust->setObjectName("optAanpassenInschrijfprijzen");
    auto* adjust_row = new QVBoxLayout(adjust);
    // Radio buttons exclude each other within one parent. Each pair has its own group box, so a
    // choice here leaves the pair for the number of layers alone.
    aanpassen_[0] = new QRadioButton("Inschrijfprijzen niet aanpassen", adjust);
    aanpassen_[1] = new QRadioButton("Inschrijfprijzen wel aanpassen", adjust);
    for (auto* r : aanpassen_)
        adjust_row->addWidget(r);
    // The value 2 picks the second button and any other value the first; collect() writes back 2
    // or 1.
    aanpassen_[c.iscalcauto == 2 ? 1 : 0]->setChecked(true);
    form->addRow("Aanpassing van een onderbouwing:", adjust);
    calcset_ = new QComboBox(page);
    calcset_->setObjectName("cboCalcset");
    calcset_->setMaxVisibleItems(15);
    for (const auto& [number, name] : ctx_.calcsets)
        calcset_->addItem(q(name), number);
    // No set, or one whose number is not in the list, gives index -1: the box opens empty and
    // collect() turns that into no value.
    calcset_->setCurrentIndex(c.calcset ? calcset_->findData(*c.calcset) : -1);
    form->addRow("Standaard calculatie-set:", calcset_);
    project_ =
        check(page, "chkTariefAanProject", "Tariefbedragen koppelen aan project:", c.project);
    projectnummer_ = line_edit(page, "txtProject", c.s_projekt, 10);
    projectnummer_->setEnabled(c.project);
    // The number can be edited only while the box is ticked. collect() stores it either way, so
    // unticking does not erase it.
    connect(project_, &QCheckBox::toggled, projectnummer_, &QWidget::setEnabled);
    form->addRow(project_, projectnummer_);
    niet929394_ = check(page, "chkNietDoorrekenen929394",
                        "929990, 939990 en 949990 niet aanpassen", c.niet929394);
    form->addRow(niet929394_);
    auto* layers = new QGroupBox(page);
    layers->setObjectName("opgAantalLagen");
    auto* layers_row = new QVBoxLayout(layers);
    lagen_[0] = new QRadioButton("Twee lagen: werkpakketten en tarieven", layers);
    lagen_[1] = new QRadioButton("Meer dan twee lagen", layers);
    for (auto* r : lagen_)
        layers_row->addWidget(r);
    lagen_[c.meer_lagen ? 1 : 0]->setChecked(true);
    // While the group is disabled its buttons keep the stored choice, and collect() reads that
    // back unchanged.
    layers->setEnabled(c.lagen_enabled);
    form->addRow("Aantal lagen van de onderbouwingen:", layers);
    subpost_ = check(page, "chkSubpostafprijzen",
                     "De eenheidsprijs van een subpost kan gewijzigd worden", c.subpostafprijzen);
    form->addRow(subpost_);
    decimalen_ = new QComboBox(page);
    decimalen_->setObjectName("cboPrijsDecimalen");
    for (int d : c.decimal_choices)
        decimalen_->addItem(QString::number(d), d);
    decimalen_->setCurrentIndex(decimalen_->findData(c.decimals));
    // The choice stands; the message only informs.
    connect(decimalen_, &QComboBox::activated, this, [this] {
        if (decimalen_->currentData().toInt() == 2)
            xakkoord("Door het aantal decimalen in 2 te veranderen, worden\r"
                     "door afrondingen de inschrijfprijzen aangepast.\r"
                     "Daardoor wordt ook de aannemingssom gewijzigd.",
                     "Inschrijfprijzen", 64);
    });
    form->addRow("Aantal decimalen prijzen:", decimalen_);
    afronden_ = new QComboBox(page);
    afronden_->setObjectName("cboAfronden");
    for (const auto& [caption, step] : afronding_steps)
        afronden_->addItem(caption, step);
    // As with the calculation set, index -1 stands for no value in both directions.
    afronden_->setCurrentIndex(c.afronding ? afronden_->findData(*c.afronding) : -1);
    form->addRow("Prijs per eenheid afronden op:", afronden_);
    boven_ = check(page, "chkAfrondingboven", "Naar boven afronden", c.afrondingboven);
    form->addRow(boven_);
    return page;
}

QWidget* frminfobestek::currency_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgValuta");
    auto* form = new QFormLayout(page);
    const general_properties& g = values_.general;
    valuta_long_ = line_edit(page, "txtValuta_long", g.valuta_long, 8);
    valuta_short_ = line_edit(page, "txtValuta_short", g.valuta_short, 4);
    valuta_sign_ = line_edit(page, "txtValuta_sign", g.valuta_sign, 5);
    valuta_koers_ =
        line_edit(page, "txtValuta_koers", text::alltrim(text::str(g.valuta_koers, 10, 5)), 10);
    // The mask fixes four digits before the point and five after it, ten characters in all, so the
    // highest rate that can be typed is 9999.99999.
    valuta_koers_->setInputMask("9999.99999");
    valuta_koers_->setText(q(text::padl(text::str(g.valuta_koers, 10, 5), 10, U'0')));
    valuta_decimals_ = new QSpinBox(page);
    valuta_decimals_->setObjectName("spnValuta_decimals");
    valuta_decimals_->setRange(0, 3);
    valuta_decimals_->setValue(g.valuta_decimals);
    form->addRow("Omschrijving:", valuta_long_);
    form->addRow("Afkorting:", valuta_short_);
    form->addRow("Teken:", valuta_sign_);
    form->addRow("Koers:", valuta_koers_);
    form->addRow("Aantal decimalen:", valuta_decimals_);
    return page;
}

QWidget* frminfobestek::euro_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgEuro");
    auto* layout = new QVBoxLayout(page);
    // The page stays empty without a callback or when the callback returns null. The dialog passed
    // along is still being built: the later pages and the two buttons do not exist yet, so the
    // panel may use them only after construction.
    if (ctx_.euro_panel)
        if (QWidget* panel = ctx_.euro_panel(page, *this)) layout->addWidget(panel);
    return page;
}

QWidget* frminfobestek::surcharges_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgVorad");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Opslagpercentages:", page));
    surcharges_ = new QTableWidget(page);
    surcharges_->setObjectName("grdOpslag");
    surcharges_->setColumnCount(6);
    surcharges_->setHorizontalHeaderLabels({"Nummer", "Omschrijving", "Opslag uren vast",
                                            "Opslag uren", "Opslag materialen",
                                            "Opslag diensten"});
    // Needs values_.surcharges to hold a value; the page is built only with issap on, so the
    // reader must have filled it in that mode.
    const auto& rows = *values_.surcharges;
    surcharges_->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const surcharge_row& r = rows[i];
        // Number and description are read-only, so a row keeps its identity; collect() takes back
        // only columns 2 to 5.
        surcharges_->setItem(i, 0, cell(r.nummer, false));
        surcharges_->setItem(i, 1, cell(r.omschrijf, false));
        int column = 2;
        // Two decimals without leading blanks: 12.5 shows as "12.50". The order of the four values
        // must match the columns that collect() reads.
        for (double v : {r.vast1, r.opslag1, r.opslag2, r.opslag3})
            surcharges_->setItem(i, column++, cell(text::alltrim(text::str(v, 6, 2))));
    }
    layout->addWidget(surcharges_);
    return page;
}

QWidget* frminfobestek::extra_info_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgExtraInfo");
    auto* layout = new QVBoxLayout(page);
    extra_info_ = new QTableWidget(page);
    extra_info_->setObjectName("grdExtraInfo");
    const bool admin = ctx_.isbeheerder;
    // The administrator's tick column moves the others up by one. `first` is the column of
    // "Volgnr", and collect() works it out in the same way.
    const int first = admin ? 1 : 0;
    extra_info_->setColumnCount(first + 3);
    QStringList headers;
    if (admin) headers << "Vast";
    headers << "Volgnr"
            << "Kenmerk"
            << "Inhoud";
    extra_info_->setHorizontalHeaderLabels(headers);
    const auto& rows = values_.extra_info;
    extra_info_->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const keyed_entry& e = rows[i];
        if (admin) {
            auto* fixed = new QTableWidgetItem;
            fixed->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            fixed->setCheckState(e.vast ? Qt::Checked : Qt::Unchecked);
            extra_info_->setItem(i, 0, fixed);
        }
        extra_info_->setItem(i, first, cell(std::to_string(e.regelnr)));
        // The name of a fixed entry is read-only, its number and content are not. This is decided
        // once, so a tick changed in the grid does not alter the cell while the dialog is open.
        extra_info_->setItem(i, first + 1, cell(e.kenmerk, !e.vast));
        extra_info_->setItem(i, first + 2, cell(e.inhoud));
        if (e.vast)
            for (int c = first; c < first + 3; ++c)
                extra_info_->item(i, c)->setForeground(Qt::blue);
    }
    layout->addWidget(extra_info_);
    auto* add = new QPushButton("Nieuw", page);
    connect(add, &QPushButton::clicked, this, [this, first] {
        const int row = extra_info_->rowCount();
        extra_info_->insertRow(row);
        extra_info_->setItem(row, first, cell(std::to_string(row + 1)));
        extra_info_->setItem(row, first + 1, cell(""));
        extra_info_->setItem(row, first + 2, cell(""));
        values_.extra_info.push_back({row + 1, "", "", "", false});
    });
    layout->addWidget(add);
    return page;
}

QWidget* frminfobestek::parameters_page()
{
    auto* page = new QWidget;
    page->setObjectName("pgParameters");
    auto* layout = new QVBoxLayout(page);
    parameters_ = new QTableWidget(page);
    parameters_->setObjectName("grdParameters");
    parameters_->setColumnCount(2);
    parameters_->setHorizontalHeaderLabels({"Parameter", "Waarde"});
    // Captures nothing but `this`, so the click handler below can keep a copy of it after this
    // function has returned.
    auto put = [this](int row, const keyed_entry& e) {
        parameters_->setItem(row, 0, cell(e.kenmerk, !e.vast));
        parameters_->setItem(row, 1, cell(e.inhoud));
    };
    const auto& rows = values_.parameters;
    parameters_->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        put(i, rows[i]);
    // Connected after the rows are filled, because setItem() emits itemChanged too; otherwise
    // merely opening the dialog would mark the parameters as changed.
    connect(parameters_, &QTableWidget::itemChanged, this,
            [this] { values_.wijzigparameters = true; });
    auto* nieuw = new QPushButton("Nieuw", page);
    nieuw->setObjectName("cmdNieuw");
    connect(nieuw, &QPushButton::clicked, this, [this, put] {
        const keyed_entry e{0, "", "nieuw", "", false};
        // The entry is added at the end of the vector and of the grid alike, so its row number is
        // also its index for collect() and for the delete button.
        values_.parameters.push_back(e);
        const int row = parameters_->rowCount();
        parameters_->insertRow(row);
        put(row, e);
        values_.wijzigparameters = true;
        parameters_->setFocus();
    });
    auto* wissen = new QPushButton("Wissen", page);
    wissen->setObjectName("cmdWissen");
    connect(wissen, &QPushButton::clicked, this, [this] {
        const int row = parameters_->currentRow();
        // currentRow() is -1 when no cell is current. Entry and grid row are removed together,
        // else the rows after it would be collected into the wrong entries.
        if (row >= 0 && row < static_cast<int>(values_.parameters.size())) {
            values_.parameters.erase(values_.parameters.begin() + row);
            parameters_->removeRow(row);
        }
        values_.wijzigparameters = true;
        parameters_->setFocus();
    });
    layout->addWidget(parameters_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(nieuw);
    buttons->addWidget(wissen);
    layout->addLayout(buttons);
    return page;
}

// Copies the widgets into values_ and is called only by akkoord(), so after a cancel the edits
// vanish with the dialog. The tenderers do not appear here, as their boxes store each edit at
// once.
void frminfobestek::collect()
{
    general_properties& g = values_.general;
    g.omschrijving = s(omschrijving_->text());
    g.besteknummer = s(besteknummer_->text());
    g.aanbesteding = s(aanbesteding_->currentText());
    // A text typed for "Ander" is dropped when another kind is chosen in the end.
    g.aanbestedingtekst = g.aanbesteding == "Ander" ? s(aanbestedingtekst_->text()) : "";
    if (netwerk_) g.netwerk = s(netwerk_->text());
    g.projectplaats = s(projectplaats_->text());
    g.contactpersoon = s(contactpersoon_->text());
    g.munteenheid = s(munteenheid_->currentText());
    g.euro_in_print = euro_->isChecked();
    // currency_page() makes the five currency widgets together, so one pointer tells for all of
    // them. Without that page the stored currency values stay as they were read.
    if (valuta_long_) {
        g.valuta_long = s(valuta_long_->text());
        g.valuta_short = s(valuta_short_->text());
        g.valuta_sign = s(valuta_sign_->text());
        g.valuta_koers = text::typed_number(s(valuta_koers_->text()));
        g.valuta_decimals = valuta_decimals_->value();
    }
    calculation_properties& c = values_.calculation;
    c.iscalcauto = aanpassen_[1]->isChecked() ? 2 : 1;
    c.project = project_->isChecked();
    c.s_projekt = s(projectnummer_->text());
    c.niet929394 = niet929394_->isChecked();
    c.subpostafprijzen = subpost_->isChecked();
    c.decimals = decimalen_->currentData().toInt();
    c.calcset = calcset_->currentIndex() >= 0
                    ? std::optional<double>(calcset_->currentData().toDouble())
                    : std::nullopt;
    c.meer_lagen = lagen_[1]->isChecked();
    c.afronding = afronden_->currentIndex() >= 0
                      ? std::optional<double>(afronden_->currentData().toDouble())
                      : std::nullopt;
    c.afrondingboven = boven_->isChecked();
    if (surcharges_)
        for (int i = 0; i < surcharges_->rowCount(); ++i) {
            surcharge_row& r = (*values_.surcharges)[i];
            r.vast1 = text::val(cell_text(surcharges_, i, 2));
            r.opslag1 = text::val(cell_text(surcharges_, i, 3));
            r.opslag2 = text::val(cell_text(surcharges_, i, 4));
            r.opslag3 = text::val(cell_text(surcharges_, i, 5));
        }
    const int first = ctx_.isbeheerder ? 1 : 0;
    for (int i = 0; i < extra_info_->rowCount(); ++i) {
        keyed_entry& e = values_.extra_info[i];
        if (first) e.vast = extra_info_->item(i, 0)->checkState() == Qt::Checked;
        // A text that does not start with a number gives 0.
        e.regelnr = std::atoi(cell_text(extra_info_, i, first).c_str());
        // The grid sets no limit while typing, so names are cut to 24 characters and contents to
        // 65 here; the parameters below follow the same limits.
        e.kenmerk = text::left(cell_text(extra_info_, i, first + 1), 24);
        e.inhoud = text::left(cell_text(extra_info_, i, first + 2), 65);
    }
    for (int i = 0; i < parameters_->rowCount(); ++i) {
        keyed_entry& e = values_.parameters[i];
        e.kenmerk = text::left(cell_text(parameters_, i, 0), 24);
        e.inhoud = text::left(cell_text(parameters_, i, 1), 65);
    }
}

// collect() has to run first: until then values_ still holds the opening values of the ordinary
// fields, and apply_document_properties() would be given those instead of the edits.
void frminfobestek::akkoord()
{
    collect();
    apply_document_properties(ctx_.s, ctx_.window, ctx_.l, values_, ctx_.modes, ctx_.calc);
    accept();
}

} // namespace tarnok
