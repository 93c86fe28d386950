/*
 * Builds one of three pages for the site records and keeps it in step with two stores: the
 * settings for the check boxes, and the site report's page for weeks, days and radio choices. A
 * choice of week, day or report goes through changed(), which reads the widgets, applies one step
 * to the site report and shows the result. Where read_all and refresh_all are set, they take the
 * place of this page's own read() and refresh() in that round. filling_ keeps the refill from
 * starting another one.
 */
#include "print/dialog/forms/site_report_pages.h"

#include "print/dialog/forms/option_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarnok {

page_site_report::page_site_report(print_dialog& dialog, const std::string& kind, QWidget* parent)
    : QWidget(parent), dialog_(dialog), kind_(kind)
{
    auto* grid = new QVBoxLayout(this);
    site_report_print* site = dialog_.site_report();
    // False also when the dialog has no site report. The value is taken once and settles which
    // boxes exist: it adds "a_keetkosten" to the week report and leaves "a_dagvoorblad" out of the
    // day report.
    const bool work = site && site->document().admi_nacalc3;
    // Two kinds need the day list, so this makes and connects it and leaves the placing to the
    // caller.
    auto days = [this] {
        cbmDagen = new QComboBox(this);
        cbmDagen->setObjectName("cbmDagen");
        connect(cbmDagen, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            changed([index](site_report_print& p) {
                // The index is tested inside the step, against the list as it is after the widgets
                // have been read. This also stops -1, the index for no selection.
                if (index >= 0 && index < int(p.page.adag.size()))
                    p.choose_day(p.page.adag[std::size_t(index)]);
            });
        });
        return cbmDagen;
    };
    if (kind == "weekrapport") {
        setObjectName("pgWeekrapport");
        auto* rapport = new QButtonGroup(this);
        const char* captions[] = {"Week:", "Dag:"};
        // The ids are the values of the page's rapport: 1 for the week, 2 for the day.
        for (int i = 0; i < 2; ++i) {
            auto* row = new QHBoxLayout;
            opgRapport[std::size_t(i)] = new QRadioButton(captions[i], this);
            rapport->addButton(opgRapport[std::size_t(i)], i + 1);
            row->addWidget(opgRapport[std::size_t(i)]);
            if (i == 0) {
                cmbWeek = new QComboBox(this);
                cmbWeek->setObjectName("cmbWeek");
                row->addWidget(cmbWeek);
            } else {
                row->addWidget(days());
            }
            row->addStretch();
            grid->addLayout(row);
        }
        connect(rapport, &QButtonGroup::idClicked, this,
                [this](int id) { changed([id](site_report_print& p) { p.choose_rapport(id); }); });
        connect(cmbWeek, qOverload<int>(&QComboBox::activated), this, [this](int index) {
            changed([index](site_report_print& p) {
                if (index >= 0 && index < int(p.page.aweek.size()))
                    p.choose_week(p.page.aweek[std::size_t(index)]);
            });
        });
        // The order gives lntonen its values 1 to 4. The third caption is only a start, since
        // refresh() replaces it with lntonen3.
        const char* shows[] = {"Alle posten ", "Alleen posten met verwerkte hoeveelheden",
                               "Alleen posten met verwerkte hoeveelheden in week",
                               "Alleen achterblad"};
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            opgLntonen[std::size_t(i)] = new QRadioButton(QString::fromUtf8(shows[i]), this);
            group->addButton(opgLntonen[std::size_t(i)]);
            grid->addWidget(opgLntonen[std::size_t(i)]);
        }
        box("a_weekapartover", "Overschrijdingen op aparte pagina tonen");
        box("a_legeregel", "Lege regel tussen de posten");
        QCheckBox* voorblad = box("a_weekvoorblad", "Voorblad afdrukken");
        box("a_weekapartstaart", "Staartposten op aparte pagina tonen");
        box("a_weekapartwijziging", "Bestekswijzigingen op aparte pagina tonen");
        box("a_opmerkingen", "Opmerkingen afdrukken");
        box("a_postext", "Alternatief postnummer afdrukken");
        if (work) box("a_keetkosten", "Kosten afdrukken");
        QCheckBox* alleen = box("a_weekvoorbladalleen", "Alleen het voorblad afdrukken");
        box("a_overdik", "Overschrijdingen dik afdrukken");
        // These two handlers keep one rule: the cover alone cannot be ticked without the cover
        // itself. Unticking the cover clears "alone", and ticking "alone" sets the cover. They
        // cannot chase each other, because toggled fires only on a real change. They do not test
        // filling_, so they also act during a refill.
        connect(voorblad, &QCheckBox::toggled, this, [alleen](bool on) {
            if (!on) alleen->setChecked(false);
        });
        connect(alleen, &QCheckBox::toggled, this, [voorblad](bool on) {
            if (on) voorblad->setChecked(true);
        });
    } else if (kind == "dagrapport") {
        setObjectName("pgDagrapport");
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("Dag:", this));
        row->addWidget(days());
        row->addStretch();
        grid->addLayout(row);
        box("a_legeregel", "Lege regel tussen de posten");
        if (!work) box("a_dagvoorblad", "Voorblad afdrukken");
        box("a_opmerkingen", "Opmerkingen afdrukken");
        box("a_postext", "Alternatief postnummer afdrukken");
    } else {
        // Every kind other than the two above gets the fill-in list, which uses only the first two
        // places of opgLntonen.
        setObjectName("pgInvullijst");
        auto* group = new QButtonGroup(this);
        opgLntonen[0] = new QRadioButton("Lege invullijst", this);
        opgLntonen[1] = new QRadioButton("Invullijst met verwerkte hoeveelheden t/m week:", this);
        group->addButton(opgLntonen[0]);
        group->addButton(opgLntonen[1]);
        grid->addWidget(opgLntonen[0]);
        auto* row = new QHBoxLayout;
        row->addWidget(opgLntonen[1]);
        txtWeek = new QSpinBox(this);
        txtWeek->setObjectName("txtWeek");
        // The lower limit matches the std::max in refresh(), which shows a week of 0 as 1.
        txtWeek->setRange(1, 999);
        row->addWidget(txtWeek);
        row->addStretch();
        grid->addLayout(row);
        // The week can be edited only while the second choice is checked; this link follows a
        // click without a refill.
        connect(opgLntonen[1], &QRadioButton::toggled, txtWeek, &QWidget::setEnabled);
        box("a_invulvoorblad", "invulgegevens voor dagraportage");
        box("a_opmerkingen", "Opmerkingen afdrukken");
        box("a_invulapartstaart", "Staartposten op aparte pagina tonen");
        box("a_postext", "Alternatief postnummer afdrukken");
    }
    grid->addStretch();
}

QCheckBox* page_site_report::box(const char* field, const char* caption)
{
    return add_option_box(this, boxes, field, caption);
}

// Runs one user choice from start to end. Reading comes before the step because the refill
// afterwards rewrites the widgets, and edits not yet stored would be lost. Nothing happens during
// a refill or without a site report.
void page_site_report::changed(const std::function<void(site_report_print&)>& step)
{
    site_report_print* p = dialog_.site_report();
    if (filling_ || !p) return;
    if (read_all)
        read_all();
    else
        read();
    step(*p);
    if (refresh_all)
        refresh_all();
    else
        refresh();
}

void page_site_report::refresh()
{
    filling_ = true;
    settings& o = dialog_.SETTINGS1;
    // The option boxes depend on the settings alone, so they are shown even when there is no site
    // report.
    show_option_boxes(boxes, o, admin_option);
    if (site_report_print* p = dialog_.site_report()) {
        const site_report_page& pg = p->page;
        // cmbWeek exists only on the week report and so stands for that kind. The lines below rely
        // on this: on another page opgRapport is null, and boxes[...] with a missing name would
        // insert a null pointer.
        if (cmbWeek) {
            cmbWeek->clear();
            for (int w : pg.aweek)
                cmbWeek->addItem(QString::number(w));
            const auto at = std::find(pg.aweek.begin(), pg.aweek.end(), pg.week);
            // Here week is the week's number and is looked up in the list: with 14, 15 and 16, the
            // value 15 gives index 1. A week not in the list gives -1, no selection.
            cmbWeek->setCurrentIndex(at == pg.aweek.end() ? -1 : int(at - pg.aweek.begin()));
            opgRapport[0]->setChecked(pg.rapport == 1);
            opgRapport[1]->setChecked(pg.rapport == 2);
            for (int i = 0; i < 4; ++i) {
                opgLntonen[std::size_t(i)]->setChecked(pg.lntonen == i + 1);
                // The first choice stays available whatever lntonen_choices says; the other three
                // follow it.
                opgLntonen[std::size_t(i)]->setEnabled(i == 0 || pg.lntonen_choices);
            }
            opgLntonen[2]->setText(QString::fromStdString(pg.lntonen3));
            boxes["a_weekapartover"]->setEnabled(pg.splitsen_enabled);
            boxes["a_overdik"]->setEnabled(pg.overdik_enabled);
        }
        if (cbmDagen) {
            cbmDagen->clear();
            for (const text::date& d : pg.adag)
                cbmDagen->addItem(QString::fromStdString(d.dmy()));
            const auto at = std::find(pg.adag.begin(), pg.adag.end(), pg.dag);
            // The same lookup as for the week: a day that is not in adag leaves the box without a
            // selection.
            cbmDagen->setCurrentIndex(at == pg.adag.end() ? -1 : int(at - pg.adag.begin()));
        }
        if (txtWeek) {
            // Anything but 2 counts as the empty list, and read() then stores 1.
            opgLntonen[0]->setChecked(pg.invul_tonen != 2);
            opgLntonen[1]->setChecked(pg.invul_tonen == 2);
            txtWeek->setValue(std::max(1, pg.invul_week));
            // Set here as well as by the toggled link: a button that is unchecked from the start
            // and stays so emits nothing, and the spin box would remain enabled.
            txtWeek->setEnabled(pg.invul_tonen == 2);
        }
    }
    filling_ = false;
}

// Stores what needs no step. The chosen week, day and report are left out, because they reach the
// site report only through changed().
void page_site_report::read()
{
    settings& o = dialog_.SETTINGS1;
    read_option_boxes(boxes, o, admin_option);
    site_report_print* p = dialog_.site_report();
    if (!p) return;
    // The count of four is valid only on the week report; the fill-in list has two buttons and is
    // read below by its own rule.
    if (cmbWeek)
        for (int i = 0; i < 4; ++i)
            if (opgLntonen[std::size_t(i)]->isChecked()) p->page.lntonen = i + 1;
    if (txtWeek) {
        p->page.invul_tonen = opgLntonen[1]->isChecked() ? 2 : 1;
        p->page.invul_week = txtWeek->value();
    }
}

} // namespace tarnok
