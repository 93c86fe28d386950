/*
 * Drives the editor's selection delete, title copy and paste on small hand-made documents. A test
 * builds rows with `at`, and `open` puts them in a table behind a recording host and an editor.
 * The selection is then placed in `host->sel` or text on the clipboard, and the editor is called
 * on the table's current row. Results are read from two sides: the table's rows and the calls,
 * column and flags the host recorded. Because the editor works from the current row, tests that
 * look up keys first move back with `go_to` before the call.
 */
#include "window/editor/editor.h"

#include "../views/views_fixture.h"

#include "document/fixed_document_host.h"
#include "platform/ui/clipboard/clipboard.h"

#include "recording_editor_host.h"

#include <QGuiApplication>

namespace {

using namespace views_test;
using editor_test_support::recording_host;

// Hand-made rows with their text in the plain column, as documents of older versions (up
// to 2005) store it and the selection edits it; the writers here store rich text.
row at(const char* part, const char* code, double regelnr, std::string tekst,
       std::map<std::string, xbase::value> more = {})
{
    row r{{"bestekdeel", v(part)},
          {"indicatief", v(code)},
          {"regelnr", v(regelnr)},
          {"tekst", xbase::value(tekst)}};
    // Runs after the four basic columns are set, so a pair in `more` with the same name replaces
    // the basic value.
    for (auto& [k, value] : more)
        r[k] = value;
    return r;
}

// Holds one document at a time. The locals, host and editor build on each other, so the members
// are declared in the order they depend on one another.
class editor_selection : public document_rows
{
protected:
    static void SetUpTestSuite()
    {
        // A second application object in one process is not allowed by Qt, so an existing one is
        // reused.
        if (QCoreApplication::instance()) return;
        // Qt keeps a reference to argc and uses argv for as long as the application lives, so
        // these are static and the object is not deleted when the suite ends.
        static int argc = 1;
        static char name[] = "window_editor_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    editor_selection() : l(session_, doc_host, settings) {}

    // A second call replaces host and editor, so a reference from an earlier call is dead
    // afterwards. Tests that open again first close the session's tables.
    tarnok::editor&
    open(const std::vector<row>& rows,
         std::vector<xbase::field_def> fields = tarnok::document::document_fields())
    {
        xbase::table& t = make(rows, std::move(fields));
        host = std::make_unique<recording_host>(t, l);
        edit = std::make_unique<tarnok::editor>(*host);
        return *edit;
    }
    // Leaves the table on the row found. After two lookups the current row is the second one,
    // whatever row the test needs next.
    std::string key_of(const std::string& n)
    {
        go_to(host->document(), n);
        return edit->getkey();
    }
    // Rows of part `part` in main order as "line:text" with the end marks shown.
    std::string rows_of(const std::string& part)
    {
        // The walk ends past the last row and does not restore the position, so a test that goes
        // on editing must choose its row again.
        xbase::table& t = host->document();
        std::string out;
        for (t.go_top(); !t.eof(); t.skip()) {
            if (text::rtrim(t.get("bestekdeel").as_string()) != part) continue;
            std::string tekst = text::rtrim(t.get("tekst").as_string());
            tekst = text::strtran(text::strtran(tekst, "\r", "<CR>"), "\n", "<LF>");
            out += std::to_string(int(t.get("regelnr").as_number())) + ":" + tekst + " ";
        }
        return out;
    }

    // `l` is constructed from `doc_host` and `settings`, so both have to stand above it.
    tarnok::fixed_document_host doc_host;
    tarnok::document_settings settings;
    tarnok::locals l;
    std::unique_ptr<recording_host> host;
    std::unique_ptr<tarnok::editor> edit;
};

// Two rows end in LF and two in CR, so the expected text also shows which end mark a shortened row
// keeps.
const std::vector<row> free_text = {at("32", "01", 1, "abcdef\n"), at("32", "01", 2, "ghijkl\n"),
                                    at("32", "01", 3, "mnopqr\r"), at("32", "01", 4, "stu\r")};

TEST_F(editor_selection, over_three_rows_the_middle_goes_and_the_rows_below_move_up)
{
    for (const bool bottom_up : {false, true}) {
        SCOPED_TRACE(bottom_up ? "given bottom-up" : "given top-down");
        session_.close_all();
        tarnok::editor& e = open(free_text);
        const std::string top = key_of("abcdef\n"), bottom = key_of("mnopqr\r");
        // Each column belongs to the key in the same place, so turning the selection round swaps
        // both pairs, 3 and 4 included.
        host->sel = bottom_up ? tarnok::text_selection{bottom, top, 4, 3}
                              : tarnok::text_selection{top, bottom, 3, 4};
        go_to(host->document(), "ghijkl\n");
        e.selectiewissen();
        EXPECT_EQ(rows_of("32"), "1:ab<LF> 2:pqr<CR> 3:stu<CR> ");
        EXPECT_FALSE(host->sel.pending());
        EXPECT_TRUE(host->changed);
        // The undo step has to be the first call recorded, ahead of anything the delete does to
        // the rows.
        EXPECT_EQ(host->calls.front(), "step Selectie wissen");
        EXPECT_NE(std::find(host->calls.begin(), host->calls.end(), "verversen"),
                  host->calls.end());
    }
}

// Tries one selection per kind of line, with the right column exclusive: 2 to 4 takes "bc" out of
// "abcdef". A closed field is refilled with blanks before its brace, so "{30 cm}" without "0 "
// becomes "{3cm  }" and the text behind it stays in place. An open field simply gets shorter.
TEST_F(editor_selection, on_one_line_the_columns_go_and_the_title_keeps_its_width)
{
    struct case_
    {
        const char* name;
        row line;
        int left, right;
        std::string after;
    };
    // The title takes the first 50 columns. Losing "ro" must be made up with two blanks, or
    // "EXTRA" would slide into the title.
    const std::string title = text::padr("Grondwerk ontgraven", 50) + "EXTRA";
    const case_ cases[] = {
        {"item title row", at("23", "23001000", 1, title), 2, 4,
         text::padr("Gndwerk ontgraven", 50) + "EXTRA"},
        {"free text with a tail", at("32", "01", 1, "abcdef\r"), 2, 4, "adef\r"},
        {"only blanks after the selection", at("32", "01", 1, "abcd   "), 3, 5, "ab\n"},
        {"open field runs to the width", at("23", "23001000", 2, "Diepte {30 cm"), 10, 12,
         "Diepte {3cm\n"},
        {"closed field keeps its length", at("23", "23001000", 2, "Diepte {30 cm} diep"), 10, 12,
         "Diepte {3cm  } diep"},
        {"text outside the fields stays", at("23", "23001000", 2, "Diepte {30 cm} diep"), 1, 9,
         "Diepte {30 cm} diep"},
        {"a fixed row stays", at("23", "23001000", 2, "vast", {{"aard_regel", v("0")}}), 1, 3,
         "vast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session_.close_all();
        tarnok::editor& e = open({c.line});
        const std::string key = e.getkey();
        host->sel = {key, key, c.left, c.right};
        e.selectiewissen();
        EXPECT_EQ(text::rtrim(host->document().get("tekst").as_string()), text::rtrim(c.after));
        // Checked for the refused cases too: the caret goes to the left column even when no text
        // was removed.
        EXPECT_EQ(host->column, c.left);
    }
}

// In part 10 a row with `aard_regel` "0" can be edited, unlike the fixed row of part 23 above. The
// edit turns the mark into "1" and empties `jaarmaand`.
TEST_F(editor_selection, changed_standard_text_becomes_the_users_own)
{
    tarnok::editor& e = open(
        {at("10", "07", 1, "standaard\r", {{"aard_regel", v("0")}, {"jaarmaand", v("201501")}})});
    const std::string key = e.getkey();
    host->sel = {key, key, 1, 3};
    e.selectiewissen();
    xbase::table& t = host->document();
    EXPECT_EQ(text::rtrim(t.get("tekst").as_string()), "andaard\r");
    EXPECT_EQ(t.get("aard_regel").as_string(), "1");
    EXPECT_EQ(text::rtrim(t.get("jaarmaand").as_string()), "");
}

// The plan rows of both tests are older ones too: today's plan-line insertion writes one
// row per risk kind, all on line 1 with an empty rich text.
TEST_F(editor_selection, safety_plan_columns_stay_with_their_row_numbers)
{
    tarnok::editor& e = open({at("23", "230010VG", 1, "risico een\n",
                                 {{"hoofdcode", v("R1")}, {"vgmaat", v("maatregel 1")}}),
                              at("23", "230010VG", 2, "twee\r",
                                 {{"hoofdcode", v("R1")}, {"vgmaat", v("maatregel 2")}})});
    const std::string top = key_of("risico een\n"), bottom = key_of("twee\r");
    // Column 6 lies past "twee" and its end mark, so the selection covers the text of both rows.
    // The rows must survive all the same, since each still carries its own `vgmaat`.
    host->sel = {top, bottom, 1, 6};
    go_to(host->document(), "risico een\n");
    e.selectiewissen();
    xbase::table& t = host->document();
    std::string out;
    for (t.go_top(); !t.eof(); t.skip())
        out += std::to_string(int(t.get("regelnr").as_number())) + ":" +
               text::rtrim(t.get("vgmaat").as_string()) + " ";
    EXPECT_EQ(out, "1:maatregel 1 2:maatregel 2 ");
    EXPECT_EQ(e.aantalregels, 2);
}

// Sixty rows go past the fifty of the test's name. Comparing each `vgmaat` with its row's own
// number catches a shifted column, and the final count catches a lost row.
TEST_F(editor_selection, a_safety_plan_group_longer_than_fifty_rows_keeps_every_rows_columns)
{
    std::vector<row> rows;
    for (int n = 1; n <= 60; ++n)
        rows.push_back(at(
            "23", "230010VG", n, "regel " + std::to_string(n) + "\r",
            {{"hoofdcode", v("R1")}, {"vgmaat", xbase::value("maatregel " + std::to_string(n))}}));
    tarnok::editor& e = open(rows);
    host->sel = {key_of("regel 1\r"), key_of("regel 2\r"), 1, 3};
    go_to(host->document(), "regel 1\r");
    e.selectiewissen();
    EXPECT_EQ(e.aantalregels, 60);
    xbase::table& t = host->document();
    int seen = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
        const int n = int(t.get("regelnr").as_number());
        EXPECT_EQ(text::rtrim(t.get("vgmaat").as_string()), "maatregel " + std::to_string(n));
        ++seen;
    }
    EXPECT_EQ(seen, 60);
}

TEST_F(editor_selection, typing_a_title_keeps_rows_0_and_1_equal)
{
    tarnok::editor& e =
        open({at("23", "23001 00", 0, "OUD"), at("23", "23001 00", 1, "Nieuw {titel}")});
    go_to(host->document(), "Nieuw {titel}");
    e.regel00gelijkaan01();
    EXPECT_EQ(name(host->document()), "Nieuw {titel}");
    EXPECT_EQ(rows_of("23"), "0:Nieuw  titel} 1:Nieuw {titel} ");

    session_.close_all();
    tarnok::editor& item = open({at("23", "23001000", 0, "", {{"aard_regel", v("9")}}),
                                 at("23", "23001000", 1, "Grond", {{"aard_regel", v("9")}})});
    go_to(host->document(), "Grond");
    item.regel00gelijkaan01();
    EXPECT_EQ(item.postnr, "230010");
    EXPECT_EQ(rows_of("23"), "0:Grond 1:Grond ");
    host->document().go(2);
    host->document().set("tekst", xbase::value(std::string("Grondwerk")));
    item.regel00gelijkaan01();
    EXPECT_EQ(rows_of("23"), "0:Grondwerk 1:Grondwerk ");
}

// The numbers are character codes: "1" is 49, tab 9, "2" 50 and "3" 51. The line feed reaches the
// cell as a blank, 32.
TEST_F(editor_selection, a_cell_takes_pasted_text_key_by_key_until_it_refuses_one)
{
    tarnok::editor& e = open({at("23", "23001000", 1, "post")});
    host->text_column = false;
    ui::clipboard::set_text("1\t2\n3");
    e.selectieplakken();
    std::vector<std::string> keys;
    for (const auto& c : host->calls)
        if (c.starts_with("sheet")) keys.push_back(c);
    EXPECT_EQ(keys, (std::vector<std::string>{"sheet 49", "sheet 9", "sheet 50", "sheet 32", "sheet 51"}));

    host->calls.clear();
    // The clipboard still holds the same five characters; with the first one refused, the other
    // four must not be offered.
    host->sheet_takes = false;
    e.selectieplakken();
    EXPECT_EQ(std::count_if(host->calls.begin(), host->calls.end(),
                            [](const std::string& c) { return c.starts_with("sheet"); }),
              1);
}

// Text handed over as an argument is asked about as formatted, even the plain "tekst"; plain text
// from the clipboard is asked about as unformatted.
TEST_F(editor_selection, the_text_column_asks_how_to_paste_unless_it_is_the_own_copy)
{
    tarnok::editor& e = open({at("23", "23001000", 2, "post")});
    host->paste_choice = "gekozen";
    e.selectieplakken(std::string("{\\rtf1 tekst}"));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"plakken opgemaakt", "PLAKTEKST 2323001000",
                                                     "scm text gekozen", "close step"}));

    // Without a choice the question is the only call, so a cancelled paste opens no undo step.
    host->calls.clear();
    host->paste_choice.reset();
    e.selectieplakken(std::string("tekst"));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"plakken opgemaakt"}));

    // The clipboard has only the plain words of the own copy. They are recognised, no question
    // comes, and the formatted copy is pasted in their place.
    host->calls.clear();
    host->own_copy = "{\\rtf1\\ansi eigen tekst}";
    ui::clipboard::empty();
    ui::clipboard::set_text("eigen tekst");
    e.selectieplakken();
    EXPECT_EQ(host->calls.front(), "PLAKTEKST 2323001000");
    EXPECT_EQ(host->calls[1], "scm text {\\rtf1\\ansi eigen tekst}");

    // With no own copy to match, clipboard text leads to the question again.
    host->calls.clear();
    host->own_copy.clear();
    ui::clipboard::empty();
    ui::clipboard::set_text("vreemde tekst");
    host->paste_choice = "vreemde tekst";
    e.selectieplakken();
    EXPECT_EQ(host->calls.front(), "plakken niet-opgemaakt");
}

} // namespace
