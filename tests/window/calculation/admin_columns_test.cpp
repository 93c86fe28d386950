// The administration's columns in a real window with its administration table: the
// day's progress by quantity and percentage with the completion carried along and the
// overrun question, the processed totals, the expected figure spread over the computed
// tail items, and the cost-split columns.

#include "../../grid/exchange_document.h"
#include "../cost_centre_drop.h"
#include "../day_report_window.h"
#include "../definitive_administration.h"
#include "../tender_price_takeover.h"
#include "calculation_window.h"

#include "document/save_document.h"
#include "platform/rtf/reader.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

using namespace calculation_test;

const text::date day = text::date::from_ymd(2026, 3, 2);

class admin_columns : public calculation_window
{
protected:
    // The fixture document with items and the computed tail items typed in the item-number
    // column, then their unit and quantity typed in the estimate.
    tarnok::frmbestek& open_items()
    {
        const std::vector<std::pair<std::string, std::string>> added = {
            {"010010", "200"}, {"010020", "7"}, {"010030", "1"}, {"010011", "5"}, {"919990", "1"},
            {"929990", "1"},   {"939990", "1"}, {"949990", "1"}, {"918870", "1"}, {"020010", "1"}};
        std::vector<std::string> numbers;
        for (const auto& item : added)
            numbers.push_back(item.first);
        tarnok::frmbestek& w = open_typed(numbers);
        into_estimate(w, "postnr;posttekst;posteenheid;posthoeveelheid;");
        for (const auto& [number, quantity] : added) {
            const long rec = text_row(w, number);
            type_at(w, rec, "posteenheid", "m2");
            type_at(w, rec, "posthoeveelheid", quantity);
        }
        return w;
    }
    // The window in the weekly-report view of a definitive administration on `day`, item
    // 010010 split by the cost-centre drop to cost centre 100 and given cost kind "M" from
    // the cost-split view's list; `calculated` is done in the calculation module first and
    // its tender prices are taken over by the properties, `recalculated` in the calculation
    // module after that.
    tarnok::frmbestek& open_admin(const std::function<void(tarnok::frmbestek&)>& calculated = {},
                                  const std::function<void(tarnok::frmbestek&)>& recalculated = {})
    {
        tarnok::frmbestek& w = administered(calculated, recalculated);
        weekly_report_on(w, day);
        return w;
    }
    // The same before the first report: the administration definitive, no report day.
    tarnok::frmbestek&
    administered(const std::function<void(tarnok::frmbestek&)>& calculated = {},
                 const std::function<void(tarnok::frmbestek&)>& recalculated = {})
    {
        if (!app_->session().used("kostsoort")) {
            xbase::open_options ro;
            ro.read_only = true;
            app_->session()
                .open(std::filesystem::path(SAMPLE_DATA_DIR) / "kostsoort.dbf", "kostsoort", ro)
                .set_order("nummer");
        }
        tarnok::frmbestek& w = open_items();
        w.resize(1400, 600);
        w.formresize();
        QApplication::processEvents();
        if (calculated) {
            w.mychangefoldmode("CALC");
            calculated(w);
        }
        into_administration(w);
        if (calculated) window_test::take_over_tender_prices(w, properties_watch_);
        if (recalculated) {
            w.mychangefoldmode("CALC");
            recalculated(w);
            into_administration(w);
        }
        stand_on(w, row_of(w, "01001000", 1));
        // The drop leaves the window in the cost-split view.
        const long split = window_test::drop_cost_centre(w, "100 Uitvoering");
        if (split < 0) throw std::logic_error("the drop made no split row");
        stand_on(w, split);
        if (QComboBox* kinds = list_over(w, "postadmikostensoort", split))
            choose(*kinds, "Materiaal");
        else
            throw std::logic_error("no list of cost kinds on the split row");
        definitive(w);
        return w;
    }
    // Cells of the item's text row typed in the calculation module, in order.
    void typed_in_estimate(tarnok::frmbestek& calc, const std::string& item,
                           const std::vector<std::pair<std::string, std::string>>& cells)
    {
        into_estimate(calc, "postnr;posttekst;posteenheid;posthoeveelheid;postbedrag;");
        for (const auto& [id, typed] : cells) {
            stand_on(calc, text_row(calc, item));
            enter(calc, id, typed);
        }
    }
    // The entry of the list editor whose label holds `label`, taken with Enter.
    static void choose(QComboBox& list, const std::string& label)
    {
        const int at = list.findText(QString::fromStdString(label), Qt::MatchContains);
        if (at < 0) throw std::logic_error("no entry " + label);
        list.setCurrentIndex(at);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&list, &e);
    }
    // "Staartkosten handmatig" chosen in the administration's properties, and OK.
    void tail_costs_by_hand(tarnok::frmbestek& w)
    {
        answer_properties_ = [](QDialog& d) {
            auto& f = dynamic_cast<tarnok::frmInfoAdmi&>(d);
            f.optUkakwrHand->setChecked(true);
            f.cmdOK->click();
            if (f.isVisible()) d.reject();
        };
        w.eigenschappen();
        answer_properties_ = {};
        if (w.window_locals().admi_ukakwr != 1)
            throw std::logic_error("the properties did not take the tail costs by hand");
    }
    // A command of the window's administration, as its menu runs it.
    void run_admi(tarnok::frmbestek& w, const std::string& command)
    {
        const tarnok::command_table* member = w.member("admi");
        if (!member || !member->run(command)) throw std::logic_error("no command " + command);
    }
    // `typed` in the day column of the item's text row on `on`; the view goes back to `day`.
    void booked(tarnok::frmbestek& w, const std::string& item, text::date on,
                const std::string& typed)
    {
        weekly_report_on(w, on);
        stand_on(w, text_row(w, item));
        enter(w, "postverwerkt", typed);
        weekly_report_on(w, day);
    }
    // The item declared completed on `on` ("Gereed verklaren" on its text row).
    void completed(tarnok::frmbestek& w, const std::string& item, text::date on)
    {
        weekly_report_on(w, on);
        stand_on(w, text_row(w, item));
        run_admi(w, "setgereed()");
        weekly_report_on(w, day);
    }
    // The item marked done ("Bestekspost voltooid" on its text row).
    void done(tarnok::frmbestek& w, const std::string& item)
    {
        stand_on(w, text_row(w, item));
        run_admi(w, "setafgerond()");
    }
    // The administration made definitive in its properties, as the day reports need.
    void definitive(tarnok::frmbestek& w)
    {
        if (!window_test::into_definitive_administration(w, answer_properties_))
            throw std::logic_error("the administration did not become definitive");
    }
    // The weekly-report view of the administration on `on`, with its day columns; the
    // report day as the report window's OK on `on` leaves it.
    void weekly_report_on(tarnok::frmbestek& w, text::date on)
    {
        window_test::report_day_confirmed(w, on);
        weekly_report_view(w);
    }
    void weekly_report_view(tarnok::frmbestek& w)
    {
        w.mychangeview("weekrapport"); // "Beeld" › "Weekrapport"
        choose_columns_on(w, "postnr;posttekst;posttotaalverwerkt;postpercverwerkt;"
                             "posttotaalteverwerken;posttotaalverwerkttot;postverwerkt;"
                             "postpercdagverwerkt;postverwachting;");
    }
    // The shipped sample `sample` as `stem`, opened and administered with its tender prices
    // taken over.
    tarnok::frmbestek& administered_sample(const std::string& sample, const std::string& stem)
    {
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (sample + ext), docs_ / (stem + ext));
        tarnok::frmbestek& w = open_file(docs_ / (stem + ".bst"));
        w.resize(1400, 600);
        w.formresize();
        prompts_.answer(ui::button::yes);
        into_administration(w);
        return w;
    }
    // The shipped sample as `stem`, administered, and `quantity` typed in the day column of
    // its first item, 100010, on `on`.
    tarnok::frmbestek& booked_sample(const std::string& stem, text::date on,
                                     const std::string& quantity)
    {
        tarnok::frmbestek& w = administered_sample("Voorbeeldbestek", stem);
        definitive(w);
        weekly_report_on(w, on);
        stand_on(w, text_row(w, "100010"));
        enter(w, "postverwerkt", quantity);
        return w;
    }
    // The item's records: "day quantity" of each day record, "item total" of its summary.
    std::vector<std::string> records_of(tarnok::frmbestek& w, const std::string& item)
    {
        std::vector<std::string> out;
        xbase::table& a = admi(w);
        for (a.go_top(); !a.eof(); a.skip()) {
            if (text::rtrim(a.get("post").as_string()) != item) continue;
            const xbase::value d = a.get("datum");
            out.push_back(d.kind() == xbase::value_kind::date && !d.as_date().empty()
                              ? d.as_date().dmy() + " " +
                                    text::alltrim(text::str(a.get("hoeveelhd").as_number(), 10, 2))
                              : "item " +
                                    text::alltrim(text::str(a.get("totaal").as_number(), 10, 2)));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    xbase::table& admi(tarnok::frmbestek& w) { return app_->session().get(w.name() + "admi"); }
    // The record of the item on that day (empty: its summary record); false without one.
    bool find(tarnok::frmbestek& w, const std::string& item, text::date on)
    {
        xbase::table& a = admi(w);
        for (a.go_top(); !a.eof(); a.skip()) {
            const xbase::value d = a.get("datum");
            const text::date at = d.kind() == xbase::value_kind::date ? d.as_date() : text::date{};
            if (text::rtrim(a.get("post").as_string()) == item && at == on) return true;
        }
        return false;
    }
    long text_row(tarnok::frmbestek& w, const std::string& item)
    {
        return row_of(w, item + "00", 1);
    }
    // The row's stored text without its formatting.
    std::string plain_text(tarnok::frmbestek& w, long rec)
    {
        return text::rtrim(rtf::rtf2tekst(text_of(w, rec, "tekstrtf")));
    }
};

// 150 processed before the day on an item of 200 with code "N": 60 on the day stays
// within a tenth and asks nothing; 80 asks, No keeps 60, Yes stores 80.
TEST_F(admin_columns, the_day_quantity_asks_before_an_overrun_of_more_than_a_tenth)
{
    start_with_settings({.options = {{"ismeldingoverschrijdingnv", xbase::value(true)}}});
    tarnok::frmbestek& w = open_admin([this](tarnok::frmbestek& calc) {
        // The item's code chosen from the list of its code column.
        choose_columns_on(calc, "postnr;posttekst;postcodehoeveelheid;");
        const long item = text_row(calc, "010010");
        stand_on(calc, item);
        QComboBox* codes = list_over(calc, "postcodehoeveelheid", item);
        if (!codes) throw std::logic_error("no list of codes on the item");
        choose(*codes, "N");
    });
    ASSERT_EQ(text_of(w, text_row(w, "010010"), "code_hvh"), "N");
    booked(w, "010010", text::date::from_ymd(2026, 3, 1), "150");
    const long rec = text_row(w, "010010");
    const struct
    {
        const char* typed;
        std::optional<ui::button> answer;
        double day_quantity, total;
    } cases[] = {{"60", std::nullopt, 60, 210},
                 {"80", ui::button::no, 60, 210},
                 {"80", ui::button::yes, 80, 230}};
    for (const auto& c : cases) {
        prompts_.questions.clear();
        if (c.answer) prompts_.answer(*c.answer);
        stand_on(w, rec);
        enter(w, "postverwerkt", c.typed);
        EXPECT_EQ(prompts_.questions.empty(), !c.answer) << c.typed;
        if (c.answer) {
            EXPECT_EQ(prompts_.questions.back().text,
                      "Er ontstaat een overschrijding van meer dan 10% op deze niet-verrekenbare "
                      "post.\r\nDeze overschrijding wordt op de afrekenstaat verrekend.\r\nMoet "
                      "deze verwerkte hoeveelheid geaccepteerd worden?");
        }
        ASSERT_TRUE(find(w, "010010", day)) << c.typed;
        EXPECT_EQ(admi(w).get("hoeveelhd").as_number(), c.day_quantity) << c.typed;
        ASSERT_TRUE(find(w, "010010", {}));
        EXPECT_EQ(admi(w).get("totaal").as_number(), c.total) << c.typed;
    }
    stand_on(w, rec);
    EXPECT_EQ(shown(w, "posttotaalverwerkt"), "230,00");
    EXPECT_EQ(shown(w, "postpercverwerkt"), "115,0");
    EXPECT_EQ(shown(w, "posttotaalteverwerken"), "0,00") << "never below 0";
    EXPECT_EQ(shown(w, "posttotaalverwerkttot"), "150,00");
    EXPECT_EQ(shown(w, "postverwerkt"), "80,00");
    EXPECT_EQ(shown(w, "postpercdagverwerkt"), "40,000");
}

TEST_F(admin_columns, a_day_percentage_is_a_share_of_the_quantity_or_the_amount)
{
    // Item 010030 an amount of 1000, typed over 600 in the calculation (its quantity stays
    // 600), and taken over.
    tarnok::frmbestek& w = open_admin([this](tarnok::frmbestek& calc) {
        typed_in_estimate(calc, "010030",
                          {{"posteenheid", "EUR"}, {"postbedrag", "600"}, {"postbedrag", "1000"}});
    });
    ASSERT_EQ(number_of(w, row_of(w, "01003000", 0), "admibedrag"), 1000);
    const struct
    {
        const char* item;
        double stored;
    } cases[] = {{"010020", 3.5}, {"010030", 500}};
    for (const auto& c : cases) {
        stand_on(w, text_row(w, c.item));
        enter(w, "postpercdagverwerkt", "50");
        ASSERT_TRUE(find(w, c.item, day)) << c.item;
        EXPECT_EQ(admi(w).get("hoeveelhd").as_number(), c.stored) << c.item;
    }
    // 0 on a day without a record and without a change of completion adds nothing.
    stand_on(w, text_row(w, "020010"));
    enter(w, "postverwerkt", "0");
    EXPECT_FALSE(find(w, "020010", day));
}

// A completion dated after the day is lost by a store on the day; one dated before moves
// to the day.
TEST_F(admin_columns, a_store_carries_the_completion_or_clears_it)
{
    tarnok::frmbestek& w = open_admin();
    const struct
    {
        const char* item;
        text::date completed_on;
        bool kept;
    } cases[] = {{"010020", text::date::from_ymd(2026, 3, 5), false},
                 {"020010", text::date::from_ymd(2026, 3, 1), true}};
    for (const auto& c : cases) {
        completed(w, c.item, c.completed_on);
        stand_on(w, text_row(w, c.item));
        enter(w, "postverwerkt", "1");
        for (text::date on : {day, text::date{}}) {
            ASSERT_TRUE(find(w, c.item, on)) << c.item;
            EXPECT_EQ(admi(w).get("gereed").as_logical(), c.kept) << c.item;
            const xbase::value d = admi(w).get("dategereed");
            const text::date at = d.kind() == xbase::value_kind::date ? d.as_date() : text::date{};
            EXPECT_EQ(at, c.kept ? day : text::date{}) << c.item;
        }
    }
}

TEST_F(admin_columns, the_day_columns_open_only_on_items_that_take_progress)
{
    // Before the first report no day is chosen: no day cell opens.
    tarnok::frmbestek& w = administered();
    weekly_report_view(w);
    ASSERT_TRUE(w.window_locals().fold_datum.empty());
    stand_on(w, text_row(w, "010010"));
    EXPECT_FALSE(may_edit(w, "postverwerkt")) << "no day chosen";
    EXPECT_FALSE(may_edit(w, "postpercdagverwerkt")) << "no day chosen";

    weekly_report_on(w, day);
    done(w, "020010");
    const struct
    {
        const char* reason;
        const char* item;
        bool by_hand, quantity, percentage;
    } cases[] = {
        {"a main item", "010010", false, true, true},
        {"a sub-item", "010011", false, false, false},
        {"a completed item", "020010", false, false, false},
        {"the settlement item", "919990", false, false, false},
        {"a computed tail item", "929990", false, false, false},
        {"the discount item", "918870", false, true, true},
        {"the same booked by hand", "929990", true, true, true},
    };
    for (const auto& c : cases) {
        if (c.by_hand && w.window_locals().admi_ukakwr == 0) tail_costs_by_hand(w);
        stand_on(w, text_row(w, c.item));
        EXPECT_EQ(may_edit(w, "postverwerkt"), c.quantity) << c.reason;
        EXPECT_EQ(may_edit(w, "postpercdagverwerkt"), c.percentage) << c.reason;
    }
}

// In the client's call-off order the discount and the execution costs, percentages of the
// file's own, take progress by percentage only, also with the tail items booked by hand; its
// items by quantity too.
TEST_F(admin_columns, a_call_off_orders_discount_takes_progress_by_percentage_only)
{
    // Its opening reports the template's tender rows it may not hold.
    prompts_.answer(ui::button::ok);
    tarnok::frmbestek& w = open_received("deel", [](const fs::path& bst) {
        read_exchange_document_as(
            bst,
            call_off_order_with(agreement_parts(".do", agreement_item(".do", "010010", "ja"),
                                                agreement_fixed_tail("918870", 2) +
                                                    agreement_fixed_tail("929990", 8))),
            "rsx");
    });
    ASSERT_EQ(prompts_.answers_left(), 0u);
    ASSERT_TRUE(w.window_locals().s_deelopdracht);
    ASSERT_TRUE(window_test::into_definitive_administration(
        w, answer_properties_, false,
        [](tarnok::frmInfoAdmi& f) { f.optUkakwrHand->setChecked(true); }));
    ASSERT_EQ(w.window_locals().admi_ukakwr, 1);
    weekly_report_on(w, day);
    const struct
    {
        const char* item;
        bool quantity, percentage;
    } cases[] = {{"010010", true, true}, {"918870", false, true}, {"929990", false, true}};
    for (const auto& c : cases) {
        stand_on(w, text_row(w, c.item));
        EXPECT_EQ(may_edit(w, "postverwerkt"), c.quantity) << c.item;
        EXPECT_EQ(may_edit(w, "postpercdagverwerkt"), c.percentage) << c.item;
    }
}

// With items folded to one line, Tab goes on to the same cell of the next item that takes
// progress: past a sub-item and a completed item.
TEST_F(admin_columns, tab_in_the_day_quantity_goes_to_the_next_item_taking_progress)
{
    tarnok::frmbestek& w = open_admin();
    done(w, "010020");
    w.mychangeview("weekrapport"); // "Beeld" › "Weekrapport": items folded to one line
    stand_on(w, text_row(w, "010010"));
    open_cell(w, column(w, "postverwerkt").kolomnr);
    press(w, Qt::Key_Tab);
    EXPECT_EQ(table(w).recno(), text_row(w, "010030"));
    const tarnok::sheet& g = *w.grid_sheet();
    ASSERT_GE(g.invoerkolomnr, 1);
    EXPECT_EQ(g.kolom[std::size_t(g.invoerkolomnr)]->id, "postverwerkt");
}

// Expected figures of 100 and 300 on two main items, an administration total of 10 000
// and an amount of 500 on "929990" give that item 20.
TEST_F(admin_columns, the_expected_figure_spreads_over_the_computed_tail_items)
{
    // The calculation has 800 on "929990" since the take-over: the administration's 500
    // counts.
    tarnok::frmbestek& w = open_admin(
        [this](tarnok::frmbestek& calc) {
            typed_in_estimate(calc, "010010", {{"postbedrag", "10000"}});
            typed_in_estimate(calc, "929990", {{"postbedrag", "500"}});
        },
        [this](tarnok::frmbestek& calc) {
            typed_in_estimate(calc, "929990", {{"postbedrag", "800"}});
        });
    ASSERT_EQ(w.window_locals().s_totaaladmi, 10000);
    const struct
    {
        const char* item;
        const char* typed;
    } typed[] = {{"010010", "100"}, {"020010", "300"}};
    for (const auto& c : typed) {
        stand_on(w, text_row(w, c.item));
        enter(w, "postverwachting", c.typed);
        for (double line : {0.0, 1.0})
            EXPECT_EQ(number_of(w, row_of(w, std::string(c.item) + "00", line), "verwacht"),
                      text::val(c.typed))
                << c.item << " " << line;
    }
    for (double line : {0.0, 1.0})
        EXPECT_EQ(number_of(w, row_of(w, "92999000", line), "verwacht"), 20) << line;
    stand_on(w, text_row(w, "929990"));
    EXPECT_FALSE(may_edit(w, "postverwachting"));
    EXPECT_EQ(shown(w, "postverwachting"), "20,00");
}

TEST_F(admin_columns, cost_split_rows_show_their_cost_kind_and_take_the_overrun_share)
{
    tarnok::frmbestek& w = open_admin();
    w.mychangeview("budgetten administratie"); // "Beeld" › "Kostenverdeling"
    const long rec = row_of(w, "010010FF", 1);
    stand_on(w, rec);
    EXPECT_EQ(shown(w, "postadmikostensoort"), "Materiaal");
    EXPECT_EQ(shown(w, "postadmikostenperc"), "0,000");
    enter(w, "postadmikostenperc", "12,5");
    EXPECT_EQ(number_of(w, rec, "perc1"), 12.5);
    stand_on(w, text_row(w, "010010"));
    EXPECT_FALSE(may_edit(w, "postadmikostenperc"));
}

// The compact view of the administration shows an item's head text on its text row and
// takes what is typed there into the head; the bestek's view shows the text row's own
// text. An item text clicked in the bestek's view and typed into once the administration
// is chosen (clicked again or not) edits the head text, and the text row keeps its own.
TEST_F(admin_columns, a_text_typed_after_a_change_of_view_edits_the_text_that_view_shows)
{
    const struct view_case
    {
        const char* name;
        bool clicked_again;
    } cases[] = {
        {"clicked again in the administration", true},
        {"typed on in the administration", false},
    };
    int n = 0;
    for (const view_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& w = administered_sample("voorbeeld", "views" + std::to_string(++n));
        ASSERT_EQ(w.window_locals().fold_all, 3) << "the administration's compact view";
        const long line = text_row(w, "010030");
        const auto click_text = [&] {
            show_row(w, line);
            click(w, left_of(w, column(w, "posttekst").kolomnr) + 20, y_of(w, line));
        };
        w.mychangefoldmode("BSTK");
        click_text();
        into_administration(w);
        if (c.clicked_again) click_text();
        press(w, Qt::Key_Home);
        press(w, Qt::Key_X, Qt::NoModifier, "X");
        ASSERT_TRUE(tarnok::savebestek(w));
        // The save writes the rows anew, in their order.
        EXPECT_EQ(plain_text(w, row_of(w, "01003000", 0)), "XProefsleuven");
        EXPECT_EQ(plain_text(w, text_row(w, "010030")), "Proefsleuven graven");
        ASSERT_TRUE(w.close());
        QApplication::processEvents();
    }
}

// Two administrations of the sample, each booked on the same day for its first item through its
// day column and saved by the program, merged into a third. The day's quantities add up in its one
// day record, and the item's summary stays the sum of its day records, as typing keeps it.
TEST_F(admin_columns, a_merged_day_of_the_same_item_keeps_the_item_total_the_sum_of_its_days)
{
    const text::date on = text::date::from_ymd(2024, 2, 12);
    std::vector<std::string> saved;
    for (const auto& [stem, quantity] : {std::pair{"Deel1", "6"}, std::pair{"Deel2", "4"}}) {
        tarnok::frmbestek& a = booked_sample(stem, on, quantity);
        EXPECT_EQ(records_of(a, "100010"),
                  (std::vector<std::string>{"12-02-2024 " + std::string(quantity) + ".00",
                                            "item " + std::string(quantity) + ".00"}));
        saved.push_back(a.originalfilename());
        ASSERT_TRUE(tarnok::savebestek(a));
        ASSERT_TRUE(a.close());
        QApplication::processEvents();
    }
    tarnok::frmbestek& w = booked_sample("Werk", on, "1");

    properties_watch_.stop();
    prompts_.questions.clear();
    prompts_.answer(ui::button::yes);
    prompts_.answer_file(ui::file_choice{saved[0]});
    prompts_.answer_file(ui::file_choice{saved[1]});
    prompts_.answer_file(std::nullopt);
    // The merge's log.
    QTimer log_watch;
    QObject::connect(&log_watch, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    log_watch.start(10);
    const tarnok::command_table* member = w.member("admi");
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->run("samenvoegenadministratie"));
    log_watch.stop();
    ASSERT_EQ(prompts_.file_requests.size(), 3u);
    EXPECT_EQ(records_of(w, "100010"),
              (std::vector<std::string>{"12-02-2024 10.00", "item 10.00"}))
        << "the administration rebuilt from the two merged";
}

} // namespace
