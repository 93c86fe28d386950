#include "app/procedures/autocorrect.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using pairs = tarnok::autocorrect_pairs;

struct autocorrect_test : ::testing::Test
{
    QTemporaryDir dir;
    fs::path program = fs::path(dir.path().toStdString()) / "program";
    fs::path documents = fs::path(dir.path().toStdString()) / "documents";

    autocorrect_test()
    {
        fs::create_directories(program);
        fs::create_directories(documents / "ZPTarnok");
    }
    static void write(const fs::path& p, const std::string& bytes)
    {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// Files edited by hand or brought from elsewhere: lines the settings page never writes.
TEST_F(autocorrect_test, pairs_are_read_from_marked_lines)
{
    const std::string long_line = "#V#lang\t" + std::string(92, 'x') + std::string(50, 'y');
    write(program / "Tarnok.acl", "#V#adn\tand\r\n"
                                  "#V#adn and\r\n"              // a blank is no tab
                                  "zomaar een regel\r\n"        // no marker
                                  "#V#  tewel \t  te wel  \r\n" // trimmed of blanks
                                  "#V#caf\xe9\tcaf\xe9s\r\n"    // code page 1252
                                      + long_line + "\r\n" + "#V#laatste\tregel"); // no line end
    EXPECT_EQ(tarnok::read_autocorrect_file(program / "Tarnok.acl"),
              (pairs{{"adn", "and"},
                     {"tewel", "te wel"},
                     {"caf\u00e9", "caf\u00e9s"},
                     {"lang", std::string(92, 'x')},
                     {"laatste", "regel"}}));
}

TEST_F(autocorrect_test, the_tab_must_lie_within_the_first_100_characters)
{
    write(program / "Tarnok.acl", "#V#" + std::string(97, 'a') + "\tna\r\n");
    EXPECT_EQ(tarnok::autocorrectie(program, {}), (pairs{{"", ""}}));
}

TEST_F(autocorrect_test, the_documents_folder_goes_first_and_pairs_are_sorted)
{
    // Each file as the settings page writes it; the program folder's .act in that form too.
    ASSERT_TRUE(tarnok::write_autocorrect_file(program / "Tarnok.acl", {{"programma", "p"}}));
    ASSERT_TRUE(tarnok::write_autocorrect_file(program / "Tarnok.act", {{"standaard", "s"}}));
    EXPECT_EQ(tarnok::autocorrectie(program, documents), (pairs{{"programma", "p"}}));
    ASSERT_TRUE(tarnok::write_autocorrect_file(tarnok::autocorrect_target(program, documents),
                                               {{"zo", "zo"}, {"ab", "ba"}, {"mn", "nm"}}));
    EXPECT_EQ(tarnok::autocorrectie(program, documents),
              (pairs{{"ab", "ba"}, {"mn", "nm"}, {"zo", "zo"}}));
    fs::remove(documents / "ZPTarnok" / "Tarnok.acl");
    fs::remove(program / "Tarnok.acl");
    EXPECT_EQ(tarnok::autocorrectie(program, documents), (pairs{{"standaard", "s"}}))
        << "the .act file when there is no .acl";
    fs::remove(program / "Tarnok.act");
    EXPECT_EQ(tarnok::autocorrectie(program, documents), (pairs{{"", ""}}));
    // A file edited by hand, which the settings page would not write.
    write(program / "Tarnok.acl", "geen paren\r\n");
    EXPECT_EQ(tarnok::autocorrectie(program, documents), (pairs{{"", ""}}));
}

} // namespace
