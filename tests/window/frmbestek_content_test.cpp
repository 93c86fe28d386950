// The window's `bestek` member: its deficode and filler-row commands work on the open
// document and the catalogue of its year, undoably where they change a choice.
#include "command_window_fixture.h"
#include "open_window_fixture.h"
#include "tests/window/journal/journal_fixture.h"

#include "document/bestek.h"
#include "window/journal/undo.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace window_test;

class frmbestek_content : public open_window_test
{
protected:
    tarnok::frmbestek& open_with_item()
    {
        return open([](xbase::table& t) {
            auto row = [&t](const char* ind, double line, const char* content, const char* text) {
                t.append_blank();
                t.set("bestekdeel", xbase::value(std::string("23")));
                t.set("indicatief", xbase::value(std::string(ind)));
                t.set("regelnr", xbase::value(line));
                t.set("hoofdcode", xbase::value(std::string("711010")));
                t.set("defi_inh", xbase::value(std::string(content)));
                t.set("tekstrtf", xbase::value(std::string(text)));
                t.set("aard_regel", xbase::value(std::string("0")));
            };
            row("22001000", 0, "", "Ontgraven");
            row("22001000", 1, "", "Ontgraven van grond");
            row("22001010", 1, "02", "grondsoort: zand");
        });
    }
    // Part-23 rows of item 220010 as "key content defisel".
    std::vector<std::string> item_rows(tarnok::frmbestek& w)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter(); // the view hides the filler rows
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("indicatief").as_string().starts_with("220010"))
                out.push_back(text::alltrim(t.get("indicatief").as_string()) + " " +
                              text::alltrim(t.get("defi_inh").as_string()) + " " +
                              std::to_string(int(t.get("defisel").as_number())));
        return out;
    }
};

TEST_F(frmbestek_content, the_deficode_commands_show_and_hide_the_current_items_choices)
{
    tarnok::frmbestek& w = open_with_item();
    go_row(w, "23", "22001000", 1);
    w.member("bestek")->run("adddeficodes('x')");
    EXPECT_EQ(item_rows(w),
              (std::vector<std::string>{"22001000  1", "22001000  1", "22001010 01 2",
                                        "22001010 02 1", "22001010 09 2", "22001020 01 2",
                                        "22001020 02 2", "22001020 09 2", "220010ZZ  0"}));
    w.member("bestek")->run("postklappen");
    EXPECT_EQ(item_rows(w), (std::vector<std::string>{"22001000  0", "22001000  0",
                                                      "22001010 02 0", "220010ZZ  0"}));
}

TEST_F(frmbestek_content, the_filler_rows_are_made_once_per_head_row)
{
    tarnok::frmbestek& w = open_with_item();
    w.member("bestek")->run("legeregelsinvoegen");
    w.member("bestek")->run("legeregelsinvoegen");
    EXPECT_EQ(item_rows(w), (std::vector<std::string>{"22001000  0", "22001000  0",
                                                      "22001010 02 0", "220010ZZ  0"}));
}

} // namespace

namespace {

// The content operations as the window's `bestek` member runs them, on the window's own
// document and the catalogue of its year: each changes the rows of its part as its rule
// says, one undo gives back every row field by field, and redo the rows after it.
class frmbestek_content_operations : public window_test::command_window_test
{
protected:
    // The part's rows in main order as "key line content defisel text", the text being
    // `tekstrtf` (or `tekst` when that is empty), filler rows left out.
    std::vector<std::string> rows_of(tarnok::frmbestek& w, const std::string& part)
    {
        std::vector<std::string> out;
        xbase::table& t = table(w);
        xbase::position_guard keep(t);
        t.clear_filter();
        t.set_order(tarnok::document::tag_zp1);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) != part || key.ends_with("ZZ"))
                continue;
            std::string shown = t.get("tekstrtf").as_string();
            if (shown.empty()) shown = text::rtrim(t.get("tekst").as_string());
            out.push_back(
                text::rtrim(key + " " + std::to_string(int(t.get("regelnr").as_number())) + " " +
                            text::alltrim(t.get("defi_inh").as_string()) + " " +
                            std::to_string(int(t.get("defisel").as_number())) + " " + shown));
        }
        return out;
    }
};

TEST_F(frmbestek_content_operations, each_operation_changes_its_rows_and_undoes_field_by_field)
{
    using rows = std::vector<std::string>;
    struct operation_case
    {
        const char* name;
        const char *part, *code;
        double line;
        std::function<void(tarnok::frmbestek&)> act;
        const char* rows_part;
        rows present;
        const char* caption;
    };
    auto command = [](const char* c) {
        return [c](tarnok::frmbestek& w) { w.member("bestek")->run(c); };
    };
    // As the explorer's drop and the main-code column call it: in a step of their own.
    auto catalogue_item = [](const char* number, const char* code) {
        return [number, code](tarnok::frmbestek& w) {
            w.journal()->nieuw(std::string("Bestekspost ") + number + " toevoegen");
            w.journal()->nieuweactie("NIEUWPOST", "23", number);
            EXPECT_TRUE(w.content()->insertbestekspost(number, code, ""));
            w.journal()->nieuwafsluiten();
        };
    };
    const operation_case cases[] = {
        {"a paragraph after the last of part 05",
         "05",
         "01",
         1,
         command("insertparagraaf('05')"),
         "05",
         {"02 0  0", "02000000 0  0", "02000000 1  0"},
         "Paragraaf 02 toevoegen"},
        {"a chapter of the provisions",
         "30",
         "",
         1,
         command("insertbepaling('12', 'Verhardingen')"),
         "30",
         {"12000000 0  0 Verhardingen"},
         "Hoofdstuk 12 toevoegen"},
        {"a catalogue item with its first deficodes",
         "23",
         "01000200",
         1,
         catalogue_item("010003", "711010"),
         "23",
         {"01000300 0 00 0 Ontgraven van proefgrond",
          "01000300 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}."},
         "Bestekspost 010003 toevoegen"},
        {"the heading of the provisional sums, as the new-item command makes it",
         "23",
         "01000200",
         1,
         [](tarnok::frmbestek& w) {
             w.journal()->nieuw("Tussenpost 95 toevoegen");
             w.journal()->nieuweactie("NIEUWPOST", "23", "95");
             EXPECT_TRUE(w.content()->addtussenhoofd("95"));
             EXPECT_FALSE(w.content()->addtussenhoofd("95"));
             w.journal()->nieuwafsluiten();
         },
         "23",
         {"95    00 0  0 STELPOSTEN", "95    00 1  0 STELPOSTEN"},
         "Tussenpost 95 toevoegen"},
        {"an offered deficode chosen",
         "23",
         "22001000",
         1,
         [this](tarnok::frmbestek& w) {
             xbase::table& t = table(w);
             const auto filter = t.filter();
             t.clear_filter();
             for (t.go_top(); !t.eof(); t.skip())
                 if (text::rtrim(t.get("indicatief").as_string()) == "22001010" &&
                     text::rtrim(t.get("defi_inh").as_string()) == "01")
                     break;
             ASSERT_FALSE(t.eof());
             const long rec = t.recno();
             t.set_filter(filter);
             t.go(rec);
             w.content()->selecteerdeficode();
         },
         "23",
         {"22001010 1 01 1 grondsoort: klei", "22001010 1 02 2 grondsoort: zand"},
         "Deficode selecteren"},
    };
    for (const operation_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Item 220010 of a catalogue code with a chosen deficode, its choices shown.
        tarnok::frmbestek& w = open([](xbase::table& t) {
            for (const auto& [ind, line, content, text] :
                 std::vector<std::tuple<const char*, double, const char*, const char*>>{
                     {"22001000", 0, "", "Ontgraven"},
                     {"22001000", 1, "", "Ontgraven van grond"},
                     {"22001010", 1, "02", "grondsoort: zand"}}) {
                add_text_row(t, "23", ind, line, text, "0");
                t.set("hoofdcode", xbase::value(std::string("711010")));
                t.set("defi_inh", xbase::value(std::string(content)));
            }
        });
        xbase::table& t = table(w);
        go_row(w, "23", "22001000", 1);
        w.member("bestek")->run("adddeficodes('x')");
        w.journal()->reset();
        go_row(w, c.part, c.code, c.line);
        const auto before = document_snapshot(t);
        const auto shown_before = rows_of(w, c.rows_part);
        c.act(w);
        ASSERT_EQ(w.journal()->undonummer, 1) << "no undo step";
        EXPECT_EQ(w.journal()->caption(1), c.caption);
        const auto after = document_snapshot(t);
        const auto shown = rows_of(w, c.rows_part);
        for (const std::string& r : c.present)
            EXPECT_NE(std::find(shown.begin(), shown.end(), r), shown.end())
                << r << " in " << testing::PrintToString(shown);
        EXPECT_NE(shown, shown_before);
        run("gcStatehandler.execute2('undo.maakongedaan')");
        EXPECT_TRUE(document_snapshot(t) == before);
        EXPECT_EQ(rows_of(w, c.rows_part), shown_before);
        run("gcStatehandler.execute2('undo.opnieuw')");
        EXPECT_TRUE(document_snapshot(t) == after);
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }
}

} // namespace
