// The registration-form columns in a real window: dates widened to four-digit years, the
// groundwater quantities and period, a drawing's number, letter and change, and entries
// renumbered; a change to form 10, 15 or 20 reaches the other two.

#include "calculation_window.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class form_columns : public calculation_window
{
protected:
    // The sample's standard forms put in by the command, whose forms 10, 15 and 20 hold
    // entry 100010; entry 100000 added by Ctrl+Insert on the head row of form 10 and the
    // forms made equal as the program does after a change, a drawing, a handover entry and
    // a groundwater entry each added by Ctrl+Insert on their list's head row.
    tarnok::frmbestek& open_forms()
    {
        tarnok::frmbestek& w = open();
        w.resize(1400, 600);
        w.formresize();
        QApplication::processEvents();
        run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
        for (const char* form : {"70", "47", "62", "10"}) {
            stand_on(w, form_rec(w, form));
            press(w, Qt::Key_Insert, Qt::ControlModifier);
            press(w, Qt::Key_Escape);
        }
        stand_on(w, form_rec(w, "10100000"));
        w.content()->gelijk60();
        return w;
    }
    // The row of part 60 with that key, -1 when none.
    long form_rec(tarnok::frmbestek& w, const std::string& key)
    {
        return part_row_of(w, "60", key);
    }
    // The keys of a form's entries, in file order.
    std::vector<std::string> entries(tarnok::frmbestek& w, const std::string& form)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) == "60" &&
                t.get("regelnr").as_number() == 1 && key.starts_with(form))
                out.push_back(key.substr(2));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(form_columns, dates_get_a_four_digit_year_and_the_variation_forms_stay_equal)
{
    tarnok::frmbestek& w = open_forms();
    const struct
    {
        const char* key;
        const char* id;
        const char* typed;
        const char* field;
        const char* stored;
        bool sisters;
    } cases[] = {{"10100000", "regdatum", "15-03-12", "regdatum1", "15-03-2012", true},
                 {"10100010", "regdatum", "01-04-2011", "regdatum1", "01-04-2011", true},
                 {"70 001", "regdatum", "03-04-13", "regdatum1", "03-04-2013", false},
                 {"70 001", "regdatum2", "01-02-13", "regdatum2", "01-02-2013", false},
                 {"47000001", "regdatum", "05-06-14", "regdatum1", "05-06-2014", false},
                 {"47000001", "regdatum2", "07-08-2015", "regdatum2", "07-08-2015", false}};
    for (const auto& c : cases) {
        const long rec = form_rec(w, c.key);
        stand_on(w, rec);
        ASSERT_TRUE(may_edit(w, c.id)) << c.key;
        enter(w, c.id, c.typed);
        EXPECT_EQ(text_of(w, form_rec(w, c.key), c.field), c.stored) << c.key;
        EXPECT_EQ(last_step(w), "Intypen") << c.key;
        stand_on(w, form_rec(w, c.key));
        EXPECT_EQ(shown(w, c.id), c.stored) << c.key;
        if (!c.sisters) continue;
        const std::string number = std::string(c.key).substr(2);
        for (const char* sister : {"15", "20"})
            EXPECT_EQ(text_of(w, form_rec(w, sister + number), c.field), c.stored)
                << sister << number;
    }
    EXPECT_EQ(text_of(w, form_rec(w, "70 001"), "regdatum1"), "03-04-2013")
        << "the drawing's change date leaves its entry date";
    for (const auto& [form, id] : {std::pair{"10", "regdatum"}, std::pair{"47", "regdatum2"},
                                   std::pair{"62", "regjaar"}, std::pair{"70", "regdatum"}}) {
        stand_on(w, form_rec(w, form));
        EXPECT_FALSE(may_edit(w, id)) << "the title row of form " << form;
    }
}

TEST_F(form_columns, groundwater_quantities_and_period_are_kept_as_text)
{
    tarnok::frmbestek& w = open_forms();
    const long rec = form_rec(w, "62000001");
    const struct
    {
        const char* id;
        const char* typed;
        const char* field;
        const char* stored;
        const char* drawn;
    } cases[] = {{"regonttrekking", "12,5", "regdatum1", "12.50", "12,50"},
                 {"reginfiltratie", "3", "regdatum2", "3.00", "3,00"},
                 {"regjaar", "2011", "jaarmaand", "2011", "2011"},
                 {"regweek", "07", "jaarmaand", "201107", "07"},
                 {"regjaar", "2012", "jaarmaand", "201207", "2012"},
                 {"regweek", "5", "jaarmaand", "20125", "5"},
                 {"regjaar", "2013", "jaarmaand", "20135", "2013"}};
    for (const auto& c : cases) {
        stand_on(w, rec);
        enter(w, c.id, c.typed);
        EXPECT_EQ(text_of(w, rec, c.field), c.stored) << c.id << " " << c.typed;
        EXPECT_EQ(last_step(w), "Intypen") << c.id;
        stand_on(w, rec);
        EXPECT_EQ(shown(w, c.id), c.drawn) << c.id << " " << c.typed;
    }
}

// The drawing's number, change letter and change description, and the handover entry's
// GFS number, which shares the letter's column class and field.
TEST_F(form_columns, a_drawing_and_a_handover_keep_their_numbers_letters_and_change)
{
    tarnok::frmbestek& w = open_forms();
    const struct
    {
        const char* key;
        const char* id;
        const char* typed;
        const char* field;
    } cases[] = {{"70 001", "regtekeningnr", "T100A200B300C", "postext"},
                 {"70 001", "regletter", "B", "jaarmaand"},
                 {"70 001", "regwijzig", "nieuwe kolk", "regtekst"},
                 {"47000001", "reggfsnummer", "GFS123", "jaarmaand"}};
    for (const auto& c : cases) {
        const long rec = form_rec(w, c.key);
        stand_on(w, rec);
        ASSERT_TRUE(may_edit(w, c.id)) << c.id;
        enter(w, c.id, c.typed);
        EXPECT_EQ(text_of(w, rec, c.field), c.typed) << c.id;
        EXPECT_EQ(last_step(w), "Intypen") << c.id;
        stand_on(w, rec);
        EXPECT_EQ(shown(w, c.id), c.typed) << c.id;
    }
    EXPECT_EQ(text_of(w, form_rec(w, "70 001"), "indicatief"), "70 001")
        << "the drawing keeps its key";
    EXPECT_EQ(text_of(w, form_rec(w, "47000001"), "indicatief"), "47000001");
    for (const auto& [form, id] :
         {std::pair{"70", "regletter"}, std::pair{"47", "reggfsnummer"}}) {
        stand_on(w, form_rec(w, form));
        EXPECT_FALSE(may_edit(w, id)) << "the title row of form " << form;
    }
    EXPECT_EQ(entries(w, "10"), (std::vector<std::string>{"100000", "100010"}));
}

// Renumbering gives the entry's rows the new key in all three forms; a number that reads
// as 0 changes nothing, and a number the form already holds is refused, so that no two
// entries merge.
TEST_F(form_columns, an_entry_is_renumbered_in_all_three_forms_but_never_onto_another)
{
    tarnok::frmbestek& w = open_forms();
    const struct
    {
        const char* key;
        const char* typed;
        bool refused;
        std::vector<std::string> after;
    } cases[] = {{"15100000", "1234", false, {"100010", "123400"}},
                 {"15123400", "0", false, {"100010", "123400"}},
                 {"15123400", "10001", true, {"100010", "123400"}},
                 {"20100010", "777777", false, {"123400", "777777"}}};
    for (const auto& c : cases) {
        prompts_.questions.clear();
        if (c.refused) prompts_.answer(ui::button::ok);
        const long rec = form_rec(w, c.key);
        stand_on(w, rec);
        ASSERT_TRUE(may_edit(w, "postnr")) << c.key;
        enter(w, "postnr", c.typed);
        ASSERT_EQ(prompts_.questions.size(), c.refused ? 1u : 0u) << c.typed;
        EXPECT_EQ(last_step(w), "Intypen") << c.typed;
        if (c.refused) {
            EXPECT_EQ(prompts_.questions[0].text,
                      "Dit nummer komt in dit formulier al voor. Kies een ander nummer.");
            EXPECT_EQ(prompts_.questions[0].code, 48);
        }
        for (const char* form : {"10", "15", "20"})
            EXPECT_EQ(entries(w, form), c.after) << form << " after " << c.typed;
    }
    stand_on(w, form_rec(w, "10777777"));
    EXPECT_EQ(shown(w, "postnr"), "777777");
}

TEST_F(form_columns, undoing_a_renumbering_restores_all_three_forms)
{
    tarnok::frmbestek& w = open_forms();
    stand_on(w, form_rec(w, "15100000"));
    enter(w, "postnr", "1234");
    ASSERT_EQ(entries(w, "10"), (std::vector<std::string>{"100010", "123400"}));
    run("gcStatehandler.execute2('undo.maakongedaan')");
    for (const char* form : {"10", "15", "20"})
        EXPECT_EQ(entries(w, form), (std::vector<std::string>{"100000", "100010"})) << form;
}

} // namespace
