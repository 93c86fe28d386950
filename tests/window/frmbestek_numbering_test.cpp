// Item and provision numbering in a real document window: shifts that make room, moves
// of items, groups and headings with their rows, text references and formulas, the
// proposals of new numbers, and one undo that restores every row.

#include "../grid/exchange_document.h"
#include "command_window_fixture.h"
#include "definitive_administration.h"
#include "tests/window/journal/journal_fixture.h"
#include "tree_entry_drop.h"

#include "calc/calc.h"
#include "calc/formula_variables.h"
#include "document/row_plain_text.h"
#include "document/typed_item.h"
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

// An item of part 23 as the catalogue insertion makes it from main code 711010 (its text
// rows and filler row), or from the free main code 711099 with `text` as its own text; a
// number shorter than six digits as the new-heading command adds the heading.
void add_item(tarnok::bestek_content& c, const std::string& number, const std::string& text = {})
{
    // The length decides the command: "1002" has four characters and becomes a heading, "100210"
    // has six and becomes an item. A failed ASSERT here ends this helper, not the test that called
    // it, so a caller's loop goes on with its next number.
    if (number.size() < 6) {
        ASSERT_TRUE(c.addtussenhoofd(number)) << number;
    } else {
        ASSERT_TRUE(c.insertbestekspost(number, text.empty() ? "711010" : "711099", text))
            << number;
    }
}

using writer = std::function<void(tarnok::bestek_content&, xbase::table&)>;

// Moves are checked by record, not by content. Opening the document notes for each row of part 23
// the number it stands on, keyed by record number. A renumbering rewrites the number inside the
// same record, so where() can say afterwards to which numbers the rows of one item went.
class frmbestek_numbering : public command_window_test
{
protected:
    // Undo and redo go through the state handler's command text, as run by the window fixture, so
    // the cases exercise the command as well as the journal behind it.
    void undo() { run("gcStatehandler.execute2('undo.maakongedaan')"); }
    void redo() { run("gcStatehandler.execute2('undo.opnieuw')"); }

    // Opens the fixture document with the rows `write` makes and names every row of part
    // 23 by the item number it stands on.
    tarnok::frmbestek& open_items(const writer& write)
    {
        // The rows have to exist before they can be named, so the naming follows the opening. A
        // case that changes rows in between and then calls where() compares against the numbers
        // noted here.
        tarnok::frmbestek& w = open_written(write);
        name_rows(table(w));
        return w;
    }
    // Names every row of part 23 by the item number it stands on now; an undo writes
    // the rows anew, so a case after one names them again.
    void name_rows(xbase::table& t)
    {
        // Names of an earlier case are dropped first, since their record numbers may belong to
        // other rows by now. The guard is made before the filter is cleared and the walk moves the
        // current row, because the window works on this same table.
        stood_on_.clear();
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23")
                stood_on_[t.recno()] = number_of(t);
    }
    static std::string number_of(xbase::table& t)
    {
        // The row key is a number padded with blanks to six characters, then two more characters.
        // "10021000" gives "100210" and "1002  00" gives "1002". The cut at six must come before
        // the trim, as the blanks of a heading stand in the middle of its key.
        return text::rtrim(text::left(t.get("indicatief").as_string(), 6));
    }
    // The numbers the rows that stood on `number` when the window opened stand on now.
    std::set<std::string> where(xbase::table& t, const std::string& number)
    {
        // The result is a set so that a split item shows. One element means that the item's rows
        // found in part 23 stand together on that number, two elements mean that some rows stayed
        // behind, and an empty set means that no named row is left there.
        std::set<std::string> out;
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip()) {
            // The lookup uses find, not the index operator, so that rows added after the naming
            // are skipped and do not enter the map with an empty number.
            const auto named = stood_on_.find(t.recno());
            if (named != stood_on_.end() && named->second == number &&
                text::alltrim(t.get("bestekdeel").as_string()) == "23")
                out.insert(number_of(t));
        }
        return out;
    }
    // The field of the row (a title row, not its layout row); "text" its text as read.
    std::string field_at(xbase::table& t, const std::string& part, const std::string& key,
                         double line, const char* field)
    {
        // The walk returns the first row that fits part, key, line number and layout code. The
        // stored key is trimmed on the right before it is compared, so a key passed with trailing
        // blanks matches nothing. Inner blanks, as in "1002  00", must be given.
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == key &&
                t.get("regelnr").as_number() == line &&
                text::rtrim(t.get("opmaakcode").as_string()) != "L")
                return field == std::string("text") ? tarnok::document::row_plain_text(t)
                                                    : text::rtrim(t.get(field).as_string());
        // Reached when no row fits. The cases use this value to assert that a number has been
        // vacated, so it has to differ from any text they write.
        return "(geen)";
    }
    // Runs `action` in one open step, as the callers do.
    void in_step(tarnok::frmbestek& w, const std::string& caption,
                 const std::function<void()>& action)
    {
        // Everything the action changes lands between the opening and the closing call, which is
        // what lets a single undo take all of it back. A fatal assertion inside the action returns
        // from the lambda alone, so the step is still closed.
        w.journal()->nieuw(caption);
        action();
        w.journal()->nieuwafsluiten();
    }

    // Record number to the item number noted by name_rows(). It goes stale once an undo has
    // written the rows anew; a case that loops over moves and undoes them calls name_rows() at the
    // start of each round.
    std::map<long, std::string> stood_on_;

    void SetUp() override
    {
        command_window_test::SetUp();
        open_program_master_data();
    }
    // Tariff T100 dragged from the explorer onto items 100210 and 100211 in the estimate;
    // the second line's quantity tied by a formula to the first line, stored as the
    // variable formula dialog's OK stores it. Back in the bestek module afterwards.
    void tie_lines(tarnok::frmbestek& w)
    {
        // The tariff is dropped in the estimate, so the window switches there first. The caller
        // must already have items 100210 and 100211 in the document, otherwise the row lookup
        // below fails.
        into_estimate(w, "postnr;posttekst;posthoeveelheid;");
        w.grid_sheet()->bestekdeel = "xx";
        xbase::table& t = table(w);
        // Holds the record numbers of the two new lines in the order of the items: index 0 belongs
        // to 100210, index 1 to 100211. The formula is stored on index 1 and names index 0.
        std::vector<long> lines;
        for (const char* item : {"100210", "100211"}) {
            const long row = recno_of(w, "23", std::string(item) + "00", 1);
            ASSERT_GT(row, 0) << item;
            show_row(w, row);
            // The record count is taken before the drop and compared after it, so a drop that adds
            // nothing is reported here and not later as a missing formula.
            const long before = t.reccount();
            drop_tree_entry(w, app_->global.get(), "T100", "00", y_of(w, row));
            ASSERT_GT(t.reccount(), before) << item;
            const xbase::position_guard keep(t);
            t.clear_filter();
            // A line is found by its key, the item number followed by "CC", for example
            // "100210CC". The loop does not stop at a match, so with several such rows the last
            // one counts.
            long line = 0;
            for (t.go_top(); !t.eof(); t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == std::string(item) + "CC")
                    line = t.recno();
            ASSERT_GT(line, 0) << item;
            lines.push_back(line);
        }
        // The formula "2 times the line of 100210" with that line as its variable.
        {
            // The placeholder <1> stands for the first name in the variable list. In the row the
            // name is replaced by a line's id between braces: the cases that use this helper later
            // read "2*{" + id + "}". The brace asserted below shows that the replacement took
            // place.
            const xbase::position_guard keep(t);
            tarnok::formula::store_formula(t, lines[1],
                                           dynamic_cast<tarnok::calc&>(w.calc_engine()),
                                           {"2*<1>", {"T100210T100"}, 2});
            ASSERT_NE(t.get("formule").as_string().find('{'), std::string::npos);
            t.flush();
        }
        w.mychangefoldmode("BSTK");
    }

    // Deel 30 as the provision commands add it on the title row of the one before, the
    // titles and the clause's words typed: chapters 01 and 02, paragraphs 0101 and 0201,
    // articles 010101 to 010103 and 020101, and clause 01010201.
    void provisions(tarnok::frmbestek& w)
    {
        // The cast is to a reference, so content of another type ends the test with an exception
        // instead of going on with a null pointer.
        auto& c = dynamic_cast<tarnok::bestek_content&>(*w.content());
        // Types a title the way a user would: show the title row, open its text cell, put the
        // caret at position 1 and send the keys. The flush at the end takes the words out of the
        // editor before another row is shown.
        auto title = [&](const std::string& key, const std::string& words) {
            show_row(w, title_row(w, key));
            open_cell(w, w.grid_sheet()->tekstkolom);
            w.grid().cursor.xpos = 1;
            type(w, words);
            w.grid_rtfedit()->flush();
        };
        struct step
        {
            const char *on, *key; // the title row stood on, the row added
            int level;
            const char* words;
        };
        // Each step stands on the row that the step before it added, so the order of the lists
        // matters. Leaving one out or swapping two makes the next title_row() look for a key that
        // does not exist yet.
        for (const char* chapter : {"01", "02"}) {
            ASSERT_TRUE(c.insertbepaling(chapter, std::string("hoofdstuk ") + chapter));
            const std::vector<step> steps =
                chapter == std::string("01")
                    ? std::vector<step>{{"01000000", "01010000", 2, "paragraaf 0101"},
                                        {"01010000", "01010100", 3, "ART 010101"},
                                        {"01010100", "01010200", 3, "ART 010102"},
                                        {"01010200", "01010201", 4, nullptr},
                                        {"01010201", "01010300", 3, "ART 010103"}}
                    : std::vector<step>{{"02000000", "02010000", 2, "paragraaf 0201"},
                                        {"02010000", "02010100", 3, "ART 020101"}};
            for (const step& s : steps) {
                show_row(w, title_row(w, s.on));
                // Only the level is passed; the key follows from the row stood on. On clause
                // 01010201, level 3 gives the next article, 01010300, while on article 01010200
                // level 4 gives its first clause, 01010201. The key in the table serves to find
                // the row afterwards.
                ASSERT_TRUE(c.insertbepaling(s.level)) << s.key;
                if (s.words) title(s.key, s.words);
            }
        }
        write_text(w, "30", "01010201", 1, "lid 01010201");
    }
};

// Heading 1002 with main items 10, 20, 30 and 50 (10 and 20 with sub-items), an item that
// refers to 10 and 30 in its text, and a sub-item whose formula names a line.
void groups(tarnok::bestek_content& c, xbase::table&)
{
    add_item(c, "1002");
    // Number 100240 is left free. A shift by ten from 100210 pushes 10 to 20, 20 to 30 and 30 to
    // 40, and ends there, so 100250 and the item behind it keep their numbers.
    for (const char* n : {"100210", "100211", "100212", "100220", "100221", "100230", "100250"})
        add_item(c, n);
    add_item(c, "100260", "zie post 100210 en post 100230");
}

TEST_F(frmbestek_numbering, a_shift_by_ten_moves_the_run_with_its_references_and_one_undo_restores)
{
    tarnok::frmbestek& w = open_items(groups);
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    // The current record is noted because the shift walks and rewrites the table, and the window
    // has to stand on the same row when it is done.
    const long here = t.recno();
    in_step(w, "Bestekspost 100210 toevoegen", [&] { EXPECT_TRUE(w.insertpost("100210", 10)); });
    EXPECT_EQ(t.recno(), here);
    // The map also names numbers that must stay: 100250 lies beyond the gap at 100240, and the
    // heading 1002 is no item of the run.
    const std::map<std::string, std::string> moved{
        {"100210", "100220"}, {"100211", "100221"}, {"100212", "100222"}, {"100220", "100230"},
        {"100221", "100231"}, {"100230", "100240"}, {"100250", "100250"}, {"1002", "1002"}};
    for (const auto& [from, to] : moved)
        EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
    // Each reference moves exactly one step. 100210 becomes 100220 and must not be taken along
    // again when the old 100220 becomes 100230, although both numbers occur in the same run.
    EXPECT_EQ(field_at(t, "23", "10026000", 1, "tekstrtf"), "zie post 100220 en post 100240");
    const auto after = document_snapshot(t);

    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
    redo();
    EXPECT_TRUE(document_snapshot(t) == after);
}

TEST_F(frmbestek_numbering, a_shift_by_one_stops_at_a_gap_and_never_lands_on_a_taken_number)
{
    // The list holds three situations at once: a run that ends at the free number 100214, a
    // sub-item 9 with 100241 free behind it, and a sub-item 9 with 100221 taken behind it.
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table&) {
        for (const char* n : {"100210", "100212", "100213", "100215", "100218", "100219", "100220",
                              "100221", "100230", "100238", "100239", "100240"})
            add_item(c, n);
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    struct shift
    {
        const char* start;
        std::map<std::string, std::string> moved;
        bool refused;
    };
    // In the first case 100212 goes to 100213 and 100213 to 100214, which was free, so 100215 is
    // not touched.
    const std::vector<shift> cases{
        {"100212", {{"100212", "100213"}, {"100213", "100214"}, {"100215", "100215"}}, false},
        // Sub-item 9 goes on to sub-item 1 of the next group, which is free here ...
        {"100238", {{"100238", "100239"}, {"100239", "100241"}, {"100240", "100240"}}, false},
        // ... and taken here: refused, nothing moves.
        {"100218", {{"100218", "100218"}, {"100219", "100219"}}, true},
    };
    for (const shift& c : cases) {
        SCOPED_TRACE(c.start);
        // The undo of the round before has written the rows anew, so their record numbers are
        // noted again before each shift.
        name_rows(t);
        ui::scripted_prompter script;
        const ui::scoped_prompter installed(script);
        // The call returns true for the refused case too. A refusal shows in the status line and
        // in rows that stand still, which is why both are checked below.
        in_step(w, "Bestekspost toevoegen", [&] { EXPECT_TRUE(w.insertpost(c.start, 1)); });
        for (const auto& [from, to] : c.moved)
            EXPECT_EQ(where(t, from), std::set<std::string>{to}) << from;
        EXPECT_EQ(std::count(script.statuses.begin(), script.statuses.end(),
                             "Geen vrije nummers meer beschikbaar..."),
                  c.refused ? 1 : 0);
        // After a refusal there is nothing to take back, so the undo is skipped. Either way the
        // document must equal the snapshot, which also gives the next case the same starting
        // point.
        if (!c.refused) undo();
        EXPECT_TRUE(document_snapshot(t) == before);
    }
}

TEST_F(frmbestek_numbering, making_room_for_a_new_item_shifts_whole_groups_from_the_highest_down)
{
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table&) {
        // Groups 10021 to 10024 are adjacent and 10025 is free, so four groups have to move to
        // clear 100210. Item 100270 lies beyond the free group and keeps its number, but its text
        // names an item that moves.
        for (const char* n :
             {"100210", "100211", "100220", "100230", "100240", "100241", "109990"})
            add_item(c, n);
        add_item(c, "100270", "zie post 100240");
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    // Result 1 stands for a renumbering that was carried out, 2 for one that was refused. Here old
    // and new number are the same: the call clears 100210 by moving what stands on it.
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
    // Each entry holds the part and the old five-digit group, then the new group: "2310024 10025"
    // is part 23, group 10024 to 10025. Moving 24 first empties it for 23, and so on down. From
    // the lowest up, 21 would land on a 22 still in use.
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
        // Only the snapshot is compared here, so the rows need no new names after the undo above.
        EXPECT_TRUE(document_snapshot(t) == before) << number;
    }
}

TEST_F(frmbestek_numbering, moving_an_item_takes_its_group_or_only_its_own_rows)
{
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table& t) {
        groups(c, t);
        // This sub-item makes the last case fail: number 100280 itself is free, but moving group
        // 10022 there would bring 100221 onto 100281.
        add_item(c, "100281");
    });
    // The lines are tied before the snapshot is taken, so each undo must also bring the formula
    // back to the line it named at first.
    tie_lines(w);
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
    // The last digit of the target decides how much moves. 100270 ends in 0 and is a main number,
    // so 100211 and 100212 follow to 100271 and 100272. 100253 is a sub-item number, so 100210
    // goes there alone and 100211 stays in the old group.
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
        name_rows(t);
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
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table& t) {
        groups(c, t);
        // Heading 1002 becomes 15, so its items trade the front 1002 for 1500: 100211 turns into
        // 150011 and 100230 into 150030. 100210 would turn into 150010, which this line makes
        // exist already.
        add_item(c, "150010");
    });
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    ui::scripted_prompter script;
    // Answers are used in the order they are queued: the heading itself, its items, then the
    // notice about the item that stayed. The check that no answers are left shows that all three
    // questions were really asked.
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
    // The text follows what happened to each item: 100210 kept its number, so its reference stays,
    // while 100230 became 150030. The item holding the text has itself moved to 150060.
    EXPECT_EQ(field_at(t, "23", "15006000", 1, "tekstrtf"), "zie post 100210 en post 150030");
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);

    // Headings of the tail are never renumbered.
    ui::scripted_prompter refusal;
    refusal.answer(ui::button::ok);
    // A second prompter is installed while the first is still in scope, so that the refusal is
    // recorded in a list of its own and the count of one is not mixed with the three questions
    // above.
    const ui::scoped_prompter again(refusal);
    EXPECT_EQ(w.omnummer(false, 0, "1002", "95"), 2);
    ASSERT_EQ(refusal.questions.size(), 1u);
    EXPECT_EQ(refusal.questions[0].text, "U kunt geen tussenposten die met 9 beginnen omnummeren");
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_numbering, proposals_of_new_item_numbers)
{
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table& t) {
        groups(c, t);
        add_item(c, "100219");
    });
    xbase::table& t = table(w);
    go_row(w, "23", "10021000", 1);
    // A proposal is derived from the row stood on and may name a number in use: both 100220 and
    // 100211 exist in this document. Without an argument the next main number is proposed, with
    // true the next sub-item number.
    EXPECT_EQ(w.getnewpostnr(), "100220");
    EXPECT_EQ(w.getnewpostnr(true), "100211");
    go_row(w, "23", "10021000", 0);
    EXPECT_EQ(w.getnewpostnr(), "100210") << "above a head row the row before counts";
    go_row(w, "23", "01000100", 0);
    EXPECT_EQ(w.getnewpostnr(), "100010");
    // Below sub-item 9 the next main number is freed first.
    go_row(w, "23", "10021900", 1);
    // This proposal changes the document. Sub-item 9 has no successor in its group, so 100220 goes
    // to 100230 and 100230 to the free 100240, after which 100221 can be offered. It stands last
    // because the calls above count on the original numbers.
    EXPECT_EQ(w.getnewpostnr(), "100221");
    EXPECT_EQ(where(t, "100220"), std::set<std::string>{"100230"});
    EXPECT_EQ(where(t, "100230"), std::set<std::string>{"100240"});
}

TEST_F(frmbestek_numbering, articles_and_clauses_make_room_and_proposals_follow_the_key)
{
    // Opened without naming rows, since the naming covers part 23 only. The provisions of part 30
    // are recognised by their words, which is why each title and clause carries its original
    // number as text.
    tarnok::frmbestek& w = open();
    provisions(w);
    xbase::table& t = table(w);
    // From within a clause the next article is proposed: the caret is in 01010201, a clause of
    // article 010102, so the answer is 010103, although that article exists.
    go_row(w, "30", "01010201", 1);
    EXPECT_EQ(w.getnewbepalingnr(), "010103");
    go_row(w, "05", "01000000", 1);
    EXPECT_EQ(w.getnewbepalingnr(), "010101");

    const auto before = document_snapshot(t);
    // Makes room without adding an article. 010102 goes to 010103 and takes its clause along,
    // 010103 goes to 010104, and 010101 and chapter 02 stay. The number asked for is empty
    // afterwards, as the "(geen)" below shows.
    EXPECT_TRUE(w.insertbepaling("010102", 1));
    EXPECT_EQ(field_at(t, "30", "01010100", 0, "text"), "ART 010101");
    EXPECT_EQ(field_at(t, "30", "01010300", 0, "text"), "ART 010102");
    EXPECT_EQ(field_at(t, "30", "01010301", 1, "text"), "lid 01010201");
    EXPECT_EQ(field_at(t, "30", "01010400", 0, "text"), "ART 010103");
    EXPECT_EQ(field_at(t, "30", "02010100", 0, "text"), "ART 020101");
    EXPECT_EQ(field_at(t, "30", "01010200", 0, "text"), "(geen)");
    // The same for a clause: 01010301 moves on to 01010302 within its article, and the article's
    // title row is not affected.
    EXPECT_TRUE(w.insertlid("01010301", 1));
    EXPECT_EQ(field_at(t, "30", "01010302", 1, "text"), "lid 01010201");
    EXPECT_EQ(field_at(t, "30", "01010300", 0, "text"), "ART 010102");
    EXPECT_FALSE(document_snapshot(t) == before);

    go_row(w, "30", "02010100", 0);
    // The argument is a whole row key and the answer the number in it: the two blanks of "03
    // 0000" fall away and leave "03", while "02020000" keeps its four digits, "0202".
    EXPECT_EQ(w.getnewtussenbepalingnr("03  0000"), "03");
    EXPECT_EQ(w.getnewtussenbepalingnr("02020000"), "0202");
}

TEST_F(frmbestek_numbering, the_item_number_column_moves_an_item_through_the_window)
{
    tarnok::frmbestek& w = open_items(groups);
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "10023000", 1);
    tarnok::sheet& g = *w.grid_sheet();
    // The column is looked up by its id, since its place depends on the layout. Entries of the
    // list can be null and are passed over; -1 remains when the column is missing, which the
    // assertion below catches together with index 0.
    int column = -1;
    for (std::size_t i = 0; i < g.kolom.size(); ++i)
        if (g.kolom[i] && g.kolom[i]->id == "postnr") column = int(i);
    ASSERT_GT(column, 0);
    open_cell(w, column);
    // The digits are typed one key at a time. Qt's key codes for 0 to 9 follow one another, so
    // adding the digit's value to Key_0 gives its key.
    for (const char* d = "100270"; *d; ++d)
        press(w, Qt::Key_0 + (*d - '0'), Qt::NoModifier, QString(QChar(*d)));
    EXPECT_EQ(text::rtrim(g.kolom[std::size_t(column)]->afdruk), "100270");
    // The real question form answers "Verplaatsen".
    bool asked = false;
    // The timer must be set before Return is pressed. The key opens a modal form, and the press
    // does not come back until that form is closed; the timer fires inside the form's own event
    // loop and clicks its button there.
    QTimer::singleShot(0, [&asked] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        asked = true;
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == "OK") b->click();
    });
    press(w, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(asked);
    // The edit in the cell leaves its journal step open, so it is closed here before the caption
    // is read and the step undone.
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
    // The dialog is modal, so the call at the end does not return while it is open. The typing is
    // queued beforehand and runs from the dialog's event loop. Holding edit by reference works
    // because that call is still running at that moment.
    QTimer::singleShot(0, [&edit] {
        auto* form = dynamic_cast<tarnok::frmhernummeren*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        edit(*form);
        form->cmdok->click();
        // If OK was refused, for instance over a number used twice, the dialog is still on screen.
        // Without this reject the test would wait for it forever.
        if (form->isVisible()) form->reject();
    });
    w.frmhernummeren();
}

// The row of the dialog's grid that shows `number` as its old number.
int row_of(tarnok::frmhernummeren& form, const std::string& number)
{
    // Column 1 of the grid holds the old number, which stays fixed while new numbers are typed, so
    // a row can be found again at any moment of the edit.
    for (int row = 0; row < form.grdlijst->rowCount(); ++row)
        if (form.grdlijst->item(row, 1)->text().toStdString() == number) return row;
    ADD_FAILURE() << number;
    return -1;
}

TEST_F(frmbestek_numbering, the_dialog_moves_every_item_up_by_ten_and_one_undo_restores)
{
    tarnok::frmbestek& w =
        open_items([](tarnok::bestek_content& c, xbase::table& t) { groups(c, t); });
    tie_lines(w);
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "10021000", 1);
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    // Each main item takes the number of the next: references must not run on.
    renumber_in_dialog(w, [](tarnok::frmhernummeren& f) {
        // Main items and sub-items are typed one by one, the sub-items after their main items.
        // Together the entries free 100210 and end on 100270, with no number used twice.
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
    // The text said 100210 and 100230. With the new number of one item being the old number of
    // another, a replacement done in rounds would carry 100210 on past 100220; each reference has
    // to be translated once.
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

// The index of the list's entry whose old number is `number`; the list's size when none.
std::size_t entry_of(const tarnok::renumbering_list& list, const std::string& number)
{
    std::size_t i = 0;
    // The size is tested before the entry is read, so an absent number runs to the end of the
    // list. Callers assert that the index lies below the size before they use it.
    while (i < list.entries.size() && text::rtrim(list.entries[i].origineel) != number)
        ++i;
    return i;
}

TEST_F(frmbestek_numbering, numbers_typed_in_the_list_follow_the_rules_of_their_level)
{
    tarnok::frmbestek& w = open_items(groups);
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
    // An entry keeps its level: a six-digit item stays an item and a heading stays a heading. So
    // 1003 is refused for 100210, and 100200 is refused for heading 1002 although it is a complete
    // item number.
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
        // A fresh list for each case, so that the number accepted in the first one does not count
        // as taken or changed in those that follow.
        tarnok::renumbering_list list(t, w.window_locals());
        ui::scripted_prompter script;
        for (ui::button b : c.answers)
            script.answer(b);
        const ui::scoped_prompter installed(script);
        const std::size_t i = entry_of(list, c.entry);
        ASSERT_LT(i, list.entries.size());
        EXPECT_EQ(list.set_new(i, c.typed), c.accepted);
        // A refused number leaves the entry on its old one, so the list remains usable after the
        // message.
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
            // Only the first four characters change, so 100210 has to start with 1003 now. The
            // heading itself also starts with 1002 and passes through the same check.
            EXPECT_EQ(text::left(e.nieuw, 4), "1003") << e.origineel;
        }
}

TEST_F(frmbestek_numbering, consecutive_numbering_closes_the_gaps_under_the_headings)
{
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table&) {
        for (const char* n :
             {"10", "1001", "100120", "100121", "100150", "1003", "100310", "11", "110030"})
            add_item(c, n);
    });
    go_row(w, "23", "10012000", 1);
    tarnok::renumbering_list list(table(w), w.window_locals());
    // Under the prefix 1: the items 010001 and 010002 of the document stay.
    EXPECT_TRUE(list.opeenvolgend("1"));
    std::map<std::string, std::string> numbers;
    for (const auto& e : list.entries)
        numbers[text::rtrim(e.origineel)] = text::rtrim(e.nieuw);
    // Headings and items are closed up separately. Under 1001 the main items 20 and 50 become 10
    // and 20, and sub-item 21 follows its main item to 11. Heading 1003 becomes 1002, so its item
    // 100310 becomes 100210, and under 11 item 30 becomes 10.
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
    tarnok::frmbestek& w = open_items([](tarnok::bestek_content& c, xbase::table& t) {
        // The tail item as typed into the item-number column.
        tarnok::document::write_new_item(t, "930010", "");
        c.legeregelsinvoegen();
        add_item(c, "100210");
    });
    xbase::table& t = table(w);
    tarnok::locals& l = w.window_locals();
    struct entry_case
    {
        const char* typed;
        const char* number;
        const char* message;
    };
    // An accepted entry has a number and an empty message, a refused one the reverse. Short tail
    // numbers are filled up to six digits: "92" gets 9990 behind it and "918" gets 990. "1" stays
    // short as a heading, and "1 2" keeps what stands before the 2.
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
    // With the flag set the number is judged as one for a change to the document. 100211 ends in 1
    // and is refused; in the ordinary case a sub-item number has no such limit.
    EXPECT_EQ(tarnok::check_item_number(t, l, true, "100211").message,
              "Het postnummer voor een bestekswijziging moet eindigen op een 0.");
    // Each part between the dots becomes two digits and the rest is filled with zeros to six:
    // 2.3.1 gives 02, 03, 01. The last check goes the other way for part 42, where 020300 is shown
    // as 2.3 without its empty third level.
    EXPECT_EQ(tarnok::paragraph_number("2.3.1"), "020301");
    EXPECT_EQ(tarnok::paragraph_number("2"), "020000");
    EXPECT_EQ(tarnok::shown_proposal("42", "020300"), "2.3");
}

TEST_F(frmbestek_numbering, the_dialog_is_refused_while_the_administration_is_definitive)
{
    tarnok::frmbestek& w = open_items(groups);
    ASSERT_TRUE(into_definitive_administration(w, answer_properties_));
    w.mychangefoldmode("BSTK");
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    ui::scripted_prompter script;
    script.answer(ui::button::ok);
    const ui::scoped_prompter installed(script);
    // Called directly, without the timer of renumber_in_dialog(): the refusal arrives as a
    // question to the prompter and no dialog opens.
    w.frmhernummeren();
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
    // Paragraphs up to 11 of part 10 and up to 02 of part 21 keep their numbers: the
    // paragraph command adds them up to 13 and 03. Deel 10 is a document's of a catalogue
    // before 2015: a client's agreement of 2010, read in.
    const paragraph_case cases[] = {{"10", "13", "14"}, {"21", "03", "04"}};
    tarnok::frmbestek& w = open_received("ovk2010", [](const fs::path& bst) {
        read_exchange_document_as(bst, open_agreement_2010_file(), "rsx");
        write_through_content(bst, SAMPLE_DATA_DIR, [](tarnok::bestek_content& c, xbase::table&) {
            for (int n = 0; n < 13; ++n)
                c.insertparagraaf("10");
            for (int n = 0; n < 3; ++n)
                c.insertparagraaf("21");
        });
    });
    // The words are written before the first snapshot, so they belong to the state that the undo
    // must restore. A paragraph's key is its two digits and six zeros, for example "13000000".
    for (const auto& c : cases)
        write_text(w, c.part, std::string(c.from) + "000000", 1,
                   std::string("Tekst van ") + c.part);
    xbase::table& t = table(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const auto before = document_snapshot(t);
        // The dialog lists the numbers of the part the caret is in, so the caret has to be in the
        // right part before it opens.
        go_row(w, c.part, std::string(c.from) + "000000", 1);
        ui::scripted_prompter script;
        const ui::scoped_prompter installed(script);
        renumber_in_dialog(w,
                           [&c](tarnok::frmhernummeren& f) { f.typed(row_of(f, c.from), c.to); });
        EXPECT_TRUE(script.questions.empty());
        EXPECT_EQ(field_at(t, c.part, std::string(c.to) + "000000", 1, "text"),
                  std::string("Tekst van ") + c.part);
        EXPECT_EQ(field_at(t, c.part, std::string(c.from) + "000000", 1, "text"), "(geen)");
        const auto after = document_snapshot(t);
        undo();
        EXPECT_TRUE(document_snapshot(t) == before);
        redo();
        EXPECT_TRUE(document_snapshot(t) == after);
        // After the redo the document is renumbered again. This undo returns it to its state
        // before the case, so part 21 starts from a document in which part 10 is unchanged.
        undo();
    }
}

// Deel 1 of a new 2015 bestek is part 11, with the standard's paragraphs up to 06: with
// the caret there the dialog lists its paragraphs, refuses a number in the standard's
// range or a standard paragraph moved, and moves a paragraph with its rows in one undo.
TEST_F(frmbestek_numbering, paragraphs_of_part_11_of_a_2015_bestek_renumbered_by_the_dialog)
{
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        for (int n = 0; n < 8; ++n)
            c.insertparagraaf("11");
    });
    // The limit of 06 checked below belongs to this version, so a document of another version
    // would make the cases meaningless; the test stops here then.
    ASSERT_EQ(w.window_locals().s_versie, 2015);
    write_text(w, "11", "07000000", 1, "Tekst van 07");
    xbase::table& t = table(w);
    go_row(w, "11", "07000000", 1);
    struct typed_case
    {
        const char *why, *entry, *typed;
        bool accepted;
    };
    // With eight paragraphs added, 07 and 08 lie above the standard's range and 09 is the first
    // free number. The limit works both ways: 07 may not go to 06, and 06 may not go to 09
    // although that is free.
    const typed_case cases[] = {
        {"a free paragraph number", "07", "09", true},
        {"into the standard's paragraphs", "07", "06", false},
        {"a standard paragraph moved", "06", "09", false},
        {"three digits", "07", "091", false},
    };
    for (const typed_case& c : cases) {
        SCOPED_TRACE(c.why);
        tarnok::renumbering_list list(t, w.window_locals());
        EXPECT_EQ(list.part(), "11");
        EXPECT_EQ(list.title(), "Paragrafen omnummeren");
        ui::scripted_prompter script;
        // An answer is queued only where a message is expected.
        if (!c.accepted) script.answer(ui::button::ok);
        const ui::scoped_prompter installed(script);
        const std::size_t i = entry_of(list, c.entry);
        ASSERT_LT(i, list.entries.size());
        EXPECT_EQ(list.set_new(i, c.typed), c.accepted);
        EXPECT_EQ(text::rtrim(list.entries[i].nieuw), c.accepted ? c.typed : c.entry);
        EXPECT_EQ(script.questions.empty() ? "" : script.questions[0].text,
                  c.accepted ? "" : "Ongeldig nummer.");
    }
    // Taken after the list cases, which work on lists of their own and do not press OK, so the
    // undo below is measured against the dialog's change alone.
    const auto before = document_snapshot(t);
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    renumber_in_dialog(w, [](tarnok::frmhernummeren& f) { f.typed(row_of(f, "07"), "09"); });
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(field_at(t, "11", "09000000", 1, "text"), "Tekst van 07");
    EXPECT_EQ(field_at(t, "11", "07000000", 1, "text"), "(geen)");
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Paragrafen hernummeren");
    const auto after = document_snapshot(t);
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
    redo();
    EXPECT_TRUE(document_snapshot(t) == after);
}

} // namespace
