// An item's main code replaced through the tree picker, and a text group rewritten from
// the catalogue, each one undo step.
#include "app/procedures/questions.h"
#include "document/row_editor_text.h"
#include "platform/ui/scripted_prompter.h"
#include "received_content.h"
#include "window/editor/line_rows.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

class catalogue_replace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.window_face.chosen = "";
        f.bestek->insertbestekspost("220010", "711010", "");
        f.journal->reset();
        f.go("2322001000");
        f.doc->skip();
    }
    content_fixture f;
    ui::scripted_prompter prompts;
    ui::scoped_prompter installed{prompts};
};

TEST_F(catalogue_replace, a_new_main_code_rebuilds_the_item_and_undoes)
{
    const auto before = document_snapshot(*f.doc);
    f.window_face.picked = "721010  Aanbrengen van proefbestrating";
    f.bestek->vervanghoofdcode();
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
    struct refusal_case
    {
        const char* reason;
        const char* picked;
        bool admin, readonly;
        const char* said;
    };
    const refusal_case cases[] = {
        {"cancelled", "", false, false, ""},
        {"the same main code", "711010  Ontgraven van proefgrond", false, false, ""},
        {"a provisional sum outside 95", "610501  Stelpost", false, false,
         "Het bestekspostnummer van een stelpost moet met \"95\" beginnen."},
        {"administration", "721010  Bestraten", true, false, ""},
        {"read-only", "721010  Bestraten", false, true, ""},
    };
    const auto before = document_snapshot(*f.doc);
    for (const auto& c : cases) {
        f.window_face.picked = c.picked;
        f.loc->s_admin = c.admin;
        f.loc->isreadonly = c.readonly;
        if (*c.said) prompts.answer(ui::button::ok);
        f.bestek->vervanghoofdcode();
        EXPECT_EQ(document_snapshot(*f.doc), before) << c.reason;
        EXPECT_TRUE(f.steps().empty()) << c.reason;
        if (*c.said) {
            ASSERT_FALSE(prompts.questions.empty());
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
