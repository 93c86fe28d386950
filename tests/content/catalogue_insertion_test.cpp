// Items and deficodes inserted from the sample catalogue: the main code's text, the
// settlement code and unit rules, the default deficodes, own-text and fill-in deficodes,
// free items, refusals and the caller's undo step.
#include "../general_bestek_file.h"
#include "administered_content.h"
#include "app/procedures/questions.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

// Runs each test on a fresh document `f`, with scripted answers in place of dialogs. `insert`
// performs the whole journalled command, while tests that need no step of their own call
// `f.bestek` directly. `prompts` is declared before `installed`, which refers to it and is
// therefore destroyed first.
class catalogue_insertion : public ::testing::Test
{
protected:
    // Opens the caller's step as the new-item command does, and inserts.
    bool insert(const std::string& item, const std::string& code, const std::string& text = {})
    {
        f.journal->nieuw("Bestekspost " + item + " toevoegen");
        f.journal->nieuweactie("NIEUWPOST", "23", item);
        // The result is held back so that the step is closed on failure too. The action recorded
        // before it carries the part "23" and the item number, not the catalogue code.
        const bool done = f.bestek->insertbestekspost(item, code, text);
        f.journal->nieuwafsluiten();
        return done;
    }
    // Key, line, content, settlement code, unit and kind of the item's rows.
    rows codes(const std::string& item)
    {
        rows out;
        // The scan moves the record pointer through the whole table; the guard puts it back, so a
        // test can call this between its own reads of the current row.
        xbase::position_guard keep(*f.doc);
        for (f.doc->go_top(); !f.doc->eof(); f.doc->skip())
            if (f.doc->get("indicatief").as_string().starts_with(item))
                out.push_back(text::rtrim(f.doc->get("indicatief").as_string()) + " " +
                              content_fixture::number(f.doc->get("regelnr").as_number()) + " " +
                              text::rtrim(f.doc->get("defi_inh").as_string()) + " " +
                              text::rtrim(f.doc->get("code_hvh").as_string()) + " " +
                              text::rtrim(f.doc->get("eenheid").as_string()) + " " +
                              text::rtrim(f.doc->get("aard_regel").as_string()));
        return out;
    }
    content_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_F(catalogue_insertion, an_item_takes_its_text_and_the_first_deficodes_and_undoes)
{
    const auto before = document_snapshot(*f.doc);
    ASSERT_TRUE(insert("220010", "711010"));
    EXPECT_EQ(f.part23(), content_fixture::part23_with({
                              "22001000 0 00 0 Ontgraven van proefgrond",
                              "22001000 1 00 0 Ontgraven van grond in den droge, volgens "
                              "tekening {.....}.",
                              "22001000 2 00 0 Verrekening naar het profiel van ontgraving.",
                              "22001010 1 01 0 grondsoort: klei",
                              "22001020 1 01 0 ontgraven grond in depot zetten binnen het werk",
                              "220010ZZ 99  0 ",
                          }));
    // The settlement code stands on the rows up to the first text line.
    EXPECT_EQ(codes("220010"),
              (rows{"22001000 0 00 V m3 0", "22001000 1 00 V m3 0", "22001000 2 00   0",
                    "22001010 1 01   0", "22001020 1 01   0", "220010ZZ 99    "}));
    EXPECT_EQ(f.window_face.chosen, "XX");
    EXPECT_TRUE(f.host.ischanged());
    const auto after = document_snapshot(*f.doc);
    // Both directions are compared as whole-table snapshots: undo must restore the state before
    // the insertion, and redo must bring back every row, the filler included, without consulting
    // the catalogue choice again in a way that alters the result.
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);
    f.journal->opnieuw();
    EXPECT_EQ(document_snapshot(*f.doc), after);
}

// The window's `chosen` string decides first: "XX" means no choice was made and leaves it to the
// `first_deficodes` setting, an empty string means none even with the setting on, and anything
// else is read as groups of position and content. "10022002" thus gives content 02 at position 10
// and content 02 at position 20.
TEST_F(catalogue_insertion, the_default_deficodes_follow_the_explorers_choice_and_the_setting)
{
    struct choice_case
    {
        const char* reason;
        const char* chosen;
        bool first;
        rows deficodes;
    };
    const choice_case cases[] = {
        {"no choice, first contents", "XX", true, {"22001010 1 01", "22001020 1 01"}},
        {"no choice, setting off", "XX", false, {}},
        {"no deficodes at all", "", true, {}},
        {"explicit groups", "10022002", true, {"22001010 1 02", "22001020 1 02"}},
    };
    for (const auto& c : cases) {
        // A new document for each case, since the same item number goes in every time and the
        // insertion changes `chosen`.
        content_fixture g;
        g.window_face.chosen = c.chosen;
        g.window_face.first_deficodes = c.first;
        ASSERT_TRUE(g.bestek->insertbestekspost("220010", "711010", ""));
        rows deficodes;
        for (const std::string& r : g.part23())
            if (r.starts_with("22001010") || r.starts_with("22001020"))
                deficodes.push_back(r.substr(0, 13));
        EXPECT_EQ(deficodes, c.deficodes) << c.reason;
        // A choice holds for one insertion only: afterwards it is back at "XX", whether it was
        // explicit, empty or absent.
        EXPECT_EQ(g.window_face.chosen, "XX") << c.reason;
    }
}

// Every case inserts the same code, 711010, which is counted in m3, so a different unit on the
// head row comes from the item number or the document kind and not from the catalogue.
TEST_F(catalogue_insertion, settlement_code_and_unit_by_item_and_document_kind)
{
    // Only another party's package writes agreements and notices; the program reads them.
    const auto open_notice_2015 = [] {
        return exchange_file("raw.nvi.ro", "raw.contractinfo.orig", "<dl2.compleet.nvi.ro/>");
    };
    struct code_case
    {
        const char* reason;
        const char* item;
        // The two fields are joined by a space that stays when the unit is empty, hence "N " for
        // the one-off costs.
        const char* head; // settlement code and unit of the head row
        // The client's exchange file of the document, a notice's (`notice`) or another's;
        // none: a new 2015 bestek.
        std::function<std::string()> received{};
        bool notice = false;
    };
    const code_case cases[] = {
        {"follow-up item", "220011", "I m3"},
        {"follow-up tail item", "950011", "I EUR"},
        {"provisional sum", "950010", "V EUR"},
        {"one-off costs, not open", "910010", "N "},
        {"contributions", "960010", "N EUR"},
        {"tail item, open agreement", "930010", "O EUR", open_agreement_2010_file},
        {"agreement from 2015", "220010", "F m3", framework_agreement_file},
        {"open notice from 2015", "220010", "F m3", open_notice_2015, true},
        {"open agreement before 2015", "220010", "O m3", open_agreement_2010_file},
        {"the default setting", "220010", "N m3"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<content_fixture> made =
            c.received ? received(c.received(), c.notice) : std::make_unique<content_fixture>();
        content_fixture& g = *made;
        // With "N" as the default, the codes I, V, O and F can only come from a rule that
        // overrides the setting; the last case shows the default itself coming through.
        g.window_face.default_code = "N";
        g.window_face.chosen = "";
        ASSERT_TRUE(g.bestek->insertbestekspost(c.item, "711010", "")) << c.reason;
        g.go(std::string("23") + c.item);
        EXPECT_EQ(text::rtrim(g.doc->get("code_hvh").as_string()) + " " +
                      text::rtrim(g.doc->get("eenheid").as_string()),
                  c.head)
            << c.reason;
    }
}

TEST_F(catalogue_insertion, fill_in_and_own_text_deficodes)
{
    f.item("220020", "721010");
    // Content 09 is the fill-in text. The next call takes content 02 of another code but passes
    // "99" as its last argument, and its row is also stored at position 10 as content 09 with kind
    // 9, so two rows share the same key and line.
    ASSERT_TRUE(f.bestek->addfromcatalogus("711010", "10", "09", "220020"));
    ASSERT_TRUE(f.bestek->addfromcatalogus("711020", "10", "02", "220020", "", "99"));
    EXPECT_EQ(codes("220020"), (rows{"22002000 0 00 V m2 0", "22002000 1 00 V m2 0",
                                     "22002010 1 09   9", "22002010 1 09   9", "220020ZZ 99    "}));
    f.go("2322002010");
    rows texts;
    // `go` lands on the first row of the key and the loop relies on the rows being in key order:
    // it ends at the filler 220020ZZ. The rows carry the item's own main code 721010, although
    // their texts were taken from 711010 and 711020.
    for (; !f.doc->eof() && f.doc->get("indicatief").as_string() == "22002010"; f.doc->skip()) {
        texts.push_back(f.doc->get("tekstrtf").as_string());
        EXPECT_EQ(f.doc->get("hoofdcode").as_string().substr(0, 6), "721010");
    }
    EXPECT_EQ(texts, (rows{"{.....", "zand volgens {.....}"}));
    // A content the catalogue lacks writes nothing.
    EXPECT_TRUE(f.bestek->addfromcatalogus("711010", "20", "07", "220020"));
    EXPECT_EQ(codes("220020").size(), 5u);
}

TEST_F(catalogue_insertion, free_items_take_the_users_text_and_deficode_lines_after_it)
{
    // A code ending in 99 is free. The words "Vrije hoofdcode" are cut from the front of the given
    // text and the space after them stays, which is why the stored text begins with one.
    ASSERT_TRUE(insert("220030", "711099", "Vrije hoofdcode Eigen werk"));
    f.go("2322003000");
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(), " Eigen werk");
    ASSERT_TRUE(f.bestek->addfromcatalogus("711010", "10", "01", "220030"));
    EXPECT_EQ(codes("220030"), (rows{"22003000 0 00 V  9", "22003000 1 00 V  9",
                                     "22003000 2 00   9", "220030ZZ 99    "}));
    rows item;
    for (const std::string& r : f.part23())
        if (r.starts_with("22003000")) item.push_back(r);
    ASSERT_EQ(item.size(), 3u);
    EXPECT_EQ(item[2], "22003000 2 00 0 grondsoort: klei");
}

TEST_F(catalogue_insertion, a_code_neither_in_the_catalogue_nor_free_undoes_the_callers_step)
{
    const auto before = document_snapshot(*f.doc);
    // An earlier, closed step that must survive. It records an action but writes no row, so the
    // snapshot taken before it still holds.
    f.journal->nieuw("Eerdere stap");
    f.journal->nieuweactie("NIEUWPOST", "23", "220050");
    f.journal->nieuwafsluiten();
    // The failing insertion takes back the step that `insert` opened around it; closing the step
    // afterwards must not leave an empty one behind or touch the earlier one.
    insert("220060", "123456");
    EXPECT_EQ(document_snapshot(*f.doc), before);
    EXPECT_EQ(f.steps(), (rows{"Eerdere stap: NIEUWPOST"}));
    // Without a step of its caller nothing else is taken back.
    EXPECT_FALSE(f.bestek->addfromcatalogus("123456", "00", "00", "220060"));
    EXPECT_EQ(f.steps(), (rows{"Eerdere stap: NIEUWPOST"}));
}

TEST_F(catalogue_insertion, refusals_change_nothing)
{
    // The general bestek file opens protected: nothing goes in.
    {
        QTemporaryDir folder;
        content_fixture general;
        const auto before = document_snapshot(*general.doc);
        ASSERT_TRUE(opened_from_folder(*general.loc, *general.doc, folder.path().toStdString()));
        EXPECT_FALSE(general.bestek->addfromcatalogus("711010", "00", "00", "220010"));
        EXPECT_EQ(document_snapshot(*general.doc), before);
        EXPECT_TRUE(general.steps().empty());
    }
    // A definitive administration: only the window's variation entry adds an item.
    ASSERT_TRUE(administered(f, 2));
    // Taken once the administration is in place, so that only the refused insertion is measured.
    const auto before = document_snapshot(*f.doc);
    EXPECT_FALSE(f.bestek->addfromcatalogus("711010", "00", "00", "220010"));
    EXPECT_EQ(document_snapshot(*f.doc), before);
    EXPECT_TRUE(f.steps().empty());
    // The same document now accepts an item, because the window says it is entering a variation;
    // the new row is marked with "*" in `versie_rb`.
    f.window_face.administration.bestekswijziging = true;
    EXPECT_TRUE(f.bestek->addfromcatalogus("711099", "00", "00", "220010", "Wijziging"));
    f.go("2322001000");
    EXPECT_EQ(f.doc->get("versie_rb").as_string(), "*");
}

// Item 930010 is a tail item and gets EUR as its unit, although 711010 itself is counted in m3.
// The refusal therefore depends on the unit the item would receive, and on both the kind and the
// year of the document.
TEST_F(catalogue_insertion, euro_items_are_refused_in_agreements_and_call_off_orders_from_2015)
{
    struct euro_case
    {
        const char* reason;
        std::string received; // the client's file read in; empty: a bestek of 2015
        bool refused;
    };
    const euro_case cases[] = {
        {"agreement", framework_agreement_file(), true},
        {"call-off order", call_off_order_file(), true},
        {"agreement before 2015", open_agreement_2010_file(), false},
        {"bestek", {}, false},
    };
    for (const auto& c : cases) {
        const auto made =
            c.received.empty() ? std::make_unique<content_fixture>() : received(c.received);
        content_fixture& g = *made;
        // A prompter for each case, so the count of questions starts at zero; an answer is queued
        // only where the refusal message is due.
        ui::scripted_prompter asked;
        ui::scoped_prompter on{asked};
        if (c.refused) asked.answer(ui::button::ok);
        const auto before = document_snapshot(*g.doc);
        EXPECT_EQ(g.bestek->insertbestekspost("930010", "711010", ""), !c.refused) << c.reason;
        if (!c.refused) continue;
        EXPECT_EQ(document_snapshot(*g.doc), before) << c.reason;
        EXPECT_TRUE(g.steps().empty());
        ASSERT_EQ(asked.questions.size(), 1u) << c.reason;
        EXPECT_EQ(asked.questions[0].text,
                  "Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht");
        EXPECT_EQ(asked.questions[0].title, "Eenheid wijzigen");
    }
}

TEST_F(catalogue_insertion, a_notice_marks_new_rows_and_keeps_a_given_flag)
{
    content_fixture g(received_notice);
    g.window_face.chosen = "";
    ASSERT_TRUE(g.bestek->insertbestekspost("220010", "711010", ""));
    // The item is given with seven characters: the last one is the flag that a notice keeps
    // between item number and position.
    ASSERT_TRUE(g.bestek->addfromcatalogus("711010", "10", "01", "2200101"));
    rows keys;
    // Nine characters hold the longer key: "220010110" is item 220010, flag 1, position 10. The
    // first two entries are rows of the notice itself with an empty key, so the cut runs on into
    // their line number and text.
    for (const std::string& r : g.part23())
        keys.push_back(r.substr(0, 9));
    EXPECT_EQ(keys, (rows{" 0  0 ", " 1  0 Dee", "220010100", "220010100", "220010100",
                          "220010110", "2200101ZZ"}));
}

TEST(catalogue_insertion_2005, old_documents_get_their_text_made_rich)
{
    content_fixture f(received_2005_bestek);
    ASSERT_EQ(f.loc->s_versie, 2005);
    f.window_face.chosen = "";
    ASSERT_TRUE(f.bestek->insertbestekspost("220010", "711010", ""));
    f.go("2322001000");
    f.doc->skip();
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(),
              "Ontgraven van grond in den droge, volgens tekening {.....}.");
    EXPECT_EQ(text::rtrim(f.doc->get("maxvrij").as_string()), "5");
    EXPECT_EQ(f.doc->get("tekst").as_string().find_first_not_of(' '), std::string::npos);
}

} // namespace

namespace {

// An insertion rebuilds the filler rows of its own item only; the whole rebuild after it
// changes nothing, also beside items that were there before.
TEST_F(catalogue_insertion, the_item_s_own_filler_rows_are_those_of_a_whole_rebuild)
{
    // 220015 goes in last but sorts between the other two, so its filler has to be placed with
    // neighbours on both sides.
    for (const auto& [item, code] : std::vector<std::pair<std::string, std::string>>{
             {"220010", "711010"}, {"220020", "711010"}, {"220015", "711010"}}) {
        ASSERT_TRUE(insert(item, code)) << item;
        const auto after = document_snapshot(*f.doc);
        // Rebuilds the fillers of the whole document; an equal snapshot means the insertion had
        // left none missing, doubled or misplaced.
        f.bestek->legeregelsinvoegen();
        EXPECT_EQ(document_snapshot(*f.doc), after) << item;
    }
    EXPECT_EQ(codes("220015").back().substr(0, 8), "220015ZZ");
}

} // namespace
