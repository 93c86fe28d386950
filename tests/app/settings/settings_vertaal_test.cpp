/*
 * Tests the translation of Dutch interface texts through the table tarnoklng.dbf. A vertaal object
 * reads its language from the INI callback when it is built and opens the table; vertalen then
 * turns numbers into placeholders, looks the text up, and puts the numbers back. Without a match
 * the Dutch text comes back, and in collecting mode it is added to the table. The tests therefore
 * watch both the returned text and the record count on disk.
 */
#include "../../other_user.h"
#include "../../settings_store/settings_fixture.h"
#include "app/settings/vertaal.h"
#include "collected_translations.h"

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using tarnok::vertaal;
using xbase::value;

class vertaal_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        temp_folder_test::SetUp();
        // Six records, which the counts below rely on; the last has no translation at all. A
        // failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(collect_translations(
            root_, {{"Post 7 bestaat al.", "Item %1 already exists"},
                    {"Bestand openen...", "Open file", "Datei öffnen..."},
                    {"Naam:", "Name"},
                    {"Eerste regel\r\ntweede regel", "First line<br>second line"},
                    {"ARTIKEL 1.1 Lid 1 wijzigen", "Change article %1 clause %2"},
                    {"Alleen Nederlands"}}));
    }
    std::function<std::string(std::string_view, std::string_view)> ini() const
    {
        return [this](std::string_view section, std::string_view key) {
            auto it = ini_.find(std::string(section) + "/" + std::string(key));
            return it == ini_.end() ? std::string() : it->second;
        };
    }
    // Opens the table anew, so the count is that of the file and not of an object still in use.
    long records() const { return xbase::table::open(root_ / "tarnoklng.dbf")->reccount(); }

    std::map<std::string, std::string> ini_;
};

TEST_F(vertaal_test, translates_with_placeholders_line_breaks_and_dutch_fallback)
{
    ini_ = {{"taal/taal", "EN-gb"}};
    vertaal v(root_, ini());
    EXPECT_EQ(v.taal, "engels");
    EXPECT_TRUE(v.open);
    EXPECT_FALSE(v.toevoegen);
    struct case_
    {
        const char* dutch;
        const char* expected;
    };
    // A number with a point is one placeholder: in ARTIKEL 7.2 Lid 3, 7.2 becomes %1 and 3 becomes
    // %2. Closing dots or a colon missing from the translation are added again, and both kinds of
    // line end find the same record.
    const std::vector<case_> cases = {
        {"Post 12.30 bestaat al.", "Item 12.30 already exists"},
        {"Bestand openen...", "Open file..."},
        {"Naam:", "Name:"},
        {"Eerste regel\r\ntweede regel", "First line\nsecond line"},
        {"Eerste regel\ntweede regel", "First line\nsecond line"},
        {"ARTIKEL 7.2 Lid 3 wijzigen", "Change article 7.2 clause 3"},
        {"Alleen Nederlands", "Alleen Nederlands"}, // empty translation
        {"Niet in de tabel", "Niet in de tabel"},   // no record
        {"Wijzig post", "Wijzig post"},             // keyword as the last word
        {"Post", "Post"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(v.vertalen(c.dutch), c.expected) << c.dutch;
    // Texts without a record were asked for, but collecting is off, so nothing was added.
    EXPECT_EQ(records(), 6);
}

TEST_F(vertaal_test, another_language_column_and_no_language_at_all)
{
    ini_ = {{"taal/taal", "de"}};
    // This translation has its own closing dots, and they must not be doubled.
    EXPECT_EQ(vertaal(root_, ini()).vertalen("Bestand openen..."), "Datei öffnen...");
    // Dutch needs no translation, so no language is set and the request to collect has no effect.
    ini_ = {{"taal/taal", "nl"}, {"taal/opbouwen", "1"}};
    vertaal none(root_, ini());
    EXPECT_TRUE(none.taal.empty());
    EXPECT_EQ(none.vertalen("Naam:"), "Naam:");
    EXPECT_EQ(records(), 6);

    fs::remove(root_ / "tarnoklng.dbf");
    ini_ = {{"taal/taal", "fr"}};
    // Without opbouwen a missing table is not made; the object stays closed and hands the Dutch
    // text back.
    vertaal missing(root_, ini());
    EXPECT_TRUE(missing.taal.empty());
    EXPECT_FALSE(missing.open);
    EXPECT_EQ(missing.vertalen("Naam:"), "Naam:");
}

TEST_F(vertaal_test, untranslated_texts_are_collected_once)
{
    ini_ = {{"taal/taal", "en"}, {"taal/opbouwen", "1"}};
    vertaal v(root_, ini());
    EXPECT_TRUE(v.toevoegen);
    const std::string longer(160, 'x');
    // Three rounds with two texts must add two records, not six: from the second round on the text
    // has to be found in the form it was stored in.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.vertalen("Post 4 verwijderen?\r\nZeker?"), "Post 4 verwijderen?\nZeker?");
        EXPECT_EQ(v.vertalen(longer), longer);
    }
    auto t = xbase::table::open(root_ / "tarnoklng.dbf");
    EXPECT_EQ(t->reccount(), 8);
    t->go(7);
    EXPECT_EQ(text::rtrim(t->get("tekst").as_string()), "Post %1 verwijderen?<br>Zeker?");
    // Cut to 150 of its 160 characters. The lookup has to cut in the same way, or each round would
    // add the text again.
    t->go(8);
    EXPECT_EQ(text::rtrim(t->get("tekst").as_string()), std::string(150, 'x'));

    // A table made when missing.
    fs::remove(root_ / "tarnoklng.dbf");
    // Collecting is still on, and that is what lets the missing table be made here.
    vertaal fresh(root_, ini());
    EXPECT_TRUE(fresh.open);
    fresh.vertalen("Nieuw");
    EXPECT_EQ(records(), 1);
}

} // namespace

namespace {

// The tag tarnoklng lives in tarnoklng.cdx like every other tag: made at the first open,
// found there by the next.
TEST_F(vertaal_test, the_tarnoklng_tag_lives_in_the_index_file)
{
    ini_ = {{"taal/taal", "en"}};
    {
        // The inner block ends the first object before the table is opened by hand, so the tag is
        // read from the file it left behind.
        vertaal v(root_, ini());
        EXPECT_EQ(v.vertalen("Naam:"), "Name:");
    }
    auto t = xbase::table::open(root_ / "tarnoklng.dbf");
    ASSERT_TRUE(t->has_tag("tarnoklng"));
    EXPECT_EQ(t->tags().front().key, "tekst");
    vertaal again(root_, ini());
    EXPECT_EQ(again.vertalen("Bestand openen..."), "Open file...");
}

} // namespace

namespace {

// Installed by root, the translations are the program folder's and no other user may
// write them: they still translate for that user.
TEST_F(vertaal_test, a_table_the_user_may_not_write_still_translates)
{
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root";
    ini_ = {{"taal/taal", "en"}};
    {
        vertaal made(root_, ini());
    } // its index file made, as the installation delivers it
    // Others may enter and list the folder but not create files in it, and the files below are
    // made readable only. This comes after the first open, which still had to write the index.
    fs::permissions(root_, fs::perms(0755));
    for (const auto& e : fs::directory_iterator(root_))
        fs::permissions(e.path(), fs::perms(0444), fs::perm_options::replace);
    const auto seen = other_user::run_as(65534, [&] {
        vertaal v(root_, ini());
        return v.vertalen("Naam:");
    });
    // No value means that the change of user failed, which is kept apart from a wrong translation.
    ASSERT_TRUE(seen.has_value()) << "the user id cannot be changed here";
    EXPECT_EQ(*seen, "Name:");
}

} // namespace
