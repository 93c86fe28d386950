/*
 * Looks up print texts by item and language number in the table trans, which the lookup opens by
 * itself from the data folder. The fixture points the program's data folder at the test's own and
 * selects a different table first, so a lookup that fails to put the selection back is noticed.
 * The table trans is made by the test that needs it; the other test runs without it.
 */
#include "../datafolder_fixture.h"
#include "app/procedures/print_texts.h"
#include "platform/files/folders.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class print_texts : public datafolder_test::datafolder
{
protected:
    void SetUp() override
    {
        datafolder::SetUp();
        // Read before it is replaced: the setting outlives the test, and TearDown needs the old
        // value to put back.
        old_data_ = files::data_folder();
        files::set_data_folder(data_);
        make("other", "a C(2)", {{"x"}});
        session_.open(data_ / "other.dbf", "other");
    }
    void TearDown() override
    {
        files::set_data_folder(old_data_);
        datafolder::TearDown();
    }
    // Hand-made: trans.dbf is delivered into the data folder; the program only reads it.
    void make_trans()
    {
        // The blanks around Bestek are there on purpose: the text must come back trimmed.
        make("trans", "item C(30); trans_31 C(60); trans_44 C(60); trans_49 C(60)",
             {{"Titelblad", " Bestek ", "Specification", "Leistungsverzeichnis"},
              {"blad", "Blad", "Page", ""},
              {"deel", "Deel|Hoofdstuk", "", ""}});
        auto t = open("trans", true);
        // The key is in lower case, so Titelblad is found for both titelblad and TITELBLAD.
        t->add_tag({"item", "LOWER(item)"});
    }

    fs::path old_data_;
};

TEST_F(print_texts, missing_table_gives_the_not_found_mark)
{
    EXPECT_EQ(tarnok::vertaal(session_, "blad", 49), "*_*_*");
    // A failed lookup must not leave a half-opened table behind in the session.
    EXPECT_FALSE(session_.used("trans"));
    EXPECT_EQ(session_.selected_alias(), "other");
}

TEST_F(print_texts, language_column_else_dutch)
{
    make_trans();
    struct
    {
        const char* item;
        int language;
        const char* expected;
    } cases[] = {
        {"titelblad", 49, "Leistungsverzeichnis"},
        {"TITELBLAD", 44, "Specification"},
        {"titelblad", 31, "Bestek"},
        {"titelblad", 0, "Bestek"}, // no such column
        {"blad", 49, "Blad"},       // German column empty
        {"deel", 44, "Deel|Hoofdstuk"},
        {"onbekend", 31, "*_*_*"},
    };
    // The number picks the column, 44 giving trans_44. Where that column is missing or empty the
    // text of trans_31 is used, as for blad with 49, and an unknown item gives the mark.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item + std::string(" ") + std::to_string(c.language));
        EXPECT_EQ(tarnok::vertaal(session_, c.item, c.language), c.expected);
        EXPECT_EQ(session_.selected_alias(), "other");
    }
    // The table stays open for the next call, in order item and without filter.
    ASSERT_TRUE(session_.used("trans"));
    EXPECT_STRCASEEQ(session_.get("trans").order().c_str(), "item");
    // Hides all rows. The lookup can find blad only if it drops the filter before searching;
    // without a language it gives the Dutch text.
    session_.get("trans").set_filter([] { return false; });
    EXPECT_EQ(tarnok::vertaal(session_, "blad"), "Blad");
    EXPECT_FALSE(session_.get("trans").has_filter());
}

} // namespace
