#include "platform/spell/checker.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class dutch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto files = spell::dutch_dictionary();
        ASSERT_TRUE(files) << "hunspell-nl is not installed";
        main = *files;
        user = fs::path(dir_.path().toStdString()) / "tarnok.dic";
    }
    QTemporaryDir dir_;
    spell::dictionary_files main;
    fs::path user;
};

TEST_F(dutch, checks_dutch_words)
{
    spell::checker c(main);
    ASSERT_TRUE(c.valid());
    struct row
    {
        const char* word;
        bool right;
    };
    for (const row& r : {row{"bestek", true}, row{"financiële", true}, row{"tweeëntwintig", true},
                         row{"werkzaamheden", true}, row{"Rotterdam", true}, row{"bestekk", false},
                         row{"financiele", false}, row{"wegenbouwxq", false}}) {
        EXPECT_EQ(c.check(r.word), r.right) << r.word;
    }
}

TEST_F(dutch, suggests_the_right_spelling)
{
    spell::checker c(main);
    struct row
    {
        const char* wrong;
        const char* right;
    };
    for (const row& r :
         {row{"financiele", "financiële"}, row{"bestekk", "bestek"}, row{"aanemer", "aannemer"}}) {
        const auto s = c.suggest(r.wrong);
        EXPECT_NE(std::find(s.begin(), s.end(), r.right), s.end()) << r.wrong;
    }
    EXPECT_TRUE(c.suggest("bestek").empty());
}

TEST_F(dutch, user_dictionary_is_made_kept_and_read)
{
    const char* own = "Tarnokpost";
    {
        spell::checker c(main, user);
        EXPECT_TRUE(fs::exists(user));
        EXPECT_FALSE(c.check(own));
        ASSERT_TRUE(c.add_to_user_dictionary(own));
        EXPECT_TRUE(c.check(own));
        EXPECT_TRUE(c.suggest(own).empty());
    }
    spell::checker again(main, user);
    EXPECT_TRUE(again.check(own));
    spell::checker without(main);
    EXPECT_FALSE(without.check(own));
    EXPECT_FALSE(without.add_to_user_dictionary(own));
}

TEST_F(dutch, ignore_all_lasts_for_the_checker)
{
    spell::checker c(main, user);
    c.ignore_all("raw2015x");
    EXPECT_TRUE(c.check("raw2015x"));
    spell::checker fresh(main, user);
    EXPECT_FALSE(fresh.check("raw2015x"));
}

TEST_F(dutch, options_pass_over_capitals_and_digits)
{
    spell::checker c(main);
    EXPECT_FALSE(c.check("QXZW"));
    EXPECT_FALSE(c.check("B25x"));
    c.options.ignore_all_caps = true;
    c.options.ignore_with_digits = true;
    EXPECT_TRUE(c.check("QXZW"));
    EXPECT_TRUE(c.check("B25x"));
    EXPECT_FALSE(c.check("bestekk"));
}

TEST(spell_checker, missing_dictionary_accepts_everything)
{
    spell::checker c({"/geen/nl.aff", "/geen/nl.dic"});
    EXPECT_FALSE(c.valid());
    EXPECT_TRUE(c.check("bestekk"));
    EXPECT_TRUE(c.suggest("bestekk").empty());
}

} // namespace
