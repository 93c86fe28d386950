// The plans on a real document window (offscreen): the Insert menu's commands generate
// them from the sample's master tables and show the plan module.

#include "command_window_fixture.h"
#include "tree_entry_drop.h"
#include "typed_cell.h"

#include "explorer/bestek_panes.h"
#include "explorer/bestektree.h"

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_plans_test : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        data_ = own_data_folder("stam");
    }
    // The plan lines as "key:number:package" in main order.
    std::vector<std::string> plan(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()).ends_with("KP"))
                out.push_back(text::rtrim(t.get("indicatief").as_string()) + ":" +
                              text::rtrim(t.get("hoofdcode").as_string()) + ":" +
                              text::rtrim(t.get("wpakket").as_string()));
        return out;
    }

    fs::path data_;
};

TEST_F(frmbestek_plans_test, the_menu_generates_the_plan_and_shows_the_plan_module)
{
    tarnok::frmbestek& w = open();
    w.set_ischanged(false);
    run("gcStatehandler.execute2('bestek.invoegenkeuringsplan(1)')");
    EXPECT_EQ(w.window_locals().fold_mode, "KEUR");
    EXPECT_TRUE(w.window_locals().iskeuringsplan);
    EXPECT_TRUE(w.ischanged());
    // The sample's heading and its point without main codes; the earthwork item 010010
    // (711010) takes the supervisor's 1.2 (group 71) and the inspector's 2.1 and 2.2
    // (7110); no item is in 3130, so 1.3 does not come.
    EXPECT_EQ(plan(w), (std::vector<std::string>{"0     KP:0:", "000000KP:1:1",
                                                 "000000KP:1.1:1.1", "000000KP:1.2:1.2",
                                                 "010001KP:2.1:2.1", "010001KP:2.2:2.2"}));
    EXPECT_TRUE(table(w).has_field("kphandel"));
}

// The safety-and-health plan with the sample's templates appends parts 42 to 48 after
// part 23; the window, its structure pane shown as the program starts it, still stands on
// the first row of part 23 in the plan module, where the items' risks are.
TEST_F(frmbestek_plans_test, the_safety_plan_from_the_menu_leaves_the_document_on_part_23)
{
    tarnok::frmbestek& w = open();
    w.window_locals().bestektree = true;
    w.initbestektree(true);
    QApplication::processEvents();
    run("gcStatehandler.execute2('bestek.invoegenvgplan(1)')");
    EXPECT_EQ(w.window_locals().fold_mode, "VGPL");
    xbase::table& t = table(w);
    ASSERT_FALSE(t.eof());
    const long at = t.recno();
    long first = 0;
    bool templates = false;
    {
        const xbase::position_guard keep(t);
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = text::alltrim(t.get("bestekdeel").as_string());
            if (part == "23" && !first) first = t.recno();
            templates = templates || part == "42";
        }
    }
    EXPECT_TRUE(templates) << "the sample's templates gave no part 42";
    EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), "23");
    EXPECT_EQ(at, first);
}

// A chapter title typed into the generated safety plan retitles its node in the structure
// pane: the plan keeps its titles only as rich text.
TEST_F(frmbestek_plans_test, a_typed_safety_plan_chapter_title_retitles_its_node)
{
    tarnok::frmbestek& w = open();
    w.initbestektree(true);
    QApplication::processEvents();
    ASSERT_TRUE(w.window_locals().bestektree);
    run("gcStatehandler.execute2('bestek.invoegenvgplan(1)')");
    tarnok::bestektree& tree = *w.cntZoeken()->gettvinhoud();
    treeview::node* vg = tree.find("VG_");
    ASSERT_NE(vg, nullptr);
    tree.set_expanded(vg, true);
    treeview::node* part = tree.find("42_");
    ASSERT_NE(part, nullptr);
    tree.set_expanded(part, true);
    ASSERT_GT(part->childCount(), 0);
    treeview::node* chapter = part->child(0);
    const std::string key = treeview::tree_view::key(chapter);
    const std::string number = tree.text(chapter).substr(0, tree.text(chapter).find("  "));
    go_row(w, "42", key.substr(2, 2) + "000000", 0);
    w.grid().zoeken_bijwerken(1, "{\\rtf1 Risico's bij de uitvoering}");
    EXPECT_EQ(tree.text(tree.find(key)), number + "  Risico's bij de uitvoering");
}

// Ctrl+Delete on a plan line asks for that inspection point, also under an item whose
// number begins with 0 and among the general lines; the plan's heading is no point (its
// row is asked about as a heading, answered No here).
TEST_F(frmbestek_plans_test, ctrl_delete_on_a_plan_line_removes_that_inspection_point)
{
    // The first item is earthwork of the 2015 catalogue and the second typed into group 22
    // in its main-code cell (a free code: the catalogue has none of that group), so the supervisor's 1.2 comes among the general lines and the
    // inspector's 2.1 (once in a plan) and 2.2 go under the items.
    tarnok::frmbestek& w = open();
    type_in_cell(w, app_->session(), recno_of(w, "23", "01000200", 1), "posthoofdcode", "220099");
    for (const double line : {0.0, 1.0})
        ASSERT_EQ(value_at(w, "2301000200", line, "hoofdcode"), "220099") << line;
    run("gcStatehandler.execute2('bestek.invoegenkeuringsplan(1)')");
    struct delete_case
    {
        const char* key;
        const char* number;
        const char* question;
        std::vector<std::string> left;
    };
    const delete_case cases[] = {
        {"0     KP",
         "0",
         "Tussenpost 0 verwijderen?",
         {"0     KP:0:", "000000KP:1:1", "000000KP:1.1:1.1", "000000KP:1.2:1.2",
          "010001KP:2.1:2.1", "010001KP:2.2:2.2", "010002KP:2.2:2.2"}},
        {"000000KP",
         "1.2",
         "Keuringspunt 1.2 verwijderen?",
         {"0     KP:0:", "000000KP:1:1", "000000KP:1.1:1.1", "010001KP:2.1:2.1",
          "010001KP:2.2:2.2", "010002KP:2.2:2.2"}},
        {"010002KP",
         "2.2",
         "Keuringspunt 2.2 verwijderen?",
         {"0     KP:0:", "000000KP:1:1", "000000KP:1.1:1.1", "010001KP:2.1:2.1",
          "010001KP:2.2:2.2"}},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.key);
        long rec = 0;
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            for (t.go_top(); !t.eof() && !rec; t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == c.key &&
                    text::rtrim(t.get("hoofdcode").as_string()) == c.number)
                    rec = t.recno();
        }
        ASSERT_NE(rec, 0);
        ui::scripted_prompter script;
        script.answer(std::string(c.key) == "0     KP" ? ui::button::no : ui::button::yes);
        const ui::scoped_prompter installed(script);
        show_row(w, rec);
        press(w, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(script.questions[0].text, c.question);
        EXPECT_EQ(plan(w), c.left);
    }
}

// Points dropped from the explorer carry no package: Ctrl+Delete on one of them removes that
// point alone, not its neighbours of the same item, nor the generated point beside them.
TEST_F(frmbestek_plans_test, ctrl_delete_on_a_dropped_point_leaves_its_neighbours)
{
    // Item 010002 in group 22, as above, so the plan gives it the inspector's 2.2.
    tarnok::frmbestek& w = open();
    type_in_cell(w, app_->session(), recno_of(w, "23", "01000200", 1), "posthoofdcode", "220099");
    run("gcStatehandler.execute2('bestek.invoegenkeuringsplan(1)')");
    xbase::session& s = app_->session();
    if (!s.used("planopz")) s.open(data_ / "planopz.dbf", "planopz");
    s.select(w.name());
    // The inspector's heading 2 and point 2.1 dropped onto the item.
    for (const char* number : {"2", "2.1"}) {
        go_row(w, "23", "01000200", 1);
        window_test::drop_plan_point(w, app_->global.get(), "PLANOPZ", number,
                                     y_of(w, recno_of(w, "23", "01000200", 1)));
    }
    std::vector<std::string> under;
    for (const std::string& r : plan(w))
        if (r.starts_with("010002KP")) under.push_back(r);
    ASSERT_EQ(under, (std::vector<std::string>{"010002KP:2:", "010002KP:2.1:", "010002KP:2.2:2.2"}));
    // Each removal takes its own point only.
    std::vector<std::string> left = plan(w);
    for (const char* number : {"2.1", "2"}) {
        SCOPED_TRACE(number);
        long rec = 0;
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            for (t.go_top(); !t.eof() && !rec; t.skip())
                if (text::rtrim(t.get("indicatief").as_string()) == "010002KP" &&
                    text::rtrim(t.get("hoofdcode").as_string()) == number)
                    rec = t.recno();
        }
        ASSERT_NE(rec, 0);
        ui::scripted_prompter script;
        script.answer(ui::button::yes);
        const ui::scoped_prompter installed(script);
        show_row(w, rec);
        press(w, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(script.questions[0].text, "Keuringspunt " + std::string(number) + " verwijderen?");
        std::erase(left, "010002KP:" + std::string(number) + ":");
        EXPECT_EQ(plan(w), left);
    }
}

} // namespace
