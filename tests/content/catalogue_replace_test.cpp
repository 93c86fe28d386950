// An item's main code replaced through the tree picker, and a text group rewritten from
// the catalogue, each one undo step.
#include "../general_bestek_file.h"
#include "administered_content.h"

#include "app/procedures/questions.h"
#include "document/row_editor_text.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"
#include "window/editor/line_rows.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

// Starts each test on a freshly inserted item. The setup is a static function taking the fixture,
// so the table of refusals can repeat it on a new document for each case.
class catalogue_replace : public ::testing::Test
{
protected:
    void SetUp() override { on_the_item(f); }
    // Item 220010 of main code 711010 inserted, the caret on its first text row.
    static void on_the_item(content_fixture& g)
    {
        // Replaces the recording window's default "XX", which asks for the catalogue's first
        // contents. With an empty choice the item gets its head rows and filler row, but no
        // deficode rows.
        g.window_face.chosen = "";
        g.bestek->insertbestekspost("220010", "711010", "");
        // Drops the insertion's own step, so that steps() later shows just what the tested call
        // recorded.
        g.journal->reset();
        // The key is part "23" followed by indicatief "22001000". It finds the head row with
        // regelnr 0, and the skip moves on to regelnr 1.
        g.go("2322001000");
        g.doc->skip();
    }
    content_fixture f;
    // Declared before the scope that takes it by reference; members are destroyed in reverse
    // order, so it outlives that scope.
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_F(catalogue_replace, a_new_main_code_rebuilds_the_item_and_undoes)
{
    const auto before = document_snapshot(*f.doc);
    f.window_face.picked = "721010  Aanbrengen van proefbestrating";
    f.bestek->vervanghoofdcode();
    // The third text row of 711010 must disappear, since 721010 has a title and one text row.
    // Content 01 at position 12 is also laid, although the item was inserted with an empty choice.
    EXPECT_EQ(f.part23(), content_fixture::part23_with(
                              {"22001000 0 00 0 Aanbrengen van proefbestrating",
                               "22001000 1 00 0 Aanbrengen van bestrating van betonelementen.",
                               "22001012 1 01 0 elementen 210 x 105 x 80 mm in keperverband",
                               "220010ZZ 99  0 "}));
    EXPECT_EQ(f.doc->get("regelnr").as_number(), 1); // the item's first text row
    EXPECT_EQ(f.steps(), (rows{"Vervang hoofdcode bij 220010: DIVERSE"}));
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);
}

TEST_F(catalogue_replace, cancelled_same_code_provisional_sum_and_refusals_change_nothing)
{
    using made = std::function<void(content_fixture&)>;
    struct refusal_case
    {
        const char* reason;
        const char* picked;
        // Empty when no message is checked; otherwise the exact text of the question, which is
        // answered with OK.
        const char* said;
        // How the document came to refuse a change; none: the new bestek as it is.
        made document;
    };
    // An empty function, which the loop tests before calling.
    const made as_is;
    const refusal_case cases[] = {
        {"cancelled", "", "", as_is},
        {"the same main code", "711010  Ontgraven van proefgrond", "", as_is},
        {"a provisional sum outside 95", "610501  Stelpost",
         "Het bestekspostnummer van een stelpost moet met \"95\" beginnen.", as_is},
        {"a definitive administration", "721010  Bestraten", "",
         [](content_fixture& g) { ASSERT_TRUE(administered(g, 2)); }},
        {"the general bestek file, protected by the start", "721010  Bestraten", "",
         [](content_fixture& g) {
             QTemporaryDir folder;
             ASSERT_TRUE(opened_from_folder(*g.loc, *g.doc, folder.path().toStdString()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new document for each case, because an administration or protection laid by one case
        // would otherwise refuse the next one too.
        content_fixture g;
        on_the_item(g);
        if (c.document) c.document(g);
        g.journal->reset();
        // Taken after the case has prepared its document, so the comparison covers
        // vervanghoofdcode alone.
        const auto before = document_snapshot(*g.doc);
        g.window_face.picked = c.picked;
        if (*c.said) prompts.answer(ui::button::ok);
        g.bestek->vervanghoofdcode();
        EXPECT_EQ(document_snapshot(*g.doc), before);
        EXPECT_TRUE(g.steps().empty());
        if (*c.said) {
            ASSERT_FALSE(prompts.questions.empty());
            // The prompter is shared by all cases and keeps earlier questions, so the last one is
            // compared.
            EXPECT_EQ(prompts.questions.back().text, c.said);
            EXPECT_EQ(prompts.questions.back().title, "Toevoegen");
        }
    }
}

TEST_F(catalogue_replace, a_text_group_is_rewritten_from_the_catalogue)
{
    // The user changed the text and added a line with Enter at the end of its last one.
    const long first = f.doc->recno();
    tarnok::document::store_row_text(*f.doc, first, "Eigen tekst");
    f.doc->skip();
    ASSERT_EQ(f.doc->get("regelnr").as_number(), 2);
    tarnok::line_rows::regelinvoegen(*f.doc, 2, false);
    f.doc->skip();
    ASSERT_EQ(f.doc->get("regelnr").as_number(), 3);
    // This third text row is one more than the two the catalogue has for 711010, so the rewrite
    // must remove a row as well as restore the changed text.
    tarnok::document::store_row_text(*f.doc, f.doc->recno(), "Extra");
    f.doc->go(first);
    const auto before = document_snapshot(*f.doc);
    f.bestek->overschrijfmetcatalogustekst();
    EXPECT_EQ(
        f.part23(),
        content_fixture::part23_with(
            {"22001000 0 00 0 Ontgraven van proefgrond",
             "22001000 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}.",
             "22001000 2 00 0 Verrekening naar het profiel van ontgraving.", "220010ZZ 99  0 "}));
    EXPECT_EQ(f.steps(), (rows{"Overschrijf hoofdtekst 220010: DIVERSE"}));
    EXPECT_EQ(f.window_face.selections_cleared, 1);
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);
}

// Here the item stands under the nine-character key 220010100 instead of 22001000, so rows
// rewritten under an eight-character key would show up in the list.
TEST(catalogue_replace_notice, a_notice_rewrites_under_the_rows_own_key)
{
    content_fixture f(received_notice);
    f.window_face.chosen = "";
    f.bestek->insertbestekspost("220010", "711010", "");
    f.go("23220010100");
    f.doc->skip();
    f.bestek->overschrijfmetcatalogustekst();
    rows keys;
    for (const std::string& r : f.part23())
        keys.push_back(r.substr(0, 11));
    EXPECT_EQ(keys, (rows{" 0  0 ", " 1  0 Deel ", "220010100 0", "220010100 1", "220010100 2",
                          "2200101ZZ 9"}));
}

} // namespace
