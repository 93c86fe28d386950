#include "window/selection/line_selection.h"

#include "../views/written_rows.h"

#include "document/fixed_document_host.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace {

using namespace views_test;
using tarnok::selecting_for;

row line(const char* name, const char* part, const char* code, double regelnr,
         std::map<std::string, xbase::value> more = {})
{
    row r{{"bestekdeel", v(part)},
          {"indicatief", v(code)},
          {"regelnr", v(regelnr)},
          {"tekst", v(name)}};
    for (auto& [k, value] : more)
        r[k] = value;
    return r;
}

// Laid rows. The calculation lines, note, budget item, provisions and tariff come from
// writers this executable does not link (engine, notes, master data); the cases on
// paragraphs, headings and catalogue items alone run on the written document below.
const std::vector<row> document = {
    line("p10.01.0", "10", "01", 0),
    line("p10.01.1", "10", "01", 1),
    line("p10.02.1", "10", "02", 1),
    line("p22", "22", "01", 1),
    line("kop.0", "23", "23001 00", 0),
    line("kop.1", "23", "23001 00", 1),
    line("post.0", "23", "23001000", 0),
    line("post.1", "23", "23001000", 1),
    line("post.deficode", "23", "23001000", 1, {{"hoofdcode", v("D1")}}),
    line("post.T1.1", "23", "230010CC", 1, {{"wpakket", v("A")}, {"hoofdcode", v("T1")}}),
    line("post.T1.2", "23", "230010CC", 2, {{"wpakket", v("A")}, {"hoofdcode", v("T1")}}),
    line("post.T2.1", "23", "230010CC", 1, {{"wpakket", v("B")}, {"hoofdcode", v("T2")}}),
    line("post.noot", "23", "230010OA", 1),
    line("sub.0", "23", "23001100", 0),
    line("sub.1", "23", "23001100", 1),
    line("ander.0", "23", "23002000", 0),
    line("ander.1", "23", "23002000", 1),
    line("ander.W", "23", "230020CC", 1, {{"wpakket", v("WP1")}, {"aard_regel", v("W")}}),
    line("ander.W.a", "23", "230020CC", 1, {{"wpakket", v("WP1")}, {"hoofdcode", v("E1")}}),
    line("ander.W.b", "23", "230020CC", 1, {{"wpakket", v("WP1")}, {"hoofdcode", v("E2")}}),
    line("budget", "23", "99    00", 1),
    line("h01.0", "30", "01000000", 0),
    line("h01.1", "30", "01000000", 1),
    line("art0101", "30", "01010100", 1),
    line("lid010101", "30", "01010101", 1),
    line("art0102", "30", "01010200", 1),
    line("h02", "30", "02000000", 1),
    line("tarief", "80", "0001", 1),
};

class line_selection : public written_rows
{
protected:
    line_selection() : l(session_, host, settings) {}

    tarnok::selection_view view()
    {
        tarnok::selection_view v;
        v.redraw_lines = [this] { calls.push_back("lines"); };
        v.redraw_row = [this] { calls.push_back("row"); };
        v.erase_grid = [this] { calls.push_back("erase"); };
        v.refresh_edit_menu = [this] { calls.push_back("menu"); };
        return v;
    }
    void select(xbase::table& t, const char* at, selecting_for purpose = selecting_for::user,
                bool vraag = true)
    {
        go_to(t, at);
        sel.myselect(t, l, view(), false, vraag, purpose);
    }
    // The marked rows, each as `named` names it.
    static std::set<std::string>
    marked(xbase::table& t, const std::function<std::string(const xbase::table&)>& named)
    {
        std::set<std::string> out;
        xbase::position_guard back(t);
        t.clear_filter();
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (t.get("selected").as_logical()) out.insert(named(t));
        }
        return out;
    }
    static std::set<std::string> selected(xbase::table& t) { return marked(t, name); }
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
        return written([](tarnok::bestek_content& content) {
            content.insertparagraaf("10");
            content.insertparagraaf("10");
            ASSERT_TRUE(content.addtussenhoofd("2300"));
            ASSERT_TRUE(content.insertbestekspost("230010", "711010", {}));
            ASSERT_TRUE(content.insertbestekspost("230011", "711020", {}));
            ASSERT_TRUE(content.insertbestekspost("230020", "721010", {}));
        });
    }
    std::vector<std::string> questions() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompter.questions)
            out.push_back(q.title + ": " + q.text);
        return out;
    }

    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::locals l;
    tarnok::line_selection sel;
    std::vector<std::string> calls;
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed{prompter};
};

TEST_F(line_selection, each_kind_of_row_selects_its_group)
{
    struct case_
    {
        const char* at;
        std::set<std::string> group;
    };
    const std::set<std::string> item_and_sub = {"post.0",    "post.1",    "post.deficode",
                                                "post.T1.1", "post.T1.2", "post.T2.1",
                                                "post.noot", "sub.0",     "sub.1"};
    const case_ cases[] = {
        {"post.1", item_and_sub},
        {"post.0", item_and_sub},
        {"post.T1.2", {"post.T1.1", "post.T1.2"}},
        {"ander.W", {"ander.W", "ander.W.a", "ander.W.b"}},
        {"art0101", {"art0101", "lid010101"}},
        {"lid010101", {"lid010101"}},
        {"tarief", {"tarief"}},
        {"p22", {}},
        {"budget", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        xbase::table& t = make(document);
        select(t, c.at);
        EXPECT_EQ(selected(t), c.group);
        EXPECT_EQ(name(t), c.at);
        EXPECT_TRUE(prompter.questions.empty());
        session_.close_all();
        sel = {};
    }
}

// The rows of the written items: each with its text rows, sub-item rows and filler row.
const std::set<std::string> written_sub = {"23:23001100.0", "23:23001100.1", "23:23001110.1",
                                           "23:230011ZZ.99"};
const std::set<std::string> written_item_and_sub = [] {
    std::set<std::string> rows = {"23:23001000.0", "23:23001000.1", "23:23001000.2",
                                  "23:23001010.1", "23:23001020.1", "23:230010ZZ.99"};
    rows.insert(written_sub.begin(), written_sub.end());
    return rows;
}();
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
    const std::set<std::string> own = {"23:2300  00.0", "23:2300  00.1", "23:2300  ZZ.99"};
    prompter.answer(ui::button::no);
    go_to_line(t, "2300  00", 1);
    sel.myselect(t, l, view(), false, true, selecting_for::user);
    EXPECT_EQ(selected_lines(t), own);
    EXPECT_EQ(questions(), (std::vector<std::string>{
                               "Selecteren: Onderliggende besteksposten ook selecteren?"}));

    prompter.answer(ui::button::no);
    sel.myselect(t, l, view(), false, true, selecting_for::user);
    EXPECT_EQ(selected_lines(t), std::set<std::string>{});
    EXPECT_EQ(questions().back(), "Selecteren: Onderliggende besteksposten ook deselecteren?");
    prompter.answer(ui::button::yes);
    sel.myselect(t, l, view(), false, true, selecting_for::user);
    std::set<std::string> all = own;
    all.insert(written_item_and_sub.begin(), written_item_and_sub.end());
    all.insert(written_other.begin(), written_other.end());
    EXPECT_EQ(selected_lines(t), all);
}

TEST_F(line_selection, an_item_takes_its_hidden_rows_and_a_second_click_deselects_it)
{
    xbase::table& t = make(document);
    xbase::table* table = &t;
    // The calculation lines are hidden, as in the bestek module.
    t.set_filter([table] { return !table->get("indicatief").as_string().ends_with("CC"); });
    select(t, "post.1");
    EXPECT_TRUE(selected(t).contains("post.T1.1"));
    EXPECT_TRUE(t.has_filter());
    EXPECT_EQ(name(t), "post.1");
    EXPECT_EQ(sel.selstart.substr(0, 10), "2323001000");
    EXPECT_EQ(calls, (std::vector<std::string>{"lines", "menu"}));

    calls.clear();
    select(t, "post.1");
    EXPECT_EQ(selected(t), std::set<std::string>{});
    EXPECT_EQ(calls, (std::vector<std::string>{"erase", "lines", "menu"}));
}

TEST_F(line_selection, another_part_or_another_kind_replaces_the_old_selection)
{
    {
        xbase::table& t = written_document();
        go_to_line(t, "23001000", 1);
        sel.myselect(t, l, view());
        go_to_line(t, "02000000", 1, "10");
        sel.myselect(t, l, view());
        EXPECT_EQ(selected_lines(t),
                  (std::set<std::string>{"10:02.0", "10:02000000.0", "10:02000000.1"}));
        sel.myselect(t, l, view(), true);
        session_.close_all();
        sel = {};
    }
    xbase::table& t = make(document);
    select(t, "post.T1.1");
    EXPECT_EQ(selected(t), (std::set<std::string>{"post.T1.1", "post.T1.2"}));
    select(t, "ander.1");
    EXPECT_EQ(selected(t),
              (std::set<std::string>{"ander.0", "ander.1", "ander.W", "ander.W.a", "ander.W.b"}));
}

TEST_F(line_selection, a_chapter_takes_everything_beneath_it_unless_the_answer_is_no)
{
    xbase::table& t = make(document);
    select(t, "h01.1", selecting_for::user, false);
    EXPECT_EQ(selected(t),
              (std::set<std::string>{"h01.0", "h01.1", "art0101", "lid010101", "art0102"}));
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(sel.selstart, "3001");

    select(t, "h01.1", selecting_for::user, false);
    prompter.answer(ui::button::no);
    select(t, "h01.1");
    EXPECT_EQ(selected(t), (std::set<std::string>{"h01.0", "h01.1"}));
    EXPECT_EQ(questions(),
              (std::vector<std::string>{"Selecteren: Onderliggende bepalingen ook selecteren?"}));
}

TEST_F(line_selection, a_refused_cut_leaves_everything_as_it_was)
{
    {
        xbase::table& t = written_document();
        go_to_line(t, "01000000", 1, "10");
        sel.myselect(t, l, view());
        const std::string start = sel.selstart;
        prompter.answer(ui::button::no);
        go_to_line(t, "23002000", 1);
        const long item = t.recno();
        sel.myselect(t, l, view(), false, true, selecting_for::cut);
        EXPECT_EQ(questions(), (std::vector<std::string>{"Knippen: Bestekspost 230020 knippen?"}));
        EXPECT_EQ(selected_lines(t),
                  (std::set<std::string>{"10:01.0", "10:01000000.0", "10:01000000.1"}));
        EXPECT_EQ(sel.selstart, start);
        EXPECT_EQ(t.recno(), item);
        session_.close_all();
        sel = {};
    }
    xbase::table& t = make(document);
    prompter.answer(ui::button::yes);
    prompter.answer(ui::button::yes);
    select(t, "h01.1", selecting_for::cut);
    EXPECT_EQ(questions().back(), "Selecteren: Onderliggende bepalingen ook knippen?");
    EXPECT_EQ(questions()[1], "Knippen: Deze Bepaling knippen?");
}

TEST_F(line_selection, clearing_without_a_selection_leaves_the_flags)
{
    xbase::table& t = make(document);
    go_to(t, "tarief");
    t.set("selected", xbase::value(true));
    sel.myselect(t, l, view(), true);
    EXPECT_EQ(selected(t), (std::set<std::string>{"tarief"}));

    select(t, "post.1");
    sel.myselect(t, l, view(), true);
    EXPECT_EQ(selected(t), std::set<std::string>{});
    EXPECT_TRUE(sel.selstart.empty());
    EXPECT_TRUE(sel.selend.empty());
}

TEST_F(line_selection, a_tariff_redraws_only_its_line_and_copying_redraws_nothing)
{
    xbase::table& t = make(document);
    select(t, "tarief");
    EXPECT_EQ(calls, (std::vector<std::string>{"row", "menu"}));
    select(t, "tarief");
    sel.myselect(t, l, view(), true);
    calls.clear();
    select(t, "p10.01.1", selecting_for::copy);
    EXPECT_EQ(selected(t), (std::set<std::string>{"p10.01.0", "p10.01.1"}));
    EXPECT_EQ(calls.back(), "menu");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "lines"), 0);
}

TEST_F(line_selection, nothing_happens_while_the_version_chooser_is_open)
{
    xbase::table& t = written_document();
    auto v = view();
    v.version_chooser_open = [] { return true; };
    go_to_line(t, "23001000", 1);
    sel.myselect(t, l, v);
    EXPECT_EQ(selected_lines(t), std::set<std::string>{});
    EXPECT_TRUE(calls.empty());
}

} // namespace
