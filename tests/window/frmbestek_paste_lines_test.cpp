// Build-up lines, inspection-plan rows and tariffs pasted into a real document window from
// the program's clipboard table, which the copy command of another window filled: the item
// at the caret takes them, numbered work packages make room, quantities follow the
// receiving item, plan rows take the next number of their code, a tariff in the list is
// overwritten only after Yes, a copied line's identifier stays with its first holder, and
// one undo restores the document.
#include "clipboard_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"
#include "tree_entry_drop.h"
#include "typed_cell.h"

#include "app/datafolder/temp_tables.h"
#include "app/settings/rawglobals.h"
#include "calc/calc.h"
#include "calc/dialogs/frmformuletarief2.h"
#include "content/bestek_content.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

using namespace window_test;

// The clipboard of each case is what the program's copy command puts there from a source
// window whose lines were made as a user makes them: free packages added with Ctrl+M,
// tariffs dragged from the explorer onto the sample's master data (T100 45.00 an hour,
// T200 95.00) or typed with Ctrl+T, figures typed in the estimate's cells, and the
// inspection plan the menu generates.
class frmbestek_paste_lines : public clipboard_window_test
{
protected:
    void SetUp() override
    {
        clipboard_window_test::SetUp();
        open_program_master_data();
    }
    // A window of its own on the fixture document, in the estimate with its build-up lines
    // and the columns typed in below shown.
    // `written` makes more rows through the content object after the fixture's own.
    tarnok::frmbestek&
    open_estimate(const std::string& name,
                  const std::function<void(tarnok::bestek_content&, xbase::table&)>& written = {})
    {
        tarnok::frmbestek& w =
            open_document({}, written, new_bestek_template, name + std::to_string(++opened_));
        into_estimate(w, "postnr;posttekst;posthoeveelheid;posthvrtarief;");
        // The next line lays its columns out afresh.
        w.grid_sheet()->bestekdeel = "xx";
        return w;
    }
    void type_at(tarnok::frmbestek& w, long rec, const char* column, const std::string& typed)
    {
        ASSERT_GT(rec, 0) << column;
        type_in_cell(w, app_->session(), rec, column, typed);
    }
    // A free package added with Ctrl+M on the row (an item's or a package's line) and its
    // quantity typed; the record of its line.
    long add_package(tarnok::frmbestek& w, long rec, const std::string& quantity)
    {
        show_row(w, rec);
        press(w, Qt::Key_M, Qt::ControlModifier);
        // Ctrl+M opened the package's text; it stays empty.
        w.grid_sheet()->startedit("xx");
        const long added = table(w).recno();
        EXPECT_NE(added, rec);
        type_at(w, added, "posthoeveelheid", quantity);
        return added;
    }
    // A tariff of the sample's set 0 dragged from the explorer's tree onto the row.
    void drop_tariff(tarnok::frmbestek& w, long rec, const std::string& number)
    {
        show_row(w, rec);
        drop_tree_entry(w, app_->global.get(), number, "00", y_of(w, rec));
    }
    // The estimate put into layers while open, and `child` typed with Ctrl+T below the line
    // of `parent`, a level below it.
    void layered_with_child(tarnok::frmbestek& w, const std::string& parent,
                            const std::string& child)
    {
        w.grid().getcalc().converteernaarlagen(false);
        ASSERT_TRUE(w.window_locals().level);
        // The conversion reopened the table: the view's filter is set on it anew.
        w.scope();
        show_row(w, line_of(w, "010001", parent, ""));
        press(w, Qt::Key_T, Qt::ControlModifier);
        type(w, child);
        press(w, Qt::Key_Return);
    }
    // Copied from a layered estimate: T100 dragged onto its item and T200 typed below it
    // with Ctrl+T, as its child; the line copied with its child.
    void copy_layered_lines()
    {
        tarnok::frmbestek& source = open_estimate("bron");
        drop_tariff(source, recno_of(source, "23", "01000100", 1), "T100");
        layered_with_child(source, "T100", "T200");
        copy_groups(source, {line_of(source, "010001", "T100", "")});
    }
    // The record of the item's build-up line of this main code and package; 0 without one.
    long line_of(tarnok::frmbestek& w, const std::string& item, const std::string& main,
                 const std::string& package)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == item + "CC" &&
                text::alltrim(t.get("hoofdcode").as_string()) == main &&
                text::alltrim(t.get("wpakket").as_string()) == package)
                return t.recno();
        return 0;
    }
    // The record of the tariff list's row of the tariff; 0 without one.
    long tariff_row(tarnok::frmbestek& w, const std::string& number)
    {
        return record_at(w, "80" + number, 1);
    }
    std::string text_at(tarnok::frmbestek& w, long rec, const char* field)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return text::rtrim(t.get(field).as_string());
    }
    // The formula of build-up line `rec` naming line `named` (a key "T<item><main code>"),
    // as OK in the quantity's formula dialog stores it.
    void enter_line_formula(tarnok::frmbestek& w, long rec, const std::string& named,
                            const std::string& formula)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        auto* engine = dynamic_cast<tarnok::calc*>(w.calc());
        ASSERT_NE(engine, nullptr);
        tarnok::frmformuletarief2 d(app_->session(), w.name(), *engine, w.window_locals(), false);
        d.optFormule->setChecked(true);
        d.add_variable(named);
        const auto at = std::find(d.keys().begin(), d.keys().end(), named);
        ASSERT_NE(at, d.keys().end()) << named;
        d.txtFormule->setText(QString::fromStdString(
            text::strtran(formula, "<1>", "<" + std::to_string(at - d.keys().begin() + 1) + ">")));
        d.akkoord();
    }
    double quantity_at(tarnok::frmbestek& w, long rec)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return t.get("hoeveelhd").as_number();
    }
    // The groups at the records selected, as clicks in the margin do, and copied with the
    // copy command.
    void copy_groups(tarnok::frmbestek& w, const std::vector<long>& records)
    {
        for (long rec : records) {
            ASSERT_GT(rec, 0);
            show_row(w, rec);
            w.selection().myselect(table(w), w.window_locals(), {}, false, false);
        }
        w.copy("C");
        ASSERT_TRUE(app_->session().used("_rawcopytemp"));
    }
    // The paste command on the window.
    bool paste(tarnok::frmbestek& w)
    {
        app_->session().select(w.name());
        return w.paste();
    }
    // The live rows of the item's build-up (or of part 80) as "key/line code package
    // quantity tariff-quantity".
    std::vector<std::string> rows_of(tarnok::frmbestek& w, const std::string& prefix)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order("zp1");
        std::vector<std::string> out;
        auto n = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", v);
            return std::string(b);
        };
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (!(text::alltrim(t.get("bestekdeel").as_string()) + key).starts_with(prefix))
                continue;
            out.push_back(key + "/" + n(t.get("regelnr").as_number()) + " " +
                          text::rtrim(t.get("hoofdcode").as_string()) + " " +
                          text::rtrim(t.get("wpakket").as_string()) + " " +
                          n(t.get("hoeveelhd").as_number()) + " " +
                          n(t.get("hvrtarief").as_number()));
        }
        return out;
    }
    void undo() { run("gcStatehandler.execute2('undo.maakongedaan')"); }
    // The package's line of the key made the current row; the view of the bestek
    // module does not show build-up lines, so the row is taken past the view's filter.
    void go_package(tarnok::frmbestek& w, const std::string& key, const std::string& package)
    {
        go_row(w, "23", "01000200", 1);
        xbase::table& t = table(w);
        const auto filter = t.filter();
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == key &&
                text::rtrim(t.get("wpakket").as_string()) == package)
                break;
        ASSERT_FALSE(t.eof()) << key << " " << package;
        const long rec = t.recno();
        t.set_filter(filter);
        t.go(rec);
    }
};

TEST_F(frmbestek_paste_lines, lines_take_the_item_and_numbered_packages_make_room)
{
    // Copied: packages 1 and 2 of item 010001 of another document, of 7 and 8.
    tarnok::frmbestek& source = open_estimate("bron");
    const long seven = add_package(source, recno_of(source, "23", "01000100", 1), "7");
    const long eight = add_package(source, seven, "8");
    copy_groups(source, {seven, eight});
    // Packages 1 to 4 of item 010002, of 1 to 4; the caret on package 2 in the bestek.
    tarnok::frmbestek& w = open_estimate("werk");
    long package = recno_of(w, "23", "01000200", 1);
    for (const char* quantity : {"1", "2", "3", "4"})
        package = add_package(w, package, quantity);
    w.mychangefoldmode("BSTK");
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_package(w, "010002CC", "000000002");
    ASSERT_TRUE(paste(w));
    EXPECT_EQ(
        rows_of(w, "23010002CC"),
        (std::vector<std::string>{"010002CC/1  000000001 1 0", "010002CC/1  000000002 2 0",
                                  "010002CC/1  000000003 7 0", "010002CC/1  000000004 8 0",
                                  "010002CC/1  000000005 3 0", "010002CC/1  000000006 4 0"}));
    EXPECT_EQ(w.journal()->caption(w.journal()->undolaatste), "Plakken");
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_paste_lines, the_same_quantity_typed_in_another_item_is_stored_there_too)
{
    // What the cell held before is the item's own nothing, not the 5 the column last showed
    // on the item below it.
    tarnok::frmbestek& w = open_estimate("bron");
    const long below = recno_of(w, "23", "01000200", 1), above = recno_of(w, "23", "01000100", 1);
    type_at(w, below, "posthoeveelheid", "5");
    type_at(w, above, "posthoeveelheid", "5");
    EXPECT_EQ(quantity_at(w, below), 5);
    EXPECT_EQ(quantity_at(w, above), 5);
}

TEST_F(frmbestek_paste_lines, quantities_follow_the_receiving_item)
{
    // Copied from an item of 10: a package of 4 and in it T100 at a tariff quantity of 2.
    tarnok::frmbestek& source = open_estimate("bron");
    type_at(source, recno_of(source, "23", "01000100", 1), "posthoeveelheid", "10");
    const long package = add_package(source, recno_of(source, "23", "01000100", 1), "4");
    drop_tariff(source, package, "T100");
    type_at(source, line_of(source, "010001", "T100", "000000001"), "posthvrtarief", "2");
    copy_groups(source, {package});
    // Pasted on item 010001 of 25.
    tarnok::frmbestek& w = open_estimate("werk");
    type_at(w, recno_of(w, "23", "01000100", 1), "posthoeveelheid", "25");
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    show_row(w, recno_of(w, "23", "01000100", 1));
    ASSERT_TRUE(paste(w));
    const auto rows = rows_of(w, "23010001CC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "010001CC/1  000000001 10 0");
    EXPECT_TRUE(rows[1].starts_with("010001CC/1 T100 000000001 ")) << rows[1];
    EXPECT_TRUE(rows[1].ends_with(" 5")) << rows[1];
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

TEST_F(frmbestek_paste_lines, lines_on_a_row_that_is_no_item_are_not_taken)
{
    tarnok::frmbestek& source = open_estimate("bron");
    drop_tariff(source, recno_of(source, "23", "01000100", 1), "T100");
    const long line = line_of(source, "010001", "T100", "");
    type_at(source, line, "posthvrtarief", "2");
    copy_groups(source, {line});
    tarnok::frmbestek& w = open_estimate("werk");
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "21", "01000000", 1);
    EXPECT_FALSE(paste(w));
    EXPECT_TRUE(document_snapshot(t) == before);
    EXPECT_EQ(w.journal()->undolaatste, 0);
}

// The plan's general lines 1 and 1.1, as the menu generates them from the sample's plan
// master, copied into item 010001: the item gets 1.1 twice first, without a number and
// with 1; pasted again, 1.1 takes number 2 and 1, new to the item, none.
TEST_F(frmbestek_paste_lines, a_plan_row_takes_the_next_number_of_its_code_in_the_item)
{
    tarnok::frmbestek& source = open({}, new_bestek_template, "bron");
    run("gcStatehandler.execute2('bestek.invoegenkeuringsplan(1)')");
    const long general = record_at(source, "23000000KP", 1);
    ASSERT_GT(general, 0);
    auto point = [&](const std::string& number) {
        xbase::table& t = table(source);
        const xbase::position_guard keep(t);
        for (t.go(general); !t.eof(); t.skip())
            if (text::rtrim(t.get("hoofdcode").as_string()) == number) return t.recno();
        return 0L;
    };
    tarnok::frmbestek& w = open({}, new_bestek_template, "werk");
    copy_groups(source, {point("1.1")});
    for (int n = 0; n < 2; ++n) {
        go_row(w, "23", "01000100", 1);
        ASSERT_TRUE(paste(w));
    }
    ASSERT_EQ(rows_of(w, "23010001KP"),
              (std::vector<std::string>{"010001KP/1 1.1 1.1 0 0", "010001KP/1 1.1 1.1   1 0 0"}));
    copy_groups(source, {point("1.1"), point("1")});
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    go_row(w, "23", "01000100", 1);
    ASSERT_TRUE(paste(w));
    EXPECT_EQ(
        rows_of(w, "23010001KP"),
        (std::vector<std::string>{"010001KP/1 1 1 0 0", "010001KP/1 1.1 1.1 0 0",
                                  "010001KP/1 1.1 1.1   1 0 0", "010001KP/1 1.1 1.1   2 0 0"}));
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

// A line named by a formula of its own item, copied with that formula into item 010002
// and alone into item 010003: the copies carry the copied identifier, which the paste
// leaves to its first holder; the copy its own item names gets a new one, which the copied
// formula follows, the other none.
TEST_F(frmbestek_paste_lines, a_copied_line_s_identifier_stays_with_its_first_holder)
{
    tarnok::frmbestek& w = open_estimate("werk", [](tarnok::bestek_content& c, xbase::table&) {
        c.insertbestekspost("010003", "711010", {});
    });
    drop_tariff(w, recno_of(w, "23", "01000100", 1), "T100");
    drop_tariff(w, recno_of(w, "23", "01000100", 1), "T200");
    const long named = line_of(w, "010001", "T100", ""), user = line_of(w, "010001", "T200", "");
    enter_line_formula(w, user, "T010001T100", "<1>*2");
    const std::string id = text_at(w, named, "hiddenid");
    ASSERT_EQ(id.size(), 32u);
    ASSERT_EQ(text_at(w, user, "formule"), "{" + id + "}*2");

    copy_groups(w, {named, user});
    show_row(w, recno_of(w, "23", "01000200", 1));
    ASSERT_TRUE(paste(w));
    copy_groups(w, {named});
    show_row(w, recno_of(w, "23", "01000300", 1));
    ASSERT_TRUE(paste(w));

    EXPECT_EQ(text_at(w, named, "hiddenid"), id);
    EXPECT_EQ(text_at(w, user, "formule"), "{" + id + "}*2");
    const long copy = line_of(w, "010002", "T100", ""), lone = line_of(w, "010003", "T100", "");
    ASSERT_GT(copy, 0);
    ASSERT_GT(lone, 0);
    const std::string fresh = text_at(w, copy, "hiddenid");
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(text_at(w, line_of(w, "010002", "T200", ""), "formule"), "{" + fresh + "}*2");
    EXPECT_EQ(text_at(w, lone, "hiddenid"), "");
}

// T200 in the tariff lists of both documents, at 12 in the one copied from and at 10 in
// the one pasted into, as typed in the price cell of each list's row.
TEST_F(frmbestek_paste_lines, a_tariff_at_another_price_is_overwritten_only_after_yes)
{
    struct tariff_case
    {
        const char* name;
        ui::button answer;
        double price_after;
    };
    for (const tariff_case c : {tariff_case{"No keeps the document's price", ui::button::no, 10},
                                tariff_case{"Yes takes the pasted price", ui::button::yes, 12}}) {
        SCOPED_TRACE(c.name);
        tarnok::frmbestek& source = open_estimate("bron");
        drop_tariff(source, recno_of(source, "23", "01000100", 1), "T200");
        type_at(source, tariff_row(source, "T200"), "tariefprijs", "12");
        copy_groups(source, {tariff_row(source, "T200")});
        tarnok::frmbestek& w = open_estimate("werk");
        drop_tariff(w, recno_of(w, "23", "01000100", 1), "T200");
        type_at(w, tariff_row(w, "T200"), "tariefprijs", "10");
        xbase::table& t = table(w);
        const auto before = document_snapshot(t);
        show_row(w, recno_of(w, "23", "01000100", 1));
        ui::scripted_prompter script;
        script.answer(c.answer);
        const ui::scoped_prompter installed(script);
        paste(w);
        ASSERT_EQ(script.questions.size(), 1u);
        EXPECT_EQ(script.questions[0].text,
                  "Tarief T200 staat al in het bestek.\rMoet dit tarief overschreven worden?");
        EXPECT_EQ(script.questions[0].title, "Kopiëren");
        ASSERT_EQ(rows_of(w, "80T200").size(), 1u);
        EXPECT_EQ(quantity_at(w, tariff_row(w, "T200")), c.price_after);
        if (c.answer == ui::button::yes) undo();
        EXPECT_TRUE(document_snapshot(t) == before);
        close_all();
    }
}

} // namespace

namespace {

// In a layered estimate the pasted lines are fitted into the build-up below the line at
// the caret: after that line's own lines, a level below it, the later lines moved on.
TEST_F(frmbestek_paste_lines, lines_in_a_layered_estimate_go_below_the_line_at_the_caret)
{
    copy_layered_lines();
    // Pasted into one where T100 and T300 were dragged and T200 typed below T100; the
    // caret on T200.
    tarnok::frmbestek& w = open_estimate("werk");
    drop_tariff(w, recno_of(w, "23", "01000100", 1), "T100");
    drop_tariff(w, recno_of(w, "23", "01000100", 1), "T300");
    layered_with_child(w, "T100", "T200");
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    show_row(w, line_of(w, "010001", "T200", ""));
    EXPECT_TRUE(paste(w));

    struct line
    {
        std::string code;
        double level, volgnr;
        bool operator==(const line&) const = default;
    };
    std::vector<line> lines;
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "010001CC")
            lines.push_back({text::rtrim(t.get("hoofdcode").as_string()),
                             t.get("level").as_number(), t.get("volgnr").as_number()});
    std::sort(lines.begin(), lines.end(),
              [](const line& x, const line& y) { return x.volgnr < y.volgnr; });
    EXPECT_EQ(
        lines,
        (std::vector<line>{
            {"T100", 0, 1}, {"T200", 1, 2}, {"T100", 2, 3}, {"T200", 3, 4}, {"T300", 0, 5}}));
    undo();
    EXPECT_TRUE(document_snapshot(t) == before);
}

} // namespace

namespace {

// Lines of a layered estimate pasted into a single-layer one keep two levels: a line with
// lines below it becomes a work package of its number, those lines the package's own.
TEST_F(frmbestek_paste_lines, layered_lines_become_a_work_package_in_a_single_layer_estimate)
{
    copy_layered_lines();
    tarnok::frmbestek& w = open_estimate("werk");
    ASSERT_FALSE(w.window_locals().level);
    show_row(w, recno_of(w, "23", "01000100", 1));
    ASSERT_TRUE(paste(w));

    struct line
    {
        std::string code, package, kind;
        bool operator==(const line&) const = default;
    };
    std::vector<line> lines;
    xbase::table& t = table(w);
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip())
        if (text::rtrim(t.get("indicatief").as_string()) == "010001CC")
            lines.push_back({text::rtrim(t.get("hoofdcode").as_string()),
                             text::rtrim(t.get("wpakket").as_string()),
                             text::rtrim(t.get("aard_regel").as_string())});
    std::sort(lines.begin(), lines.end(),
              [](const line& x, const line& y) { return x.kind > y.kind; });
    EXPECT_EQ(lines, (std::vector<line>{{"", "T100", "W"}, {"T200", "T100", ""}}));
}

// A tariff that comes along with pasted lines at another price than the window's engine
// gives for it (the master's sand T300: 17.95 a m3, a tariff the sample does not hold)
// refreshes the tender prices of the items that use it: in the shipped sample, item 010020
// of 300 m3 with the 3 m3 pasted gets 3 x 17.95 = 53.85, a price of 0.18 (rounded to
// the price's two decimals) and so 300 x 0.18 = 54.00. The line is copied from a document
// whose tariffs are linked to a project, where a price typed in the tariff list changes the
// tariff's amount only: T300 comes along at that amount and the price the drop gave it.
TEST_F(frmbestek_paste_lines, a_tariff_come_along_at_another_price_refreshes_the_tender_prices)
{
    struct closing_case
    {
        const char* name;
        const char* amount;  // the price of T300 typed in the source's list; none: 17.95
        bool with_surcharge; // the tariffs come along with the copy
        int tarieveninbestek;
        const char* item; // the item's tender price and amount after the paste
    };
    const closing_case cases[] = {
        {"another amount", "10", true, 0, "0.18 54.00"},
        {"the same amount", "", true, 0, "0.00 0.00"},
        {"without the surcharges copied", "10", false, 0, "0.00 0.00"},
        {"tariffs linked to a project", "10", true, 3, "0.00 0.00"},
    };
    for (const closing_case& c : cases) {
        SCOPED_TRACE(c.name);
        // An option the window's engine takes when it is made, stored as the options dialog
        // stores it.
        start_with_settings({.options = {{"kopierenmetopslag", xbase::value(c.with_surcharge)}}});
        tarnok::frmbestek& source = open_estimate("bron");
        drop_tariff(source, recno_of(source, "23", "01000100", 1), "T300");
        const long sand = line_of(source, "010001", "T300", "");
        type_at(source, sand, "posthoeveelheid", "3");
        if (*c.amount) {
            source.window_locals().tarieveninbestek = 3;
            type_at(source, tariff_row(source, "T300"), "tariefprijs", c.amount);
        }
        copy_groups(source, {sand});
        const std::string n = std::to_string(++opened_);
        for (const char* ext : {".bst", ".fpt", ".cdx"})
            if (fs::exists(fs::path(SAMPLE_DATA_DIR) / (std::string("voorbeeld") + ext)))
                fs::copy_file(fs::path(SAMPLE_DATA_DIR) / (std::string("voorbeeld") + ext),
                              docs_ / ("voorbeeld" + n + ext));
        tarnok::frmbestek& w = open_file(docs_ / ("voorbeeld" + n + ".bst"));
        w.window_locals().tarieveninbestek = c.tarieveninbestek;
        go_row(w, "23", "01002000", 1);
        ASSERT_TRUE(paste(w));
        {
            xbase::table& t = table(w);
            const xbase::position_guard keep(t);
            t.go(record_at(w, "2301002000", 0));
            char item[64];
            std::snprintf(item, sizeof item, "%.2f %.2f", t.get("prijs").as_number(),
                          t.get("calcbedrag").as_number());
            EXPECT_EQ(std::string(item), c.item);
        }
        // The lines arrived whatever the check found.
        EXPECT_EQ(rows_of(w, "23010020CC").size(), 1u);
        close_all();
    }
}

} // namespace
