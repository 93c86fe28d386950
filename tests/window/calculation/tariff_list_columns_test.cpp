// The tariff list's own columns in a real window: the tariff's quantity, total and share
// in the calculation, its end date, and the master-price switch.

#include "../definitive_administration.h"
#include "calculation_window.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class tariff_list_columns : public calculation_window
{
protected:
    // The window in the estimate, wide enough for the tariff list's end date, its last
    // column; each case chooses the list's columns once the list has a row.
    tarnok::frmbestek& open_list()
    {
        tarnok::frmbestek& w = open();
        w.resize(1200, 600);
        w.formresize();
        QApplication::processEvents();
        w.mychangefoldmode("CALC");
        return w;
    }
    long list_rec(tarnok::frmbestek& w, const std::string& number)
    {
        const std::vector<long> rows = list_recs(w, number);
        return rows.empty() ? -1 : rows.front();
    }
    // The tariff list's rows of the tariff, in table order.
    std::vector<long> list_recs(tarnok::frmbestek& w, const std::string& number)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        std::vector<long> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == number)
                out.push_back(t.recno());
        return out;
    }
    // The entry of that value chosen in the list editor over the cell, and Enter.
    void choose(tarnok::frmbestek& w, const std::string& id, long rec, const char* value)
    {
        stand_on(w, rec);
        QComboBox* list = list_over(w, id, rec);
        ASSERT_NE(list, nullptr) << id;
        list->setCurrentIndex(list->findData(QString(value)));
        QKeyEvent enter_key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &enter_key);
    }
    // The switch column of the layout, which no column list shows.
    tarnok::kolom& switch_column(tarnok::frmbestek& w)
    {
        tarnok::sheet& g = *w.grid_sheet();
        for (auto& k : g.basiskolommen.at(std::size_t(g.indeling_index("tarief"))))
            if (k && k->id == "tariefstam") return *k;
        throw std::logic_error("no tariefstam");
    }
};

// Only the tariff's own uses count: not another set or, with supplier prices on, another
// supplier. The sample's T300 (17,95 from its supplier LEV002, ending 31-12-2026) is
// dragged onto an item three times, one line moved to set 1 and one to supplier LEV001 in
// their cells; T200 is dragged and its line deleted again, which leaves it in the list. The
// document's total is brought to each case's by the amount typed on another item.
TEST_F(tariff_list_columns, quantity_total_and_share_count_the_tariffs_uses_only)
{
    // The Vorda module brings the supplier prices with it.
    start_with_settings({.ini = "[module]\nvorda=1\n"});
    tarnok::frmbestek& w = open_list();
    into_estimate(w, "postnr;posttekst;posthoeveelheid;postbedrag;postcalcset;postleverancier;");
    const long balance = new_item(w, "020010", "1");
    const long item = new_item(w, "010010", "1");
    type_at(w, drop_tariff(w, item, "T300"), "posthoeveelheid", "2");
    const long other_set = drop_tariff(w, item, "T300");
    type_at(w, other_set, "posthoeveelheid", "3");
    choose(w, "postcalcset", other_set, "1");
    ASSERT_EQ(number_of(w, other_set, "calcset"), 1);
    const long other_supplier = drop_tariff(w, item, "T300");
    type_at(w, other_supplier, "posthoeveelheid", "4");
    type_at(w, other_supplier, "postleverancier", "LEV001");
    ASSERT_EQ(text_of(w, other_supplier, "levnr"), "LEV001");
    {
        ui::scripted_prompter script;
        script.answer(ui::button::yes);
        const ui::scoped_prompter installed(script);
        stand_on(w, drop_tariff(w, item, "T200"));
        press(w, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_TRUE(lines_of(w, "010010", "T200").empty());
    }
    const struct
    {
        const char* reason;
        const char* number;
        double total;
        const char* quantity;
        const char* last_text; // the total, or the share drawn after it
        const char* date;
    } cases[] = {
        {"two of 17,95 without a document total", "T300", 0, "2,00", "35,90", "31-12-2026"},
        {"a quarter of the total", "T300", 143.6, "2,00", "25%", "31-12-2026"},
        {"a negative share", "T300", -143.6, "2,00", "-25%", "31-12-2026"},
        {"an unused tariff", "T200", 143.6, "0,00", "0%", ""},
    };
    tarnok::locals& l = w.window_locals();
    for (const auto& c : cases) {
        const double others = l.s_totaal - number_of(w, row_of(w, "02001000", 0), "calcbedrag");
        std::string typed = text::alltrim(text::str(c.total - others, 12, 2));
        std::replace(typed.begin(), typed.end(), '.', ',');
        into_estimate(w, "postnr;posttekst;postbedrag;");
        type_at(w, balance, "postbedrag", typed);
        ASSERT_NEAR(l.s_totaal, c.total, 0.005) << c.reason << ", " << typed << " typed";
        choose_columns_on(w, "tariefnr;posttekst;tariefhoeveelheid;tarieftotaal;tariefdatum;",
                          "80");
        stand_on(w, list_rec(w, c.number));
        EXPECT_EQ(shown(w, "tariefhoeveelheid"), c.quantity) << c.reason;
        EXPECT_EQ(shown(w, "tarieftotaal"), c.last_text) << c.reason;
        EXPECT_EQ(text::rtrim(shown(w, "tariefdatum")), c.date) << c.reason;
        for (const char* id : {"tariefhoeveelheid", "tarieftotaal", "tariefdatum"})
            EXPECT_FALSE(may_edit(w, id)) << id;
    }
}

// The switch: back to the master price where the master data has the tariff and the
// calculation follows it, else nothing; to the document's own price always. Each case's
// tariff is dragged from the explorer onto the sample's master data and given the
// document's own price of 50 in the list (X100, which the master data lacks, is typed with
// Ctrl+T and keeps its price of 0); a master price is the switch pressed once before.
TEST_F(tariff_list_columns, the_master_price_switch_flips_the_price_source)
{
    start_with_settings({.ini = "[calc]\nleveranciersprijzen=1\n"});
    const struct
    {
        const char* reason;
        const char* number;
        bool master_first;
        bool project;
        bool follows;
        const char* code_after;
        double price_after;
        bool step;
    } cases[] = {
        {"own price back to the element's", "T100", false, false, true, "", 45, true},
        {"own price back to the supplier's", "T300", false, false, true, "", 17.95, true},
        {"a master price becomes the document's own", "T100", true, false, true, "1", 45, true},
        {"the calculation does not follow the master data", "T100", false, false, false, "1", 50,
         false},
        {"a tariff the master data lacks", "X100", false, false, true, "1", 0, false},
        {"project tariffs: only the mark goes", "T100", false, true, true, "", 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        tarnok::frmbestek& w = open_list();
        into_estimate(w, "postnr;posttekst;");
        const long item = row_of(w, "01000100", 1);
        if (std::string(c.number) == "X100") {
            stand_on(w, item);
            press(w, Qt::Key_T, Qt::ControlModifier);
            type(w, c.number);
            press(w, Qt::Key_Return);
            // The number opened the new line's text, since the master data has none; it
            // stays empty.
            w.grid_sheet()->startedit("xx");
        } else
            drop_tariff(w, item, c.number);
        tarnok::locals& l = w.window_locals();
        choose_columns_on(w, "tariefnr;posttekst;tariefprijs;", "80");
        const long rec = list_rec(w, c.number);
        // X100's number left its text cell open, which takes what is typed next: its list
        // row keeps the price of 0.
        if (c.price_after != 0) {
            type_at(w, rec, "tariefprijs", "50");
            ASSERT_EQ(number_of(w, rec, "hoeveelhd"), 50) << "the typed price";
        }
        ASSERT_EQ(text_of(w, rec, "code_aanw"), "1");
        if (c.master_first) {
            stand_on(w, rec);
            table(w).go(rec);
            switch_column(w).opslaan();
            ASSERT_EQ(text_of(w, rec, "code_aanw"), "") << c.reason;
        }
        // Project tariffs chosen in the properties; a calculation that does not follow the
        // master data is one fixed by its command.
        if (c.project) link_tariffs(w, "P1");
        if (!c.follows) fix_estimate(w);
        ASSERT_EQ(l.s_tari_aut, c.follows);
        stand_on(w, rec);
        tarnok::kolom& k = switch_column(w);
        // A calculation that does not follow the master data is fixed: the click stores
        // all the same.
        EXPECT_EQ(w.grid_sheet()->wijzigbaar(k), c.follows) << c.reason;
        const int steps = w.journal()->undonummer;
        table(w).go(rec);
        k.opslaan();
        EXPECT_EQ(text_of(w, rec, "code_aanw"), c.code_after) << c.reason;
        EXPECT_DOUBLE_EQ(number_of(w, rec, "hoeveelhd"), c.price_after) << c.reason;
        EXPECT_EQ(w.journal()->undonummer != steps, c.step) << c.reason;
        if (c.step) {
            EXPECT_EQ(last_step(w), "Intypen") << c.reason;
        }
        EXPECT_EQ(w.grid_sheet()->kolomnr, w.grid_sheet()->tekstkolom) << c.reason;
        ASSERT_TRUE(window_test::into_definitive_administration(w, answer_properties_, true));
        into_estimate(w, "postnr;posttekst;");
        choose_columns_on(w, "tariefnr;posttekst;tariefprijs;", "80");
        stand_on(w, rec);
        EXPECT_FALSE(w.grid_sheet()->wijzigbaar(switch_column(w)))
            << "a definitive administration";
    }
}

// A tariff takes a set under which the list does not hold it yet; the set it has already
// changes nothing and drops the list's undo step. The list holds T100 in sets 1 and 0 as a
// user makes it: T100 dragged from the explorer and its row moved to set 1, then dragged
// again; T200 dragged once.
TEST_F(tariff_list_columns, a_tariff_takes_a_calculation_set_the_list_does_not_hold_it_in)
{
    tarnok::frmbestek& w = open_list();
    into_estimate(w, "postnr;posttekst;");
    const long item = row_of(w, "01000100", 1);
    drop_tariff(w, item, "T100");
    choose_columns_on(w, "tariefcalcset;tariefnr;posttekst;", "80");
    const long moved = list_rec(w, "T100");
    choose(w, "tariefcalcset", moved, "1");
    ASSERT_EQ(number_of(w, moved, "calcset"), 1);
    drop_tariff(w, item, "T100");
    drop_tariff(w, item, "T200");
    std::vector<long> t100s = list_recs(w, "T100");
    std::erase(t100s, moved);
    ASSERT_EQ(t100s.size(), 1u) << "the second drop's row of T100";
    const long t100 = t100s.front();
    const long t200 = list_rec(w, "T200");
    const struct
    {
        const char* reason;
        long rec;
        const char* set;
        const char* message;
        double stored;
        bool step;
    } cases[] = {
        {"the set it has", t200, "0", "", 0, false},
        {"a set the tariff has in another row", t100, "1",
         "Dit tarief met deze calcset is al aanwezig.", 0, true},
        {"a free set", t200, "1", "", 1, true},
    };
    for (const auto& c : cases) {
        prompts_.questions.clear();
        prompts_.answer(ui::button::ok);
        stand_on(w, c.rec);
        EXPECT_EQ(shown(w, "tariefcalcset"), "0") << c.reason;
        ASSERT_TRUE(may_edit(w, "tariefcalcset")) << c.reason;
        const int steps = w.journal()->undonummer;
        QComboBox* list = list_over(w, "tariefcalcset", c.rec);
        ASSERT_NE(list, nullptr) << c.reason;
        list->setCurrentIndex(list->findData(QString(c.set)));
        QKeyEvent enter_key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &enter_key);
        ASSERT_EQ(prompts_.questions.size(), *c.message ? 1u : 0u) << c.reason;
        if (*c.message) {
            EXPECT_EQ(prompts_.questions[0].text, c.message);
            EXPECT_EQ(prompts_.questions[0].title, "Tarieven");
            EXPECT_EQ(prompts_.questions[0].code, 64);
        }
        EXPECT_EQ(number_of(w, c.rec, "calcset"), c.stored) << c.reason;
        EXPECT_EQ(w.journal()->undonummer != steps, c.step) << c.reason;
        if (c.step) {
            EXPECT_EQ(last_step(w), "Intypen") << c.reason;
        }
    }
    EXPECT_EQ(number_of(w, t100, "calcset"), 0) << "the set-0 row of T100";
}

} // namespace
