/*
 * Runs the print settings window around a print_dialog, which holds the options in SETTINGS1 and
 * decides which pages there are. setup() builds a tab for each caption, refresh() copies options
 * into the controls, read() copies controls into the options, and apply_rules() enables or hides
 * controls by the ticks on screen. A tab may not have been built, so its controls are tested for
 * null before use. Work that can change the options runs between read() and refresh(), and
 * filling_ silences handlers that must not react to controls being filled. open() spans a window's
 * whole life.
 */
#include "print/dialog/forms/frmafdrukraw.h"

#include "print/dialog/forms/date_boxes.h"
#include "print/dialog/forms/estimate_pages.h"
#include "print/dialog/forms/plan_pages.h"
#include "print/dialog/forms/report_pages.h"
#include "print/dialog/forms/statement_pages.h"
#include "print/dialog/forms/site_report_pages.h"
#include "print/dialog/forms/postcalc_pages.h"
#include "print/dialog/forms/admin_kinds_pages.h"
#include "print/dialog/forms/bestek_pages.h"

#include "app/windows/list_controls.h"
#include "platform/ui/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnok {

namespace {

// One decimal, from 0 to 99.9. setValue() rounds and clamps, so a stored 1.27 shows as 1.3 and the
// next read() stores the 1.3.
QDoubleSpinBox* centimetres(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(1);
    box->setRange(0, 99.9);
    box->setSingleStep(0.1);
    return box;
}

// Hides a modal window without ending its run: the print dialog waits hidden for the
// preview, so it runs its own loop rather than exec's.
void run_modally(QDialog& d)
{
    // finished is sent by done(), accept() and reject() but not by hide(), so hiding the window
    // for the preview leaves this loop running. The caller gets control back only when the user
    // cancels or akkoord() calls done().
    QEventLoop loop;
    QObject::connect(&d, &QDialog::finished, &loop, &QEventLoop::quit);
    d.show();
    loop.exec();
}

} // namespace

// dialog_ is built from an environment whose preview function has been wrapped first. The old
// function is moved out before the new one takes its place, so the wrapper can still call it.
frmafdrukraw::frmafdrukraw(print_dialog_env env, const std::string& view, const std::string& kind,
                           const std::string& start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialog_(
          [&] {
              // The dialog waits hidden while the preview is open.
              auto preview = std::move(env.viewpro);
              // Captures `this`, so the wrapper may be called only while the window exists;
              // dialog_, which receives it, is a member and does not outlive the window.
              env.viewpro = [this, preview](int action, settings& o, const std::string& title,
                                            report_cells& cells, print_rows& rows) {
                  // The window is hidden for each call, whatever the action, and is not shown
                  // again here: akkoord() does that according to the outcome.
                  hide();
                  // Without a preview function the answer is false.
                  return preview ? preview(action, o, title, cells, rows) : false;
              };
              return std::move(env);
          }(),
          view, kind, start)
{
    setObjectName("frmafdrukraw");
    setWindowTitle("Afdrukinstellingen");
    setModal(true);
    PageFrame1 = new QTabWidget(this);
    cmdAkkoord = new QPushButton("Afdrukken", this);
    Command1 = new QPushButton("Annuleren", this);
    // Enter in the window presses this button.
    cmdAkkoord->setDefault(true);
    connect(cmdAkkoord, &QPushButton::clicked, this, [this] { akkoord(); });
    connect(Command1, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAkkoord);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageFrame1);
    layout->addLayout(buttons);
}

// Runs for every window, also when setup() returned false. The tabs are deleted later, by the
// QWidget destructor, when dialog_ is already gone, so a page's destructor must not use its
// dialog.
frmafdrukraw::~frmafdrukraw()
{
    dialog_.unload();
}

// Builds the tabs and fills them; false means the dialog does not open and no tab was made. Call
// it once, before the window is shown: a second call would add the tabs again.
bool frmafdrukraw::setup()
{
    // The override cursor is a stack, so it is restored before the early return; otherwise the
    // wait cursor would stay on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opens = dialog_.setup();
    QApplication::restoreOverrideCursor();
    if (!opens) return false;
    // The tabs follow the order of pages(). The branches are tried from top to bottom, so a fixed
    // caption wins over the tests on the kind further down, and the test for basiselementen takes
    // whatever caption is left for that kind. A caption that matches nothing still gets a tab,
    // with an empty page.
    for (const std::string& caption : dialog_.pages()) {
        QWidget* page = nullptr;
        if (caption == page_opmaak)
            page = make_opmaak();
        else if (caption == page_pagina)
            page = make_pagina();
        else if (caption == page_bestek_layout)
            page = make_bestek_layout();
        else if (caption == page_documenten)
            page = make_documenten();
        else if (caption == "Bestek" && dialog_.kind().kind == "bestek")
            page = pgBestek = new page_bestek(dialog_);
        else if (caption == "Inschrijvingsstaat") {
            pgInschrijfstaat = new page_inschrijfstaat(dialog_);
            // Reads all tabs first, because the refresh at the end would otherwise put back old
            // values over edits that are not stored yet.
            pgInschrijfstaat->alternative_date = [this](bool on) {
                read();
                dialog_.alternative_date(on);
                refresh();
            };
            page = pgInschrijfstaat;
        } else if (caption == "Bouwstoffen")
            page = pgBouwstoffen = new page_bouwstoffen(dialog_);
        else if (caption == "Calculatie") {
            pgCalculatie = new page_calculatie(dialog_);
            // The refresh sets the same date controls this call came from. The page's own filling_
            // keeps them silent meanwhile, so the call does not start itself again.
            pgCalculatie->alternative_date = [this](bool on) {
                read();
                dialog_.alternative_date(on);
                refresh();
            };
            // The page knows only its own controls; these two give it the whole form, so a change
            // of option set takes in the edits on the other tabs and shows the result on them too.
            pgCalculatie->read_all = [this] { read(); };
            pgCalculatie->refresh_all = [this] { refresh(); };
            page = pgCalculatie;
        } else if (caption == "Calculatie-layout")
            page = pgCalculatieLayout = new page_calculatie_layout(dialog_);
        else if (caption == "Keuringsplan")
            page = pgKeuringsplan = new page_keuringsplan(dialog_);
        else if (caption == "Veiligheids- en gezondheidsplan") {
            // Gives the page a way to put a message to the user through the dialog.
            pgVgplan = new page_vgplan(dialog_);
            pgVgplan->inform = [this](const std::string& text) { dialog_.inform(text); };
            page = pgVgplan;
        } else if (caption == "Registratieformulieren")
            page = pgRegistratie = new page_registratie(dialog_);
        else if (dialog_.kind().family == 3 && !dialog_.kind().own_pages.empty() &&
                 caption == dialog_.kind().own_pages.front())
            page = pgReport = new page_report(dialog_, dialog_.kind().kind);
        else if (dialog_.kind().kind == "basiselementen")
            page = pgElementen = new page_elementen(dialog_);
        else if (site_report_kind(dialog_.kind().kind) && caption == page_voorblad)
            page = pgVoorblad = new page_cover(dialog_);
        else if (site_report_kind(dialog_.kind().kind) && !dialog_.kind().own_pages.empty() &&
                 caption == dialog_.kind().own_pages.front()) {
            // Like the Calculatie page, this one gets the form's read() and refresh(), so its
            // actions can cover all tabs.
            pgSiteReport = new page_site_report(dialog_, dialog_.kind().kind);
            pgSiteReport->read_all = [this] { read(); };
            pgSiteReport->refresh_all = [this] { refresh(); };
            page = pgSiteReport;
        } else if (postcalc_kind(dialog_.kind().kind) && caption == "Nacalculatie")
            page = pgNacalculatie = new page_nacalculatie(dialog_, dialog_.kind().kind);
        else if (admin_kinds_kind(dialog_.kind().kind) && caption == page_voorblad)
            page = pgVoorblad = new page_cover(dialog_);
        else if ((dialog_.kind().kind == "extradeclaraties" ||
                  dialog_.kind().kind == "admibudget") &&
                 caption == dialog_.kind().own_pages.front())
            page = pgNacalculatie = new page_nacalculatie(dialog_, dialog_.kind().kind);
        else if (admin_kinds_kind(dialog_.kind().kind) && !dialog_.kind().own_pages.empty() &&
                 caption == dialog_.kind().own_pages.front())
            page = pgAdminKinds = new page_admin_kinds(dialog_, dialog_.kind().kind);
        else if (statement_kind(dialog_.kind().kind) && caption == page_voorblad)
            page = pgVoorblad = new page_cover(dialog_);
        else if (statement_kind(dialog_.kind().kind) && !dialog_.kind().own_pages.empty() &&
                 caption == dialog_.kind().own_pages.front())
            page = pgStatement = new page_statement(dialog_, dialog_.kind().kind);
        else
            page = new QWidget;
        // The pages are made without a parent; addTab() gives them to the tab widget, which then
        // owns them.
        PageFrame1->addTab(page, QString::fromStdString(caption));
    }
    // Applied once, after all tabs exist, as these answers do not depend on the ticks. A control
    // whose tab was not built is null and is skipped.
    const layout_controls& c = dialog_.controls();
    if (fontFrame) fontFrame->setVisible(c.font_shown);
    if (chkStreep) chkStreep->setVisible(c.streep_shown);
    if (lblInschrijfbiljet) {
        // lblInschrijfbiljet and its number box are made together in make_opmaak(), so one test
        // covers both.
        lblInschrijfbiljet->setVisible(c.inschrijving_shown);
        txtLaatsteInschijfbiljet->setVisible(c.inschrijving_shown);
    }
    if (chkNotaAchterElkaar) chkNotaAchterElkaar->setVisible(dialog_.bestek().nota_shown);
    if (optlaatstehandmatig)
        optlaatstehandmatig->setText(QString::fromStdString(c.manual_last_page));
    if (Cbofontname) {
        // Comes before refresh(), which sets the size: in a combo box that is not editable,
        // setCurrentText() can only pick a text that is already in the list.
        Cbofontsize->filllist(QString::fromStdString(dialog_.SETTINGS1.fontname));
    }
    // Comes before adjustSize(), because apply_rules() at its end shows or hides the logo controls
    // and the size has to follow from that.
    refresh();
    adjustSize();
    // The period is the first thing of a progress statement the user picks.
    if (pgStatement && pgStatement->cmbTermijn) pgStatement->cmbTermijn->setFocus();
    return true;
}

// Makes the page with the print date, page numbers, file name and logo. All its controls come into
// being together, so refresh(), read() and apply_rules() test only chkAfdrukdatum to know that the
// page is there.
QWidget* frmafdrukraw::make_opmaak()
{
    auto* page = new QWidget;
    page->setObjectName("pgOpmaak");
    auto* grid = new QGridLayout(page);
    chkAfdrukdatum = new QCheckBox("Afdrukdatum afdrukken:", page);
    txtAfdrukdatum = new QDateEdit(page);
    txtAfdrukdatum->setDisplayFormat("dd-MM-yyyy");
    chkAfdruktijd = new QCheckBox("Tijd:", page);
    txtAfdruktijd = time_box(page);
    grid->addWidget(chkAfdrukdatum, 0, 0);
    grid->addWidget(txtAfdrukdatum, 0, 1);
    grid->addWidget(chkAfdruktijd, 0, 2);
    grid->addWidget(txtAfdruktijd, 0, 3);

    txtEerstePagina = new QSpinBox(page);
    // The page number boxes start at 1, so a stored 0 shows as 1 and is stored as 1 by the next
    // read().
    txtEerstePagina->setRange(1, 9999);
    grid->addWidget(new QLabel("Eerste paginanummer:", page), 1, 0);
    grid->addWidget(txtEerstePagina, 1, 1);
    chkPagina1van = new QCheckBox("Paginanummer tonen als 1 van ...", page);
    grid->addWidget(chkPagina1van, 2, 0, 1, 4);
    lblLaatste = new QLabel("Laatste paginanummer:", page);
    // The two radio buttons share a parent, which makes them exclude each other without a button
    // group.
    optlaatsteberekenen = new QRadioButton("Berekend", page);
    optlaatstehandmatig = new QRadioButton("Voor bestek:", page);
    txtLaatsteBestek = new QSpinBox(page);
    txtLaatsteBestek->setRange(1, 9999);
    lblInschrijfbiljet = new QLabel("Voor inschrijvingsbiljet:", page);
    txtLaatsteInschijfbiljet = new QSpinBox(page);
    txtLaatsteInschijfbiljet->setRange(1, 9999);
    grid->addWidget(lblLaatste, 3, 0);
    grid->addWidget(optlaatsteberekenen, 3, 1);
    grid->addWidget(optlaatstehandmatig, 4, 1);
    grid->addWidget(txtLaatsteBestek, 4, 2);
    grid->addWidget(lblInschrijfbiljet, 5, 1);
    grid->addWidget(txtLaatsteInschijfbiljet, 5, 2);

    chkStreep = new QCheckBox("Streep onder de kopregels", page);
    chkBestandsnaam = new QCheckBox("Bestandsnaam onderaan afdrukken", page);
    chkBestandsnaamZonderMap = new QCheckBox("Geen directory-aanduiding", page);
    chkLogo = new QCheckBox("Logo afdrukken", page);
    grid->addWidget(chkStreep, 6, 0, 1, 4);
    grid->addWidget(chkBestandsnaam, 7, 0);
    grid->addWidget(chkBestandsnaamZonderMap, 7, 1, 1, 3);
    grid->addWidget(chkLogo, 8, 0);

    // One widget around the logo's labels and boxes, so that apply_rules() can hide them in one
    // call.
    logoControls = new QWidget(page);
    auto* logo = new QGridLayout(logoControls);
    logo->setContentsMargins(0, 0, 0, 0);
    txtLogoBestandnaam = new QLineEdit(logoControls);
    cmdLogoBestandnaam = new QPushButton("...", logoControls);
    txtLogoBreedte = centimetres(logoControls);
    txtLogoHoogte = centimetres(logoControls);
    txtLogoX = centimetres(logoControls);
    logo->addWidget(new QLabel("Bestandnaam:", logoControls), 0, 0);
    logo->addWidget(txtLogoBestandnaam, 0, 1);
    logo->addWidget(cmdLogoBestandnaam, 0, 2);
    logo->addWidget(new QLabel("Breedte (cm):", logoControls), 1, 0);
    logo->addWidget(txtLogoBreedte, 1, 1);
    logo->addWidget(new QLabel("Hoogte (cm):", logoControls), 2, 0);
    logo->addWidget(txtLogoHoogte, 2, 1);
    logo->addWidget(new QLabel("X-coordinaat (cm):", logoControls), 3, 0);
    logo->addWidget(txtLogoX, 3, 1);
    grid->addWidget(logoControls, 9, 0, 1, 4);
    grid->setRowStretch(10, 1);

    connect(cmdLogoBestandnaam, &QPushButton::clicked, this, [this] {
        ui::file_request request;
        request.title = "Kies het logo-bestand";
        request.name_caption = "Bestandsnaam:";
        request.accept_caption = "OK";
        request.filters = {{"Afbeeldingen (*.bmp)", "*.BMP;*.GBL"}};
        // Cancelling or an empty path leaves the file name as it was.
        const auto choice = ui::current().choose_file(request);
        if (choice && !choice->path.empty())
            txtLogoBestandnaam->setText(QString::fromStdString(choice->path));
    });
    // No test of filling_ is needed here: apply_rules() only enables, greys, shows and hides, and
    // stores nothing.
    for (QCheckBox* box : {chkAfdrukdatum, chkAfdruktijd, chkPagina1van, chkBestandsnaam, chkLogo})
        connect(box, &QCheckBox::toggled, this, [this] { apply_rules(); });
    return page;
}

// Makes the page with font, margins and paper options. Text1 stands for the whole page in
// refresh() and read(), and chkDubbelzijdig does so in apply_rules().
QWidget* frmafdrukraw::make_pagina()
{
    auto* page = new QWidget;
    page->setObjectName("pgPagina");
    auto* column = new QVBoxLayout(page);
    // Holds both font rows, so setup() can hide them together when the dialog has no font to
    // choose.
    fontFrame = new QWidget(page);
    auto* fonts = new QFormLayout(fontFrame);
    Cbofontname = new cbofontname(fontFrame);
    Cbofontname->setMaxVisibleItems(12);
    Cbofontsize = new cbofontsize(fontFrame);
    fonts->addRow("Lettertype:", Cbofontname);
    fonts->addRow("Lettergrootte:", Cbofontsize);
    column->addWidget(fontFrame);
    // activated is sent only when the user picks a font, not when refresh() sets the name, which
    // is why setup() fills the sizes for the stored font itself.
    connect(Cbofontname, &QComboBox::activated, this,
            [this] { Cbofontsize->filllist(Cbofontname->currentText()); });

    auto* margins = new QFormLayout;
    // Text1 to Text4 are left, right, top and bottom; refresh() and read() depend on this order.
    Text1 = centimetres(page);
    Text2 = centimetres(page);
    Text3 = centimetres(page);
    Text4 = centimetres(page);
    margins->addRow("Linkermarge (cm):", Text1);
    margins->addRow("Rechtermarge (cm):", Text2);
    margins->addRow("Bovenmarge (cm):", Text3);
    margins->addRow("Ondermarge (cm):", Text4);
    column->addLayout(margins);
    chkDubbelzijdig = new QCheckBox("Dubbelzijdig afdrukken", page);
    chkLandscape = new QCheckBox("Landscape afdrukken", page);
    chkDubbelHorizontaal = new QCheckBox("Horizontale papieromslag", page);
    column->addWidget(chkDubbelzijdig);
    column->addWidget(chkLandscape);
    column->addWidget(chkDubbelHorizontaal);
    column->addStretch();
    connect(chkDubbelzijdig, &QCheckBox::toggled, this, [this] { apply_rules(); });
    return page;
}

// Makes the specification's layout page, with its own print date. That date is passed on to the
// date controls of make_opmaak() when both pages exist.
QWidget* frmafdrukraw::make_bestek_layout()
{
    auto* page = new QWidget;
    page->setObjectName("pgBestekLayout");
    auto* grid = new QGridLayout(page);
    chkRAWlogo = new QCheckBox("RAW-logo afdrukken", page);
    grid->addWidget(chkRAWlogo, 0, 0, 1, 3);
    txtNieuwePagina = new QSpinBox(page);
    txtNieuwePagina->setRange(0, 4);
    grid->addWidget(new QLabel("Paginaovergang bij tussenposten van:", page), 1, 0);
    grid->addWidget(txtNieuwePagina, 1, 1);
    grid->addWidget(new QLabel("cijfer(s)", page), 1, 2);
    chkWeduweWezen = new QCheckBox("Weduwe-wezen-bescherming", page);
    chkLegeregel = new QCheckBox("Lege regel tussen de posten op de inschrijvingsstaat", page);
    chkNotaAchterElkaar =
        new QCheckBox("Nota van inlichtingen zonder pagina-overgangen afdrukken", page);
    // Shown for a notice of information only, which the set-up tells.
    chkNotaAchterElkaar->setVisible(false);
    chkConcept = new QCheckBox("Conceptafdruk", page);
    chkConceptAanwijzingen = new QCheckBox("CROW-aanwijzingen afdrukken", page);
    chkConceptRompteksten = new QCheckBox("Rompteksten afdrukken", page);
    chkNotities = new QCheckBox("Notities afdrukken", page);
    // Seven boxes take rows 2 to 8, which puts the date on row 9 and the stretch on row 10.
    int row = 2;
    for (QCheckBox* box : {chkWeduweWezen, chkLegeregel, chkNotaAchterElkaar, chkConcept,
                           chkConceptAanwijzingen, chkConceptRompteksten, chkNotities})
        grid->addWidget(box, row++, 0, 1, 3);
    chkBestekAfdrukdatum = new QCheckBox("Deze afdrukdatum gebruiken:", page);
    txtBestekAfdrukdatum = new QDateEdit(page);
    txtBestekAfdrukdatum->setDisplayFormat("dd-MM-yyyy");
    txtBestekAfdruktijd = time_box(page);
    grid->addWidget(chkBestekAfdrukdatum, row, 0);
    grid->addWidget(txtBestekAfdrukdatum, row, 1);
    grid->addWidget(txtBestekAfdruktijd, row, 2);
    grid->setRowStretch(row + 1, 1);
    connect(chkConcept, &QCheckBox::toggled, this, [this] { apply_rules(); });
    // Ticking makes this date the general print date as well and switches its printing on.
    // Unticking puts the general date and time back to now but leaves chkAfdrukdatum ticked. The
    // null test is made at the time of the click, so the order in which the tabs were built does
    // not matter.
    connect(chkBestekAfdrukdatum, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_ || !chkAfdrukdatum) return;
        if (on) {
            chkAfdrukdatum->setChecked(true);
            copy_bestek_date();
        } else {
            txtAfdrukdatum->setDate(QDate::currentDate());
            // Five past nine becomes 09:05, with the leading zeros that the mask 99:99 needs to
            // keep each digit in its place.
            txtAfdruktijd->setText(QTime::currentTime().toString("HH:mm"));
        }
    });
    // While the box is ticked, later edits are passed on too; unticked, the two dates live apart.
    connect(txtBestekAfdrukdatum, &QDateEdit::dateChanged, this, [this] {
        if (!filling_ && chkBestekAfdrukdatum->isChecked()) copy_bestek_date();
    });
    connect(txtBestekAfdruktijd, &QLineEdit::textChanged, this, [this] {
        if (!filling_ && chkBestekAfdrukdatum->isChecked()) copy_bestek_date();
    });
    return page;
}

// Copies one way only, from this page to the general print date. After it read() stores the same
// day in printdatum and printdatum2.
void frmafdrukraw::copy_bestek_date()
{
    if (!txtAfdrukdatum) return;
    txtAfdrukdatum->setDate(txtBestekAfdrukdatum->date());
    txtAfdruktijd->setText(txtBestekAfdruktijd->text());
}

// Makes the tree of documents to print at the end. The tree keeps no state of its own: each click
// goes to dialog_.documents(), and the tree is then built anew from its nodes.
QWidget* frmafdrukraw::make_documenten()
{
    auto* page = new QWidget;
    page->setObjectName("pgDocumenten");
    auto* column = new QVBoxLayout(page);
    column->addWidget(
        new QLabel("Selecteer de documenten die achteraan afgedrukt moeten worden:", page));
    tvDocumenten = new QTreeWidget(page);
    tvDocumenten->setHeaderHidden(true);
    tvDocumenten->setRootIsDecorated(true);
    column->addWidget(tvDocumenten);
    // The node is looked up before fill_tree(), which deletes every item, `item` included; nothing
    // may use it afterwards. at() throws for an item that is not in node_of_, so each item made
    // has to be entered there.
    connect(tvDocumenten, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (filling_) return;
        dialog_.documents().expand(node_of_.at(item));
        fill_tree();
    });
    // itemChanged is sent for a change of text, icon or colour as well as of the tick, so building
    // the tree would land here for each item without the test of filling_.
    connect(tvDocumenten, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (filling_) return;
        dialog_.documents().nodecheck(node_of_.at(item), item->checkState(0) == Qt::Checked);
        fill_tree();
    });
    fill_tree();
    return page;
}

// Leaves filling_ false at the end, so it must not be called from inside refresh(), whose own
// guard would then stop too early.
void frmafdrukraw::fill_tree()
{
    filling_ = true;
    tvDocumenten->clear();
    // Its keys point to the items just deleted, so the map is emptied along with the tree.
    node_of_.clear();
    add_tree_nodes(nullptr, dialog_.documents().top_level());
    filling_ = false;
}

// Adds the nodes with these indices under `parent`, or at the top when it is null, and calls
// itself for their children.
void frmafdrukraw::add_tree_nodes(QTreeWidgetItem* parent, const std::vector<int>& nodes)
{
    const auto& all = dialog_.documents().nodes();
    for (int n : nodes) {
        const document_node& node = all[std::size_t(n)];
        // Leaves out the node with everything under it, since its children are reached only
        // through the call below.
        if (node.removed) continue;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvDocumenten);
        node_of_[item] = n;
        item->setText(0, QString::fromStdString(node.text));
        // A check box is drawn only for an item that has a check state, so a placeholder shows as
        // bare text without box or icon.
        if (!node.placeholder) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, node.checked ? Qt::Checked : Qt::Unchecked);
            const QStyle::StandardPixmap icon = node.image == "ClsdFold" ? QStyle::SP_DirClosedIcon
                                                : node.image == "OpenFold" ? QStyle::SP_DirOpenIcon
                                                                           : QStyle::SP_FileIcon;
            item->setIcon(0, style()->standardIcon(icon));
        }
        if (node.grey) item->setForeground(0, QColor(128, 128, 128));
        add_tree_nodes(item, node.children);
        // The item must already be in the tree for this to work, which its constructor took care
        // of. It also sends itemExpanded, which filling_ keeps from asking the documents to expand
        // again.
        item->setExpanded(node.expanded);
    }
}

// Looks at the ticks on screen and not at SETTINGS1, so handlers can call it without read(). A
// greyed or hidden control keeps its value, and read() still stores it.
void frmafdrukraw::apply_rules()
{
    if (chkAfdrukdatum) {
        chkAfdruktijd->setEnabled(chkAfdrukdatum->isChecked());
        // The time needs both ticks: with the date off, the box is greyed even if chkAfdruktijd is
        // still ticked.
        txtAfdruktijd->setEnabled(chkAfdrukdatum->isChecked() && chkAfdruktijd->isChecked());
        const bool numbered = chkPagina1van->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 lblLaatste, optlaatsteberekenen, optlaatstehandmatig, txtLaatsteBestek,
                 lblInschrijfbiljet, txtLaatsteInschijfbiljet})
            w->setEnabled(numbered);
        chkBestandsnaamZonderMap->setEnabled(chkBestandsnaam->isChecked());
        logoControls->setVisible(chkLogo->isChecked());
    }
    if (chkDubbelzijdig) chkDubbelHorizontaal->setEnabled(chkDubbelzijdig->isChecked());
    if (chkConcept)
        for (QCheckBox* box : {chkConceptAanwijzingen, chkConceptRompteksten, chkNotities})
            box->setEnabled(chkConcept->isChecked());
}

// Shows the options on all tabs that exist. Edits that were not read before are lost, so callers
// run read() first where the user may have changed something.
void frmafdrukraw::refresh()
{
    const settings& o = dialog_.SETTINGS1;
    // Without this guard, ticking chkBestekAfdrukdatum below would copy that page's previous date
    // over the print date that has just been set, because its own date is filled in only after the
    // tick.
    filling_ = true;
    if (chkAfdrukdatum) {
        chkAfdrukdatum->setChecked(o.isdatumafdrukken == 1);
        // An empty date shows as today.
        txtAfdrukdatum->setDate(to_qdate(o.printdatum));
        chkAfdruktijd->setChecked(o.istijdafdrukken == 1);
        txtAfdruktijd->setText(with_colon(o.printtijd));
        txtEerstePagina->setValue(o.eerstepaginanr);
        chkPagina1van->setChecked(o.ispaginanr1van == 1);
        // Only 2 means a last page number given by hand; any other value shows as calculated.
        // read() stores 2 or 1, so a 0 comes back as 1.
        optlaatsteberekenen->setChecked(o.islaatstepagnr != 2);
        optlaatstehandmatig->setChecked(o.islaatstepagnr == 2);
        txtLaatsteBestek->setValue(o.laatstepagnrbestek);
        txtLaatsteInschijfbiljet->setValue(o.laatstepagnrinschr);
        chkStreep->setChecked(o.streep == 1);
        chkBestandsnaam->setChecked(o.printbestandsnaam == 1);
        chkBestandsnaamZonderMap->setChecked(o.printbestandsnaamzondermap == 1);
        chkLogo->setChecked(o.printlogo == 1);
        txtLogoBestandnaam->setText(QString::fromStdString(o.logobestandnaam));
        txtLogoBreedte->setValue(o.logobreedte);
        txtLogoHoogte->setValue(o.logohoogte);
        txtLogoX->setValue(o.logox);
    }
    if (Text1) {
        Cbofontname->setCurrentText(QString::fromStdString(o.fontname));
        Cbofontsize->setCurrentText(QString::number(o.fontgrootte));
        Text1->setValue(o.margelinks);
        Text2->setValue(o.margerechts);
        Text3->setValue(o.margeboven);
        Text4->setValue(o.margeonder);
        chkDubbelzijdig->setChecked(o.dubbelzijdig == 1);
        chkLandscape->setChecked(o.landscape == 1);
        chkDubbelHorizontaal->setChecked(o.dubbelhorizontaal == 1);
    }
    if (chkRAWlogo) {
        chkRAWlogo->setChecked(o.printrawlogo == 1);
        txtNieuwePagina->setValue(o.nieuwepaginabijxcijfers);
        chkWeduweWezen->setChecked(o.weduwewezen == 1);
        chkLegeregel->setChecked(o.inschr_legeregel == 1);
        chkNotaAchterElkaar->setChecked(o.nota_achterelkaar == 1);
        chkConcept->setChecked(o.isconcept == 1);
        chkConceptAanwijzingen->setChecked(o.b_aanwijzingen == 1);
        chkConceptRompteksten->setChecked(o.b_rompteksten == 1);
        chkNotities->setChecked(o.b_notities == 1);
        chkBestekAfdrukdatum->setChecked(o.alternatievedatum_bstk == 1);
        txtBestekAfdrukdatum->setDate(to_qdate(o.printdatum2));
        txtBestekAfdruktijd->setText(with_colon(o.printtijd2));
    }
    // Each page guards its own handlers while it fills itself; the form's filling_ does not reach
    // them.
    if (pgBestek) pgBestek->refresh();
    if (pgInschrijfstaat) pgInschrijfstaat->refresh();
    if (pgBouwstoffen) pgBouwstoffen->refresh();
    if (pgKeuringsplan) pgKeuringsplan->refresh();
    if (pgVgplan) pgVgplan->refresh();
    if (pgRegistratie) pgRegistratie->refresh();
    if (pgElementen) pgElementen->refresh();
    if (pgCalculatie) pgCalculatie->refresh();
    if (pgCalculatieLayout) pgCalculatieLayout->refresh();
    if (pgReport) pgReport->refresh();
    if (pgStatement) pgStatement->refresh();
    if (pgSiteReport) pgSiteReport->refresh();
    if (pgNacalculatie) pgNacalculatie->refresh();
    if (pgAdminKinds) pgAdminKinds->refresh();
    if (pgVoorblad) pgVoorblad->refresh();
    filling_ = false;
    // Still needed after the handlers above: toggled is sent only when a tick changes, so a box
    // that was unticked and stays so would leave its dependent controls as they were made.
    apply_rules();
}

// Stores what the controls show, without checking it, in SETTINGS1. Ticks become 1 or 0. It must
// run before the dialog acts on the options.
void frmafdrukraw::read()
{
    settings& o = dialog_.SETTINGS1;
    if (chkAfdrukdatum) {
        o.isdatumafdrukken = chkAfdrukdatum->isChecked();
        o.printdatum = from_qdate(txtAfdrukdatum->date());
        o.istijdafdrukken = chkAfdruktijd->isChecked();
        o.printtijd = digits_of(txtAfdruktijd);
        o.eerstepaginanr = txtEerstePagina->value();
        o.ispaginanr1van = chkPagina1van->isChecked();
        // The counterpart of the test in refresh(): 2 for a number given by hand, 1 for a
        // calculated one.
        o.islaatstepagnr = optlaatstehandmatig->isChecked() ? 2 : 1;
        o.laatstepagnrbestek = txtLaatsteBestek->value();
        o.laatstepagnrinschr = txtLaatsteInschijfbiljet->value();
        o.streep = chkStreep->isChecked();
        o.printbestandsnaam = chkBestandsnaam->isChecked();
        o.printbestandsnaamzondermap = chkBestandsnaamZonderMap->isChecked();
        o.printlogo = chkLogo->isChecked();
        o.logobestandnaam = txtLogoBestandnaam->text().toStdString();
        o.logobreedte = txtLogoBreedte->value();
        o.logohoogte = txtLogoHoogte->value();
        o.logox = txtLogoX->value();
    }
    if (Text1) {
        // With the font frame hidden, the stored font and size stay as they are, whatever the
        // hidden boxes hold.
        if (dialog_.controls().font_shown) {
            o.fontname = Cbofontname->currentText().toStdString();
            o.fontgrootte = Cbofontsize->currentText().toDouble();
        }
        o.margelinks = Text1->value();
        o.margerechts = Text2->value();
        o.margeboven = Text3->value();
        o.margeonder = Text4->value();
        o.dubbelzijdig = chkDubbelzijdig->isChecked();
        o.landscape = chkLandscape->isChecked();
        o.dubbelhorizontaal = chkDubbelHorizontaal->isChecked();
    }
    if (chkRAWlogo) {
        o.printrawlogo = chkRAWlogo->isChecked();
        o.nieuwepaginabijxcijfers = txtNieuwePagina->value();
        o.weduwewezen = chkWeduweWezen->isChecked();
        o.inschr_legeregel = chkLegeregel->isChecked();
        o.nota_achterelkaar = chkNotaAchterElkaar->isChecked();
        o.isconcept = chkConcept->isChecked();
        o.b_aanwijzingen = chkConceptAanwijzingen->isChecked();
        o.b_rompteksten = chkConceptRompteksten->isChecked();
        o.b_notities = chkNotities->isChecked();
        o.alternatievedatum_bstk = chkBestekAfdrukdatum->isChecked();
        // page_calculatie::read() writes printdatum2 and printtijd2 as well, and it runs later, so
        // its values would win if a dialog had both pages.
        o.printdatum2 = from_qdate(txtBestekAfdrukdatum->date());
        o.printtijd2 = digits_of(txtBestekAfdruktijd);
    }
    if (pgInschrijfstaat) pgInschrijfstaat->read();
    if (pgBouwstoffen) pgBouwstoffen->read();
    if (pgKeuringsplan) pgKeuringsplan->read();
    if (pgVgplan) pgVgplan->read();
    if (pgRegistratie) pgRegistratie->read();
    if (pgElementen) pgElementen->read();
    if (pgCalculatie) pgCalculatie->read();
    if (pgCalculatieLayout) pgCalculatieLayout->read();
    if (pgReport) pgReport->read();
    if (pgStatement) pgStatement->read();
    if (pgSiteReport) pgSiteReport->read();
    if (pgNacalculatie) pgNacalculatie->read();
    if (pgAdminKinds) pgAdminKinds->read();
    if (pgVoorblad) pgVoorblad->read();
}

// Prints with what is on screen and then follows the dialog's outcome. The window may be hidden by
// now, because the preview wrapper hides it.
void frmafdrukraw::akkoord()
{
    read();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const print_dialog::outcome result = dialog_.afdrukken();
    // Restored before the outcome is handled, so the window does not come back under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    switch (result) {
    case print_dialog::outcome::closes:
        // Sends finished even when the window is hidden, and so ends the loop in run_modally().
        done(QDialog::Accepted);
        return;
    case print_dialog::outcome::shown_again:
        show();
        refresh();
        return;
    case print_dialog::outcome::stays_open:
        // If a preview has hidden the window it has to be shown again, or run_modally() would go
        // on waiting for a window the user can't see.
        if (!isVisible()) show();
        refresh();
        return;
    }
}

// Lets the dialog catch up each time the window becomes active, as after another window was in
// front. Reading first keeps the user's edits through the refresh that follows.
void frmafdrukraw::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // This event comes both on gaining and on losing activation; isActiveWindow() leaves only the
    // first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        read();
        dialog_.activate();
        refresh();
    }
}

// Returns when the window has been closed, or at once when setup() says no. The window lives on
// the stack, so its destructor unloads the dialog in both cases.
void frmafdrukraw::open(print_dialog_env env, const std::string& view, const std::string& kind,
                        const std::string& start, QWidget* parent)
{
    frmafdrukraw form(std::move(env), view, kind, start, parent);
    if (!form.setup()) return;
    // Starts only after setup(), so the first activation finds the tabs built and filled.
    run_modally(form);
}

} // namespace tarnok
