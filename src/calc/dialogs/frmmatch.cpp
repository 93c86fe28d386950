/*
 * Steps through the items that match_candidates supplies, shows the candidates for each and takes
 * over the build-up of the chosen one. ganaarpost only moves the data, so each step is followed by
 * zetpostinfo, which shows the item and has zetlistview fill the candidate list of the visible
 * tab. The current candidate in turn decides what zetonderbouwing puts in the list below it.
 * Candidate rows carry their index into references_ or packages_, so those vectors have to stay in
 * step with the lists.
 */
#include "calc/dialogs/frmmatch.h"

#include <QAction>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnok {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Display only: the field refuses the focus as well as input, so the keyboard stays with the
// candidate lists.
QLineEdit* field(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A list of whole rows without check boxes; the columns from `numeric` on are
// right-aligned.
QTreeWidget* list(QWidget* parent, const char* name, const QStringList& columns, int numeric)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setHeaderLabels(columns);
    // With numeric 4 and eight columns, the headings 4 to 7 are right-aligned; a value equal to
    // the number of columns aligns none.
    for (int i = numeric; i < columns.size(); ++i)
        l->headerItem()->setTextAlignment(i, Qt::AlignRight);
    return l;
}

// The new item is appended to the list and owned by it, so a later clear deletes it. The value of
// numeric should equal the one given to list, or cells and headings align differently.
QTreeWidgetItem* line(QTreeWidget* l, const std::vector<std::string>& texts, int numeric)
{
    auto* item = new QTreeWidgetItem(l);
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        item->setText(i, q(texts[std::size_t(i)]));
        if (i >= numeric) item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

} // namespace

// Takes ownership of the data, which must not be null: the constructor already uses it to choose
// the tab and to show the first item.
frmmatch::frmmatch(std::unique_ptr<match_candidates> data, bool layered, QColor package_colour,
                   QColor tariff_colour, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), data_(std::move(data)),
      package_colour_(package_colour), tariff_colour_(tariff_colour)
{
    setObjectName("frmmatch");
    setWindowTitle("Besteksposten matchen");
    setModal(false);
    setMinimumSize(600, 200);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    // Has to come after the layout is created, because it adds the toolbar to layout(), and before
    // the other widgets, so that the toolbar is on top.
    initcbm();

    auto* shown = new QFormLayout;
    txtPostnr = field(this, "txtPostnr");
    txtHoofdcode = field(this, "txtHoofdcode");
    txtDeficode = field(this, "txtDeficode");
    txtHoeveelhd = field(this, "txtHoeveelhd");
    txtRomptekst = field(this, "txtRomptekst");
    shown->addRow("Bestekspost:", txtPostnr);
    shown->addRow("Hoofdcode:", txtHoofdcode);
    shown->addRow("Deficode:", txtDeficode);
    shown->addRow("Hoeveelheid:", txtHoeveelhd);
    layout->addLayout(shown);
    layout->addWidget(txtRomptekst);

    pfMatch = new QTabWidget(this);
    pfMatch->setObjectName("pfMatch");
    auto* references = new QWidget;
    auto* rl = new QVBoxLayout(references);
    lvPosten = list(references, "lvPosten",
                    {"Bestek", "Bestekspost", "Omschrijving", "Eenheid", "Hoeveelheid", "Prijs",
                     "Bedrag", "Exacte match"},
                    4);
    lvPosten->headerItem()->setToolTip(7, "exacte match");
    lvOnderbouwing = list(
        references, "lvOnderbouwing",
        {"Nummer", "Omschrijving", "Eenheid", "Productie", "Hoeveelheid", "Prijs", "Bedrag"}, 3);
    rl->addWidget(lvPosten);
    rl->addWidget(lvOnderbouwing);
    auto* packages = new QWidget;
    auto* pl = new QVBoxLayout(packages);
    lvWerkpakketten =
        list(packages, "lvWerkpakketten", {"Calculatieset", "Nummer", "Omschrijving"}, 3);
    lvTarieven = list(
        packages, "lvTarieven",
        {"Nummer", "Omschrijving", "Eenheid", "Prod.kader", "Productie", "Prijs", "Deelprijs"}, 3);
    pl->addWidget(lvWerkpakketten);
    pl->addWidget(lvTarieven);
    pfMatch->addTab(references, "Bestekken");
    pfMatch->addTab(packages, layered ? "Elementen" : "Werkpakketten");
    layout->addWidget(pfMatch);
    // Without a library only the second tab can be used. The switch happens before currentChanged
    // is connected, so it does not fill the lists too early.
    if (!data_->library()) {
        pfMatch->setTabEnabled(0, false);
        pfMatch->setCurrentIndex(1);
    }

    for (QTreeWidget* candidates : {lvPosten, lvWerkpakketten}) {
        // Both candidate lists share this handler, which finds out from the visible tab which
        // build-up to show.
        connect(candidates, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* current) { zetonderbouwing(current); });
        // Enter and a double click take the candidate over; the build-up lists have none.
        connect(candidates, &QTreeWidget::itemActivated, this, [this] { overnemen(); });
    }
    connect(pfMatch, &QTabWidget::currentChanged, this, [this] { zetlistview(); });

    // Comes last, since zetpostinfo reaches by way of zetlistview the lists, the tabs and the
    // toolbar action, which must all exist by then.
    ganaarpost(0);
    zetpostinfo();
}

void frmmatch::initcbm()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName("cbm");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdSluiten = bar->addAction("Sluiten", this, [this] { sluiten(); });
    bar->addSeparator();
    cmdVorige = bar->addAction("Vorige bestekspost", this, [this] { vorige(); });
    cmdVolgende = bar->addAction("Volgende bestekspost", this, [this] { volgende(); });
    bar->addSeparator();
    oovernemen = bar->addAction("Onderbouwing overnemen", this, [this] { overnemen(); });
    // Disabled until zetlistview finds at least one candidate.
    oovernemen->setEnabled(false);
    layout()->addWidget(bar);
}

void frmmatch::ganaarpost(int step)
{
    data_->ganaarpost(step);
}

void frmmatch::zetpostinfo()
{
    const match_item& i = data_->zetpostinfo();
    txtPostnr->setText(q(i.postnr));
    txtRomptekst->setText(q(i.romptekst));
    txtHoofdcode->setText(q(i.hoofdcode));
    // An item without a number shows no deficode, even if the data holds one.
    txtDeficode->setText(q(i.postnr.empty() ? std::string() : i.deficode));
    txtHoeveelhd->setText(q(i.hoeveelhd));
    zetlistview();
}

QTreeWidget* frmmatch::active_candidates() const
{
    return pfMatch->currentIndex() == 0 ? lvPosten : lvWerkpakketten;
}

void frmmatch::zetlistview()
{
    // Only the visible tab is filled; the other one gets its candidates when the user switches to
    // it, through currentChanged.
    const bool references = pfMatch->currentIndex() == 0;
    QTreeWidget* l = active_candidates();
    QTreeWidget* build_up = references ? lvOnderbouwing : lvTarieven;
    // Clearing, filling and selecting would otherwise send currentItemChanged, and zetonderbouwing
    // would run on half-renewed data. With the signals blocked, the explicit call further down
    // fills the build-up once.
    const QSignalBlocker quiet(l);
    l->clear();
    build_up->clear();
    if (references) {
        // Kept in a member because zetonderbouwing and overnemen later look the candidate up by
        // the index stored in its row.
        references_ = data_->references();
        for (std::size_t n = 0; n < references_.size(); ++n) {
            const reference_candidate& c = references_[n];
            QTreeWidgetItem* item = line(l,
                                         {c.bestek, c.post, c.omschrijving, c.eenheid,
                                          c.hoeveelheid, c.prijs, c.bedrag, c.exact},
                                         4);
            item->setData(0, Qt::UserRole, static_cast<int>(n));
            item->setToolTip(0, q(c.location));
            item->setToolTip(7, "exacte match");
        }
    } else {
        packages_ = data_->packages();
        for (std::size_t n = 0; n < packages_.size(); ++n) {
            const package_candidate& c = packages_[n];
            line(l, {c.calculatieset, c.nummer, c.omschrijving}, 3)
                ->setData(0, Qt::UserRole, static_cast<int>(n));
        }
    }
    // The first candidate is selected at once, so its build-up is visible and it can be taken over
    // without a further choice.
    if (l->topLevelItemCount() > 0) {
        l->setCurrentItem(l->topLevelItem(0));
        zetonderbouwing(l->topLevelItem(0));
    }
    // Lets the arrow keys and Enter work on the candidates directly after each step.
    l->setFocus();
    oovernemen->setEnabled(l->topLevelItemCount() > 0);
}

void frmmatch::zetonderbouwing(QTreeWidgetItem* current)
{
    const bool references = pfMatch->currentIndex() == 0;
    QTreeWidget* build_up = references ? lvOnderbouwing : lvTarieven;
    build_up->clear();
    // No current row, as after the list is emptied, leaves the build-up empty.
    if (!current) return;
    const auto n = static_cast<std::size_t>(current->data(0, Qt::UserRole).toInt());
    if (references) {
        if (n >= references_.size()) return;
        for (const build_up_row& r : data_->reference_build_up(references_[n])) {
            QTreeWidgetItem* item = line(build_up,
                                         {r.nummer, r.omschrijving, r.eenheid, r.productie,
                                          r.hoeveelheid, r.prijs, r.bedrag},
                                         3);
            // The colour of the text tells packages from tariffs within one build-up; the
            // components on the other tab all get the tariff colour.
            for (int c = 0; c < build_up->columnCount(); ++c)
                item->setForeground(c, r.package ? package_colour_ : tariff_colour_);
        }
        return;
    }
    if (n >= packages_.size()) return;
    for (const component_row& r : data_->components(packages_[n])) {
        QTreeWidgetItem* item = line(
            build_up,
            {r.nummer, r.omschrijving, r.eenheid, r.prod_kader, r.productie, r.prijs, r.deelprijs},
            3);
        for (int c = 0; c < build_up->columnCount(); ++c)
            item->setForeground(c, tariff_colour_);
    }
}

void frmmatch::overnemen()
{
    QTreeWidget* l = active_candidates();
    QTreeWidgetItem* current = l->currentItem();
    // The action's state is tested here as well, because Enter and a double click reach this
    // method without passing through the toolbar.
    if (!current || !oovernemen->isEnabled()) return;
    const auto n = static_cast<std::size_t>(current->data(0, Qt::UserRole).toInt());
    if (pfMatch->currentIndex() == 0) {
        // A reference without a positive id cannot be taken over; returning here also keeps the
        // dialog on the same item.
        if (n >= references_.size() || references_[n].id <= 0) return;
        data_->tarievenovernemen(references_[n].id, references_[n].post);
    } else {
        if (n >= packages_.size()) return;
        data_->take_package(packages_[n]);
    }
    // Follows the take-over, because zetpostinfo renews the vector that the chosen candidate was
    // read from. The user lands on the next item, ready for the next choice.
    ganaarpost(1);
    zetpostinfo();
    // Asks for the keyboard back, in case the take-over made another window active.
    activateWindow();
}

void frmmatch::volgende()
{
    ganaarpost(1);
    zetpostinfo();
}

void frmmatch::vorige()
{
    ganaarpost(-1);
    zetpostinfo();
}

void frmmatch::sluiten()
{
    close();
}

} // namespace tarnok
