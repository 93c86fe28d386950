// The calculation through the real window and its sheet: a build-up quantity typed in its
// cell, Ctrl+D and the Edit menu's "Inschrijfprijzen volgens tarieven...", each with the
// item amounts, the totals, the calculation toolbar's caption and the undo journal.

#include "program_menus_fixture.h"
#include "properties_choice.h"
#include "temp_paths_fixture.h"
#include "tests/window/journal/journal_fixture.h"
#include "tree_entry_drop.h"

#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "calc/calc.h"
#include "document/locals.h"
#include "grid/kolom.h"
#include "platform/files/folders.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"

#include "calc/dialogs/frmaannemingssom.h"
#include "calc/dialogs/frmafronding.h"
#include "calc/dialogs/frmeindprijs.h"
#include "calc/dialogs/frmindexeren.h"
#include "calc/dialogs/frmindexerentarieven.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_calc_sheet : public program_menus_test
{
protected:
    // Item 020010 priced by its build-up (2 x 12.50, 25.00, or `stored` typed over it when
    // the test wants an amount the build-up does not give), item 020020 with a typed
    // amount of 100.00 and no build-up: both from the catalogue, tariffs T100 and T200
    // dropped from the master onto 020010 and the figures typed in their cells.
    tarnok::frmbestek& open_priced(double stored = 25.00)
    {
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("020010", "711010", {});
            c.insertbestekspost("020020", "711010", {});
        });
        tarnok::locals& l = w.window_locals();
        w.mychangefoldmode("CALC");
        EXPECT_TRUE(window_test::follow_the_build_up(w));
        const std::string columns = l.kolommencalc;
        choose_columns_on(w, "postnr;posttekst;posthoeveelheid;postprijs;postbedrag;");
        for (const auto& [key, quantity] :
             {std::pair{"02001000", "10"}, std::pair{"02002000", "1"}})
            type_on_row(w, recno_of(w, "23", key, 1), "posthoeveelheid", quantity);
        // A second line without quantity, in the same (empty) work package.
        add_typed_lines(w, {{"020010", "T100", {{"posthoeveelheid", "2"}, {"postprijs", "12,50"}}},
                            {"020010", "T200", {{"posthoeveelheid", "0"}, {"postprijs", "40"}}}});
        type_on_row(w, recno_of(w, "23", "02002000", 1), "postbedrag", "100");
        if (stored != 25.00)
            type_on_row(w, recno_of(w, "23", "02001000", 1), "postbedrag",
                        text::alltrim(text::str(stored, 10, 2)));
        choose_columns_on(w, columns);
        return w;
    }
    double amount(tarnok::frmbestek& w, const std::string& key)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(recno_of(w, "23", key, 0));
        return t.get("calcbedrag").as_number();
    }
    std::string caption() { return menus_->otoolbarcalculatie->find("mnuOverzicht")->caption(); }
    std::string last_step(tarnok::frmbestek& w)
    {
        return w.journal()->caption(w.journal()->undonummer);
    }
    void undo()
    {
        ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('undo.maakongedaan')"));
    }
    void type(tarnok::frmbestek& w, const char* digits)
    {
        for (const char* d = digits; *d; ++d)
            press(w, Qt::Key_0 + (*d - '0'), Qt::NoModifier, QString(QChar(*d)));
    }
};

// With amounts following the build-up, a quantity typed into a build-up line's cell prices
// the item again and moves the totals and the toolbar's total; one undo step puts all back.
TEST_F(frmbestek_calc_sheet, a_typed_build_up_quantity_moves_item_totals_and_caption_in_one_step)
{
    tarnok::frmbestek& w = open_priced();
    const tarnok::locals& l = w.window_locals();
    xbase::table& t = table(w);
    EXPECT_DOUBLE_EQ(l.s_totaal, 125.00);
    const auto before = document_snapshot(t);
    const int steps = w.journal()->undonummer;

    go_row(w, "23", "020010CC", 1);
    tarnok::sheet& g = *w.grid_sheet();
    tarnok::kolom* k = g.getkolom("posthoeveelheid");
    ASSERT_NE(k, nullptr);
    const long line = recno_of(w, "23", "020010CC", 1);
    click(w, left_of(w, k->kolomnr) + int(k->width) / 2, y_of(w, line));
    ASSERT_EQ(g.invoerkolomnr, k->kolomnr) << "the quantity cell of the build-up line opens";
    EXPECT_EQ(caption(), "125,00");
    type(w, "4");
    press(w, Qt::Key_Return, Qt::NoModifier, "\r");

    t.go(line);
    EXPECT_DOUBLE_EQ(t.get("hoeveelhd").as_number(), 4);
    EXPECT_DOUBLE_EQ(amount(w, "02001000"), 50.00);
    EXPECT_DOUBLE_EQ(l.s_totaal, 150.00);
    EXPECT_EQ(caption(), "150,00");
    EXPECT_EQ(w.journal()->undonummer, steps + 1);
    EXPECT_EQ(last_step(w), "Intypen");

    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
    EXPECT_DOUBLE_EQ(l.s_totaal, 125.00);
    EXPECT_EQ(caption(), "125,00");
}

// Ctrl+D on an item takes its amount over from its build-up as the step "Inschrijfprijzen
// aanpassen"; the menu's re-pricing of every item asks first, and No changes nothing.
TEST_F(frmbestek_calc_sheet, ctrl_d_and_the_menu_s_repricing_are_undo_steps_and_no_changes_nothing)
{
    tarnok::frmbestek& w = open_priced(30.00);
    const tarnok::locals& l = w.window_locals();
    xbase::table& t = table(w);
    EXPECT_DOUBLE_EQ(l.s_totaal, 130.00);
    const auto stale = document_snapshot(t);

    go_row(w, "23", "02001000", 1);
    press(w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(amount(w, "02001000"), 25.00);
    EXPECT_DOUBLE_EQ(l.s_totaal, 125.00);
    EXPECT_EQ(last_step(w), "Inschrijfprijzen aanpassen");
    EXPECT_EQ(caption(), "125,00");
    undo();
    EXPECT_TRUE(document_snapshot(t) == stale);
    EXPECT_DOUBLE_EQ(l.s_totaal, 130.00);

    commandbar::item* menu = menus_->omenupad(2)->find("mnuVolgensTarieven");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->caption(), "Inschrijfprijzen volgens tarieven...");
    const int steps = w.journal()->undonummer;
    struct answer_case
    {
        const char* why;
        ui::button answer;
        double priced, typed, total;
    };
    const answer_case cases[] = {
        {"No", ui::button::no, 30.00, 100.00, 130.00},
        // An item without build-up keeps its typed amount.
        {"Yes", ui::button::yes, 25.00, 100.00, 125.00},
    };
    for (const answer_case& c : cases) {
        SCOPED_TRACE(c.why);
        prompts_.questions.clear();
        prompts_.answer(c.answer);
        ASSERT_TRUE(menu->run());
        ASSERT_EQ(prompts_.questions.size(), 1u);
        EXPECT_EQ(prompts_.questions[0].text, "Alle inschrijfprijzen aanpassen aan de tarieven?");
        EXPECT_EQ(prompts_.questions[0].title, "Inschrijfprijzen");
        EXPECT_DOUBLE_EQ(amount(w, "02001000"), c.priced);
        EXPECT_DOUBLE_EQ(amount(w, "02002000"), c.typed);
        EXPECT_DOUBLE_EQ(l.s_totaal, c.total);
        if (c.answer == ui::button::no) {
            EXPECT_TRUE(document_snapshot(t) == stale);
            EXPECT_EQ(w.journal()->undonummer, steps);
        } else {
            EXPECT_EQ(w.journal()->undonummer, steps + 1);
            EXPECT_EQ(last_step(w), "Inschrijfprijzen aanpassen");
        }
    }
    undo();
    EXPECT_TRUE(document_snapshot(t) == stale);
}

// With tariffs not kept sorted, the calculation toolbar's "Verplaats omlaag" reaches the
// engine through the window: the line and the one below it exchange their fields.
TEST_F(frmbestek_calc_sheet, a_build_up_line_moves_down_by_its_command_when_tariffs_are_unsorted)
{
    start_with_settings({.ini = "[calc]\ntarievennietsorteren=1\n"});
    tarnok::frmbestek& w = open_priced();
    xbase::table& t = table(w);
    go_row(w, "23", "020010CC", 1);
    const long first = t.recno();
    ASSERT_EQ(text::rtrim(t.get("hoofdcode").as_string()), "T100");
    const long below = last_line(w, "020010", "T200");
    ASSERT_GT(below, 0);
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('calc.verplaatselement(1)')"));
    const auto code_at = [&t](long recno) {
        t.go(recno);
        return text::rtrim(t.get("hoofdcode").as_string());
    };
    EXPECT_EQ(code_at(first), "T200");
    EXPECT_DOUBLE_EQ(t.get("prijs").as_number(), 40.0);
    EXPECT_EQ(code_at(below), "T100") << "the line below takes the other's fields";
    EXPECT_DOUBLE_EQ(amount(w, "02001000"), 25.00) << "the item's amount stays";
}

// "Tariefbedragen indexeren..." through the window: its dialog raises the current line's
// tariff, which comes into the tariff list, the item is priced again with it, and one
// undo puts the tariff list, the amount and the totals back.
TEST_F(frmbestek_calc_sheet, raising_a_line_s_tariff_is_one_undo_step_with_the_prices_it_caused)
{
    tarnok::frmbestek& w = open_priced();
    const tarnok::locals& l = w.window_locals();
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "020010CC", 1);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<tarnok::frmindexerentarieven*>(QApplication::activeModalWidget());
        if (!d) return;
        shown = true;
        EXPECT_EQ(d->optTarief->text().toStdString(), "Tarief T100 indexeren");
        EXPECT_TRUE(d->optTarief->isChecked());
        d->spnPercentage->setValue(10);
        d->cmdAanpassen->click();
        d->cmdSluiten->click();
    });
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('calc.indexerentarieven')"));
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(amount(w, "02001000"), 27.50) << "2 x 12.50 raised by 10%";
    EXPECT_DOUBLE_EQ(l.s_totaal, 127.50);
    EXPECT_EQ(last_step(w), "Tarieven indexeren");
    const long tariff = recno_of(w, "80", "T100", 1);
    t.go(tariff);
    EXPECT_DOUBLE_EQ(t.get("perc1").as_number(), 10);
    undo();
    EXPECT_DOUBLE_EQ(amount(w, "02001000"), 25.00);
    EXPECT_DOUBLE_EQ(l.s_totaal, 125.00);
    EXPECT_TRUE(document_snapshot(t) == before);
}

// A rounding step changed in the properties asks the window's rounding question: taken, it
// rounds every item's unit price to the new step and the totals follow; cancelled, the
// prices stay.
TEST_F(frmbestek_calc_sheet, the_rounding_question_rounds_the_unit_prices_to_the_new_step)
{
    tarnok::frmbestek& w = open_priced();
    tarnok::locals& l = w.window_locals();
    struct rounding_case
    {
        const char* step;
        double stored;
        bool accept;
        double rounded, total;
    };
    const rounding_case cases[] = {
        {"1 euro", 1, false, 25.00, 125.00},
        {"5 euro", 5, true, 50.00, 150.00}, // 2,50 up to 5,00 for 10
    };
    for (const rounding_case& c : cases) {
        SCOPED_TRACE(c.step);
        bool chosen = false, asked = false;
        const QString step = c.step;
        const bool accept = c.accept;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer, &chosen, &asked, step, accept] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* q = dynamic_cast<tarnok::frmafronding*>(modal)) {
                answer.stop();
                asked = true;
                EXPECT_TRUE(q->optAfronden->isChecked());
                (accept ? q->cmdOK : q->cmdAnnuleren)->click();
                return;
            }
            auto* d = dynamic_cast<tarnok::frminfobestek*>(modal);
            if (!d || chosen) return;
            auto* steps = d->findChild<QComboBox*>("cboAfronden");
            auto* up = d->findChild<QCheckBox*>("chkAfrondingboven");
            if (!steps || !up) return;
            steps->setCurrentIndex(steps->findText(step));
            up->setChecked(true);
            chosen = true;
            // Queued, so that this timer answers the question OK opens.
            QMetaObject::invokeMethod(d->ok_button(), &QPushButton::click, Qt::QueuedConnection);
        });
        answer.start(10);
        w.eigenschappen();
        answer.stop();
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(asked);
        EXPECT_DOUBLE_EQ(l.calc_afronding, c.stored);
        EXPECT_TRUE(l.calc_afrondingboven);
        EXPECT_DOUBLE_EQ(amount(w, "02001000"), c.rounded);
        EXPECT_DOUBLE_EQ(amount(w, "02002000"), 100.00);
        EXPECT_DOUBLE_EQ(l.s_totaal, c.total);
    }
}

// The Edit menu's "Inschrijfprijzen indexeren..." and "Eindtotaal aanpassen..." open their
// dialogs on the window; each adjustment is one undo step that puts every row back,
// items it inserted included.
TEST_F(frmbestek_calc_sheet, indexing_and_the_final_total_are_one_undo_step_each)
{
    tarnok::frmbestek& w = open_priced();
    const tarnok::locals& l = w.window_locals();
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);

    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<tarnok::frmindexeren*>(QApplication::activeModalWidget());
        if (!d) return;
        shown = true;
        EXPECT_EQ(d->txtSubtotaal->text().toStdString(), "125,00");
        EXPECT_EQ(d->txtEindtotaal->text().toStdString(), "125,00");
        d->spnPercentage->setValue(10);
        d->cmdAanpassen->click();
    });
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('calc.IndexerenInschrijfprijzen')"));
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(amount(w, "02001000"), 27.50) << "2,75 for 10";
    EXPECT_DOUBLE_EQ(amount(w, "02002000"), 110.00);
    EXPECT_DOUBLE_EQ(l.s_totaal, 137.50);
    EXPECT_EQ(caption(), "137,50");
    EXPECT_EQ(last_step(w), "Indexeren inschrijfprijzen");
    undo();
    EXPECT_DOUBLE_EQ(l.s_totaal, 125.00);
    EXPECT_TRUE(document_snapshot(t) == before);

    shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<tarnok::frmeindprijs*>(QApplication::activeModalWidget());
        if (!d) return;
        shown = true;
        EXPECT_EQ(d->txtExclusief->text().toStdString(), "125.00");
        EXPECT_TRUE(d->optExclusief->isChecked());
        EXPECT_TRUE(d->optEenmalig->isChecked());
        d->txtExclusief->clear();
        QTest::keyClicks(d->txtExclusief, "120,50");
        EXPECT_EQ(d->txtExclusief->text().toStdString(), "120.50") << "a comma is the point";
        d->cmdAanpassen->click();
        EXPECT_EQ(d->txtExclusief->text().toStdString(), "120.50") << "the new total shown";
        EXPECT_TRUE(d->isVisible()) << "the dialog stays for the next";
        d->cmdSluiten->click();
    });
    ASSERT_TRUE(app_->commands().run("gcStatehandler.execute2('calc.bewerkeindprijs')"));
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(amount(w, "91887000"), -4.50);
    EXPECT_GT(recno_of(w, "23", "91999000", 0), 0);
    EXPECT_GT(recno_of(w, "23", "91    00", 0), 0) << "the heading of the one-off costs";
    EXPECT_DOUBLE_EQ(l.s_totaal + l.s_subtot, 120.50);
    EXPECT_EQ(last_step(w), "Aanpassen eindtotaal");
    undo();
    EXPECT_DOUBLE_EQ(l.s_totaal + l.s_subtot, 125.00);
    EXPECT_TRUE(document_snapshot(t) == before) << "the inserted items are gone again";
}

// The contract-sum overview draws the lines of a full recomputation, amounts and costs as
// the calculation module shows them; "Wijzigen..." adjusts the final total and it is drawn
// again with the new sum.
TEST_F(frmbestek_calc_sheet, the_overview_draws_the_recomputed_sum_and_again_after_a_change)
{
    open_priced();
    std::vector<tarnok::frmaannemingssom::drawn_line> first, second;
    bool changed = false;
    QTimer::singleShot(0, [&] {
        auto* o = dynamic_cast<tarnok::frmaannemingssom*>(QApplication::activeModalWidget());
        if (!o) return;
        o->grab(); // paints the overview, which records what it draws
        first = o->drawn();
        ASSERT_NE(o->cmdWijzigen, nullptr);
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<tarnok::frmeindprijs*>(QApplication::activeModalWidget());
            if (!d) return;
            d->txtExclusief->setText("200.00");
            d->cmdAanpassen->click();
            changed = true;
            d->cmdSluiten->click();
        });
        o->cmdWijzigen->trigger();
        o->grab();
        second = o->drawn();
        o->cmdSluiten->trigger();
    });
    ASSERT_TRUE(app_->commands().run("frmaannemingssom()"));
    ASSERT_TRUE(changed);
    const auto line = [](const std::vector<tarnok::frmaannemingssom::drawn_line>& lines,
                         const std::string& code) {
        for (const auto& l : lines)
            if (l.code == code) return l.amount + " " + l.cost + " " + l.margin;
        return std::string("(none)");
    };
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().amount, "Inschrijving");
    EXPECT_EQ(first.front().cost, "Kosten");
    // Item 020010 costs 2 x 12,50 of its build-up; 020020 has none.
    EXPECT_EQ(line(first, "0"), "125,00 25,00 400,00%");
    EXPECT_EQ(line(first, "Subtotaal"), "125,00 25,00 400,00%");
    EXPECT_EQ(line(first, "Aannemingssom, de omzetbelasting niet inbegrepen"),
              "125,00 25,00 400,00%");
    EXPECT_EQ(line(first, "Aannemingssom incl. omzetbelasting"), "151,25  ");
    EXPECT_EQ(line(second, "Aannemingssom, de omzetbelasting niet inbegrepen"),
              "200,00 25,00 700,00%");
    EXPECT_EQ(line(second, "91"), "75,00 0,00 ") << "the rounding item took the difference";
}

// A cost build-up from the cost-data library lands as a work package with its lines under
// the current item, and the user's clipboard and surcharge setting are as they were.
TEST_F(frmbestek_calc_sheet, a_taken_over_cost_build_up_lands_in_the_item_and_leaves_the_clipboard)
{
    start_with_settings({.options = {{"kopierenmetopslag", xbase::value(true)}}});
    tarnok::frmbestek& w = open_priced();
    ASSERT_TRUE(app_->global->kopierenmetopslag);
    auto* engine = dynamic_cast<tarnok::calc*>(&w.calc_engine());
    ASSERT_NE(engine, nullptr);
    // The program's temporary tables, which the rows pass through, in this test's folder.
    const temp_table_paths keep_paths;
    ui::clipboard::set_text("mijn eigen tekst");
    go_row(w, "23", "02002000", 0);
    const std::string xml =
        "<mand><kigofragment><Specificatie Code=\"WP7\"><Omschrijving>Riool</Omschrijving>"
        "<Eenheid>m1</Eenheid><ArbeidGroep><Regel><Omschrijving>Stratenmaker</Omschrijving>"
        "<Eenheid>uur</Eenheid><Code>A1</Code><Prijs>45,00</Prijs><Hoeveelheid>0,5</Hoeveelheid>"
        "</Regel></ArbeidGroep></Specificatie></kigofragment></mand>";
    EXPECT_EQ(engine->reedovernemen(xml), "");
    EXPECT_EQ(build_up_lines(w, "020020"), (std::vector<std::string>{"WP7", "WP7 A1"}))
        << "the package head and its line";
    EXPECT_EQ(ui::clipboard::plain_text(), "mijn eigen tekst");
    EXPECT_TRUE(app_->global->kopierenmetopslag);
    tarnok::delrawcopytemp(&app_->session());
    ui::clipboard::empty();
}

} // namespace
