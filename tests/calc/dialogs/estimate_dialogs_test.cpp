// Adjusting a whole estimate through its dialogs, with the real engine over a document the
// tests build, its quantities and prices typed through that engine: raising tariff
// surcharges, rounding unit prices after the rounding step changed, and moving the
// estimate to another calculation set.

#include "tests/app/qt_app.h"
#include "tests/calc/calc_fixture.h"
#include "tests/calc/recording_window.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/document/calculation_properties_ok.h"

#include "calc/dialogs/frmaanpassencalcset.h"
#include "calc/dialogs/frmafronding.h"
#include "calc/dialogs/frmeindprijs.h"
#include "calc/dialogs/frmindexeren.h"
#include "calc/dialogs/frmindexerentarieven.h"
#include "window/selection/line_selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace calc_test;

class estimate_window : public recording_window
{
public:
    std::string selection_start() const override { return selstart; }
    int rounding_dialog() override
    {
        ++rounding_asked;
        return rounding_answer;
    }
    void repaint() override { ++repaints; }
    std::string selstart;
    int rounding_answer = 0, rounding_asked = 0, repaints = 0;
};

class estimate_dialogs : public calc_fixture
{
protected:
    void SetUp() override
    {
        test_application();
        calc_fixture::SetUp();
        make_engine(&window);
        item = add_item("101010", 0);
        line = add_line("101010", "Q100", 0);
        long_line = add_line("101010", "Q2000000AB", 0);
        // A free tariff the master data knows as kind 2, cost type 1, chosen in the element
        // window's boxes, which its drop takes; its own first surcharge, as the surcharge
        // column stores it.
        add_element("X99", 3, 3);
        set_element_choice("X99", "type", 2);
        set_element_choice("X99", "kostentype", 1);
        free_line = add_line("101010", "X99", 0, {{"perc1", 5}});
        other = add_item("102010", 0);
        typed().type_quantity("101010", 1);
        typed().type_quantity("102010", 1);
        // The prices typed on the lines enter their tariffs in the document's list.
        type_line(line, 2, 10);
        type_line(long_line, 1, 4);
        type_line(free_line, 1, 3);
        t100 = tariff_row("Q100    ", "", 0);
        t2 = tariff_row("Q2000000", "AB", 0);
        heading = list_heading();
        // A line whose tariff is not in the list: a tariff drop and a typed price would
        // enter it there, an element's build-up in a document keeping no tariffs does not.
        add_element("Q300", 6, 6, 0, "m2");
        new_line = line_outside_list("102010", "QW300", "Q300");
        log().clear();
    }
    tarnok::typed_item_figures& typed()
    {
        if (!typing)
            typing =
                std::make_unique<tarnok::typed_item_figures>(s_, host_.alias, locals(), calc());
        return *typing;
    }
    // The quantity and price typed on a build-up line, as its columns store them.
    void type_line(long row, double q, double price)
    {
        calc().sethoeveelheid(at(row), 0, q, {});
        calc().settariefbedrag(at(row), price, true);
    }
    long tariff_row(const std::string& base, const std::string& rest, double set)
    {
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                t.get("indicatief").as_string() == base &&
                text::rtrim(t.get("wpakket").as_string()) == rest &&
                t.get("calcset").as_number() == set && t.get("regelnr").as_number() == 1)
                return t.recno();
        ADD_FAILURE() << "no tariff " << base << rest << " of set " << set;
        return 0;
    }
    long list_heading()
    {
        xbase::table& t = doc();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()).empty() &&
                t.get("regelnr").as_number() == 0)
                return t.recno();
        ADD_FAILURE() << "no heading of the tariff list";
        return 0;
    }
    std::unique_ptr<tarnok::frmindexerentarieven> dialog_on(long recno)
    {
        at(recno);
        return std::make_unique<tarnok::frmindexerentarieven>(s_, calc(), 0);
    }
    // Every tariff's surcharges set to 0 again through the raise.
    void clear_surcharges()
    {
        for (const int place : {1, 2, 3}) {
            tarnok::surcharge_raise clear;
            clear.plaats = place;
            at(line);
            ASSERT_TRUE(calc().indexeren(clear));
        }
    }
    static void adjust(tarnok::frmindexerentarieven& d, double percentage, QRadioButton* place)
    {
        d.spnPercentage->setValue(percentage);
        place->setChecked(true);
        d.cmdAanpassen->click();
    }
    std::vector<std::string>& log() { return window.journal.log; }

    estimate_window window;
    std::unique_ptr<tarnok::typed_item_figures> typing;
    long heading = 0, t100 = 0, t2 = 0, item = 0, line = 0, long_line = 0, free_line = 0,
         other = 0, new_line = 0;
};

TEST_F(estimate_dialogs, the_raise_offers_its_options_by_the_current_line)
{
    struct
    {
        const char* where;
        long row;
        std::string selstart;
        bool selected, current;
        std::string caption;
        int checked;
    } cases[] = {
        {"tariff, nothing selected", t100, "", false, true, "Tarief Q100 indexeren", 2},
        {"tariff with a selection", t2, "80Q2000000", true, true, "Tarief Q2000000AB indexeren",
         1},
        {"build-up line, selection in the lines", line, "23101010CC", true, true,
         "Tarief Q100 indexeren", 1},
        {"build-up line, selection elsewhere", line, "80Q100", false, true,
         "Tarief Q100 indexeren", 2},
        {"item head", item, "23101010CC", true, false, "Tarief aanpassen", 1},
        {"tariff-list heading", heading, "23101010CC", false, false, "Tarief aanpassen", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window.selstart = c.selstart;
        const auto d = dialog_on(c.row);
        EXPECT_EQ(d->windowTitle().toStdString(), "Tariefbedragen indexeren");
        EXPECT_EQ(d->optGeselecteerd->isEnabled(), c.selected);
        EXPECT_EQ(d->optTarief->isEnabled(), c.current);
        EXPECT_EQ(d->optTarief->text().toStdString(), c.caption);
        QRadioButton* options[] = {d->optGeselecteerd, d->optTarief, d->optAlle};
        EXPECT_TRUE(options[c.checked - 1]->isChecked());
        EXPECT_DOUBLE_EQ(d->spnPercentage->value(), 0);
    }

    // The percentage steps by a quarter and takes a typed comma.
    const auto d = dialog_on(t100);
    d->spnPercentage->stepUp();
    EXPECT_DOUBLE_EQ(d->spnPercentage->value(), 0.25);
    d->spnPercentage->selectAll();
    QTest::keyClicks(d->spnPercentage, "2,5");
    d->spnPercentage->interpretText();
    EXPECT_DOUBLE_EQ(d->spnPercentage->value(), 2.5);
    // Any criterion chooses the criteria option; a typed prefix checks its box.
    d->chkKostentype->setChecked(true);
    EXPECT_TRUE(d->optCriteria->isChecked());
    d->optAlle->setChecked(true);
    d->txtNummer->setFocus();
    d->txtNummer->insert("T1");
    QTest::keyClick(d->txtNummer, Qt::Key_0);
    EXPECT_TRUE(d->chkNummer->isChecked());
    EXPECT_TRUE(d->optCriteria->isChecked());
    EXPECT_EQ(d->raise().prefix, std::optional<std::string>("T10"));
    EXPECT_EQ(d->raise().kostentype, std::optional<int>(1));
    EXPECT_FALSE(d->raise().calcset.has_value());
}

TEST_F(estimate_dialogs, each_adjustment_is_one_step_and_re_prices_the_items)
{
    const auto d = dialog_on(line);
    adjust(*d, 10, d->optPerc1);
    EXPECT_DOUBLE_EQ(number(t100, "perc1"), 10);
    EXPECT_EQ(log(),
              (std::vector<std::string>{"nieuw Tarieven indexeren", "DIVERSE 80 Q100  ",
                                        "ALLESDOORREKENEN 23 ,101010,102010", "afsluiten"}));
    // 2 x 11 for the raised tariff, 4 and 3 x 1.05 for the others.
    EXPECT_NEAR(number(item, "calcbedrag"), 22 + 4 + 3.15, 1e-9);
    EXPECT_EQ(doc().recno(), line) << "the cursor stays on the line";
    EXPECT_TRUE(d->optTarief->isChecked()) << "the dialog stays as it was for the next";

    // The third surcharge of the same tariff, then 0 clears the first again.
    adjust(*d, 5, d->optPerc3);
    adjust(*d, 0, d->optPerc1);
    EXPECT_DOUBLE_EQ(number(t100, "perc1"), 0);
    EXPECT_DOUBLE_EQ(number(t100, "perc3"), 5);
    EXPECT_EQ(std::count(log().begin(), log().end(), "nieuw Tarieven indexeren"), 3);
    EXPECT_EQ(std::count(log().begin(), log().end(), "afsluiten"), 3);
    EXPECT_NEAR(number(item, "calcbedrag"), 21 + 4 + 3.15, 1e-9);
}

TEST_F(estimate_dialogs, a_line_finds_its_tariff_by_number_and_set_or_adds_it)
{
    // A number longer than the item code is found by its code and the rest.
    auto d = dialog_on(long_line);
    adjust(*d, 20, d->optPerc2);
    EXPECT_DOUBLE_EQ(number(t2, "perc2"), 20);

    // A tariff not in the list comes into it with the line's text, unit and price.
    const long rows = doc().reccount();
    d = dialog_on(new_line);
    adjust(*d, 7.5, d->optPerc1);
    ASSERT_EQ(doc().reccount(), rows + 1);
    xbase::table& added = at(rows + 1);
    EXPECT_EQ(text::rtrim(added.get("bestekdeel").as_string()), "80");
    EXPECT_EQ(text::rtrim(added.get("indicatief").as_string()), "Q300");
    EXPECT_EQ(text::rtrim(added.get("eenheid").as_string()), "m2");
    EXPECT_DOUBLE_EQ(added.get("perc1").as_number(), 7.5);
    EXPECT_NEAR(number(other, "calcbedrag"), 6.45, 1e-9);

    // Of two rows of the tariff, the one of the line's set is raised: the tariff dropped
    // again from set 1 on the item, then its price typed.
    const long set1_line = add_line("101010", "Q100", 2, {{"calcset", 1.0}});
    calc().settariefbedrag(at(set1_line), 10, true);
    const long set1 = tariff_row("Q100    ", "", 1);
    d = dialog_on(set1_line);
    adjust(*d, 2, d->optPerc1);
    EXPECT_DOUBLE_EQ(number(set1, "perc1"), 2);
    EXPECT_DOUBLE_EQ(number(t100, "perc1"), 0);
}

TEST_F(estimate_dialogs, free_tariff_lines_always_take_the_second_surcharge)
{
    struct
    {
        int place;
        const char* field;
    } cases[] = {{1, "perc1"}, {2, "perc2"}, {3, "perc3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        clear_surcharges();
        log().clear();
        const auto d = dialog_on(line);
        QRadioButton* places[] = {d->optPerc1, d->optPerc2, d->optPerc3};
        d->optAlle->setChecked(true);
        adjust(*d, 12, places[c.place - 1]);
        EXPECT_DOUBLE_EQ(number(t100, c.field), 12);
        EXPECT_DOUBLE_EQ(number(t2, c.field), 12);
        EXPECT_DOUBLE_EQ(number(free_line, "perc2"), 12);
        EXPECT_DOUBLE_EQ(number(free_line, "perc1"), 5) << "its own first surcharge stays";
        EXPECT_EQ(doc().recno(), heading) << "from a line the cursor goes to the tariff list";
        EXPECT_EQ(log(),
                  (std::vector<std::string>{"nieuw Tarieven indexeren", "DIVERSE 80 Q100  ",
                                            "DIVERSE 80 Q20000", "DIVERSE 23 101010",
                                            "ALLESDOORREKENEN 23 ,101010,102010", "afsluiten"}));
    }
}

TEST_F(estimate_dialogs, criteria_choose_the_tariffs_and_none_given_changes_nothing)
{
    const auto d = dialog_on(item);
    d->optCriteria->setChecked(true);
    adjust(*d, 9, d->optPerc1);
    EXPECT_EQ(window.told, (std::vector<std::string>{"Tarieven indexeren: Vul een criteria in."}));
    EXPECT_EQ(log(), (std::vector<std::string>{"nieuw Tarieven indexeren", "wissen"}));
    for (const long row : {t100, t2})
        EXPECT_DOUBLE_EQ(number(row, "perc1"), 0);

    // The master data knows Q100 as kind 2, cost type 3, chosen in the element window's
    // boxes; Q2000000AB is not there.
    add_element("Q100", 10, 10);
    set_element_choice("Q100", "type", 2);
    set_element_choice("Q100", "kostentype", 3);
    tarnok::surcharge_raise r;
    r.selectie = 4;
    r.percentage = 9;
    struct
    {
        const char* what;
        std::function<void(tarnok::surcharge_raise&)> set;
        double t100, t2, free;
    } cases[] = {
        {"prefix", [](auto& x) { x.prefix = "Q2000000A  "; }, 0, 9, 0},
        {"prefix of the item", [](auto& x) { x.prefix = "1010"; }, 0, 0, 9},
        {"tariff kind", [](auto& x) { x.tariefsoort = 2; }, 9, 0, 9},
        {"another tariff kind", [](auto& x) { x.tariefsoort = 1; }, 0, 0, 0},
        {"cost type", [](auto& x) { x.kostentype = 3; }, 9, 0, 0},
        {"kind and cost type", [](auto& x) { x.tariefsoort = 2, x.kostentype = 1; }, 0, 0, 9},
        {"calculation set", [](auto& x) { x.calcset = 0; }, 9, 9, 9},
        {"another set", [](auto& x) { x.calcset = 4; }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_surcharges();
        tarnok::surcharge_raise x = r;
        c.set(x);
        at(item);
        EXPECT_TRUE(calc().indexeren(x));
        EXPECT_DOUBLE_EQ(number(t100, "perc1"), c.t100);
        EXPECT_DOUBLE_EQ(number(t2, "perc1"), c.t2);
        EXPECT_DOUBLE_EQ(number(free_line, "perc2"), c.free);
    }
}

TEST_F(estimate_dialogs, the_selected_lines_or_tariffs_are_raised)
{
    // Selected as the user selects rows in the window, its bounds the window's.
    tarnok::line_selection selection;
    const auto select = [&](long row) {
        at(row);
        selection.myselect(doc(), locals(), {});
        window.selstart = selection.selstart;
    };
    select(line);
    select(new_line);
    auto d = dialog_on(long_line);
    ASSERT_TRUE(d->optGeselecteerd->isChecked());
    adjust(*d, 3, d->optPerc1);
    EXPECT_DOUBLE_EQ(number(t100, "perc1"), 3);
    EXPECT_DOUBLE_EQ(number(t2, "perc1"), 0) << "the current line's tariff, not selected";
    EXPECT_EQ(text::rtrim(at(doc().reccount()).get("indicatief").as_string()), "Q300");
    EXPECT_DOUBLE_EQ(at(doc().reccount()).get("perc1").as_number(), 3);

    // A tariff of the list selected: the lines' selection goes.
    select(t2);
    ASSERT_EQ(window.selstart.substr(0, 2), "80");
    d = dialog_on(t100);
    adjust(*d, 4, d->optPerc2);
    EXPECT_DOUBLE_EQ(number(t2, "perc2"), 4);
    EXPECT_DOUBLE_EQ(number(t100, "perc2"), 0);
}

TEST_F(estimate_dialogs, the_raise_waits_for_the_cell_editor)
{
    struct editing_window : estimate_window
    {
        bool close_cell_editor() override { return closes; }
        void raise_dialog() override { ++opened; }
        bool closes = false;
        int opened = 0;
    } w;
    make_engine(&w);
    EXPECT_FALSE(calc().indexerentarieven());
    w.closes = true;
    EXPECT_TRUE(calc().indexerentarieven());
    EXPECT_EQ(w.opened, 1);
}

TEST_F(estimate_dialogs, rounding_unit_prices_follows_the_step)
{
    // Amounts typed while the step was a cent, then the step chosen on the calculation page
    // and OK pressed: 100 typed on 3 was stored as 99,99 (33,33 each). The same step again
    // asks nothing and leaves the amounts.
    struct
    {
        double step;
        bool up;
        double quantity, amount, price, stored;
        bool asked = true;
    } cases[] = {
        {0.05, false, 3, 100, 33.35, 100.05},
        {0.05, true, 3, 100, 33.35, 100.05},
        {0.05, false, 3, 99, 33, 99},
        {0.05, true, 3, 99, 33, 99},
        {5, true, 1, 101, 105, 105},
        {5, false, 1, 101, 100, 100},
        {0.01, false, 3, 10, 3.33, 9.99, false},
    };
    // The step chosen on the page, `answer` given to the rounding question OK asks; OK's
    // answer.
    const auto step_ok = [this](double step, bool up, int answer,
                                std::optional<bool> sub_items = std::nullopt) {
        window.rounding_answer = answer;
        return calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                                         [&](tarnok::calculation_properties& p) {
                                             p.afronding = step;
                                             p.afrondingboven = up;
                                             if (sub_items) p.subpostafprijzen = *sub_items;
                                         });
    };
    // Back to a cent, the prices left as they are.
    const auto typed_at_a_cent = [&] { step_ok(0.01, false, 3); };
    // A sub-item's price typed stays its own where the document's properties allow it.
    ASSERT_FALSE(step_ok(0.01, false, 1, true)) << "the step did not change";
    ASSERT_EQ(window.rounding_asked, 0);
    add_item("104010", 0);
    const long sub = add_item("104011", 0);
    const long tail = add_item("950010", 0);
    const long empty = add_item("103010", 0);
    typed().type_quantity("104011", 2);
    typed().type_quantity("950010", 3);
    typed().type_amount("950010", 100);
    typed().type_amount("103010", 12);
    const double tail_price = number(tail, "prijs"), empty_price = number(empty, "prijs");
    ASSERT_NE(number(tail, "hoeveelhd"), 0) << "a tail item with a quantity";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + (c.up ? " up " : " ") + std::to_string(c.amount));
        typed_at_a_cent();
        typed().type_amount("104011", 5);
        typed().type_quantity("101010", c.quantity);
        typed().type_amount("101010", c.amount);
        window.rounding_asked = 0;
        EXPECT_EQ(step_ok(c.step, c.up, 1), c.asked);
        EXPECT_EQ(window.rounding_asked, c.asked ? 1 : 0);
        EXPECT_NEAR(number(item, "prijs"), c.price, 1e-9);
        EXPECT_NEAR(number(item, "calcbedrag"), c.stored, 1e-9);
        EXPECT_NEAR(number(sub, "calcbedrag"), c.step == 5 ? 10 : 5, 1e-9)
            << "a sub-item is rounded too";
    }
    EXPECT_DOUBLE_EQ(number(tail, "prijs"), tail_price) << "tail items stay";
    EXPECT_DOUBLE_EQ(number(tail, "calcbedrag"), 100);
    EXPECT_DOUBLE_EQ(number(empty, "prijs"), empty_price) << "quantity 0 stays";
    EXPECT_DOUBLE_EQ(number(empty, "calcbedrag"), 12);

    // Leaving the prices, or cancelling, changes nothing and says so.
    typed().type_amount("101010", 100);
    ASSERT_NEAR(number(item, "calcbedrag"), 99.99, 1e-9);
    for (const int answer : {3, 0}) {
        window.rounding_asked = 0;
        EXPECT_FALSE(step_ok(0.05, false, answer));
        EXPECT_EQ(window.rounding_asked, 1);
        EXPECT_NEAR(number(item, "calcbedrag"), 99.99, 1e-9);
        typed_at_a_cent();
    }
    // Re-pricing takes the items from their build-up again (the properties' box cleared,
    // which re-prices a sub-item's group with it).
    typed().type_quantity("101010", 1);
    typed().type_amount("101010", 100);
    EXPECT_TRUE(step_ok(0.05, false, 2, false));
    EXPECT_NEAR(number(item, "calcbedrag"), 20 + 4 + 3.15, 1e-9);
}

TEST_F(estimate_dialogs, the_rounding_dialog_answers_its_option)
{
    tarnok::frmafronding d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Afronding");
    EXPECT_TRUE(d.optAfronden->isChecked());
    EXPECT_EQ(d.choice(), 1);
    d.optDoorrekenen->setChecked(true);
    EXPECT_EQ(d.choice(), 2);
    EXPECT_EQ(d.optDoorrekenen->text().toStdString(),
              "Begroting doorrekenen (inschrijfprijzen volgens tarieven)");
    d.optNiets->setChecked(true);
    EXPECT_EQ(d.choice(), 3);
}

TEST_F(estimate_dialogs, the_calculation_set_moves_every_line_and_the_whole_list)
{
    // The shipped set 1, where the set list was left.
    xbase::table& sets = s_.get("calcsets");
    ASSERT_TRUE(sets.seek(xbase::value(text::str(1, 6, 0))));
    const long list_filter_row = t2;
    // A filter on the window hides the tariff list; the move sees through it.
    doc().set_filter([this, list_filter_row] { return doc().recno() != list_filter_row; });
    at(line);
    {
        tarnok::frmaanpassencalcset d(s_, &calc());
        EXPECT_EQ(d.windowTitle().toStdString(), "Aanpassen calculatieset");
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(d.cboCalcset->currentData().toDouble(), 1) << "starts where the table stands";
        d.cmdAnnuleren->click();
    }
    EXPECT_DOUBLE_EQ(number(line, "calcset"), 0);
    {
        tarnok::frmaanpassencalcset d(s_, &calc());
        d.cmdOK->click();
    }
    for (const long row : {heading, t100, t2, line, long_line, free_line, new_line})
        EXPECT_DOUBLE_EQ(number(row, "calcset"), 1) << row;
    for (const long row : {item, item + 1, other})
        EXPECT_DOUBLE_EQ(number(row, "calcset"), 0) << row;
    EXPECT_EQ(doc().recno(), line);
    EXPECT_TRUE(doc().has_filter());
    EXPECT_GE(window.repaints, 1);
}

// The indexing dialog shows the totals it recomputed; at -100 % it changes nothing and
// stays open, otherwise it indexes and closes.
TEST_F(estimate_dialogs, indexing_stays_open_at_minus_100_and_closes_after_indexing)
{
    typed().type_amount("101010", 40);
    tarnok::frmindexeren d(calc(), locals());
    EXPECT_EQ(d.txtSubtotaal->text().toStdString(), "40,00");
    EXPECT_EQ(d.txtEindtotaal->text().toStdString(), "40,00");
    d.show();
    d.spnPercentage->setValue(-100);
    d.cmdAanpassen->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(window.journal.log.empty());
    d.spnPercentage->selectAll();
    QTest::keyClicks(d.spnPercentage, "12,5");
    d.cmdAanpassen->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_DOUBLE_EQ(number(item, "calcbedrag"), 45) << "12,5 % read with its comma";
    EXPECT_DOUBLE_EQ(d.totaal(), 45);
}

// Typing into an amount box chooses its option; the method chosen goes with the request.
TEST_F(estimate_dialogs, the_final_total_asks_what_was_typed_where)
{
    tarnok::frmeindprijs d(calc(), locals());
    d.show();
    EXPECT_TRUE(d.optExclusief->isChecked());
    d.txtInclusief->selectAll();
    QTest::keyClicks(d.txtInclusief, "1234,5");
    EXPECT_TRUE(d.optInclusief->isChecked());
    d.optPrijzen->setChecked(true);
    const tarnok::final_total_request r = d.request();
    EXPECT_TRUE(r.including);
    EXPECT_DOUBLE_EQ(r.amount, 1234.5);
    EXPECT_EQ(r.method, 3);
    QTest::keyClicks(d.txtExclusief, "7");
    EXPECT_TRUE(d.optExclusief->isChecked());
    EXPECT_FALSE(d.request().including);
}

} // namespace
