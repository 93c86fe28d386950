/*
 * Runs the selection page of the element window. Typed ranges, a keyword and two choices become an
 * element_criteria, which activeer_selectie() sets as the filter on the selected table and then
 * counts. An empty result puts the former filter and row back, while annuleer_selectie() returns
 * to the filter that setfilter() makes. The member selectie, the tab captions and LabSelectie
 * change together to show which state holds. A dropped element ends an active selection, since
 * that could hide the element to be shown.
 */
#include "masterdata/forms/frmelementen2.h"

#include "app/procedures/questions.h"
#include "masterdata/element_rules.h"
#include "masterdata/explorer_drag.h"
#include "masterdata/forms/frmelementen2_p.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace tarnok {

using xbase::table;
using xbase::value;
using namespace element_window_detail;

void frmstamElementen::build_selection()
{
    auto* f = new QFormLayout(pgSelect);
    // The boxes come in as references to member pointers, so each call fills the two members it is
    // given.
    const auto range = [&](QLineEdit*& from, QLineEdit*& to, const char* name_from,
                           const char* name_to, const char* label) {
        auto* row = new QWidget(pgSelect);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        from = new QLineEdit(row);
        from->setObjectName(name_from);
        to = new QLineEdit(row);
        to->setObjectName(name_to);
        h->addWidget(from);
        h->addWidget(new QLabel("tot en met:", row));
        h->addWidget(to);
        f->addRow(label, row);
    };
    range(txtVanNummer, txtTotNummer, "txtVanNummer", "txtTotNummer", "Van nummer:");
    range(txtVanDatum, txtTotDatum, "txtVanDatum", "txtTotDatum", "Van datum:");
    txtTrefwoord = new QLineEdit(pgSelect);
    txtTrefwoord->setObjectName("txtTrefwoord");
    txtTrefwoord->setMaxLength(35);
    f->addRow("Trefwoord:", txtTrefwoord);
    cboSelBtw = new QComboBox(pgSelect);
    cboSelBtw->setObjectName("cboSelBtw");
    // The order of these entries matters: typed_criteria() stores the position itself, so "Btw
    // laag tarief" gives btw 2 and position 0 means no choice.
    cboSelBtw->addItems({"Geen selectie", "Geen Btw", "Btw laag tarief", "Btw hoog tarief"});
    f->addRow("BTW:", cboSelBtw);
    cboSelPrijsindex = new QComboBox(pgSelect);
    cboSelPrijsindex->setObjectName("cboSelPrijsindex");
    cboSelPrijsindex->addItem("", QVariant());
    fill_choice(cboSelPrijsindex, "prijsidx", true);
    f->addRow("Prijsindexering:", cboSelPrijsindex);
    const auto button = [&](QPushButton*& b, const char* name, const char* caption,
                            void (frmstamElementen::*action)()) {
        b = new QPushButton(caption, pgSelect);
        b->setObjectName(name);
        f->addRow(b);
        // The action is captured by value, because the parameter is gone by the time the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    };
    button(cmdActiveer, "cmdActiveer", "Selectie activeren", &frmstamElementen::activeer_selectie);
    button(cmdOpheffen, "cmdOpheffen", "Selectie opheffen", &frmstamElementen::annuleer_selectie);
    button(cmdDubbel, "cmdDubbel", "Toon dubbele onderbouwingen", &frmstamElementen::toon_dubbele);
    LabSelectie = new QLabel("Geen selectie actief", pgSelect);
    LabSelectie->setObjectName("LabSelectie");
    f->addRow(LabSelectie);
}

element_criteria frmstamElementen::typed_criteria() const
{
    // Starting from getfilter() keeps the set and level in the criteria; activeer_selectie() reads
    // calcset and nivo back from them.
    element_criteria c = getfilter();
    c.van_nummer = txtVanNummer->text().toStdString();
    c.tot_nummer = txtTotNummer->text().toStdString();
    c.van_datum = txtVanDatum->text().toStdString();
    c.tot_datum = txtTotDatum->text().toStdString();
    c.trefwoord = txtTrefwoord->text().toStdString();
    // A combo box without a choice reports -1, which becomes 0 here, the same as "Geen selectie".
    c.btw = cboSelBtw->currentIndex() > 0 ? cboSelBtw->currentIndex() : 0;
    if (cboSelPrijsindex->currentIndex() > 0)
        c.prijsindex = cboSelPrijsindex->currentData().toDouble();
    return c;
}

void frmstamElementen::activeer_selectie()
{
    const element_criteria c = typed_criteria();
    if (!c.any()) {
        annuleer_selectie();
        return;
    }
    // This must run while the table is still on the row being edited, because the count below
    // moves through the rows.
    beforerowchange();
    table& t = selected();
    const std::function<bool()> previous = t.filter();
    const long here = t.recno();
    t.set_filter(element_filter(t, c));
    long count = 0;
    for (t.go_top(); !t.eof(); t.skip(1))
        ++count;
    if (count == 0) {
        xakkoord("De gemaakte selectie is leeg.", "", 48);
        // Only the table has changed so far, so restoring its filter and row is enough: a
        // selection that was active before stays active, with its captions.
        t.set_filter(previous);
        t.go(here);
        refresh();
        return;
    }
    // The count left the table at the end, so it has to go back to a row that can be shown.
    t.go_top();
    selectie = true;
    active_selection = c;
    filter = element_key(c.calcset, c.nivo, "") + "|selectie";
    datumstart = c.van_datum;
    datumend = c.tot_datum;
    LabSelectie->setText(QString::fromStdString(std::to_string(count) +
                                                " regels geselecteerd van " +
                                                std::to_string(t.reccount()) + " regels"));
    PageFrame1->setTabText(page_index(pgEdit), "Details (Selectie)");
    PageFrame1->setTabText(page_index(PgLijst), "Lijst (Selectie)");
    PageFrame1->setTabText(page_index(pgSelect), "Selectie actief!");
    PageFrame1->tabBar()->setTabTextColor(page_index(pgSelect), QColor(Qt::red));
    set_action_buttons();
    refresh();
    set_tab_marks();
}

void frmstamElementen::annuleer_selectie()
{
    filter.clear();
    datumstart.clear();
    datumend.clear();
    setfilter();
    selectie = false;
    LabSelectie->setText("Geen selectie actief");
    PageFrame1->setTabText(page_index(pgEdit), "Details");
    PageFrame1->setTabText(page_index(PgLijst), "Lijst");
    PageFrame1->setTabText(page_index(pgSelect), "Selectie");
    PageFrame1->tabBar()->setTabTextColor(page_index(pgSelect), QColor(Qt::black));
    table& t = selected();
    // The row that was current may fall outside the restored filter; then the first row that fits
    // takes its place.
    if (!t.eof() && !meets(t, getfilter())) t.go_top();
    set_action_buttons();
    refresh();
}

void frmstamElementen::toon_dubbele()
{
    const std::string report =
        dubbele_onderbouwingen(workspace().get("pm"), chosen_set(), chosen_level());
    show_memo(report, "Dubbele onderbouwingen");
}

// Returns false, with set, level and selection unchanged, when there is no source, no key in it or
// no such element in the table.
bool frmstamElementen::drop_element(const explorer_drag_source* source)
{
    if (!source) return false;
    const std::optional<element_key_parts> key = dragged_element(*source);
    if (!key) return false;
    table& t = selected();
    {
        // The element may belong to another set or level, so it is looked up without the filter.
        // The guards end in reverse order: the row is put back before the filter returns.
        filter_lift lift(t);
        xbase::position_guard keep(t);
        if (!seek_element(t, *key)) return false;
    }
    run_recalc2();
    beforerowchange();
    // A set that the box lacks is added first; otherwise findData() gives -1 and select_data()
    // would leave the box without a choice.
    if (cboCalcset->findData(key->calcset) < 0)
        cboCalcset->addItem(text::shown_number(key->calcset, 0).c_str(), key->calcset);
    select_data(cboCalcset, key->calcset);
    const QString level = QString::fromStdString(key->nivo);
    if (cboNivo->findData(level) < 0) cboNivo->addItem(level, level);
    select_data(cboNivo, level);
    nivo = key->nivo;
    if (selectie) annuleer_selectie();
    setfilter();
    // A second search is needed, as the first one only tested that the element exists and its
    // position was undone.
    seek_element(t, *key);
    refresh();
    set_tab_marks();
    return true;
}

} // namespace tarnok
