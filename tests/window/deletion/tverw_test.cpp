// The delete procedure on a document the program's writers made: for each kind of row the
// questions asked (answered by the script), the rows left, the undo step and the row the document
// stands on afterwards; then one undo brings every row back.
#include "journal/journal_fixture.h"

#include "../app/program/catalogue_items.h"
#include "../explorer/writing_windows.h"
#include "calc/calc.h"
#include "content/bestek_content.h"
#include "document/document_table.h"
#include "masterdata/data.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/deletion/tverw.h"
#include "window/journal/row_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using ui::button;

// "part/key/line" of every live row.
std::vector<std::string> keys(xbase::table& t)
{
    std::vector<std::string> out;
    xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip())
        out.push_back(journal_fixture::text_of(t, "bestekdeel") + "/" +
                      journal_fixture::text_of(t, "indicatief") + "/" +
                      std::to_string(int(t.get("regelnr").as_number())));
    return out;
}

std::string here(xbase::table& t)
{
    if (t.eof()) return "<eof>";
    return journal_fixture::text_of(t, "bestekdeel") + "/" +
           journal_fixture::text_of(t, "indicatief") + "/" +
           std::to_string(int(t.get("regelnr").as_number()));
}

// A new bestek of "2015 bestek.zps" as "Nieuw bestek" makes it and the window starts it, with
// two free paragraphs of part 05 and paragraphs 01 to 08 of part 10 (the standard ones and
// one of the user's own) as the paragraph command adds them; in part 23 heading 01 with
// items 010010 (with its sub-item 010011) and 010020 from the catalogue, the first deficode
// content of 010010 chosen; a chapter, paragraph, article and two members of part 30 from
// the provisions command; the safety plan of the design phase with document 01 and its
// paragraph 01.01 added to part 48; then the tail item 910010 and the kept risk item 929990
// typed in.
void write_delete_rows(const std::filesystem::path& bst)
{
    explorer_test::write_document_file(
        SAMPLE_DATA_DIR, "2015 bestek.zps", bst, [](explorer_test::document_writers& w) {
            tarnok::plans& c = w.plans;
            xbase::table& t = w.session.select("doc");
            c.insertparagraaf("05");
            c.insertparagraaf("05");
            for (int i = 0; i < 8; ++i)
                c.insertparagraaf("10");
            ASSERT_TRUE(c.addtussenhoofd("01"));
            ASSERT_TRUE(c.insertbestekspost("010010", "711010", {}));
            ASSERT_TRUE(c.insertbestekspost("010011", "721010", {}));
            ASSERT_TRUE(c.insertbestekspost("010020", "721010", {}));
            ASSERT_TRUE(c.insertbepaling("01", "Algemeen"));
            for (int level : {2, 3, 4, 4})
                ASSERT_TRUE(c.insertbepaling(level));
            ASSERT_TRUE(tarnok::document::seek_row(t, "2301001010"));
            c.selecteerdeficode();
            ASSERT_TRUE(c.invoegenvgplan(1));
            for (const char* number : {"01", "0101"}) {
                w.window.paragraph = number;
                c.insertparagraaf("48");
            }
        });
    for (const std::string& refusal :
         typed_item_numbers(bst, SAMPLE_DATA_DIR, {"910010", "929990"}))
        ASSERT_EQ(refusal, "");
}

struct delete_doc
{
    delete_doc() { f.loc->Init(); }
    // The row of `key` and `line` the cursor can stand on: a provision's blank line above
    // its text is passed over, as on the screen.
    void go(const std::string& key, int line)
    {
        f.go(key);
        while (!f.doc->eof() && (f.doc->get("regelnr").as_number() != line ||
                                 journal_fixture::text_of(*f.doc, "opmaakcode") == "L"))
            f.doc->skip();
    }
    journal_fixture f{SAMPLE_DATA_DIR, write_delete_rows};
    // The window's engine, with which the delete recalculates what a removed row counted in.
    tarnok::data master{f.session, SAMPLE_DATA_DIR};
    tarnok::calc calc{f.session, f.host.alias, *f.loc, master, tarnok::calc_settings{}};
};

struct delete_case
{
    const char* name;
    const char* key;
    int line;
    std::vector<button> answers;
    bool result;
    std::vector<std::string> questions;
    // Rows gone (prefix "part/key") and the undo caption; empty when nothing changes.
    std::vector<std::string> gone;
    const char* caption;
    const char* after; // the current row afterwards
};

TEST(tverw_test, each_kind_of_row_is_asked_for_removed_and_undone)
{
    const button Y = button::yes, N = button::no, OK = button::ok;
    const std::vector<delete_case> cases = {
        {"an item with a sub-item",
         "2301001000",
         1,
         {Y},
         true,
         {"Bestekspost 010010 en onderliggende subposten verwijderen?"},
         {"23/010010", "23/010011"},
         "Bestekspost 010010 wissen",
         "23/01002000/1"},
        {"a sub-item alone",
         "2301001100",
         1,
         {Y},
         true,
         {"Bestekspost 010011 verwijderen?"},
         {"23/010011"},
         "Bestekspost 010011 wissen",
         "23/01002000/1"},
        {"an item, answered No",
         "2301002000",
         1,
         {N},
         false,
         {"Bestekspost 010020 verwijderen?"},
         {},
         "",
         "23/01002000/1"},
        {"a protected tail item",
         "2392999000",
         0,
         {OK},
         false,
         {"Bestekspost 929990 kan niet worden verwijderd."},
         {},
         "",
         "23/92999000/0"},
        {"a heading alone, its items stay",
         "2301    00",
         1,
         {Y, N},
         true,
         {"Tussenpost 01 verwijderen?", "Wilt u ook de bijbehorende besteksposten verwijderen?"},
         {"23/01    "},
         "Bestekspost 01 wissen",
         "23/01001000/1"},
        {"a deficode",
         "2301001020",
         1,
         {Y},
         true,
         {"Deficode inhoud 1 positie 2 verwijderen?"},
         {"23/01001020"},
         "Deficode 1 positie 2 wissen",
         "23/010010ZZ/99"},
        {"a chosen deficode alternative is un-chosen",
         "2301001010",
         1,
         {Y},
         true,
         {"Deficode inhoud 1 positie 1 verwijderen?"},
         {},
         "Deficode 1 positie 1 wissen",
         "23/01001010/1"},
        {"an article",
         "3001010100",
         0,
         {Y},
         true,
         {"Artikel 01.01.01 verwijderen?"},
         {"30/010101"},
         "Bepaling 010101 wissen",
         "32//1"},
        {"a member",
         "3001010102",
         1,
         {Y},
         true,
         {"Lid 01.01.01.02 verwijderen?"},
         {"30/01010102"},
         "Bepaling 01010102 wissen",
         "32//1"},
        {"a free paragraph",
         "0502000000",
         1,
         {Y},
         true,
         {"Paragraaf 02 verwijderen?"},
         {"05/02"},
         "Paragraaf 02 wissen",
         // The template has no title row of part 10: the next row is paragraph 01's.
         "10/01000000/0"},
        {"a standard paragraph of part 10",
         "1003000000",
         1,
         {OK},
         false,
         {"Paragraaf 03 kan niet worden verwijderd."},
         {},
         "",
         "10/03000000/1"},
        {"an own paragraph of part 10",
         "1008000000",
         1,
         {Y},
         true,
         {"Paragraaf 08 verwijderen?"},
         {"10/08"},
         "Paragraaf 08 wissen",
         "11//1"},
        {"a document of part 48",
         "4801000000",
         1,
         {Y},
         true,
         {"Dit document verwijderen?"},
         {"48/01"},
         "Document wissen",
         "<eof>"},
        {"the tender form", "4001", 1, {}, false, {}, {}, "", "40/01/1"},
        {"part 23 emptied, the kept tail items stay",
         "23",
         1,
         {Y, Y},
         true,
         {"Deel 2.2. Nadere beschrijving leegmaken?",
          "WILT U WERKELIJK DEEL 2.2. NADERE BESCHRIJVING LEEGMAKEN?"},
         // The heading 9 the opening adds above the tail is not one of them.
         {"23/01", "23/9 "},
         "Deel 2.2 wissen",
         "23//1"},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.name);
        delete_doc d;
        xbase::table& t = *d.f.doc;
        const auto before = document_snapshot(t);
        const auto before_keys = keys(t);
        d.go(c.key, c.line);
        ASSERT_FALSE(t.eof());
        ui::scripted_prompter script;
        for (button b : c.answers)
            script.answer(b);
        ui::scoped_prompter installed(script);
        tarnok::tverw_context ctx{t, *d.f.loc, *d.f.journal, d.calc};
        EXPECT_EQ(tarnok::tverw(ctx, "yes"), c.result);
        std::vector<std::string> asked;
        for (const auto& q : script.questions)
            asked.push_back(q.text);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(script.answers_left(), 0u);
        EXPECT_EQ(here(t), c.after);

        std::vector<std::string> expected_keys;
        for (const std::string& k : before_keys) {
            bool gone = false;
            for (const std::string& g : c.gone)
                gone = gone || k.starts_with(g);
            if (!gone) expected_keys.push_back(k);
        }
        EXPECT_EQ(keys(t), expected_keys);
        if (std::string(c.caption).empty()) {
            EXPECT_TRUE(document_snapshot(t) == before);
            continue;
        }
        EXPECT_EQ(d.f.journal->caption(d.f.journal->undonummer), c.caption);
        d.f.journal->maakongedaan();
        EXPECT_TRUE(document_snapshot(t) == before) << "undo";
    }
}

TEST(tverw_test, silently_it_asks_nothing_and_records_into_the_callers_step)
{
    delete_doc d;
    xbase::table& t = *d.f.doc;
    d.f.journal->nieuw("Plakken");
    d.go("2301002000", 0);
    ui::scripted_prompter script;
    ui::scoped_prompter installed(script);
    tarnok::tverw_context ctx{t, *d.f.loc, *d.f.journal, d.calc};
    ASSERT_TRUE(tarnok::tverw(ctx, "no"));
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(d.f.steps(), (std::vector<std::string>{"Plakken: WISPOST"}));
    for (const std::string& k : keys(t))
        EXPECT_FALSE(k.starts_with("23/010020")) << k;
}

} // namespace
