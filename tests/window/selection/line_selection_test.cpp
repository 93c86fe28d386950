/*
 * Checks which rows of a bestek a click, a cut, a copy or a clearing marks. A test has a document
 * written into a table, moves to a row, calls `myselect` and compares the rows whose `selected`
 * field is set with the expected names. The view's callbacks record the redraws, and the scripted
 * prompter holds the answers, which have to be queued before the call that asks. The selection
 * object keeps its own start and end beside the flags in the table, so it is reset before another
 * document is written.
 */
#include "window/selection/line_selection.h"

#include "../views/written_rows.h"

#include "document/fixed_document_host.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/editor/line_rows.h"

#include <algorithm>

namespace {

using namespace views_test;
using tarnok::selecting_for;

// The fixture has the same name as the class it tests. The tested class therefore has to be
// written with its `tarnok::` prefix in here and in the tests.
class line_selection : public written_rows
{
protected:
    line_selection() : l(session_, host, settings) {}

    tarnok::selection_view view()
    {
        // Each callback adds one word to `calls`, so a test can compare both which redraws came
        // and in what order. They hold `this`, so the view must not outlive the fixture.
        // `version_chooser_open` stays unset; the one test that needs it fills it in.
        tarnok::selection_view v;
        v.redraw_lines = [this] { calls.push_back("lines"); };
        v.redraw_row = [this] { calls.push_back("row"); };
        v.erase_grid = [this] { calls.push_back("erase"); };
        v.refresh_edit_menu = [this] { calls.push_back("menu"); };
        return v;
    }
    // The marked rows, each as `named` names it.
    static std::set<std::string>
    marked(xbase::table& t, const std::function<std::string(const xbase::table&)>& named)
    {
        // A set makes the order of the rows irrelevant and lets rows of equal name count once.
        std::set<std::string> out;
        // The filter is lifted so that marked rows the view hides are found too. The tests go on
        // from the row and the filter they had before this call, which the guard puts back.
        xbase::position_guard back(t);
        t.clear_filter();
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (t.get("selected").as_logical()) out.insert(named(t));
        }
        return out;
    }
    // The marked rows as "part:code.line".
    static std::set<std::string> selected_lines(xbase::table& t)
    {
        return marked(t, [](const xbase::table& x) {
            return text::rtrim(x.get("bestekdeel").as_string()) + ":" + code_line(x);
        });
    }
    // Two paragraphs of part 10, heading 2300, catalogue item 230010 with its sub-item
    // 230011, and item 230020, as the content object writes them.
    xbase::table& written_document()
    {
        // The two paragraphs get the numbers 01 and 02, so their title rows are 10:01.0 and
        // 10:02.0. Inside the lambda ASSERT_TRUE leaves just the lambda: a failed insertion is
        // reported, but the test goes on with a shorter document.
        return written([](tarnok::bestek_content& content) {
            content.insertparagraaf("10");
            content.insertparagraaf("10");
            ASSERT_TRUE(content.addtussenhoofd("2300"));
            ASSERT_TRUE(content.insertbestekspost("230010", "711010", {}));
            ASSERT_TRUE(content.insertbestekspost("230011", "711020", {}));
            ASSERT_TRUE(content.insertbestekspost("230020", "721010", {}));
        });
    }
    // A document with a row of each kind the selection tells apart, opened as a window
    // opens a new one (part 22's title rows): two paragraphs of part 10; heading 2300 and
    // catalogue item 230010 with tariffs T1 (two text lines, work package A) and T2 (package B)
    // dropped on it, a note in the administration and its sub-item 230011; item 230020 with work
    // package WP1 of elements E1 and E2; heading 99 of the budget items; chapters 01 and 02 of the
    // provisions with articles 010101 (with clause 01) and 010102; and the document's tariff list
    // the drops fill.
    xbase::table& every_kind()
    {
        return started_by(
            false,
            [](document_writers& w) {
                w.content.insertparagraaf("10");
                w.content.insertparagraaf("10");
                ASSERT_TRUE(w.content.addtussenhoofd("2300"));
                ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
                ASSERT_TRUE(w.content.insertbestekspost("230011", "711020", {}));
                ASSERT_TRUE(w.content.insertbestekspost("230020", "721010", {}));
                ASSERT_TRUE(w.content.addtussenhoofd("99"));
                w.drop_tariff("230010", "T1", 2, "A", "tarief T1\r\nmeer tekst");
                w.drop_tariff("230010", "T2", 3, "B", "tarief T2");
                w.drop_package("230020", "WP1", {{"00", "E1"}, {"00", "E2"}});
                xbase::table& d = w.document();
                // The key is the part followed by the code, 23 and 23001000. The search puts the
                // table on the item's row, whose record number the note is then attached to.
                ASSERT_TRUE(tarnok::document::seek_row(d, "2323001000"));
                w.add_note(d.recno(), "ADMI");
                for (const char* number : {"01", "010101", "01010101", "010102", "02"})
                    w.add_provision(number);
            },
            [](xbase::table& t) {
                // T1's text a second row, as Enter in its text adds one.
                go_to_row(t, "230010CC.1/T1");
                // The row is added at the current position, hence the move to T1's first line
                // before it. It becomes 230010CC.2/T1, which makes T1 a group of two rows.
                tarnok::line_rows::regelinvoegen(t, 1, false);
            });
    }
    // Positions on the first row of `part` whose "code.line" (with "/main code" on a
    // build-up line) is `at`.
    static void go_to_row(xbase::table& t, const std::string& at, const std::string& part = "23")
    {
        // Goes through the records by number and stops at the first match. When there is none,
        // FAIL leaves this helper alone, so the caller carries on from the last record with the
        // failure noted.
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("bestekdeel").as_string()) == part && row_name(t) == at) return;
        }
        FAIL() << "no row " << part << ":" << at;
    }
    // "code.line", with "/main code" on a build-up line and "#n" on the n-th row of a
    // provision's line.
    static std::string row_name(const xbase::table& t)
    {
        std::string out = code_line(t);
        if (text::rtrim(t.get("indicatief").as_string()).ends_with("CC"))
            out += "/" + text::rtrim(t.get("hoofdcode").as_string());
        return out;
    }
    // Plays one click on a row. The false passed after the view means select or deselect; the
    // tests pass true there to clear. With `vraag` false a chapter takes the rows beneath it
    // without asking.
    void select_row(xbase::table& t, const std::string& at, const std::string& part = "23",
                    selecting_for purpose = selecting_for::user, bool vraag = true)
    {
        go_to_row(t, at, part);
        sel.myselect(t, l, view(), false, vraag, purpose);
    }
    // The marked rows as "part:name".
    static std::set<std::string> selected_rows(xbase::table& t)
    {
        return marked(t, [](const xbase::table& x) {
            return text::rtrim(x.get("bestekdeel").as_string()) + ":" + row_name(x);
        });
    }
    // The prompter keeps its questions for the whole test, so later checks look at the last one or
    // at an index.
    std::vector<std::string> questions() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompter.questions)
            out.push_back(q.title + ": " + q.text);
        return out;
    }

    // Members are built in the order they are declared: `host` and `settings` have to stand before
    // `l`, and `prompter` before `installed`. On the way out `installed` goes first, while the
    // prompter it refers to still exists.
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::locals l;
    tarnok::line_selection sel;
    std::vector<std::string> calls;
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed{prompter};
};

// The rows of the written items: each with its text rows, sub-item rows and filler row.
const std::set<std::string> written_sub = {"23:23001100.0", "23:23001100.1", "23:23001110.1",
                                           "23:230011ZZ.99"};
// Filled before any test runs. `written_sub` has to be defined above it, because the constants of
// one source file are initialised from top to bottom. Six rows of the item and four of the
// sub-item make ten.
const std::set<std::string> written_item_and_sub = [] {
    std::set<std::string> rows = {"23:23001000.0", "23:23001000.1", "23:23001000.2",
                                  "23:23001010.1", "23:23001020.1", "23:230010ZZ.99"};
    rows.insert(written_sub.begin(), written_sub.end());
    return rows;
}();
// The rows of item 230010 with its build-up lines and note, and of item 230020 with its
// work package, in the document with every kind.
const std::set<std::string> lines_of_230010 = {"23:230010CC.1/T1", "23:230010CC.2/T1",
                                               "23:230010CC.1/T2", "23:230010OA.10"};
const std::set<std::string> package_of_230020 = {"23:230020CC.1/", "23:230020CC.1/E1",
                                                 "23:230020CC.1/E2"};
// Takes `a` by value, so the shared constants stay as they are.
std::set<std::string> joined(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

TEST_F(line_selection, each_kind_of_row_selects_its_group)
{
    struct case_
    {
        const char* part;
        const char* at;
        std::set<std::string> group;
    };
    // An item takes its build-up lines and its note along with its sub-item, whichever of its own
    // rows is clicked.
    const std::set<std::string> item_and_sub = joined(written_item_and_sub, lines_of_230010);
    const std::set<std::string> article_0101 = {"30:01010100.0", "30:01010101.0", "30:01010101.1"};
    // The group follows the clicked row: a line of T1 takes T1's two rows and leaves the item and
    // T2 alone, and a clause takes its own two rows but not the article above it. The title row of
    // part 22 and heading 99 take nothing and ask nothing. A heading's code is filled with spaces
    // to six places before the 00, hence the gap in "99    00".
    const case_ cases[] = {
        {"23", "23001000.1", item_and_sub},
        {"23", "23001000.0", item_and_sub},
        {"23", "230010CC.2/T1", {"23:230010CC.1/T1", "23:230010CC.2/T1"}},
        {"23", "230020CC.1/", package_of_230020},
        {"30", "01010100.0", article_0101},
        {"30", "01010101.1", {"30:01010101.0", "30:01010101.1"}},
        {"80", "T1.1", {"80:T1.1"}},
        {"22", ".1", {}},
        {"23", "99    00.1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + ":" + c.at);
        xbase::table& t = every_kind();
        select_row(t, c.at, c.part);
        EXPECT_EQ(selected_rows(t), c.group);
        EXPECT_EQ(row_name(t), c.at);
        EXPECT_TRUE(prompter.questions.empty());
        // The next case writes a new document, where the old start and end would no longer belong
        // to any marked rows.
        sel = {};
    }
}

const std::set<std::string> written_other = {"23:23002000.0", "23:23002000.1", "23:23002012.1",
                                             "23:230020ZZ.99"};

TEST_F(line_selection, each_written_row_selects_its_group)
{
    struct case_
    {
        const char* part;
        const char* code;
        double line;
        std::set<std::string> group;
    };
    // Selecting works downwards only: item 230010 brings its sub-item 230011, while the sub-item
    // leaves the item unmarked. A paragraph brings its title row 10:01.0.
    const case_ cases[] = {
        {"23", "23001000", 1, written_item_and_sub},
        {"23", "23001000", 0, written_item_and_sub},
        {"23", "23001100", 1, written_sub},
        {"23", "23002000", 1, written_other},
        {"10", "01000000", 1, {"10:01.0", "10:01000000.0", "10:01000000.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + ":" + c.code + "." + std::to_string(int(c.line)));
        xbase::table& t = written_document();
        go_to_line(t, c.code, c.line, c.part);
        // The record number shows that the very same row is current afterwards, which a comparison
        // by name could not prove.
        const long here = t.recno();
        sel.myselect(t, l, view(), false, true, selecting_for::user);
        EXPECT_EQ(selected_lines(t), c.group);
        EXPECT_EQ(t.recno(), here);
        EXPECT_TRUE(prompter.questions.empty());
        sel = {};
    }
}

TEST_F(line_selection, a_written_heading_asks_about_its_items)
{
    xbase::table& t = written_document();
    // What the heading has of its own: two rows and the filler row. Answering no limits the action
    // to these three.
    const std::set<std::string> own = {"23:2300  00.0", "23:2300  00.1", "23:2300  ZZ.99"};
    prompter.answer(ui::button::no);
    go_to_line(t, "2300  00", 1);
    sel.myselect(t, l, view(), false, true, selecting_for::user);
    EXPECT_EQ(selected_lines(t), own);
    EXPECT_EQ(questions(), (std::vector<std::string>{
                               "Selecteren: Onderliggende besteksposten ook selecteren?"}));

    // The heading is marked now, so the same click deselects and the question changes with it.
    // Answering no still clears the heading's own rows. No move is needed in between, since
    // `myselect` stays on its row.
    prompter.answer(ui::button::no);
    sel.myselect(t, l, view(), false, true, selecting_for::user);
    EXPECT_EQ(selected_lines(t), std::set<std::string>{});
    EXPECT_EQ(questions().back(), "Selecteren: Onderliggende besteksposten ook deselecteren?");
    prompter.answer(ui::button::yes);
    sel.myselect(t, l, view(), false, true, selecting_for::user);
    // Three rows of the heading, ten of item 230010 with its sub-item and four of item 230020:
    // seventeen in all.
    std::set<std::string> all = own;
    all.insert(written_item_and_sub.begin(), written_item_and_sub.end());
    all.insert(written_other.begin(), written_other.end());
    EXPECT_EQ(selected_lines(t), all);
}

TEST_F(line_selection, an_item_takes_its_hidden_rows_and_a_second_click_deselects_it)
{
    xbase::table& t = every_kind();
    // The filter is evaluated on whichever row is current, so it reads through a pointer to the
    // table itself.
    xbase::table* table = &t;
    // The calculation lines are hidden, as in the bestek module.
    t.set_filter([table] { return !table->get("indicatief").as_string().ends_with("CC"); });
    select_row(t, "23001000.1");
    // A hidden line has to be marked as well, or an action on the selected item would leave its
    // calculation behind.
    EXPECT_TRUE(selected_rows(t).contains("23:230010CC.1/T1"));
    EXPECT_TRUE(t.has_filter());
    EXPECT_EQ(row_name(t), "23001000.1");
    // The start begins with part and code, 23 and 23001000.
    EXPECT_EQ(sel.selstart.substr(0, 10), "2323001000");
    EXPECT_EQ(calls, (std::vector<std::string>{"lines", "menu"}));

    calls.clear();
    select_row(t, "23001000.1");
    EXPECT_EQ(selected_rows(t), std::set<std::string>{});
    // Taking marks away erases the grid before the lines are drawn; the first click, which only
    // added marks, did without that.
    EXPECT_EQ(calls, (std::vector<std::string>{"erase", "lines", "menu"}));
}

TEST_F(line_selection, another_part_or_another_kind_replaces_the_old_selection)
{
    {
        // The block ends the use of this table before `every_kind` writes the next document.
        xbase::table& t = written_document();
        go_to_line(t, "23001000", 1);
        sel.myselect(t, l, view());
        go_to_line(t, "02000000", 1, "10");
        sel.myselect(t, l, view());
        // Item 230010 is in part 23 and the paragraph in part 10. Only the paragraph's rows
        // remain, so a selection does not span two parts.
        EXPECT_EQ(selected_lines(t),
                  (std::set<std::string>{"10:02.0", "10:02000000.0", "10:02000000.1"}));
        // Clears the flags while their table is still in use, and then the object.
        sel.myselect(t, l, view(), true);
        sel = {};
    }
    xbase::table& t = every_kind();
    select_row(t, "230010CC.1/T1");
    EXPECT_EQ(selected_rows(t), (std::set<std::string>{"23:230010CC.1/T1", "23:230010CC.2/T1"}));
    select_row(t, "23002000.1");
    // Both rows are in part 23, but a tariff line and an item are different kinds, so T1's two
    // rows lose their marks.
    EXPECT_EQ(selected_rows(t), joined(written_other, package_of_230020));
}

TEST_F(line_selection, a_chapter_takes_everything_beneath_it_unless_the_answer_is_no)
{
    xbase::table& t = every_kind();
    select_row(t, "01000000.0", "30", selecting_for::user, false);
    // Paragraph 01.01's title the window added above article 01.01.01.
    EXPECT_EQ(selected_rows(t),
              (std::set<std::string>{"30:01000000.0", "30:01010000.0", "30:01010100.0",
                                     "30:01010101.0", "30:01010101.1", "30:01010200.0"}));
    EXPECT_TRUE(prompter.questions.empty());
    // The start holds the part and the chapter number without the zeros that fill up the code, so
    // it is a prefix shared by every row beneath the chapter.
    EXPECT_EQ(sel.selstart, "3001");

    // This click deselects the chapter again. Without it the next one would ask about deselecting
    // instead of selecting.
    select_row(t, "01000000.0", "30", selecting_for::user, false);
    prompter.answer(ui::button::no);
    select_row(t, "01000000.0", "30");
    EXPECT_EQ(selected_rows(t), (std::set<std::string>{"30:01000000.0"}));
    EXPECT_EQ(questions(),
              (std::vector<std::string>{"Selecteren: Onderliggende bepalingen ook selecteren?"}));
}

TEST_F(line_selection, a_refused_cut_leaves_everything_as_it_was)
{
    {
        xbase::table& t = written_document();
        go_to_line(t, "01000000", 1, "10");
        sel.myselect(t, l, view());
        // A copy, because `myselect` may change the member.
        const std::string start = sel.selstart;
        prompter.answer(ui::button::no);
        // An ordinary click in another part would replace the paragraph's selection. The cut asks
        // first, so a no must leave the flags, the start and the position alone.
        go_to_line(t, "23002000", 1);
        const long item = t.recno();
        sel.myselect(t, l, view(), false, true, selecting_for::cut);
        EXPECT_EQ(questions(), (std::vector<std::string>{"Knippen: Bestekspost 230020 knippen?"}));
        EXPECT_EQ(selected_lines(t),
                  (std::set<std::string>{"10:01.0", "10:01000000.0", "10:01000000.1"}));
        EXPECT_EQ(sel.selstart, start);
        EXPECT_EQ(t.recno(), item);
        sel = {};
    }
    xbase::table& t = every_kind();
    // One yes for the cut itself and one for the provisions beneath the chapter.
    prompter.answer(ui::button::yes);
    prompter.answer(ui::button::yes);
    select_row(t, "01000000.0", "30", selecting_for::cut);
    // The list still begins with the refused question about item 230020, so the two of this cut
    // are at 1 and 2.
    EXPECT_EQ(questions().back(), "Selecteren: Onderliggende bepalingen ook knippen?");
    EXPECT_EQ(questions()[1], "Knippen: Deze Bepaling knippen?");
}

TEST_F(line_selection, clearing_without_a_selection_leaves_the_flags)
{
    xbase::table& t = every_kind();
    // The tariff line marked by another selection, this one holding none.
    go_to_row(t, "T1.1", "80");
    // A second object with its own start and end that marks a row in the same table. The flags are
    // shared through the table, but `sel` knows of no selection and so has nothing to clear.
    tarnok::line_selection other;
    other.myselect(t, l, view());
    ASSERT_EQ(selected_rows(t), (std::set<std::string>{"80:T1.1"}));
    sel.myselect(t, l, view(), true);
    EXPECT_EQ(selected_rows(t), (std::set<std::string>{"80:T1.1"}));

    select_row(t, "23001000.1");
    // Now `sel` made the selection itself, and clearing removes the marks as well as its start and
    // end.
    sel.myselect(t, l, view(), true);
    EXPECT_EQ(selected_rows(t), std::set<std::string>{});
    EXPECT_TRUE(sel.selstart.empty());
    EXPECT_TRUE(sel.selend.empty());
}

TEST_F(line_selection, a_tariff_redraws_only_its_line_and_copying_redraws_nothing)
{
    xbase::table& t = every_kind();
    select_row(t, "T1.1", "80");
    // A tariff of part 80 is a group of one row, so redrawing that row is enough.
    EXPECT_EQ(calls, (std::vector<std::string>{"row", "menu"}));
    select_row(t, "T1.1", "80");
    sel.myselect(t, l, view(), true);
    // Forgets the calls made so far, so that what follows is due to the copy alone.
    calls.clear();
    select_row(t, "01000000.1", "10", selecting_for::copy);
    EXPECT_EQ(selected_rows(t),
              (std::set<std::string>{"10:01.0", "10:01000000.0", "10:01000000.1"}));
    EXPECT_EQ(calls.back(), "menu");
    // The rows are marked and the menu is refreshed, but the lines are not redrawn for a copy.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "lines"), 0);
}

TEST_F(line_selection, nothing_happens_while_the_version_chooser_is_open)
{
    xbase::table& t = written_document();
    auto v = view();
    // Set on this copy only. With the chooser open `myselect` has to return before it marks a row
    // or calls the view, so even the menu is not refreshed.
    v.version_chooser_open = [] { return true; };
    go_to_line(t, "23001000", 1);
    sel.myselect(t, l, v);
    EXPECT_EQ(selected_lines(t), std::set<std::string>{});
    EXPECT_TRUE(calls.empty());
}

} // namespace
