/*
 * Shows the properties of an administration on tab pages and lets the user change them. The values
 * live in the model's `info`: they are copied into the widgets when the dialog is built and copied
 * back when OK is pressed, after which the model decides whether the dialog may close. Some
 * actions, such as choosing a version, editing a risk share or removing a period, change the model
 * at once and then refresh the widgets concerned. What can be edited follows from the chosen
 * version and a few other choices, and is worked out again after each of them. A flag marks the
 * moments when the program itself fills the widgets, so that the risk table does not take those
 * writes for user input.
 */
#include "admin/forms/frmInfoAdmi.h"

#include "app/dialogs/dialog_setup.h"
#include "app/procedures/questions.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/widgets/memo_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnok {

namespace {

QString q(const std::string& s)
{
    // Qt converts as UTF-8 in both directions, so the texts of the model have to be UTF-8.
    return QString::fromStdString(s);
}

std::string s_of(const QLineEdit* e)
{
    return e->text().toStdString();
}

// The order of the items matters: the callers turn the position in the list into the stored value
// and back, so reordering a list changes what is saved.
QComboBox* choices(QWidget* parent, const char* name, const std::vector<std::string>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const auto& i : items)
        c->addItem(q(i));
    return c;
}

// Relies on a list made as "Ja", "Nee"; `is_yes` reads it back by the same positions.
void yes_no(QComboBox* c, bool yes)
{
    c->setCurrentIndex(yes ? 0 : 1);
}

bool is_yes(const QComboBox* c)
{
    return c->currentIndex() == 0;
}

QString date_text(text::date d)
{
    // An empty date gives an empty field instead of a text of zeros or blanks.
    return d.empty() ? QString() : q(d.dmy());
}

text::date date_of(const QLineEdit* e)
{
    return text::date::from_dmy(e->text().toStdString());
}

// Amounts and percentages as the screens show them: "1.234,50".
QString amount(double v)
{
    return q(text::maakgetal(v, true, 2));
}

// What the user typed in that notation, where the points group thousands; without a comma
// a lone point is the decimal separator, as in the grid's cells ("1.5").
double number_of(const std::string& typed)
{
    std::string s = text::alltrim(typed);
    // "1.234,50" becomes 1234.50 and "1.234.567" becomes 1234567, but "1.234" is read as 1.234
    // because its single point counts as the decimal separator.
    const bool decimal_point =
        s.find(',') == std::string::npos && std::count(s.begin(), s.end(), '.') == 1;
    if (!decimal_point) s = text::strtran(s, ".", "");
    return text::val(text::strtran(s, ",", "."));
}

double number_of(const QLineEdit* e)
{
    return number_of(s_of(e));
}

std::string cell(const QTableWidget* t, int row, int column)
{
    // A cell that was never filled has no item; it then reads as an empty text.
    const QTableWidgetItem* i = t->item(row, column);
    return i ? i->text().toStdString() : std::string();
}

} // namespace

// Creates the widgets page by page, connects them, and fills them last. The connections therefore
// exist while the fields are filled, which is why they use signals that react to the user alone or
// check `filling_`.
frmInfoAdmi::frmInfoAdmi(admin_properties& model, frmInfoAdmi_env env, QWidget* parent)
    : QDialog(parent), m_(model), env_(std::move(env))
{
    setModal(true);
    // With only a title bar there is no close button; the dialog is left through its own buttons
    // or the Escape key, which ends in `reject`.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Eigenschappen van de administratie");
    setWindowIcon(QIcon(":/icons/Z&P_Tarnok_Document16.ico"));
    auto* outer = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    outer->addWidget(tabs);

    // Algemeen.
    auto* general = new QWidget(tabs);
    auto* g = new QFormLayout(general);
    // Takes the member pointer by reference, so one call creates the field, names it, stores it in
    // the member and adds its row.
    const auto line = [&](QLineEdit*& e, const char* name, const char* caption) {
        e = new QLineEdit(general);
        e->setObjectName(name);
        g->addRow(caption, e);
    };
    // A null caption creates the field without a row, for a caller that places it itself.
    const auto memo = [&](QPlainTextEdit*& e, const char* name, const char* caption, QWidget* on) {
        e = new QPlainTextEdit(on);
        e->setObjectName(name);
        if (caption) g->addRow(caption, e);
    };
    line(txtObjectnr, "txtObjectnr", "Besteknummer:");
    txtObjectnr->setMaxLength(38);
    line(txtOmschrijf, "txtOmschrijf", "Omschrijving:");
    txtOmschrijf->setMaxLength(50);
    line(txtDaanbesteding, "txtDaanbesteding", "Datum aanbesteding:");
    line(txtDaanvang, "txtDaanvang", "Datum aanvang werk:");
    txtDaanvang->setStatusTip("De aanvangsdatum is tevens de eerste dag van de eerste termijn");
    line(txtDoplevering, "txtDoplevering", "Datum oplevering:");
    for (QLineEdit* d : {txtDaanbesteding, txtDaanvang, txtDoplevering}) {
        // With this mask an empty field still returns its hyphens, which `date_field_left` has to
        // strip before it can see that nothing was typed.
        d->setInputMask("99-99-9999");
        connect(d, &QLineEdit::editingFinished, this, [this, d] { date_field_left(d); });
    }
    cboVersie = choices(general, "cboVersie", {"voorlopig", "definitief", "afgesloten"});
    txtVersie_n20 = new QLineEdit(general);
    txtVersie_n20->setObjectName("txtVersie_n20");
    // Shows the version text of the model; it can be neither edited nor reached with the keyboard.
    txtVersie_n20->setReadOnly(true);
    txtVersie_n20->setFocusPolicy(Qt::NoFocus);
    auto* version = new QHBoxLayout;
    version->addWidget(cboVersie);
    version->addWidget(txtVersie_n20);
    g->addRow("Versie:", version);
    memo(edtCVersie, "edtCVersie", "", general);
    line(txtAanneemsom, "txtAanneemsom", "Aannemingssom:");
    connect(txtAanneemsom, &QLineEdit::editingFinished, this,
            [this] { number_field_left(txtAanneemsom, 12, 2); });
    lblAanneemsom = new QLabel(general);
    lblAanneemsom->setObjectName("lblAanneemsom");
    g->addRow("", lblAanneemsom);
    line(txtUkrsProject, "txtUkrsProject", "Project:");
    txtUkrsProject->setMaxLength(10);
    txtUkrsProject->setToolTip("Toets F3 voor zoeklijst, F8 voor stamgegevens");
    memo(edtCopdrachtgever, "edtCopdrachtgever", "Opdrachtgever:", general);
    memo(edtCaannemer, "edtCaannemer", "Aannemer:", general);
    memo(edtCdirectie, "edtCdirectie", "Directie:", general);
    cmdCalcovernemen = new QPushButton("Inschrijfprijzen van de calculatie overnemen", general);
    cmdCalcovernemen->setObjectName("cmdCalcovernemen");
    g->addRow("", cmdCalcovernemen);
    tabs->addTab(general, "Algemeen");

    // Instellingen.
    auto* settings = new QWidget(tabs);
    auto* s = new QFormLayout(settings);
    // Each pair has its own box and button group, so a choice in one pair leaves the others alone.
    // The layout is returned so that a caller can put a field behind the second button, as is done
    // for the percentage.
    const auto pair = [&](QRadioButton*& a, QRadioButton*& b, const char* ca, const char* cb,
                          const char* caption) {
        auto* box = new QGroupBox(settings);
        auto* l = new QHBoxLayout(box);
        a = new QRadioButton(ca, box);
        b = new QRadioButton(cb, box);
        l->addWidget(a);
        l->addWidget(b);
        auto* group = new QButtonGroup(box);
        group->addButton(a);
        group->addButton(b);
        s->addRow(caption, box);
        return l;
    };
    cboNwktermijn = choices(settings, "cboNwktermijn", {"1", "2", "3", "4"});
    s->addRow("Weken per termijn:", cboNwktermijn);
    pair(optBankgarantie, optInhouding, "Bankgarantie", "Inhouding", "Zekerheidsstelling:");
    txtBedragZekerheidstelling = new QLineEdit(settings);
    txtBedragZekerheidstelling->setObjectName("txtBedragZekerheidstelling");
    connect(txtBedragZekerheidstelling, &QLineEdit::editingFinished, this,
            [this] { number_field_left(txtBedragZekerheidstelling, 10, 2); });
    s->addRow("Bedrag:", txtBedragZekerheidstelling);
    cboRisico = choices(settings, "cboRisico", {"Ja", "Nee"});
    s->addRow("Risicoregeling:", cboRisico);
    cboRisicoRaam = choices(settings, "cboRisicoRaam", {"Ja", "Nee"});
    s->addRow("Raambestek:", cboRisicoRaam);
    // Starts without items because the choices come from the model and can change after a euro
    // conversion; `price_decimals` fills it.
    cboPrijsDecimalen = choices(settings, "cboPrijsDecimalen", {});
    s->addRow("Aantal decimalen prijzen:", cboPrijsDecimalen);
    // "&&": a single one would underline the next letter as a shortcut.
    pair(optUkakwrAuto, optUkakwrHand, "Automatisch afboeken", "Handmatig afboeken",
         "U.k., A.k. en W. && R.:");
    cboHoevDecimalen = choices(settings, "cboHoevDecimalen", {"2", "3"});
    s->addRow("Aantal decimalen hoeveelheden:", cboHoevDecimalen);
    cboWerkadministratie = choices(settings, "cboWerkadministratie", {"Ja", "Nee"});
    s->addRow("Tarnok Werkadministratie", cboWerkadministratie);
    chkOverschrijdingenNV = new QCheckBox(
        "Overschrijdingen op niet-verrekenbare posten in de termijnen afrekenen", settings);
    chkOverschrijdingenNV->setObjectName("chkOverschrijdingenNV");
    s->addRow("", chkOverschrijdingenNV);
    QHBoxLayout* raise = pair(optOphoogAuto, optOphoogHand, "Automatisch berekenen",
                              "Handmatig invoeren:", "Ophoogpercentage verrekenprijzen:");
    txtOphoogpercentage = new QLineEdit(settings);
    txtOphoogpercentage->setObjectName("txtOphoogpercentage");
    raise->addWidget(txtOphoogpercentage);
    pair(optKortingAuto, optKortingHand, "Automatisch afboeken", "Handmatig afboeken", "Korting:");
    optKortingAuto->setObjectName("optKortingAuto");
    optKortingHand->setObjectName("optKortingHand");
    tabs->addTab(settings, "Instellingen");

    // Risicoregeling.
    pgRisico = new QWidget(tabs);
    auto* r = new QVBoxLayout(pgRisico);
    grdRisico = new QTableWidget(pgRisico);
    grdRisico->setObjectName("grdRisico");
    grdRisico->setColumnCount(3);
    grdRisico->setHorizontalHeaderLabels({"Omschrijving", "Percentage", "Bedrag"});
    grdRisico->horizontalHeader()->setStretchLastSection(true);
    r->addWidget(grdRisico);
    tabs->addTab(pgRisico, "Risicoregeling");

    // Ondertekening.
    auto* sign = new QWidget(tabs);
    auto* o = new QFormLayout(sign);
    chkSignOpdrachtgever = new QCheckBox("Opdrachtgever ondertekent rapportages", sign);
    o->addRow("", chkSignOpdrachtgever);
    const char* const sign_captions[] = {
        "Ondertekening weekrapport:", "Ondertekening termijnstaat:", "Ondertekening afrekenstaat:",
        "Ondertekening eindafrekening:"};
    // The position in this array is the position in `info.signers`, so the captions must keep the
    // same order.
    for (int n = 0; n < 4; ++n) {
        cboOndertekening[n] = choices(sign, "cboOndertekening", signer_names());
        o->addRow(sign_captions[n], cboOndertekening[n]);
    }
    lblOndertekening = new QLabel("<a href=\"#\">Ondertekening bewerken</a>", sign);
    lblOndertekening->setCursor(Qt::PointingHandCursor);
    connect(lblOndertekening, &QLabel::linkActivated, this, [this] {
        // The action is optional; without it the link does nothing.
        if (env_.ondertekening) env_.ondertekening();
    });
    o->addRow("", lblOndertekening);
    tabs->addTab(sign, "Ondertekening");

    // Opmerkingen.
    auto* remarks = new QWidget(tabs);
    auto* rm = new QVBoxLayout(remarks);
    edtCopmerking = new QPlainTextEdit(remarks);
    edtCopmerking->setObjectName("edtCopmerking");
    rm->addWidget(edtCopmerking);
    tabs->addTab(remarks, "Opmerkingen");

    // Termijnen.
    auto* periods = new QWidget(tabs);
    auto* p = new QVBoxLayout(periods);
    lstTermijnen = new QListWidget(periods);
    lstTermijnen->setObjectName("lstTermijnen");
    cmdTermijnVerwijderen = new QPushButton("Laatste termijn verwijderen...", periods);
    cmdTermijnVerwijderen->setObjectName("cmdTermijnVerwijderen");
    p->addWidget(lstTermijnen);
    p->addWidget(cmdTermijnVerwijderen);
    tabs->addTab(periods, "Termijnen");

    // `pgEuro` is created only in this case, so other code may not count on it. The page stays
    // empty when no panel is supplied.
    if (m_.has_euro_page()) {
        pgEuro = new QWidget(tabs);
        auto* e = new QVBoxLayout(pgEuro);
        if (env_.euro_panel)
            e->addWidget(env_.euro_panel(pgEuro, [this] {
                // After a conversion only the fields it affects are shown again. A complete `fill`
                // would throw away what the user has typed elsewhere but not yet saved.
                m_.after_conversion();
                filling_ = true;
                price_decimals();
                lblAanneemsom->setText(q(m_.computed_label()));
                txtAanneemsom->setText(amount(m_.info.aanneemsom));
                filling_ = false;
                tabs->setCurrentIndex(0);
            }));
        tabs->addTab(pgEuro, "Euro");
    }

    cmdOK = new QPushButton("OK", this);
    cmdAnnuleren = new QPushButton("Annuleren", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuleren);
    outer->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdAnnuleren, &QPushButton::clicked, this, [this] { reject(); });
    // `activated` is emitted for a choice by the user and not for `setCurrentIndex`, so setting
    // the list back in `choose_version` does not call it again.
    connect(cboVersie, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { choose_version(index); });
    connect(cboRisico, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Index 1 is "Nee": without a risk scheme the framework choice is set to "Nee" as well,
        // before its list is disabled.
        if (index == 1) cboRisicoRaam->setCurrentIndex(1);
        evaluate();
    });
    // `clicked` does not fire when `fill` checks the button, so opening the dialog leaves
    // `zekerperc` as it was.
    connect(optBankgarantie, &QRadioButton::clicked, this, [this] { m_.info.zekerperc = 0; });
    connect(cmdCalcovernemen, &QPushButton::clicked, this, [this] {
        // The model takes over the prices first; the sum and its label are then read back from it,
        // replacing what stood in the field.
        m_.take_over_tender_prices();
        txtAanneemsom->setText(amount(m_.info.aanneemsom));
        lblAanneemsom->setText(q(m_.computed_label()));
    });
    connect(cmdTermijnVerwijderen, &QPushButton::clicked, this, [this] {
        m_.remove_last();
        // Removing a period can change the state in the model. The list follows it here, before
        // the overview is rebuilt, because `evaluate` reads the state from the list.
        if (m_.info.state != cboVersie->currentIndex() + 1)
            cboVersie->setCurrentIndex(m_.info.state - 1);
        zettermijnoverzicht();
    });
    connect(grdRisico, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // `cellChanged` also fires for cells written by the program. Without this test, filling
        // the table would parse the rounded texts and write them back into the shares.
        if (filling_ || row < 0 || std::size_t(row) >= m_.info.risks.size()) return;
        risk_share& share = m_.info.risks[std::size_t(row)];
        const double v = number_of(cell(grdRisico, row, column));
        if (column == 1) {
            share.percentage = v;
            // The amount of a share depends on the contract sum, so the sum now in the field goes
            // to the model before the percentage is worked out.
            m_.info.aanneemsom = number_of(txtAanneemsom);
            m_.percentage_left(std::size_t(row));
            // Writing the new amount into column 2 would otherwise enter this same handler and
            // replace the exact amount by the two decimals shown.
            filling_ = true;
            grdRisico->item(row, 2)->setText(amount(share.bedrag));
            filling_ = false;
        } else if (column == 2) {
            // An amount typed directly is taken as it is; the percentage beside it does not
            // change.
            share.bedrag = v;
        }
    });
    connect(tabs, &QTabWidget::currentChanged, this, [this] { evaluate(); });

    // The font is set before the memo heights are measured, since these are worked out from its
    // line spacing.
    setformfont(*this);
    // The layout sizes the dialog so that no label is cut; three lines of each memo keep
    // that size within a small screen, and the memos grow with the dialog.
    for (QPlainTextEdit* e : {edtCVersie, edtCopdrachtgever, edtCaannemer, edtCdirectie})
        e->setMinimumHeight(3 * e->fontMetrics().lineSpacing() + 2 * e->frameWidth() +
                            int(e->document()->documentMargin() * 2));
    fill();
    resize(560, 520);
}

// Rebuilds the list from the model and selects the current number of decimals.
void frmInfoAdmi::price_decimals()
{
    cboPrijsDecimalen->clear();
    for (const auto& c : m_.price_decimal_choices())
        cboPrijsDecimalen->addItem(q(c));
    const int at = cboPrijsDecimalen->findText(QString::number(m_.info.prijs_decimalen));
    // When the current number is not among the choices the first one is selected, and that one is
    // stored on OK.
    cboPrijsDecimalen->setCurrentIndex(at < 0 ? 0 : at);
}

// The counterpart of `take`: a value shown here must be read there with the same conversion.
// `filling_` stays on for the whole copy and goes off before the last `evaluate`.
void frmInfoAdmi::fill()
{
    filling_ = true;
    const admin_info& i = m_.info;
    txtObjectnr->setText(q(i.besteknummer));
    txtOmschrijf->setText(q(text::rtrim(i.omschrijving)));
    txtDaanbesteding->setText(date_text(i.aanbesteding));
    txtDaanvang->setText(date_text(i.aanvang));
    txtDoplevering->setText(date_text(i.oplevering));
    // States run from 1 to 3 and list positions from 0 to 2, so state 2 shows "definitief".
    cboVersie->setCurrentIndex(i.state - 1);
    txtVersie_n20->setText(q(m_.version_text()));
    ui::set_memo_text(*edtCVersie, i.reden);
    txtAanneemsom->setText(amount(i.aanneemsom));
    lblAanneemsom->setText(q(m_.computed_label()));
    txtUkrsProject->setText(q(text::rtrim(i.project)));
    ui::set_memo_text(*edtCopdrachtgever, i.opdrachtgever);
    ui::set_memo_text(*edtCaannemer, i.aannemer);
    ui::set_memo_text(*edtCdirectie, i.directie);

    // The list has no item for other values, so 0 weeks shows as 1 and 6 as 4, and OK then stores
    // what is shown.
    cboNwktermijn->setCurrentIndex(std::clamp(i.weken, 1, 4) - 1);
    (i.inhouding ? optInhouding : optBankgarantie)->setChecked(true);
    txtBedragZekerheidstelling->setText(amount(i.zekerbedrag));
    yes_no(cboRisico, i.risico);
    yes_no(cboRisicoRaam, i.raam);
    price_decimals();
    (i.ukakwr == 1 ? optUkakwrHand : optUkakwrAuto)->setChecked(true);
    // Any value other than 3 is shown as 2 decimals.
    cboHoevDecimalen->setCurrentIndex(i.hoev_decimalen == 3 ? 1 : 0);
    yes_no(cboWerkadministratie, i.werkadministratie);
    chkOverschrijdingenNV->setChecked(i.overschrijdingen);
    (i.ophoog == 1 ? optOphoogHand : optOphoogAuto)->setChecked(true);
    txtOphoogpercentage->setText(amount(i.ophoogperc));
    (i.korting == 1 ? optKortingAuto : optKortingHand)->setChecked(true);

    grdRisico->setRowCount(int(i.risks.size()));
    // Row n shows `risks[n]`; the cell handler uses the row as an index, so the rows must not be
    // sorted or moved.
    for (int row = 0; row < int(i.risks.size()); ++row) {
        const risk_share& share = i.risks[std::size_t(row)];
        auto* name = new QTableWidgetItem(q(share.lang));
        // The name of a share is fixed; only percentage and amount can be typed.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grdRisico->setItem(row, 0, name);
        grdRisico->setItem(row, 1, new QTableWidgetItem(amount(share.percentage)));
        grdRisico->setItem(row, 2, new QTableWidgetItem(amount(share.bedrag)));
    }

    chkSignOpdrachtgever->setChecked(i.client_signs);
    for (int n = 0; n < 4; ++n)
        cboOndertekening[n]->setCurrentIndex(std::clamp(i.signers[std::size_t(n)], 1, 7) - 1);
    ui::set_memo_text(*edtCopmerking, i.opmerking);
    zettermijnoverzicht();
    filling_ = false;
    evaluate();
}

// Called at opening and again after a removal, because the model then has a new list, caption and
// permission to remove.
void frmInfoAdmi::zettermijnoverzicht()
{
    lstTermijnen->clear();
    for (const auto& p : m_.periods)
        lstTermijnen->addItem(q(p));
    // The last period is the one the button removes, so that one is selected.
    if (lstTermijnen->count() > 0) lstTermijnen->setCurrentRow(lstTermijnen->count() - 1);
    cmdTermijnVerwijderen->setText(q(m_.remove_caption));
    evaluate();
}

// Derives the enabled state of the widgets from the current choices. It can be called at any time
// and any number of times, and has to be called after each change of version, risk scheme or
// periods.
void frmInfoAdmi::evaluate()
{
    const int state = cboVersie->currentIndex() + 1;
    const bool open = state == 1;
    // These can be edited only in state 1. The version list and the memo `edtCVersie` are not
    // among them, so a later state can still be changed back and explained.
    for (QWidget* w : std::initializer_list<QWidget*>{txtObjectnr,
                                                      txtOmschrijf,
                                                      txtDaanbesteding,
                                                      txtDaanvang,
                                                      txtDoplevering,
                                                      txtAanneemsom,
                                                      txtUkrsProject,
                                                      edtCopdrachtgever,
                                                      edtCaannemer,
                                                      edtCdirectie,
                                                      cmdCalcovernemen,
                                                      cboNwktermijn,
                                                      optBankgarantie,
                                                      optInhouding,
                                                      txtBedragZekerheidstelling,
                                                      cboRisico,
                                                      cboPrijsDecimalen,
                                                      optUkakwrAuto,
                                                      optUkakwrHand,
                                                      cboHoevDecimalen,
                                                      chkOverschrijdingenNV,
                                                      optOphoogAuto,
                                                      optOphoogHand,
                                                      txtOphoogpercentage,
                                                      chkSignOpdrachtgever,
                                                      edtCopmerking})
        w->setEnabled(open);
    for (QComboBox* c : cboOndertekening)
        c->setEnabled(open);
    // Needs both an open version and a risk scheme; with "Nee" above it the list stays visible but
    // cannot be used.
    cboRisicoRaam->setEnabled(open && is_yes(cboRisico));
    cboWerkadministratie->setEnabled(open && env_.isadmi3);
    const bool discount = open && !m_.sub_order();
    optKortingAuto->setEnabled(discount);
    optKortingHand->setEnabled(discount);
    // A sub order has no choice of its own here: the button is set to automatic, and `take` then
    // stores `korting` as 1.
    if (m_.sub_order()) optKortingAuto->setChecked(true);
    pgRisico->setEnabled(is_yes(cboRisico));
    // Disabling the tab as well keeps the user from opening a page on which nothing can be used.
    tabs->setTabEnabled(tabs->indexOf(pgRisico), is_yes(cboRisico));
    lstTermijnen->setEnabled(state == 2);
    // Removing takes a definite version, state 2, and the consent of the model.
    cmdTermijnVerwijderen->setEnabled(state == 2 && m_.remove_enabled);
}

// The model decides whether the new state is accepted. The list is set from the model afterwards,
// so after a refusal it shows the old state again and gets the focus.
void frmInfoAdmi::choose_version(int index)
{
    // The sum is handed over first, so that the model judges the new state with the amount on the
    // screen and not the one from the opening.
    m_.info.aanneemsom = number_of(txtAanneemsom);
    const bool taken = m_.choose_state(index + 1);
    cboVersie->setCurrentIndex(m_.info.state - 1);
    if (!taken) cboVersie->setFocus();
    txtVersie_n20->setText(q(m_.version_text()));
    evaluate();
}

// Leaves the typed text in place and returns to the field after the message, so that the user can
// correct it. The stated width and decimals are those of the stored number.
bool frmInfoAdmi::number_field_left(QLineEdit* field, int width, int decimals)
{
    if (number_fits(number_of(field), width, decimals)) return true;
    xakkoord("Dit getal past niet in het veld.", "", 48);
    field->setFocus();
    return false;
}

bool frmInfoAdmi::date_field_left(QLineEdit* field)
{
    // Without hyphens and blanks an untouched field is really empty, and an empty date is allowed.
    const std::string typed = text::strtran(text::strtran(s_of(field), "-", ""), " ", "");
    if (typed.empty()) return true;
    const text::date d = date_of(field);
    // A text that is no date and a year before 1950 are both refused: 31-12-1949 gives the
    // message, 01-01-1950 passes.
    if (!d.empty() && d.year() >= 1950) return true;
    xmess("Ongeldige datum");
    field->setFocus();
    return false;
}

// Reads the widgets into the model without checking them. The risk shares and `zekerperc` are
// missing here because their handlers have already written them.
void frmInfoAdmi::take()
{
    admin_info& i = m_.info;
    i.besteknummer = s_of(txtObjectnr);
    i.omschrijving = s_of(txtOmschrijf);
    i.aanbesteding = date_of(txtDaanbesteding);
    i.aanvang = date_of(txtDaanvang);
    i.oplevering = date_of(txtDoplevering);
    i.state = cboVersie->currentIndex() + 1;
    i.reden = ui::memo_text(*edtCVersie);
    i.aanneemsom = number_of(txtAanneemsom);
    i.project = s_of(txtUkrsProject);
    i.opdrachtgever = ui::memo_text(*edtCopdrachtgever);
    i.aannemer = ui::memo_text(*edtCaannemer);
    i.directie = ui::memo_text(*edtCdirectie);
    i.weken = cboNwktermijn->currentIndex() + 1;
    i.inhouding = optInhouding->isChecked();
    i.zekerbedrag = number_of(txtBedragZekerheidstelling);
    i.risico = is_yes(cboRisico);
    // A framework choice counts only together with a risk scheme, whatever its disabled list still
    // shows.
    i.raam = i.risico && is_yes(cboRisicoRaam);
    // The text of the item is read and not its position, because the choices offered can differ.
    i.prijs_decimalen = int(text::val(cboPrijsDecimalen->currentText().toStdString()));
    i.ukakwr = optUkakwrHand->isChecked() ? 1 : 0;
    i.hoev_decimalen = cboHoevDecimalen->currentIndex() == 1 ? 3 : 2;
    i.werkadministratie = is_yes(cboWerkadministratie);
    i.overschrijdingen = chkOverschrijdingenNV->isChecked();
    i.ophoog = optOphoogHand->isChecked() ? 1 : 0;
    i.ophoogperc = number_of(txtOphoogpercentage);
    // Here 1 means automatic, while for `ukakwr` and `ophoog` 1 means by hand; `fill` uses the
    // same values.
    i.korting = optKortingAuto->isChecked() ? 1 : 0;
    i.client_signs = chkSignOpdrachtgever->isChecked();
    for (int n = 0; n < 4; ++n)
        i.signers[std::size_t(n)] = cboOndertekening[n]->currentIndex() + 1;
    i.opmerking = ui::memo_text(*edtCopmerking);
}

// When the model does not save, the dialog stays open with everything the user typed, and OK can
// be pressed again.
void frmInfoAdmi::save()
{
    take();
    if (m_.save()) accept();
}

// Covers the cancel button and the Escape key alike: the model gets its `cancel` before the dialog
// closes, because several handlers have changed it directly.
void frmInfoAdmi::reject()
{
    m_.cancel();
    QDialog::reject();
}

void frmInfoAdmi::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    evaluate();
}

} // namespace tarnok
