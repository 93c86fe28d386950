// Item and provision numbering in a real document window: shifts that make room, moves
// of items, groups and headings with their rows, text references and formulas, the
// proposals of new numbers, and one undo that restores every row.

#include "command_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"

#include "grid/kolom.h"
#include "platform/ui/scripted_prompter.h"
#include "window/forms/frmhernummeren.h"
#include "window/journal/undo.h"
#include "window/numbering/item_number_entry.h"
#include "window/numbering/renumbering_list.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace window_test;

struct numbered_row
{
    std::string part, key;
    double line;
    std::string tekst;
    std::string formule = {};
    std::string hiddenid = {};
    std::string opmaak = " ";
};

void add_row(xbase::table& t, const numbered_row& r)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(r.part));
    t.set("indicatief", xbase::value(r.key));
    t.set("regelnr", xbase::value(r.line));
    t.set("tekst", xbase::value(r.tekst));
    t.set("tekstrtf", xbase::value(r.tekst));
    t.set("opmaakcode", xbase::value(r.opmaak));
    t.set("aard_regel", xbase::value(std::string("9")));
    if (!r.formule.empty()) t.set("formule", xbase::value(r.formule));
    if (!r.hiddenid.empty()) t.set("hiddenid", xbase::value(r.hiddenid));
}

// An item (or heading) of part 23: head row, text row, a deficode position and filler.
// Every row carries "post " + number as its text, so a test sees where the rows went.
void add_item(xbase::table& t, const std::string& number, const std::string& text = {})
{
    const std::string key = text::padr(number, 6);
    const std::string tekst = text.empty() ? "post " + number : text;
    add_row(t, {"23", key + "00", 0, "post " + number});
    add_row(t, {"23", key + "00", 1, tekst});
    if (number.size() == 6) add_row(t, {"23", key + "01", 1, "post " + number});
    add_row(t, {"23", key + "ZZ", 99, "post " + number});
}

class frmbestek_numbering : public command_window_test
{
protected:
    void undo() { run("gcStatehandler.execute2('undo.maakongedaan')"); }
    void redo() { run("gcStatehandler.execute2('undo.opnieuw')"); }

    // The numbers (first six key characters) the rows of text "post " + number stand on.
    std::set<std::string> where(xbase::table& t, const std::string& number)
    {
        std::set<std::string> out;
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                text::rtrim(t.get("tekst").as_string()) == "post " + number)
                out.insert(text::rtrim(text::left(t.get("indicatief").as_string(), 6)));
        return out;
    }
    std::string field_at(xbase::table& t, const std::string& part, const std::string& key,
                         double line, const char* field)
    {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line)
                return text::rtrim(t.get(field).as_string());
        return "(geen)";
    }
    // Runs `action` in one open step, as the callers do.
    void in_step(tarnok::frmbestek& w, const std::string& caption,
                 const std::function<void()>& action)
    {
        w.journal()->nieuw(caption);
        action();
        w.journal()->nieuwafsluiten();
    }
};

// Heading 1002 with main items 10, 20, 30 and 50 (10 and 20 with sub-items), an item that
// refers to 10 and 30 in its text, and a sub-item whose formula names a line.
void groups(xbase::table& t)
{
    add_item(t, "1002");
    for (const char* n : {"100210", "100211", "100212", "100220", "100221", "100230", "100250"})
        add_item(t, n);
    add_item(t, "100260", "zie post 100210 en post 100230");
}

TEST_F(frmbestek_numbering, a_shift_by_ten_moves_the_run_with_its_references_and_one_undo_restores)
{
    tarnok::frmbestek& w = open(groups);
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    const long here = t.recno();
    in_step(w, "Bestekspost 100210 toevoegen", [&] { EXPECT_TRUE(w.insertpost("100210", 10)); });
    EXPECT_EQ(t.recno(), here);
    const std::map<std::string, std::string> moved{
        {"100210", "100220"}, {"100211", "100221"}, {"100212", "100222"}, {"100220", "100230"},
        {"100221", "100231"}, {"100230", "100240"}, {"100250", "100250"}, {"1002", "1002"}};
    for (const auto& [from, to] : moved)
        EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
    EXPECT_EQ(field_at(t, "23", "10026000", 1, "tekstrtf"), "zie post 100220 en post 100240");
    const auto after = document_snapshot(t);

    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
    redo();
    EXPECT_TRUE(document_snapshot(t) == after);
}

TEST_F(frmbestek_numbering, a_shift_by_one_stops_at_a_gap_and_never_lands_on_a_taken_number)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        for (const char* n : {"100210", "100212", "100213", "100215", "100218", "100219", "100220",
                              "100221", "100230", "100238", "100239", "100240"})
            add_item(t, n);
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    struct shift
    {
        const char* start;
        std::map<std::string, std::string> moved;
        bool refused;
    };
    const std::vector<shift> cases{
        {"100212", {{"100212", "100213"}, {"100213", "100214"}, {"100215", "100215"}}, false},
        // Sub-item 9 goes on to sub-item 1 of the next group, which is free here ...
        {"100238", {{"100238", "100239"}, {"100239", "100241"}, {"100240", "100240"}}, false},
        // ... and taken here: refused, nothing moves.
        {"100218", {{"100218", "100218"}, {"100219", "100219"}}, true},
    };
    for (const shift& c : cases) {
        SCOPED_TRACE(c.start);
        ui::scripted_prompter script;
        const ui::scoped_prompter installed(script);
        in_step(w, "Bestekspost toevoegen", [&] { EXPECT_TRUE(w.insertpost(c.start, 1)); });
        for (const auto& [from, to] : c.moved)
            EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
        EXPECT_EQ(std::count(script.statuses.begin(), script.statuses.end(),
                             "Geen vrije nummers meer beschikbaar..."),
                  c.refused ? 1 : 0);
        if (!c.refused) undo();
        EXPECT_TRUE(document_snapshot(t) == before);
    }
}

TEST_F(frmbestek_numbering, making_room_for_a_new_item_shifts_whole_groups_from_the_highest_down)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        for (const char* n :
             {"100210", "100211", "100220", "100230", "100240", "100241", "109990"})
            add_item(t, n);
        add_item(t, "100270", "zie post 100240");
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    in_step(w, "Bestekspost 100210 toevoegen",
            [&] { EXPECT_EQ(w.omnummer(true, 0, "100210", "100210", {}, true), 1); });
    for (const auto& [from, to] : std::map<std::string, std::string>{{"100210", "100220"},
                                                                     {"100211", "100221"},
                                                                     {"100220", "100230"},
                                                                     {"100230", "100240"},
                                                                     {"100240", "100250"},
                                                                     {"100241", "100251"}})
        EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
    EXPECT_EQ(field_at(t, "23", "10027000", 1, "tekstrtf"), "zie post 100250");
    // The journal holds the group moves from the highest down.
    std::vector<std::string> moves;
    xbase::table& ac = w.journal()->actions();
    for (ac.go_top(); !ac.eof(); ac.skip())
        if (text::rtrim(ac.get("actie").as_string()) == "OMNUMMERPOST")
            moves.push_back(text::rtrim(ac.get("inhoud").as_string()));
    EXPECT_EQ(moves, (std::vector<std::string>{"2310024 10025", "2310023 10024", "2310022 10023",
                                               "2310021 10022"}));
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);

    // No free group up to 99, and a sub-item number in use: refused, nothing changes.
    for (const char* number : {"109990", "100211"}) {
        ui::scripted_prompter script;
        const ui::scoped_prompter installed(script);
        in_step(w, "Bestekspost toevoegen",
                [&] { EXPECT_EQ(w.omnummer(true, 0, number, number, {}, true), 2); });
        EXPECT_EQ(std::count(script.statuses.begin(), script.statuses.end(),
                             "Geen vrije nummers meer beschikbaar..."),
                  1);
        EXPECT_TRUE(document_snapshot(t) == before) << number;
    }
}

TEST_F(frmbestek_numbering, moving_an_item_takes_its_group_or_only_its_own_rows)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        groups(t);
        add_item(t, "100281");
        add_row(t, {"23", "100210CC", 1, "post 100210", "", "HOOFDREGEL10"});
        add_row(t, {"23", "100211CC", 1, "post 100211", "2*{HOOFDREGEL10}"});
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    struct move
    {
        const char* name;
        const char* from;
        const char* to;
        int result;
        std::map<std::string, std::string> moved;
        const char* reference; // the text of item 100260 afterwards
    };
    const std::vector<move> cases{
        {"a main item to a free main number takes its group",
         "100210",
         "100270",
         1,
         {{"100210", "100270"}, {"100211", "100271"}, {"100212", "100272"}},
         "zie post 100270 en post 100230"},
        {"a main item to a sub-item number moves alone",
         "100210",
         "100253",
         1,
         {{"100210", "100253"}, {"100211", "100211"}},
         "zie post 100253 en post 100230"},
        {"a sub-item to another group moves alone",
         "100211",
         "100231",
         1,
         {{"100211", "100231"}, {"100212", "100212"}},
         "zie post 100210 en post 100230"},
        {"a group whose sub-item number is taken in the target group is refused",
         "100220",
         "100280",
         2,
         {{"100220", "100220"}, {"100221", "100221"}},
         "zie post 100210 en post 100230"},
    };
    for (const move& c : cases) {
        SCOPED_TRACE(c.name);
        ui::scripted_prompter script;
        const ui::scoped_prompter installed(script);
        go_row(w, "23", std::string(c.from) + "00", 1);
        int result = 0;
        in_step(w, "Bestekspost omnummeren", [&] { result = w.omnummer(false, 0, c.from, c.to); });
        EXPECT_EQ(result, c.result);
        for (const auto& [from, to] : c.moved)
            EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
        EXPECT_EQ(field_at(t, "23", "10026000", 1, "tekstrtf"), c.reference);
        // A row of a sub-item that changed its main item names the new main item's line.
        if (where(t, "100211") == std::set<std::string>{"100231"}) {
            const std::string id = field_at(t, "23", "10023000", 0, "hiddenid");
            EXPECT_EQ(id.size(), 32u);
            EXPECT_EQ(field_at(t, "23", "100231CC", 1, "formule"), "2*{" + id + "}");
        }
        if (result == 1) undo();
        EXPECT_TRUE(document_snapshot(t) == before);
    }
}

TEST_F(frmbestek_numbering, a_heading_takes_its_items_along_except_one_whose_number_exists)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        groups(t);
        add_item(t, "150010");
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    ui::scripted_prompter script;
    script.answer(ui::button::yes);
    script.answer(ui::button::yes);
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    go_row(w, "23", "1002  00", 0);
    int result = 0;
    in_step(w, "Bestekspost 15 omnummeren", [&] { result = w.omnummer(false, 0, "1002", "15"); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(script.answers_left(), 0u);
    ASSERT_EQ(script.questions.size(), 3u);
    EXPECT_EQ(script.questions[0].text, "Tussenpost omnummeren?");
    EXPECT_EQ(script.questions[1].text, "Bijbehorende besteksposten omnummeren?");
    EXPECT_EQ(script.questions[2].text,
              "Post: 100210 is niet veranderd naar 150010\rpost: 150010 bestaat al.");
    for (const auto& [from, to] : std::map<std::string, std::string>{{"1002", "15"},
                                                                     {"100210", "100210"},
                                                                     {"100211", "150011"},
                                                                     {"100230", "150030"},
                                                                     {"100260", "150060"},
                                                                     {"150010", "150010"}})
        EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
    EXPECT_EQ(field_at(t, "23", "15006000", 1, "tekstrtf"), "zie post 100210 en post 150030");
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);

    // Headings of the tail are never renumbered.
    ui::scripted_prompter refusal;
    refusal.answer(ui::button::ok);
    const ui::scoped_prompter again(refusal);
    EXPECT_EQ(w.omnummer(false, 0, "1002", "95"), 2);
    ASSERT_EQ(refusal.questions.size(), 1u);
    EXPECT_EQ(refusal.questions[0].text, "U kunt geen tussenposten die met 9 beginnen omnummeren");
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_numbering, proposals_of_new_item_numbers)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        groups(t);
        add_item(t, "100219");
    });
    xbase::table& t = table(w);
    go_row(w, "23", "10021000", 1);
    EXPECT_EQ(w.getnewpostnr(), "100220");
    EXPECT_EQ(w.getnewpostnr(true), "100211");
    go_row(w, "23", "10021000", 0);
    EXPECT_EQ(w.getnewpostnr(), "100210") << "above a head row the row before counts";
    go_row(w, "23", "01000100", 0);
    EXPECT_EQ(w.getnewpostnr(), "100010");
    // Below sub-item 9 the next main number is freed first.
    go_row(w, "23", "10021900", 1);
    EXPECT_EQ(w.getnewpostnr(), "100221");
    EXPECT_EQ(where(t, "100220"), std::set<std::string>{"100230"});
    EXPECT_EQ(where(t, "100230"), std::set<std::string>{"100240"});
}

// Part 30: chapters 01 and 02, paragraphs 0101 and 0201, articles with a clause.
void provisions(xbase::table& t)
{
    auto level = [&t](const std::string& key, const std::string& tekst, bool) {
        add_row(t, {"30", key, 0, tekst, "", "", "L"});
        add_row(t, {"30", key, 0, tekst});
    };
    level("01  0000", "hoofdstuk 01", false);
    level("01010000", "paragraaf 0101", false);
    level("01010100", "art 010101", true);
    level("01010200", "art 010102", true);
    add_row(t, {"30", "01010201", 0, "lid 01010201", "", "", "L"});
    add_row(t, {"30", "01010201", 1, "lid 01010201"});
    level("01010300", "art 010103", true);
    level("02  0000", "hoofdstuk 02", false);
    level("02010000", "paragraaf 0201", false);
    level("02010100", "art 020101", true);
}

TEST_F(frmbestek_numbering, articles_and_clauses_make_room_and_proposals_follow_the_key)
{
    tarnok::frmbestek& w = open(provisions);
    xbase::table& t = table(w);
    go_row(w, "30", "01010201", 1);
    EXPECT_EQ(w.getnewbepalingnr(), "010103");
    go_row(w, "05", "01000000", 1);
    EXPECT_EQ(w.getnewbepalingnr(), "010101");

    const auto before = document_snapshot(t);
    EXPECT_TRUE(w.insertbepaling("010102", 1));
    EXPECT_EQ(field_at(t, "30", "01010100", 0, "tekst"), "art 010101");
    EXPECT_EQ(field_at(t, "30", "01010300", 0, "tekst"), "art 010102");
    EXPECT_EQ(field_at(t, "30", "01010301", 1, "tekst"), "lid 01010201");
    EXPECT_EQ(field_at(t, "30", "01010400", 0, "tekst"), "art 010103");
    EXPECT_EQ(field_at(t, "30", "02010100", 0, "tekst"), "art 020101");
    EXPECT_EQ(field_at(t, "30", "01010200", 0, "tekst"), "(geen)");
    EXPECT_TRUE(w.insertlid("01010301", 1));
    EXPECT_EQ(field_at(t, "30", "01010302", 1, "tekst"), "lid 01010201");
    EXPECT_EQ(field_at(t, "30", "01010300", 0, "tekst"), "art 010102");
    EXPECT_FALSE(document_snapshot(t) == before);

    go_row(w, "30", "02010100", 0);
    EXPECT_EQ(w.getnewtussenbepalingnr("03  0000"), "03");
    EXPECT_EQ(w.getnewtussenbepalingnr("02020000"), "0202");
}

TEST_F(frmbestek_numbering, the_item_number_column_moves_an_item_through_the_window)
{
    tarnok::frmbestek& w = open(groups);
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "10023000", 1);
    tarnok::sheet& g = *w.grid_sheet();
    int column = -1;
    for (std::size_t i = 0; i < g.kolom.size(); ++i)
        if (g.kolom[i] && g.kolom[i]->id == "postnr") column = int(i);
    ASSERT_GT(column, 0);
    open_cell(w, column);
    for (const char* d = "100270"; *d; ++d)
        press(w, Qt::Key_0 + (*d - '0'), Qt::NoModifier, QString(QChar(*d)));
    EXPECT_EQ(text::rtrim(g.kolom[std::size_t(column)]->afdruk), "100270");
    // The real question form answers "Verplaatsen".
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        asked = true;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == "OK") b->click();
    });
    press(w, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(asked);
    w.journal()->nieuwafsluiten();
    EXPECT_EQ(where(t, "100230"), std::set<std::string>{"100270"});
    EXPECT_EQ(field_at(t, "23", "10026000", 1, "tekstrtf"), "zie post 100210 en post 100270");
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Bestekspost 100270 omnummeren");
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

// Runs the renumbering dialog on the window: `edit` types into it, then "OK" is pressed.
void renumber_in_dialog(tarnok::frmbestek& w,
                        const std::function<void(tarnok::frmhernummeren&)>& edit)
{
    QTimer::singleShot(0, [&edit] {
        auto* form = dynamic_cast<tarnok::frmhernummeren*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        edit(*form);
        form->cmdok->click();
        if (form->isVisible()) form->reject();
    });
    w.frmhernummeren();
}

// The row of the dialog's grid that shows `number` as its old number.
int row_of(tarnok::frmhernummeren& form, const std::string& number)
{
    for (int row = 0; row < form.grdlijst->rowCount(); ++row)
        if (form.grdlijst->item(row, 1)->text().toStdString() == number) return row;
    ADD_FAILURE() << number;
    return -1;
}

TEST_F(frmbestek_numbering, the_dialog_moves_every_item_up_by_ten_and_one_undo_restores)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        groups(t);
        add_row(t, {"23", "100210CC", 1, "post 100210", "", "HOOFDREGEL10"});
        add_row(t, {"23", "100211CC", 1, "post 100211", "2*{HOOFDREGEL10}"});
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "10021000", 1);
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    // Each main item takes the number of the next: references must not run on.
    renumber_in_dialog(w, [](tarnok::frmhernummeren& f) {
        for (const auto& [from, to] :
             std::vector<std::pair<std::string, std::string>>{{"100260", "100270"},
                                                              {"100250", "100260"},
                                                              {"100230", "100240"},
                                                              {"100220", "100230"},
                                                              {"100210", "100220"}})
            f.typed(row_of(f, from), to);
        f.typed(row_of(f, "100211"), "100221");
        f.typed(row_of(f, "100212"), "100222");
        f.typed(row_of(f, "100221"), "100231");
    });
    EXPECT_TRUE(script.questions.empty());
    for (const auto& [from, to] : std::map<std::string, std::string>{{"100210", "100220"},
                                                                     {"100211", "100221"},
                                                                     {"100220", "100230"},
                                                                     {"100221", "100231"},
                                                                     {"100230", "100240"},
                                                                     {"100250", "100260"},
                                                                     {"100260", "100270"},
                                                                     {"1002", "1002"}})
        EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
    EXPECT_EQ(field_at(t, "23", "10027000", 1, "tekstrtf"), "zie post 100220 en post 100240");
    // The sub-item's line names the line of its main item.
    const std::string id = field_at(t, "23", "10022000", 0, "hiddenid");
    EXPECT_EQ(field_at(t, "23", "100221CC", 1, "formule"), "2*{" + id + "}");
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Besteksposten hernummeren");
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);

    // Two entries on one number: said, and nothing changes.
    ui::scripted_prompter twice;
    twice.answer(ui::button::ok);
    const ui::scoped_prompter again(twice);
    renumber_in_dialog(w,
                       [](tarnok::frmhernummeren& f) { f.typed(row_of(f, "100210"), "100250"); });
    ASSERT_EQ(twice.questions.size(), 1u);
    EXPECT_EQ(twice.questions[0].text, "Nummer 100250 is twee of meer keer gebruikt.");
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_numbering, numbers_typed_in_the_list_follow_the_rules_of_their_level)
{
    tarnok::frmbestek& w = open(groups);
    xbase::table& t = table(w);
    go_row(w, "23", "10021000", 1);
    struct typed_case
    {
        const char* name;
        const char* entry;
        const char* typed;
        std::vector<ui::button> answers;
        bool accepted;
        const char* message;
    };
    const std::vector<typed_case> cases{
        {"a free item number", "100210", "100280", {}, true, ""},
        {"a tail number",
         "100210",
         "950010",
         {ui::button::ok},
         false,
         "Een bestekspost kan niet naar een staartpost omgenummerd worden."},
        {"an item to a heading", "100210", "1003", {ui::button::ok}, false, "Ongeldig nummer."},
        {"five digits", "1002", "10021", {ui::button::ok}, false, "Ongeldig nummer."},
        {"longer than its level", "1002", "100200", {ui::button::ok}, false, "Ongeldig nummer."},
        {"empty", "100210", "", {ui::button::ok}, false, "Ongeldig nummer."},
    };
    for (const typed_case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnok::renumbering_list list(t, w.window_locals());
        ui::scripted_prompter script;
        for (ui::button b : c.answers)
            script.answer(b);
        const ui::scoped_prompter installed(script);
        std::size_t i = 0;
        while (i < list.entries.size() && text::rtrim(list.entries[i].origineel) != c.entry)
            ++i;
        ASSERT_LT(i, list.entries.size());
        EXPECT_EQ(list.set_new(i, c.typed), c.accepted);
        EXPECT_EQ(text::rtrim(list.entries[i].nieuw), c.accepted ? c.typed : c.entry);
        EXPECT_EQ(script.questions.empty() ? "" : script.questions[0].text, c.message);
    }
    // A heading given another number carries the entries under it, when agreed.
    tarnok::renumbering_list list(t, w.window_locals());
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    std::size_t heading = 0;
    while (heading < list.entries.size() && text::rtrim(list.entries[heading].origineel) != "1002")
        ++heading;
    ASSERT_LT(heading, list.entries.size());
    EXPECT_TRUE(list.set_new(heading, "1003"));
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text, "Alle posten die beginnen met 1002 ook hernummeren");
    for (const auto& e : list.entries)
        if (e.origineel.starts_with("1002")) {
            EXPECT_EQ(text::left(e.nieuw, 4), "1003") << e.origineel;
        }
}

TEST_F(frmbestek_numbering, consecutive_numbering_closes_the_gaps_under_the_headings)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        for (const char* n :
             {"10", "1001", "100120", "100121", "100150", "1003", "100310", "11", "110030"})
            add_item(t, n);
    });
    go_row(w, "23", "10012000", 1);
    tarnok::renumbering_list list(table(w), w.window_locals());
    // Under the prefix 1: the items 010001 and 010002 of the document stay.
    EXPECT_TRUE(list.opeenvolgend("1"));
    std::map<std::string, std::string> numbers;
    for (const auto& e : list.entries)
        numbers[text::rtrim(e.origineel)] = text::rtrim(e.nieuw);
    EXPECT_EQ(numbers, (std::map<std::string, std::string>{{"010001", "010001"},
                                                           {"010002", "010002"},
                                                           {"10", "10"},
                                                           {"1001", "1001"},
                                                           {"100120", "100110"},
                                                           {"100121", "100111"},
                                                           {"100150", "100120"},
                                                           {"1003", "1002"},
                                                           {"100310", "100210"},
                                                           {"11", "11"},
                                                           {"110030", "110010"}}));
}

TEST_F(frmbestek_numbering, the_number_dialog_refuses_reserved_numbers_and_fills_tail_ones)
{
    tarnok::frmbestek& w = open([](xbase::table& t) {
        add_item(t, "930010");
        add_item(t, "100210");
    });
    xbase::table& t = table(w);
    tarnok::locals& l = w.window_locals();
    struct entry_case
    {
        const char* typed;
        const char* number;
        const char* message;
    };
    const std::vector<entry_case> cases{
        {"92", "929990", ""},
        {"93", "", "Dit bestekspostnummer is niet toegestaan."},
        {"918", "918990", ""},
        {"901000", "", "Dit bestekspostnummer is niet toegestaan."},
        {"10021", "", "Een bestekspostnummer met 5 tekens is niet toegestaan."},
        {"1", "1", ""},
        {"1 2", "1 ", ""},
        {"", "", "Bestekspostnummer is ongeldig."},
        {"10-", "", "Het min-teken is niet toegestaan in het bestekspostnummer."},
        {"99", "", "Dit bestekspostnummer is niet toegestaan."},
    };
    for (const entry_case& c : cases) {
        const tarnok::item_number_entry e = tarnok::check_item_number(t, l, false, c.typed);
        EXPECT_EQ(e.number, c.number) << c.typed;
        EXPECT_EQ(e.message, c.message) << c.typed;
    }
    EXPECT_EQ(tarnok::check_item_number(t, l, true, "100211").message,
              "Het postnummer voor een bestekswijziging moet eindigen op een 0.");
    EXPECT_EQ(tarnok::paragraph_number("2.3.1"), "020301");
    EXPECT_EQ(tarnok::paragraph_number("2"), "020000");
    EXPECT_EQ(tarnok::shown_proposal("42", "020300"), "2.3");
}

TEST_F(frmbestek_numbering, the_dialog_is_refused_while_the_administration_is_definitive)
{
    tarnok::frmbestek& w = open(groups);
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    w.window_locals().s_admin = true;
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    w.frmhernummeren();
    w.window_locals().s_admin = false;
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0].text,
              "Administratie is actief. U kunt dit bestek niet wijzigen.");
    EXPECT_TRUE(document_snapshot(t) == before);
}

} // namespace

namespace {

// The paragraphs of parts 10 and 21 through the dialog: the rows go with their number,
// one undo gives every row back as it was and redo the renumbered document.
TEST_F(frmbestek_numbering, paragraphs_of_parts_10_and_21_renumbered_by_the_dialog_undo_and_redo)
{
    struct paragraph_case
    {
        const char *part, *from, *to;
    };
    const paragraph_case cases[] = {{"10", "13", "14"}, {"21", "03", "04"}};
    tarnok::frmbestek& w = open([&cases](xbase::table& t) {
        for (const auto& c : cases) {
            add_row(t, {c.part, std::string(c.from) + "01", 0, "Paragraaf"});
            add_row(t,
                    {c.part, std::string(c.from) + "01", 1, std::string("Tekst van ") + c.part});
        }
    });
    xbase::table& t = table(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const auto before = document_snapshot(t);
        go_row(w, c.part, std::string(c.from) + "01", 1);
        ui::scripted_prompter script;
        const ui::scoped_prompter installed(script);
        renumber_in_dialog(w,
                           [&c](tarnok::frmhernummeren& f) { f.typed(row_of(f, c.from), c.to); });
        EXPECT_TRUE(script.questions.empty());
        EXPECT_EQ(field_at(t, c.part, std::string(c.to) + "01", 1, "tekstrtf"),
                  std::string("Tekst van ") + c.part);
        EXPECT_EQ(field_at(t, c.part, std::string(c.from) + "01", 1, "tekstrtf"), "(geen)");
        const auto after = document_snapshot(t);
        undo();
        EXPECT_TRUE(document_snapshot(t) == before);
        redo();
        EXPECT_TRUE(document_snapshot(t) == after);
        undo();
    }
}

} // namespace
