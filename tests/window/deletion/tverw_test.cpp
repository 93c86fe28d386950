// The delete procedure on a document the test builds: for each kind of row the questions
// asked (answered by the script), the rows left, the undo step and the row the document
// stands on afterwards; then one undo brings every row back.
#include "journal/journal_fixture.h"
#include "platform/ui/scripted_prompter.h"
#include "platform/xbase/guard.h"
#include "window/deletion/tverw.h"
#include "window/journal/row_image.h"

#include <gtest/gtest.h>

#include <algorithm>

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

struct delete_doc
{
    delete_doc()
    {
        f.loc->jaarversie = 2010;
        auto row = [this](const char* part, const char* ind, int line, const char* text = "",
                          double defisel = 0) {
            f.add({{"bestekdeel", part},
                   {"indicatief", ind},
                   {"regelnr", line},
                   {"tekst", text},
                   {"tekstrtf", text},
                   {"defisel", defisel}});
        };
        row("05", "", 0);
        row("05", "", 1, "- Vrije ged. voor bestek");
        row("05", "01000000", 0);
        row("05", "01000000", 1, "Paragraaf een");
        row("05", "02000000", 0);
        row("05", "02000000", 1, "Paragraaf twee");
        row("10", "", 1, "Deel 0");
        row("10", "03000000", 0);
        row("10", "03000000", 1, "Standaard");
        row("10", "08000000", 0);
        row("10", "08000000", 1, "Eigen paragraaf");
        row("23", "", 1, "Deel 2.2");
        row("23", "01    00", 0, "Grondwerk");
        row("23", "01    00", 1, "Grondwerk");
        row("23", "01001000", 0, "Ontgraven");
        row("23", "01001000", 1, "Ontgraven");
        row("23", "01001001", 1, "Deficode", 1);
        row("23", "01001002", 1, "Deficode twee");
        row("23", "01001100", 0, "Sub");
        row("23", "01001100", 1, "Sub");
        row("23", "01002000", 0, "Aanvullen");
        row("23", "01002000", 1, "Aanvullen");
        row("23", "91    00", 0, "Staart");
        row("23", "91    00", 1, "Staart");
        row("23", "91001000", 0, "Bijkomend");
        row("23", "929990  ", 0, "Risico");
        row("30", "", 1, "Deel 3");
        row("30", "01010100", 0);
        row("30", "01010100", 1, "Eerste artikel");
        row("30", "01020300", 0);
        row("30", "01020301", 1, "Lid een");
        row("30", "01020302", 1, "Lid twee");
        row("40", "01", 1, "Inschrijving");
        row("48", "01000000", 1, "Document");
        row("48", "01010000", 1, "Paragraaf");
    }
    void go(const std::string& key, int line)
    {
        f.go(key);
        while (!f.doc->eof() && f.doc->get("regelnr").as_number() != line)
            f.doc->skip();
    }
    journal_fixture f;
    // The delete of a priced item, whose amounts the engine takes off the totals, is tried
    // in a real window on a priced estimate.
    tarnok::no_calc calc;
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
         "23929990",
         0,
         {OK},
         false,
         {"Bestekspost 929990 kan niet worden verwijderd."},
         {},
         "",
         "23/929990/0"},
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
         "2301001002",
         1,
         {Y},
         true,
         {"Deficode inhoud 0 positie 0 verwijderen?"},
         {"23/01001002"},
         "Deficode 0 positie 0 wissen",
         "23/01001100/1"},
        {"a chosen deficode alternative is un-chosen",
         "2301001001",
         1,
         {Y},
         true,
         {"Deficode inhoud 0 positie 0 verwijderen?"},
         {},
         "Deficode 0 positie 0 wissen",
         "23/01001001/1"},
        {"an article",
         "3001020300",
         0,
         {Y},
         true,
         {"Artikel 01.02.03 verwijderen?"},
         {"30/010203"},
         "Bepaling 010203 wissen",
         "40/01/1"},
        {"a member",
         "3001020302",
         1,
         {Y},
         true,
         {"Lid 01.02.03.02 verwijderen?"},
         {"30/01020302"},
         "Bepaling 01020302 wissen",
         "40/01/1"},
        {"a free paragraph",
         "0502000000",
         1,
         {Y},
         true,
         {"Paragraaf 02 verwijderen?"},
         {"05/02"},
         "Paragraaf 02 wissen",
         "10//1"},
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
         "23//1"},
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
         {"Deel 2.2 leegmaken?", "WILT U WERKELIJK DEEL 2.2 LEEGMAKEN?"},
         {"23/01"},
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
