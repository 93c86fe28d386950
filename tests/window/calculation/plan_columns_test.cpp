// The inspection-plan and safety-plan columns in a real window: a point's texts and list
// attributes on its first row only, the kind of a risk row, and an item's start date and
// duration kept on its text row and head row.

#include "calculation_window.h"

#include "plans/plans.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class plan_columns : public calculation_window
{
protected:
    // Item 010010 from the new-item command with its quantity typed; the inspection plan
    // made by its command from the sample's master tables (general points under 000000),
    // a point added to the item by Ctrl+Insert on its text row and its number typed, and a
    // design-phase risk added to the item by the safety plan's command.
    tarnok::frmbestek& open_module(const std::string& module)
    {
        tarnok::frmbestek& w = open();
        w.resize(2400, 600);
        w.formresize();
        QApplication::processEvents();
        into_estimate(w, "postnr;posttekst;posthoeveelheid;");
        new_item(w, "010010", "10");
        auto& plan = dynamic_cast<tarnok::plans&>(*w.content());
        EXPECT_TRUE(plan.invoegenkeuringsplan(1));
        stand_on(w, row_of(w, "01001000", 1));
        press(w, Qt::Key_Insert, Qt::ControlModifier);
        type(w, "3");
        press(w, Qt::Key_Return);
        EXPECT_GT(row_of(w, "010010KP", 1), 0) << "the item's point";
        w.mychangefoldmode("VGPL");
        stand_on(w, row_of(w, "01001000", 1));
        plan.addvgplanregel();
        w.mychangefoldmode(module);
        return w;
    }
    static std::vector<std::string> entries(const QComboBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i)
            out.push_back(list.itemText(i).toStdString());
        return out;
    }
};

TEST_F(plan_columns, a_points_texts_are_typed_and_kept_on_its_row)
{
    tarnok::frmbestek& w = open_module("KEUR");
    const long first = row_of(w, "010010KP", 1);
    const struct
    {
        const char* id;
        const char* field;
        std::string typed, stored;
    } cases[] = {{"kptijdstip", "kptijdstip", "voor aanvang  ", "voor aanvang"},
                 {"kpartikel", "kpartikel", "31.02", "31.02"},
                 {"kpafwijking", "kpafwijk", "1234567890123", "1234567890"},
                 {"kpcontrolehandeling", "kphandel", "meten", "meten"},
                 {"kpopmerking", "kpopmerk", "na regen", "na regen"}};
    for (const auto& c : cases) {
        stand_on(w, first);
        ASSERT_TRUE(may_edit(w, c.id)) << c.id;
        enter(w, c.id, c.typed);
        EXPECT_EQ(text_of(w, first, c.field), c.stored) << c.id;
        EXPECT_EQ(last_step(w), "Intypen") << c.id;
        stand_on(w, first);
        EXPECT_EQ(shown(w, c.id), c.stored) << c.id;
    }
}

TEST_F(plan_columns, the_actor_list_offers_d_a_only_under_an_item)
{
    tarnok::frmbestek& w = open_module("KEUR");
    const struct
    {
        const char* key;
        const char* number;
        std::vector<std::string> offered;
        int steps_down;
        const char* stored;
    } cases[] = {
        // The item's own point typed as 3, not the inspector's points its main code takes.
        {"010010KP", "3", {"D  Directie", "A  Aannemer", "D/A  Directie en aannemer"}, 2, "D/A"},
        {"000000KP", "*", {"D  Directie", "A  Aannemer"}, 1, "A"}};
    for (const auto& c : cases) {
        const long rec = row_of(w, c.key, 1, c.number);
        stand_on(w, rec);
        EXPECT_EQ(shown(w, "kpactie"), "") << c.key;
        QComboBox* list = list_over(w, "kpactie", rec);
        ASSERT_NE(list, nullptr) << c.key;
        EXPECT_EQ(entries(*list), c.offered) << c.key;
        EXPECT_EQ(list->currentIndex(), 0) << "an empty actor shows D";
        for (int i = 0; i < c.steps_down; ++i) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(list, &down);
        }
        QKeyEvent enter_key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &enter_key);
        EXPECT_EQ(text_of(w, rec, "kpactie"), c.stored) << c.key;
        stand_on(w, rec);
        EXPECT_EQ(shown(w, "kpactie"), c.stored) << c.key;
    }
}

// Frequency and reporting offer their master table's codes or take a text of their own.
TEST_F(plan_columns, frequency_and_reporting_take_a_code_or_a_typed_text)
{
    // The sample's code tables, as the program's start opens them.
    xbase::open_options ro;
    ro.read_only = true;
    for (const char* alias : {"planfreq", "planvers"})
        app_->session().open(fs::path(SAMPLE_DATA_DIR) / (std::string(alias) + ".dbf"), alias, ro);
    tarnok::frmbestek& w = open_module("KEUR");
    const long rec = row_of(w, "010010KP", 1);
    const struct
    {
        const char* id;
        const char* field;
        const char* chosen; // an entry's label, or nullptr to type `typed`
        const char* typed;
        const char* stored;
    } cases[] = {{"kpfrequentie", "kpfreq", "D  Dagelijks", "", "D"},
                 {"kpfrequentie", "kpfreq", nullptr, "na elke laag  ", "na elke laag"},
                 {"kpverslaglegging", "kpverslag", "W  Weekrapport", "", "W"}};
    for (const auto& c : cases) {
        stand_on(w, rec);
        QComboBox* list = list_over(w, c.id, rec);
        ASSERT_NE(list, nullptr) << c.id;
        if (c.chosen) {
            const int at = list->findText(c.chosen);
            ASSERT_GE(at, 0) << c.chosen;
            list->setCurrentIndex(at);
        } else {
            list->setEditText(c.typed);
        }
        QKeyEvent enter_key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(list, &enter_key);
        EXPECT_EQ(text_of(w, rec, c.field), c.stored) << c.id;
        stand_on(w, rec);
        EXPECT_EQ(shown(w, c.id), c.stored) << c.id;
    }
}

TEST_F(plan_columns, a_risk_rows_kind_is_named_by_its_main_code_and_locked)
{
    tarnok::frmbestek& w = open_module("VGPL");
    const struct
    {
        const char* code;
        const char* kind;
    } cases[] = {{"1", "Risico"},         {"2", "Maatregel"}, {"3", "Verantwoordelijke"},
                 {"4", "Overleggen met"}, {"5", "Opmerking"}};
    for (const auto& c : cases) {
        stand_on(w, row_of(w, "010010VG", 1, c.code));
        EXPECT_EQ(shown(w, "vgtype"), c.kind) << c.code;
        EXPECT_FALSE(may_edit(w, "vgtype")) << c.code;
        EXPECT_FALSE(may_edit(w, "vgdatum")) << "a risk row has no schedule";
    }
}

// Only a whole date is taken, kept as dd-mm-yyyy on the text row and its head row; any
// other text is refused with the message and the old date stays.
TEST_F(plan_columns, the_start_date_takes_only_a_whole_date)
{
    tarnok::frmbestek& w = open_module("VGPL");
    const long text_row = row_of(w, "01001000", 1), head_row = row_of(w, "01001000", 0);
    const struct
    {
        const char* typed;
        bool refused;
        const char* stored;
    } cases[] = {{"01-02-2024", false, "01-02-2024"}, {"31-02-2024", true, "01-02-2024"},
                 {"15-03-24", false, "15-03-2024"},   {"15-04-2", true, "15-03-2024"},
                 {"15-04", true, "15-03-2024"},       {"99-99-9999", true, "15-03-2024"}};
    for (const auto& c : cases) {
        prompts_.questions.clear();
        if (c.refused) prompts_.answer(ui::button::ok);
        stand_on(w, text_row);
        ASSERT_TRUE(may_edit(w, "vgdatum"));
        enter(w, "vgdatum", c.typed);
        ASSERT_EQ(prompts_.questions.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(prompts_.questions[0].text, "Deze datum bestaat niet.");
            EXPECT_EQ(prompts_.questions[0].code, 64);
        }
        EXPECT_EQ(text_of(w, text_row, "vgdatum"), c.stored) << c.typed;
        EXPECT_EQ(text_of(w, head_row, "vgdatum"), c.stored) << c.typed;
        stand_on(w, text_row);
        EXPECT_EQ(shown(w, "vgdatum"), c.stored) << c.typed;
    }
}

TEST_F(plan_columns, the_duration_is_kept_on_both_item_rows_and_0_is_not_drawn)
{
    tarnok::frmbestek& w = open_module("VGPL");
    const long text_row = row_of(w, "01001000", 1), head_row = row_of(w, "01001000", 0);
    const struct
    {
        const char* typed;
        double days;
        const char* drawn;
    } cases[] = {{"12", 12, "12"}, {"0", 0, ""}, {"365", 365, "365"}};
    for (const auto& c : cases) {
        stand_on(w, text_row);
        ASSERT_TRUE(may_edit(w, "vgduur"));
        enter(w, "vgduur", c.typed);
        EXPECT_EQ(number_of(w, text_row, "vgduur"), c.days) << c.typed;
        EXPECT_EQ(number_of(w, head_row, "vgduur"), c.days) << c.typed;
        stand_on(w, text_row);
        EXPECT_EQ(shown(w, "vgduur"), c.drawn) << c.typed;
    }
}

} // namespace
