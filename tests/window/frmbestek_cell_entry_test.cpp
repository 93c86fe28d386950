#include "open_window_fixture.h"

#include "grid/kolom.h"
#include "grid/rtfedit.h"
#include "platform/text/strings.h"
#include "window/journal/undo.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_cell_entry : public open_window_test
{
protected:
    // A main item 010010 (the fixture's items are tail items, whose quantity is not typed)
    // from the catalogue, and an extra claim the administration's command adds, its text
    // typed; `claim_` is the claim's key.
    tarnok::frmbestek& open_items()
    {
        tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
            c.insertbestekspost("010010", "711010", {});
        });
        into_administration(w);
        const tarnok::command_table* admi = w.member("admi");
        EXPECT_NE(admi, nullptr);
        EXPECT_TRUE(admi && admi->run("addextradeclaratie()"));
        xbase::table& t = table(w);
        claim_ = text::rtrim(t.get("indicatief").as_string());
        EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), "27");
        write_text(w, "27", claim_, 1, "Verkeersmaatregelen tijdens de avonduren");
        w.mychangefoldmode("BSTK");
        return w;
    }
    std::string claim_;

    // The id of the column being entered.
    static std::string entered(tarnok::frmbestek& w)
    {
        const tarnok::sheet& g = *w.grid_sheet();
        if (g.invoerkolomnr < 1 || g.invoerkolomnr > g.kolomaantal) return "";
        return g.kolom[std::size_t(g.invoerkolomnr)]->id;
    }

    // Tab as the keyboard sends it: the key with its tab character.
    void tab(tarnok::frmbestek& w) { press(w, Qt::Key_Tab, Qt::NoModifier, "\t"); }

    void type(tarnok::frmbestek& w, const char* digits)
    {
        for (const char* d = digits; *d; ++d)
            press(w, Qt::Key_0 + (*d - '0'), Qt::NoModifier, QString(QChar(*d)));
    }
};

struct entry_case
{
    const char* name;
    const char* part;
    // The row's key; none for the claim the fixture adds.
    const char* code;
    // The record that shows the quantity, and the one that stores it.
    double line, stored_on;
    // The cells Tab goes through from the text to the quantity, the quantity last.
    std::vector<std::string> tabs;
    // The cell Enter goes on to.
    const char* after_enter;
    // The module that shows the row: claims belong to the administration.
    const char* module;
};

const entry_case entry_cases[] = {
    {"an item", "23", "01001000", 1, 0, {"posthoeveelheid"}, "postcodehoeveelheid", "BSTK"},
    {"an extra claim",
     "27",
     nullptr,
     1,
     1,
     {"decleenheid", "declhoeveelheid"},
     "declprijs",
     "ADMI"},
};

// Tab as the keyboard gives it, from the text cell, goes one editable cell on at a time;
// digits then fill the quantity and Enter stores it.
TEST_F(frmbestek_cell_entry, tab_goes_one_cell_on_and_a_typed_quantity_is_stored_on_enter)
{
    tarnok::frmbestek& w = open_items();
    tarnok::sheet& g = *w.grid_sheet();
    xbase::table& t = table(w);
    for (const entry_case& c : entry_cases) {
        SCOPED_TRACE(c.name);
        const std::string code = c.code ? c.code : claim_;
        w.mychangefoldmode(c.module);
        go_row(w, c.part, code, c.line);
        const long line = recno_of(w, c.part, code, c.line);
        const long stored = recno_of(w, c.part, code, c.stored_on);
        click(w, left_of(w, g.tekstkolom) + 10, y_of(w, line));
        ASSERT_EQ(g.invoerkolomnr, g.tekstkolom);
        const std::string text_before = (t.go(line), t.get("tekstrtf").as_string());
        for (const std::string& cell : c.tabs) {
            tab(w);
            EXPECT_EQ(entered(w), cell);
        }
        type(w, "42");
        EXPECT_EQ(entered(w), c.tabs.back()) << "the digits stay in the cell";
        press(w, Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_EQ(entered(w), c.after_enter);
        t.go(stored);
        EXPECT_EQ(t.get("hoeveelhd").as_number(), 42);
        t.go(line);
        EXPECT_EQ(t.get("tekstrtf").as_string(), text_before) << "no digit reached the text";
        EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Intypen");
    }
}

// A click on the quantity cell opens it; the digits typed replace the quantity and Enter
// stores them. The item's cell scrolls the grid sideways, so the claim's click comes on a
// scrolled grid, which closing the item's cell scrolls back.
TEST_F(frmbestek_cell_entry, a_clicked_quantity_cell_takes_digits_and_stores_them_on_enter)
{
    tarnok::frmbestek& w = open_items();
    tarnok::sheet& g = *w.grid_sheet();
    xbase::table& t = table(w);
    for (const entry_case& c : entry_cases) {
        SCOPED_TRACE(c.name);
        const std::string code = c.code ? c.code : claim_;
        w.mychangefoldmode(c.module);
        go_row(w, "05", "01000000", 1);
        go_row(w, c.part, code, c.line);
        const long line = recno_of(w, c.part, code, c.line);
        tarnok::kolom* k = g.getkolom(c.tabs.back());
        ASSERT_NE(k, nullptr);
        click(w, left_of(w, k->kolomnr) + int(k->width) / 2, y_of(w, line));
        ASSERT_EQ(entered(w), c.tabs.back());
        type(w, "7");
        press(w, Qt::Key_Return, Qt::NoModifier, "\r");
        t.go(recno_of(w, c.part, code, c.stored_on));
        EXPECT_EQ(t.get("hoeveelhd").as_number(), 7);
    }
}

// The quantity code is chosen from a list editor that opens over its cell: the row's
// choices by the document, the head row's code shown; a choice is stored on the head and
// text rows when the cell is left, as one "Intypen" step, and the editor goes.
TEST_F(frmbestek_cell_entry, the_quantity_code_is_chosen_in_a_list_over_its_cell)
{
    tarnok::frmbestek& w = open_items();
    tarnok::sheet& g = *w.grid_sheet();
    xbase::table& t = table(w);
    const long head = recno_of(w, "23", "01001000", 0);
    const long text_row = recno_of(w, "23", "01001000", 1);
    ASSERT_TRUE(w.content()->setcodehvh("010010", "N"));
    go_row(w, "23", "01001000", 1);
    tarnok::kolom* k = g.getkolom("postcodehoeveelheid");
    ASSERT_NE(k, nullptr);
    click(w, left_of(w, k->kolomnr) + int(k->width) / 2, y_of(w, text_row));
    ASSERT_EQ(entered(w), "postcodehoeveelheid");
    QWidget* host = w.cell_editor_host();
    ASSERT_NE(host, nullptr);
    auto* list = host->findChild<QComboBox*>("editobject");
    ASSERT_NE(list, nullptr) << "no list editor over the cell";
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->hasFocus());
    std::vector<std::string> choices;
    for (int i = 0; i < list->count(); ++i)
        choices.push_back(list->itemText(i).toStdString());
    EXPECT_EQ(choices, (std::vector<std::string>{"V", "N", "A"}));
    EXPECT_EQ(list->currentText(), "N");
    // Over its cell, in the control's coordinates: the cell's left less the editor's margin.
    EXPECT_EQ(host->parentWidget(), w.grid().view()->widget());
    EXPECT_EQ(host->x(), g.kantlijn + int(k->x) - g.margelinks - 2);

    // The list's own keys choose; Enter goes on to the window.
    for (int key : {Qt::Key_Down, Qt::Key_Return}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &e);
    }
    EXPECT_EQ(host->findChild<QComboBox*>("editobject"), nullptr) << "the editor stays";
    for (long rec : {head, text_row}) {
        t.go(rec);
        EXPECT_EQ(text::rtrim(t.get("code_hvh").as_string()), "A") << rec;
    }
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Intypen");
    EXPECT_NE(entered(w), "postcodehoeveelheid");
}

// A tab in a paragraph's text is typed once.
TEST_F(frmbestek_cell_entry, tab_in_a_paragraph_types_one_tab)
{
    tarnok::frmbestek& w = open_items();
    xbase::table& t = table(w);
    write_text(w, "05", "01000000", 1, "Eerste regel");
    go_row(w, "05", "01000000", 1);
    open_cell(w, w.grid_sheet()->tekstkolom);
    w.grid().cursor.xpos = 1;
    const long rec = t.recno();
    tab(w);
    w.grid_rtfedit()->flush();
    t.go(rec);
    const std::string after = t.get("tekstrtf").as_string();
    // The stored text is rich text: one tab word before the line's first word.
    EXPECT_NE(after.find("\\tab Eerste regel"), std::string::npos) << after;
    EXPECT_EQ(after.find("\\tab \\tab"), std::string::npos) << after;
}

} // namespace
