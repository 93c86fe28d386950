// Undo and redo in a real document window, as the Edit menu runs them through the
// dispatcher: typed text comes back, the clipboard keeps what the user copied, the caret
// stands in the text column, and a protected document refuses without a change.

#include "command_window_fixture.h"
#include "definitive_administration.h"
#include "tests/window/journal/journal_fixture.h"

#include "content/bestek_content.h"
#include "grid/rtfedit.h"
#include "platform/rtf/reader.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/scripted_prompter.h"
#include "window/journal/row_image.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace window_test;

class frmbestek_undo : public command_window_test
{
protected:
    // Types the letters at the start of the text of the row; the formatter writes them.
    void type(tarnok::frmbestek& w, const std::string& part, const std::string& code, double line,
              const char* letters)
    {
        go_row(w, part, code, line);
        open_cell(w, w.grid_sheet()->tekstkolom);
        w.grid().cursor.xpos = 1;
        for (const char* c = letters; *c; ++c)
            press(w, Qt::Key_A + (*c - 'a'), Qt::NoModifier, QString(QChar(*c)));
        w.grid_rtfedit()->flush();
    }
};

TEST_F(frmbestek_undo, typed_text_is_undone_and_redone_and_the_clipboard_keeps_the_copy)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    ui::clipboard::set_text("gekopieerd");
    app_->cliptext = "{\\rtf1 gekopieerd}";

    type(w, "05", "01000000", 1, "xyz");
    w.journal()->nieuwafsluiten();
    const auto typed = document_snapshot(t);
    ASSERT_FALSE(typed == before);
    ASSERT_EQ(w.journal()->undonummer, 1);

    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(w.journal()->undonummer, 0);
    EXPECT_TRUE(document_snapshot(t) == before);
    // The row the step began on, the caret at the start of its text.
    EXPECT_EQ(text::alltrim(t.get("bestekdeel").as_string()), "05");
    EXPECT_EQ(text::alltrim(t.get("indicatief").as_string()), "01000000");
    EXPECT_EQ(t.get("regelnr").as_number(), 1);
    EXPECT_EQ(w.grid_sheet()->kolomnr, w.grid_sheet()->tekstkolom);
    EXPECT_EQ(w.grid().cursor.xpos, 1);
    EXPECT_EQ(ui::clipboard::plain_text(), "gekopieerd");
    EXPECT_EQ(app_->cliptext, "{\\rtf1 gekopieerd}");
    EXPECT_FALSE(w.journal()->busy);

    run("gcStatehandler.execute2('undo.opnieuw')");
    EXPECT_EQ(w.journal()->undonummer, 1);
    EXPECT_TRUE(document_snapshot(t) == typed);
    EXPECT_EQ(ui::clipboard::plain_text(), "gekopieerd");

    // Undo again after the redo, and the next keystrokes make a step of their own.
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(document_snapshot(t) == before);
    type(w, "21", "01000000", 1, "q");
    EXPECT_EQ(w.journal()->undonummer, 1);
    EXPECT_EQ(w.journal()->undolaatste, 1);
}

// Closing the administration protects the document; made provisional again, it is not.
TEST_F(frmbestek_undo, a_protected_document_keeps_the_step_and_its_rows)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    const auto words = [&] {
        return text::alltrim(rtf::rtf2tekst(value_at(w, "0501000000", 1, "tekstrtf")));
    };
    const std::string untyped = words();
    type(w, "05", "01000000", 1, "ab");
    w.journal()->nieuwafsluiten();
    ASSERT_EQ(words(), "ab" + untyped);
    ASSERT_TRUE(into_closed_administration(w, answer_properties_));
    const auto typed = document_snapshot(t);
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(w.journal()->undonummer, 1);
    EXPECT_TRUE(document_snapshot(t) == typed);
    // The paste itself refuses as well when called.
    EXPECT_EQ(w.paste_refusal(), "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.");

    // "voorlopig" asks for the reason of the change.
    prompts_.answer(ui::button::yes);
    EXPECT_EQ(answer_administration_state(w, answer_properties_, 0, {}), 1);
    ASSERT_FALSE(w.window_locals().isreadonly);
    ASSERT_FALSE(w.window_locals().s_admin);
    w.mychangefoldmode("BSTK");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(w.journal()->undonummer, 0);
    EXPECT_EQ(words(), untyped);
}

} // namespace

namespace {

TEST_F(frmbestek_undo, ctrl_delete_removes_the_item_at_the_caret_and_undo_brings_it_back)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    const auto before = document_snapshot(t);
    struct delete_case
    {
        const char* name;
        std::vector<ui::button> answers;
        bool removed;
    };
    const delete_case cases[] = {
        {"answered No", {ui::button::no}, false},
        {"answered Yes", {ui::button::yes}, true},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::scripted_prompter script;
        for (ui::button b : c.answers)
            script.answer(b);
        const ui::scoped_prompter installed(script);
        go_row(w, "23", "01000200", 1);
        press(w, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(script.answers_left(), 0u);
        bool present = false;
        {
            const xbase::position_guard keep(t);
            for (t.go_top(); !t.eof(); t.skip())
                present = present || text::alltrim(t.get("indicatief").as_string()) == "01000200";
        }
        EXPECT_EQ(present, !c.removed);
        if (!c.removed) {
            EXPECT_TRUE(document_snapshot(t) == before);
        }
    }
    ASSERT_GE(w.journal()->undonummer, 1);
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Bestekspost 010002 wissen");
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(document_snapshot(t) == before);

    // Under a definitive administration an ordinary item is left alone, unasked.
    ASSERT_TRUE(into_definitive_administration(w, answer_properties_));
    w.mychangefoldmode("BSTK");
    const auto definitive = document_snapshot(t);
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    go_row(w, "23", "01000200", 1);
    press(w, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(script.questions.empty());
    EXPECT_TRUE(document_snapshot(t) == definitive);
}

} // namespace

namespace {

// Ctrl+Del on a deficode row and on an item, answered Yes: the delete changes the
// document, one undo gives back every row as it was, and redo the rows after the delete.
TEST_F(frmbestek_undo, a_deleted_deficode_or_item_is_undone_and_redone_row_for_row)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    struct delete_case
    {
        const char* what;
        const char* part;
        const char* code;
        double line;
    } cases[] = {
        // The catalogue insertion's first deficode of position 1.
        {"a deficode row", "23", "01000110", 1},
        {"an item", "23", "01000100", 1},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = document_snapshot(t);
        const int steps = w.journal()->undonummer;
        {
            ui::scripted_prompter script;
            for (int i = 0; i < 4; ++i)
                script.answer(ui::button::yes);
            const ui::scoped_prompter installed(script);
            go_row(w, c.part, c.code, c.line);
            press(w, Qt::Key_Delete, Qt::ControlModifier);
        }
        const auto after = document_snapshot(t);
        ASSERT_TRUE(after != before) << "nothing was deleted";
        ASSERT_EQ(w.journal()->undonummer, steps + 1);
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_TRUE(document_snapshot(t) == before);
        run("gcStatehandler.execute2('undo.opnieuw')");
        EXPECT_TRUE(document_snapshot(t) == after);
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_TRUE(document_snapshot(t) == before);
    }
}

} // namespace

namespace {

// The images of the rows that carry a part: a cut leaves the rows it freed blank for
// later appends, and they hold nothing of the document.
std::vector<std::string> content_rows(xbase::table& t)
{
    std::vector<std::string> out;
    const std::string free_row("\0BESTEKDEEL=\0", 13);
    for (std::string& r : document_snapshot(t))
        if (!r.starts_with(free_row)) out.push_back(std::move(r));
    return out;
}

// The commands of the Edit menu that change lines, each run on the real window as the
// user runs it, undone to every row as it was and redone to every row after it: a text
// pasted into a line, a cut, and the deletes of a whole part, a provision and a
// paragraph (Ctrl+Del). The paragraph's rows stand under its body key, as the document's
// paragraphs do.
TEST_F(frmbestek_undo, each_line_command_is_undone_and_redone_row_for_row)
{
    struct command_case
    {
        const char* name;
        const char* part;
        const char* code;
        double line;
        std::function<void(tarnok::frmbestek&)> act;
        const char* caption;
        int yes = 0;
    };
    auto ctrl_delete = [this](tarnok::frmbestek& w) {
        press(w, Qt::Key_Delete, Qt::ControlModifier);
    };
    const command_case cases[] = {
        {"a text pasted into a line", "05", "01000000", 1,
         [this](tarnok::frmbestek& w) {
             ui::clipboard::set_text("geplakt ");
             app_->cliptext.clear();
             // The text as it stands, without the question how to paste it.
             w.line_editor()->plakkeuze = false;
             open_cell(w, w.grid_sheet()->tekstkolom);
             w.grid().cursor.xpos = 1;
             run("gcStatehandler.execute2('paste')");
             w.grid_rtfedit()->flush();
         },
         "Tekst plakken"},
        {"a cut of an item", "23", "01000200", 0,
         [this](tarnok::frmbestek& w) {
             w.selection().myselect(table(w), w.window_locals(), {}, false, false);
             w.copy("X");
         },
         "Selectie wissen"},
        {"a whole part", "05", "", 1, ctrl_delete, "Vrije ged. voor bestek wissen", 2},
        {"a provision", "30", "01010101", 1, ctrl_delete, "Bepaling 01010101 wissen", 1},
        {"a paragraph", "05", "02000000", 1, ctrl_delete, "Paragraaf 02 wissen", 1},
    };
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second paragraph of part 05 with its words and the provisions, added by their
        // commands; the steps that made them are no part of the case.
        tarnok::frmbestek& w = open();
        dynamic_cast<tarnok::bestek_content&>(*w.content()).insertparagraaf("05");
        write_text(w, "05", "02000000", 1, "Tekst van paragraaf twee");
        add_provisions(w);
        w.journal()->reset();
        xbase::table& t = table(w);
        const auto before = content_rows(t);
        {
            ui::scripted_prompter script;
            for (int i = 0; i < c.yes; ++i)
                script.answer(ui::button::yes);
            const ui::scoped_prompter installed(script);
            go_row(w, c.part, c.code, c.line);
            c.act(w);
            EXPECT_EQ(script.answers_left(), 0u);
        }
        w.journal()->nieuwafsluiten();
        const auto after = content_rows(t);
        ASSERT_TRUE(after != before) << "nothing changed";
        ASSERT_EQ(w.journal()->undonummer, 1);
        EXPECT_EQ(w.journal()->caption(1), c.caption);
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_EQ(content_rows(t), before);
        run("gcStatehandler.execute2('undo.opnieuw')");
        EXPECT_TRUE(content_rows(t) == after);
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_TRUE(content_rows(t) == before);
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }
}

// A paragraph's title row (a two-character key, so the key ends in a blank) is no line
// Ctrl+Del deletes: the delete asks nothing and leaves the document and journal alone.
TEST_F(frmbestek_undo, ctrl_delete_on_a_paragraph_title_row_deletes_nothing)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    const auto before = content_rows(t);
    ui::scripted_prompter script;
    const ui::scoped_prompter installed(script);
    go_row(w, "05", "01", 0);
    press(w, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(script.questions.empty());
    EXPECT_TRUE(content_rows(t) == before);
    EXPECT_EQ(w.journal()->undolaatste, 0);
}

} // namespace
