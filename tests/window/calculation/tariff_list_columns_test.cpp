// The tariff list's own columns in a real window: the tariff's quantity, total and share
// in the calculation, its end date, and the master-price switch.

#include "calculation_window.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class tariff_list_columns : public calculation_window
{
protected:
    static void list_row(xbase::table& t, const std::string& number, field_values more = {})
    {
        field_values f{{"bestekdeel", txt("80")},
                       {"indicatief", txt(number)},
                       {"regelnr", xbase::value(1.0)},
                       {"nivo", txt("00")},
                       {"tekst", txt("tarief " + number)}};
        for (auto& [name, v] : more)
            f[name] = v;
        add_row(t, f);
    }
    // The tariff list laid out with the columns that fit the window.
    tarnok::frmbestek& open_list(const std::function<void(xbase::table&)>& more)
    {
        tarnok::frmbestek& w = open(more);
        // Wide enough for the end date, the last column.
        w.resize(1200, 600);
        w.formresize();
        QApplication::processEvents();
        w.mychangefoldmode("CALC");
        w.window_locals().kolommen80 = "tariefnr;posttekst;tariefhoeveelheid;tarieftotaal;"
                                       "tariefdatum;";
        w.scope();
        return w;
    }
    long list_rec(tarnok::frmbestek& w, const std::string& number)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string()) == number)
                return t.recno();
        return -1;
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

// Only the tariff's own uses count: not a work package's head line, another set or, with
// supplier prices on, another supplier.
TEST_F(tariff_list_columns, quantity_total_and_share_count_the_tariffs_uses_only)
{
    app_->global->levprijzen = true;
    app_->global->isvorda = true;
    tarnok::frmbestek& w = open_list([](xbase::table& t) {
        t.add_field({"einddatum", xbase::field_type::character, 10});
        add_item(t, "010010", 1);
        add_line(t, "010010", "T100", "", "", {{"hoeveelhd", xbase::value(2.0)}});
        add_line(t, "010010", "T100", "W100", "W", {{"hoeveelhd", xbase::value(5.0)}});
        add_line(t, "010010", "T100", "", "",
                 {{"hoeveelhd", xbase::value(3.0)}, {"calcset", xbase::value(1.0)}});
        add_line(t, "010010", "T100", "", "",
                 {{"hoeveelhd", xbase::value(4.0)}, {"levnr", txt("LEV001")}});
        list_row(t, "T100",
                 {{"einddatum", txt("31-12-2026")},
                  {"hoeveelhd", xbase::value(45.0)},
                  {"prijs", xbase::value(45.0)}});
        list_row(t, "T200");
    });
    const struct
    {
        const char* reason;
        const char* number;
        double total;
        const char* quantity;
        const char* last_text; // the total, or the share drawn after it
        const char* date;
    } cases[] = {
        {"two of 45,00 without a document total", "T100", 0, "2,00", "90,00", "31-12-2026"},
        {"a quarter of the total", "T100", 360, "2,00", "25%", "31-12-2026"},
        {"a negative share", "T100", -360, "2,00", "-25%", "31-12-2026"},
        {"an unused tariff", "T200", 360, "0,00", "0%", ""},
    };
    for (const auto& c : cases) {
        stand_on(w, list_rec(w, c.number));
        w.window_locals().s_totaal = c.total;
        EXPECT_EQ(shown(w, "tariefhoeveelheid"), c.quantity) << c.reason;
        EXPECT_EQ(shown(w, "tarieftotaal"), c.last_text) << c.reason;
        EXPECT_EQ(text::rtrim(shown(w, "tariefdatum")), c.date) << c.reason;
        for (const char* id : {"tariefhoeveelheid", "tarieftotaal", "tariefdatum"})
            EXPECT_FALSE(may_edit(w, id)) << id;
    }
}

// The switch: back to the master price where the master data has the tariff and the
// calculation follows it, else nothing; to the document's own price always.
TEST_F(tariff_list_columns, the_master_price_switch_flips_the_price_source)
{
    app_->global->levprijzen = true;
    const struct
    {
        const char* reason;
        const char* number;
        const char* code;
        const char* supplier;
        int source;
        bool follows;
        const char* code_after;
        double price_after;
        bool step;
    } cases[] = {
        {"own price back to the element's", "T100", "1", "", 1, true, "", 45, true},
        {"own price back to the supplier's", "T300", "1", "LEV001", 1, true, "", 18.5, true},
        {"a master price becomes the document's own", "T100", "", "", 1, true, "1", 50, true},
        {"the calculation does not follow the master data", "T100", "1", "", 1, false, "1", 50,
         false},
        {"a tariff the master data lacks", "X999", "1", "", 1, true, "1", 50, false},
        {"project tariffs: only the mark goes", "T100", "1", "", 3, true, "", 50, true},
    };
    for (const auto& c : cases) {
        tarnok::frmbestek& w = open_list([&c](xbase::table& t) {
            list_row(t, c.number, {{"hoeveelhd", xbase::value(50.0)}, {"levnr", txt(c.supplier)}});
        });
        tarnok::locals& l = w.window_locals();
        l.tarieveninbestek = c.source;
        l.s_tari_aut = c.follows;
        const long rec = list_rec(w, c.number);
        // Opening gives a list row without a mark the document's own price.
        table(w).go(rec);
        table(w).set("code_aanw", txt(c.code));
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
        l.s_admin = true;
        EXPECT_FALSE(w.grid_sheet()->wijzigbaar(k)) << "a definitive administration";
    }
}

// A tariff takes a set under which the list does not hold it yet; the set it has already
// changes nothing and drops the list's undo step.
TEST_F(tariff_list_columns, a_tariff_takes_a_calculation_set_the_list_does_not_hold_it_in)
{
    tarnok::frmbestek& w = open_list([](xbase::table& t) {
        list_row(t, "T100");
        list_row(t, "T100", {{"calcset", xbase::value(1.0)}});
        list_row(t, "T200");
    });
    w.window_locals().kolommen80 = "tariefcalcset;tariefnr;posttekst;";
    w.grid_sheet()->zetbasiskolommen();
    const long t100 = list_rec(w, "T100"), t200 = list_rec(w, "T200");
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
    EXPECT_EQ(number_of(w, list_rec(w, "T100"), "calcset"), 0) << "the first T100 row";
}

} // namespace
