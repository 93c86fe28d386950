// Deficode choices of items: shown from the sample catalogue, chosen, hidden and folded.
#include "administered_content.h"
#include "received_content.h"

#include <gtest/gtest.h>

namespace {

using rows = std::vector<std::string>;

rows operator+(rows a, const rows& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Item 220010 as the explorer inserts catalogue code 711010 with content 02 at position
// 10: its head rows, the chosen content and the filler row.
const rows item_hidden{
    "22001000 0 00 0 Ontgraven van proefgrond",
    "22001000 1 00 0 Ontgraven van grond in den droge, volgens tekening {.....}.",
    "22001000 2 00 0 Verrekening naar het profiel van ontgraving.",
    "22001010 1 02 0 grondsoort: zand",
    "220010ZZ 99  0 ",
};

const rows item_shown{
    "22001000 0 00 1 Ontgraven van proefgrond",
    "22001000 1 00 1 Ontgraven van grond in den droge, volgens tekening {.....}.",
    "22001000 2 00 1 Verrekening naar het profiel van ontgraving.",
    "22001010 1 01 2 grondsoort: klei",
    "22001010 1 02 1 grondsoort: zand",
    "22001010 1 09 2 {.....",
    "22001020 1 01 2 ontgraven grond in depot zetten binnen het werk",
    "22001020 1 02 2 ontgraven grond afvoeren; de grond wordt eigendom van de aannemer",
    "22001020 1 09 2 {.....",
    "220010ZZ 99  0 ",
};

class deficodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.item("220010", "711010", "1002");
        f.go("2322001000");
    }
    content_fixture f;
};

TEST_F(deficodes, shown_twice_offers_every_content_once_beside_the_chosen_one)
{
    f.bestek->adddeficodes(true);
    EXPECT_EQ(f.part23(), content_fixture::part23_with(item_shown));
    f.bestek->adddeficodes(true);
    EXPECT_EQ(f.part23(), content_fixture::part23_with(item_shown));
    EXPECT_GE(f.window_face.paints, 1);
    // The offered rows carry the catalogue row's kind and their own work package.
    f.go("2322001010");
    EXPECT_EQ(f.doc->get("wpakket").as_string().substr(0, 10), "7110101001");
}

TEST_F(deficodes, hidden_again_only_the_chosen_contents_stay)
{
    f.bestek->adddeficodes(true);
    f.go("2322001020");
    f.bestek->removedeficodes(true);
    EXPECT_EQ(f.part23(), content_fixture::part23_with(item_hidden));
    // The caret goes to the row after the item's head row.
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(),
              "Ontgraven van grond in den droge, volgens tekening {.....}.");
}

TEST_F(deficodes, choosing_an_offered_content_swaps_it_with_the_chosen_one_and_undoes)
{
    f.bestek->adddeficodes(true);
    const auto before = document_snapshot(*f.doc);
    f.go("2322001010");
    ASSERT_EQ(f.doc->get("defi_inh").as_string(), "01");
    f.bestek->selecteerdeficode();
    rows chosen = item_shown;
    chosen[3] = "22001010 1 01 1 grondsoort: klei";
    chosen[4] = "22001010 1 02 2 grondsoort: zand";
    chosen[5] = "22001010 1 09 2 {.....";
    EXPECT_EQ(f.part23(), content_fixture::part23_with(chosen));
    EXPECT_EQ(f.steps(), (rows{"Deficode selecteren: DIVERSE"}));
    const auto after = document_snapshot(*f.doc);
    f.journal->maakongedaan();
    EXPECT_EQ(document_snapshot(*f.doc), before);
    f.journal->opnieuw();
    EXPECT_EQ(document_snapshot(*f.doc), after);
}

TEST_F(deficodes, nothing_is_chosen_under_a_definitive_administration)
{
    f.bestek->adddeficodes(true);
    ASSERT_TRUE(administered(f, 2));
    f.go("2322001010");
    f.bestek->selecteerdeficode();
    EXPECT_EQ(f.part23(), content_fixture::part23_with(item_shown));
    EXPECT_TRUE(f.steps().empty());
}

TEST_F(deficodes, folding_shows_and_hides_the_current_item)
{
    f.item("220020", "721010");
    f.go("2322001000");
    f.bestek->postklappen();
    // The other item's two head rows and filler row stay hidden.
    const rows other{"22002000 0 00 0 Aanbrengen van proefbestrating",
                     "22002000 1 00 0 Aanbrengen van bestrating van betonelementen.",
                     "220020ZZ 99  0 "};
    EXPECT_EQ(f.part23(), content_fixture::part23_with(item_shown + other));
    f.go("2322001010");
    f.bestek->postklappen();
    EXPECT_EQ(f.part23(), content_fixture::part23_with(item_hidden + other));
}

TEST_F(deficodes, all_items_each_block_closed_by_its_free_content)
{
    f.item("220020", "721010");
    f.item("220030", "999999");
    // The user stands on a chapter of the provisions.
    ASSERT_TRUE(f.bestek->insertbepaling("01", "Algemeen"));
    const long outside = f.doc->recno();
    f.bestek->adddeficodes();
    // Position 12 ends with 99, position 10 with 09; a free item, whose main code the
    // catalogue lacks, only marks its rows. The tail headings are no items.
    EXPECT_EQ(f.part23(),
              content_fixture::part23_with(
                  item_shown +
                  rows{"22002000 0 00 1 Aanbrengen van proefbestrating",
                       "22002000 1 00 1 Aanbrengen van bestrating van betonelementen.",
                       "22002012 1 01 2 elementen 210 x 105 x 80 mm in keperverband",
                       "22002012 1 02 2 elementen 210 x 105 x 80 mm in halfsteensverband",
                       "22002012 1 99 2 {.....", "220020ZZ 99  0 ", "22003000 0 00 1 Eigen tekst",
                       "22003000 1 00 1 Eigen tekst", "220030ZZ 99  0 "}));
    EXPECT_EQ(f.doc->recno(), outside);
    f.bestek->removedeficodes();
    EXPECT_EQ(f.doc->recno(), outside);
    EXPECT_EQ(f.part23().size(), content_fixture::part23_with(item_hidden).size() + 6);
}

TEST_F(deficodes, instructions_are_offered_when_the_document_shows_them)
{
    f.loc->showaanwijzing = true;
    f.bestek->adddeficodes(true);
    const rows all = f.part23();
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "22001010 1.01 0- 2 Kies de grondsoort volgens het grondonderzoek."),
              all.end());
}

TEST(deficodes_2005, old_documents_get_plain_text_made_rich_with_its_fill_in_length)
{
    content_fixture f(received_2005_bestek);
    ASSERT_EQ(f.loc->s_versie, 2005);
    f.item("220010", "711010", "1002");
    f.go("2322001000");
    f.bestek->adddeficodes(true);
    f.go("2322001010");
    while (f.doc->get("defi_inh").as_string() != "09")
        f.doc->skip();
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(), "{.....");
    EXPECT_EQ(f.doc->get("tekst").as_string().find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(text::rtrim(f.doc->get("maxvrij").as_string()), "99");
    f.go("2322001010");
    // A short catalogue text ended with a carriage return, dropped again by the rich text.
    EXPECT_EQ(f.doc->get("tekstrtf").as_string(), "grondsoort: klei");
}

TEST_F(deficodes, the_explorer_opens_on_the_deficodes_of_the_current_row)
{
    f.go("2322001010");
    f.bestek->showdeficodes();
    EXPECT_EQ(f.window_face.explorers, rows{"Deficodes,711010,10,02,220010"});
    // Not editable here: nothing; under the administration, or on a free main code or a
    // row outside part 23: the explorer plainly.
    f.window_face.explorers.clear();
    f.window_face.editable = false;
    f.bestek->showdeficodes();
    EXPECT_TRUE(f.window_face.explorers.empty());
    f.window_face.editable = true;
    f.item("220020", "711099");
    f.go("2322002000");
    f.bestek->showdeficodes();
    EXPECT_EQ(f.window_face.explorers, rows{""});
    ASSERT_TRUE(administered(f, 2));
    f.go("2322001010");
    f.bestek->showdeficodes();
    EXPECT_EQ(f.window_face.explorers, (rows{"", ""}));
}

} // namespace
